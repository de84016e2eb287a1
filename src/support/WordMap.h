// An ordered map from word to count, for one thread at a time.
//
// It is a B-tree, so an insertion takes logarithmic time whatever the words are.

#pragma once

#include <cstddef>
#include <memory>

#include "support/WordCount.h"

namespace corvane {

class WordMap {
 public:
  // Joins two counts of one word.
  using Combine = Count (*)(Count incoming, Count held);

  WordMap();
  WordMap(WordMap&&) noexcept;
  WordMap& operator=(WordMap&&) noexcept;
  ~WordMap();

  // Adds the pair. If its word is here already, the two counts are combined.
  void insertWith(Combine combine, WordCount pair);

  // Inserts each entry of `other`, in time proportional to the size of `other`, not of this map.
  void unionWith(Combine combine, WordMap other);

  // The entries in ascending word order.
  [[nodiscard]] WordCountList toList() &&;

 private:
  struct Node;

  std::unique_ptr<Node> root_;
  std::size_t size_ = 0;
};

}  // namespace corvane
