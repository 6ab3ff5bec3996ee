/*
 * Skins a windowless speed button by putting ButtonWndProc in front of the button's own procedure
 * through a TProcedureLink. ButtonWndProc answers the skin commands of its own manager, paints
 * WM_PAINT from a cache that PrepareCache rebuilds on every paint, and marks the hot state on
 * mouse enter and leave; anything it does not consume goes on through Forward. A private
 * ControlWatch component is told when the control is freed and sets Detached, and the destructor
 * gives the procedure back only while the control still lives. TacGraphItem owns a graphic
 * control's skin data and its handler, and frees the handler first.
 */
#include "skin/forms/controls/speed_button_handler.h"

#include <algorithm>

#include "framework/controls/application.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/speed_button.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/controls/bit_btn_layout.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/common_wndproc.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/adapter_host.h"
#include "skin/forms/controls/speed_button_layout.h"

namespace {

// The same flags measure the caption and draw it, so the drawn lines match the measured size.
constexpr UINT kWrappedText = DT_EXPANDTABS | DT_WORDBREAK;

// Measures in a box 255 pixels wide, so a longer caption wraps and grows in height, not width. An
// empty caption gives 0 x 0, which the layout reads as no caption.
SIZE CaptionSize(TCanvas& canvas, const std::string& caption) {
  if (caption.empty()) return {};
  const RECT r = MeasureTextOnDC(canvas.Handle(), caption, {0, 0, 255, 0}, DT_CALCRECT | kWrappedText);
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace

// A component with no owner that registers for the control's free notification. On opRemove of
// that control it sets the handler's Detached.
class TacSpeedButtonHandler::ControlWatch : public TComponent {
 public:
  explicit ControlWatch(TacSpeedButtonHandler& handler) : TComponent(nullptr), handler_(handler) {
    FreeNotification(handler.Control);
  }
  // Unregisters only while the control lives; once Detached is set the control is gone and must
  // not be touched.
  ~ControlWatch() override {
    if (!handler_.Detached) RemoveFreeNotification(handler_.Control);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == handler_.Control) handler_.Detached = true;
  }

 private:
  TacSpeedButtonHandler& handler_;
};

TacSpeedButtonHandler::TacSpeedButtonHandler(TControl* control, TsCommonData* skinData, TsSkinManager* manager,
                                             const std::string& section)
    : Control(control), SkinManager(manager ? manager : skinData->SkinManager()), SkinData(skinData) {
  // Only an empty or "UNKNOWN" section is replaced by `section`; any other section the skin data
  // already holds is kept.
  if (SkinData->SkinSection().empty() || SkinData->SkinSection() == "UNKNOWN") SkinData->SetSkinSection(section);
  // While procedure_ lives, the button's messages reach ButtonWndProc first.
  procedure_ = std::make_unique<TProcedureLink>(*Control, [this](TMessage& m) { ButtonWndProc(m); });
  watch_ = std::make_unique<ControlWatch>(*this);
}

TacSpeedButtonHandler::~TacSpeedButtonHandler() {
  // Always given back while the control lives: a procedure left pointing at a freed handler
  // would crash the button.
  if (!Detached) procedure_->GiveBack();
  // The watch goes before SkinManager is cleared; its destructor still reads Detached and Control.
  watch_.reset();
  Detached = true;
  SkinManager = nullptr;
}

// Hands the message to the procedure that was in place before the handler or, when that does not
// take it, to the control's WndProc. Only LParam and Result come back to the caller's message.
LRESULT TacSpeedButtonHandler::Forward(TMessage& message) {
  TMessage copy{message.Msg, message.WParam, message.LParam, 0};
  // Called through a copy: what the button does with the message may free this handler, and
  // with it the procedure that is running.
  if (!procedure_->Forward(copy)) Control->WndProc(copy);
  message.LParam = copy.LParam;
  message.Result = copy.Result;
  return copy.Result;
}

bool TacSpeedButtonHandler::OwnManager(const TMessage& message) const {
  // Skin commands carry their manager in LParam; a null SkinManager matches none.
  return SkinManager && message.LParam == reinterpret_cast<LPARAM>(SkinManager);
}

int TacSpeedButtonHandler::ButtonState() const {
  // A down or exclusive speed button counts as pressed (2) whatever the mouse does; any other
  // control is only hot (1) or normal (0).
  if (auto* button = dynamic_cast<TSpeedButton*>(Control))
    if (button->State() == bsDown || button->State() == bsExclusive) return 2;
  return SkinData->HotState() ? 1 : 0;
}

// Order matters: parent background, face and corners first, then caption, then glyph, and the
// disabled blend last so it dims all of them.
bool TacSpeedButtonHandler::PrepareCache() {
  TsCommonData& d = *SkinData;
  d.SizeCacheBitmap();
  TBitmap& cache = *d.CacheBitmap;
  cache.Canvas().Font().Assign(Control->Font());
  BackgroundInfo info;
  QueryParentBackground(info, Control->Parent(), false);
  // With an empty picture behind there is nothing to render over. The early return keeps the old
  // cache and leaves BackgroundChanged set.
  if (info.Kind == BG_BITMAP && info.Bitmap && info.Bitmap->Width() == 0) return false;
  CacheSourceInfo behind;
  BackgroundInfoToCacheInfo(info, behind);
  const int state = ButtonState();
  const int w = Control->Width(), h = Control->Height();
  // The button's Left and Top are its offset into the parent's background, so the face lines up
  // with what is behind it.
  RenderControlItem(d, behind, true, state, {0, 0, w, h}, {Control->Left(), Control->Top()}, &cache, true);
  RestoreCorners(d, state);
  auto* button = dynamic_cast<TSpeedButton*>(Control);
  const std::string caption = Control->Caption();
  SpeedButtonMetrics m;
  m.Button = {w, h};
  m.Text = CaptionSize(cache.Canvas(), caption);
  m.HasCaption = !caption.empty();
  m.Pressed = state == 2;
  if (button) {
    m.Layout = button->Layout();
    m.Margin = button->Margin();
    m.Spacing = button->Spacing();
    // The glyph holds NumGlyphs images side by side. A glyph 64 wide with 4 images gives one image
    // 16 wide.
    if (!button->Glyph().Empty()) m.Glyph = {button->Glyph().Width() / button->NumGlyphs(), button->Glyph().Height()};
  }
  const RECT glyph = SpeedButtonGlyphRect(m);
  if (!caption.empty()) {
    SetBkMode(cache.Canvas().Handle(), TRANSPARENT);
    const UINT flags = kWrappedText | AlignmentDrawTextFlags(taLeftJustify);
    // DT_SINGLELINE is cleared so the caption wraps the way CaptionSize measured it.
    WriteSkinText(cache.Canvas(), caption, true, SpeedButtonCaptionRect(m, glyph), flags & ~DT_SINGLELINE, d, state != 0);
  }
  if (button && !button->Glyph().Empty()) {
    TBitmap& picture = button->Glyph();
    // Changes the button's own glyph: a device-dependent picture becomes 24-bit before drawing.
    if (picture.PixelFormat() == pfDevice) picture.SetPixelFormat(pf24bit);
    // A single 32-bit image is drawn through TPNGGraphic as it is. All other glyphs go through
    // DrawGlyphEffects, which is given the state, enabled flag and Down.
    if (button->NumGlyphs() == 1 && picture.PixelFormat() == pf32bit) {
      TPNGGraphic png;
      png.Assign(picture);
      cache.Canvas().Draw(glyph.left, glyph.top, png);
    } else {
      DrawGlyphEffects(&picture, &cache, glyph, button->NumGlyphs(), Control->Enabled(), 0, state, 0,
                       button->Down() ? 1 : 0);
    }
  }
  // A disabled button is blended over the parent's cache at the button's position.
  if (!Control->Enabled()) {
    CacheSourceInfo parent;
    d.ParentCacheInfo(parent);
    ApplyDisabledLook(&cache, dkBlended, Control->Parent(), parent, {Control->Left(), Control->Top()});
  }
  d.BackgroundChanged = false;
  return true;
}

// A null DC draws nothing. The DC's state is restored afterwards, and the whole cache is copied at
// the origin.
void TacSpeedButtonHandler::Paint(HDC dc) {
  if (!dc) return;
  efir::gdi::SavedState saved(dc);
  PaintGuarded([&] {
    PrepareCache();
    RestoreCorners(*SkinData, 0);
    BitBlt(dc, 0, 0, Control->Width(), Control->Height(), SkinData->CacheBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
  });
}

void TacSpeedButtonHandler::ButtonWndProc(TMessage& message) {
  TsCommonData& d = *SkinData;
  auto repaintVisible = [&] {
    if (Control->Visible()) Control->Repaint();
  };
  // SKC_NEWSKIN and SKC_REFRESH for this manager are consumed, so the button never sees them.
  // SKC_REMOVESKIN is handled and still forwarded, and it is skipped while the control is being
  // destroyed. SKC_REPAINTGRAPHICS repaints and forwards. Commands of other managers only go on to
  // the button.
  if (message.Msg == SM_ALPHACMD) {
    switch (SkinSubCommand(message.WParam)) {
      case SKC_NEWSKIN:
        if (!OwnManager(message)) break;
        SkinCommandHandler(message, &d);
        return;
      case SKC_REMOVESKIN:
        if (OwnManager(message) && !(Control->ComponentState() & csDestroying)) {
          SkinCommandHandler(message, &d);
          repaintVisible();
        }
        break;
      case SKC_REFRESH:
        if (!OwnManager(message)) break;
        SkinCommandHandler(message, &d);
        repaintVisible();
        return;
      case SKC_PARENTUPDATED:
        // Consumed only while the skin data is updating; otherwise it is passed on.
        if (!d.IsUpdating()) break;
        d.SetUpdating(false);
        Control->Repaint();
        return;
      case SKC_ISSKINNED:
        message.Result = 1;
        return;
      case SKC_REPAINTGRAPHICS:
        d.Updating = false;
        d.BackgroundChanged = true;
        Control->Repaint();
        break;
      case SKC_GETAPPLICATION:
        message.Result = reinterpret_cast<LRESULT>(&Application);
        return;
    }
    Forward(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      // The DC comes from WParam, so a WM_PAINT with WParam 0 draws nothing and is not forwarded.
      Paint(reinterpret_cast<HDC>(message.WParam));
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      // MouseOver is set before forwarding, so the repaint shows the new hot state.
      d.MouseOver = message.Msg == CM_MOUSEENTER;
      // Kept in a local: forwarding may free this handler, and the repaint must not go through it.
      TControl* control = Control;
      Forward(message);
      control->Repaint();
      return;
    }
  }
  Forward(message);
}

// ---- graphic items of the control adapter

TacGraphItem::TacGraphItem() : SkinData(std::make_unique<TsCommonData>(nullptr, true)) {
  // The item owns this skin data; the handler only points into it.
  SkinData->ControlKind = ckAdapted;
}

TacGraphItem::~TacGraphItem() {
  // The handler first: it paints from the skin data while it lets go.
  Handler.reset();
}

void TacGraphItem::HookGraphicControl(TControl* control, TsSkinManager* manager) {
  // A null control or one tagged -98 gets no handler.
  if (!control || control->Tag() == -98) return;
  Ctrl = control;
  SkinData->OwnerControl = control;
  if (manager) SkinData->SetSkinManager(manager);
  // A null `manager` leaves the handler to take the skin data's manager.
  Handler = std::make_unique<TacSpeedButtonHandler>(control, SkinData.get(), manager, SkinData->SkinSection());
}
