/*
 * Implements the scroll-bar models, which hold range, page and position, clamp every move to the
 * last full page and mirror the result into the window's standard bars. It also implements the
 * control bases that move the window contents and handle scroll messages, the wheel and
 * middle-button rolling. A position change runs SetPosition, which asks the owner's
 * VertScrollDelta or HorzScrollDelta for a pixel distance and calls ScrollContent, then Update,
 * which mirrors the model and raises the scroll event when the shown position differs. Line and
 * page steps are sent as WM_VSCROLL or WM_HSCROLL with an LParam of 0, so they come back through
 * WndProc, Scroll and SetPosition like the user's clicks. Rolling runs on a timer that a
 * middle-button press starts and the release stops, with the roll marker shown at the press point.
 */
#include "grid/basics/scroll_control.h"

#include <algorithm>
#include <cstdlib>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "grid/basics/roll_shadow.h"

// ---------------------------------------------------------------------------- TNxCustomScrollBar

TNxCustomScrollBar::TNxCustomScrollBar(TNxCustomScrollControl* Owner, TScrollBarKind Kind)
    : FOwner(Owner), FKind(Kind) {}

// The bar stays visible whenever there is any range (FMax nonzero) or AutoHide is off; Update then
// passes the setting on to the window bar.
void TNxCustomScrollBar::SetAutoHide(bool Value) {
  FAutoHide = Value;
  SetVisible(FMax != 0 || !FAutoHide);
  Update();
}

void TNxCustomScrollBar::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Update();
}

// Negative maxima become 0, and an unchanged value does nothing, so there is no Update or event.
// Example: Max 100, PageSize 10, Position 95, then SetMax(50): the last position drops to 41 and
// RangeChanged moves the position there.
void TNxCustomScrollBar::SetMax(int Value) {
  Value = std::max(Value, 0);
  if (Value == FMax) return;
  FMax = Value;
  SetVisible(NeedsBar());
  RangeChanged();
}

// A page is at least one position, so with Min 0 the last position is at most Max: with Max 100, a
// PageSize of 0 is stored as 1 and the last position is 100.
void TNxCustomScrollBar::SetPageSize(int Value) {
  Value = std::max(Value, 1);
  if (Value == FPageSize) return;
  FPageSize = Value;
  SetVisible(NeedsBar());
  RangeChanged();
}

// A position beyond the new last page comes back in the same update that shows the new
// range: the window's bar never clamps it silently, and whoever follows the bar hears of it.
void TNxCustomScrollBar::RangeChanged() {
  if (FPosition > LastPosition()) SetPosition(LastPosition());
  else Update();
}

// Max minus PageSize plus one, never below Min or 0, so the clamp in SetPosition gets a lower
// bound not above its upper one. Example: Max 100 with PageSize 10 gives 91; with PageSize 150 it
// gives 0.
int TNxCustomScrollBar::LastPosition() const {
  return std::max({FMax - FPageSize + 1, FMin, 0});
}

// The old position is recorded even when the value does not change. While BeginUpdate is open or
// ManualScroll is set, the contents stay put, but Update still runs, so the window bar and the
// event still follow.
void TNxCustomScrollBar::SetPosition(int Value) {
  FOldPosition = FPosition;
  FPosition = std::max(std::clamp(Value, FMin, LastPosition()), 0);
  // The contents move before the bar's update raises the scroll event, so a handler that
  // fails leaves the contents and the position in step.
  if (FUpdateCount == 0 && !FManualScroll && FPosition != FOldPosition) {
    // Descendants turn the two positions into pixels; the base control answers 0, so the contents
    // do not move.
    int delta = FKind == sbVertical ? FOwner->VertScrollDelta(FOldPosition, FPosition)
                                    : FOwner->HorzScrollDelta(FOldPosition, FPosition);
    if (FKind == sbVertical) FOwner->ScrollContent(*this, 0, delta);
    else FOwner->ScrollContent(*this, delta, 0);
  }
  Update();
}

// The message carries LParam 0, which WndProc takes as coming from one of the control's own bars.
// Without a window handle, Perform delivers it straight to the window procedure.
void TNxCustomScrollBar::SendScroll(int Code) {
  UINT msg = FKind == sbVertical ? WM_VSCROLL : WM_HSCROLL;
  if (FOwner->HandleAllocated()) SendMessageW(FOwner->Handle(), msg, static_cast<WPARAM>(Code), 0);
  else FOwner->Perform(msg, static_cast<WPARAM>(Code), 0);
}

void TNxCustomScrollBar::StepForward() {
  if (FMax >= 1) SendScroll(SB_LINEDOWN);
}

// Nothing is sent at position 0. StepForward sends even at the last position and relies on the
// clamp in SetPosition.
void TNxCustomScrollBar::StepBack() {
  if (FMax >= 1 && FPosition != 0) SendScroll(SB_LINEUP);
}

void TNxCustomScrollBar::PageForward() {
  if (FMax >= 1) SendScroll(SB_PAGEDOWN);
}

void TNxCustomScrollBar::PageBack() {
  if (FMax >= 1) SendScroll(SB_PAGEUP);
}

// Answers 0 without a window or when GetScrollInfo fails. Without window bars it answers the
// position of the last Update, which lets Update see that the model moved since then.
int TNxCustomScrollBar::TrackPosition() const {
  if (!FOwner->HandleAllocated()) return 0;
  if (!FOwner->WindowScrollBars()) return FShownPosition;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_TRACKPOS;
  if (!GetScrollInfo(FOwner->Handle(), BarId(), &info)) return 0;
  return info.nTrackPos;
}

// Line steps move by SmallChange, page steps by LargeChange, thumb codes take the dragged
// position, and SB_BOTTOM asks for Max, which SetPosition lowers to LastPosition. Other codes,
// SB_ENDSCROLL among them, return before anything changes, so LastScrollKind keeps its value.
void TNxCustomScrollBar::Scroll(int Code) {
  int position = FPosition;
  switch (Code) {
    case SB_LINEUP: FLastScrollKind = skLine; position -= FSmallChange; break;
    case SB_LINEDOWN: FLastScrollKind = skLine; position += FSmallChange; break;
    case SB_PAGEUP: FLastScrollKind = skPage; position -= FLargeChange; break;
    case SB_PAGEDOWN: FLastScrollKind = skPage; position += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: FLastScrollKind = skThumb; position = TrackPosition(); break;
    case SB_TOP: FLastScrollKind = skEnds; position = 0; break;
    case SB_BOTTOM: FLastScrollKind = skEnds; position = FMax; break;
    default: return;
  }
  SetPosition(position);  // clamps to the last full page
}

// ---------------------------------------------------------------------------- TNxScrollBar

void TNxScrollBar::SetVisible(bool Value) {
  // The window bar is shown or hidden only when the window exists and has bars of its own;
  // otherwise only the flag changes.
  TNxCustomScrollBar::SetVisible(Value);
  if (FOwner->HandleAllocated() && FOwner->WindowScrollBars())
    ShowScrollBar(FOwner->Handle(), BarId(), Value);
}

void TNxScrollBar::Update() {
  // FInUpdate makes a call that arrives while this update is running return at once.
  if (FInUpdate) return;
  FInUpdate = true;
  // The shown position is read before the model is pushed to the window, so the comparison below
  // can tell whether what the user saw changed.
  int track = TrackPosition();
  bool windowed = FOwner->HandleAllocated();
  // Setting the range of a window bar shows it again, whatever ShowScrollBar said before.
  if (windowed && FOwner->WindowScrollBars()) {
    HWND window = FOwner->Handle();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Without AutoHide, the system disables the bar instead of hiding it when the page covers the
    // whole range.
    if (!FAutoHide) info.fMask |= SIF_DISABLENOSCROLL;
    info.nMin = FMin;
    info.nMax = FMax;
    info.nPage = static_cast<UINT>(FPageSize);
    info.nPos = FPosition;
    // A bar with range is enabled only when both the control and this bar are enabled;
    // CM_ENABLEDCHANGED calls Update, so this follows the control.
    if (FMax > 0)
      EnableScrollBar(window, BarId(),
                      FOwner->Enabled() && FEnabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    SetScrollInfo(window, BarId(), &info, TRUE);
  }
  FShownPosition = FPosition;
  FInUpdate = false;
  // The window's bar showed another position: whoever follows the grid must hear of it. The
  // model is often in the middle of a range change here, so a listener that fails is
  // reported and the change goes on.
  if (windowed && track != FPosition)
    if (auto* control = dynamic_cast<TNxScrollControl*>(FOwner))
      efir::Guarded([&] { control->DoScroll(FKind, FPosition); });
}

// ----------------------------------------------------------------------------
// TNxCustomScrollControl

TNxCustomScrollControl::TNxCustomScrollControl(TComponent* AOwner) : TCustomControl(AOwner) {}

// The base control moves no pixels and has no scroll hooks; descendants override these.
int TNxCustomScrollControl::HorzScrollDelta(int, int) { return 0; }
int TNxCustomScrollControl::VertScrollDelta(int, int) { return 0; }
void TNxCustomScrollControl::AfterScroll(TScrollBarKind) {}
void TNxCustomScrollControl::BeforeScroll(TScrollBarKind) {}

RECT TNxCustomScrollControl::HorzScrollArea() { return ClientRect(); }
RECT TNxCustomScrollControl::VertScrollArea() { return ClientRect(); }

// BeforeScroll and AfterScroll run even without a window. SW_INVALIDATE invalidates the strip the
// move uncovers so that it is repainted; the horizontal area is used when DX is nonzero, else the
// vertical one.
void TNxCustomScrollControl::ScrollContent(TNxCustomScrollBar& Bar, int DX, int DY) {
  BeforeScroll(Bar.Kind());
  if (HandleAllocated()) {
    RECT area = DX != 0 ? HorzScrollArea() : VertScrollArea();
    ScrollWindowEx(Handle(), DX, DY, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  }
  AfterScroll(Bar.Kind());
}

// The scroll-bar styles are set in CreateParams, so the window must be created again for a change
// to show.
void TNxCustomScrollControl::SetWindowScrollBars(bool Value) {
  if (Value == FWindowScrollBars) return;
  FWindowScrollBars = Value;
  RecreateWnd();
}

// The keys are posted, not sent, so the parent handles them after the current message.
void TNxCustomScrollControl::FocusNextControl() {
  if (Parent()) PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

void TNxCustomScrollControl::FocusPreviousControl() {
  if (!Parent()) return;
  PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
  PostMessageW(Parent()->Handle(), WM_KEYDOWN, VK_TAB, 0);
}

// Takes the focus only when the control sits on a form.
void TNxCustomScrollControl::FocusSelf() {
  if (GetParentForm()) ::SetFocus(Handle());
}

// ---------------------------------------------------------------------------- TNxScrollControl

namespace grid {

// A dead zone of 5 pixels: dy from -5 to 5 gives rdNone, dy 6 gives rdDown, and dy -6 gives rdUp.
TRollDirection RollDirection(int dy) {
  if (dy < -5) return rdUp;
  if (dy > 5) return rdDown;
  return rdNone;
}

// Example: dy 30 gives 70 ms, and dy -120 gives 1 ms, the floor, because 100 - 120 is negative.
unsigned RollInterval(int dy) {
  return static_cast<unsigned>(std::max(100 - std::abs(dy), 1));
}

}  // namespace grid

TNxScrollControl::TNxScrollControl(TComponent* AOwner)
    : TNxCustomScrollControl(AOwner),
      FRollTimer(new TTimer(this)),
      FRollShadow(new TRollShadow(this)) {
  // The timer starts off; MouseDown enables it, and RollTick sets its interval from the cursor
  // distance on each tick.
  FRollTimer->SetEnabled(false);
  FRollTimer->SetInterval(1);
  FRollTimer->OnTimer = [this](TObject*) { RollTick(); };
  // The roll cursors are registered under their resource names, so Screen.SetCursor can show them
  // by number.
  Screen.RegisterCursor(crRoll, L"ROLL");
  Screen.RegisterCursor(crRollUp, L"ROLLUP");
  Screen.RegisterCursor(crRollDown, L"ROLLDOWN");
}

TNxScrollControl::~TNxScrollControl() = default;

void TNxScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TNxCustomScrollControl::MouseDown(Button, Shift, X, Y);
  // Only the middle button starts a roll, and only while the roll option is on.
  if (Button != mbMiddle || !FRollScrolling) return;
  FRolling = true;
  FRollOrigin = {X, Y};
  FRollDirection = rdNone;
  Screen.SetCursor(crRoll);
  // The shadow's window comes with the first roll, not with the control's own: under X a
  // window costs milliseconds, and most controls never roll.
  if (!FRollShadow->Parent()) FRollShadow->SetParent(this);
  FRollShadow->SetCursor(crRoll);
  FRollShadow->PlaceAt(ClientToScreen(FRollOrigin));
  FRollShadow->Show();
  FRollTimer->SetInterval(1);
  FRollTimer->SetEnabled(true);
  // With the mouse captured, moves and the release outside the control still reach MouseMove and
  // MouseUp.
  SetMouseCapture(true);
}

void TNxScrollControl::MouseMove(TShiftState Shift, int X, int Y) {
  TNxCustomScrollControl::MouseMove(Shift, X, Y);
  if (!FRolling) return;
  // Only the vertical distance counts; moving sideways changes nothing.
  FRollDirection = grid::RollDirection(Y - FRollOrigin.y);
  TCursor cursor = FRollDirection == rdUp     ? crRollUp
                   : FRollDirection == rdDown ? crRollDown
                                              : crRoll;
  // Setting the screen cursor moves the mouse to where it is: only on a change.
  if (Screen.Cursor() != cursor) Screen.SetCursor(cursor);
  FRollShadow->SetCursor(cursor);
}

// A roll ends on the release of any button.
void TNxScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TNxCustomScrollControl::MouseUp(Button, Shift, X, Y);
  if (!FRolling) return;
  FRollTimer->SetEnabled(false);
  FRolling = false;
  FRollShadow->Hide();
  Screen.SetCursor(crDefault);
  SetMouseCapture(false);
}

// Farther from the origin scrolls faster: one line a tick, the tick shorter.
void TNxScrollControl::RollTick() {
  // The distance for the interval is read from the screen cursor at each tick, while the direction
  // comes from the last MouseMove.
  POINT cursor;
  GetCursorPos(&cursor);
  int dy = ScreenToClient(cursor).y - FRollOrigin.y;
  FRollTimer->SetInterval(grid::RollInterval(dy));
  // Each step goes out as a scroll message, so it moves SmallChange positions and raises the
  // vertical scroll event.
  if (FRollDirection == rdUp) FVertScrollBar.StepBack();
  else if (FRollDirection == rdDown) FVertScrollBar.StepForward();
}

void TNxScrollControl::DoScroll(TScrollBarKind Kind, int Position) {
  const TScrollPositionEvent& event = Kind == sbVertical ? OnVerticalScroll : OnHorizontalScroll;
  if (event) event(this, Position);
}

void TNxScrollControl::CreateParams(TCreateParams& Params) {
  TNxCustomScrollControl::CreateParams(Params);
  // WS_CLIPCHILDREN keeps the control's painting off child windows such as the roll marker.
  Params.Style |= WS_CLIPCHILDREN;
  if (WindowScrollBars()) Params.Style |= WS_HSCROLL | WS_VSCROLL;
}

// The bars are mirrored once the window exists, because settings made before then had no window
// bar to reach.
void TNxScrollControl::CreateWnd() {
  TNxCustomScrollControl::CreateWnd();
  FHorzScrollBar.Update();
  FVertScrollBar.Update();
}

// While MouseWheelEnabled is set, the wheel counts as handled and no wheel event is raised;
// otherwise the down or up event, chosen by the sign of the delta, decides.
bool TNxScrollControl::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  if (FMouseWheelEnabled) return true;
  bool handled = false;
  const TMouseWheelUpDownEvent& event = WheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (event) event(this, Shift, MousePos, handled);
  return handled;
}

// Only the low word of WParam holds the scroll code.
void TNxScrollControl::ScrollMessage(TScrollBarKind Kind, TMessage& Message) {
  TNxScrollBar& bar = ScrollBarOf(Kind);
  bar.Scroll(LOWORD(Message.WParam));
  DoScroll(Kind, bar.Position());
}

void TNxScrollControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Answering 1 reports the background as erased, so it is not filled before painting.
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_GETDLGCODE:
      // Arrow keys go to the control instead of moving the dialog focus.
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_HSCROLL:
    case WM_VSCROLL:
      TNxCustomScrollControl::WndProc(Message);
      // A scroll-bar control's message went back to that control; ours have no window.
      if (Message.LParam == 0)
        ScrollMessage(Message.Msg == WM_VSCROLL ? sbVertical : sbHorizontal, Message);
      return;
    case WM_MOUSEWHEEL: {
      POINT point = PointOf(Message.LParam);
      TShiftState shift = efir::KeyboardShiftState();
      // HIWORD is cast to short so that a wheel turned toward the user gives a negative delta; a
      // handled wheel answers 0, and an unhandled one goes on to the base handler.
      if (DoMouseWheel(shift, static_cast<short>(HIWORD(Message.WParam)), point)) {
        Message.Result = 0;
        return;
      }
      break;
    }
    case CM_ENABLEDCHANGED:
      TNxCustomScrollControl::WndProc(Message);
      FHorzScrollBar.Update();
      FVertScrollBar.Update();
      return;
  }
  TNxCustomScrollControl::WndProc(Message);
}
