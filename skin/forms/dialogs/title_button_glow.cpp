/*
 * Runs the fades of caption buttons. Each TacSBAnimation is owned by a TitleButtonData through
 * GlowTimer. It draws the button's look, or for a hot close, maximize or minimize button its GLOW0
 * mask, into a 32-bit frame. That frame is shown in a click-through layered popup just above the
 * owner, with alpha changing by AlphaStep at each step. StartButtonAnimation makes or retunes the
 * animation, ChangeState sets its target and shows the first step, and TimerTick advances it. The
 * ticks come from a TTimer, or from StepGlowAnimations under GlowSeam.ManualSteps. A list of live
 * animations lets code check, after a call that may re-enter, whether one was freed.
 */
#include "skin/forms/dialogs/title_button_glow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/stacking.h"
#include "framework/controls/timer.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/uncovered_layer.h"

// Hooks shared by every fade: ManualSteps replaces the timers with outside stepping, and
// FrameShown is told the alpha of each frame shown.
TitleGlowSeamData GlowSeam;

namespace {

constexpr wchar_t kGlowClass[] = L"TacSBAnimationGlow";

// Every animation alive, so that a step driver and a re-entrant owner can tell whether one
// still exists.
std::vector<TacSBAnimation*>& Animations() {
  // Never destroyed: a fade freed with a form left at the program's end still leaves it.
  static auto* list = new std::vector<TacSBAnimation*>;
  return *list;
}

// Only pointers are compared, so this can be asked about an animation that may already be freed.
bool Alive(const TacSBAnimation* animation) {
  const auto& list = Animations();
  return std::find(list.begin(), list.end(), animation) != list.end();
}


// The picture's own size when the mask has an image, else the size of its rectangle.
SIZE MaskSize(const TsMaskData& mask) {
  if (mask.Image) return {mask.Image->Width(), mask.Image->Height()};
  return {mask.R.right - mask.R.left, mask.R.bottom - mask.R.top};
}

// Only these three buttons glow; help and the others fade their own look.
bool IsSystemButton(int hitCode) { return hitCode == HTCLOSE || hitCode == HTMAXBUTTON || hitCode == HTMINBUTTON; }

// A move or a leave still waiting for the owner ends the fade, or fades it out, once the
// program's own loop handles it: no fade starts before, over a place the button may have left.
// The queue is only looked at: nothing is taken from it or run, no other thread's sent message
// either, so no other code meets the fade while it is made and not yet lit.
bool OwnerChangeWaiting(const TitleGlowSource& source) {
  for (HWND window : {source.Wnd, source.BorderWnd}) {
    if (!window) continue;
    for (UINT waiting : {WM_MOVE, WM_MOUSELEAVE, WM_NCMOUSELEAVE}) {
      MSG msg;
      if (PeekMessageW(&msg, window, waiting, waiting, PM_NOREMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE)) return true;
    }
  }
  return false;
}

}  // namespace

// Defined here, where the animation type is complete, so the record's header needs only its
// declaration.
void GlowTimerDeleter::operator()(TacSBAnimation* animation) const { delete animation; }

// `button` owns this animation through GlowTimer, so the record outlives the pointer kept to it.
TacSBAnimation::TacSBAnimation(TitleButtonData& button, const TitleGlowSource& source)
    : Button(&button), Source(source) {
  Animations().push_back(this);
}

TacSBAnimation::~TacSBAnimation() {
  auto& list = Animations();
  // Leaving the list first makes Alive false for any code this teardown sets off; the timer goes
  // before the window and frame, so no tick runs on them.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  timer_.reset();
  FreeWindowAndFrame();
}

TsSkinManager* TacSBAnimation::Manager() const { return Source.SkinData ? Source.SkinData->SkinManager() : nullptr; }

void TacSBAnimation::SetRunning(bool on) {
  running_ = on;
  // Under manual stepping only running_ records the state, for StepGlowAnimations to read.
  if (GlowSeam.ManualSteps) {
    timer_.reset();
    return;
  }
  if (!timer_) {
    timer_ = std::make_unique<TTimer>(nullptr);
    timer_->SetEnabled(false);
    timer_->SetInterval(kInterval);
    timer_->OnTimer = [this](TObject*) { TimerTick(); };
  }
  timer_->SetEnabled(on);
}

// For example, MaxSteps 5 gives 51, so the steps show 51, 102 up to 255. MaxSteps 0 gives full
// alpha at once, and a negative MaxSteps gives 0.
int TacSBAnimation::AlphaStep() const { return MaxSteps == 0 ? 255 : std::max(255 / MaxSteps, 0); }

int TacSBAnimation::GlowMaskIndex() const {
  TsSkinManager* manager = Manager();
  if (!MaskIndexValid(manager, Button->ImageIndex)) return -1;
  // The glow picture is the button's own mask name with "GLOW0" added, looked up exactly in
  // GLOBALINFO; -1 when either is missing.
  const std::string name = manager->Masks[static_cast<size_t>(Button->ImageIndex)].PropertyName + "GLOW0";
  return MaskIndexExact(manager, "GLOBALINFO", name);
}

int TacSBAnimation::GlowMargin() const {
  TsSkinManager* manager = Manager();
  // A margin applies only to a hot button, and only when the skin allows glowing.
  if (!manager || !manager->AllowGlowing() || TargetState != 1) return 0;
  const TsSkinData& skin = manager->LoadedSkin;
  switch (Button->HitCode) {
    case HTCLOSE: return skin.BICloseGlowMargin;
    case HTMAXBUTTON: return skin.BIMaxGlowMargin;
    case HTMINBUTTON: return skin.BIMinGlowMargin;
    default: return 0;
  }
}

RECT TacSBAnimation::OwnerScreenRect() const {
  RECT r{};
  // Button rectangles are relative to the border window when there is one, else to the dialog.
  GetWindowRect(Source.BorderWnd ? Source.BorderWnd : Source.Wnd, &r);
  return r;
}

// For example, owner at (100,50), button (200,5,225,25), margin 4 and a 33x28 glow give
// (296,51,329,79); without the glow the result is (300,55,325,75).
RECT TacSBAnimation::GlowRect() const {
  const RECT owner = OwnerScreenRect();
  const RECT& b = Button->Rect;
  RECT r{owner.left + b.left, owner.top + b.top, 0, 0};
  int margin = GlowMargin();
  const int glow = margin != 0 ? GlowMaskIndex() : -1;
  if (glow >= 0) {
    const SIZE size = MaskSize(Manager()->Masks[static_cast<size_t>(glow)]);
    r.left -= margin;
    r.top -= margin;
    r.right = r.left + size.cx;
    r.bottom = r.top + size.cy;
  } else {
    margin = 0;
    r.right = r.left + std::max<LONG>(b.right - b.left, 0);
    r.bottom = r.top + std::max<LONG>(b.bottom - b.top, 0);
  }
  return r;
}

void TacSBAnimation::PrepareImage() {
  // A fade-out reuses the picture already made, so it dims what was shown.
  if (TargetState == 0 && Frame) return;
  TsSkinManager* manager = Manager();
  const RECT r = GlowRect();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The frame's size is set once; later calls draw into the same bitmap.
  if (!Frame) Frame = NewBitmap32(std::max(w, 0), std::max(h, 0));
  if (!manager || Frame->Width() <= 0 || Frame->Height() <= 0) return;
  const int glow = manager->AllowGlowing() && TargetState == 1 && IsSystemButton(Button->HitCode) ? GlowMaskIndex() : -1;
  if (glow >= 0) {
    // The glow picture replaces the button's own while it is hot.
    for (int y = 0; y < Frame->Height(); ++y) FillPixels32(static_cast<uint8_t*>(Frame->ScanLine(y)), Frame->Width(), 0);
    PaintSkinSlices(Frame.get(), {0, 0, Frame->Width(), Frame->Height()}, true, EmptyCacheSourceInfo,
                    manager->Masks[static_cast<size_t>(glow)], 0, false, manager);
    return;
  }
  HDC dc = Frame->Canvas().Handle();
  const RECT& b = Button->Rect;
  // The owner's callback may supply the background; otherwise the cache's pixels under the button
  // are copied.
  const bool copied = Source.CopyBackground && Source.CopyBackground(dc, b);
  TBitmap* image = Source.SkinData ? Source.SkinData->CacheBitmap.get() : nullptr;
  if (!copied && image) BitBlt(dc, 0, 0, Frame->Width(), Frame->Height(), image->Canvas().Handle(), b.left, b.top, SRCCOPY);
  if (MaskIndexValid(manager, Button->ImageIndex)) {
    CacheSourceInfo self;
    MakeCacheSourceInfo(Frame.get(), 0, 0, self);
    PaintMaskFrame(Frame.get(), {0, 0}, Button->State, 1, manager->Masks[static_cast<size_t>(Button->ImageIndex)], self);
  }
  if (Source.PaintExtra) Source.PaintExtra(*Frame, *Button);
  // Over a plain dialog the frame is made opaque; over a border window it keeps the cache's alpha.
  if (!Source.BorderWnd) MakeOpaque(*Frame, {0, 0, Frame->Width(), Frame->Height()});
}

void TacSBAnimation::CreateGlowWindow() {
  if (GlowWindow) return;
  RegisterClickThroughClass(kGlowClass);
  // Ownerless tool popup: it has no taskbar button and takes neither clicks nor focus.
  GlowWindow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, kGlowClass, L"", WS_POPUP, 0, 0,
                               0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Returns false when this animation was freed during the call, so callers must not touch it after
// that.
bool TacSBAnimation::ShowFrame(int alpha) {
  if (!Frame) PrepareImage();
  CreateGlowWindow();
  if (GlowSeam.FrameShown) GlowSeam.FrameShown(*this, alpha);
  if (!GlowWindow || !Frame) return true;
  RECT r = GlowRect();
  const int fw = Frame->Width(), fh = Frame->Height();
  // A frame made for another rectangle is centred on the new one: a 33-wide frame on a 25-wide
  // rectangle moves out by 4 on each side.
  if (r.right - r.left != fw) InflateRect(&r, (fw - (r.right - r.left)) / 2, (fh - (r.bottom - r.top)) / 2);
  // Just above the owner (and its border window), below whatever covers them.
  HWND below = Source.BorderWnd ? Source.BorderWnd : Source.Wnd;
  HWND above = GetWindow(below, GW_HWNDPREV);
  // The window in front of the owner might be the fade itself, so the search goes one further.
  if (above == GlowWindow) above = GetWindow(GlowWindow, GW_HWNDPREV);
  // Over a stay-on-top owner that lies first, the fade goes first too.
  if (!above) above = (GetWindowLongPtrW(below, GWL_EXSTYLE) & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP;
  SetWindowLongPtrW(GlowWindow, GWL_EXSTYLE,
                    GetWindowLongPtrW(GlowWindow, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE);
  SetWindowPos(GlowWindow, above, r.left, r.top, fw, fh,
               SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
  // Nothing of it shows where a window lies over it, read again at each frame.
  UpdateLayeredUncovered(GlowWindow, *Frame, static_cast<BYTE>(std::clamp(alpha, 0, 255)));
  // Shown only once, at the place in the stack already chosen.
  if (!IsWindowVisible(GlowWindow))
    SetWindowPos(GlowWindow, above, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
  // Each picture is news of parts shown to this display, which lifts the fade over the windows
  // covering the button, without a message: it goes back under them.
  efir::stacking::KeepPlaceThroughExposes(GlowWindow);
  return Alive(this);
}

void TacSBAnimation::FreeWindowAndFrame() {
  if (GlowWindow) DestroyWindow(GlowWindow);
  GlowWindow = nullptr;
  // The next ShowFrame makes both again.
  Frame.reset();
}

void TacSBAnimation::ChangeState(int state, bool fadeIn) {
  if (state == TargetState) return;
  TargetState = state;
  if (state != 0) {
    // A press throws the old picture away, so the pressed look is drawn fresh.
    if (state == 2) FreeWindowAndFrame();
    Step = 1;
    FadeIn = fadeIn;
    // If the animation was freed, return without touching members.
    if (!ShowFrame(std::min(AlphaStep(), 255))) return;
    Step = 2;
  } else {
    FadeIn = false;
    // A fade-out counts down from the step the fade-in reached.
    --Step;
    if (!ShowFrame(std::min(AlphaStep(), 255))) return;
  }
  // A single step needs no timer.
  if (MaxSteps > 1) SetRunning(true);
}

void TacSBAnimation::TimerTick() {
  if (FadeIn) {
    // At full strength the fade checks whether the cursor has left, then draws 255 once; MaxSteps
    // -1 keeps later ticks from drawing again.
    if (Step >= MaxSteps) {
      CheckMouseLeave();
      if (!Alive(this)) return;
      if (MaxSteps != -1) {
        MaxSteps = -1;
        ShowFrame(255);
      }
      return;
    }
    if (ShowFrame(std::clamp(AlphaStep() * Step, 0, 255))) ++Step;
    return;
  }
  if (Step <= 0) {
    // Target -1 makes any later ChangeState, even to 0, a change. The object stays in the record;
    // only its window and frame go.
    TargetState = -1;
    SetRunning(false);
    if (ShowFrame(0)) FreeWindowAndFrame();
    return;
  }
  if (ShowFrame(std::clamp(AlphaStep() * Step, 0, 255))) --Step;
}

void TacSBAnimation::CheckMouseLeave() {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return;
  const RECT owner = OwnerScreenRect();
  const POINT p{cursor.x - owner.left, cursor.y - owner.top};
  if (PtInRect(&Button->Rect, p)) return;
  SetRunning(false);
  // The owner makes the button normal again, which fades this picture out.
  SendMessageW(Source.Wnd, WM_MOUSELEAVE, 0, 0);
}

void StartButtonAnimation(TitleButtonData& button, int state, int steps, const TitleGlowSource& source, bool restart) {
  if (TacSBAnimation* a = button.GlowTimer.get()) {
    // An animation that is already there is retuned. A pressed state is drawn again at its last
    // step.
    if (restart) a->TargetState = state;
    a->MaxSteps = steps;
    a->FadeIn = restart;
    if (state == 2) {
      a->Step = steps;
      a->FreeWindowAndFrame();
      a->CreateGlowWindow();
      a->PrepareImage();
    }
    a->SetRunning(true);
    return;
  }
  // No new fade is made without a window or skin data, or while a move or leave is waiting.
  if (!source.Wnd || !source.SkinData || OwnerChangeWaiting(source)) return;
  button.GlowTimer.reset(new TacSBAnimation(button, source));
  TacSBAnimation* made = button.GlowTimer.get();
  made->MaxSteps = steps;
  // Lit at once: nothing else runs between.
  if (button.State == state) made->ChangeState(state, true);
}

void StopButtonAnimations(std::initializer_list<TitleButtonData*> buttons) {
  // Resetting the record's pointer destroys the animation with its window and frame; null entries
  // are skipped.
  for (TitleButtonData* button : buttons)
    if (button) button->GlowTimer.reset();
}

bool EndsButtonFades(const TMessage& message) {
  switch (message.Msg) {
    case WM_MOVE:
    case WM_DESTROY:
    case WM_NCDESTROY: return true;
    case WM_SHOWWINDOW: return message.WParam == 0;
    case WM_WINDOWPOSCHANGED: {
      const auto& pos = *reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // A change of size or order alone keeps the fades; only a move or a hide ends them.
      return !(pos.flags & SWP_NOMOVE) || (pos.flags & SWP_HIDEWINDOW);
    }
    default: return false;
  }
}

void StepGlowAnimations() {
  // A copy is walked, because a tick can free animations; each one is checked again before its
  // tick.
  const std::vector<TacSBAnimation*> now = Animations();
  for (TacSBAnimation* a : now)
    if (Alive(a) && a->Running()) a->TimerTick();
}

int LiveGlowAnimations() { return static_cast<int>(Animations().size()); }

int RunningGlowAnimations() {
  const auto& list = Animations();
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const TacSBAnimation* a) { return a->Running(); }));
}
