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
  explicit Word(std::string_view text);

  // The same as Word(text) but faster, for a text followed by `padding` bytes that may be read.
  static constexpr std::size_t padding = 16;
  static Word fromPadded(std::string_view text) {
    if (text.size() > longestShort) return Word(text);
    // A window onto these has ones over the text and zeros over what follows it.
    static constexpr std::array<char, 32> ones = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                                                  '\xFF', '\xFF', '\xFF', '\xFF', '\xFF',
                                                  '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
    const auto half = [&](std::size_t at) {
      return loadLittleEndian(text.data() + at) &
             loadLittleEndian(&ones[longestShort - text.size() + at]);
    };
    Word word;
    storeLittleEndian(&word.bytes_[0], half(0));
    storeLittleEndian(&word.bytes_[8], half(8) | std::uint64_t{text.size()} << sizeShift);
    return word;
  }

  Word(const Word& other) : bytes_(other.bytes_) {
    if (isLong()) holdOnHeap(other.text());
  }
  Word(Word&& other) noexcept : bytes_(std::exchange(other.bytes_, {})) {}
  Word& operator=(Word other) noexcept {
    std::swap(bytes_, other.bytes_);
    return *this;
  }
  ~Word() {
    if (isLong()) delete[] heapText();
  }

  // Valid until the Word is moved, assigned to or destroyed.
  std::string_view text() const {
    if (isLong()) return {heapText(), back() & ~longMark};
    return {bytes_.data(), back() >> sizeShift};
  }

  bool empty() const { return back() == 0; }

  // The first eight bytes, filled out with zeros. Words with different heads compare as those do.
  std::uint64_t head() const { return loadBigEndian(isLong() ? heapText() : bytes_.data()); }

  // Its high bits are the well-mixed ones.
  std::uint64_t hash() const {
    if (isLong()) return std::hash<std::string_view>{}(text()) * hashFactor;
    return (std::rotl(front() * hashFactor, 32) ^ back()) * hashFactor;
  }

  friend bool operator==(const Word& a, const Word& b) {
    if (a.back() != b.back()) return false;
    return a.isLong() ? a.text() == b.text() : a.front() == b.front();
  }

  // UTF-8 sorts bytewise in code point order, so words compare without being decoded.
  friend std::strong_ordering operator<=>(const Word& a, const Word& b) {
    if (a.isLong() || b.isLong()) return a.text() <=> b.text();
    // The zeros, and the size after them, put a word before its extensions.
    if (a.front() != b.front()) return a.head() <=> b.head();
    return loadBigEndian(&a.bytes_[8]) <=> loadBigEndian(&b.bytes_[8]);
  }

 private:
  // A short word:  its text, zeros up to the last byte, and its size in that byte.
  // A long word:   the address of its text in the front half, `longMark | size` in the back half.
  static constexpr std::size_t longestShort = 15;
  static constexpr int sizeShift = 56;
  static constexpr std::uint64_t longMark = std::uint64_t{1} << 63;

  static constexpr std::uint64_t hashFactor = 0x9E3779B97F4A7C15;  // 2^64 over the golden ratio.

  std::uint64_t front() const { return loadLittleEndian(&bytes_[0]); }
  std::uint64_t back() const { return loadLittleEndian(&bytes_[8]); }
  bool isLong() const { return (back() & longMark) != 0; }

  const char* heapText() const {
    const char* address = nullptr;
    std::memcpy(&address, bytes_.data(), sizeof address);
    return address;
  }
  void holdOnHeap(std::string_view text);

  alignas(std::uint64_t) std::array<char, 16> bytes_{};
};

}  // namespace corvane
