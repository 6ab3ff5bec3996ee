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
//   TSkinWritten<TColor> back;
//   back.Write(list.Back(), skinColour, list.BackWrites());   // then the skin sets it
//   list.SetBack(skinColour);
//   back.Wrote(list.BackWrites());
//   ...the program may set its own colour meanwhile...
//   if (auto own = back.TakeOwn(list.Back(), list.BackWrites())) list.SetBack(*own);   // the skin goes
//
// TSkinColour and TSkinFontColour do this for a framework control's colour and font colour,
// with the "follows its parent" mark that setting either ends. GUI thread only.
#pragma once

#include <optional>

#include "framework/graphics/gdi.h"

class TControl;
class TFont;

// How many times a property was set, equal values included, where its owner counts them.
using TWriteCount = std::optional<unsigned>;

template <class Value>
class TSkinWritten {
 public:
  // Notes that the skin writes `skin` over `current`. True when `current` is the program's: the
  // skin's first write, or the program set the property since the skin's last one (read the
  // marks that go with the property then).
  bool Write(const Value& current, const Value& skin, TWriteCount writes = {}) {
    const bool programs = !Holds(current, writes);
    if (programs) own_ = current;
    written_ = skin;
    writes_.reset();
    return programs;
  }
  // The count the skin's write left: a later write is another's.
  void Wrote(TWriteCount writes) { writes_ = writes; }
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
};

// A control's colour while a skin paints it, and whether the control followed its parent's
// colour (which the skin's colour ends). A switch of ParentColor either way, or a colour of the
// program's own, since the skin's write is the program's choice of following and stays.
class TSkinColour {
 public:
  // Sets the colour when it differs.
  void Write(TControl& control, TColor colour);
  // The program's colour and parent mark back, each while it is still the skin's.
  void GiveBack(TControl& control);

 private:
  static TWriteCount MarkWrites(const TControl& control);

  TSkinWritten<TColor> colour_;
  TSkinWritten<bool> parentColour_;
};

// The colour of a control's font while a skin paints it, and whether the control followed its
// parent's font. Setting the colour ends following, so the mark goes back only while the font and
// the mark are still as the skin left them: any setting of the font (a size, a style, a copy) or
// a switch of ParentFont either way since is the program's.
class TSkinFontColour {
 public:
  // Sets the font's colour when it differs.
  void Write(TControl& control, TColor colour);
  void GiveBack(TControl& control);

 private:
  static TWriteCount MarkWrites(TControl& control);

  TSkinWritten<TColor> colour_;
  TSkinWritten<bool> parentFont_;
};
