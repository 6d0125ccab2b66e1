#pragma once
// File services through DOS paths, as the runtime's File(), FCreate(),
// FOpen(), FRead(), MemoRead() and friends offer them. Every path is a DOS
// path; host paths never reach the programs.
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The existence test: true when at least one file or folder matches. The
// last name may hold '*' and '?'. Notepad and WordPad at their well-known
// Windows paths exist when their host programs do (process/viewer_programs.h).
bool exists(std::string_view dosPattern);

struct DirEntry {
  std::string name;       // bare name as the host spells it, Windows-1252
  std::string dosPath;    // full DOS path
  bool folder = false;
  std::uint64_t size = 0;
  std::time_t modified = 0;
};

// The entries of one folder that match the last name of the pattern, sorted
// by name. "." and ".." are never listed.
std::vector<DirEntry> find(std::string_view dosPattern);

enum class Access { Read, Write, ReadWrite };

// A file handle with the runtime's low-level semantics: every call reports
// failure through its result and leaves errno-style codes in lastError().
// A file opened for reading only is read through a cache of 64 KiB: a
// program reading records a line at a time, seeking back after each, then
// costs a system call per 64 KiB instead of three per record.
class File {
 public:
  File() = default;
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Creates or truncates the file. A symlink at the name is not followed.
  static File create(std::string_view dosPath);
  // Creates the file only when no file of that name (nor a symlink) exists.
  static File createNew(std::string_view dosPath);
  // Opens a regular file. A FIFO, device or socket is refused (EINVAL) and
  // a folder too (EISDIR), without waiting: nothing reads them without end.
  static File open(std::string_view dosPath, Access access = Access::Read);

  bool isOpen() const { return fd_ >= 0; }
  // Marks the file as a work file of this run (work_files.h).
  bool markAsWorkFile();
  int lastError() const { return error_; }

  // Bytes read or written, or -1.
  long read(char* buffer, long count);
  long write(std::string_view bytes);
  // Origin 0 start, 1 current, 2 end; the new offset or -1.
  long long seek(long long offset, int origin = 0);
  // Moves to the first byte at or after offset that is data, not a hole
  // of a sparse file (holes read as zeros); -1 at the end of the file.
  long long seekData(long long offset);
  // Pushes the data to the device (fsync).
  bool flush();
  bool close();

 private:
  explicit File(int fd, int error) : fd_(fd), error_(error) {}
  static File regularOnly(int fd);
  friend int writeWhole(std::string_view dosPath, std::string_view bytes);
  long readCached(char* buffer, long count);
  int fd_ = -1;
  int error_ = 0;
  // Of a file opened for reading only: the position is kept here, and the
  // bytes read last in the cache.
  struct ReadCache {
    long long position = 0;
    long long start = 0;
    long length = 0;
    std::unique_ptr<char[]> bytes;
  };
  std::unique_ptr<ReadCache> cache_;
};

// The whole content, or nothing when the file cannot be read (or is not a
// regular file).
std::optional<std::string> readWhole(std::string_view dosPath);

// Replaces the file with the content: written to a new file beside it,
// flushed, and renamed over the name, so that a symlink or FIFO standing
// at the name is replaced, never followed, and a failure leaves the
// earlier file as it was. 0 or the errno.
int writeWhole(std::string_view dosPath, std::string_view bytes);

// 0 or the errno.
int erase(std::string_view dosPath);
int renameFile(std::string_view fromDos, std::string_view toDos);
int copyFile(std::string_view fromDos, std::string_view toDos);

// Makes the folder's entries durable (a rename into it, a new file). 0 or
// the errno.
int flushFolder(std::string_view dosPath);

// One folder level; the parent must exist. 0 or the errno.
int makeFolder(std::string_view dosPath);

std::optional<std::time_t> modificationTime(std::string_view dosPath);

// What tells a file from another one that later took its name (a file
// replaced by a rename): device, inode, size and modification time.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Nothing when no file or folder has that name.
std::optional<FileIdentity> identity(std::string_view dosPath);

}  // namespace platform::files
