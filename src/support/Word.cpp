/*
 * Builds a word's two halves, inline for up to 15 bytes and around a new heap block beyond that.
 */
#include "support/Word.h"

namespace corvane {

Word::Halves Word::halvesOf(std::string_view text) {
  if (text.size() <= longestShort) {
    // For "ape" the bytes are a, p, e, twelve zeros and 3.
    std::array<char, sizeof(Halves)> bytes{};
    text.copy(bytes.data(), text.size());
    bytes.back() = static_cast<char>(text.size());
    return std::bit_cast<Halves>(bytes);
  }
  char* const address = new char[text.size()];
  text.copy(address, text.size());
  Halves halves{0, littleEndian(longMark | text.size())};
  std::memcpy(&halves.front, &address, sizeof address);
  return halves;
}

}  // namespace corvane
