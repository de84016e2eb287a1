/*
 * Checks a tree of counted words whose versions share nodes. Insertion takes one version and gives
 * another, search gives the subtree under a term, and collecting turns a subtree into an ordered
 * list, offering tasks down to a given depth. Random cases are compared with a plain map that gets
 * the same changes. Others compare node addresses to see what is shared, or count the tasks in a
 * queue bound to the test's own thread.
 */
#include "Trie.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "Model.h"
#include "support/FatalStop.h"
#include "support/WorkerPool.h"

namespace corvane {
namespace {

constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
constexpr auto highest = std::numeric_limits<std::int64_t>::max();

WordCountList wordsOf(const Trie& tree) {
  // Depth 0 offers no tasks, so the list is made on the calling thread.
  return fanTriePar(tree, "", 0);
}

Model randomModel(int words) {
  std::mt19937 random(1);
  Model model;
  while (std::ssize(model) < words) model[randomWord(random, 7)] = static_cast<int>(random());
  return model;
}

// A root whose one child, under `a`, is EmptyNode.
Trie treeWithEmptyChild() {
  TrieNode root;
  root.children.insert('a', Trie(EmptyNode{}));
  return Trie(root);
}

TEST(Trie, EveryVersionAgreesWithTheModelOfItsTime) {
  std::mt19937 random(2);
  std::vector<std::pair<Trie, Model>> versions;
  Trie tree = emptyRoot;
  Model model;
  for (int step = 0; step < 5000; ++step) {
    // About fifty versions are kept. Later insertions must leave their nodes alone, though the
    // handle to the newest tree is moved in each time.
    if (random() % 100 == 0) versions.emplace_back(tree, model);
    const std::string word = randomWord(random, 5);
    model[word] = static_cast<Count>(random() % 7) - 3;
    tree = insertIntoTrie(word, model[word], std::move(tree));
  }
  versions.emplace_back(tree, model);

  for (const auto& [version, itsModel] : versions) ASSERT_EQ(wordsOf(version), listOf(itsModel));
  EXPECT_TRUE(emptyRoot.node()->children.empty());
}

TEST(Trie, CompletionsAreTheStoredWordsThatBeginWithTheTerm) {
  const Model model = randomModel(2000);
  const Trie tree = populateTrie(listOf(model));
  std::mt19937 random(3);
  for (int round = 0; round < 500; ++round) {
    const std::string term = randomWord(random, 4);
    Model expected = model;
    std::erase_if(expected, [&](const auto& entry) { return !entry.first.starts_with(term); });
    ASSERT_EQ(fanTriePar(searchTrie(term, tree), term, 4), listOf(expected));
  }
}

TEST(Trie, InsertionSharesWhatIsOffItsPathAndSparesHeldSubtrees) {
  const Trie before = populateTrie(listOf({{"car", 1}, {"cart", 2}, {"cow", 3}, {"dog", 4}}));
  Trie after = insertIntoTrie("car", 5, before);
  for (const char* term : {"d", "co", "cart"}) {
    // The path c, a, r is rebuilt, but even the t below it stays the same node.
    EXPECT_EQ(searchTrie(term, after).node(), searchTrie(term, before).node()) << term;
  }
  EXPECT_EQ(searchTrie("car", before).node()->count, 1);

  const Trie held = searchTrie("ca", after);
  after = insertIntoTrie("cat", 6, std::move(after));
  // The prefix is put before what the subtree holds and is not checked against its place in the
  // tree, so car appears as xyr. The cat added since must be absent.
  EXPECT_EQ(fanTriePar(held, "xy", 0), listOf({{"xyr", 5}, {"xyrt", 2}}));
  EXPECT_EQ(searchTrie("cat", after).node()->count, 6);
}

TEST(Trie, NothingToInsertOrFindGivesAnExistingNode) {
  const Trie tree = populateTrie(listOf({{"apple", 1}}));
  EXPECT_EQ(insertIntoTrie("", 7, tree).node(), tree.node());
  EXPECT_EQ(searchTrie("", tree).node(), tree.node());
  EXPECT_EQ(searchTrie("apx", tree).node(), emptyRoot.node());
  EXPECT_EQ(populateTrie({}).node(), emptyRoot.node());
}

TEST(Trie, EmptyNodeHoldsNothingAndOnlyALastLetterReplacesIt) {
  EXPECT_EQ(insertIntoTrie("a", 1, Trie(EmptyNode{})).node(), nullptr);
  EXPECT_EQ(fanTriePar(Trie(EmptyNode{}), "x", 4), WordCountList{});
  for (const int depth : {0, 4}) {
    // The b meets EmptyNode under a and is lost. In the last check a is itself the final letter
    // and takes the place of EmptyNode.
    EXPECT_EQ(fanTriePar(insertIntoTrie("ab", 1, treeWithEmptyChild()), "", depth), listOf({}));
  }
  EXPECT_EQ(wordsOf(insertIntoTrie("a", 1, treeWithEmptyChild())), listOf({{"a", 1}}));
}

TEST(Trie, SearchThatMeetsEmptyNodeIsAFatalStop) {
  for (const char* term : {"", "a"}) {
    EXPECT_THROW((void)searchTrie(term, Trie(EmptyNode{})), FatalStop);
  }
  for (const char* term : {"a", "ab"}) {
    EXPECT_THROW((void)searchTrie(term, treeWithEmptyChild()), FatalStop);
  }
}

TEST(Trie, ListIsTheSameForAnyDepthAndNumberOfWorkers) {
  const WordCountList words = listOf(randomModel(5000));
  const Trie tree = populateTrie(words);
  for (const int workers : {1, 2, 8}) {
    const WorkerPool pool(workers);
    // Counting down from the lowest depth would overflow, so the extremes are tried as well.
    for (const std::int64_t depth : {lowest, -3L, 0L, 1L, 4L, 100L, highest}) {
      ASSERT_EQ(fanTriePar(tree, "", depth), words) << workers << " workers, depth " << depth;
    }
  }
}

TEST(Trie, OneTaskIsOfferedForEachNodeWithinTheDepth) {
  const Trie tree = populateTrie(listOf({{"abcdef", 1}, {"ax", 1}, {"b", 1}}));
  Doorbell doorbell;
  TaskQueue queue(doorbell, 1);
  const TaskQueue::Binding binding(queue);
  // Below the root there are 8 nodes: a and b, ab and ax, then abc, abcd, abcde and abcdef. Depth
  // 1 covers 2 of them and depth 4 covers 6.
  for (const auto& [depth, tasks] : {std::pair{0, 0U}, {1, 2}, {4, 6}, {100, 8}}) {
    const std::size_t before = queue.position();
    (void)fanTriePar(tree, "", depth);
    EXPECT_EQ(queue.position() - before, tasks) << "depth " << depth;
  }
}

TEST(Trie, WordOfMillionsOfLettersIsStoredFoundCollectedAndReleased) {
  // One nested call per letter would exhaust the stack at this length, in release as much as in
  // search.
  const std::string word(3'000'000, 'x');
  const WorkerPool pool(4);
  Trie tree = insertIntoTrie(word, 7, emptyRoot);
  EXPECT_EQ(searchTrie(word, tree).node()->count, 7);
  for (const std::int64_t depth : {lowest, 4L, highest}) {
    EXPECT_EQ(fanTriePar(tree, "", depth), listOf({{word, 7}}));
  }
  std::jthread([last = std::move(tree)] {});
}

TEST(Trie, ThreadsMayExtendAndReleaseVersionsOfOneTreeAtOnce) {
  const Model base = randomModel(500);
  std::vector<std::jthread> threads;
  const Trie shared = populateTrie(listOf(base));  // Gone before the threads are joined.
  for (int seed = 0; seed < 4; ++seed) {
    threads.emplace_back([seed, tree = shared, model = base]() mutable {
      std::mt19937 random(seed);
      for (int step = 0; step < 2000; ++step) {
        const std::string word = randomWord(random, 5);
        // Each thread has its own handle and map, and must see none of the changes the others
        // make.
        tree = insertIntoTrie(word, model[word] = step, std::move(tree));
      }
      EXPECT_EQ(wordsOf(tree), listOf(model));
    });
  }
}

TEST(Trie, NodeTakesHundredsOfThousandsOfChildrenWhileOldVersionsAreHeld) {
  constexpr int children = 300'000;
  std::vector<Trie> versions = {emptyRoot};
  Model model;
  for (int child = 0; child < children; ++child) {
    // From both ends inwards, which takes every kind of rotation to keep balanced.
    std::string word;
    // Child 0 gets 0x10000, child 1 lies 300'000 above it, child 2 one above and child 3 299'999
    // above.
    appendLetter(word, 0x10000 + (child % 2 == 0 ? child / 2 : children - child / 2));
    versions.push_back(insertIntoTrie(word, model[word] = child, versions.back()));
  }
  const WorkerPool pool(4);
  EXPECT_EQ(fanTriePar(versions.back(), "", 4), listOf(model));
  std::erase_if(model, [](const auto& entry) { return entry.second >= 1000; });
  // Version 1000 was saved after 1000 insertions, which gave the counts 0 to 999.
  EXPECT_EQ(wordsOf(versions[1000]), listOf(model));
}

}  // namespace
}  // namespace corvane
