// Whole deflate streams made joinable: every kind of block a compressor may
// end with, and every bit position the end can fall on, must join into one
// stream that inflates to the pieces one after the other; a stream the walk
// cannot account for must be refused and left as it was.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deflate_codec.h"
#include "deflate_stream_end.h"
#include "support/zip_fixture.h"

namespace {

std::string byLibdeflate(const std::string& data, int level) {
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(libdeflate_alloc_compressor(level),
                                                                            libdeflate_free_compressor);
  std::string out(libdeflate_deflate_compress_bound(c.get(), data.size()), '\0');
  out.resize(libdeflate_deflate_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
  return out;
}

// zlib's whole raw stream, with a strategy that forces a kind of block:
// stored (level 0), fixed codes, codes of literals only.
std::string byZlib(const std::string& data, int level, int strategy, const std::string& dictionary = {}) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, strategy), Z_OK);
  if (!dictionary.empty())
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()), static_cast<uInt>(dictionary.size()));
  std::string out(deflateBound(&z, data.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

std::string inflateAll(const std::string& stream, bool& ok) {
  std::string out;
  ziplib::StreamInflater in;
  bool stopped = false;
  ok = in.feed(stream, [&](const char* p, std::size_t n) { return out.append(p, n), true; }, stopped) ==
           ziplib::InflateStatus::Ok &&
       in.finished();
  return out;
}

std::string randomBytes(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

std::string tableRows(std::size_t n) {
  std::string s;
  for (int seed = 0; s.size() < n; ++seed) s += ziptest::tableBytes(seed % 5, 500 + seed % 3);
  s.resize(n);
  return s;
}

struct Piece {
  const char* what;
  std::string data;
};

std::vector<Piece> pieces() {
  std::vector<Piece> p = {
      {"empty", ""},
      {"one byte", "x"},
      {"incompressible", randomBytes(200'000, 1)},  // stored blocks
      {"table rows", tableRows(1'500'000)},         // many dynamic blocks
      {"one long run", std::string(3'000'000, ' ')},
      {"text", std::string(70'000, 'a') + randomBytes(5, 2) + "Š Ž č ć đ 2026-12-12"},
  };
  // Short texts, so that the end falls on every bit of a byte.
  for (int n = 1; n <= 24; ++n) p.push_back({"short", randomBytes(static_cast<std::size_t>(n), 3).substr(0, n / 2) +
                                                          std::string(static_cast<std::size_t>(n), 'q')});
  return p;
}

struct Codec {
  const char* what;
  std::function<std::string(const std::string&)> deflate;
};

TEST(DeflateStreamEnd, WholeStreamsOfEveryKindJoinIntoOneThatInflatesToAllPieces) {
  const std::vector<Codec> codecs = {
      {"libdeflate 1", [](const std::string& d) { return byLibdeflate(d, 1); }},
      {"libdeflate 6", [](const std::string& d) { return byLibdeflate(d, 6); }},
      {"libdeflate 12", [](const std::string& d) { return byLibdeflate(d, 12); }},
      {"zlib stored", [](const std::string& d) { return byZlib(d, 0, Z_DEFAULT_STRATEGY); }},
      {"zlib fixed codes", [](const std::string& d) { return byZlib(d, 6, Z_FIXED); }},
      {"zlib literals only", [](const std::string& d) { return byZlib(d, 6, Z_HUFFMAN_ONLY); }},
      {"zlib 9", [](const std::string& d) { return byZlib(d, 9, Z_DEFAULT_STRATEGY); }},
      // Decoders ignore the bits after the end; joined, they would be read.
      {"libdeflate 6, the last byte's spare bits set",
       [](const std::string& d) {
         std::string s = byLibdeflate(d, 6);
         const auto end = ziplib::findDeflateStreamEnd(s, d.size());
         if (end && end->endBit % 8) s.back() = static_cast<char>(s.back() | (0xFF << end->endBit % 8));
         return s;
       }},
  };
  const std::vector<Piece> all = pieces();
  std::vector<bool> endsSeen(8);
  for (const Codec& codec : codecs) {
    SCOPED_TRACE(codec.what);
    std::string joined, expected;
    for (const Piece& piece : all) {
      SCOPED_TRACE(piece.what);
      std::string stream = codec.deflate(piece.data);
      const auto end = ziplib::findDeflateStreamEnd(stream, piece.data.size());
      ASSERT_TRUE(end.has_value());
      endsSeen[end->endBit % 8] = true;
      ASSERT_TRUE(ziplib::openDeflateStreamEnd(stream, piece.data.size()));
      joined += stream;
      expected += piece.data;
    }
    joined += ziplib::kFinalEmptyBlock;
    bool ok = false;
    EXPECT_TRUE(inflateAll(joined, ok) == expected);
    EXPECT_TRUE(ok);
  }
  for (unsigned bit = 0; bit < 8; ++bit) EXPECT_TRUE(endsSeen[bit]) << "no stream ended at bit " << bit;
}

TEST(DeflateStreamEnd, StreamsTheWalkCannotAccountForAreRefusedAndLeftAsTheyWere) {
  const std::string rows = tableRows(300'000);
  const std::string good = byLibdeflate(rows, 6);
  std::string badType = byLibdeflate("abc", 6);
  badType[0] = static_cast<char>(badType[0] | 0x06);  // block type 3
  const std::string dictionary = tableRows(40'000);
  const struct {
    const char* what;
    std::string stream;
    std::size_t size;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 3), rows.size()},
      {"a byte after its end", good + '\0', rows.size()},
      {"more data than said", good, rows.size() - 1},
      {"less data than said", good, rows.size() + 1},
      {"no final block", ziplib::deflateBlockPrimed({}, rows), rows.size()},
      {"matches before its start", byZlib(dictionary.substr(35000), 6, Z_DEFAULT_STRATEGY, dictionary),
       5000},
      {"block type 3", badType, 3},
      {"nothing", "", 0},
      {"garbage", randomBytes(5000, 9), 20'000},
      // Found by comparing the walk with zlib: its literal code leaves codes
      // unassigned, which zlib refuses ("invalid literal/lengths set"); the
      // walk took it, and a block it takes must be one the readers take.
      {"an incomplete literal code",
       std::string("\xad\x96\xcd\x8e\xd3\x30\x14\x85\x07\x46\x42\xd2\x52\x65\x3a\x8d\xab\x09\x00\xf0\x88\x66"
                   "\xd8\xbd\xc7\xf2\xca\xff\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x5a\x00\xca\x00"
                   "\x22\xab\xc6\x8e\xd8\x78\xd2\x52\x65\x3a\x8d\xab\x24\xed\x5a\x00\xca\x00\x22\xab\xc6"
                   "\x8e\xd3\x03",
                   67),
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ziplib::findDeflateStreamEnd(c.stream, c.size).has_value());
    std::string copy = c.stream;
    EXPECT_FALSE(ziplib::openDeflateStreamEnd(copy, c.size));
    EXPECT_EQ(copy, c.stream);
  }
}

// The packing's blocks: each stands alone and ends without a final block,
// so any run of them, ended by the empty final block, is one stream.
TEST(DeflateStreamEnd, BlocksOfTheLibraryJoinWhicheverCodecMadeThem) {
  const std::string rows = tableRows(2'000'000);
  const std::size_t cut = 700'001;
  const std::string a = rows.substr(0, cut), b = rows.substr(cut);
  const std::string stream = ziplib::deflateBlock({}, a) + ziplib::deflateBlockPrimed(a, b) +
                             ziplib::deflateBlock(b.substr(b.size() - 100), "tail") + std::string(ziplib::kFinalEmptyBlock);
  bool ok = false;
  EXPECT_TRUE(inflateAll(stream, ok) == rows + "tail");
  EXPECT_TRUE(ok);
}

}  // namespace
