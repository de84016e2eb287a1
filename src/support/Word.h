// A word: a sequence of letters, held as valid UTF-8.
//
// A Word is a value that owns its text, like a std::string that cannot be edited. It exists because
// tens of millions of words are made, hashed and compared in a run: nearly all of them fit in the
// Word's own sixteen bytes, where each of these steps is a few operations on two integers.

#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "support/Bytes.h"

namespace corvane {

class Word {
 public:
  Word() = default;
  explicit Word(std::string_view text) : Word(halvesOf(text)) {}

  // The same as Word(text) but faster, for a text followed by `padding` bytes that may be read.
  static constexpr std::size_t padding = 16;
  static Word fromPadded(std::string_view text) {
    if (text.size() > longestShort) return Word(text);
    // A window onto these has ones over the text and zeros over what follows it.
    static constexpr std::array<std::uint64_t, 4> ones = {UINT64_MAX, UINT64_MAX, 0, 0};
    const char* const mask = reinterpret_cast<const char*>(&ones[2]) - text.size();
    const std::uint64_t size = littleEndian(std::uint64_t{text.size()} << sizeShift);
    return Word(Halves{loadEight(text.data()) & loadEight(mask),
                       (loadEight(text.data() + 8) & loadEight(mask + 8)) | size});
  }

  Word(const Word& other) : Word(other.text()) {}
  Word(Word&& other) noexcept : Word(other.release()) {}
  Word& operator=(const Word& other) { return *this = Word(other); }
  Word& operator=(Word&& other) noexcept {
    const Word replaced(std::exchange(halves_, other.release()));
    return *this;
  }
  ~Word() {
    if (isLong()) delete[] heapText();
  }

  // Valid until the Word is moved, assigned to or destroyed.
  std::string_view text() const {
    if (isLong()) return {heapText(), sizeField() & ~longMark};
    return {reinterpret_cast<const char*>(&halves_), sizeField() >> sizeShift};
  }

  bool empty() const { return halves_.back == 0; }

  // The first eight bytes, filled out with zeros. Words with different heads compare as those do.
  std::uint64_t head() const { return bigEndian(isLong() ? loadEight(heapText()) : halves_.front); }

  // Its high bits are the well-mixed ones.
  std::uint64_t hash() const {
    constexpr std::uint64_t mixer = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio.
    if (isLong()) return std::hash<std::string_view>{}(text()) * mixer;
    return (std::rotl(halves_.front * mixer, 32) ^ halves_.back) * mixer;
  }

  friend bool operator==(const Word& a, const Word& b) {
    if (a.halves_.back != b.halves_.back) return false;
    return a.isLong() ? a.text() == b.text() : a.halves_.front == b.halves_.front;
  }

  // UTF-8 sorts bytewise in code point order, so words compare without being decoded.
  friend std::strong_ordering operator<=>(const Word& a, const Word& b) {
    if (a.isLong() || b.isLong()) return a.text() <=> b.text();
    if (a.head() != b.head()) return a.head() <=> b.head();
    // The zeros, and the size after them, put a word before its extensions.
    return bigEndian(a.halves_.back) <=> bigEndian(b.halves_.back);
  }

 private:
  // A short word:  its text, zeros up to the last byte, and its size in that byte.
  // A long word:   the address of its text in the front half, `longMark | size` in the back half.
  struct Halves {
    std::uint64_t front;
    std::uint64_t back;
  };
  static constexpr std::size_t longestShort = 15;
  static constexpr int sizeShift = 56;
  static constexpr std::uint64_t longMark = std::uint64_t{1} << 63;

  static Halves halvesOf(std::string_view text);
  explicit Word(Halves halves) : halves_(halves) {}
  Halves release() { return {std::exchange(halves_.front, 0), std::exchange(halves_.back, 0)}; }

  std::uint64_t sizeField() const { return littleEndian(halves_.back); }
  bool isLong() const { return (sizeField() & longMark) != 0; }

  const char* heapText() const {
    const char* address = nullptr;
    std::memcpy(&address, &halves_.front, sizeof address);
    return address;
  }

  Halves halves_{};
};

}  // namespace corvane
