#include "support/Doorbell.h"

#include <chrono>
#include <thread>

namespace corvane {
namespace {

// About what it costs to sleep and be woken.
constexpr std::chrono::microseconds watchTime{50};

bool watchFor(const Doorbell::Condition& condition) {
  const auto deadline = std::chrono::steady_clock::now() + watchTime;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // With more workers than processors, the thread that has the work may need this one.
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

void Doorbell::ring() {
  if (watchers_ > 0 || sleepers_ == 0) return;
  {
    const std::lock_guard lock(mutex_);
    if (sleepers_ == 0) return;
    ++watchers_;
    --sleepers_;
    ++wakeUps_;
  }
  woken_.notify_one();
}

void Doorbell::waitUntil(const Condition& condition) {
  ++watchers_;
  while (!watchFor(condition)) {
    std::unique_lock lock(mutex_);
    ++sleepers_;
    --watchers_;
    if (condition()) {
      --sleepers_;
      return;
    }
    woken_.wait(lock, [this] { return wakeUps_ > 0; });
    --wakeUps_;
  }
  --watchers_;
}

}  // namespace corvane
