/*
 * Maps DOS paths onto host files and offers the runtime's file calls over POSIX descriptors. Each
 * entry point first turns its DOS path into a host path with dos::toHost, answering ENOENT or
 * nothing when that fails. File owns one descriptor; create and open pass it through regularOnly,
 * which refuses anything but a regular file and restores blocking mode. A File opened for reading
 * only keeps its own position in a ReadCache and reads at that position, so seek and seekData must
 * move that position, not the descriptor's. writeWhole writes a marked work file beside the target
 * and renames it over the name.
 */
#include "platform/files/file_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/files/positioned_io.h"
#include "platform/files/wildcard.h"
#include "platform/files/work_files.h"
#include "platform/process/viewer_programs.h"
#include "platform/text/cp1252.h"

namespace fs = std::filesystem;

namespace platform::files {
namespace {

// folder is the host form of dosFolder; dosFolder is kept to build each match's DOS path.
struct Pattern {
  fs::path folder;      // host folder to search
  std::string dosFolder;
  std::string name;     // last name, may hold wildcards
};

// The last name is split off before mapping, so its wildcards never reach toHost: "C:\X\*.DBF"
// gives name "*.DBF", dosFolder "C:\X" and folder the host of C:\X. A path with no names, such as
// "C:\", yields nothing.
std::optional<Pattern> splitPattern(std::string_view dosPattern) {
  auto abs = dos::absolute(dosPattern);
  if (!abs || abs->parts.empty()) return std::nullopt;
  Pattern p;
  p.name = abs->parts.back();
  abs->parts.pop_back();
  p.dosFolder = abs->str();
  auto host = dos::toHost(p.dosFolder);
  if (!host) return std::nullopt;
  p.folder = *host;
  return p;
}

// folder comes from DosPath::str, so it is never empty; only a root such as "C:\" already ends in
// a backslash.
std::string joinDos(const std::string& folder, const std::string& name) {
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

int openFlags(Access a) {
  switch (a) {
    case Access::Read: return O_RDONLY;
    case Access::Write: return O_WRONLY;
    case Access::ReadWrite: return O_RDWR;
  }
  return O_RDONLY;
}

}  // namespace

bool exists(std::string_view dosPattern) {
  // The well-known viewer programs exist when their host programs do.
  if (auto v = process::virtualProgramExists(dosPattern)) return *v;
  // Only the last name is tested for wildcards; '*' or '?' in a folder name goes to toHost as
  // plain text.
  auto [folder, name] = dos::splitLast(dosPattern);
  if (!hasWildcards(name)) {
    auto host = dos::toHost(dosPattern);
    std::error_code ec;
    return host && fs::exists(*host, ec);
  }
  return !find(dosPattern).empty();
}

std::vector<DirEntry> find(std::string_view dosPattern) {
  std::vector<DirEntry> out;
  auto p = splitPattern(dosPattern);
  if (!p) return out;
  std::error_code ec;
  fs::directory_iterator it(p->folder, ec), end;
  if (ec) return out;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    // Host names are converted to Windows-1252 before matching, so patterns and results stay on
    // the DOS side.
    std::string name = text::utf8ToCp1252(it->path().filename().string());
    if (!wildcardMatch(p->name, name)) continue;
    struct stat st {};
    // stat follows symlinks, so a link is listed as its target, and an entry whose stat fails,
    // such as a dangling link, is skipped.
    if (::stat(it->path().c_str(), &st) != 0) continue;
    DirEntry e;
    e.name = name;
    e.dosPath = joinDos(p->dosFolder, name);
    e.folder = S_ISDIR(st.st_mode);
    e.size = e.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    e.modified = st.st_mtime;
    out.push_back(std::move(e));
  }
  // Comparing upper-cased names orders without regard to case; std::sort is not stable, so names
  // equal but for case may come in either order.
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) {
    return text::upperCp1252(a.name) < text::upperCp1252(b.name);
  });
  return out;
}

// The source's descriptor becomes -1 so its destructor closes nothing.
File::File(File&& o) noexcept : fd_(o.fd_), error_(o.error_), cache_(std::move(o.cache_)) { o.fd_ = -1; }
File& File::operator=(File&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    error_ = o.error_;
    cache_ = std::move(o.cache_);
    o.fd_ = -1;
  }
  return *this;
}
File::~File() { close(); }

// Keeps the descriptor only for a regular file, and then in blocking mode.
File File::regularOnly(int fd) {
  // A negative fd takes errno from the failed open, so this must be called straight after open.
  if (fd < 0) return File(-1, errno);
  struct stat st {};
  int e = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
  // open set O_NONBLOCK only so a FIFO cannot hold it; clearing it makes later reads and writes
  // block normally.
  if (e == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) e = errno;
  if (e != 0) {
    ::close(fd);
    return File(-1, e);
  }
  return File(fd, 0);
}

File File::create(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return File(-1, ENOENT);
  // O_NONBLOCK: a FIFO at the name must not hold the open; O_TRUNC leaves
  // such files alone.
  return regularOnly(::open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
}

File File::createNew(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return File(-1, ENOENT);
  // O_EXCL with O_CREAT fails on any existing name, symlinks included, so no O_NOFOLLOW or
  // regular-file check is needed.
  int fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return File(fd, fd < 0 ? errno : 0);
}

File File::open(std::string_view dosPath, Access access) {
  auto host = dos::toHost(dosPath);
  if (!host) return File(-1, ENOENT);
  File f = regularOnly(::open(host->c_str(), openFlags(access) | O_CLOEXEC | O_NONBLOCK));
  // Only read-only files get a cache; from then on the descriptor's own offset is never used.
  if (f.isOpen() && access == Access::Read) f.cache_ = std::make_unique<ReadCache>();
  return f;
}

namespace {
constexpr long kReadCache = 64 * 1024;
}  // namespace

// Copies from the window [start, start+length) and refills it at position when position leaves it.
// Example: start 0, length 65536, position 65000, count 1000 copies 536 bytes, then refills at
// 65536 and copies the other 464.
long File::readCached(char* buffer, long count) {
  ReadCache& c = *cache_;
  long total = 0;
  while (total < count) {
    if (c.position >= c.start && c.position < c.start + c.length) {
      const long n = static_cast<long>(std::min<long long>(count - total, c.start + c.length - c.position));
      std::memcpy(buffer + total, c.bytes.get() + (c.position - c.start), static_cast<std::size_t>(n));
      c.position += n;
      total += n;
      continue;
    }
    // When 64 KiB or more remain, the rest is read straight into the caller's buffer in one call
    // and the window is left as it was.
    if (count - total >= kReadCache) {  // large reads go straight to the caller
      const long long n = readFullyAt(fd_, buffer + total, static_cast<std::size_t>(count - total), c.position);
      if (n < 0) {
        error_ = errno;
        return -1;
      }
      c.position += n;
      total += static_cast<long>(n);
      break;
    }
    if (!c.bytes) c.bytes = std::make_unique<char[]>(kReadCache);
    const long long n = readFullyAt(fd_, c.bytes.get(), kReadCache, c.position);
    if (n < 0) {
      error_ = errno;
      return -1;
    }
    c.start = c.position;
    c.length = static_cast<long>(n);
    // An empty refill means the end of the file; without the break the loop would refill forever.
    if (n == 0) break;
  }
  return total;
}

long File::read(char* buffer, long count) {
  if (fd_ < 0) return -1;
  if (cache_) return readCached(buffer, count);
  long total = 0;
  while (total < count) {
    ssize_t n = ::read(fd_, buffer + total, static_cast<size_t>(count - total));
    // An interrupted read is retried; a zero read ends the loop with a short count.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { error_ = errno; return -1; }
    if (n == 0) break;
    total += n;
  }
  return total;
}

long File::write(std::string_view bytes) {
  if (fd_ < 0) return -1;
  std::size_t total = 0;
  while (total < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + total, bytes.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { error_ = errno; return -1; }
    total += static_cast<std::size_t>(n);
  }
  return static_cast<long>(total);
}

long long File::seek(long long offset, int origin) {
  if (fd_ < 0) return -1;
  if (cache_) {
    // Origin 1 starts from the kept position, origin 2 from the size fstat reports now, any other
    // origin from 0.
    long long base = cache_->position;
    if (origin == 2) {
      struct stat st {};
      if (::fstat(fd_, &st) != 0) {
        error_ = errno;
        return -1;
      }
      base = st.st_size;
    } else if (origin != 1) {
      base = 0;
    }
    // Only offsets before the start are refused: base 100 with offset -101 gives EINVAL, while a
    // position past the end is accepted.
    if (offset < -base) {
      error_ = EINVAL;
      return -1;
    }
    return cache_->position = base + offset;
  }
  // Without a cache, origins other than 1 and 2 also mean SEEK_SET.
  int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) error_ = errno;
  return r;
}

bool File::markAsWorkFile() { return fd_ >= 0 && markWorkFile(fd_); }

long long File::seekData(long long offset) {
  if (fd_ < 0) return -1;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
  // ENXIO means no data at or after offset and is kept as the -1 result; any other failure is read
  // as a file system without hole information.
  if (r < 0 && errno != ENXIO) {
    // A file system without hole information: everything is data.
    r = ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET);
  }
  if (r < 0) error_ = errno;
  else if (cache_) cache_->position = r;
  return r;
}

bool File::flush() {
  if (fd_ < 0) return false;
  if (::fsync(fd_) != 0) { error_ = errno; return false; }
  return true;
}

bool File::close() {
  if (fd_ < 0) return false;
  int r = ::close(fd_);
  // fd_ is cleared before the result is checked, so a failed close is never retried, not even by
  // the destructor.
  fd_ = -1;
  cache_.reset();
  if (r != 0) { error_ = errno; return false; }
  return true;
}

std::optional<std::string> readWhole(std::string_view dosPath) {
  File f = File::open(dosPath);
  if (!f.isOpen()) return std::nullopt;
  std::string out;
  // The buffer is exactly kReadCache bytes, so every read here bypasses the cache window.
  char buf[65536];
  for (;;) {
    long n = f.read(buf, sizeof buf);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

int writeWhole(std::string_view dosPath, std::string_view bytes) {
  auto host = dos::toHost(dosPath);
  if (!host || !host->has_filename()) return ENOENT;
  // The temporary name, ".~NAME.xxxxxxxx.tmp", stands in the same folder, so the rename stays
  // within one file system.
  const std::string prefix = ".~" + host->filename().string() + ".";
  removeStaleWorkFiles(host->parent_path(), prefix, ".tmp");
  std::random_device rd;
  fs::path temp;
  int fd = -1;
  // Up to 100 random eight-hex-digit tags are tried; a taken name moves to the next tag, any other
  // open error returns at once, and 100 collisions give EEXIST.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(rd()));
    temp = host->parent_path() / (prefix + tag + ".tmp");
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd >= 0) markWorkFile(fd);
  if (fd < 0) return EEXIST;
  File f(fd, 0);
  int e = 0;
  // The data is fsynced before the rename so the name never shows content not yet on the device;
  // the first error wins.
  if (f.write(bytes) < 0 || !f.flush()) e = f.lastError();
  if (!f.close() && e == 0) e = f.lastError();
  // The rename runs only after every earlier step succeeded; on any failure the temporary file is
  // unlinked.
  if (e == 0 && ::rename(temp.c_str(), host->c_str()) != 0) e = errno;
  if (e != 0) {
    ::unlink(temp.c_str());
    return e;
  }
  return 0;
}

int erase(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return ENOENT;
  return ::unlink(host->c_str()) == 0 ? 0 : errno;
}

int renameFile(std::string_view fromDos, std::string_view toDos) {
  auto from = dos::toHost(fromDos);
  auto to = dos::toHost(toDos);
  if (!from || !to) return ENOENT;
  return ::rename(from->c_str(), to->c_str()) == 0 ? 0 : errno;
}

int copyFile(std::string_view fromDos, std::string_view toDos) {
  auto from = dos::toHost(fromDos);
  auto to = dos::toHost(toDos);
  if (!from || !to) return ENOENT;
  std::error_code ec;
  fs::copy_file(*from, *to, fs::copy_options::overwrite_existing, ec);
  // A set error_code holding 0 becomes EIO, so a failure is never reported as 0.
  return ec ? (ec.value() ? ec.value() : EIO) : 0;
}

int flushFolder(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return ENOENT;
  // O_DIRECTORY makes the open fail with ENOTDIR when the path is not a folder.
  int fd = ::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int r = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return r;
}

int makeFolder(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return ENOENT;
  return ::mkdir(host->c_str(), 0777) == 0 ? 0 : errno;
}

std::optional<std::time_t> modificationTime(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return std::nullopt;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

std::optional<FileIdentity> identity(std::string_view dosPath) {
  auto host = dos::toHost(dosPath);
  if (!host) return std::nullopt;
  struct stat st {};
  if (::stat(host->c_str(), &st) != 0) return std::nullopt;
  FileIdentity id;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  id.size = static_cast<std::uint64_t>(st.st_size);
  // Seconds and nanoseconds fold into one count: 5 s and 250 ns give 5000000250.
  id.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return id;
}

}  // namespace platform::files
