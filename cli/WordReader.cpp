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
    bits |= (littleEndian(loadEight(&flags[at])) * gather >> 56) << at;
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
  // Filling to read past the end. The last word goes on into it, unless the text is complete.
  text_.append(stride, hasMore_ ? 'x' : ' ');

  const char* const bytes = text_.data();
  std::size_t carriedBegin = 0;  // Of the last word that began before this stride.
  std::uint64_t isInWord = start > 0;
  for (std::size_t at = start; at <= size; at += stride) {
    // Finding the edges of words as bits spares a branch on every byte.
    const std::uint64_t bits = wordBits(bytes + at);
    const std::uint64_t followsWord = bits << 1 | isInWord;
    const std::uint64_t begins = bits & ~followsWord;
    // Where the latest word begins, looking no further into the stride than `mask` does.
    const auto lastBeginUnder = [&](std::uint64_t mask) {
      return (begins & mask) == 0 ? carriedBegin : at + std::bit_width(begins & mask) - 1;
    };
    for (std::uint64_t ends = ~bits & followsWord; ends != 0; ends &= ends - 1) {
      const int end = std::countr_zero(ends);
      const std::size_t begin = lastBeginUnder((std::uint64_t{1} << end) - 1);
      words_.push_back(Word::fromPadded({bytes + begin, bytes + at + end}));
    }
    carriedBegin = lastBeginUnder(UINT64_MAX);
    isInWord = bits >> (stride - 1);
  }
  text_.resize(size);
  text_.erase(0, carriedBegin);
}

}  // namespace corvane
