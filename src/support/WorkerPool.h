// The threads that do parallel tasks, each with a queue of its own.
//
// While the pool lives, the thread that made it is its first worker: the task groups that this
// thread makes offer to that worker's queue, and they must all be gone before the same thread
// destroys the pool. The other workers take tasks from their own queues first, then from the
// others', and sleep when there are none. They never handle signals.

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "support/Doorbell.h"
#include "support/TaskQueue.h"

namespace corvane {

std::size_t onlineProcessors();

class WorkerPool {
 public:
  // `workers` is at least one. If the system will not start that many, the pool does with fewer.
  explicit WorkerPool(std::size_t workers);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

 private:
  void work(std::size_t worker);
  bool doOneRun(std::size_t worker);
  bool hasRuns() const;

  Doorbell doorbell_;
  std::atomic<bool> isStopping_ = false;
  const std::vector<std::unique_ptr<TaskQueue>> queues_;
  const TaskQueue::Binding firstWorker_;
  std::vector<std::jthread> threads_;
};

}  // namespace corvane
