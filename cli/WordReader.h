// Splits a text into words as it is read, in time linear in its length however long a word is.
//
// A word is a maximal run of letters other than white space, which is U+0009 to U+000D, U+0020,
// U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F and U+3000. For one thread at a time.

#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "support/Word.h"

namespace corvane {

class WordReader {
 public:
  // Appends some whole letters to the string, and tells whether more may follow.
  using TextSource = std::function<bool(std::string&)>;

  explicit WordReader(TextSource source) : source_(std::move(source)) {}

  // The next words, or none at the end of the text. They are the caller's until the next call.
  std::span<Word> next();

 private:
  void splitFrom(std::size_t start);

  TextSource source_;
  bool hasMore_ = true;
  std::string text_;  // Between reads, the start of a word whose end has not come yet.
  std::vector<Word> words_;
};

}  // namespace corvane
