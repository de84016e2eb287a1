// Storage for millions of small objects of one type, without the time and the header that the
// general allocator spends on each.
//
// Any thread may take storage and any thread may give it back. Storage that is given back serves
// the later objects of that thread; it never returns to the system.

#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "support/HugePages.h"

namespace corvane {

template <class T>
class Recycler {
 public:
  static void* take() {
    if (isBypassed) return ::operator new(sizeof(T));
    if (stock.returned) return std::exchange(stock.returned, stock.returned->next);
    if (stock.used == stock.size) {
      const std::size_t size = nextBlockSize<Slot>(stock.size);
      stock = {HugePageAllocator<Slot>::allocate(size), size, 0, nullptr};
    }
    return &stock.block[stock.used++];
  }

  static void giveBack(void* storage) noexcept {
    if (isBypassed) return ::operator delete(storage);
    stock.returned = new (storage) Slot{stock.returned};
  }

 private:
#ifdef __SANITIZE_ADDRESS__
  static constexpr bool isBypassed = true;  // It can only watch objects that it allocates itself.
#else
  static constexpr bool isBypassed = false;
#endif

  union Slot {
    Slot* next;
    alignas(T) std::byte object[sizeof(T)];
  };

  struct Stock {
    Slot* block;  // The latest, of which `used` slots out of `size` have been handed out.
    std::size_t size;
    std::size_t used;
    Slot* returned;
  };
  static inline thread_local Stock stock{};
};

}  // namespace corvane
