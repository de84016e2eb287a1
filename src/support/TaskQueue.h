// One worker's queue of pending tasks, oldest first.
//
// The thread that is bound to the queue is its owner and the only one to add to it; any thread may
// take from it. Tasks pass through in runs: neighbouring tasks of one group, which a worker takes
// together. An offer only lengthens the owner's open run, so it touches nothing shared until the
// run is complete and is published.
//
// No task outlives its storage. The only ways to a group from here are the runs in the ring and the
// runs that workers have taken and not yet finished. A run passes from the one to the other under
// the mutex, and `withdraw` erases the first kind and waits out the second under the same mutex.

#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "support/CacheLine.h"
#include "support/Doorbell.h"

namespace corvane {

class TaskGroup;

// The tasks of `group` from `begin` up to `end`.
struct TaskRun {
  TaskGroup* group;
  std::size_t begin;
  std::size_t end;

  std::size_t size() const { return end - begin; }
};

class TaskQueue {
 public:
  static constexpr std::size_t capacity = 8192;  // In tasks, however they are cut into runs.

  // Makes the calling thread the owner of a queue for as long as it lives.
  class Binding {
   public:
    explicit Binding(TaskQueue& queue);
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    ~Binding();

   private:
    TaskQueue* previous_;
  };

  // The calling thread's own queue, or null.
  static TaskQueue* current();

  // Rings `doorbell` for each published run. At most `takers` runs may be taken at a time.
  TaskQueue(Doorbell& doorbell, std::size_t takers);

  // For the owner.

  // Adds a task, or drops it if the queue is full. Its run is published on reaching `runLength`,
  // or when the next offer does not continue it.
  void offer(TaskGroup& group, std::size_t index, std::size_t runLength) {
    if (tasksAdded_ == addLimit_ && !findRoom()) return;
    if (open_.group != &group || open_.end != index) {
      publish();
      open_ = {&group, index, index};
    }
    ++tasksAdded_;
    ++open_.end;
    if (open_.size() == runLength) publish();
  }

  // Lets the workers see the open run, however short it is.
  void publish();

  // A mark that lies before every run that is yet to be published.
  std::size_t position() const { return tail_; }

  // After this no worker touches `group`, whose offers must all have come after position `since`.
  void withdraw(const TaskGroup& group, std::size_t since);

  // For any thread.

  bool hasRuns() const { return head_ != tail_; }

  // The oldest run, which must be handed to `finish` later. Gives nothing if the queue is empty or
  // another thread is busy with it.
  std::optional<TaskRun> tryTake();
  void finish(const TaskRun& run);

  // Waits for a condition that a taken run will have made true by the time it is finished.
  template <class Condition>
  void waitUntil(Condition condition) {
    std::unique_lock lock(mutex_);
    runFinished_.wait(lock, condition);
  }

 private:
  bool findRoom() {
    addLimit_ = tasksRemoved_.load(std::memory_order_acquire) + capacity;
    return tasksAdded_ != addLimit_;
  }

  Doorbell& doorbell_;
  // The published runs, from head_ to tail_. None is empty, so they cannot outnumber the capacity.
  // A withdrawn run has no group.
  const std::unique_ptr<TaskRun[]> ring_;

  // The owner's alone.
  alignas(cacheLineSize) TaskRun open_{};
  std::size_t tasksAdded_ = 0;
  std::size_t addLimit_ = capacity;

  // Written by the owner.
  alignas(cacheLineSize) std::atomic<std::size_t> tail_ = 0;

  // Written under the mutex.
  alignas(cacheLineSize) std::atomic<std::size_t> head_ = 0;
  std::atomic<std::size_t> tasksRemoved_ = 0;
  std::vector<const TaskGroup*> groupsInUse_;  // One for each run taken and not finished.

  std::mutex mutex_;
  std::condition_variable runFinished_;
};

}  // namespace corvane
