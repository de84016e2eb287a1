// An ordered map from word to count, for one thread at a time.
//
// It is a B-tree, so an insertion takes logarithmic time whatever the words are. If memory runs out
// during one, the map is fit only to be destroyed.

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "support/HugePages.h"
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

  // Moves the pairs in likewise. For a few dozen, this is faster than inserting them one by one,
  // because it waits for the memory of all their leaves at once.
  void insertAllWith(Combine combine, std::span<WordCount> pairs);

  // Inserts each entry of `other`, so the time goes with the size of `other`, not of this map.
  void unionWith(Combine combine, WordMap other);

  // The entries in ascending word order.
  [[nodiscard]] WordCountList toList() &&;

 private:
  struct Node;

  bool empty() const { return blocks_.empty(); }
  Node& root();
  Node& newNode();
  void splitChild(Node& parent, std::size_t index);
  const Node& leafNear(const Word& word);

  // All the nodes, the root first. No block outgrows its capacity, so the nodes stay put.
  std::vector<HugeVector<Node>> blocks_;
  std::size_t size_ = 0;
  std::size_t innerLevels_ = 0;
};

}  // namespace corvane
