/*
 * Paints and drives the editor's small buttons. TNxSmallButton keeps pressed and hot flags from
 * the mouse and the enter and leave messages, and repaints on each change. TNxExecuteButton paints
 * itself from those flags. TNxSpinButtonPair maps a point to its upper or lower half. Its
 * SetPressed steps once and arms a delay timer, whose tick hands over to a repeat timer.
 * ThemeState turns the flags into a theme state number, with disabled winning over pressed.
 */
#include "grid/editors/editor_buttons.h"

#include <vsstyle.h>

#include "grid/basics/theme_draw.h"

namespace {

// The theme's states of a button part: 1 normal, 2 hot, 3 pressed, 4 disabled.
int ThemeState(bool Enabled, bool Pressed, bool Hot) {
  if (!Enabled) return 4;
  if (Pressed) return 3;
  return Hot ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------- small button

TNxSmallButton::TNxSmallButton(TWinControl* AEditor) : TCustomControl(AEditor), FEditor(AEditor) {}

void TNxSmallButton::SetCaption(const std::wstring& Value) {
  FCaption = Value;
  Invalidate();
}

bool TNxSmallButton::OwnerEnabled() const { return FEditor->Enabled(); }

void TNxSmallButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Focus moves to the editor only when its window exists and is shown; the press is recorded
  // either way.
  if (FEditor->HandleAllocated() && IsWindowVisible(FEditor->Handle())) FEditor->SetFocus();
  FPressed = true;
  Invalidate();
  if (OnPress) OnPress(this);
}

// The mouse is captured from the press: the release counts wherever it happens.
void TNxSmallButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // A left release with no press recorded here raises no OnClick.
  if (Button != mbLeft || !FPressed) return;
  FPressed = false;
  Invalidate();
  if (OnClick) OnClick(this);
}

void TNxSmallButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      FHot = Message.Msg == CM_MOUSEENTER;
      Invalidate();
      break;
  }
  TCustomControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- execute button

TNxExecuteButton::TNxExecuteButton(TWinControl* AEditor) : TNxSmallButton(AEditor) {
  SetBounds(0, 0, 21, 20);
  SetVisible(false);
}

void TNxExecuteButton::Paint() {
  TCanvas& canvas = Canvas();
  RECT face = ClientRect();
  const bool enabled = OwnerEnabled();
  if (grid::ThemesActive()) {
    canvas.Brush().SetColor(Color());
    canvas.FillRect(face);
    RECT themed = face;
    // The themed part is drawn one pixel larger on each side, so its own outer edge lies outside
    // the client area.
    InflateRect(&themed, 1, 1);
    grid::DrawThemePart(Handle(), canvas.Handle(), themed, ThemeState(enabled, Pressed(), Hot()),
                        BP_PUSHBUTTON, L"button");
  } else if (Pressed()) {
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(face);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(face);
  } else {
    // DFCS_ADJUSTRECT makes DrawFrameControl shrink the rectangle it is given, so a copy is passed
    // and face stays whole for the caption.
    UINT state = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (enabled ? 0 : DFCS_INACTIVE);
    RECT frame = face;
    DrawFrameControl(canvas.Handle(), &frame, DFC_BUTTON, state);
  }
  canvas.Font().Assign(Font());
  canvas.Font().SetColor(enabled ? clBtnText : clGrayText);
  SetBkMode(canvas.Handle(), TRANSPARENT);
  grid::DrawTextRect(canvas, face, false, Caption(), taCenter);
}

// ---------------------------------------------------------------------------- spin pair

TNxSpinButtonPair::TNxSpinButtonPair(TWinControl* AEditor)
    : TCustomControl(AEditor),
      FEditor(AEditor),
      FDelay(new TTimer(this)),
      FRepeat(new TTimer(this)) {
  FDelay->SetEnabled(false);
  FDelay->SetInterval(400);
  // Fires once: it disables itself and hands over to the repeat timer, so the first repeated step
  // comes one 20 ms tick after the 400 ms delay.
  FDelay->OnTimer = [this](TObject*) {
    FDelay->SetEnabled(false);
    FRepeat->SetEnabled(true);
  };
  FRepeat->SetEnabled(false);
  FRepeat->SetInterval(20);
  FRepeat->OnTimer = [this](TObject*) {
    // Steps with the parts still held; after a release FPressed is 0 and a late tick does nothing.
    if (FPressed && OnSpin) OnSpin(FPressed);
  };
}

void TNxSpinButtonPair::SetPressed(TSpinButtons Value) {
  FPressed = Value;
  // Both timers stop first, so a new press restarts the 400 ms delay and a value of 0 leaves them
  // both off.
  FDelay->SetEnabled(false);
  FRepeat->SetEnabled(false);
  Invalidate();
  if (!Value) return;
  FDelay->SetEnabled(true);
  if (OnSpin) OnSpin(Value);
}

void TNxSpinButtonPair::SetHot(TSpinButtons Value) {
  if (Value == FHot) return;
  FHot = Value;
  Invalidate();
}

void TNxSpinButtonPair::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) SetPressed(PartAt(Y));
}

void TNxSpinButtonPair::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  SetHot(PartAt(Y));
}

void TNxSpinButtonPair::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) SetPressed(0);
}

void TNxSpinButtonPair::WndProc(TMessage& Message) {
  // Leaving clears only hot; the pressed parts and the repeat run on until SetPressed(0).
  if (Message.Msg == CM_MOUSELEAVE) SetHot(0);
  TCustomControl::WndProc(Message);
}

void TNxSpinButtonPair::PaintHalf(const RECT& Area, TSpinButton Part) {
  const bool enabled = FEditor->Enabled();
  const bool pressed = (FPressed & Part) != 0;
  HDC dc = Canvas().Handle();
  if (grid::ThemesActive() &&
      grid::DrawThemePart(Handle(), dc, Area, ThemeState(enabled, pressed, (FHot & Part) != 0),
                          Part == sbUp ? SPNP_UP : SPNP_DOWN, L"spin"))
    return;
  UINT state = (Part == sbUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | DFCS_ADJUSTRECT;
  if (pressed) state |= DFCS_PUSHED;
  if (!enabled) state |= DFCS_INACTIVE;
  RECT area = Area;
  DrawFrameControl(dc, &area, DFC_SCROLL, state);
}

void TNxSpinButtonPair::Paint() {
  const int half = Height() / 2;
  // Example: Height 21 gives half 10, so the upper part covers rows -1 to 10 and the lower part
  // rows 10 to 21, which matches PartAt's test Y < 10.
  PaintHalf({0, -1, Width(), half}, sbUp);
  PaintHalf({0, half, Width(), Height()}, sbDown);
}
