#include "zip_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "deflate_codec.h"
#include "ordered_pipeline.h"
#include "platform/files/positioned_io.h"
#include "platform/text/cp1252.h"
#include "zip_bytes.h"
#include "zip_error.h"

namespace fs = std::filesystem;

namespace ziplib {
namespace {

constexpr std::size_t kChunk = 1u << 20;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kLocator64Signature = 0x07064b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kLocatorSize = 20;
// Deflate gives at most 1032 bytes for each byte of its stream (258 bytes
// from two bits): an entry claiming more cannot be what it says, and is
// not given a buffer of the claimed size.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

ZipError damaged(const std::string& what) { return ZipError(ErrorKind::Damaged, what); }

// The bytes [offset, offset + n) when the window holds them all, else null.
const char* inWindow(const Window* w, std::uint64_t offset, std::uint64_t n) {
  if (!w || offset < w->start) return nullptr;
  const std::uint64_t at = offset - w->start;
  if (at > w->size || n > w->size - at) return nullptr;
  return w->data() + at;
}

// The entry's deflated (or stored) bytes are inflated here, whole by
// libdeflate when small, streamed through zlib otherwise, and checked
// against the recorded size and CRC. readRaw(buf, n) reads the data in the
// file from its start onwards; when the data is already in memory (a
// window holds it) it is taken from there, without a copy.
template <typename RawReader>
std::string readData(const RawReader& readRaw, const char* inMemory, const Entry& e,
                     const ContainerReader::Sink& sink) {
  std::uint32_t crc = 0;
  std::uint64_t made = 0;
  bool sinkFailed = false;
  auto take = [&](const char* p, std::size_t n) {
    crc = crc32Update(crc, p, n);
    made += n;
    if (made > e.size) return false;
    if (!sink(p, n)) {
      sinkFailed = true;
      return false;
    }
    return true;
  };
  auto finish = [&]() -> std::string {
    if (sinkFailed) return "write failed";
    if (made > e.size) return inflateStatusText(InflateStatus::LongerThanDeclared);
    if (made < e.size) return inflateStatusText(InflateStatus::ShorterThanDeclared);
    if (crc != e.crc) return "CRC error";
    return "";
  };

  if (e.method == kMethodStored) {
    if (e.compressedSize != e.size) return "stored entry's sizes differ";
    if (inMemory) {
      take(inMemory, static_cast<std::size_t>(e.size));
      return finish();
    }
    std::vector<char> buf(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, e.size)));
    for (std::uint64_t at = 0; at < e.size;) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), e.size - at));
      if (!readRaw(buf.data(), n)) return "container truncated";
      if (!take(buf.data(), n)) return finish();
      at += n;
    }
    return finish();
  }

  // Otherwise streamed, which finds the data shorter than recorded.
  const bool reachable = e.size / kMaxDeflateRatio <= e.compressedSize;
  if (e.compressedSize <= kWholeEntryLimit && e.size <= kWholeEntryLimit && reachable) {
    std::string read;
    std::string_view in(inMemory, static_cast<std::size_t>(e.compressedSize));
    if (!inMemory) {
      read.resize(static_cast<std::size_t>(e.compressedSize));
      if (!readRaw(read.data(), read.size())) return "container truncated";
      in = read;
    }
    // Small entries, the many, are inflated on the stack.
    char small[4096];
    std::unique_ptr<char[]> large;
    char* out = small;
    if (e.size >= sizeof small) {
      large.reset(new char[static_cast<std::size_t>(e.size) + 1]);
      out = large.get();
    }
    const InflateStatus s = inflateWhole(in, out, static_cast<std::size_t>(e.size));
    if (s != InflateStatus::Ok) return inflateStatusText(s);
    take(out, static_cast<std::size_t>(e.size));
    return finish();
  }

  StreamInflater inflater;
  const StreamInflater::Sink takeFn = take;
  std::vector<char> buf(256 * 1024);
  for (std::uint64_t at = 0; at < e.compressedSize;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), e.compressedSize - at));
    if (!readRaw(buf.data(), n)) return "container truncated";
    bool stopped = false;
    const InflateStatus s = inflater.feed(std::string_view(buf.data(), n), takeFn, stopped);
    if (stopped) return finish();
    if (s != InflateStatus::Ok) return inflateStatusText(s);
    at += n;
  }
  if (!inflater.finished()) return inflateStatusText(InflateStatus::Damaged);
  return finish();
}

// From this many entries on the directory is read in two parts at once.
constexpr std::uint64_t kEntriesForTwoParts = 8192;
// The piece of the directory in memory at a time: room for any record
// (46 bytes and three fields of up to 65 535).
constexpr std::size_t kDirectoryPiece = 256u << 10;

// Walks the central directory record by record, read from the file piece
// by piece into one buffer: tens of thousands of records cost a buffer of
// 256 KiB, not the directory's size (fresh memory costs more than reading).
class DirectoryCursor {
 public:
  using Read = std::function<bool(std::uint64_t, char*, std::size_t)>;
  DirectoryCursor(const Read& read, std::uint64_t start, std::uint64_t end)
      : read_(read), next_(start), end_(end), buf_(new char[kDirectoryPiece]) {}

  // The next record, whole, or nothing when the bytes left are not one.
  // Throws ZipError (Read) when the file cannot be read.
  std::optional<std::string_view> record() {
    if (!fill(kCentralHeaderSize)) return std::nullopt;
    ByteReader head(std::string_view(buf_.get() + at_, kCentralHeaderSize));
    if (head.u32() != kCentralSignature) return std::nullopt;
    head.skip(24);  // up to the lengths of the name, extra field and comment
    const std::size_t length = kCentralHeaderSize + head.u16() + head.u16() + head.u16();
    if (!fill(length)) return std::nullopt;
    const std::string_view whole(buf_.get() + at_, length);
    at_ += length;
    return whole;
  }

 private:
  // At least n bytes from the cursor in the buffer; false when the
  // directory ends first.
  bool fill(std::size_t n) {
    const std::size_t held = have_ - at_;
    if (held >= n) return true;
    if (end_ - next_ < n - held) return false;
    std::memmove(buf_.get(), buf_.get() + at_, held);
    have_ = held;
    at_ = 0;
    const auto more = static_cast<std::size_t>(std::min<std::uint64_t>(kDirectoryPiece - held, end_ - next_));
    if (!read_(next_, buf_.get() + have_, more)) throw ZipError(ErrorKind::Read, "cannot read the container");
    next_ += more;
    have_ += more;
    return true;
  }

  const Read& read_;
  std::uint64_t next_, end_;  // the file's bytes not yet in the buffer
  std::unique_ptr<char[]> buf_;
  std::size_t have_ = 0, at_ = 0;
};

// Builds entries [first, last) from the records at the cursor; how many
// were whole and sound. Stops at the first record that is not whole, and
// at one lacking the ZIP64 sizes it defers to that field (zip64Missing).
// Names are kept in names.
std::size_t readRecords(DirectoryCursor& c, Entry* entries, std::size_t first, std::size_t last,
                        std::uint64_t before, ByteArena& names, bool& zip64Missing) {
  for (std::size_t i = first; i < last; ++i) {
    const auto record = c.record();
    if (!record) return i - first;
    ByteReader r(*record);
    Entry& e = *new (entries + i) Entry;
    r.skip(4);  // the signature
    e.madeOnUnix = (r.u16() >> 8) == 3;
    r.skip(2);  // the version needed
    e.flags = r.u16();
    e.method = r.u16();
    e.when.time = r.u16();
    e.when.date = r.u16();
    e.crc = r.u32();
    std::uint64_t compressed = r.u32(), size = r.u32();
    const std::uint16_t nameSize = r.u16(), extraSize = r.u16(), commentSize = r.u16();
    r.skip(2 + 2 + 4);  // disk, attributes
    std::uint64_t offset = r.u32();
    const std::string_view stored = r.bytes(nameSize);
    const std::string_view extra = r.bytes(extraSize);
    r.skip(commentSize);
    // The extra blocks read here, in one walk: each the first of its tag,
    // as findExtra finds it.
    std::optional<std::string_view> zip64, unicodePath, unixTime;
    for (ByteReader x(extra); x.remaining() >= 4;) {
      const std::uint16_t id = x.u16(), blockSize = x.u16();
      const std::string_view block = x.bytes(blockSize);
      if (!x.ok()) break;
      if (id == kExtraZip64 && !zip64) zip64 = block;
      else if (id == kExtraUnicodePath && !unicodePath) unicodePath = block;
      else if (id == kExtraUnixTime && !unixTime) unixTime = block;
    }
    // Values too large for their 32 bits are in the ZIP64 field, in this
    // order, each only when its 32-bit field is all ones.
    ByteReader z(zip64 ? *zip64 : std::string_view());
    if (size == kMax32) size = z.u64();
    if (compressed == kMax32) compressed = z.u64();
    if (offset == kMax32) offset = z.u64();
    if (!z.ok()) {
      zip64Missing = true;
      return i - first;
    }
    e.compressedSize = compressed;
    e.size = size;
    e.localHeaderOffset = offset + before;
    // A name of plain ASCII is spelled alike everywhere.
    e.storedName = names.keep(stored);
    const bool ascii = platform::text::isAscii(stored);
    if ((e.flags & kFlagUtf8) || (ascii && !unicodePath)) e.hostName = e.storedName;
    else e.hostName = names.keep(readHostName(stored, false, extra));
    const bool hostAscii = e.hostName.data() == e.storedName.data() ? ascii : platform::text::isAscii(e.hostName);
    e.name = hostAscii ? e.hostName : names.keep(displayName(e.hostName));
    e.modified = unixTimeOf(unixTime);
    e.folder = !stored.empty() && (stored.back() == '/' || (!e.madeOnUnix && stored.back() == '\\'));
  }
  return last - first;
}

}  // namespace

ContainerReader::ContainerReader(const fs::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) throw ZipError(ErrorKind::Read, std::string("cannot open the container: ") + std::strerror(errno));
  try {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) throw ZipError(ErrorKind::Read, "cannot read the container");
    // A FIFO or a device never ends or blocks: only regular files are read.
    if (!S_ISREG(st.st_mode)) throw damaged("not a ZIP container");
    fileSize_ = static_cast<std::uint64_t>(st.st_size);
    readDirectory();
  } catch (...) {
    ::close(fd_);
    fd_ = -1;
    throw;
  }
}

ContainerReader::~ContainerReader() {
  if (fd_ >= 0) ::close(fd_);
}

// The end record, the ZIP64 end record when its locator stands before it,
// and the central directory they point at, read whole and walked once.
void ContainerReader::readDirectory() {
  const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize_, kEndSize + kMax16);
  std::string tail(static_cast<std::size_t>(tailSize), '\0');
  if (!readAt(fileSize_ - tailSize, tail.data(), tail.size())) throw ZipError(ErrorKind::Read, "cannot read the container");
  // The last end record whose comment fits in the file.
  std::optional<std::uint64_t> endAt;
  for (std::size_t i = tail.size() >= kEndSize ? tail.size() - kEndSize + 1 : 0; i-- > 0;) {
    ByteReader r(std::string_view(tail).substr(i, kEndSize));
    if (r.u32() != kEndSignature) continue;
    r.skip(16);
    if (i + kEndSize + r.u16() <= tail.size()) {
      endAt = fileSize_ - tailSize + i;
      break;
    }
  }
  if (!endAt) {
    char head[4] = {};
    const bool startsLikeZip = readAt(0, head, 4) && std::memcmp(head, "PK\x03\x04", 4) == 0;
    throw damaged(startsLikeZip ? "container truncated or damaged: end of central directory not found"
                                : "not a ZIP container");
  }
  ByteReader end(std::string_view(tail).substr(static_cast<std::size_t>(*endAt - (fileSize_ - tailSize)), kEndSize));
  end.skip(10);
  std::uint64_t count = end.u16();
  std::uint64_t cdSize = end.u32();
  std::uint64_t cdOffset = end.u32();
  std::uint64_t cdEnd = *endAt;  // where the directory's bytes must end

  char locator[kLocatorSize];
  if (*endAt >= kLocatorSize && readAt(*endAt - kLocatorSize, locator, sizeof locator)) {
    ByteReader l(std::string_view(locator, sizeof locator));
    if (l.u32() == kLocator64Signature) {
      l.skip(4);
      const std::uint64_t end64At = l.u64();
      char rec[kEnd64Size];
      if (end64At > *endAt - kLocatorSize || !readAt(end64At, rec, sizeof rec)) throw damaged("ZIP64 end record damaged");
      ByteReader e64(std::string_view(rec, sizeof rec));
      if (e64.u32() != kEnd64Signature) throw damaged("ZIP64 end record damaged");
      e64.skip(8 + 2 + 2 + 4 + 4 + 8);  // its size, versions, disks, this disk's count
      count = e64.u64();
      cdSize = e64.u64();
      cdOffset = e64.u64();
      cdEnd = end64At;
    }
  }
  // Bytes before the container (a program it was appended to) move every
  // offset by as much.
  if (cdOffset > cdEnd || cdSize > cdEnd - cdOffset) throw damaged("central directory damaged");
  const std::uint64_t before = cdEnd - cdOffset - cdSize;
  if (count > cdSize / kCentralHeaderSize) throw damaged("central directory damaged");
  // The records are read into entries in two parts at once when there
  // are many: the second part's cursor walks past the first half's records
  // while the first builds them. As many records as the end record
  // counts, whatever lies beyond.
  const std::uint64_t dirStart = cdOffset + before, dirEnd = dirStart + cdSize;
  const DirectoryCursor::Read read = [this](std::uint64_t at, char* p, std::size_t n) { return readAt(at, p, n); };
  const auto total = static_cast<std::size_t>(count);
  entries_ = LargeArray<Entry>(total);
  const bool two = count >= kEntriesForTwoParts && workerThreads() > 1;
  const std::size_t half = two ? total / 2 : total;
  names_.resize(two ? 2 : 1);
  std::size_t whole[2] = {0, 0};
  bool zip64Missing[2] = {false, false};
  std::exception_ptr failed[2];
  auto firstPart = [&] {
    try {
      DirectoryCursor c(read, dirStart, dirEnd);
      whole[0] = readRecords(c, entries_.data(), 0, half, before, names_[0], zip64Missing[0]);
    } catch (...) {
      failed[0] = std::current_exception();
    }
  };
  auto secondPart = [&] {
    try {
      DirectoryCursor c(read, dirStart, dirEnd);
      for (std::size_t i = 0; i < half; ++i)
        if (!c.record()) return;  // the first part stops there too
      whole[1] = readRecords(c, entries_.data(), half, total, before, names_[1], zip64Missing[1]);
    } catch (...) {
      failed[1] = std::current_exception();
    }
  };
  if (two) {
    std::thread second;
    try {
      second = std::thread(secondPart);
    } catch (const std::system_error&) {  // no thread to be had: one after the other
      secondPart();
    }
    firstPart();
    if (second.joinable()) second.join();
  } else {
    firstPart();
  }
  for (const auto& f : failed)
    if (f) std::rethrow_exception(f);
  // The first damaged record decides.
  if (zip64Missing[0]) throw damaged("central directory damaged: ZIP64 sizes missing");
  if (whole[0] < half) throw damaged("central directory damaged");
  if (zip64Missing[1]) throw damaged("central directory damaged: ZIP64 sizes missing");
  if (half + whole[1] < total) throw damaged("central directory damaged");
  count_ = total;
}

bool ContainerReader::readAt(std::uint64_t offset, char* buf, std::size_t n, const Window* w) const {
  if (const char* held = inWindow(w, offset, n)) {
    std::memcpy(buf, held, n);
    return true;
  }
  return platform::files::readFullyAt(fd_, buf, n, offset) == static_cast<long long>(n);
}

// Checks the entry's local header against the central record
// (signature, method, the name's bytes, CRC and sizes, also those the
// header keeps in its ZIP64 field, and the data descriptor of an entry
// written as a stream). "" with the span from the header to past the
// descriptor and the data's offset, or the problem.
std::string ContainerReader::locateEntry(const Entry& e, Span& span, const Window* w) const {
  if (e.flags & kFlagEncrypted) return "encrypted entries are not supported";
  if (e.method != kMethodStored && e.method != kMethodDeflated)
    return "compression method " + std::to_string(e.method) + " is not supported";
  char fixed[kLocalHeaderSize];
  if (e.localHeaderOffset > fileSize_ || !readAt(e.localHeaderOffset, fixed, sizeof fixed, w))
    return "local header cannot be read (truncated?)";
  ByteReader f(std::string_view(fixed, sizeof fixed));
  if (f.u32() != kLocalSignature) return "local header damaged or differs from the central directory";
  f.skip(2);
  const std::uint16_t flags = f.u16();
  if (f.u16() != e.method) return "local header damaged or differs from the central directory";
  f.skip(4);
  const std::uint32_t crc = f.u32();
  const std::uint32_t compressed32 = f.u32(), size32 = f.u32();
  const std::uint16_t nameSize = f.u16(), extraSize = f.u16();
  if (nameSize != e.storedName.size()) return "local header name differs from the central directory";

  const std::uint64_t headerSize = kLocalHeaderSize + nameSize + extraSize;
  const std::uint64_t dataOffset = e.localHeaderOffset + headerSize;
  // Before any buffer is sized by it: the data must lie inside the file.
  if (dataOffset > fileSize_ || e.compressedSize > fileSize_ - dataOffset) return "container truncated";
  span.start = e.localHeaderOffset;
  span.end = dataOffset + e.compressedSize;
  span.data = dataOffset;
  // The name and extra field, from the window when it holds them.
  const std::size_t tailSize = nameSize + extraSize;
  const char* tail = inWindow(w, e.localHeaderOffset + kLocalHeaderSize, tailSize);
  std::string read;
  if (!tail) {
    read.resize(tailSize);
    if (!readAt(e.localHeaderOffset + kLocalHeaderSize, read.data(), read.size()))
      return "local header cannot be read (truncated?)";
    tail = read.data();
  }
  const std::string_view name(tail, nameSize);
  const std::string_view extra(tail + nameSize, extraSize);
  if (name != e.storedName) return "local header name differs from the central directory";

  // Sizes the header defers to its ZIP64 field are there, in this order.
  const auto zip64 = findExtra(extra, kExtraZip64);
  ByteReader z(zip64 ? *zip64 : std::string_view());
  const std::uint64_t size = size32 == kMax32 ? z.u64() : size32;
  const std::uint64_t compressed = compressed32 == kMax32 ? z.u64() : compressed32;
  if (!z.ok()) return "local header damaged: ZIP64 sizes missing";
  const bool same = crc == e.crc && compressed == e.compressedSize && size == e.size;
  if (!(flags & kFlagDescriptor)) return same ? "" : "local header CRC or sizes differ from the central directory";

  // Written as a stream: the header holds zeros, or the values themselves,
  // and the descriptor after the data holds them in one of four layouts
  // (with or without signature, 32- or 64-bit sizes).
  const bool zeros = crc == 0 && compressed == 0 && size == 0;
  if (!zeros && !same) return "local header CRC or sizes differ from the central directory";
  char desc[24] = {};
  std::size_t avail = sizeof desc;
  while (avail >= 12 && !readAt(span.end, desc, avail, w)) avail -= 4;
  if (avail < 12) return "data descriptor missing";
  for (int withSig = 1; withSig >= 0; --withSig) {
    for (int wide = zip64 || e.size >= kMax32 || e.compressedSize >= kMax32 ? 1 : 0; wide >= 0; --wide) {
      const std::size_t len = (withSig ? 4 : 0) + 4 + (wide ? 16 : 8);
      if (len > avail) continue;
      ByteReader d(std::string_view(desc, len));
      if (withSig && d.u32() != kDescriptorSignature) continue;
      const std::uint32_t dcrc = d.u32();
      const std::uint64_t dc = wide ? d.u64() : d.u32();
      const std::uint64_t ds = wide ? d.u64() : d.u32();
      if (dcrc == e.crc && dc == e.compressedSize && ds == e.size) {
        span.end += len;
        return "";
      }
    }
  }
  return "data descriptor differs from the central directory";
}

void ContainerReader::readWindow(std::uint64_t start, std::uint64_t end, Window& w) const {
  w.size = 0;
  end = std::min(end, fileSize_);
  if (start >= end) return;
  const auto n = static_cast<std::size_t>(end - start);
  if (w.buffer.size() < n) {
    try {
      w.buffer = LargeBytes(n <= (256u << 10) ? n : std::max<std::size_t>(n, 2u << 20));
    } catch (const std::bad_alloc&) {
      w.buffer = LargeBytes();
      return;  // no memory for it: the entries are read from the file
    }
  }
  w.start = start;
  if (readAt(start, w.buffer.data(), n)) w.size = n;
}

std::string ContainerReader::readEntry(const Entry& e, const Sink& sink, const Window* w) const {
  Span span;
  std::string problem = locateEntry(e, span, w);
  if (!problem.empty()) return problem;
  return readLocated(e, span, sink, w);
}

std::string ContainerReader::readLocated(const Entry& e, const Span& span, const Sink& sink, const Window* w) const {
  std::uint64_t at = span.data;
  const std::uint64_t end = at + e.compressedSize;
  return readData(
      [&](char* buf, std::size_t n) {
        if (n > end - at || !readAt(at, buf, n, w)) return false;
        at += n;
        return true;
      },
      inWindow(w, at, e.compressedSize), e, sink);
}

}  // namespace ziplib
