// The adapter of edits, memos and list boxes (and the base of the list-type adapters: combo
// boxes and their drop lists, list views, trees): it paints the window's frame from the skin
// section's border picture into the non-client area, the skinned scroll bars beside it, and
// gives the control the skin's colours.
//
//   auto edit = AttachAdapter<TacEditWnd>(wnd, nullptr, manager, "EDIT", true);
//
// The look is applied lazily, at the first paint, and again when the control takes or loses
// the keys or the mouse (its colour is the state's); at detach and at the skin's removal the
// standard frame comes back, and each colour still the skin's gives way to the program's (one
// the program set meanwhile stays). A paint that fails leaves the frame as it was rather than
// reaching the program's error handler.
#pragma once

#include "framework/graphics/gdi.h"
#include "skin/forms/adapters/base_wnd.h"
#include "skin/forms/adapters/skin_written.h"

class TacEditWnd : public TacBaseWnd {
 public:
  // An empty section means "EDIT"; unlike other adapters, the section is always set.
  TacEditWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section);

  void RestoreStdLook() override;
  void ApplySkinLook() override;
  void AdapterWndProc(TMessage& message) override;

  TColor FillColor = clWindow;  // background of a window without framework control
  TColor OutlineColor = 0;

 protected:
  // Copies the skinned frame from the cache and paints the bars into dc.
  int PaintFrame(HDC dc);
  void ApplyLookOnce() {
    if (!LookApplied) ApplySkinLook();
  }
  // The cache rebuilt as the frame shows it (flat in a standard dialog).
  void PrepareCache(bool withCorners);
  // The focus or the mouse came or went: the look of the new state, when one is applied.
  void FollowState();

 private:
  TSkinColour colour_;
  TSkinFontColour fontColour_;
  TSkinWritten<TColor> focusColour_;

  bool HandleSkinCommand(TMessage& message);
  // Messages answered before the base; true when done.
  bool HandleBefore(TMessage& message);
  void HandleAfter(const TMessage& message);
  // The mouse's state and the look that follows it.
  void MouseCameOrWent(bool came);
  void Print(TMessage& message);
  void NonClientPaint(TMessage& message);
};
