/*
 * Drives a skinned control's cross-fade. StartFade copies the control's cache as the old image,
 * has the control rebuild its cache in the new state, and starts a TsFadeTimer whose clock calls
 * Tick every 10 ms. Each Tick runs FadeStep, which blends the old image toward the cache by the
 * current step and offers the frame to the control before drawing it straight on the window. Once
 * Step falls outside 0..StepCount, the control is sent SKC_STOPANIMATION and frees the fade.
 */
#include "skin/engine/paint/fade.h"

#include "framework/controls/application.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/timer.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

constexpr unsigned kFrameInterval = 10;  // ms

class WindowTimerClock : public TsFadeClock {
 public:
  // The timer is created disabled so that it fires only after Start.
  WindowTimerClock() : timer_(nullptr) { timer_.SetEnabled(false); }
  void Start(unsigned intervalMs, std::function<void()> tick) override {
    // Each Start replaces the previous handler with the new tick.
    timer_.OnTimer = [tick = std::move(tick)](TObject*) { tick(); };
    timer_.SetInterval(intervalMs);
    timer_.SetEnabled(true);
  }
  void Stop() override { timer_.SetEnabled(false); }

 private:
  TTimer timer_;
};

TsFadeClockFactory& ClockFactory() {
  static TsFadeClockFactory factory;
  return factory;
}

std::unique_ptr<TsFadeClock> NewClock() {
  // An empty factory falls back to the window timer.
  if (ClockFactory()) return ClockFactory()();
  return std::make_unique<WindowTimerClock>();
}

// A missing component counts as going, as does one being destroyed.
bool Going(const TComponent* c) { return !c || (c->ComponentState() & csDestroying) != 0; }

TWinControl* OwnerWindow(const TsCommonData& data) {
  TControl* owner = data.OwnerControl;
  // Only windowed owners can show a fade; any other owner yields nullptr.
  return owner && owner->IsWindowed() ? static_cast<TWinControl*>(owner) : nullptr;
}

int FadingIterations(const TsCommonData& data) {
  const TsGeneralData* s = data.Section();
  return s ? s->FadingIterations : 0;
}

bool SectionFades(const TsCommonData& data) {
  const TsGeneralData* s = data.Section();
  return s && s->FadingEnabled;
}

bool CacheExists(const TsCommonData& data) {
  return data.CacheBitmap && data.CacheBitmap->Width() > 0 && data.CacheBitmap->Height() > 0;
}

void ShowOnWindow(TWinControl& control, TBitmap& frame) {
  HWND wnd = control.Handle();
  HDC dc = GetDC(wnd);
  const int saved = SaveDC(dc);
  BitBlt(dc, 0, 0, frame.Width(), frame.Height(), frame.Canvas().Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
  ReleaseDC(wnd, dc);
}

}  // namespace

void SetFadeClockFactory(TsFadeClockFactory factory) { ClockFactory() = std::move(factory); }

TsFadeTimer::TsFadeTimer(TsCommonData& data) : FadeData(&data), clock_(NewClock()) {}

TsFadeTimer::~TsFadeTimer() { clock_->Stop(); }

void TsFadeTimer::SetEnabled(bool value) {
  // Setting the current value again does nothing, so a running clock is not restarted.
  if (value == enabled_) return;
  enabled_ = value;
  if (value)
    clock_->Start(kFrameInterval, [this] { Tick(); });
  else
    clock_->Stop();
}

void TsFadeTimer::Tick() {
  if (!FadeData) return;
  TControl* control = FadeData->OwnerControl;
  if (Going(control) || Application.Terminated()) {
    // A going control or an ending application stops further frames: with direction 0, FadeStep is
    // no longer called.
    FadeDirection = 0;
  } else if (Step > StepCount || Step < 0) {
    // The control frees this fade here: nothing of it may be touched afterwards.
    try {
      // Exceptions from the control's handler go to the application's handler and do not leave the
      // clock's callback.
      control->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_STOPANIMATION), 0);
    } catch (...) {
      Application.HandleException();
    }
    return;
  }
  if (FadeDirection == 1 || FadeDirection == 2) FadeStep(*this);
}

bool FadeEventAllowed(TacAnimatEvent event, TacAnimatEvents events, TsSkinManager* manager) {
  if (events.Has(event)) return true;
  if (!events.Has(aeGlobalDef)) return false;
  if (!manager) manager = TsSkinManager::DefaultManager();
  if (!manager) return false;
  static constexpr TacBtnEvent kSamePlace[] = {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp, beMouseUp};
  return manager->AnimEffects.Buttons.Events.Has(kSamePlace[event]);
}

void RepaintWithFade(std::unique_ptr<TsFadeTimer>& timer, TsCommonData& skinData, bool halfSteps,
                     uint8_t direction, bool allowFade) {
  if (!SkinActiveFor(&skinData, false)) return;
  const bool fade =
      allowFade && !SkinLoading && SectionFades(skinData) && CacheExists(skinData) && !skinData.BackgroundChanged;
  skinData.BackgroundChanged = true;
  if (fade) {
    StartFade(timer, skinData, halfSteps, direction);
  } else {
    StopFade(timer);
    if (skinData.OwnerControl) skinData.OwnerControl->Repaint();
  }
  // The halo follows the mouse: shown on entering, gone on leaving and while pressed.
  skinData.UpdateGlow(halfSteps, nullptr);
}

void StartFade(std::unique_ptr<TsFadeTimer>& timer, TsCommonData& skinData, bool halfSteps, uint8_t direction) {
  if (!SectionFades(skinData)) return;
  TWinControl* control = OwnerWindow(skinData);
  if (!control) return;
  const int iterations = FadingIterations(skinData);
  if (!timer) {
    timer = std::make_unique<TsFadeTimer>(skinData);
    timer->Step = 1;
  } else {
    timer->Step = iterations;
  }
  TsFadeTimer& t = *timer;
  t.FadeData = &skinData;
  // The old image is copied from the cache, so the control is asked to build one first when the
  // background changed and none exists.
  if (skinData.BackgroundChanged && !CacheExists(skinData))
    SendSkinCommandToWindow(control->Handle(), SKC_PREPARECACHE);
  t.OldImage.Assign(*skinData.CacheBitmap);
  // Example: a new fade with 10 iterations gets StepCount 10, or 5 with halfSteps, and Step stays
  // 1. An existing fade in direction 1 gets StepCount = Step = 10, so Step is reset to 1 below;
  // one in direction 2 gets 0 and is stopped.
  t.StepCount = iterations;
  if (t.FadeDirection == 1) t.StepCount = t.Step;
  else if (t.FadeDirection == 2) t.StepCount = iterations - t.Step;
  if (halfSteps) t.StepCount /= 2;
  if (t.StepCount <= 0) {
    // Too few iterations for one frame: a fade would end without showing the new look.
    StopFade(timer);
    control->Repaint();
    return;
  }
  if (t.Step >= t.StepCount || t.Step <= 0) t.Step = 1;
  // The old image is already taken, so the control may now rebuild its cache for the new state.
  control->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_PREPARECACHE), 0);
  t.FadeDirection = direction;
  // Direction 0 leaves the clock off.
  t.SetEnabled(direction != 0);
}

void StopFade(std::unique_ptr<TsFadeTimer>& timer) {
  if (!timer) return;
  timer->SetEnabled(false);
  timer->FadeDirection = 0;
  timer.reset();
}

void FadeStep(TsFadeTimer& timer) {
  TsCommonData* data = timer.FadeData;
  TWinControl* control = data ? OwnerWindow(*data) : nullptr;
  if (!control || Going(control) || timer.StepCount == 0) return;
  // A disabled control ends the fade without a frame. StepCount 0 makes later steps return at
  // once, and the owner is invalidated to repaint in full.
  if (!control->Enabled()) {
    timer.SetEnabled(false);
    timer.StepCount = 0;
    data->InvalidateOwner();
    return;
  }
  // The old image's weight falls as the steps rise. With StepCount 10 it is 230 at step 1, 127 at
  // step 5 and 0 at step 10, where the new image shows alone.
  const int weight = efir::skin::ClampToByte(255 - timer.Step * 256 / timer.StepCount);
  TBitmap frame(timer.OldImage.Width(), timer.OldImage.Height(), pf24bit);
  frame.Assign(timer.OldImage);
  // The copy is forced to 24 bits to match the 24-bit blend.
  frame.SetPixelFormat(pf24bit);
  BlendEqualBitmaps24(&frame, data->CacheBitmap.get(), static_cast<uint8_t>(weight));
  const LRESULT painted =
      control->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_PAINTTOBITMAP), reinterpret_cast<LPARAM>(&frame));
  // A zero reply means the control did not take the frame, so it is drawn directly if the window
  // exists.
  if (painted == 0 && control->HandleAllocated()) ShowOnWindow(*control, frame);
  ++timer.Step;
}
