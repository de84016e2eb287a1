/*
 * Hands runs of tasks from a queue's owner to the workers. The owner fills the ring at the tail
 * without locking, while takers advance the head under the mutex and list the group of each live
 * run until `finish`. `withdraw` waits on that list to learn when a group is no longer in use.
 */
#include "support/TaskQueue.h"

#include <algorithm>
#include <utility>

namespace corvane {
namespace {

thread_local TaskQueue* boundQueue = nullptr;

}  // namespace

TaskQueue::Binding::Binding(TaskQueue& queue) : previous_(std::exchange(boundQueue, &queue)) {}

TaskQueue::Binding::~Binding() {
  boundQueue = previous_;
}

TaskQueue* TaskQueue::current() {
  return boundQueue;
}

TaskQueue::TaskQueue(Doorbell& doorbell, std::size_t takers)
    : doorbell_(doorbell), ring_(std::make_unique_for_overwrite<TaskRun[]>(capacity)) {
  groupsInUse_.reserve(takers);  // A worker has nobody to report a failed allocation to.
}

void TaskQueue::publish() {
  if (open_.size() == 0) return;
  ring_[tail_ % capacity] = std::exchange(open_, {});
  // The slot is filled first, because a taker may read it as soon as the tail has moved.
  ++tail_;
  doorbell_.ring();
}

void TaskQueue::withdraw(const TaskGroup& group, std::size_t since) {
  if (open_.group == &group) tasksAdded_ -= std::exchange(open_, {}).size();

  std::unique_lock lock(mutex_);
  for (std::size_t at = std::max(since, head_.load()); at != tail_; ++at) {
    TaskRun& run = ring_[at % capacity];
    if (run.group == &group) run.group = nullptr;
  }
  runFinished_.wait(lock, [&] { return std::ranges::count(groupsInUse_, &group) == 0; });
}

std::optional<TaskRun> TaskQueue::tryTake() {
  if (!hasRuns()) return std::nullopt;
  const std::unique_lock lock(mutex_, std::try_to_lock);
  while (lock && hasRuns()) {
    const TaskRun run = ring_[head_++ % capacity];
    // Withdrawn runs count too, since their tasks were added and their room must come back.
    tasksRemoved_ += run.size();
    if (run.group) {
      groupsInUse_.push_back(run.group);
      return run;
    }
  }
  return std::nullopt;
}

void TaskQueue::finish(const TaskRun& run) {
  {
    const std::lock_guard lock(mutex_);
    groupsInUse_.erase(std::ranges::find(groupsInUse_, run.group));
  }
  runFinished_.notify_all();
}

}  // namespace corvane
