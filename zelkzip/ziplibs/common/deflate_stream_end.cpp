#include "deflate_stream_end.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ziplib {
namespace {

static_assert(std::endian::native == std::endian::little, "the bit reader loads little-endian words");

// Deflate's bits, least significant first. Bytes past the end read as zero,
// so a code can always be looked up whole; the walk fails once it has
// taken any of them.
class BitReader {
 public:
  explicit BitReader(std::string_view s) : p_(reinterpret_cast<const unsigned char*>(s.data())), size_(s.size()) {}

  // At least 56 bits ready: enough for a length, a distance and their extra bits.
  void refill() {
    if (next_ + 8 <= size_) {
      // The bits loaded beyond the count are the ones the next refill loads
      // again at the same place, so they do no harm.
      std::uint64_t w;
      std::memcpy(&w, p_ + next_, 8);
      buf_ |= w << count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      const std::uint64_t b = next_ < size_ ? p_[next_] : 0;
      ++next_;
      buf_ |= b << count_;
      count_ += 8;
    }
  }
  std::uint32_t peek(unsigned n) const { return static_cast<std::uint32_t>(buf_ & ((std::uint64_t{1} << n) - 1)); }
  void drop(unsigned n) {
    buf_ >>= n;
    count_ -= n;
  }
  std::uint32_t take(unsigned n) {
    const std::uint32_t v = peek(n);
    drop(n);
    return v;
  }
  std::size_t bitOffset() const { return next_ * 8 - count_; }
  bool overran() const { return bitOffset() > size_ * 8; }
  void alignToByte() { drop(count_ % 8); }
  void seekByte(std::size_t at) {
    next_ = at;
    buf_ = 0;
    count_ = 0;
  }
  std::size_t size() const { return size_; }

 private:
  const unsigned char* p_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::uint64_t buf_ = 0;
  unsigned count_ = 0;
};

// A canonical Huffman code: codes up to kFastBits long are found with one
// lookup, longer (rare) ones by counting through the lengths.
class Huffman {
 public:
  static constexpr unsigned kFastBits = 10;
  static constexpr unsigned kMaxBits = 15;

  // False for lengths that make no code zlib would take: over-subscribed,
  // or incomplete but for no code at all or a single one-bit code (the
  // code-length code must be complete), so that the walk accepts just what
  // the container's readers accept.
  bool build(const std::uint8_t* lengths, unsigned n, bool mustBeComplete = false) {
    count_.fill(0);
    for (unsigned i = 0; i < n; ++i) ++count_[lengths[i]];
    count_[0] = 0;
    int left = 1;
    unsigned longest = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
      left = (left << 1) - count_[len];
      if (left < 0) return false;
      if (count_[len]) longest = len;
    }
    if (left > 0 && longest != 0 && (mustBeComplete || longest != 1)) return false;
    std::array<std::uint16_t, kMaxBits + 2> offset{};
    for (unsigned len = 1; len <= kMaxBits; ++len) offset[len + 1] = offset[len] + count_[len];
    for (unsigned i = 0; i < n; ++i)
      if (lengths[i]) sorted_[offset[lengths[i]]++] = static_cast<std::uint16_t>(i);
    fast_.fill(0);
    unsigned code = 0, index = 0;
    for (unsigned len = 1; len <= kFastBits; ++len, code <<= 1) {
      for (unsigned k = 0; k < count_[len]; ++k, ++code) {
        const auto entry = static_cast<std::uint16_t>(sorted_[index++] << 4 | len);
        for (unsigned j = reversed(code, len); j < (1u << kFastBits); j += 1u << len) fast_[j] = entry;
      }
    }
    return true;
  }

  // The next symbol, or -1 when the bits are no code.
  int decode(BitReader& in) const {
    unsigned entry = fast_[in.peek(kFastBits)];
    if (!entry) entry = slow(in.peek(kMaxBits));
    if (!entry) return -1;
    in.drop(entry & 15);
    return static_cast<int>(entry >> 4);
  }

 private:
  static unsigned reversed(unsigned code, unsigned len) {
    unsigned r = 0;
    for (unsigned i = 0; i < len; ++i, code >>= 1) r = (r << 1) | (code & 1);
    return r;
  }
  unsigned slow(std::uint32_t bits) const {
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len, bits >>= 1) {
      code |= static_cast<int>(bits & 1);
      const int c = count_[len];
      if (code - c < first) return static_cast<unsigned>(sorted_[index + code - first]) << 4 | len;
      index += c;
      first = (first + c) << 1;
      code <<= 1;
    }
    return 0;
  }

  std::array<std::uint16_t, 1u << kFastBits> fast_{};
  std::array<std::uint16_t, kMaxBits + 1> count_{};
  std::array<std::uint16_t, 288> sorted_{};
};

constexpr std::array<std::uint16_t, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                      33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                      1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct FixedCodes {
  Huffman literals, distances;
  FixedCodes() {
    std::array<std::uint8_t, 288> l{};
    for (unsigned i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    literals.build(l.data(), 288);
    // All 32 five-bit codes, complete; 30 and 31 are refused where used.
    std::array<std::uint8_t, 32> d;
    d.fill(5);
    distances.build(d.data(), 32);
  }
};

// The symbols of one block up to its end-of-block code. `out` counts the
// bytes they make; no match may reach before the stream's start.
bool walkSymbols(BitReader& in, const Huffman& literals, const Huffman& distances, std::size_t& out,
                 std::size_t limit) {
  for (;;) {
    in.refill();
    if (in.overran()) return false;
    int sym = literals.decode(in);
    if (sym < 0) return false;
    if (sym < 256) {
      if (++out > limit) return false;
      continue;
    }
    if (sym == 256) return true;
    sym -= 257;
    if (sym >= 29) return false;
    const std::size_t length = kLengthBase[sym] + in.take(kLengthExtra[sym]);
    const int d = distances.decode(in);
    if (d < 0 || d >= 30) return false;
    const std::size_t distance = kDistanceBase[d] + in.take(kDistanceExtra[d]);
    if (distance > out) return false;
    out += length;
    if (out > limit) return false;
  }
}

bool readDynamicCodes(BitReader& in, Huffman& literals, Huffman& distances) {
  static constexpr std::array<std::uint8_t, 19> kOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  in.refill();
  const unsigned nlit = in.take(5) + 257, ndist = in.take(5) + 1, ncode = in.take(4) + 4;
  if (nlit > 286 || ndist > 30) return false;
  std::array<std::uint8_t, 19> codeLengths{};
  for (unsigned i = 0; i < ncode; ++i) {
    in.refill();
    codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in.take(3));
  }
  Huffman lengthCode;
  if (!lengthCode.build(codeLengths.data(), 19, true)) return false;
  std::array<std::uint8_t, 286 + 30> lengths{};
  for (unsigned i = 0; i < nlit + ndist;) {
    in.refill();
    if (in.overran()) return false;
    const int sym = lengthCode.decode(in);
    if (sym < 0) return false;
    if (sym < 16) {
      lengths[i++] = static_cast<std::uint8_t>(sym);
      continue;
    }
    unsigned repeat;
    std::uint8_t value = 0;
    if (sym == 16) {
      if (i == 0) return false;
      value = lengths[i - 1];
      repeat = 3 + in.take(2);
    } else if (sym == 17) {
      repeat = 3 + in.take(3);
    } else {
      repeat = 11 + in.take(7);
    }
    if (i + repeat > nlit + ndist) return false;
    while (repeat--) lengths[i++] = value;
  }
  if (lengths[256] == 0) return false;  // a block needs its end-of-block code
  return literals.build(lengths.data(), nlit) && distances.build(lengths.data() + nlit, ndist);
}

}  // namespace

std::optional<DeflateStreamEnd> findDeflateStreamEnd(std::string_view stream, std::size_t inflatedSize) {
  static const FixedCodes fixed;
  BitReader in(stream);
  std::size_t out = 0, header = 0;
  Huffman literals, distances;
  for (bool final = false; !final;) {
    in.refill();
    if (in.overran()) return std::nullopt;
    header = in.bitOffset();
    final = in.take(1) != 0;
    switch (in.take(2)) {
      case 0: {  // stored
        in.alignToByte();
        in.refill();
        const std::uint32_t length = in.take(16), complement = in.take(16);
        if (in.overran() || length != (~complement & 0xFFFFu)) return std::nullopt;
        const std::size_t at = in.bitOffset() / 8;
        if (length > in.size() - at || length > inflatedSize - out) return std::nullopt;
        out += length;
        in.seekByte(at + length);
        break;
      }
      case 1:
        if (!walkSymbols(in, fixed.literals, fixed.distances, out, inflatedSize)) return std::nullopt;
        break;
      case 2:
        if (!readDynamicCodes(in, literals, distances) || !walkSymbols(in, literals, distances, out, inflatedSize))
          return std::nullopt;
        break;
      default:
        return std::nullopt;
    }
  }
  const std::size_t end = in.bitOffset();
  if (in.overran() || out != inflatedSize || (end + 7) / 8 != stream.size()) return std::nullopt;
  return DeflateStreamEnd{header, end};
}

bool openDeflateStreamEnd(std::string& stream, std::size_t inflatedSize) {
  const auto end = findDeflateStreamEnd(stream, inflatedSize);
  if (!end) return false;
  stream[end->finalHeaderBit / 8] = static_cast<char>(stream[end->finalHeaderBit / 8] & ~(1u << end->finalHeaderBit % 8));
  // An empty stored block: three zero bits of header right after the
  // end-of-block code, zeros to the byte boundary, its length 0 and the
  // length's complement.
  stream.resize((end->endBit + 3 + 7) / 8, '\0');
  stream[end->endBit / 8] = static_cast<char>(stream[end->endBit / 8] & ((1u << end->endBit % 8) - 1));
  stream.append("\x00\x00\xff\xff", 4);
  return true;
}

}  // namespace ziplib
