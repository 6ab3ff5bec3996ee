// A skinned form's extended-border window: when the provider makes and frees it, how it follows
// the form's moves, sizes and activation, and what it asks of the form's provider (its window,
// skin state, caption and buttons, the drag and the double click on its caption).
#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/provider/skin_hook.h"

#include <optional>
#include <vector>

namespace {

using efir::Destroying;

// Which system title buttons a form shows and which of them act.
struct ShownButtons {
  bool Close = false, Max = false, Min = false, Help = false;
  bool Minimized = false;
  bool EnabledMax = false, EnabledRestore = false, EnabledMin = false;
};

ShownButtons ButtonsOf(TForm& form) {
  ShownButtons s;
  const TBorderIcons icons = form.BorderIcons();
  const bool normalCaption = form.BorderStyle() == bsSingle || form.BorderStyle() == bsSizeable;
  HWND wnd = form.Handle();
  s.Close = icons & biSystemMenu;
  s.Max = s.Close && normalCaption && (icons & biMaximize);
  s.Min = s.Close && normalCaption && (icons & biMinimize);
  s.Help = s.Close && (icons & biHelp);
  s.Minimized = IsIconic(wnd);
  s.EnabledMax = s.Max && !IsZoomed(wnd);
  s.EnabledRestore = s.Max && (IsZoomed(wnd) || s.Minimized);
  s.EnabledMin = s.Min && !s.Minimized;
  return s;
}

}  // namespace

// The provider's side of its border window; the provider's friend, as one of its parts.
class TsProviderBorderOwner : public TacBorderOwner {
 public:
  explicit TsProviderBorderOwner(TsSkinProvider& provider) : p_(provider) {}

  HWND OwnerWnd() const override { return p_.HostForm() && p_.HostForm()->HandleAllocated() ? p_.HostForm()->Handle() : nullptr; }
  TsCommonData* OwnerSkinData() const override { return p_.FormSkinData(); }

  UpdateState OwnerUpdateState() const override {
    if (p_.BeingShown() || p_.FormSkinData()->Updating || !p_.DrawNonClientArea()) return UpdateState::Wait;
    // A form on its way out or out of sight takes its shadow with it.
    if (Destroying(p_.HostForm()) || Destroying(&p_) || IsIconic(OwnerWnd())) return UpdateState::Hide;
    // A form whose redraw is locked lacks WS_VISIBLE for the while, and shows all the same: its
    // shadow stays as it is (hidden and shown again, it could come up over the form).
    if (p_.RedrawLocked() && p_.HostForm()->Visible()) return UpdateState::Wait;
    if (!IsWindowVisible(OwnerWnd())) return UpdateState::Hide;
    return UpdateState::Go;
  }

  // The button under the mouse turns hot (a user button shows its hint) as on the form itself.
  void SetOwnerHotButton(int hitCode) override { p_.FormCaptionButtons().SetHotButton(hitCode, true); }

  int OwnerCaptionHeight(bool useExt) const override { return p_.FormFrame().CaptionHeight(useExt); }

  int OwnerMenuHeight() const override { return GetMenu(OwnerWnd()) ? GetSystemMetrics(SM_CYMENU) : 0; }

  RECT OwnerIconRect() const override { return p_.ShownTitleIconRect(); }

  // The form's own title-button rules, user buttons included, on the frame image's point (the
  // border window shows that image from its top-left corner).
  int OwnerButtonAt(POINT p) const override {
    TitleHitInput in = p_.FormCaptionButtons().TitleHitInputAt(p);
    in.P = p;
    in.HasBorderForm = false;
    const int code = TitleButtonCodeAt(in);
    return code == HTCAPTION ? 0 : code;
  }

  void RebuildOwnerImage() override { p_.BuildFormFrameImage(); }
  void StopOwnerGlows() override { p_.TitleBar.StopButtonAnimations(); }

  void OwnerCaptionDoubleClick() override {
    const ShownButtons s = ButtonsOf(*p_.HostForm());
    HWND wnd = OwnerWnd();
    if (!((s.Close && (s.EnabledMax || s.EnabledRestore)) || (!p_.HasBorder() && s.Minimized))) return;
    SendMessageW(wnd, WM_SYSCOMMAND, IsZoomed(wnd) || IsIconic(wnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
    if (TsSystemMenu* menu = p_.FormCaptionButtons().FormSystemMenu(); menu && IsWindow(wnd)) menu->UpdateItems(false);
  }

  void OwnerEndDrag(POINT screen) override { p_.EndBorderDrag(screen.x, screen.y); }
  bool OwnerModal() const override { return p_.HostForm()->Modal(); }
  bool OwnerGripAt(POINT p) const override { return p_.FormCaptionButtons().InSizeGrip(p); }
  std::optional<int> OwnerShortTitleTop() const override {
    return p_.FormFrame().ZoomedShortTitle() ? std::optional<int>(p_.FormFrame().ExtTopMargin()) : std::nullopt;
  }

  bool OwnerExtHitTest(POINT screen, LRESULT& code) override {
    if (!p_.OnExtHitTest) return false;
    TMessage message{WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)), 0};
    p_.OnExtHitTest(message);
    code = message.Result;
    return true;
  }

  bool OwnerAlphaBlend(BYTE& value) const override {
    if (!p_.HostForm()->AlphaBlend()) return false;
    value = p_.HostForm()->AlphaBlendValue();
    return true;
  }

  RECT OwnerClientInImage() const override {
    const int x = p_.FormFrame().ClientOffsetX(), y = p_.FormFrame().ClientOffsetY();
    return {x, y, x + p_.HostForm()->ClientWidth(), y + p_.HostForm()->ClientHeight()};
  }

 private:
  TsSkinProvider& p_;
};

std::unique_ptr<TacBorderOwner> MakeProviderBorderOwner(TsSkinProvider& provider) {
  return std::make_unique<TsProviderBorderOwner>(provider);
}

// ---------------------------------------------------------------------------- the window's presence

namespace {

// After a move or resize by the user, every skinned window repaints what the moving frame
// may have left on its graphic controls. The windows are gathered first: a repaint may change
// the hook's list.
void RepaintGraphicsOfSkinnedWindows() {
  std::vector<HWND> windows;
  for (TacProvider* provider : HookProviders()) {
    TForm* form = provider->FormProvider ? provider->FormProvider->HostForm() : nullptr;
    windows.push_back(form && form->HandleAllocated() ? form->Handle() : provider->Wnd);
  }
  for (HWND wnd : windows)
    if (wnd && IsWindow(wnd)) SendSkinCommandToWindow(wnd, SKC_REPAINTGRAPHICS, 0);
}

}  // namespace

// The form's region follows: with a border window the form keeps only the part below the
// caption, without one the whole frame.
bool TsSkinProvider::UpdateBorderFormPresence(bool wanted) {
  TBitmap* image = SkinData ? SkinData->CacheBitmap.get() : nullptr;
  if (wanted && Form && HasBorder() && drawNonClientArea_ && !Form->Parent() && Form->FormStyle() != fsMDIChild &&
      AllowExtBorders() && Form->HandleAllocated()) {
    if (BorderForm) return true;
    const HWND wnd = Form->Handle();
    // Fades placed over the form's own window would now lie in the wrong place.
    TitleBar.StopButtonAnimations();
    if (SpareBorder) {
      BorderForm = std::move(SpareBorder);
      BorderForm->Unpark();
    } else {
      BorderForm = std::make_unique<TacBorderForm>(MakeProviderBorderOwner(*this));
    }
    SkinData->BackgroundChanged = true;
    Frame.RegionOutOfDate();
    if (image) image->SetPixelFormat(pf32bit);
    BorderForm->UpdateBorderForm(true, 255);
    return IsWindow(wnd) != 0;
  }
  if (!BorderForm) return true;
  if (FormDestroying()) {
    BorderForm.reset();
  } else {
    BorderForm->Park();
    SpareBorder = std::move(BorderForm);
  }
  SkinData->BackgroundChanged = true;
  Frame.RegionOutOfDate();
  if (image) image->SetPixelFormat(pf24bit);
  return true;
}

void TsSkinProvider::BorderMessageBefore(const TMessage& message) {
  if (EndsButtonFades(message)) TitleBar.StopButtonAnimations();
  if (message.Msg == WM_DESTROY) BorderForm.reset();
}

// A top-level form with a frame has its border window from its window's making on, whether a
// skin is on or not: made before the form's own window reaches the display, it lies under the
// form there, and a skin's extended frame later only gives it its picture.
bool TsSkinProvider::WantsBorderWindow() const {
  return Form && HasBorder() && !Form->Parent() && Form->FormStyle() != fsMDIChild && !FormDestroying();
}

void TsSkinProvider::SpareBorderMessage(const TMessage& message) {
  if (message.Msg == WM_DESTROY || message.Msg == WM_NCDESTROY) {
    SpareBorder.reset();
    return;
  }
  if (!SpareBorder && !BorderForm && WantsBorderWindow()) {
    SpareBorder = std::make_unique<TacBorderForm>(MakeProviderBorderOwner(*this));
    SpareBorder->Park();
  }
  if (SpareBorder && message.Msg == WM_WINDOWPOSCHANGED &&
      (reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_HIDEWINDOW))
    SpareBorder->Hide();
}

void TsSkinProvider::BorderFollowsMove(const TMessage& message) {
  if (message.Msg != WM_WINDOWPOSCHANGING || !Form || !Form->HandleAllocated()) return;
  if (TacBorderForm* border = BorderForm ? BorderForm.get() : SpareBorder.get())
    border->OwnerMoving(*reinterpret_cast<const WINDOWPOS*>(message.LParam));
}

void TsSkinProvider::FollowZoomedShortTitle() {
  if (!Frame.UpdateZoomedShortTitle()) return;
  // The caption, the region and the menu line's place change with it.
  SkinData->BackgroundChanged = true;
  RebuildTitle = true;
  MenuLine.CountRowsAgain();
  if (FormShowing() && drawNonClientArea_ && HasBorder() && !ShowAnimating && !SkinChangeAnimating)
    SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
}

void TsSkinProvider::BorderMessageAfter(const TMessage& message) {
  if (message.Msg == WM_WINDOWPOSCHANGED) FollowZoomedShortTitle();
  if (!BorderForm) return;
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_SIZING:
    case CM_ACTIVATE: BorderForm->UpdateBorderForm(false, 255); return;
    case WM_NCACTIVATE: BorderForm->UpdateBorderForm(true, 255); return;
    case WM_ACTIVATE:
      if (LOWORD(message.WParam) != WA_INACTIVE) BorderForm->OwnerActivated();
      return;
    case WM_EXITSIZEMOVE:
      RepaintGraphicsOfSkinnedWindows();
      if (BorderForm && Form->Modal()) BorderForm->UpdateBorderForm(false, 255);
      return;
  }
}
