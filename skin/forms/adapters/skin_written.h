// What a skin wrote into the properties of a program's control, and the program's own values
// it wrote over, so that the skin's going gives back only what is still the skin's: a value the
// program set while the skin was on is the program's and stays, as it would on a control that
// never met the skin. The program's value is read just before each of the skin's writes (the
// program may have set another since the last one), never once for all when the skin came.
//
// A property whose owner counts its writes (the framework's colours, fonts and label
// transparency; a window's colours whose set messages the adapter counts; a property found by
// name whose class publishes its count) is known as the skin's by its count: any write after
// the skin's, even of the skin's own value, is the program's. A property whose owner counts
// nothing is known by its value, so the program's write of exactly the skin's value is taken
// for the skin's there.
//
// The skin's write is one call, which runs the setter and reads the count on either side of it:
//
//   TSkinWritten<TColor> back;
//   back.Write(list.Back(), skinColour, [&] { return list.BackWrites(); },
//              [&] { list.SetBack(skinColour); });
//   ...the program may set its own colour meanwhile...
//   if (auto own = back.TakeOwn(list.Back(), list.BackWrites())) list.SetBack(*own);   // the skin goes
//
// A framework control's colour and font colour are lent instead (TSkinColour, TSkinFontColour):
// the control itself keeps the program's values and its following of the parent. GUI thread
// only.
#pragma once

#include <memory>
#include <optional>

#include "framework/graphics/gdi.h"

class TControl;

// How many times a property was set, equal values included, where its owner counts them.
using TWriteCount = std::optional<unsigned>;

template <class Value>
class TSkinWritten {
 public:
  TSkinWritten() = default;
  // A copy is a record of its own: a write running on the original is no write of the copy's.
  TSkinWritten(const TSkinWritten& other) : written_(other.written_), writes_(other.writes_), own_(other.own_) {}
  TSkinWritten& operator=(const TSkinWritten& other) {
    written_ = other.written_, writes_ = other.writes_, own_ = other.own_;
    return *this;
  }

  // The skin writes `skin` over `current`: `current` is kept as the program's value unless the
  // property is still the skin's from its last write; then `set()` writes it, and the count
  // `writes()` gives after that marks the write as the skin's. The setter may run the
  // program's code: the program's own writes of the property meanwhile leave it the program's,
  // and this record may be let go meanwhile (its component freed, the skin given back), which
  // the write then leaves alone. True when the record outlived the setter.
  template <class Writes, class Set>
  bool Write(const Value& current, const Value& skin, Writes writes, Set set) {
    const TWriteCount before = writes();
    if (!Holds(current, before)) own_ = current;
    written_ = skin;
    writes_.reset();
    if (!alive_) alive_ = std::make_shared<const bool>(true);
    const std::weak_ptr<const bool> alive = alive_;
    const unsigned skinWrites = ++skinWrites_;
    set();
    if (alive.expired()) return false;
    // Each of the skin's writes counts once at most, this one and those the setter's handlers
    // had the skin make again: a count past them is the program's writing meanwhile.
    const TWriteCount after = writes();
    if (before && after && *after > *before + (skinWrites_ - skinWrites + 1))
      written_.reset();
    else
      writes_ = after;
    return true;
  }
  // The property is still as the skin left it: unwritten since, where its writes are counted,
  // else holding the skin's value.
  bool Holds(const Value& current, TWriteCount writes = {}) const {
    if (!written_) return false;
    return writes && writes_ ? *writes == *writes_ : current == *written_;
  }
  // The program's value to give back, when the property is still the skin's; nothing when the
  // skin wrote none or the program has set it since. What was written is forgotten.
  std::optional<Value> TakeOwn(const Value& current, TWriteCount writes = {}) {
    const bool give = Holds(current, writes);
    written_.reset();
    writes_.reset();
    return give ? std::optional<Value>(own_) : std::nullopt;
  }

 private:
  std::optional<Value> written_;
  TWriteCount writes_;
  Value own_{};
  // Lives exactly as long as this record (copies get none): a write tells by it whether the
  // setter it ran let the record go.
  std::shared_ptr<const bool> alive_;
  // The skin's writes into this record so far, the one running included.
  unsigned skinWrites_ = 0;
};

// A framework control's colour while a skin paints it: lent (TControl::LendColor), so that
// ParentColor, the program's switches of it and the colour following gives stay the program's
// as on a never-skinned control; a colour the program sets ends the lend and stays.
class TSkinColour {
 public:
  void Write(TControl& control, TColor colour);
  // The program's colour back, or its parent's where it follows.
  void GiveBack(TControl& control);
};

// The colour of a framework control's font while a skin paints it, lent the same way: the font
// follows its parent or takes the program's other settings meanwhile as it would.
class TSkinFontColour {
 public:
  void Write(TControl& control, TColor colour);
  void GiveBack(TControl& control);
};
