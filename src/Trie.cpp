#include "Trie.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/FatalStop.h"
#include "support/Letter.h"
#include "support/TaskGroup.h"

namespace corvane {
namespace {

// A fixed record, so that the report stays the same when this file changes.
constexpr CallSite badTrieSite{
    .operation = "error", .file = "src/Trie", .line = 32, .column = 28, .moduleName = "Trie"};

// Tasks of successive levels nest on the stack of a thread that does them itself.
constexpr std::int64_t mostParallelLevels = 128;

// Walks the subtree on this thread, extending and shortening one spelling as it goes.
WordCountList collectSequentially(const TrieNode& top, std::string spelling) {
  struct Visit {
    const TrieNode* node;
    Letter letter;
    std::size_t parentLength;
  };
  std::vector<Visit> toVisit;  // The last is next.
  WordCountList completions;

  for (const TrieNode* node = &top;;) {
    if (node->isWordEnd) completions.push_back({Word(spelling), node->count});

    const auto firstChild = std::ssize(toVisit);
    node->children.forEach([&](Letter letter, const Trie& child) {
      if (child.node()) toVisit.push_back({child.node(), letter, spelling.size()});
    });
    std::reverse(toVisit.begin() + firstChild, toVisit.end());
    if (toVisit.empty()) return completions;

    const Visit next = toVisit.back();
    toVisit.pop_back();
    node = next.node;
    spelling.resize(next.parentLength);
    appendLetter(spelling, next.letter);
  }
}

// Gives each child to a task of its own, and joins their lists in the children's order.
WordCountList fanOut(const TrieNode& node, std::string_view prefix, std::int64_t reducedDepth) {
  struct Child {
    Letter letter;
    const Trie* tree;
    WordCountList completions;
  };
  std::vector<Child> children;
  node.children.forEach([&](Letter letter, const Trie& child) {
    children.push_back({letter, &child, {}});
  });

  TaskGroup tasks(children.size(), [&](std::size_t index) {
    Child& child = children[index];
    std::string extendedPrefix(prefix);
    appendLetter(extendedPrefix, child.letter);
    child.completions = fanTriePar(*child.tree, extendedPrefix, reducedDepth);
  });
  for (std::size_t index = 0; index < children.size(); ++index) tasks.offer(index);

  std::size_t total = node.isWordEnd ? 1 : 0;
  for (std::size_t index = 0; index < children.size(); ++index) {
    tasks.await(index);
    total += children[index].completions.size();
  }

  WordCountList completions;
  completions.reserve(total);
  if (node.isWordEnd) completions.push_back({Word(prefix), node.count});
  for (Child& child : children) {
    std::ranges::move(child.completions, std::back_inserter(completions));
  }
  return completions;
}

}  // namespace

Trie::Trie(TrieNode node) : node_(Shared<TrieNode>::make(std::move(node))) {}

constinit const Trie emptyRoot{Shared<TrieNode>::Constant{}};

Trie insertIntoTrie(std::string_view word, Count count, Trie tree) {
  if (!tree.node() || word.empty()) return tree;

  // Editing a shared node copies it, and the copy shares its children with the original. So from
  // the first shared node down, the whole path is new.
  TrieNode* node = &tree.node_.edit();
  while (!word.empty()) {
    const Letter letter = takeLetter(word);
    Trie* child = node->children.edit(letter);
    if (!child || !child->node()) {
      if (child && !word.empty()) return tree;  // Nothing is stored below an EmptyNode.
      node->children.insert(letter, Trie(TrieNode{}));
      child = node->children.edit(letter);
    }
    node = &child->node_.edit();
  }
  node->count = count;
  node->isWordEnd = true;
  return tree;
}

Trie populateTrie(const WordCountList& wordCounts) {
  Trie tree = emptyRoot;
  for (const auto& [word, count] : wordCounts) {
    tree = insertIntoTrie(word.text(), count, std::move(tree));
  }
  return tree;
}

Trie searchTrie(std::string_view term, const Trie& tree) {
  for (const Trie* current = &tree; current;) {
    if (!current->node()) throw FatalStop("Bad Trie", badTrieSite);
    if (term.empty()) return *current;
    current = current->node()->children.find(takeLetter(term));
  }
  return emptyRoot;
}

WordCountList fanTriePar(const Trie& node, std::string_view prefix, std::int64_t depth) {
  if (!node.node()) return {};
  if (depth <= 0 || node.node()->children.empty()) {
    return collectSequentially(*node.node(), std::string(prefix));
  }
  return fanOut(*node.node(), prefix, std::min(depth, mostParallelLevels) - 1);
}

}  // namespace corvane
