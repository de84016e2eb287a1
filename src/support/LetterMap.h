// An ordered map keyed by letter, whose copies share their storage.
//
// Copying takes constant time, and changing one copy never shows in another: a change copies just
// the shared branches on its way down. Copies may be used on different threads at once.
//
// It is an AVL tree with the entries at the leaves. A leaf is held in place, so a map of one entry,
// which is what most nodes of a prefix tree have, takes no storage beyond its own sixteen bytes.

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <variant>

#include "support/Letter.h"
#include "support/Shared.h"

namespace corvane {

template <class Value>
class LetterMap {
 public:
  bool empty() const { return height_ == 0; }

  // The value of `letter`, or null.
  const Value* find(Letter letter) const {
    const LetterMap* map = this;
    while (map->isBranch()) map = &map->halves()[map->sideOf(letter)];
    return map->least_ == letter ? std::get_if<Value>(&map->content_) : nullptr;
  }

  // The same, to be changed: no other copy of the map sees what is done to it.
  Value* edit(Letter letter) {
    LetterMap* map = this;
    while (map->isBranch()) {
      Halves& both = map->editHalves();
      // A predicted branch beats `sideOf` here: keys that come in order always go the high way.
      map = &both[high];
      if (letter < map->least_) [[unlikely]]
        map = &both[low];
    }
    return map->least_ == letter ? std::get_if<Value>(&map->content_) : nullptr;
  }

  // Maps `letter` to `value`, in place of any value that it had.
  void insert(Letter letter, Value value) {
    if (isBranch()) {
      const Side side = sideOf(letter);
      editHalves()[side].insert(letter, std::move(value));
      rebalance(side);
    } else if (empty() || least_ == letter) {
      content_ = std::move(value);
      height_ = 1;
      least_ = letter;
    } else {
      auto branch = Shared<Halves>::make({});
      const Side side = letter < least_ ? low : high;
      branch.edit()[side].insert(letter, std::move(value));
      branch.edit()[!side] = std::move(*this);
      content_ = std::move(branch);
      summarize();
    }
  }

  // Calls `visit(letter, value)` for each entry, in ascending order of the letters.
  template <class Visit>
  void forEach(const Visit& visit) const {
    if (isBranch()) {
      for (const LetterMap& half : halves()) half.forEach(visit);
    } else if (!empty()) {
      visit(least_, std::get<Value>(content_));
    }
  }

 private:
  using Halves = std::array<LetterMap, 2>;
  using Side = bool;
  static constexpr Side low = false;
  static constexpr Side high = true;

  bool isBranch() const { return height_ > 1; }
  const Halves& halves() const { return *std::get<Shared<Halves>>(content_).get(); }
  Halves& editHalves() { return std::get<Shared<Halves>>(content_).edit(); }
  Side sideOf(Letter letter) const { return letter < halves()[high].least_ ? low : high; }

  // Restores the balance of a branch whose half on `side` may have grown.
  void rebalance(Side side) {
    summarize();
    LetterMap& grown = editHalves()[side];
    if (grown.height_ <= halves()[!side].height_ + 1) return;
    if (grown.halves()[!side].height_ > grown.halves()[side].height_) grown.lift(!side);
    lift(side);
  }

  // Rotates the tree so that its half on `side` becomes the top.
  void lift(Side side) {
    LetterMap lifted = std::move(editHalves()[side]);
    editHalves()[side] = std::move(lifted.editHalves()[!side]);
    summarize();
    lifted.editHalves()[!side] = std::move(*this);
    *this = std::move(lifted);
    summarize();
  }

  void summarize() {
    height_ = 1 + std::max(halves()[low].height_, halves()[high].height_);
    least_ = halves()[low].least_;
  }

  // Nothing at height 0, one value at height 1, two non-empty halves above that.
  [[no_unique_address]] std::variant<std::monostate, Value, Shared<Halves>> content_;
  std::uint8_t height_ = 0;
  Letter least_ = 0;
};

}  // namespace corvane
