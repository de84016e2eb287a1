// Eight bytes of text as one integer, the same on machines of either byte order.

#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvane {

// Converts between the integer that eight bytes are in this machine's memory and the one in which
// the first byte is the lowest, so that bit positions run the way the text does.
inline std::uint64_t littleEndian(std::uint64_t value) {
  return std::endian::native == std::endian::little ? value : __builtin_bswap64(value);
}

// The same with the first byte highest, so that the integers compare the way the texts do.
inline std::uint64_t bigEndian(std::uint64_t value) {
  return __builtin_bswap64(littleEndian(value));
}

inline std::uint64_t loadEight(const char* bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace corvane
