// The walk that makes a whole deflate stream joinable, against zlib: it
// must take exactly the streams zlib inflates whole (all of the input, to
// zlib's size), refuse any other size, and what it opens must, ended by an
// empty final block, inflate to the same bytes. Any difference aborts.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "deflate_codec.h"
#include "deflate_stream_end.h"

namespace {

constexpr std::size_t kMaxInflated = 64u << 20;

// zlib's verdict: the inflated size when the stream is whole and nothing
// follows it.
bool inflatesWhole(const std::string& stream, std::string* out) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) std::abort();
  std::string piece(1u << 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  int r = Z_OK;
  while (r == Z_OK && out->size() <= kMaxInflated) {
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = static_cast<uInt>(piece.size());
    r = inflate(&z, Z_NO_FLUSH);
    out->append(piece.data(), piece.size() - z.avail_out);
  }
  const bool whole = r == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string stream(reinterpret_cast<const char*>(data), size);
  std::string inflated;
  const bool whole = inflatesWhole(stream, &inflated);
  const auto end = ziplib::findDeflateStreamEnd(stream, inflated.size());
  if (whole != end.has_value()) std::abort();
  if (ziplib::findDeflateStreamEnd(stream, inflated.size() + 1)) std::abort();
  if (!whole) return 0;
  std::string opened = stream;
  if (!ziplib::openDeflateStreamEnd(opened, inflated.size())) std::abort();
  opened += ziplib::kFinalEmptyBlock;
  std::string again;
  if (!inflatesWhole(opened, &again) || again != inflated) std::abort();
  return 0;
}
