#include "support/Word.h"

namespace corvane {

Word::Word(std::string_view text) {
  if (text.size() > longestShort) {
    holdOnHeap(text);
  } else {
    text.copy(bytes_.data(), text.size());
    bytes_.back() = static_cast<char>(text.size());
  }
}

void Word::holdOnHeap(std::string_view text) {
  char* const address = new char[text.size()];
  text.copy(address, text.size());
  std::memcpy(bytes_.data(), &address, sizeof address);
  storeLittleEndian(&bytes_[8], longMark | text.size());
}

}  // namespace corvane
