#include "pack_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "azip32.h"
#include "deflate_codec.h"
#include "ordered_pipeline.h"
#include "platform/dos/dos_path.h"
#include "platform/files/positioned_io.h"
#include "platform/files/wildcard.h"
#include "platform/files/work_files.h"
#include "platform/runtime/program_end.h"
#include "platform/text/cp1252.h"
#include "platform/text/xbase.h"
#include "zip_error.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace ziplib;

namespace azip32 {
namespace {

struct Item {
  std::string name;  // the host's name, exactly
  fs::path host;
  std::uint64_t size = 0;
};

// One piece of work: a whole small file, or one block of a large one.
struct Unit {
  std::size_t item;
  std::uint64_t block;   // which block of the file
  std::uint64_t blocks;  // 0: the file is small, packed whole
};

struct Packed {
  bool gone = false;  // removed since it was listed: nothing to store
  bool grew = false;  // small when listed, larger now: packed in blocks
  EntryData entry;
  std::string data;  // stored or deflated bytes
  // Of a block: the 32 KiB before it, as read when it was deflated, and
  // its own last 32 KiB (with what comes before when it is shorter), to
  // prove the next block was read from the same state of the file.
  std::uint32_t dictionaryCrc = 0;
  std::string tail;
  bool atEnd = false;  // the block ended short: the file ends in it
};

// Input read ahead of the writer, whole small files and blocks: with each
// unit's deflated output it bounds the memory of a packing.
constexpr std::uint64_t kReadAhead = 24ull << 20;

std::string cannotRead(const Item& item, int e) {
  return "cannot read " + displayName(item.name) + ": " + std::strerror(e);
}

class InputFile {
 public:
  // Never blocks on opening: a file that became a FIFO or a device since
  // it was listed is refused, not read without end.
  explicit InputFile(const Item& item) : item_(item) {
    fd_ = ::open(item.host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0 && errno == ENOENT) return;
    if (fd_ < 0) throw ZipError(ErrorKind::Read, cannotRead(item, errno));
    if (::fstat(fd_, &st_) != 0) throw ZipError(ErrorKind::Read, cannotRead(item, errno));
    if (!S_ISREG(st_.st_mode)) throw ZipError(ErrorKind::Read, "cannot read " + displayName(item.name) + ": not a regular file");
  }
  ~InputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The file was removed after it was listed (another run's work file, a
  // table deleted meanwhile): it is not stored, and the packing goes on.
  bool gone() const { return fd_ < 0; }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::uint64_t size() const { return static_cast<std::uint64_t>(st_.st_size); }
  std::time_t modified() const { return st_.st_mtime; }

  // Up to n bytes at offset; fewer only at the end of the file.
  std::size_t read(char* buf, std::size_t n, std::uint64_t offset = 0) {
    const long long got = platform::files::readFullyAt(fd_, buf, n, offset);
    if (got < 0) throw ZipError(ErrorKind::Read, cannotRead(item_, errno));
    return static_cast<std::size_t>(got);
  }

 private:
  const Item& item_;
  int fd_ = -1;
  struct stat st_ {};
};

// The regular files the patterns name, each once, under its exact host
// name. Each pattern's folder is resolved once and read once; names are
// matched as the operator writes them (Windows-1252), files are reached by
// their host names, so names that differ only in case, in trailing dots or
// blanks, or in characters the code page lacks stay apart. What is not a
// regular file (after following a symlink) is left out, or refused when a
// pattern without wildcards names it.
std::vector<Item> collect(const std::string& include, const fs::path& container) {
  std::vector<Item> items;
  std::set<fs::path> taken;  // a file named by two patterns is stored once
  struct stat own {};
  const bool containerThere = ::stat(container.c_str(), &own) == 0;
  std::string rest = include;
  for (;;) {
    const auto bar = rest.find('|');
    const std::string layout = platform::xbase::AllTrim(rest.substr(0, bar));
    if (!layout.empty()) {
      const auto [dosFolder, pattern] = platform::dos::splitLast(layout);
      const auto folder = platform::dos::toHost(dosFolder.empty() ? "." : dosFolder);
      if (!folder) throw ZipError(ErrorKind::Read, "the drive of " + layout + " is not ready");
      const bool single = !platform::files::hasWildcards(pattern);
      std::vector<Item> found;
      std::error_code ec;
      for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string hostName = it->path().filename().string();
        if (!platform::files::wildcardMatch(pattern, displayName(hostName))) continue;
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) continue;
        // A run's own files (a message file, a container being written),
        // of this run, another one, or one that was killed: not data.
        if (platform::files::isWorkFile(it->path())) continue;
        if (!S_ISREG(st.st_mode)) {
          if (single) throw ZipError(ErrorKind::Read, "cannot read " + displayName(hostName) + ": not a regular file");
          continue;
        }
        if (containerThere && st.st_dev == own.st_dev && st.st_ino == own.st_ino) continue;
        if (!taken.insert(it->path()).second) continue;
        found.push_back({hostName, it->path(), static_cast<std::uint64_t>(st.st_size)});
      }
      if (ec) throw ZipError(ErrorKind::Read, "cannot read the folder of " + layout + ": " + ec.message());
      std::sort(found.begin(), found.end(), [](const Item& a, const Item& b) {
        const std::string ua = platform::text::upperCp1252(displayName(a.name));
        const std::string ub = platform::text::upperCp1252(displayName(b.name));
        return ua != ub ? ua < ub : a.name < b.name;
      });
      for (auto& item : found) items.push_back(std::move(item));
    }
    if (bar == std::string::npos) break;
    rest.erase(0, bar + 1);
  }
  return items;
}

std::string changed(const Item& item) { return "cannot read " + displayName(item.name) + ": it changed while it was packed"; }

Packed packWhole(const Item& item) {
  Packed p;
  InputFile in(item);
  if (in.gone()) {
    p.gone = true;
    return p;
  }
  if (in.size() > kWholeEntryLimit) {
    p.grew = true;
    return p;
  }
  // Read one byte more than expected to see a file that grew meanwhile.
  std::string data(static_cast<std::size_t>(in.size()) + 1, '\0');
  std::size_t n = in.read(data.data(), data.size());
  if (n == data.size()) {
    p.grew = true;
    return p;
  }
  data.resize(n);
  p.entry.name = item.name;
  p.entry.modified = in.modified();
  p.entry.size = n;
  p.entry.crc = crc32Update(0, data.data(), n);
  if (auto deflated = deflateWhole(data)) {
    p.entry.method = kMethodDeflated;
    p.data = std::move(*deflated);
  } else {
    p.entry.method = kMethodStored;
    p.data = std::move(data);
  }
  return p;
}

// The block that starts at offset, read with the 32 KiB before it in one
// piece: the writer compares them with the bytes it stored before the
// block, and a block deflated by zlib is primed with them.
Packed packBlock(InputFile& in, std::uint64_t offset) {
  Packed p;
  const std::size_t before = static_cast<std::size_t>(std::min<std::uint64_t>(offset, kDictionarySize));
  std::unique_ptr<char[]> buf(new char[before + kBlockSize]);
  const std::size_t got = in.read(buf.get(), before + kBlockSize, offset - before);
  const std::string_view all(buf.get(), got);
  const std::string_view dictionary = all.substr(0, before);
  const std::string_view data = got > before ? all.substr(before) : std::string_view();
  p.atEnd = got < before + kBlockSize;
  p.dictionaryCrc = crc32Update(0, dictionary.data(), dictionary.size());
  p.entry.size = data.size();
  p.entry.crc = crc32Update(0, data.data(), data.size());
  p.entry.modified = in.modified();
  p.data = deflateBlock(dictionary, data);
  p.tail = std::string(all.substr(all.size() - std::min(all.size(), kDictionarySize)));
  return p;
}

Packed packUnit(const std::vector<Item>& items, const Unit& u) {
  if (u.blocks == 0) return packWhole(items[u.item]);
  InputFile in(items[u.item]);
  if (in.gone()) {
    Packed p;
    p.gone = true;
    return p;
  }
  return packBlock(in, u.block * kBlockSize);
}

// A large file's entry, assembled from its blocks in order on the calling
// thread. The blocks' CRCs are combined; a file that grew since it was
// listed is packed on to its end here.
class BlockedEntry {
 public:
  BlockedEntry(ContainerWriter& writer, const Item& item) : writer_(writer), item_(item) {}

  // The first block (or a whole file that grew): the entry begins.
  void begin(std::time_t modified) {
    writer_.beginDeflated(item_.name, modified, item_.size);
    crc_ = 0;
    size_ = 0;
    tail_.clear();
    ended_ = false;
  }

  void add(Packed& p) {
    if (ended_) {
      // The file ended in an earlier block: a later one must find nothing.
      if (!p.gone && p.entry.size != 0) throw ZipError(ErrorKind::Read, changed(item_));
      return;
    }
    if (p.gone) throw ZipError(ErrorKind::Read, changed(item_));
    // Other bytes before the block than those stored: the table was
    // rewritten while it was packed, and the entry would mix two states of
    // it (a block primed with them would even inflate to other data).
    if (p.dictionaryCrc != crc32Update(0, tail_.data(), tail_.size())) throw ZipError(ErrorKind::Read, changed(item_));
    writer_.appendDeflated(p.data);
    crc_ = crc32Combine(crc_, p.entry.crc, p.entry.size);
    size_ += p.entry.size;
    tail_ = std::move(p.tail);
    ended_ = p.atEnd;
  }

  // After the last block listed: what the file holds beyond it, then the
  // end of the stream.
  void finish() {
    if (!ended_) {
      InputFile in(item_);
      if (in.gone()) throw ZipError(ErrorKind::Read, changed(item_));
      while (!ended_) {
        Packed p = packBlock(in, size_);
        add(p);
      }
    }
    writer_.appendDeflated(kFinalEmptyBlock);
    writer_.endDeflated(size_, crc_);
  }

 private:
  ContainerWriter& writer_;
  const Item& item_;
  std::uint32_t crc_ = 0;
  std::uint64_t size_ = 0;
  std::string tail_;
  bool ended_ = false;
};

int resultOf(const ZipError& e) {
  switch (e.kind()) {
    case ErrorKind::Read: return AZIP_E_READ;
    case ErrorKind::Write: return AZIP_E_WRITE;
    case ErrorKind::Damaged: break;
  }
  return AZIP_E_INTERNAL;
}

int pack(const PackJob& job) {
  if (job.recurse || job.saveStructure) return AZIP_E_UNSUPPORTED;
  const std::string archive = platform::xbase::AllTrim(job.archive);
  if (archive.empty()) return AZIP_E_NO_ARCHIVE;
  auto container = platform::dos::toHost(archive);
  if (!container) throw ZipError(ErrorKind::Write, "the drive of " + archive + " is not ready");
  if (!container->has_filename()) throw ZipError(ErrorKind::Write, archive + " names no file");

  // The first run on a machine finds no archive folder yet.
  std::error_code ec;
  fs::create_directories(container->parent_path(), ec);
  if (ec) throw ZipError(ErrorKind::Write, "cannot create the folder of " + archive + ": " + ec.message());

  const std::vector<Item> items = collect(job.include, *container);
  ContainerWriter writer(*container);
  writer.forceZip64(job.forceZip64);

  // Small files are one unit each, large ones one unit per block, so that
  // both cores work on a large table too.
  std::vector<Unit> units;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].size <= kWholeEntryLimit) {
      units.push_back({i, 0, 0});
      continue;
    }
    const std::uint64_t blocks = (items[i].size + kBlockSize - 1) / kBlockSize;
    for (std::uint64_t k = 0; k < blocks; ++k) units.push_back({i, k, blocks});
  }

  std::optional<BlockedEntry> blocked;
  bool skipped = false;  // the large file being assembled was gone at its first block
  runOrdered<Packed>(
      units.size(), workerThreads(), 64, [&](std::size_t u) { return packUnit(items, units[u]); },
      [&](std::size_t u, Packed& p) {
        const Unit& unit = units[u];
        const Item& item = items[unit.item];
        if (unit.blocks == 0) {
          if (p.gone) return true;
          if (!p.grew) {
            writer.addWhole(p.entry, p.data);
            return true;
          }
          InputFile in(item);
          if (in.gone()) return true;
          BlockedEntry grown(writer, item);
          grown.begin(in.modified());
          grown.finish();
          return true;
        }
        if (unit.block == 0) {
          skipped = p.gone;
          if (skipped) return true;
          blocked.emplace(writer, item);
          blocked->begin(p.entry.modified);
        }
        if (skipped) return true;
        blocked->add(p);
        if (unit.block + 1 == unit.blocks) blocked->finish();
        return true;
      },
      // What a unit reads; the workers may run that far ahead of the writer.
      [&](std::size_t u) { return units[u].blocks ? kBlockSize : items[units[u].item].size; }, kReadAhead);

  writer.commit();
  return AZIP_OK;
}

}  // namespace

int runPackJob(const PackJob& job) {
  try {
    return pack(job);
  } catch (const ZipError& e) {
    // The exports give only a code: the reason goes to standard error.
    platform::runtime::reportCause(std::string("packing failed: ") + e.what());
    return resultOf(e);
  }
}

}  // namespace azip32
