#include "support/WorkerPool.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>

#include "support/TaskGroup.h"

namespace corvane {
namespace {

std::vector<std::unique_ptr<TaskQueue>> makeQueues(Doorbell& doorbell, std::size_t workers) {
  std::vector<std::unique_ptr<TaskQueue>> queues(workers);
  for (auto& queue : queues) queue = std::make_unique<TaskQueue>(doorbell, workers);
  return queues;
}

}  // namespace

std::size_t onlineProcessors() {
  return std::max(sysconf(_SC_NPROCESSORS_ONLN), 1L);
}

WorkerPool::WorkerPool(std::size_t workers)
    : queues_(makeQueues(doorbell_, workers)), firstWorker_(*queues_.front()) {
  // New threads inherit the signal mask.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    for (std::size_t worker = 1; worker < workers; ++worker) {
      threads_.emplace_back([this, worker] { work(worker); });
    }
  } catch (const std::exception&) {
    // Every task is done by the thread that needs it if by no other, so any number will do.
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

WorkerPool::~WorkerPool() {
  isStopping_ = true;
  doorbell_.ring();
}

void WorkerPool::work(std::size_t worker) {
  const TaskQueue::Binding binding(*queues_[worker]);
  while (!isStopping_) {
    if (doOneRun(worker)) continue;
    std::this_thread::yield();  // A queue may have been busy, with a thread that needs a processor.
    doorbell_.waitUntil([this] { return isStopping_ || hasRuns(); });
  }
  doorbell_.ring();  // Each worker that stops wakes the next.
}

bool WorkerPool::doOneRun(std::size_t worker) {
  for (std::size_t offset = 0; offset < queues_.size(); ++offset) {
    TaskQueue& queue = *queues_[(worker + offset) % queues_.size()];
    const std::optional<TaskRun> run = queue.tryTake();
    if (!run) continue;
    if (hasRuns()) doorbell_.ring();
    for (std::size_t index = run->begin; index < run->end; ++index) run->group->runIfPending(index);
    queue.finish(*run);
    return true;
  }
  return false;
}

bool WorkerPool::hasRuns() const {
  return std::ranges::any_of(queues_, [](const auto& queue) { return queue->hasRuns(); });
}

}  // namespace corvane
