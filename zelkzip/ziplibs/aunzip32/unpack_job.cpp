#include "unpack_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "message_text.h"
#include "ordered_pipeline.h"
#include "platform/dos/dos_path.h"
#include "platform/files/wildcard.h"
#include "platform/files/work_files.h"
#include "platform/text/xbase.h"
#include "zip_error.h"
#include "zip_reader.h"

namespace fs = std::filesystem;
using namespace ziplib;

namespace aunzip32 {
namespace {

class Messages {
 public:
  explicit Messages(AUNZIP_CALLBACK cb) : cb_(cb) {}
  void say(int number, std::initializer_list<std::string_view> fields) const {
    if (!cb_) return;
    const std::string text = messageText(fields);
    cb_(nullptr, number, text.c_str());
  }

 private:
  AUNZIP_CALLBACK cb_;
};

std::string methodName(std::uint16_t method) {
  if (method == kMethodStored) return "Stored";
  if (method == kMethodDeflated) return "Deflated";
  return "Method " + std::to_string(method);
}

// The last name of the entry's path as the host spells it: after the last
// "/", and for entries not made on Unix after the last "\\" too.
std::string hostBareName(const Entry& e) {
  std::string_view name = e.hostName;
  const char* separators = e.madeOnUnix ? "/" : "/\\";
  while (!name.empty() && std::strchr(separators, name.back())) name.remove_suffix(1);
  const auto sep = name.find_last_of(separators);
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

std::unique_ptr<ContainerReader> openContainer(const std::string& archive, std::string& problem) {
  auto host = platform::dos::toHost(archive);
  if (!host) {
    problem = "the container's drive is not ready";
    return nullptr;
  }
  try {
    return std::make_unique<ContainerReader>(*host);
  } catch (const ZipError& e) {
    problem = e.what();
    return nullptr;
  }
}

// ---- list ----------------------------------------------------------------

int view(const ContainerReader& zip, const Messages& m) {
  for (const Entry& e : zip.entries()) {
    m.say(e.folder ? AUNZIP_MSG_FOLDER : AUNZIP_MSG_FILE,
          {storedPathText(e.name), methodName(e.method), displayName(hostBareName(e)), std::to_string(e.size),
           std::to_string(e.compressedSize), std::to_string(savedPercent(e.size, e.compressedSize)),
           dosDateText(e.when), dosTimeText(e.when)});
  }
  return AUNZIP_OK;
}

// ---- where the entries lie ----------------------------------------------

// Consecutive entries handed to a worker together, with the piece of the
// container they lie in when it is small: many small entries then cost one
// read and one hand-over between threads instead of a pread and a
// hand-over each. A large entry is a batch of its own, read from the file.
struct Batch {
  std::size_t first = 0, last = 0;  // entries [first, last)
  std::uint64_t start = 0, end = 0;  // the bytes they are expected to lie in
};
constexpr std::uint64_t kMax64 = ~std::uint64_t{0};
constexpr std::uint64_t kWindowBytes = 1u << 20;
constexpr std::size_t kBatchEntries = 1024;
// Besides its name and data an entry's headers are the fixed local header,
// an extra field and the data descriptor; bytes beyond this margin are
// still read from the file.
constexpr std::uint64_t kHeaderMargin = 30 + 512 + 24;

std::vector<Batch> batches(std::span<const Entry> entries) {
  std::vector<Batch> out;
  for (std::size_t i = 0; i < entries.size();) {
    Batch b{i, i, entries[i].localHeaderOffset, entries[i].localHeaderOffset};
    while (b.last < entries.size() && b.last - b.first < kBatchEntries) {
      const Entry& e = entries[b.last];
      const std::uint64_t len = e.compressedSize > kWindowBytes ? kWindowBytes + 1
                                                                : e.compressedSize + e.storedName.size() + kHeaderMargin;
      const std::uint64_t at = e.localHeaderOffset;
      const std::uint64_t lo = std::min(b.start, at);
      const std::uint64_t hi = std::max(b.end, at > kMax64 - len ? kMax64 : at + len);
      if (b.last > b.first && hi - lo > kWindowBytes) break;
      b.start = lo;
      b.end = hi;
      ++b.last;
    }
    i = b.last;
    out.push_back(b);
  }
  return out;
}

// Runs work on each batch on the workers, with the batch's window when it
// has one; work fills one result per entry of the batch, and consume takes
// them in entry order. failed(k), when given, runs on the worker when batch
// k throws, before the exception goes on to the caller.
template <typename Result>
void runBatched(const ContainerReader& zip, const std::vector<Batch>& all,
                const std::function<void(std::size_t, const Window*, std::vector<Result>&)>& work,
                const std::function<void(std::size_t, Result&)>& consume,
                const std::function<void(std::size_t)>& failed = {}) {
  runOrdered<std::vector<Result>>(
      all.size(), workerThreads(), 16,
      [&](std::size_t k) {
        const Batch& b = all[k];
        // One buffer per worker: a fresh megabyte per batch cost more in
        // page faults than the reading itself.
        thread_local Window w;
        try {
          if (b.end - b.start <= kWindowBytes) zip.readWindow(b.start, b.end, w);
          else w.size = 0;
          std::vector<Result> results(b.last - b.first);
          work(k, w.empty() ? nullptr : &w, results);
          return results;
        } catch (...) {
          if (failed) failed(k);
          throw;
        }
      },
      [&](std::size_t k, std::vector<Result>& results) {
        for (std::size_t i = all[k].first; i < all[k].last; ++i) consume(i, results[i - all[k].first]);
        return true;
      });
}

const char* const kOverlap = "entry overlaps another entry";

// Each entry's problem with its headers, found before any entry is read.
// Entries that share bytes are a damaged directory, or a container built
// to unpack to far more than it holds (many records naming one entry's
// data): of each such group the first entry stands and the others are
// never read. minizip reads each entry by itself and cannot see this.
std::vector<std::string> locateEntries(const ContainerReader& zip) {
  const auto& entries = zip.entries();
  const std::vector<Batch> all = batches(entries);
  std::vector<std::string> problems(entries.size());
  std::vector<std::pair<Span, std::size_t>> placed;
  placed.reserve(entries.size());
  runBatched<std::pair<std::string, Span>>(
      zip, all,
      [&](std::size_t k, const Window* w, std::vector<std::pair<std::string, Span>>& out) {
        for (std::size_t i = all[k].first; i < all[k].last; ++i) {
          auto& r = out[i - all[k].first];
          r.first = zip.locateEntry(entries[i], r.second, w);
        }
      },
      [&](std::size_t i, std::pair<std::string, Span>& r) {
        if (r.first.empty()) placed.emplace_back(r.second, i);
        problems[i] = std::move(r.first);
      });
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
    return std::pair(a.first.start, a.second) < std::pair(b.first.start, b.second);
  });
  std::uint64_t reach = 0;  // the end of the bytes taken so far
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const Span& s = placed[k].first;
    if (k > 0 && s.start < reach) problems[placed[k].second] = kOverlap;
    reach = std::max(reach, s.end);
  }
  return problems;
}

// True when each entry's local header lies past the one before it, as
// writers put them: the directory's order is then the order in the file.
bool inFileOrder(std::span<const Entry> entries) {
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (entries[i].localHeaderOffset <= entries[i - 1].localHeaderOffset) return false;
  return true;
}

// How far the entries before each batch reach into the file, handed on
// from batch to batch. With the entries in file order only entries before
// an entry can share its bytes, so a batch needs only this from the
// batches before it; it waits for it once its own entries are located.
// Workers take batches in order and finish each, so the batch waited for
// is always being worked on.
class ReachChain {
 public:
  explicit ReachChain(std::size_t batches) : after_(batches) {}
  std::uint64_t before(std::size_t k) {
    for (std::size_t n = known_.load(std::memory_order_acquire); n < k; n = known_.load(std::memory_order_acquire))
      known_.wait(n, std::memory_order_acquire);
    return k == 0 ? 0 : after_[k - 1];
  }
  // Only after before(k).
  void publish(std::size_t k, std::uint64_t reach) {
    after_[k] = reach;
    known_.store(k + 1, std::memory_order_release);
    known_.notify_all();
  }
  // Batch k failed: the batches after it must not wait for ever (the job
  // fails anyway). Only batch k's worker publishes k, so this cannot race.
  void abandon(std::size_t k) {
    before(k);
    if (known_.load(std::memory_order_acquire) == k) publish(k, kMax64);
  }

 private:
  std::vector<std::uint64_t> after_;
  std::atomic<std::size_t> known_{0};
};

// ---- test ----------------------------------------------------------------

// Tests entries in file order in one pass: a batch locates its entries,
// takes the reach of the entries before it, and reads those that stand.
// The same problems, the same overlap check and the same guarantee as
// locateEntries first and reading after: an entry sharing bytes with an
// entry before it is never read.
void testInFileOrder(const ContainerReader& zip, const std::function<void(std::size_t, std::string&)>& report) {
  const auto& entries = zip.entries();
  const std::vector<Batch> all = batches(entries);
  ReachChain chain(all.size());
  const ContainerReader::Sink discard = [](const char*, std::size_t) { return true; };
  runBatched<std::string>(
      zip, all,
      [&](std::size_t k, const Window* w, std::vector<std::string>& problems) {
        const Batch& b = all[k];
        thread_local std::vector<Span> spans;
        spans.assign(b.last - b.first, Span{});
        std::uint64_t batchReach = 0;
        for (std::size_t i = b.first; i < b.last; ++i) {
          problems[i - b.first] = zip.locateEntry(entries[i], spans[i - b.first], w);
          if (problems[i - b.first].empty()) batchReach = std::max(batchReach, spans[i - b.first].end);
        }
        std::uint64_t reach = chain.before(k);
        chain.publish(k, std::max(reach, batchReach));
        for (std::size_t i = b.first; i < b.last; ++i) {
          std::string& problem = problems[i - b.first];
          if (!problem.empty()) continue;
          const Span& s = spans[i - b.first];
          if (s.start < reach) problem = kOverlap;
          reach = std::max(reach, s.end);
          if (problem.empty()) problem = zip.readLocated(entries[i], s, discard, w);
        }
      },
      report, [&](std::size_t k) { chain.abandon(k); });
}

int test(const ContainerReader& zip, const Messages& m) {
  const auto& entries = zip.entries();
  int result = AUNZIP_OK;
  const std::function<void(std::size_t, std::string&)> report = [&](std::size_t i, std::string& problem) {
    if (!problem.empty()) {
      m.say(AUNZIP_MSG_ITEM, {storedPathText(entries[i].name), problem});
      result = AUNZIP_E_DAMAGED;
    }
  };
  if (inFileOrder(entries)) {
    testInFileOrder(zip, report);
    return result;
  }
  const std::vector<std::string> located = locateEntries(zip);
  const std::vector<Batch> all = batches(entries);
  runBatched<std::string>(
      zip, all,
      [&](std::size_t k, const Window* w, std::vector<std::string>& problems) {
        for (std::size_t i = all[k].first; i < all[k].last; ++i)
          problems[i - all[k].first] =
              located[i].empty() ? zip.readEntry(entries[i], [](const char*, std::size_t) { return true; }, w)
                                 : located[i];
      },
      report);
  return result;
}

// ---- extract -------------------------------------------------------------

// A file being written in the target folder and given its final name only
// when whole. Where the file system allows it the file has no name until
// then (O_TMPFILE): one directory operation per file, as a plain create
// costs, and nothing left behind when the process is killed. Elsewhere it
// is a temporary name beside the final one, renamed; removed unless kept.
class TempFile {
 public:
  explicit TempFile(const fs::path& folder) : folder_(folder) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    fd_ = createNamed(path_);
    if (fd_ < 0) error_ = errno;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !kept_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool open() const { return fd_ >= 0; }
  int error() const { return error_; }
  bool write(const char* p, std::size_t n) {
    while (n > 0) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) { error_ = errno; return false; }
      p += w;
      n -= static_cast<std::size_t>(w);
    }
    return true;
  }
  // Dates the file; once its batch is on disk it can take its name.
  bool finish(std::time_t modified) {
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    ::futimens(fd_, times);
    return true;
  }
  bool renameTo(const fs::path& final) {
    if (path_.empty()) {
      // Linked under its name at once when the name is free; otherwise under
      // a temporary name, then renamed over the file that is there.
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, final.c_str(), AT_SYMLINK_FOLLOW) == 0) return closeKept();
      if (errno != EEXIST) { error_ = errno; return false; }
      for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        fs::path temp = folder_ / tempName();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) path_ = temp;
        else if (errno != EEXIST) { error_ = errno; return false; }
      }
      if (path_.empty()) { error_ = EEXIST; return false; }
    }
    if (::rename(path_.c_str(), final.c_str()) != 0) { error_ = errno; return false; }
    return closeKept();
  }

 private:
  static std::string tempName() {
    // Seeded once per thread: a random_device per file cost more than the
    // rest of extracting a small entry.
    thread_local std::mt19937 tags{std::random_device{}()};
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(tags()));
    return std::string(".~unzip.") + tag + ".tmp";
  }
  int createNamed(fs::path& path) const {
    for (int attempt = 0; attempt < 100; ++attempt) {
      path = folder_ / tempName();
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) platform::files::markWorkFile(fd);
      if (fd >= 0 || errno != EEXIST) return fd;
    }
    path.clear();
    errno = EEXIST;
    return -1;
  }
  bool closeKept() {
    kept_ = true;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) { error_ = errno; return false; }
    return true;
  }

  fs::path folder_;
  fs::path path_;  // the temporary name, if the file has one
  int fd_ = -1;
  int error_ = 0;
  bool kept_ = false;
};

// A bare name that names one file in the target folder and nowhere else:
// not "", "." or "..", no "/". An entry made on Unix carries a host name
// and is written back exactly, whatever else it holds; one made elsewhere
// must also be a name Windows could create (no control character, drive
// colon, wildcard or other forbidden character).
bool safeBareName(const Entry& e, std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\0') return false;
    if (!e.madeOnUnix && (u < 0x20 || std::strchr("<>:\"\\|?*", c))) return false;
  }
  return true;
}

bool included(const std::string& patterns, const std::string& name) {
  bool any = false;
  std::string rest = patterns;
  for (;;) {
    const auto bar = rest.find('|');
    const std::string p = platform::xbase::AllTrim(rest.substr(0, bar));
    if (!p.empty()) {
      any = true;
      if (platform::files::wildcardMatch(p, name)) return true;
    }
    if (bar == std::string::npos) break;
    rest.erase(0, bar + 1);
  }
  return !any;
}

std::string joinDos(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

struct Extracted {
  bool skip = false;  // not selected
  std::string problem;
  std::string dosPath;  // as the message shows it
  fs::path hostPath;
  std::unique_ptr<TempFile> temp;
};

Extracted extractOne(const ContainerReader& zip, const Entry& e, const std::string& located,
                     const std::string& include, const std::string& targetDos, const fs::path& targetHost) {
  Extracted x;
  const std::string bare = hostBareName(e);
  const std::string shown = displayName(bare);
  if (e.folder || !included(include, shown)) {
    x.skip = true;
    return x;
  }
  if (!safeBareName(e, bare)) {
    x.problem = "unsafe name, not written";
    return x;
  }
  // The exact stored name, joined to the folder: no lookup by case, so two
  // entries whose names differ only in case both come back, and no folder
  // is searched for each name.
  x.dosPath = joinDos(targetDos, shown);
  x.hostPath = targetHost / bare;
  if (!located.empty()) {
    x.problem = located;
    return x;
  }
  x.temp = std::make_unique<TempFile>(targetHost);
  if (!x.temp->open()) {
    x.problem = std::string("cannot write: ") + std::strerror(x.temp->error());
    return x;
  }
  TempFile& out = *x.temp;
  x.problem = zip.readEntry(e, [&](const char* p, std::size_t n) { return out.write(p, n); });
  if (x.problem == "write failed") x.problem = std::string("cannot write: ") + std::strerror(out.error());
  if (x.problem.empty() && !out.finish(e.modified ? *e.modified : fromDosDateTime(e.when)))
    x.problem = std::string("cannot write: ") + std::strerror(out.error());
  return x;
}

// Each file of a batch stays open until it is named.
constexpr std::size_t kBatchFiles = 256;
constexpr std::uint64_t kBatchBytes = 256ull << 20;

int extract(const ContainerReader& zip, const UnpackJob& job, const std::string& targetDos,
            const fs::path& targetHost, const Messages& m) {
  const auto& entries = zip.entries();
  const std::vector<std::string> located = locateEntries(zip);
  int result = AUNZIP_OK;
  auto fail = [&](std::size_t i, const std::string& problem, int code) {
    m.say(AUNZIP_MSG_PROBLEM, {storedPathText(entries[i].name), problem});
    if (result == AUNZIP_OK) result = code;
  };
  // Files are renamed into place in batches, after one sync of the file
  // system has put the whole batch on disk: a sync per file made a
  // container of many small entries take dozens of times unzip's time.
  // Messages still go out in entry order.
  std::vector<std::pair<std::size_t, Extracted>> batch;
  std::uint64_t batchBytes = 0;
  auto settle = [&] {
    int synced = 0;
    const int dir = ::open(targetHost.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::syncfs(dir) != 0) synced = errno;
    for (auto& [i, x] : batch) {
      if (!x.problem.empty()) {
        const bool written = x.problem.rfind("cannot write", 0) == 0;
        fail(i, x.problem, written ? AUNZIP_E_WRITE : AUNZIP_E_DAMAGED);
        continue;
      }
      // Of two entries with the same bare name the later one stands.
      if (synced != 0 || !x.temp->renameTo(x.hostPath)) {
        fail(i, std::string("cannot write: ") + std::strerror(synced ? synced : x.temp->error()), AUNZIP_E_WRITE);
        continue;
      }
      m.say(AUNZIP_MSG_ITEM, {storedPathText(entries[i].name), x.dosPath});
    }
    if (dir >= 0) {
      ::fsync(dir);  // the renames
      ::close(dir);
    }
    batch.clear();
    batchBytes = 0;
  };
  runOrdered<Extracted>(
      entries.size(), workerThreads(), 256,
      [&](std::size_t i) { return extractOne(zip, entries[i], located[i], job.include, targetDos, targetHost); },
      [&](std::size_t i, Extracted& x) {
        if (x.skip) return true;
        batchBytes += entries[i].size;
        batch.emplace_back(i, std::move(x));
        if (batch.size() >= kBatchFiles || batchBytes >= kBatchBytes) settle();
        return true;
      });
  settle();
  return result;
}

}  // namespace

int runUnpackJob(const UnpackJob& job) {
  const Messages m(job.callback);
  const std::string archive = platform::xbase::AllTrim(job.archive);
  if (job.mode == Mode::None) return AUNZIP_E_ARGUMENT;
  if (archive.empty()) return AUNZIP_E_NO_ARCHIVE;
  if (job.mode == Mode::Extract && job.restoreStructure) return AUNZIP_E_UNSUPPORTED;

  std::string targetDos;
  fs::path targetHost;
  if (job.mode == Mode::Extract) {
    std::string target = platform::xbase::AllTrim(job.target);
    if (target.empty()) target = ".";
    auto abs = platform::dos::absolute(target);
    auto host = platform::dos::toHost(target);
    std::error_code ec;
    if (host) fs::create_directories(*host, ec);
    if (!abs || !host || ec || !fs::is_directory(*host, ec)) {
      m.say(AUNZIP_MSG_PROBLEM, {target, "cannot create the target folder"});
      return AUNZIP_E_WRITE;
    }
    targetDos = abs->str();
    targetHost = *host;
  }

  std::string problem;
  auto zip = openContainer(archive, problem);
  if (!zip) {
    m.say(job.mode == Mode::Test ? AUNZIP_MSG_ITEM : AUNZIP_MSG_PROBLEM, {archive, problem});
    return AUNZIP_E_DAMAGED;
  }
  switch (job.mode) {
    case Mode::View: return view(*zip, m);
    case Mode::Test: return test(*zip, m);
    case Mode::Extract: return extract(*zip, job, targetDos, targetHost, m);
    case Mode::None: break;
  }
  return AUNZIP_E_ARGUMENT;
}

}  // namespace aunzip32
