#pragma once
// Memory for the arrays that grow with a container's entries (the central
// directory's bytes, the entries, a worker's window). A large one is mapped
// in 2 MiB pages where the kernel offers them: 70 000 entries in 4 KiB
// pages cost some 3 000 page faults, more time than reading and checking
// them. A small one comes from the heap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ziplib {

// Throws std::bad_alloc when there is no memory.
void* allocateLarge(std::size_t bytes);
// Takes back what allocateLarge gave for the same number of bytes.
void freeLarge(void* p, std::size_t bytes) noexcept;

struct LargeFree {
  std::size_t bytes = 0;
  void operator()(void* p) const noexcept { freeLarge(p, bytes); }
};

// Room for size elements, none of them constructed (the bytes are about to
// be read into, the elements to be built one by one, in parallel parts).
// The elements are never destroyed: only types that need no destruction.
template <typename T>
class LargeArray {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  LargeArray() = default;
  explicit LargeArray(std::size_t size) : size_(size) {
    if (size > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    data_ = std::unique_ptr<T, LargeFree>(static_cast<T*>(allocateLarge(size * sizeof(T))), LargeFree{size * sizeof(T)});
  }
  T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<T, LargeFree> data_;
  std::size_t size_ = 0;
};
using LargeBytes = LargeArray<char>;

// Bytes kept for as long as the arena lives, copied in one after the
// other into blocks of 64 KiB: many short names cost a few blocks, not an
// allocation each.
class ByteArena {
 public:
  std::string_view keep(std::string_view bytes) {
    if (bytes.size() > left_) {
      const std::size_t size = bytes.size() > kBlock ? bytes.size() : kBlock;
      blocks_.push_back(std::unique_ptr<char[]>(new char[size]));
      free_ = blocks_.back().get();
      left_ = size;
    }
    if (!bytes.empty()) std::memcpy(free_, bytes.data(), bytes.size());
    const std::string_view kept(free_, bytes.size());
    free_ += bytes.size();
    left_ -= bytes.size();
    return kept;
  }

 private:
  static constexpr std::size_t kBlock = 64u << 10;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace ziplib
