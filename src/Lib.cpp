/*
 * Counts words into one map on the calling thread, or in chunks whose tasks pair and count while
 * that thread walks on, merging the chunks' maps at the end.
 */
#include "Lib.h"

#include <deque>

#include "Chunk.h"
#include "support/CachedWordMap.h"
#include "support/WordMap.h"

namespace corvane {
namespace {

template <class Take>
void forEachWord(const WordSource& words, const Take& take) {
  for (std::span<Word> run = words(); !run.empty(); run = words()) {
    for (Word& word : run) take(std::move(word));
  }
}

// Fresh memory is slow to touch, so a new chunk takes over that of one already counted, if any.
Chunk::Storage spareStorage(std::deque<Chunk>& chunks) {
  for (Chunk& chunk : chunks) {
    // Taking the storage resets the chunk's pair tasks, so no chunk gives it up twice.
    if (chunk.hasSpareStorage()) return chunk.takeStorage();
  }
  return {};
}

}  // namespace

std::string showPair(const WordCount& pair) {
  return std::to_string(pair.count).append("  ").append(pair.word.text());
}

WordCountList wordsToCounts(const WordSource& words) {
  CachedWordMap<combineCounts> counts;
  forEachWord(words, [&](Word&& word) { counts.insert(pairWithOne(std::move(word))); });
  return std::move(counts).finish().toList();
}

WordCountList wordsToCountPar(const WordSource& words) {
  // A deque grows at its end without moving its elements, and the chunks' tasks hold pointers to
  // them.
  std::deque<Chunk> chunks;
  Chunk* open = nullptr;
  forEachWord(words, [&](Word&& word) {
    if (!open) open = &chunks.emplace_back(spareStorage(chunks));
    open->add(std::move(word));
    if (open->isFull()) std::exchange(open, nullptr)->close();
  });
  // The last chunk is rarely full. Left open, its counting task would never pass the latch, and
  // `takeCounts` would wait forever.
  if (open) open->close();

  WordMap counts;
  for (; !chunks.empty(); chunks.pop_front()) {
    counts.unionWith(combineCounts, chunks.front().takeCounts());
  }
  return std::move(counts).toList();
}

}  // namespace corvane
