// Random words, and the plain map against which the tests check what is done with them.

#pragma once

#include <array>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/WordCount.h"

namespace corvane {

// The sanitizers need a vast address space and threads of their own, which rules out limits on
// them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool isSanitized = true;
#else
inline constexpr bool isSanitized = false;
#endif

using Model = std::map<std::string, Count>;

inline WordCountList listOf(const Model& model) {
  WordCountList list;
  for (const auto& [word, count] : model) list.push_back({Word(word), count});
  return list;
}

// Few letters, so that words repeat and share prefixes, and among them the first and the last of
// every length in UTF-8.
inline std::string randomWord(std::mt19937& random, std::size_t mostLetters) {
  using namespace std::string_view_literals;
  static constexpr std::array letters = {"\0"sv,     "Z"sv,          "a"sv,         "\x7F"sv,
                                         "\u0080"sv, "\u07FF"sv,     "\u0800"sv,    "\uFFFF"sv,
                                         "é"sv,      "\U00010000"sv, "\U0010FFFF"sv};
  std::string word;
  for (auto left = 1 + random() % mostLetters; left > 0; --left) {
    word += letters[random() % letters.size()];
  }
  return word;
}

inline std::ostream& operator<<(std::ostream& out, const WordCount& pair) {
  return out << pair.word.text().substr(0, 40) << '=' << pair.count;
}

}  // namespace corvane
