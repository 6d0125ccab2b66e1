#pragma once
// Deflate and CRC-32 for the entries. Entries up to kWholeEntryLimit are
// handled whole in memory by libdeflate, which is twice as fast as zlib at
// the same level and compresses at least as well. Larger entries are cut
// into blocks of kBlockSize that are deflated in parallel by zlib (libdeflate
// cannot be primed with a dictionary nor end a stream without its final
// block) and joined into one stream: each block is primed with the 32 KiB
// before it and ends on a byte boundary, so it loses nothing to the cut.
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

// One block of a longer stream: the raw deflate of data as if the
// dictionary (up to the 32 KiB before it) had just been deflated, ended by
// a sync flush on a byte boundary and without a final block, so blocks
// deflated apart concatenate into one stream; kFinalEmptyBlock ends it.
std::string deflateBlock(std::string_view dictionary, std::string_view data);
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
