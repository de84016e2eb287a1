// Letters, and their spelling in UTF-8.
//
// All text inside the program is valid UTF-8: it is checked once, where it enters the process, and
// trusted from there on.

#pragma once

#include <bit>
#include <string>
#include <string_view>

namespace corvane {

// One Unicode code point.
using Letter = char32_t;

// Removes the first letter from `text`, which must not be empty, and returns it.
inline Letter takeLetter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  }
  const int length = std::countl_one(lead);
  Letter letter = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) letter = letter << 6 | (text[i] & 0x3F);
  text.remove_prefix(length);
  return letter;
}

inline void appendLetter(std::string& text, Letter letter) {
  if (letter < 0x80) {
    text += static_cast<char>(letter);
    return;
  }
  const int length = letter < 0x800 ? 2 : letter < 0x10000 ? 3 : 4;
  int shift = 6 * (length - 1);
  text += static_cast<char>(0xFF00 >> length | letter >> shift);
  while ((shift -= 6) >= 0) text += static_cast<char>(0x80 | (letter >> shift & 0x3F));
}

}  // namespace corvane
