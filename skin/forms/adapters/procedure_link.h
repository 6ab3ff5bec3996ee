// A skin part's WindowProc put over a framework control's, and given back when the part lets
// go. A procedure the program puts over it meanwhile stays where it is: the part's procedure
// then only passes messages on to the one it replaced, so the program's own handling outlives
// the skin.
//
//   procedure_ = std::make_unique<TProcedureLink>(*Form, [this](TMessage& m) { FormWndProc(m); });
//   procedure_->Forward(message);   // to the procedure ours replaced
//   procedure_->GiveBack();         // while the control lives
//   procedure_->Drop();             // its window gone: ours passes on, the control untouched
//   procedure_.reset();             // the part's handler is called no more
#pragma once

#include <memory>

#include "framework/controls/controls.h"

class TProcedureLink {
 public:
  TProcedureLink(TControl& control, TWndMethod handler);
  ~TProcedureLink();
  TProcedureLink(const TProcedureLink&) = delete;
  TProcedureLink& operator=(const TProcedureLink&) = delete;

  // The control's procedure as before ours, unless the program has put its own over ours: ours
  // then passes on. The control must still live.
  void GiveBack();
  // Ours only passes on from now, the control left untouched: for a control whose window is
  // gone, or that is going.
  void Drop();
  // The procedure ours replaced; false when there was none.
  bool Forward(TMessage& message) const;

 private:
  struct Shared {
    TWndMethod Handler;
    TWndMethod Saved;
    bool Live = true;
  };
  class Procedure;

  TControl& control_;
  std::shared_ptr<Shared> shared_;
};
