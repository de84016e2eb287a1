// The unit in which processors fetch memory and take it from one another.

#pragma once

#include <cstddef>

namespace corvane {

// What one thread writes often is kept this far from what others read.
inline constexpr std::size_t cacheLineSize = 64;

// Starts fetching all of `object`, without waiting for it. As a call, this would be dropped by the
// compiler for having no effect.
template <class T>
[[gnu::always_inline]] inline void prefetch(const T& object) {
  for (std::size_t offset = 0; offset < sizeof(T); offset += cacheLineSize) {
    __builtin_prefetch(reinterpret_cast<const char*>(&object) + offset);
  }
}

}  // namespace corvane
