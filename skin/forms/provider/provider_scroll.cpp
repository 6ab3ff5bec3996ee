// The skinned form's own scroll bars (provider_scroll.h).
#include "skin/forms/provider/provider_scroll.h"

#include <commctrl.h>

#include "framework/controls/forms.h"

#include "framework/graphics/gdi.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/scroll/scroll_paint.h"
#include "skin/forms/adapters/scroll_wnd.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_frame.h"

namespace {

// The adapter shares the provider's skin state, and the provider answers for the form: the
// refresh, the updating question and the parent's notice reach it after the adapter's own
// step, and the removal of the skin (it frees this adapter) and the request to bring the
// picture up to date go to it untouched.
class TacFormScrollWnd : public TacScrollWnd {
 public:
  TacFormScrollWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section,
                   const TacFormFrame& frame)
      : TacScrollWnd(wnd, skinData, manager, section), formFrame_(frame) {}

  // The form's picture holds the extended frame round the window when it has a border window.
  std::optional<POINT> BarBackgroundOrigin() const override {
    TsSkinManager* manager = Manager();
    if (!formFrame_.BorderWindow() || !manager) return POINT{0, 0};
    return POINT{formFrame_.ExtSideMargin() + manager->ExtBorderMargins.left,
                 formFrame_.ExtTopMargin() + manager->ExtBorderMargins.top};
  }

  // The provider paints the form's frame, and the form reads its bar bits as it keeps its
  // scroll position: without them it would scroll back to the start.
  bool OwnFramePaintMayDrawSystemBars() const override { return false; }

  void AdapterWndProc(TMessage& message) override {
    if (message.Msg == WM_PRINT && !Detached && SkinActiveFor(SkinData, false)) return PrintWithBars(message);
    if (message.Msg != SM_ALPHACMD || Detached || !SkinActiveFor(SkinData, false))
      return TacScrollWnd::AdapterWndProc(message);
    const bool own = message.LParam == reinterpret_cast<LPARAM>(Manager());
    switch (SkinSubCommand(message.WParam)) {
      case SKC_REFRESH:
        if (own) {
          UpdateSkinIndexes(*SkinData);
          SkinData->BackgroundChanged = true;
        }
        break;
      case SKC_PARENTUPDATED:
        if (SkinData->ParentUpdateEnded())
          RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        break;
      case SKC_ISUPDATING:
      case SKC_REMOVESKIN:
      case SKC_PREPARECACHE:  // the base's cache routine would paint a plain item over the picture
        break;
      default:
        return TacScrollWnd::AdapterWndProc(message);
    }
    // Nothing of this adapter is touched after this: the provider may have freed it.
    ForwardToReplacedWndProc(message);
  }

 private:
  // The provider prints the form, frame and client (a window's print as its paint would put
  // the client at the corner without the frame); the bars go over it where the window lies in
  // the print.
  void PrintWithBars(TMessage& message) {
    ForwardToReplacedWndProc(message);
    auto* dc = reinterpret_cast<HDC>(message.WParam);
    if (!dc) return;
    efir::gdi::SavedState saved(dc);
    const POINT window = formFrame_.WindowInFrame();
    OffsetViewportOrgEx(dc, window.x, window.y, nullptr);
    PaintScrollBars(dc, -1);
  }

  const TacFormFrame& formFrame_;
};

}  // namespace

void TacFormScrollBars::Update() {
  TForm* form = host_.HostForm();
  if (host_.HostDestroying() || !form || !form->HandleAllocated() || !form->AutoScroll()) return;
  HWND wnd = form->Handle();
  TsCommonData* data = host_.FormSkinData();
  if (SkinActiveFor(data, false)) {
    SetFlatScrollBars(wnd, false);
    if (scrollWnd_ && scrollWnd_->Detached) scrollWnd_.reset();
    if (!scrollWnd_) scrollWnd_ = AttachAdapter<TacFormScrollWnd>(wnd, data, host_.Manager(), "FORM", true, host_.FormFrame());
  } else {
    Free();
    SetFlatScrollBars(wnd, true);
  }
}

void TacFormScrollBars::Free() {
  if (!scrollWnd_) return;
  // The window recomputes its frame: the system's bars take their room back.
  scrollWnd_->Detach(true);
  scrollWnd_.reset();
}

const TacScrollBar* TacFormScrollBars::OwnScrollBar(int kind) const {
  if (!scrollWnd_ || scrollWnd_->Detached) return nullptr;
  const TacScrollBar* bar = scrollWnd_->Bar(kind);
  return bar && bar->Visible ? bar : nullptr;
}

bool TacFormScrollBars::InScrollCorner(POINT p, POINT origin) const {
  const TacScrollBar* horz = OwnScrollBar(SB_HORZ);
  if (!horz || !OwnScrollBar(SB_VERT)) return false;
  const RECT h = scrollWnd_->BarRect(*horz), v = scrollWnd_->BarRect(*scrollWnd_->VertBar);
  const RECT corner{h.right - origin.x, h.top - origin.y, v.right - origin.x, h.bottom - origin.y};
  return PtInRect(&corner, p);
}

int TacFormScrollBars::OwnHorzBarThickness() const {
  const TacScrollBar* horz = OwnScrollBar(SB_HORZ);
  if (!horz || !host_.Skinned()) return 0;
  const RECT r = scrollWnd_->BarRect(*horz);
  return r.bottom - r.top;
}
