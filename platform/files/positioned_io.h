#pragma once
// Reads and writes at an offset of a descriptor, carried on across
// interrupted and partial transfers, so callers see one call succeed or fail.
#include <cstddef>
#include <cstdint>

namespace platform::files {

// Up to n bytes at offset: fewer only where the file ends. -1 on an error,
// with errno set.
long long readFullyAt(int fd, char* buf, std::size_t n, std::uint64_t offset);

// All n bytes at offset, or false with errno set.
bool writeFullyAt(int fd, const char* buf, std::size_t n, std::uint64_t offset);

}  // namespace platform::files
