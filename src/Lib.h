// Counting the words of a corpus, and the order and the form in which counted words are shown.
//
// Nothing here keeps any state, so any thread may call any of it.

#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "support/WordCount.h"

namespace corvane {

// A list of words that may still be in the making. Each call gives the next few, or none at the
// end; the caller may move from them until its next call. A counter calls its source on its own
// thread only, and lets whatever the source throws pass through.
using WordSource = std::function<std::span<Word>()>;

// The number of pairs that one counting task counts.
inline constexpr std::int64_t chunkSize = 500'000;

// How far the offers of pair tasks run ahead of the walk over the pairs.
inline constexpr std::int64_t lookAhead = 10;

// One occurrence of `word`.
inline WordCount pairWithOne(Word word) noexcept {
  return {std::move(word), 1};
}

// The sum, which wraps around rather than overflows.
inline Count combineCounts(Count incoming, Count held) {
  return static_cast<Count>(static_cast<std::uint64_t>(incoming) + held);
}

// The ranking order: by count alone, the higher count being `less`, that is, first.
inline std::weak_ordering topNWords(const WordCount& first, const WordCount& second) {
  return second.count <=> first.count;
}

// A result line without its line end: the count, two spaces and the word.
std::string showPair(const WordCount& pair);

// Each distinct word with the number of its occurrences, in ascending word order. Counts on the
// calling thread, in memory that grows with the distinct words only.
[[nodiscard]] WordCountList wordsToCounts(const WordSource& words);

// The same list, counted in chunks by parallel tasks.
[[nodiscard]] WordCountList wordsToCountPar(const WordSource& words);

}  // namespace corvane
