/*
 * Checks that offered tasks run once, in the expected order and only while their group lives, on
 * pools of different sizes and without one. The number given to a pool counts the thread that
 * makes it, so a pool of 2 has a single worker, and the tests of order rely on that to record
 * results without a lock. Latches and barriers hold the worker at a chosen point while the test
 * fills the queues. A task that no worker took is run by whoever awaits it.
 */
#include "support/WorkerPool.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <latch>
#include <new>
#include <numeric>

#include "Model.h"
#include "support/TaskGroup.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

void offerAll(TaskGroup& tasks, std::size_t size) {
  for (std::size_t index = 0; index < size; ++index) tasks.offer(index);
  tasks.endOffers();
}

// More tasks than a queue holds, of both kinds.
void expectEachTaskToRunOnce() {
  constexpr std::size_t size = 5 * TaskQueue::capacity;
  std::vector<int> runs(size);
  // Each index has its own element, so workers do not collide, and await makes the result visible
  // to this thread before it is counted.
  const auto work = [&](std::size_t index) noexcept { ++runs[index]; };
  const auto offerAndAwait = [](TaskGroup&& tasks) {
    offerAll(tasks, size);
    for (std::size_t index = 0; index < size; ++index) tasks.await(index);
  };
  offerAndAwait(TaskGroup(size, work));
  EXPECT_EQ(std::ranges::count(runs, 1), size);
  offerAndAwait(TaskGroup(TaskGroup::Brief{}, size, work));
  EXPECT_EQ(std::ranges::count(runs, 2), size);
}

int awakeThreads() {
  int awake = 0;
  for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string id, name, state;
    // The line is split at blanks, so this needs thread names without any. The calling thread is
    // itself running and counts as one.
    std::ifstream(thread.path() / "stat") >> id >> name >> state;
    if (state == "R") ++awake;
  }
  return awake;
}

TEST(WorkerPool, EachTaskRunsOnceWithAnyNumberOfWorkersOrNoPool) {
  expectEachTaskToRunOnce();
  for (const int workers : {1, 2, 8}) {
    const WorkerPool pool(workers);
    expectEachTaskToRunOnce();
  }
}

TEST(WorkerPool, GoesOnWhenNoThreadCanBeStarted) {
  pthread_attr_t usual;
  pthread_attr_t impossible;
  pthread_getattr_default_np(&usual);
  pthread_attr_init(&impossible);
  pthread_attr_setstacksize(&impossible, std::size_t{1} << 60);
  pthread_setattr_default_np(&impossible);
  // Proves that the enormous default stack really stops threads from starting, before the pool is
  // built under the same setting.
  EXPECT_THROW(std::jthread([] {}), std::system_error);
  const WorkerPool pool(8);
  pthread_setattr_default_np(&usual);
  expectEachTaskToRunOnce();
}

TEST(WorkerPool, IdleWorkersSleepAndAllWakeForWork) {
  constexpr int others = 7;
  const WorkerPool pool(1 + others);
  std::barrier allRunning(1 + others);
  for (int round = 0; round < 200; ++round) {
    // In the other rounds the offers catch the workers on their way to sleep.
    while (round % 20 == 0 && awakeThreads() > 1) std::this_thread::sleep_for(1ms);
    TaskGroup tasks(others, [&](std::size_t) { allRunning.arrive_and_wait(); });
    offerAll(tasks, others);
    // The barrier opens once all seven tasks run at the same time as this thread, so a worker left
    // asleep would hang the test.
    allRunning.arrive_and_wait();
  }
}

TEST(WorkerPool, OldestTaskIsTakenFirstAndAFullQueueDropsTheOffer) {
  const WorkerPool pool(2);
  std::latch started(1);
  std::latch offered(1);
  TaskGroup obstacle(1, [&](std::size_t) {
    started.count_down();
    offered.wait();
  });
  obstacle.offer(0);
  started.wait();

  std::vector<std::size_t> order;
  TaskGroup tasks(8200, [&](std::size_t index) { order.push_back(index); });
  offerAll(tasks, 8200);
  offered.count_down();
  while (TaskQueue::current()->hasRuns()) std::this_thread::yield();
  // An empty queue does not mean that the last task taken has ended. With one worker, this further
  // task can start only after it.
  std::latch drained(1);
  TaskGroup last(1, [&](std::size_t) { drained.count_down(); });
  last.offer(0);
  drained.wait();

  // Tasks 8192 to 8199 found the queue full and are never awaited, so they leave no trace.
  std::vector<std::size_t> expected(8192);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(order, expected);
}

TEST(WorkerPool, WorkerTakesFromItsOwnQueueFirst) {
  const WorkerPool pool(2);
  std::string order;
  std::latch bothDone(2);
  const auto record = [&](char name) {
    return [&, name](std::size_t) {
      order += name;
      bothDone.count_down();
    };
  };
  // A group is destroyed by the thread that made it, so the worker is given a task for that too.
  std::optional<TaskGroup> own;
  std::barrier step(2);
  TaskGroup onWorker(2, [&](std::size_t index) {
    step.arrive_and_wait();
    if (index == 1) return own.reset();
    step.arrive_and_wait();
    // The m is already waiting in the other queue when w is offered here, so taking the oldest
    // first would give mw.
    own.emplace(1, record('w')).offer(0);
  });
  TaskGroup older(1, record('m'));

  onWorker.offer(0);
  step.arrive_and_wait();
  older.offer(0);
  step.arrive_and_wait();
  bothDone.wait();
  onWorker.offer(1);
  step.arrive_and_wait();
  EXPECT_EQ(order, "wm");
}

TEST(WorkerPool, FailureOfATaskGoesToWhoeverNeedsIt) {
  const WorkerPool pool(2);
  std::latch started(1);
  TaskGroup tasks(2, [&](std::size_t index) {
    if (index == 0) started.count_down();
    throw index;
  });
  tasks.offer(0);  // The worker gets this one, and the other is left to us.
  started.wait();
  // Each is awaited twice, as a failure must be thrown again by a later await.
  for (const std::size_t index : {0, 1, 0, 1}) {
    try {
      tasks.await(index);
      ADD_FAILURE() << "task " << index << " gave a result";
    } catch (const std::size_t thrown) {
      EXPECT_EQ(thrown, index);
    }
  }
}

TEST(WorkerPoolDeathTest, ThousandsOfTasksMayRunOutOfMemoryBeforeOneIsNeeded) {
  if (isSanitized) GTEST_SKIP() << "The sanitizers do not work under a limit on memory";
  const auto run = [] {
    constexpr std::size_t size = 10'000;
    TaskGroup tasks(size, [](std::size_t) { throw std::bad_alloc(); });
    const rlimit none = {0, 0};
    setrlimit(RLIMIT_AS, &none);
    // Uses up what the heap still holds; volatile keeps the loop from being optimized away.
    for (void* volatile taken = &tasks; taken;) taken = std::malloc(1);

    // Keeping 10'000 separate exceptions would exhaust the small reserve the C++ runtime has for
    // throwing without memory.
    for (std::size_t index = 0; index < size; ++index) tasks.runIfPending(index);
    try {
      tasks.await(0);
    } catch (const std::bad_alloc&) {
      std::_Exit(0);
    }
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(WorkerPool, NoTaskRunsOnceItsGroupIsGone) {
  const WorkerPool pool(4);
  std::atomic<int> liveRound = 0;
  for (int round = 0; round < 3000; ++round, ++liveRound) {
    const auto work = [&liveRound, round](std::size_t) noexcept {
      std::this_thread::yield();
      // The group is gone before liveRound goes up, so a task running late would see a number
      // higher than its own copy of round.
      EXPECT_EQ(liveRound, round);
    };
    const auto tasks = round % 2 == 0 ? std::make_unique<TaskGroup>(20, work)
                                      : std::make_unique<TaskGroup>(TaskGroup::Brief{}, 20, work);
    offerAll(*tasks, 20);
    tasks->await(round % 20);
  }
}

}  // namespace
}  // namespace corvane
