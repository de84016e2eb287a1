#include "Chunk.h"

#include "support/CachedWordMap.h"

namespace corvane {

Chunk::Chunk(Storage storage)
    : slots_(std::move(storage)), countingTask_(1, [this](std::size_t) { count(); }) {
  slots_.reserve(chunkSize);  // The slots must stay put while workers use them.
  pairTasks_.emplace(TaskGroup::Brief{}, chunkSize,
                     [slots = slots_.data()](std::size_t index) noexcept {
                       slots[index] = pairWithOne(std::move(slots[index].word));
                     });
}

Chunk::~Chunk() {
  if (isClosed_) return;
  size_ = 0;  // Nobody will ask for the counts.
  closed_.count_down();
}

void Chunk::close() {
  pairTasks_->endOffers();
  // The list ended within the look-ahead, and only now does the walk reach the first pair.
  if (size_ <= lookAhead) countingTask_.offer(0);
  isClosed_ = true;
  closed_.count_down();
}

WordMap Chunk::takeCounts() {
  countingTask_.await(0);
  return std::move(counts_);
}

Chunk::Storage Chunk::takeStorage() {
  pairTasks_.reset();
  slots_.clear();
  return std::move(slots_);
}

void Chunk::count() {
  closed_.wait();
  CachedWordMap<combineCounts> counts;
  for (std::size_t index = 0; index < size_; ++index) {
    pairTasks_->await(index);
    counts.insert(std::move(slots_[index]));
  }
  counts_ = std::move(counts).finish();
  isCounted_ = true;
}

}  // namespace corvane
