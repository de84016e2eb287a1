#include "WordReader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "support/Bytes.h"
#include "support/Letter.h"

namespace corvane {
namespace {

// The text is scanned this many bytes at a time, one for each bit of an integer.
constexpr std::size_t stride = 64;
static_assert(stride >= Word::padding);

bool isAsciiSpace(char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

bool isWideSpace(Letter letter) {
  return letter == 0x00A0 || letter == 0x1680 || (letter >= 0x2000 && letter <= 0x200A) ||
         letter == 0x202F || letter == 0x205F || letter == 0x3000;
}

// The bytes that the wide spaces begin with in UTF-8.
constexpr std::string_view wideSpaceLeads = "\xC2\xE1\xE2\xE3";

// Overwrites the wide spaces with blanks, after which each byte is space or not by itself.
void blankWideSpaces(std::string& text, std::size_t start) {
  for (const char lead : wideSpaceLeads) {
    for (auto at = text.find(lead, start); at != text.npos; at = text.find(lead, at + 1)) {
      std::string_view rest = std::string_view(text).substr(at);
      if (!isWideSpace(takeLetter(rest))) continue;
      const std::size_t length = text.size() - rest.size() - at;
      text.replace(at, length, length, ' ');
    }
  }
}

// Bit i tells whether byte i of the stride belongs to a word.
std::uint64_t wordBits(const char* bytes) {
  std::array<char, stride> flags;
  for (std::size_t at = 0; at < stride; ++at) flags[at] = !isAsciiSpace(bytes[at]);

  // The product has the low bits of eight bytes side by side in its top byte.
  constexpr std::uint64_t gather = 0x0102040810204080;
  std::uint64_t bits = 0;
  for (std::size_t at = 0; at < stride; at += 8) {
    bits |= (loadLittleEndian(&flags[at]) * gather >> 56) << at;
  }
  return bits;
}

}  // namespace

std::span<Word> WordReader::next() {
  words_.clear();
  while (words_.empty() && hasMore_) {
    const std::size_t start = text_.size();
    hasMore_ = source_(text_);
    splitFrom(start);
  }
  return words_;
}

// Moves the complete words from text_ to words_. The bytes before `start` hold no white space.
void WordReader::splitFrom(std::size_t start) {
  blankWideSpaces(text_, start);
  const std::size_t size = text_.size();
  text_.append(stride, ' ');  // Ends the last word, and lets us read past it.

  std::uint64_t isInWord = start > 0;
  edges_.assign(isInWord, 0);
  for (std::size_t at = start; at <= size; at += stride) {
    const std::uint64_t bits = wordBits(&text_[at]);
    for (auto changes = bits ^ (bits << 1 | isInWord); changes != 0; changes &= changes - 1) {
      edges_.push_back(at + std::countr_zero(changes));
    }
    isInWord = bits >> (stride - 1);
  }

  std::size_t unfinished = size;
  if (hasMore_ && !edges_.empty() && edges_.back() == size) {
    edges_.pop_back();
    unfinished = edges_.back();
    edges_.pop_back();
  }
  for (std::size_t edge = 0; edge < edges_.size(); edge += 2) {
    words_.push_back(Word::fromPadded({&text_[edges_[edge]], edges_[edge + 1] - edges_[edge]}));
  }
  text_.resize(size);
  text_.erase(0, unfinished);
}

}  // namespace corvane
