#include "support/WordMap.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <utility>

#include "support/CacheLine.h"

namespace corvane {

struct WordMap::Node {
  static constexpr std::size_t capacity = 31;
  static constexpr std::uint64_t noHead = UINT64_MAX;

  Node() { heads.fill(noHead); }

  bool isLeaf() const { return children.empty(); }
  bool isFull() const { return size == capacity; }

  // A binary search without branches, since nothing could predict them.
  std::size_t headsBelow(std::uint64_t head) const {
    std::size_t index = 0;
    for (std::size_t step = (capacity + 1) / 2; step > 0; step /= 2) {
      index += step * (heads[index + step - 1] < head);
    }
    return index;
  }

  // Where `word` is or belongs, and whether it is there.
  std::pair<std::size_t, bool> find(const Word& word, std::uint64_t head) const {
    std::size_t begin = headsBelow(head);
    std::size_t end = begin;
    while (end < size && heads[end] == head) ++end;
    while (begin < end) {
      const std::size_t middle = (begin + end) / 2;
      const std::strong_ordering order = entries[middle].word <=> word;
      if (std::is_eq(order)) return {middle, true};
      if (std::is_lt(order)) {
        begin = middle + 1;
      } else {
        end = middle;
      }
    }
    return {begin, false};
  }

  void insertAt(std::size_t index, WordCount pair) {
    std::shift_right(heads.begin() + index, heads.begin() + size + 1, 1);
    std::shift_right(entries.begin() + index, entries.begin() + size + 1, 1);
    heads[index] = pair.word.head();
    entries[index] = std::move(pair);
    ++size;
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
  std::vector<Node*> children;  // None, or one more than there are entries.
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
  Node* node = empty() ? &newNode() : &root();
  if (node->isFull()) {
    Node& child = newNode();
    std::swap(child, *node);
    node->children.push_back(&child);
    ++innerLevels_;
  }

  for (const std::uint64_t head = pair.word.head();;) {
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
      splitChild(*node, index);
    } else {
      node = node->children[index];
    }
  }
}

void WordMap::insertAllWith(Combine combine, std::span<WordCount> pairs) {
  if (innerLevels_ > 0) {
    for (const WordCount& pair : pairs) prefetch(leafNear(pair.word));
  }
  for (WordCount& pair : pairs) insertWith(combine, std::move(pair));
}

void WordMap::unionWith(Combine combine, WordMap other) {
  if (empty()) {
    *this = std::move(other);
  } else if (!other.empty()) {
    other.root().drain([&](WordCount&& pair) { insertWith(combine, std::move(pair)); });
  }
}

WordCountList WordMap::toList() && {
  WordMap map = std::exchange(*this, {});
  WordCountList list;
  list.reserve(map.size_);
  if (!map.empty()) map.root().drain([&](WordCount&& pair) { list.push_back(std::move(pair)); });
  return list;
}

WordMap::Node& WordMap::root() {
  return blocks_.front().front();
}

WordMap::Node& WordMap::newNode() {
  if (empty() || blocks_.back().size() == blocks_.back().capacity()) {
    const std::size_t size = nextBlockSize<Node>(empty() ? 0 : blocks_.back().size());
    blocks_.emplace_back().reserve(size);
  }
  return blocks_.back().emplace_back();
}

// Makes two children of a full one, whose middle entry moves up to stand between them.
void WordMap::splitChild(Node& parent, std::size_t index) {
  constexpr std::size_t half = Node::capacity / 2;
  Node& left = *parent.children[index];
  Node& right = newNode();
  if (!left.isLeaf()) {
    right.children.assign(left.children.begin() + half + 1, left.children.end());
    left.children.resize(half + 1);
  }
  std::move(left.entries.begin() + half + 1, left.entries.end(), right.entries.begin());
  std::copy(left.heads.begin() + half + 1, left.heads.end(), right.heads.begin());
  std::fill(left.heads.begin() + half, left.heads.end(), Node::noHead);
  left.size = right.size = half;
  parent.children.insert(parent.children.begin() + index + 1, &right);
  parent.insertAt(index, std::move(left.entries[half]));
}

// Goes by heads alone, without touching a leaf, and so may miss the one where `word` belongs.
const WordMap::Node& WordMap::leafNear(const Word& word) {
  const std::uint64_t head = word.head();
  const Node* node = &root();
  for (std::size_t level = 0; level < innerLevels_; ++level) {
    node = node->children[node->headsBelow(head)];
  }
  return *node;
}

}  // namespace corvane
