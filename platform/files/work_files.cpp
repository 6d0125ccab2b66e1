/*
 * Tags a file a run makes with an extended attribute and holds an open-file-description write lock
 * on it, so that a later scan can delete tagged files whose lock went away with the run that held
 * it. markWorkFile must be called on the descriptor the run keeps open until it is done with the
 * file.
 */
#include "platform/files/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform::files {
namespace {

constexpr const char* kMark = "user.zelkzip.work";

bool lockWhole(int fd) {
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  // l_start and l_len stay zero, so the lock covers the whole file however it grows; F_OFD_SETLK
  // fails at once instead of waiting.
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

}  // namespace

bool markWorkFile(int fd) {
  if (::fsetxattr(fd, kMark, "1", 1, 0) != 0) return false;
  return lockWhole(fd);
}

bool isWorkFile(const std::filesystem::path& path) {
  char v = 0;
  return ::getxattr(path.c_str(), kMark, &v, 1) == 1;
}

bool removeStaleWorkFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  char v = 0;
  // A read lock is refused while a live run holds its write lock (a write
  // lock would need the file open for writing).
  struct flock l {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fgetxattr(fd, kMark, &v, 1) == 1 &&
                     ::fcntl(fd, F_OFD_SETLK, &l) == 0;
  const bool removed = stale && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

void removeStaleWorkFiles(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The length test comes first so both compares stay in range and a prefix and suffix can never
    // overlap in one name.
    if (name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      removeStaleWorkFile(it->path());
  }
}

}  // namespace platform::files
