#include "platform/process/parallel_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dos/dos_path.h"
#include "platform/text/cp1252.h"

extern char** environ;

namespace platform::process {
namespace {

constexpr std::string_view kCups = "cups:";

bool fromEnvironment() {
  const char* v = std::getenv("ZELK_LPT1");
  return v && *v;
}

std::optional<std::string> cupsQueue(const std::string& target) {
  if (target.rfind(kCups, 0) != 0 || target.size() == kCups.size()) return std::nullopt;
  return target.substr(kCups.size());
}

// Runs argv with standard input from inFd (-1: /dev/null) and standard
// output into out (nullptr: /dev/null); the exit status or -1.
int spawnWait(const std::vector<std::string>& args, int inFd, std::string* out) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipeFd[2] = {-1, -1};
  if (out && ::pipe2(pipeFd, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (inFd >= 0) posix_spawn_file_actions_adddup2(&fa, inFd, 0);
  else posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (out) posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
  else posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (out) ::close(pipeFd[1]);
  if (rc != 0) {
    if (out) ::close(pipeFd[0]);
    return -1;
  }
  if (out) {
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
      if (n > 0) out->append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR) break;
    }
    ::close(pipeFd[0]);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The port opened for writing without waiting for a reader or a printer
// that is off; writes then block as the printer takes the bytes.
int openPort(const std::string& path, bool create) {
  int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  if (create) flags |= O_CREAT | O_APPEND;
  return ::open(path.c_str(), flags, 0644);
}

// A port whose reader goes away mid-job (a FIFO, a spooler) must fail the
// write with EPIPE, not end the program with SIGPIPE: the signal is held
// back while the job runs and one raised meanwhile is taken away.
class NoSigpipe {
 public:
  NoSigpipe() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~NoSigpipe() {
    if (!wasPending_) {
      const timespec none{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  NoSigpipe(const NoSigpipe&) = delete;
  NoSigpipe& operator=(const NoSigpipe&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t old_{};
  bool wasPending_ = false;
};

std::string upper(std::string_view s) { return text::upperCp1252(std::string(s)); }

std::string trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  const auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

std::string lptTarget() {
  if (fromEnvironment()) return std::getenv("ZELK_LPT1");
  struct stat st {};
  if (::stat("/dev/usb/lp0", &st) == 0) return "/dev/usb/lp0";
  return "/dev/lp0";
}

bool lptReady() {
  const std::string target = lptTarget();
  if (auto queue = cupsQueue(target)) {
    std::string out;
    if (spawnWait({"lpstat", "-a", *queue}, -1, &out) != 0) return false;
    return out.find("accepting") != std::string::npos && out.find("not accepting") == std::string::npos;
  }
  const int fd = openPort(target, fromEnvironment());
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int copyToLpt(std::string_view dosFile, double stallSeconds) {
  const auto host = dos::toHost(dosFile);
  if (!host) return ENOENT;
  // O_NONBLOCK: a FIFO under the document's name must not hold the job;
  // it has no effect on the regular file we then insist on.
  const int in = ::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) return errno;
  struct stat st {};
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(in);
    return e ? e : EINVAL;
  }
  const std::string target = lptTarget();
  if (auto queue = cupsQueue(target)) {
    const int rc = spawnWait({"lp", "-d", *queue, "-o", "raw"}, in, nullptr);
    ::close(in);
    return rc == 0 ? 0 : EIO;
  }
  const int out = openPort(target, fromEnvironment());
  if (out < 0) {
    const int e = errno;
    ::close(in);
    return e;
  }
  // The bytes go at the printer's pace; a printer that takes none for the
  // stall time has stopped (off, jammed, unplugged): the job ends with an
  // error rather than waiting for ever.
  const int stallMs = static_cast<int>(stallSeconds * 1000);
  const NoSigpipe noSigpipe;
  int error = 0;
  bool portFailed = false;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    for (ssize_t done = 0; done < n && !error;) {
      const ssize_t w = ::write(out, buf + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A port in error says why on the next write; one that still cannot
        // take bytes after reporting an error has failed.
        if (portFailed) {
          error = EIO;
          continue;
        }
        pollfd p{out, POLLOUT, 0};
        const int r = ::poll(&p, 1, stallMs);
        if (r == 0) error = ETIMEDOUT;
        else if (r < 0 && errno != EINTR) error = errno;
        else if (r > 0) portFailed = (p.revents & (POLLERR | POLLHUP)) && !(p.revents & POLLOUT);
        continue;
      }
      portFailed = false;
      if (w <= 0) error = w < 0 ? errno : EIO;
      else done += w;
    }
    if (error) break;
  }
  ::close(in);
  if (::close(out) != 0 && !error && errno != EINTR) error = errno;
  return error;
}

int runShell(std::string_view parameters) {
  std::string rest = trim(parameters);
  if (upper(rest.substr(0, 3)) != "/C ") return -1;
  rest = trim(std::string_view(rest).substr(3));
  if (upper(rest.substr(0, 5)) != "COPY ") return -1;
  rest = trim(std::string_view(rest).substr(5));
  const auto blank = rest.find_last_of(" \t");
  if (blank == std::string::npos) return -1;
  const std::string device = upper(rest.substr(blank + 1));
  if (device != "LPT1/B" && device != "LPT1:/B" && device != "LPT1" && device != "LPT1:") return -1;
  std::string file = trim(std::string_view(rest).substr(0, blank));
  if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
  if (file.empty()) return -1;
  return copyToLpt(file) == 0 ? 0 : 1;
}

}  // namespace platform::process
