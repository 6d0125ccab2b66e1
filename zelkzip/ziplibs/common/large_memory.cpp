#include "large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace ziplib {
namespace {

constexpr std::size_t kHugePage = 2u << 20;

std::size_t roundUp(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Mapped one huge page longer than needed, then trimmed to start on a
  // huge page's boundary.
  const std::size_t length = roundUp(bytes);
  void* m = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t aligned = (at + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
  if (aligned > at) ::munmap(m, aligned - at);
  if (const std::size_t after = kHugePage - (aligned - at)) ::munmap(reinterpret_cast<void*>(aligned + length), after);
  void* p = reinterpret_cast<void*>(aligned);
  ::madvise(p, length, MADV_HUGEPAGE);  // only advice: without it the pages are small
  return p;
}

void freeLarge(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kHugePage) ::operator delete(p);
  else ::munmap(p, roundUp(bytes));
}

}  // namespace ziplib
