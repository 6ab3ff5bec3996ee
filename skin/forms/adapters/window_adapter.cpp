#include "skin/forms/adapters/window_adapter.h"

#include <algorithm>

#include "framework/controls/application.h"
#include "framework/controls/controls.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/common_wndproc.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/textures.h"
#include "skin/forms/adapters/adapter_lifetime.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/procedure_link.h"
#include "skin/forms/adapters/window_relays.h"

bool DialogAdaptMode = false;

namespace {

// Set on a window whose adapter left while another subclass sat on top of ours: our procedure
// is still in the chain and forwards to the procedure kept here.
constexpr wchar_t kOrphanedProcProperty[] = L"ACSBSC.PREV";

LRESULT CALLBACK AdapterWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* adapter = static_cast<TacMainWnd*>(GetPropW(wnd, kAdapterProperty));
  if (!adapter || adapter->Detached) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(wnd, kOrphanedProcProperty));
    if (msg == WM_NCDESTROY) RemovePropW(wnd, kOrphanedProcProperty);
    return previous ? CallWindowProcW(previous, wnd, msg, wParam, lParam) : DefWindowProcW(wnd, msg, wParam, lParam);
  }
  AdapterMessageScope running;
  TMessage message{msg, wParam, lParam, 0};
  adapter->AdapterWndProc(message);
  return message.Result;
}

// Counts the skin's own namings of visual styles running: the WM_THEMECHANGED they send (to the
// window and, on some systems, to its children) is no naming of the program's.
int skinNamingStyles = 0;

void NameVisualStyle(HWND wnd, const wchar_t* names) {
  ++skinNamingStyles;
  SetWindowThemeBound(wnd, names, names);
  --skinNamingStyles;
}

bool OwnProcedureInstalled(HWND wnd) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) == AdapterWindowProc;
}

bool SkinOfManager(const TMessage& message, TsSkinManager* manager) {
  return message.LParam == reinterpret_cast<LPARAM>(manager);
}

}  // namespace

TacMainWnd::TacMainWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : Wnd(wnd), SkinManager(manager) {
  if (skinData) {
    SkinData = skinData;
    if (!SkinManager) SkinManager = skinData->SkinManager();
  } else {
    OwnsSkinData = true;
    ownSkinData_ = std::make_unique<TsCommonData>(nullptr, true);
    SkinData = ownSkinData_.get();
    if (manager) SkinData->SetSkinManager(manager);
  }
  if (SkinData->SkinSection().empty() || SkinData->SkinSection() == "UNKNOWN") SkinData->SetSkinSection(section);
  DialogMode = DialogAdaptMode;
}

TacMainWnd::~TacMainWnd() { LetGo(); }

void TacMainWnd::LetGo() {
  // Without the standard look: a descendant's RestoreStdLook is out of reach from the
  // destructor, and a window that goes away needs none.
  if (!Detached) {
    GiveWindowBack();
    GiveOpaqueBack();
  }
  Detached = true;
  if (link_) link_->Drop();
}

TControl* TacMainWnd::FrameworkTarget() const {
  auto* control = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
  // A form's own skin data is its provider's: the form is the framework control of the window.
  if (!control && SkinData->OwnerObject) control = efir::FindControl(Wnd);
  return control && control->HandleAllocated() && control->Handle() == Wnd ? control : nullptr;
}

void TacMainWnd::GiveWindowBack() {
  if (link_) {
    // A framework control outlives none of its windows: while the window lives, so does it.
    // A procedure put on top of ours keeps ours, now passing on.
    if (IsWindow(Wnd)) link_->GiveBack();
    else link_->Drop();
  }
  if (!IsWindow(Wnd)) return;
  if (!link_) {
    if (OwnProcedureInstalled(Wnd)) SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PrevWndProc));
    else if (PrevWndProc) SetPropW(Wnd, kOrphanedProcProperty, reinterpret_cast<HANDLE>(PrevWndProc));
  }
  RemovePropW(Wnd, kAdapterProperty);
  // A visual style the program named since is its own and stays; else the window's style comes
  // back. (A name the program gave before the skin cannot be read back: it is lost.)
  if (styleBlanked_) NameVisualStyle(Wnd, nullptr);
  styleBlanked_ = false;
}

void TacMainWnd::Attach(bool) {
  if (SkinData->SkinSection() != "DIALOG") {
    NameVisualStyle(Wnd, L" ");
    styleBlanked_ = true;
  }
  LookApplied = false;
  ReadWindowText();
  HookWindow();
  // The adapter paints the control's whole area: the framework must not erase it first.
  if (TControl* owner = SkinData->OwnerControl) {
    ownOpaque_ = owner->ControlStyle() & csOpaque;
    owner->SetControlStyle(owner->ControlStyle() | csOpaque);
  }
}

void TacMainWnd::GiveOpaqueBack() {
  TControl* owner = SkinData->OwnerControl;
  if (!owner || efir::Destroying(owner)) return;
  // Cleared meanwhile, the bit is the program's: only the adapter's own setting is given back.
  if (!(owner->ControlStyle() & csOpaque)) return;
  const TControlStyle others = owner->ControlStyle() & ~static_cast<TControlStyle>(csOpaque);
  owner->SetControlStyle(ownOpaque_ ? others | csOpaque : others);
}

void TacMainWnd::HookWindow() {
  Scrolling = false;
  // A window whose earlier adapter is still linked deeper in its chain would see every
  // message twice: it is left as it is.
  if (GetPropW(Wnd, kOrphanedProcProperty) || GetPropW(Wnd, kAdapterProperty)) {
    Detached = true;
    return;
  }
  SetPropW(Wnd, kAdapterProperty, this);
  if (TControl* target = FrameworkTarget()) {
    // The link is ended before this adapter is freed: its handler never outlives it.
    link_ = std::make_unique<TProcedureLink>(*target, [this](TMessage& message) {
      AdapterMessageScope running;
      AdapterWndProc(message);
    });
    return;
  }
  PrevWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AdapterWindowProc)));
}

void TacMainWnd::Detach(bool frameChanged) {
  if (Detached) return;
  Detached = true;
  GiveWindowBack();
  RestoreStdLook();
  GiveOpaqueBack();
  if (IsWindowVisible(Wnd)) RefreshWindowFrame(Wnd, frameChanged);
}

LRESULT TacMainWnd::ForwardToReplacedWndProc(TMessage& message) {
  if (link_) {
    // The replaced procedure may free this adapter: nothing of it is touched afterwards.
    message.Result = 0;
    link_->Forward(message);
    return message.Result;
  }
  message.Result = PrevWndProc ? CallWindowProcW(PrevWndProc, Wnd, message.Msg, message.WParam, message.LParam) : 0;
  return message.Result;
}

LRESULT TacMainWnd::Forward(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  return ForwardToReplacedWndProc(message);
}

TsSkinManager* TacMainWnd::Manager() const { return SkinManager ? SkinManager : SkinData->SkinManager(); }

bool TacMainWnd::SkinActive() const {
  TsSkinManager* manager = Manager();
  return manager && manager->LoadedSkin.Active;
}

void TacMainWnd::ReadWindowText() { WindowText = WindowTextWide(Wnd); }

void TacMainWnd::ReadWindowPlacement() {
  GetWindowRect(Wnd, &WindowRect);
  ParentWnd = GetParent(Wnd);
  ParentRect = {};
  if (ParentWnd) GetWindowRect(ParentWnd, &ParentRect);
  WindowSize = {WindowRect.right - WindowRect.left, WindowRect.bottom - WindowRect.top};
  WindowPos = {WindowRect.left, WindowRect.top};
  if (ParentWnd) ScreenToClient(ParentWnd, &WindowPos);
}

void TacMainWnd::AdapterWndProc(TMessage& message) {
  TsCommonData& d = *SkinData;
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      d.ReleaseOwnGlow();
      ForwardToReplacedWndProc(message);
      Detach(false);
      return;
    case WM_UPDATEUISTATE:
      return;
    case WM_SIZE:
      d.BackgroundChanged = true;
      break;
    case WM_SETTEXT:
      ForwardToReplacedWndProc(message);
      ReadWindowText();
      return;
    case WM_MOUSEMOVE:
      if (TsSkinManager* manager = TsSkinManager::DefaultManager(); manager && IsWindowEnabled(Wnd))
        SetHotWindow(*manager, Wnd);
      break;
    case WM_PRINT:
      message.Result = SendMessageW(Wnd, WM_PAINT, message.WParam, message.LParam);
      return;
    case WM_THEMECHANGED:
      // The program named a visual style for the window: it is the program's from now on.
      if (skinNamingStyles == 0) styleBlanked_ = false;
      break;
  }
  // A new skin is announced while the manager is still marked inactive, and a removal once it
  // is marked so: the window must still take its standard look back.
  const bool announced = message.Msg == SM_ALPHACMD && (SkinSubCommand(message.WParam) == SKC_NEWSKIN ||
                                                        SkinSubCommand(message.WParam) == SKC_REMOVESKIN);
  if (!(SkinActive() || announced) || message.Msg != SM_ALPHACMD) {
    ForwardToReplacedWndProc(message);
    return;
  }
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN:
    case SKC_REMOVESKIN:
    case SKC_REFRESH:
      if (!SkinOfManager(message, Manager())) break;
      // The framework's walk does not enter an adapted window: its children hear it from here.
      RelaySkinMessageToChildren(dynamic_cast<TWinControl*>(d.OwnerControl), Wnd, message);
      if (SkinSubCommand(message.WParam) == SKC_REMOVESKIN) {
        RestoreStdLook();
        break;
      }
      UpdateSkinIndexes(d);
      if (SkinSubCommand(message.WParam) == SKC_NEWSKIN) break;
      d.SetUpdating(false);
      SendMessageW(Wnd, WM_PAINT, 0, 0);
      return;
    case SKC_PARENTUPDATED:
      if (!d.Updating) break;
      if (d.ParentUpdateEnded()) RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
      return;
    case SKC_ISSKINNED:
    case SKC_ISUPDATING:
      AnswerSkinState(message);
      return;
    case SKC_ISBGVARYING:
      if (d.OwnerControl && SkinCommandHandler(message, &d)) return;
      break;
    case SKC_GETBGCOLOR:
      if (ForwardToReplacedWndProc(message) == 0) message.Result = d.BackgroundColor(false, Wnd);
      return;
    case SKC_PREPARECACHE:
      RenderWindowBackgroundCache(d, Wnd, false);
      break;
    case SKC_GETBGINFO:
      d.FillBackgroundInfo(*reinterpret_cast<BackgroundInfo*>(message.LParam), false, Wnd);
      return;
    case SKC_GETAPPLICATION:
      message.Result = reinterpret_cast<LRESULT>(&Application);
      return;
  }
  ForwardToReplacedWndProc(message);
}

bool TacMainWnd::AnswerSkinState(TMessage& message) const {
  if (message.Msg != SM_ALPHACMD) return false;
  switch (SkinSubCommand(message.WParam)) {
    case SKC_ISSKINNED: message.Result = 1; return true;
    case SKC_ISUPDATING: message.Result = SkinData->Updating; return true;
  }
  return false;
}

TBitmap& TacMainWnd::SizedCache() {
  TsCommonData& d = *SkinData;
  if (!d.CacheBitmap) d.CacheBitmap = NewBitmap24(1, 1);
  if (d.CacheBitmap->PixelFormat() != pf24bit) d.CacheBitmap->SetPixelFormat(pf24bit);
  d.CacheBitmap->SetSize(WindowSize.cx, WindowSize.cy);
  return *d.CacheBitmap;
}

void TacMainWnd::PaintThroughCache(const TMessage& message, const std::function<void(TBitmap&)>& draw,
                                   int firstColumn) {
  ReadWindowPlacement();
  PAINTSTRUCT ps;
  const bool ownPaint = message.Msg == WM_PAINT;
  if (ownPaint) BeginPaint(Wnd, &ps);
  TsCommonData& d = *SkinData;
  d.Updating = d.IsUpdating();
  if (!d.Updating && WindowSize.cx > 0 && WindowSize.cy > 0) {
    PaintGuarded([&] {
      TBitmap& cache = SizedCache();
      draw(cache);
      HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : GetDC(Wnd);
      BitBlt(dc, firstColumn, 0, WindowSize.cx - firstColumn, WindowSize.cy, cache.Canvas().Handle(),
             firstColumn, 0, SRCCOPY);
      if (!message.WParam) ReleaseDC(Wnd, dc);
    });
  }
  if (ownPaint) EndPaint(Wnd, &ps);
}

void TacMainWnd::PaintOnErase() {
  InvalidateRect(Wnd, nullptr, TRUE);
  ValidatePaint();
}

void TacMainWnd::ValidatePaint() {
  PAINTSTRUCT ps;
  BeginPaint(Wnd, &ps);
  EndPaint(Wnd, &ps);
}

TacMainWnd* AdapterOfWindow(HWND wnd) {
  auto* adapter = static_cast<TacMainWnd*>(GetPropW(wnd, kAdapterProperty));
  return adapter && !adapter->Detached ? adapter : nullptr;
}

void UnhookWindowAdapter(bool freeIt, bool frameChanged, std::unique_ptr<TacMainWnd>& adapter) {
  if (!adapter) return;
  adapter->Detach(frameChanged);
  if (freeIt) adapter.reset();
}

void RefreshWindowFrame(HWND wnd, bool frameChanged) {
  if (frameChanged)
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  else
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

LRESULT NotifyTopWindowOfChange(HWND wnd) { return SendSkinCommandToWindow(TopParentWindow(wnd), SKC_CONTROLCHANGED, 0); }

bool BorderHasStateImages(const TsCommonData& skinData) {
  TsSkinManager* manager = skinData.SkinManager();
  if (!manager || skinData.SectionIndex < 0 || !MaskIndexValid(manager, skinData.BorderMaskIndex)) return false;
  return manager->Masks[static_cast<size_t>(skinData.BorderMaskIndex)].ImageCount > 1;
}

void RenderWindowBackgroundCache(TsCommonData& skinData, HWND wnd, bool flat) {
  if (!wnd || !skinData.BackgroundChanged) return;
  RECT r;
  GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  CacheSourceInfo behind;
  WindowParentCacheInfo(wnd, behind);
  if (!skinData.CacheBitmap) skinData.CacheBitmap = NewBitmap24(w, h);
  skinData.CacheBitmap->SetSize(w, h);
  TsSkinManager* manager = skinData.SkinManager();
  const TColor border = manager ? manager->LoadedSkin.BorderColor : 0xFF00FF;
  HWND parent = GetParent(wnd);
  POINT at{r.left, r.top};
  const bool placed = parent && ScreenToClient(parent, &at);
  if (flat && border != 0xFF00FF) {
    HDC dc = skinData.CacheBitmap->Canvas().Handle();
    FillRectSolid(dc, {0, 0, w, h}, clWindow);
    RECT frame{0, 0, w, h};
    int width = 1;
    DrawColorFrame(dc, frame, border, border, width);
  } else {
    if (!placed) return;
    if (SectionIndexValid(manager, skinData.SectionIndex))
      RenderControlItem(skinData, behind, true, skinData.HasFocus || skinData.MouseOver ? 1 : 0, {0, 0, w, h}, at,
                        skinData.CacheBitmap.get(), !flat);
    else  // a section the skin lacks lets the parent show through
      CopyBackgroundBehind(*skinData.CacheBitmap, {0, 0, w, h}, behind, at);
  }
  // A disabled control is blended with what lies behind it.
  if (skinData.OwnerControl && !skinData.OwnerControl->Enabled() && placed)
    ApplyDisabledWindowLook(*skinData.CacheBitmap, behind, at);
  skinData.BackgroundChanged = false;
}

void RestoreAdapterCorners(TsCommonData& skinData, int state, const TacMainWnd& adapter) {
  TsSkinManager* manager = skinData.SkinManager();
  TBitmap* cache = skinData.CacheBitmap.get();
  if (!manager || adapter.DialogMode || !MaskIndexValid(manager, skinData.BorderMaskIndex) || !cache) return;
  const int w = cache->Width(), h = cache->Height();
  if (w <= 1 || h <= 1) return;
  CacheSourceInfo behind;
  WindowParentCacheInfo(adapter.Wnd, behind);
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(skinData.BorderMaskIndex)];
  RECT frame = mask.R;
  int count = mask.ImageCount, rows = mask.MaskType + 1;
  TBitmap* sourceBitmap = mask.Image ? mask.Image.get() : manager->MasterBitmap.get();
  if (mask.Image && count == 0) {
    count = 3;
    rows = 2;
    frame = {0, 0, mask.Image->Width(), mask.Image->Height()};
  }
  if (count <= 0 || rows <= 0) return;
  state = std::clamp(state, 0, count - 1);
  const int cellW = (frame.right - frame.left) / count, cellH = (frame.bottom - frame.top) / rows;
  const int sx = frame.left + state * cellW, sy = frame.top;
  PixelRows source = RowsOf(sourceBitmap), target = RowsOf(cache), parent = RowsOf(behind.Bitmap);
  if (!source || !target) return;
  const TColor fill = ColorToRGB(behind.FillColor);
  auto corner = [&](int cornerW, int cornerH, bool right, bool bottom) {
    for (int y = 0; y < cornerH; ++y)
      for (int x = 0; x < cornerW; ++x) {
        const int srcX = sx + (right ? cellW - cornerW + x : x), srcY = sy + (bottom ? cellH - cornerH + y : y);
        const int dx = right ? w - cornerW + x : x, dy = bottom ? h - cornerH + y : y;
        if (!source.Contains(srcX, srcY) || !target.Contains(dx, dy)) continue;
        if (!PixelIs(source.At(srcX, srcY), 0xFF00FF)) continue;
        if (behind.Ready && parent) {
          const int px = dx + adapter.WindowPos.x + behind.X, py = dy + adapter.WindowPos.y + behind.Y;
          if (!parent.Contains(px, py)) continue;
          SetPixelColor(target.At(dx, dy), PixelColor(parent.At(px, py)));
        } else {
          SetPixelColor(target.At(dx, dy), fill);
        }
      }
  };
  corner(mask.WL, mask.WT, false, false);
  corner(mask.WL, mask.WB, false, true);
  corner(mask.WR, mask.WB, true, true);
  corner(mask.WR, mask.WT, true, false);
}
