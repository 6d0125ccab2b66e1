#include "deflate_codec.h"

#include "deflate_stream_end.h"

#include <libdeflate.h>
#include <zlib.h>

#include <vector>

namespace ziplib {
namespace {

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One of each per thread: allocating a compressor costs more than a small
// entry's compression.
libdeflate_compressor* compressor() {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> c(libdeflate_alloc_compressor(kDeflateLevel));
  return c.get();
}
libdeflate_decompressor* decompressor() {
  thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
  return d.get();
}

constexpr std::size_t kStreamChunk = 256 * 1024;

// libdeflate's whole stream of the data when it fits in room bytes (0 when
// it does not), with capacity for `spare` bytes more. Made in a buffer
// left uninitialised, so that only the pages written take memory.
std::string libdeflateStream(std::string_view data, std::size_t room, std::size_t spare = 0) {
  std::unique_ptr<char[]> buf(new char[room]);
  const std::size_t n = libdeflate_deflate_compress(compressor(), data.data(), data.size(), buf.get(), room);
  std::string stream;
  stream.reserve(n + spare);
  stream.assign(buf.get(), n);
  return stream;
}

}  // namespace

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size) {
  return libdeflate_crc32(crc, data, size);
}

std::optional<std::string> deflateWhole(std::string_view data) {
  if (!compressor()) throw std::bad_alloc();
  // Room for one byte less than the data: output that does not fit is no
  // gain.
  if (data.size() <= 1) return std::nullopt;
  std::string stream = libdeflateStream(data, data.size() - 1);
  if (stream.empty()) return std::nullopt;
  return stream;
}

const char* inflateStatusText(InflateStatus s) {
  switch (s) {
    case InflateStatus::Ok: return "ok";
    case InflateStatus::Damaged: return "compressed data damaged";
    case InflateStatus::LongerThanDeclared: return "data longer than its recorded size";
    case InflateStatus::ShorterThanDeclared: return "data shorter than its recorded size";
    case InflateStatus::TrailingBytes: return "compressed size does not match the data";
  }
  return "compressed data damaged";
}

InflateStatus inflateWhole(std::string_view compressed, char* out, std::size_t outSize) {
  libdeflate_decompressor* d = decompressor();
  if (!d) throw std::bad_alloc();
  std::size_t inUsed = 0, outMade = 0;
  char spare;
  auto r = libdeflate_deflate_decompress_ex(d, compressed.data(), compressed.size(), outSize ? out : &spare, outSize,
                                            &inUsed, &outMade);
  if (r == LIBDEFLATE_INSUFFICIENT_SPACE) return InflateStatus::LongerThanDeclared;
  if (r != LIBDEFLATE_SUCCESS) return InflateStatus::Damaged;
  if (outMade != outSize) return InflateStatus::ShorterThanDeclared;
  if (inUsed != compressed.size()) return InflateStatus::TrailingBytes;
  return InflateStatus::Ok;
}

std::uint32_t crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t sizeB) {
  return static_cast<std::uint32_t>(crc32_combine64(crcA, crcB, static_cast<z_off64_t>(sizeB)));
}

namespace {
struct BlockDeflater {
  z_stream z{};
  bool ok = false;
  BlockDeflater() { ok = deflateInit2(&z, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~BlockDeflater() {
    if (ok) deflateEnd(&z);
  }
};
}  // namespace

std::string deflateBlockPrimed(std::string_view dictionary, std::string_view data) {
  if (data.empty()) return {};  // adds nothing to the stream
  // One per thread, reset for each block: setting one up costs a few
  // hundred KiB of clearing.
  thread_local BlockDeflater d;
  if (!d.ok || deflateReset(&d.z) != Z_OK) throw std::bad_alloc();
  z_stream& z = d.z;
  // Level 6 with a longer match search (192 candidates instead of 128):
  // on our tables zlib's level 6 came out 0.07% larger than Info-ZIP's
  // -6, this 0.2% smaller, for a few per cent of speed. A reset restores
  // the level's own settings, so it is set for every block.
  if (deflateTune(&z, 8, 16, 128, 192) != Z_OK) throw std::bad_alloc();
  if (dictionary.size() > kDictionarySize) dictionary.remove_prefix(dictionary.size() - kDictionarySize);
  if (!dictionary.empty() &&
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size())) != Z_OK)
    throw std::bad_alloc();
  // Room for the worst case, a sync flush's empty stored block and slack,
  // left uninitialised so that only the pages written take memory.
  const std::size_t room = deflateBound(&z, static_cast<uLong>(data.size())) + 64;
  std::unique_ptr<char[]> out(new char[room]);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.get());
  z.avail_out = static_cast<uInt>(room);
  if (deflate(&z, Z_SYNC_FLUSH) != Z_OK || z.avail_in != 0 || z.avail_out == 0) throw std::bad_alloc();
  return std::string(out.get(), room - z.avail_out);
}

std::string deflateBlock(std::string_view dictionary, std::string_view data) {
  if (data.empty()) return {};
  libdeflate_compressor* c = compressor();
  if (!c) throw std::bad_alloc();
  // Room for the worst case, and for the end's empty stored block.
  std::string stream = libdeflateStream(data, libdeflate_deflate_compress_bound(c, data.size()), 5);
  if (!stream.empty() && openDeflateStreamEnd(stream, data.size())) return stream;
  // Not expected of a sound compressor; zlib still makes a sound block.
  return deflateBlockPrimed(dictionary, data);
}

struct StreamInflater::State {
  z_stream z{};
  std::vector<char> buf = std::vector<char>(kStreamChunk);
};

StreamInflater::StreamInflater() : s_(std::make_unique<State>()) {
  ok_ = inflateInit2(&s_->z, -MAX_WBITS) == Z_OK;
}
StreamInflater::~StreamInflater() {
  if (ok_) inflateEnd(&s_->z);
}

InflateStatus StreamInflater::feed(std::string_view input, const Sink& sink, bool& sinkFailed) {
  sinkFailed = false;
  if (!ok_) throw std::bad_alloc();
  if (finished_) return input.empty() ? InflateStatus::Ok : InflateStatus::TrailingBytes;
  z_stream& z = s_->z;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  z.avail_in = static_cast<uInt>(input.size());
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(s_->buf.data());
    z.avail_out = static_cast<uInt>(s_->buf.size());
    int r = inflate(&z, Z_NO_FLUSH);
    std::size_t made = s_->buf.size() - z.avail_out;
    if (made && !sink(s_->buf.data(), made)) {
      sinkFailed = true;
      return InflateStatus::Ok;
    }
    if (r == Z_STREAM_END) {
      finished_ = true;
      return z.avail_in == 0 ? InflateStatus::Ok : InflateStatus::TrailingBytes;
    }
    if (r == Z_BUF_ERROR && z.avail_in == 0) return InflateStatus::Ok;  // wants more input
    if (r != Z_OK && r != Z_BUF_ERROR) return InflateStatus::Damaged;
    if (z.avail_in == 0 && z.avail_out != 0) return InflateStatus::Ok;
  }
}

}  // namespace ziplib
