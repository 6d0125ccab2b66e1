/*
 * Repeats pread and pwrite from a moving offset until the whole count has moved, retrying calls
 * interrupted by signals, so a short transfer never reaches the caller.
 */
#include "platform/files/positioned_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform::files {

long long readFullyAt(int fd, char* buf, std::size_t n, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < n) {
    // Each pass asks only for the rest: after 1000 of 4096 bytes, it reads 3096 at offset+1000.
    const ssize_t r = ::pread(fd, buf + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    // End of file: the count so far is returned, not an error.
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<long long>(done);
}

bool writeFullyAt(int fd, const char* buf, std::size_t n, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::pwrite(fd, buf + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) {  // nothing written and no reason given: a full medium
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace platform::files
