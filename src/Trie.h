// The distinct words of a corpus with their counts, keyed letter by letter.
//
// A Trie is a cheap handle to a node that no holder ever sees change. Any number of threads may
// read it, copy it and drop it at once. Words, terms and prefixes are valid UTF-8 of any length: no
// operation here, releasing a tree included, needs stack in proportion to it.

#pragma once

#include <cstdint>
#include <string_view>

#include "support/LetterMap.h"
#include "support/Shared.h"
#include "support/WordCount.h"

namespace corvane {

struct TrieNode;

// The empty tree, which stores nothing and never will. A tree grown from `emptyRoot` has none.
struct EmptyNode {};

class Trie {
 public:
  explicit Trie(EmptyNode) {}
  explicit Trie(TrieNode node);
  constexpr explicit Trie(Shared<TrieNode>::Constant constant);

  // Null for EmptyNode. Two trees share a node exactly when they give the same address.
  const TrieNode* node() const { return node_.get(); }

 private:
  friend Trie insertIntoTrie(std::string_view word, Count count, Trie tree);

  Shared<TrieNode> node_;
};

// Stands for the letters on the path that leads to it.
struct TrieNode {
  LetterMap<Trie> children;
  Count count = 0;  // Of the word that ends here, if one does.
  bool isWordEnd = false;
};

constexpr Trie::Trie(Shared<TrieNode>::Constant constant) : node_(constant) {}

// The node without children or word, from which every tree is grown.
extern const Trie emptyRoot;

// The version of `tree` in which `word` has `count`, whatever it had before. It shares every
// subtree off the word's path with `tree`. The empty word is never stored.
//
// Move the tree in if it is no longer needed: nodes that nobody else holds are then reused.
[[nodiscard]] Trie insertIntoTrie(std::string_view word, Count count, Trie tree);

// `emptyRoot` with each pair inserted in turn.
[[nodiscard]] Trie populateTrie(const WordCountList& wordCounts);

// The node that the whole of `term` leads to, or `emptyRoot` if the term leaves the tree. Meeting
// EmptyNode is a FatalStop.
[[nodiscard]] Trie searchTrie(std::string_view term, const Trie& tree);

// The words at and below `node` in ascending order, each spelled as `prefix` followed by its
// letters below the node. Every node up to `depth` levels below is collected by a parallel task of
// its own; the list is the same for any depth.
[[nodiscard]] WordCountList fanTriePar(const Trie& node, std::string_view prefix,
                                       std::int64_t depth);

}  // namespace corvane
