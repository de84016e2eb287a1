// A numbered set of parallel tasks: task i is the call `work(i)`.
//
// Each task runs at most once, on whichever thread claims it first: a worker that finds it in a
// queue, or the thread that needs it. The work leaves its result wherever its caller chose, and the
// result may be read once `await` has returned.
//
// The thread that makes a group owns it: it alone offers the tasks and destroys the group. On a
// thread outside any pool all offers are dropped. The destructor takes back the tasks that have not
// started and waits for those that have, so the work may use anything that outlives the group.

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/TaskQueue.h"

namespace corvane {

class alignas(cacheLineSize) TaskGroup {
 public:
  using Work = std::function<void(std::size_t index)>;

  // Tasks that may take long and may fail. Workers take them one at a time.
  TaskGroup(std::size_t size, Work work);

  // Tasks of a few instructions, which cannot fail. Workers take them by the run.
  struct Brief {};
  template <class BriefWork>
  TaskGroup(Brief, std::size_t size, BriefWork work)
      : work_(std::move(work)), runLength_(briefRunLength), states_(size) {
    static_assert(std::is_nothrow_invocable_v<BriefWork, std::size_t>);
  }

  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup();

  // For the owner. Offers a task to the pool. Never allocates, and locks only to wake a sleeper.
  void offer(std::size_t index) {
    if (queue_) queue_->offer(*this, index, runLength_);
  }

  // For the owner, after the last offer of brief tasks: their last run will grow no longer.
  void endOffers() {
    if (queue_) queue_->publish();
  }

  // For any thread, but one at a time for each task. Returns when the task is done, doing it here
  // if no worker has started it. If the task failed, throws what it threw (for a lack of
  // memory, a new std::bad_alloc).
  void await(std::size_t index) {
    if (states_[index].load(std::memory_order_acquire) != State::done) complete(index);
  }

  // Does the task here, unless it has been started already. For the thread that took its run from
  // the queue: finishing that run is what wakes an `await` that is under way.
  void runIfPending(std::size_t index) noexcept;

 private:
  enum class State : std::uint8_t { pending, running, done, failed, outOfMemory };

  static constexpr std::size_t briefRunLength = 512;

  void complete(std::size_t index);

  TaskQueue* const queue_ = TaskQueue::current();
  const std::size_t queuePosition_ = queue_ ? queue_->position() : 0;
  const Work work_;
  const std::size_t runLength_;
  std::vector<std::atomic<State>> states_;
  std::vector<std::exception_ptr> failures_;  // Empty for brief tasks.
};

}  // namespace corvane
