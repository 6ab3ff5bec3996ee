/*
 * Skins the client window of an MDI form. TsMDIForm attaches a TacMDIWnd adapter to the form's
 * client window while the skin is on, and gives it the form, the form's skin data, the provider
 * and itself as owner. The adapter paints the client area and its edge from the form's frame image
 * at the client's place, or fills them with the form's background colour when that image does not
 * hold the area. It also catches tile, cascade, child creation and menu changes so that the
 * provider can rebuild the frame and the system menu.
 */
#include "skin/forms/provider/mdi_client.h"

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/controls/forms.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// The width in pixels of a WS_EX_CLIENTEDGE border: the shift of the image copy and the width of
// the filled band.
constexpr int kClientEdge = 2;
constexpr UINT kRecalcScrollBars = 0x3F;  // the MDI client works its scroll bars out again

bool HasClientEdge(HWND wnd) { return (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

}  // namespace

// ---------------------------------------------------------------------------- TacMDIWnd

TacMDIWnd::~TacMDIWnd() {
  // The pointers are only cleared, not freed.
  FormSkinData = nullptr;
  Provider = nullptr;
}

bool TacMDIWnd::FormSkinned() const { return FormSkinData && SkinActiveFor(FormSkinData, false); }

bool TacMDIWnd::MaximizedChild() const {
  TForm* child = Form ? Form->ActiveMDIChild() : nullptr;
  return child && child->HandleAllocated() && IsZoomed(child->Handle());
}

// The form's image holds the client's look: its cache is its own or the skin paints the area.
bool TacMDIWnd::ImageShared() const {
  // Also true without a reusable cache when the skin has a valid MDIAREA section.
  return FormSkinData->CacheReusable() || SectionIndexValid(Manager(), SectionIndexByName(Manager(), "MDIAREA"));
}

// The client's window rectangle is made relative to the form's window, then moved by the
// provider's shift. For example, a client at (110,150) on a form at (100,100) gives (10,50), and a
// shift of (8,8) gives (18,58). If the form has no handle, its rectangle stays zero and r keeps
// screen coordinates.
RECT TacMDIWnd::ClientRectInImage() const {
  RECT r{}, form{};
  GetWindowRect(Wnd, &r);
  if (Form && Form->HandleAllocated()) GetWindowRect(Form->Handle(), &form);
  OffsetRect(&r, -form.left, -form.top);
  // With a border window the image holds the shadow and the extended frame round the form.
  if (Provider) {
    const POINT shift = Provider->MDIClientShift();
    OffsetRect(&r, shift.x, shift.y);
  }
  return r;
}

// Does nothing while the provider animates the form's show.
void TacMDIWnd::PaintMDIArea(HDC dc, bool printing) {
  if (!Provider || !FormSkinData || Provider->AnimatingShow()) return;
  const RECT source = ClientRectInImage();
  RECT client;
  GetClientRect(Wnd, &client);
  if (!ImageShared()) {
    FillRectSolid(dc, client, Provider->FormBackgroundColor());
    return;
  }
  // The frame image is rebuilt first when it is missing or the background changed, so the copy
  // below never shows a stale image.
  if (!FormSkinData->CacheBitmap || FormSkinData->BackgroundChanged) Provider->BuildFormFrameImage();
  TBitmap* image = FormSkinData->CacheBitmap.get();
  if (!image) return;
  // On screen, the copy starts 2 pixels in when the client has an edge, so the inside of the edge
  // lines up with the image; a print copies from the client's corner.
  const int d = !printing && HasClientEdge(Wnd) ? kClientEdge : 0;
  BitBlt(dc, 0, 0, source.right - source.left, source.bottom - source.top, image->Canvas().Handle(),
         source.left + d, source.top + d, SRCCOPY);
}

void TacMDIWnd::PaintClientBorder(HDC dc) {
  TBitmap* image = FormSkinData ? FormSkinData->CacheBitmap.get() : nullptr;
  if (!image || !Provider) return;
  const RECT s = ClientRectInImage();
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (ImageShared()) {
    // Copies the 2-pixel edge band straight from the frame image.
    CopyBorderFrame(dc, 0, 0, w, h, image->Canvas().Handle(), s.left, s.top, kClientEdge);
    return;
  }
  const int b = HasClientEdge(Wnd) ? kClientEdge : 0;
  // Without a client edge b is 0 and the band is empty.
  FillBorderBand(dc, {0, 0, w, h}, b, b, b, b, Provider->FormBackgroundColor());
}

CacheSourceInfo TacMDIWnd::BarBackground() const {
  TBitmap* image = FormSkinData ? FormSkinData->CacheBitmap.get() : nullptr;
  // Falls back to the base adapter's background whenever the frame image cannot serve.
  if (!FormSkinned() || !Provider || !image || !ImageShared()) return TacBaseWnd::BarBackground();
  const RECT place = ClientRectInImage();
  CacheSourceInfo source;
  MakeCacheSourceInfo(image, place.left, place.top, source);
  return source;
}

void TacMDIWnd::AdapterWndProc(TMessage& message) {
  // The child-painting query is answered by the form, not by this window.
  if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_CHILDPAINTING) {
    if (Form) message.Result = SendSkinCommandToControl(Form, SKC_CHILDPAINTING, 0);
    return;
  }
  const bool skinned = FormSkinned();
  switch (message.Msg) {
    case WM_PAINT:
      // Paint messages are swallowed while a skin change animates.
      if (SkinChangeAnimating) return;
      break;
    case WM_ERASEBKGND:
      if (!skinned || !message.WParam) break;
      if (SkinChangeAnimating) return;
      // A maximized child covers the whole client.
      if (!MaximizedChild()) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        efir::gdi::SavedState saved(dc);
        PaintMDIArea(dc, false);
      }
      // Reports the background as erased even when a maximized child skipped the painting.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      if (!skinned) break;
      if (!MaximizedChild() && !SkinChangeAnimating) {
        HDC dc = GetWindowDC(Wnd);
        PaintClientBorder(dc);
        PaintScrollBars(dc, -1);
        ReleaseDC(Wnd, dc);
      }
      // Result 1 with no default handling: the system never draws its own edge here.
      message.Result = 1;
      return;
    case WM_PRINT:
      if (!skinned || !message.WParam) break;
      message.Result = 0;
      // With a border window too: the frame's print puts this one at the client's place in its
      // picture, which itself holds neither the area under the client nor the client's bars.
      if (!MaximizedChild()) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        efir::gdi::SavedState saved(dc);
        PaintMDIArea(dc, true);
        PaintScrollBars(dc, -1);
      }
      return;
    case WM_STYLECHANGED:
      // Goes straight to the replaced procedure, skipping the base adapter.
      ForwardToReplacedWndProc(message);
      return;
    case WM_MDITILE:
    case WM_MDICASCADE:
      Arranged(message);
      return;
    case WM_PARENTNOTIFY: {
      // Whether the new child comes beside a maximized one is asked before the client's own
      // handling of the notice, which may change the active child's state.
      const bool created = LOWORD(message.WParam) == WM_CREATE;
      const bool besideMaximized = created && ActiveChildMaximized(reinterpret_cast<HWND>(message.LParam));
      TacBaseWnd::AdapterWndProc(message);
      if (created) ChildCreated(reinterpret_cast<HWND>(message.LParam), besideMaximized);
      AfterBaseProc(message);
      return;
    }
    case WM_MDISETMENU:
      ForwardToReplacedWndProc(message);
      MDIParentMenuChanged();
      return;
  }
  TacBaseWnd::AdapterWndProc(message);
  AfterBaseProc(message);
}

bool TacMDIWnd::ActiveChildMaximized(HWND besides) const {
  // The child just created is excluded, since it may already be the active one.
  const auto active = reinterpret_cast<HWND>(SendMessageW(Wnd, WM_MDIGETACTIVE, 0, 0));
  return active && active != besides && IsZoomed(active);
}

// A child made while the skin is on is skinned before it is first shown (children are never
// activated as windows of their own); made beside a maximized child, it comes up maximized.
void TacMDIWnd::ChildCreated(HWND child, bool besideMaximized) {
  // Only real MDI children (WS_EX_MDICHILD) of a skinned form are handled.
  if (!FormSkinned() || !child || !(GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_MDICHILD)) return;
  if (Provider) Provider->AdaptChildren(Wnd);
  // A maximized start is expected only when the child answers the SKC_ISSKINNED query.
  if (Provider) Provider->ExpectMaximizedChild(besideMaximized && WindowAcknowledgesSkinCommand(child, SKC_ISSKINNED));
}

void TacMDIWnd::Arranged(TMessage& message) {
  // The arrangement runs first; the frame is marked out of date and repainted after it.
  ForwardToReplacedWndProc(message);
  if (!Provider) return;
  Provider->FrameOutOfDate();
  if (TForm* child = Form ? Form->ActiveMDIChild() : nullptr) {
    const LONG_PTR style = GetWindowLongPtrW(child->Handle(), GWL_STYLE);
    // Clears WS_SYSMENU from the active child's style.
    SetWindowLongPtrW(child->Handle(), GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
  }
  if (Owner) Owner->RefreshFrame();
  InvalidateRect(Wnd, nullptr, TRUE);
  if (Form && Form->HandleAllocated())
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  Provider->UpdateSystemMenuItems();
}

void TacMDIWnd::AfterBaseProc(TMessage& message) {
  if (message.Msg == SM_ALPHACMD) {
    const WORD command = SkinSubCommand(message.WParam);
    // Redraw is off during a skinned scroll and back on after it; during thumb tracking the full
    // redraw, bar refresh and capture release wait until the drag ends.
    if (command == SKC_BEFORESCROLL) SendMessageW(Wnd, WM_SETREDRAW, FALSE, 0);
    if (command == SKC_AFTERSCROLL) {
      SendMessageW(Wnd, WM_SETREDRAW, TRUE, 0);
      if (LOWORD(message.LParam) != SB_THUMBTRACK) {
        RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RefreshScrollBars(false);
        ReleaseCapture();
      }
    }
    return;
  }
  // After a scroll-bar recalculation or a parent notice, the skinned bars follow the client's
  // WS_VSCROLL and WS_HSCROLL bits.
  if (message.Msg == kRecalcScrollBars || message.Msg == WM_PARENTNOTIFY) {
    const LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE);
    if (VertBar) VertBar->Visible = (style & WS_VSCROLL) != 0;
    if (HorzBar) HorzBar->Visible = (style & WS_HSCROLL) != 0;
    RefreshScrollBars(true);
  }
  TForm* form = Provider ? Provider->HostForm() : nullptr;
  // A menu refresh redraws the form's frame at once.
  if (message.Msg == WM_MDIREFRESHMENU && form && form->HandleAllocated())
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------- TsMDIForm

TsMDIForm::TsMDIForm(TacMDIHost* provider) : SkinProvider(provider) {
  // Without a provider or its form, Form stays null and HookClient later does nothing.
  if (!provider || !provider->HostForm()) return;
  Form = provider->HostForm();
  Form->HandleNeeded();
}

TsMDIForm::~TsMDIForm() { UnhookClient(); }

void TsMDIForm::ConnectToClient() {
  // Hooks only when no adapter is attached yet.
  if (!ClientAdapter) HookClient();
}

void TsMDIForm::HookClient() {
  // Any earlier adapter is released first, so the client never carries two. Nothing is attached
  // without a client handle or an active skin.
  UnhookClient();
  if (!SkinProvider || !Form || !Form->ClientHandle() || !SkinActiveFor(SkinProvider->FormSkinData(), false)) return;
  ClientAdapter = AttachAdapter<TacMDIWnd>(Form->ClientHandle(), nullptr, SkinProvider->Manager(), "CHECKBOX", true);
  // These links must be set before the adapter paints, since its paint methods read them.
  ClientAdapter->Form = Form;
  ClientAdapter->FormSkinData = SkinProvider->FormSkinData();
  ClientAdapter->Provider = SkinProvider;
  ClientAdapter->Owner = this;
}

void TsMDIForm::UnhookClient() {
  if (!ClientAdapter) return;
  // Detached from the window before it is freed.
  ClientAdapter->Detach(true);
  ClientAdapter.reset();  // its own skin data goes with it
}

void TsMDIForm::RefreshFrame() {
  if (!SkinProvider || !Form || !Form->HandleAllocated()) return;
  // The frame image is marked out of date so that the redraw of the frame and all children
  // rebuilds it.
  SkinProvider->FrameOutOfDate();
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}
