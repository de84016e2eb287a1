// Where idle workers wait for work. Any thread may ring it or wait at it.
//
// A waiter first watches for a moment, and only then sleeps. A ring wakes one sleeper, and only if
// nobody is watching, so a steady stream of work is handed over without system calls.
//
// No wake-up is lost. A ringer makes the condition true and then reads the two counts; a waiter
// moves itself from the watchers to the sleepers and then reads the condition. All of these are
// sequentially consistent, so either the waiter sees the condition or the ringer sees the sleeper.
// A ring that is left to a watcher is not lost either, provided that whoever stops waiting rings
// again if it leaves the condition true.

#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace corvane {

class Doorbell {
 public:
  using Condition = std::function<bool()>;

  // To be called after making the waiters' condition true.
  void ring();

  // Returns once `condition` has been seen to hold. It must read only atomics.
  void waitUntil(const Condition& condition);

 private:
  std::atomic<int> watchers_ = 0;  // Sleepers that have been told to wake count as watchers.
  std::atomic<int> sleepers_ = 0;

  std::mutex mutex_;
  std::condition_variable woken_;
  int wakeUps_ = 0;  // Given and not yet taken. Guarded by mutex_.
};

}  // namespace corvane
