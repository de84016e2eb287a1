// Up to `chunkSize` neighbouring words of a parallel count, with a pair task for each of them and
// the task that counts the pairs.
//
// Only the thread that walks the words may call a Chunk. The counting task may start at any time,
// but waits for the chunk to be closed before it reads a pair. Destroying a chunk at any stage, as
// when the words fail to come, lets that task go and waits for whatever tasks are running.

#pragma once

#include <atomic>
#include <cstddef>
#include <latch>
#include <optional>
#include <utility>

#include "Lib.h"
#include "support/HugePages.h"
#include "support/TaskGroup.h"
#include "support/WordMap.h"

namespace corvane {

class Chunk {
 public:
  // A slot holds a word, which its pair task turns into the pair where it stands.
  using Storage = HugeVector<WordCount>;

  explicit Chunk(Storage storage);
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;
  ~Chunk();

  // Offers the pair task of the chunk's next word. This is the front of the look-ahead: the walk
  // itself is `lookAhead` pairs behind, and offers the counting task on reaching the first pair.
  void add(Word&& word) {
    const std::size_t index = size_++;
    slots_.push_back({std::move(word), 0});
    pairTasks_->offer(index);
    if (index == lookAhead) countingTask_.offer(0);
  }

  bool isFull() const { return size_ == chunkSize; }

  // To be called once, after the last word.
  void close();

  // The result of the counting task, once the chunk is closed.
  [[nodiscard]] WordMap takeCounts();

  // A chunk that has been counted has no more use for its storage.
  bool hasSpareStorage() const { return isCounted_ && pairTasks_; }
  [[nodiscard]] Storage takeStorage();

 private:
  void count();

  Storage slots_;
  std::size_t size_ = 0;
  bool isClosed_ = false;
  std::latch closed_{1};
  std::atomic<bool> isCounted_ = false;
  WordMap counts_;

  // Last, so that the tasks end before what they use does.
  std::optional<TaskGroup> pairTasks_;
  TaskGroup countingTask_;
};

}  // namespace corvane
