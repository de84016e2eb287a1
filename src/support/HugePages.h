// An allocator for large arrays, which asks the system to back them with huge pages.
//
// Touching fresh memory costs a fault for each page, and jumping about in it a miss in the address
// cache for each page; on a large corpus these cost more than the work itself.

#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace corvane {

inline constexpr std::size_t hugePageSize = std::size_t{2} << 20;

template <class T>
struct HugePageAllocator {
  using value_type = T;

  static T* allocate(std::size_t size) {
    void* const memory = ::operator new(size * sizeof(T), alignment(size));
    if (isLarge(size)) madvise(memory, size * sizeof(T), MADV_HUGEPAGE);  // Only a hint.
    return static_cast<T*>(memory);
  }
  static void deallocate(T* memory, std::size_t size) {
    ::operator delete(memory, alignment(size));
  }

  friend bool operator==(HugePageAllocator, HugePageAllocator) = default;

 private:
  static bool isLarge(std::size_t size) { return size * sizeof(T) >= hugePageSize; }
  static std::align_val_t alignment(std::size_t size) {
    return std::align_val_t{isLarge(size) ? hugePageSize : alignof(T)};
  }
};

template <class T>
using HugeVector = std::vector<T, HugePageAllocator<T>>;

// For storage that grows by blocks: how many T the block after one of `size` should hold. The
// blocks double, so that little storage costs little and much of it lies in huge pages.
template <class T>
std::size_t nextBlockSize(std::size_t size) {
  constexpr std::size_t smallest = 16384 / sizeof(T);
  constexpr std::size_t largest = 8 * hugePageSize / sizeof(T);
  return std::clamp(2 * size, smallest, largest);
}

}  // namespace corvane
