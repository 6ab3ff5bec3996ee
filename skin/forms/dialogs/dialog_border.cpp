// A skinned standard dialog's extended-border window: when it is made and freed, and what it
// asks of the dialog.
#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/core/messages.h"
#include "skin/forms/dialogs/dialog_wnd.h"

namespace {

// Lets the border window query and drive the dialog through TacBorderOwner. It holds only a
// reference to the dialog; SetExtendedBorders hands it to the BorderForm, which the dialog itself
// owns.
class DialogBorderOwner : public TacBorderOwner {
 public:
  explicit DialogBorderOwner(TacDialogWnd& dialog) : d_(dialog) {}

  // A destroyed dialog reports no window, so the border window has nothing to follow.
  HWND OwnerWnd() const override { return IsWindow(d_.Wnd) ? d_.Wnd : nullptr; }
  TsCommonData* OwnerSkinData() const override { return d_.SkinData; }

  // Hidden or minimized dialogs hide the border window; while the skin data is updating it waits,
  // otherwise it goes ahead.
  UpdateState OwnerUpdateState() const override {
    if (!IsWindowVisible(d_.Wnd) || IsIconic(d_.Wnd)) return UpdateState::Hide;
    return d_.SkinData->Updating ? UpdateState::Wait : UpdateState::Go;
  }

  void SetOwnerHotButton(int hitCode) override { d_.SetHotButton(hitCode, true); }
  int OwnerCaptionHeight(bool useExt) const override { return d_.CaptionHeight(useExt); }
  // Dialogs have no menu bar, so the menu band is zero high.
  int OwnerMenuHeight() const override { return 0; }
  RECT OwnerIconRect() const override { return d_.IconRect(); }
  int OwnerButtonAt(POINT p) const override { return d_.ButtonCodeAt(p); }
  void RebuildOwnerImage() override { d_.PrepareCache(); }
  void StopOwnerGlows() override { d_.StopButtonAnimations(); }

  // Ignored when neither maximize nor restore is enabled. Otherwise a zoomed or minimized dialog
  // restores and a normal one maximizes, through WM_SYSCOMMAND.
  void OwnerCaptionDoubleClick() override {
    if (!d_.MaxEnabled() && !d_.RestoreEnabled()) return;
    SendMessageW(d_.Wnd, WM_SYSCOMMAND, IsZoomed(d_.Wnd) || IsIconic(d_.Wnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
  }

  // A dialog whose owner is disabled runs modally.
  bool OwnerModal() const override {
    HWND owner = GetWindow(d_.Wnd, GW_OWNER);
    return owner && !IsWindowEnabled(owner);
  }

  // The client rectangle, placed at the dialog's client offset inside the cache picture.
  RECT OwnerClientInImage() const override {
    RECT client{};
    GetClientRect(d_.Wnd, &client);
    const int x = d_.ClientOffsetX(), y = d_.ClientOffsetY();
    return {x, y, x + client.right, y + client.bottom};
  }

 private:
  TacDialogWnd& d_;
};

}  // namespace

// Enabling with a border window already present does nothing. Both the enable and the free path
// mark the background and the region changed, and switch the cache to 32-bit with a border window
// and 24-bit without, matching the bitmaps PrepareCache creates.
void TacDialogWnd::SetExtendedBorders(bool enable) {
  TBitmap* cache = SkinData->CacheBitmap.get();
  // Only dialogs with both WS_CAPTION bits and a FrameKind other than 2 get a border window; in
  // any other case, as with enable false, an existing one is freed.
  if (enable && FrameKind != 2 && (Style & WS_CAPTION) == WS_CAPTION) {
    if (BorderForm) return;
    // Fades placed over the dialog's own window would now lie in the wrong place.
    StopButtonAnimations();
    BorderForm = std::make_unique<TacBorderForm>(std::make_unique<DialogBorderOwner>(*this));
    SkinData->BackgroundChanged = true;
    RegionChanged = true;
    if (cache) cache->SetPixelFormat(pf32bit);
    if (IsWindowVisible(Wnd)) BorderForm->UpdateBorderForm(true, 255);
    return;
  }
  if (!BorderForm) return;
  BorderForm.reset();
  SkinData->BackgroundChanged = true;
  RegionChanged = true;
  if (cache) cache->SetPixelFormat(pf24bit);
}

// Null without a border window, so the frame metric helpers use the plain frame. The manager is
// refreshed in the info on each call.
const TacBorderFormInfo* TacDialogWnd::BorderFormInfo() const {
  if (!BorderForm) return nullptr;
  borderInfo_.Manager = Manager();
  return &borderInfo_;
}

RECT TacDialogWnd::ExtMargins() const {
  TsSkinManager* manager = Manager();
  return BorderForm && manager ? manager->ExtBorderMargins : RECT{};
}

// The extra side width the extended frame adds; for example, 8 with it and 4 without gives 4.
int TacDialogWnd::ExtSideMargin() const {
  return BorderForm ? FrameBorderWidth(Wnd, BorderFormInfo(), true) - FrameBorderWidth(Wnd, BorderFormInfo(), false) : 0;
}

// The extra height above the client area: the caption's growth minus the plain frame border.
int TacDialogWnd::ExtTopMargin() const {
  return BorderForm ? CaptionHeight(true) - CaptionHeight(false) - FrameBorderWidth(Wnd, BorderFormInfo(), false) : 0;
}

// Where the window's top-left lies in the larger cache: the shadow margin plus the extended side
// and top growth.
POINT TacDialogWnd::WindowInCache() const {
  const RECT m = ExtMargins();
  return {m.left + ExtSideMargin(), m.top + ExtTopMargin()};
}

// Empty without an icon. The left edge follows the border, the skin's BILeft and the left shadow
// margin.
RECT TacDialogWnd::IconRect() const {
  if (!IconHandle) return {};
  TsSkinManager* manager = Manager();
  const RECT m = ExtMargins();
  const bool borderMode1 = BorderForm && manager && manager->LoadedSkin.BorderMode == 1;
  const int left = BorderWidth() + (manager ? manager->LoadedSkin.BILeft : 0) + m.left;
  // The small icon is centred in the top border plus caption, then moved down by the top margin
  // and, in border mode 1 with a border window, by the skin's CenterOffset.
  const int top = (FrameTopBorderWidth(Wnd, BorderFormInfo(), true) + CaptionHeight(true) - GetSystemMetrics(SM_CYSMICON)) / 2 +
                  m.top + (borderMode1 ? manager->LoadedSkin.CenterOffset : 0);
  return {left, top, left + GetSystemMetrics(SM_CXSMICON), top + GetSystemMetrics(SM_CYSMICON)};
}

// Uses the button rectangles that PaintTitleButtons stored.
int TacDialogWnd::ButtonCodeAt(POINT p) const {
  auto at = [&](const TitleButtonData& b) { return PtInRect(&b.Rect, p) != 0; };
  if (!CloseVisible()) return 0;
  if (at(ButtonClose)) return HTCLOSE;
  // Returns 0 when the close button is hidden, whatever the point. A hit on a disabled maximize or
  // minimize button also gives 0 instead of its code. A minimized dialog's minimize button counts
  // as both visible and enabled.
  if (MaxVisible() && at(ButtonMax)) return MaxEnabled() || RestoreEnabled() ? HTMAXBUTTON : 0;
  if ((MinVisible() || IsIconic(Wnd)) && at(ButtonMin)) return IsIconic(Wnd) || MinEnabled() ? HTMINBUTTON : 0;
  if (HelpVisible() && at(ButtonHelp)) return HTHELP;
  return 0;
}

// Only a WParam of -1 is resolved, and only with a border window: its hit test at the point in
// LParam replaces WParam.
void TacDialogWnd::ResolveBorderHit(TMessage& message) {
  if (!BorderForm || message.WParam != static_cast<WPARAM>(-1)) return;
  message.WParam = static_cast<WPARAM>(BorderForm->HitTest(PointOf(message.LParam)));
}
