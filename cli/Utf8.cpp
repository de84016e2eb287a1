#include "Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace corvane {
namespace {

using Byte = std::uint8_t;

// Whether `byte` may not stand after the three before it, of which `back1` is the nearest. Having
// no branches, this lets the compiler check many bytes at once.
inline Byte isMisplaced(Byte back3, Byte back2, Byte back1, Byte byte) {
  const Byte continues = (byte & 0xC0) == 0x80;
  const Byte mustContinue = (back1 >= 0xC0) | (back2 >= 0xE0) | (back3 >= 0xF0);
  const Byte isOverlong = ((byte & 0xFE) == 0xC0) | ((back1 == 0xE0) & (byte < 0xA0)) |
                          ((back1 == 0xF0) & (byte < 0x90));
  const Byte isSurrogate = (back1 == 0xED) & (byte >= 0xA0);
  const Byte isTooHigh = (byte > 0xF4) | ((back1 == 0xF4) & (byte >= 0x90));
  return (continues ^ mustContinue) | isOverlong | isSurrogate | isTooHigh;
}

}  // namespace

bool isAscii(std::string_view bytes) {
  Byte bits = 0;
  for (const char byte : bytes) bits |= static_cast<Byte>(byte);
  return bits < 0x80;
}

bool isValidUtf8(std::string_view bytes) {
  if (isAscii(bytes)) return true;

  const auto back = [&](std::size_t at, std::size_t by) { return at < by ? '\0' : bytes[at - by]; };
  Byte faults = 0;
  for (std::size_t at = 0; at < std::min<std::size_t>(3, bytes.size()); ++at) {
    faults |= isMisplaced(0, back(at, 2), back(at, 1), bytes[at]);
  }
  for (std::size_t at = 3; at < bytes.size(); ++at) {
    faults |= isMisplaced(bytes[at - 3], bytes[at - 2], bytes[at - 1], bytes[at]);
  }
  return faults == 0 && cutOffLength(bytes) == 0;
}

std::size_t cutOffLength(std::string_view bytes) {
  for (std::size_t length = 1; length <= std::min<std::size_t>(3, bytes.size()); ++length) {
    // A sequence is as long as its first byte has leading ones; the bytes after it have just one.
    const std::size_t ones = std::countl_one(static_cast<Byte>(bytes[bytes.size() - length]));
    if (ones != 1) return ones > length ? length : 0;
  }
  return 0;
}

}  // namespace corvane
