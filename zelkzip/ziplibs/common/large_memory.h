#pragma once
// Memory for the arrays that grow with a container's entries (the central
// directory's bytes, the entries, a worker's window). A large one is mapped
// in 2 MiB pages where the kernel offers them: 70 000 entries in 4 KiB
// pages cost some 3 000 page faults, more time than reading and checking
// them. A small one comes from the heap.
#include <cstddef>
#include <memory>

namespace ziplib {

// Throws std::bad_alloc when there is no memory.
void* allocateLarge(std::size_t bytes);
// Takes back what allocateLarge gave for the same number of bytes.
void freeLarge(void* p, std::size_t bytes) noexcept;

template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

struct LargeFree {
  std::size_t bytes = 0;
  void operator()(char* p) const noexcept { freeLarge(p, bytes); }
};

// Bytes left as they come (no zeroing: they are about to be read into).
class LargeBytes {
 public:
  LargeBytes() = default;
  explicit LargeBytes(std::size_t size) : data_(static_cast<char*>(allocateLarge(size)), LargeFree{size}), size_(size) {}
  char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<char[], LargeFree> data_;
  std::size_t size_ = 0;
};

}  // namespace ziplib
