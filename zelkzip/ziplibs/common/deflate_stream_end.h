#pragma once
// Joining whole deflate streams. A compressor that only makes whole streams
// (libdeflate) ends each one with a final block somewhere inside its last
// bytes. Walking the stream's blocks finds that block; without its
// final-block bit and with an empty stored block after it, the stream ends
// on a byte boundary as a sync flush would, and another can follow it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ziplib {

struct DeflateStreamEnd {
  std::size_t finalHeaderBit = 0;  // where the final block's header starts
  std::size_t endBit = 0;          // just after its end-of-block code
};

// Walks a raw deflate stream that must inflate to exactly inflatedSize
// bytes without reaching before its own start, and must end in its last
// byte. Nothing when it does not.
std::optional<DeflateStreamEnd> findDeflateStreamEnd(std::string_view stream, std::size_t inflatedSize);

// Makes a whole stream joinable (see above), in place; false, and the
// stream unchanged, when the walk fails.
bool openDeflateStreamEnd(std::string& stream, std::size_t inflatedSize);

}  // namespace ziplib
