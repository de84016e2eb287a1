// Eight bytes of text as one integer, the same on machines of either byte order.

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane {

// The first byte is the lowest, so bit positions run the way the text does.
inline std::uint64_t loadLittleEndian(const char* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return std::endian::native == std::endian::little ? value : __builtin_bswap64(value);
}

// The first byte is the highest, so the integers compare the way the texts do.
inline std::uint64_t loadBigEndian(const char* bytes) {
  return __builtin_bswap64(loadLittleEndian(bytes));
}

inline void storeLittleEndian(char* bytes, std::uint64_t value) {
  if (std::endian::native == std::endian::big) value = __builtin_bswap64(value);
  std::memcpy(bytes, &value, sizeof value);
}

}  // namespace corvane
