// A handle to a value that any number of holders share and none of them ever sees change.
//
// The value lives as long as a handle to it does. Different handles to one value may be read,
// copied, edited and dropped on different threads at once. A chain of values that hold handles to
// one another is released in a loop, so it may be of any length.

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "support/Recycler.h"

namespace corvane {
namespace detail {

template <class T>
struct Box {
  static void* operator new(std::size_t) { return Recycler<Box>::take(); }
  static void operator delete(void* storage) { Recycler<Box>::giveBack(storage); }

  T value;
  union {
    std::atomic<std::size_t> holders;
    Box* nextReleased;  // Once there are no holders.
  };
};

// Its count starts too high ever to come down to one, so it is never edited or released.
template <class T>
constinit inline Box<T> constantBox{T{}, {SIZE_MAX / 2}};

}  // namespace detail

template <class T>
class Shared {
 public:
  // A handle to nothing, as is one that has been moved from.
  Shared() = default;

  static Shared make(T value) { return Shared(new Box{std::move(value), {1}}); }

  // The one T{} that is there before the program starts and is never released.
  struct Constant {};
  constexpr explicit Shared(Constant) : box_(&detail::constantBox<T>) {}

  Shared(const Shared& other) : box_(other.box_) {
    if (box_) box_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  Shared(Shared&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
  Shared& operator=(Shared other) noexcept {
    std::swap(box_, other.box_);
    return *this;
  }
  ~Shared() {
    if (box_ && box_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) release(box_);
  }

  const T* get() const { return box_ ? &box_->value : nullptr; }

  // The value, to be changed. If anyone else holds it, this handle first moves on to a copy.
  T& edit() {
    if (box_->holders.load(std::memory_order_acquire) != 1) moveToCopy();
    return box_->value;
  }

 private:
  using Box = detail::Box<T>;

  explicit Shared(Box* box) : box_(box) {}

  // Rare, and kept out of line so that the loops around `edit` stay tight.
  [[gnu::noinline]] void moveToCopy() { *this = make(box_->value); }

  // Deleting a box drops the handles in its value, which comes back here. Those inner calls only
  // add their boxes to a list, and the outermost call works the list off.
  static void release(Box* box) noexcept {
    thread_local Box* released = nullptr;
    thread_local bool isDeleting = false;

    box->nextReleased = std::exchange(released, box);
    if (std::exchange(isDeleting, true)) return;
    while (released) delete std::exchange(released, released->nextReleased);
    isDeleting = false;
  }

  Box* box_ = nullptr;
};

}  // namespace corvane
