// A WordMap being filled, with a cache of recent words in front of it. For one thread at a time.
//
// A text repeats its words, and a repeated word is found in the cache by its hash and combined
// there. It goes on to the map only when another word takes its place. So `combine` must be
// associative; and words crafted to collide cost no more than they would without a cache.

#pragma once

#include <cstddef>
#include <utility>

#include "support/HugePages.h"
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
    flush();
    return std::move(map_);
  }

 private:
  // The cache starts small, for a short text's sake, and grows while it keeps missing.
  static constexpr int firstSizeBits = 10;
  static constexpr int lastSizeBits = 16;

  // Evicted words go on to the map this many at a time.
  static constexpr std::size_t batchSize = 32;

  void admit(WordCount&& pair) {
    // The empty word marks a free place, so it cannot be cached.
    if (pair.word.empty()) return map_.insertWith(combine, std::move(pair));
    if (++misses_ > cache_.size() / 2 && shift_ > 64 - lastSizeBits) grow();
    WordCount& cached = cache_[pair.word.hash() >> shift_];
    evict(cached);
    cached = std::move(pair);
  }

  void evict(WordCount& cached) {
    if (cached.word.empty()) return;
    evicted_.push_back(std::move(cached));
    if (evicted_.size() == batchSize) flush();
  }

  void flush() {
    map_.insertAllWith(combine, evicted_);
    evicted_.clear();
  }

  // One more bit of the hash splits each place in two, so no words collide.
  void grow() {
    HugeVector<WordCount> smaller = std::exchange(cache_, HugeVector<WordCount>(2 * cache_.size()));
    --shift_;
    for (WordCount& cached : smaller) {
      if (!cached.word.empty()) cache_[cached.word.hash() >> shift_] = std::move(cached);
    }
  }

  HugeVector<WordCount> cache_{std::size_t{1} << firstSizeBits};
  int shift_ = 64 - firstSizeBits;
  std::size_t misses_ = 0;
  WordCountList evicted_;
  WordMap map_;
};

}  // namespace corvane
