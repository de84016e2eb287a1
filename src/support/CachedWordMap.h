// A WordMap being filled, with a cache of recent words in front of it. For one thread at a time.
//
// A text repeats its words, and a repeated word is found in the cache by its hash and combined
// there. It goes on to the map only when another word takes its place. So `combine` must be
// associative; and words crafted to collide cost no more than they would without a cache.

#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "support/WordCount.h"
#include "support/WordMap.h"

namespace corvane {

template <WordMap::Combine combine>
class CachedWordMap {
 public:
  void insert(WordCount&& pair) {
    WordCount& cached = cache_[pair.word.hash() >> shift_];
    if (cached.word == pair.word && !pair.word.empty()) {
      cached.count = combine(pair.count, cached.count);
    } else {
      admit(std::move(pair));
    }
  }

  // The map of all that was inserted.
  [[nodiscard]] WordMap finish() && {
    for (WordCount& cached : cache_) evict(cached);
    return std::move(map_);
  }

 private:
  // The cache starts small, for a short text's sake, and grows while it keeps missing.
  static constexpr int firstSizeBits = 10;
  static constexpr int lastSizeBits = 17;

  void admit(WordCount&& pair) {
    // The empty word marks a free place, so it cannot be cached.
    if (pair.word.empty()) return map_.insertWith(combine, std::move(pair));
    if (++misses_ > cache_.size() / 2 && shift_ > 64 - lastSizeBits) grow();
    WordCount& cached = cache_[pair.word.hash() >> shift_];
    evict(cached);
    cached = std::move(pair);
  }

  void evict(WordCount& cached) {
    if (!cached.word.empty()) map_.insertWith(combine, std::move(cached));
  }

  // One more bit of the hash splits each place in two, so no words collide.
  void grow() {
    std::vector<WordCount> smaller = std::exchange(cache_, WordCountList(2 * cache_.size()));
    --shift_;
    for (WordCount& cached : smaller) {
      if (!cached.word.empty()) cache_[cached.word.hash() >> shift_] = std::move(cached);
    }
  }

  std::vector<WordCount> cache_{std::size_t{1} << firstSizeBits};
  int shift_ = 64 - firstSizeBits;
  std::size_t misses_ = 0;
  WordMap map_;
};

}  // namespace corvane
