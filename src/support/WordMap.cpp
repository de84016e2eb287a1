#include "support/WordMap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace corvane {

struct WordMap::Node {
  static constexpr std::size_t capacity = 31;
  static constexpr std::uint64_t noHead = std::numeric_limits<std::uint64_t>::max();

  Node() { heads.fill(noHead); }

  bool isLeaf() const { return children.empty(); }
  bool isFull() const { return size == capacity; }

  struct Place {
    std::size_t index;  // Of the first entry that is not before the word.
    bool isFound;
  };

  Place find(const Word& word, std::uint64_t head) const {
    std::size_t index = 0;
    for (std::size_t step = (capacity + 1) / 2; step > 0; step /= 2) {
      index += heads[index + step - 1] < head ? step : 0;
    }
    for (; index < size && heads[index] == head; ++index) {
      const std::strong_ordering order = entries[index].word <=> word;
      if (order >= 0) return {index, order == 0};
    }
    return {index, false};
  }

  void insertAt(std::size_t index, WordCount pair) {
    std::shift_right(heads.begin() + index, heads.begin() + size + 1, 1);
    std::shift_right(entries.begin() + index, entries.begin() + size + 1, 1);
    heads[index] = pair.word.head();
    entries[index] = std::move(pair);
    ++size;
  }

  // Makes two children of a full one, whose middle entry moves up to stand between them.
  void splitChild(std::size_t index) {
    constexpr std::size_t half = capacity / 2;
    Node& left = *children[index];
    Node& right = **children.insert(children.begin() + index + 1, std::make_unique<Node>());
    if (!left.isLeaf()) {
      std::move(left.children.begin() + half + 1, left.children.end(),
                std::back_inserter(right.children));
      left.children.resize(half + 1);
    }
    std::move(left.entries.begin() + half + 1, left.entries.end(), right.entries.begin());
    std::copy(left.heads.begin() + half + 1, left.heads.end(), right.heads.begin());
    std::fill(left.heads.begin() + half, left.heads.end(), noHead);
    left.size = right.size = half;
    insertAt(index, std::move(left.entries[half]));
  }

  // Moves each entry at or below this node to `take`, in ascending order.
  template <class Take>
  void drain(const Take& take) {
    for (std::size_t index = 0; index <= size; ++index) {
      if (!isLeaf()) children[index]->drain(take);
      if (index < size) take(std::move(entries[index]));
    }
  }

  std::size_t size = 0;
  std::vector<std::unique_ptr<Node>> children;  // None, or one more than there are entries.
  // The heads of the entries' words, then `noHead`. They decide most comparisons by themselves.
  std::array<std::uint64_t, capacity> heads;
  std::array<WordCount, capacity> entries;
};

WordMap::WordMap() = default;
WordMap::WordMap(WordMap&&) noexcept = default;
WordMap& WordMap::operator=(WordMap&&) noexcept = default;
WordMap::~WordMap() = default;

void WordMap::insertWith(Combine combine, WordCount pair) {
  // Full nodes are split on the way down, so there is always room for the entry that moves up.
  if (!root_) root_ = std::make_unique<Node>();
  if (root_->isFull()) {
    auto top = std::make_unique<Node>();
    top->children.push_back(std::move(root_));
    root_ = std::move(top);
  }

  const std::uint64_t head = pair.word.head();
  for (Node* node = root_.get();;) {
    const auto [index, isFound] = node->find(pair.word, head);
    if (isFound) {
      Count& held = node->entries[index].count;
      held = combine(pair.count, held);
      return;
    }
    if (node->isLeaf()) {
      node->insertAt(index, std::move(pair));
      ++size_;
      return;
    }
    if (node->children[index]->isFull()) {
      node->splitChild(index);
    } else {
      node = node->children[index].get();
    }
  }
}

void WordMap::unionWith(Combine combine, WordMap other) {
  if (!root_) {
    *this = std::move(other);
  } else if (other.root_) {
    other.root_->drain([&](WordCount&& pair) { insertWith(combine, std::move(pair)); });
  }
}

WordCountList WordMap::toList() && {
  const WordMap map = std::move(*this);
  WordCountList list;
  list.reserve(map.size_);
  if (map.root_) map.root_->drain([&](WordCount&& pair) { list.push_back(std::move(pair)); });
  return list;
}

}  // namespace corvane
