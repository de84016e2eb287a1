#include "support/TaskGroup.h"

#include <new>

namespace corvane {

TaskGroup::TaskGroup(std::size_t size, Work work)
    : work_(std::move(work)), runLength_(1), states_(size), failures_(size) {}

TaskGroup::~TaskGroup() {
  if (queue_) queue_->withdraw(*this, queuePosition_);
}

void TaskGroup::runIfPending(std::size_t index) noexcept {
  std::atomic<State>& state = states_[index];
  State expected = State::pending;
  if (!state.compare_exchange_strong(expected, State::running, std::memory_order_relaxed)) return;
  try {
    work_(index);
    state.store(State::done, std::memory_order_release);
  } catch (const std::bad_alloc&) {
    // Not kept: without memory the runtime has room for only so many exceptions, and then aborts.
    state.store(State::outOfMemory, std::memory_order_release);
  } catch (...) {
    failures_[index] = std::current_exception();
    state.store(State::failed, std::memory_order_release);
  }
}

void TaskGroup::complete(std::size_t index) {
  runIfPending(index);
  const std::atomic<State>& state = states_[index];
  const auto hasEnded = [&] { return state != State::running; };
  if (!hasEnded()) queue_->waitUntil(hasEnded);  // A worker has it, so it came from the queue.
  if (state == State::outOfMemory) throw std::bad_alloc();
  if (state == State::failed) std::rethrow_exception(failures_[index]);
}

}  // namespace corvane
