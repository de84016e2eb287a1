// A word with its count: what the counters produce, the tree stores and the results show.

#pragma once

#include <cstdint>
#include <vector>

#include "support/Word.h"

namespace corvane {

using Count = std::int64_t;

struct WordCount {
  Word word;
  Count count = 0;

  friend bool operator==(const WordCount&, const WordCount&) = default;
};

using WordCountList = std::vector<WordCount>;

}  // namespace corvane
