/*
 * Checks word ranking, result lines and the two ways of counting, serial and parallel, against a
 * plain map. Test texts go through a word source that hands them out in runs, and the resulting
 * list must equal the list made from the map. One helper binds a task queue to its own thread and
 * plays the worker inside the source callback, so the moment of each offer can be observed without
 * real threads. The last test lets the source throw once its words are used up.
 */
#include "Lib.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <thread>

#include "Model.h"
#include "support/TaskGroup.h"
#include "support/WorkerPool.h"

namespace corvane {
namespace {

using Texts = std::vector<std::string>;

// Gives the texts in runs of uneven length, then calls `atEnd`.
WordSource sourceOf(
    const Texts& texts, const std::function<void()>& atEnd = [] {}) {
  // Run lengths start at 1, 2, 4 and 8, because the length is 1 plus the position modulo 997. The
  // texts are held by reference and must outlive the source, and the span it gives is overwritten
  // by the next call.
  return [&texts, atEnd, next = 0UL, run = std::vector<Word>()]() mutable {
    const std::size_t end = std::min(next + 1 + next % 997, texts.size());
    for (run.clear(); next < end; ++next) run.emplace_back(texts[next]);
    if (run.empty()) atEnd();
    return std::span(run);
  };
}

WordCountList modelCounts(const Texts& texts) {
  Model model;
  for (const std::string& text : texts) ++model[text];
  return listOf(model);
}

// Like a real text: a few words that are everywhere, and a long tail of rare ones.
Texts randomTexts(std::size_t size) {
  std::mt19937 random(4);
  Texts texts(size);
  for (std::string& text : texts) text = randomWord(random, random() % 8 == 0 ? 9 : 2);
  return texts;
}

TEST(Lib, RankingLooksAtSignedCountsAlone) {
  const auto rank = [](Count first, Count second) {
    // The first word comes later in the alphabet, so a tie broken by words would make 7 and 7
    // greater instead of equivalent. Subtracting the counts would fail for the lowest count
    // against 1, since the difference overflows.
    return topNWords({Word("z"), first}, {Word("a"), second});
  };
  EXPECT_EQ(rank(5, 3), std::weak_ordering::less);
  EXPECT_EQ(rank(7, 7), std::weak_ordering::equivalent);
  EXPECT_EQ(rank(-1, 0), std::weak_ordering::greater);
  EXPECT_EQ(rank(std::numeric_limits<Count>::min(), 1), std::weak_ordering::greater);
}

TEST(Lib, ResultLineIsTheCountTwoSpacesAndTheWordAsItIs) {
  EXPECT_EQ(showPair({Word("apple"), 1'000'000}), "1000000  apple");
  EXPECT_EQ(showPair({Word("\"é\\"), 0}), "0  \"é\\");
  EXPECT_EQ(showPair({Word("a"), std::numeric_limits<Count>::min()}), "-9223372036854775808  a");
}

TEST(Lib, WordsThatDifferOnlyInLengthOrAtTheEndAreKeptApartAndInOrder) {
  Texts texts;
  for (int length = 20; length >= 0; --length) {
    for (const char filler : {'\0', 'a'}) {
      for (const char* end : {"", "b", "é", "", "Z"}) {
        texts.push_back(std::string(length, filler) + end);
      }
    }
  }
  EXPECT_EQ(wordsToCounts(sourceOf(texts)), modelCounts(texts));
}

TEST(Lib, CountersAgreeWithTheModelAroundTheLookAheadAndChunkBorders) {
  const WorkerPool pool(4);
  for (const std::size_t size : {0, 1, 10, 11, 12, 500'000, 500'001}) {
    const Texts texts = randomTexts(size);
    const WordCountList expected = modelCounts(texts);
    EXPECT_EQ(wordsToCounts(sourceOf(texts)), expected) << size << " words";
    EXPECT_EQ(wordsToCountPar(sourceOf(texts)), expected) << size << " words";
  }
}

TEST(Lib, ParallelCountIsTheSameWithEveryOfferDroppedOneWorkerOrMany) {
  const Texts texts = randomTexts(1'200'000);
  const WordCountList expected = modelCounts(texts);
  for (const int workers : {0, 1, 2, 8}) {
    std::optional<WorkerPool> pool;
    if (workers > 0) pool.emplace(workers);
    EXPECT_EQ(wordsToCountPar(sourceOf(texts)), expected) << workers << " workers";
  }
}

// Counts `size` words while playing the part of a worker that keeps up with every offer and does
// each counting task as soon as its chunk is complete, so that storage is reused as well. Gives the
// number of pair tasks that had been offered before each counting task.
std::vector<std::size_t> pairTasksBeforeEachCountingTask(std::size_t size) {
  Doorbell doorbell;
  TaskQueue queue(doorbell, 1);
  const TaskQueue::Binding binding(queue);

  std::vector<std::size_t> before;
  std::size_t pairTasks = 0;
  const TaskGroup* pairGroup = nullptr;
  TaskGroup* countingGroup = nullptr;
  std::size_t given = 0;
  Word word;
  const WordCountList counts = wordsToCountPar([&] {
    queue.publish();
    while (const auto run = queue.tryTake()) {
      // Storage is reused, so a group's address proves nothing across chunks. The first run at
      // each chunk border tells which group holds the pairs now.
      if (pairTasks % chunkSize == 0) pairGroup = run->group;
      if (run->group == pairGroup) {
        EXPECT_EQ(run->begin, pairTasks % chunkSize);
        pairTasks += run->size();
      } else {
        before.push_back(pairTasks);
        countingGroup = run->group;
      }
      queue.finish(*run);
    }
    EXPECT_EQ(pairTasks, given);
    if (given > 0 && given % chunkSize == 0) countingGroup->runIfPending(0);
    if (given == size) return std::span<Word>();
    word = Word(given++ < chunkSize ? "first" : "later");
    return std::span(&word, 1);
  });

  // Each task was published alone; what is not accounted for came after the list had ended.
  before.resize(queue.position() - pairTasks, pairTasks);
  // With 12 words the second difference wraps and becomes -499'988 as a signed count, so the entry
  // is removed below, as is a count of zero.
  Model expected = {{"first", std::min<Count>(size, chunkSize)}, {"later", size - chunkSize}};
  std::erase_if(expected, [](const auto& entry) { return entry.second <= 0; });
  EXPECT_EQ(counts, listOf(expected));
  return before;
}

TEST(Lib, CountingTaskIsOfferedAfterTheLookAheadPastItsFirstPair) {
  // With 1'000'003 words the second counting task comes 11 pairs past 500'000. The third chunk has
  // just 3 pairs and never reaches the look-ahead, so its task comes at the end, after all the
  // pairs.
  const std::map<std::size_t, std::vector<std::size_t>> cases = {
      {0, {}},
      {1, {1}},
      {10, {10}},
      {11, {11}},
      {12, {11}},
      {500'000, {11}},
      {1'000'003, {11, 500'011, 1'000'003}},
  };
  for (const auto& [size, expected] : cases) {
    EXPECT_EQ(pairTasksBeforeEachCountingTask(size), expected) << size << " words";
  }
}

TEST(Lib, FailureOfTheSourcePassesThroughAtAnyWord) {
  struct SourceFailure {};
  for (const std::size_t size : {0, 5, 500'000, 1'100'000}) {
    const Texts texts(size, "a word too long to be held in place");
    // A source is used up by one count, so each attempt gets a new one.
    const auto failing = [&] { return sourceOf(texts, [] { throw SourceFailure(); }); };
    EXPECT_THROW((void)wordsToCounts(failing()), SourceFailure);
    for (const int workers : {1, 8}) {
      const WorkerPool pool(workers);
      EXPECT_THROW((void)wordsToCountPar(failing()), SourceFailure);
    }
  }
}

}  // namespace
}  // namespace corvane
