#pragma once
// Deflate and CRC-32 for the entries, by libdeflate: at the same level it is
// twice as fast as zlib and compresses a few per cent better. Entries up to
// kWholeEntryLimit are deflated and inflated whole in memory. Larger ones
// are cut into blocks of kBlockSize, deflated in parallel and joined into
// one stream (each block's own stream loses its final-block bit and ends on
// a byte boundary), and inflated by zlib as a stream, so that memory stays
// bounded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ziplib {

inline constexpr int kDeflateLevel = 6;
inline constexpr std::uint64_t kWholeEntryLimit = 8ull << 20;
inline constexpr std::size_t kBlockSize = 8u << 20;
inline constexpr std::size_t kDictionarySize = 32u << 10;

std::uint32_t crc32Update(std::uint32_t crc, const void* data, std::size_t size);
// The CRC-32 of A followed by B, from theirs and B's length.
std::uint32_t crc32Combine(std::uint32_t crcA, std::uint32_t crcB, std::uint64_t sizeB);

// One block of a longer stream: the raw deflate of data, ended on a byte
// boundary and without a final block, so blocks deflated apart concatenate
// into one stream; kFinalEmptyBlock ends it. The block stands alone (no
// match reaches into the data before it), which costs a few hundred bytes
// of 8 MiB; only when its stream cannot be walked (never, from a sound
// compressor) is it made by deflateBlockPrimed instead.
std::string deflateBlock(std::string_view dictionary, std::string_view data);
// The same by zlib, primed with the dictionary (up to the 32 KiB before the
// data) and ended by a sync flush: matches reach across the cut.
std::string deflateBlockPrimed(std::string_view dictionary, std::string_view data);
inline constexpr std::string_view kFinalEmptyBlock{"\x03\x00", 2};

// The raw deflate stream of the data, or nothing when it would not be
// smaller than the data (the entry is then stored).
std::optional<std::string> deflateWhole(std::string_view data);

enum class InflateStatus { Ok, Damaged, LongerThanDeclared, ShorterThanDeclared, TrailingBytes };
const char* inflateStatusText(InflateStatus s);

// Inflates a whole raw deflate stream into exactly outSize bytes.
InflateStatus inflateWhole(std::string_view compressed, char* out, std::size_t outSize);

// Raw inflate in pieces: each piece of compressed input may produce output,
// handed to the sink as it comes.
class StreamInflater {
 public:
  using Sink = std::function<bool(const char*, std::size_t)>;
  StreamInflater();
  ~StreamInflater();
  StreamInflater(const StreamInflater&) = delete;
  StreamInflater& operator=(const StreamInflater&) = delete;
  // Damaged when the stream is bad, TrailingBytes when input follows its
  // end; Ok otherwise (the end may still be ahead: see finished()).
  InflateStatus feed(std::string_view input, const Sink& sink, bool& sinkFailed);
  bool finished() const { return finished_; }

 private:
  struct State;
  std::unique_ptr<State> s_;
  bool finished_ = false;
  bool ok_ = false;
};

}  // namespace ziplib
