#include "skin/forms/frames/border_form.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/controls/application.h"
#include "framework/controls/stacking.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/core/messages.h"
#include "skin/forms/frames/frame_metrics.h"

namespace {

constexpr wchar_t kBorderClass[] = L"TacBorderForm";
// The hit code that makes every click on the frame arrive as a non-client message.
constexpr LRESULT kFrameHit = 19;

void RegisterBorderClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kBorderClass;
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

// A change of visibility or stacking only.
constexpr UINT kInPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

bool IsClientMouse(UINT msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

SIZE WindowSize(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

bool Between(int v, int low, int high) { return low <= v && v <= high; }

// The cursor shown over a sizing or caption code; nullptr for the others.
LPCWSTR CursorOfHit(LRESULT code) {
  switch (code) {
    case HTCAPTION:
    case HTMENU: return IDC_ARROW;
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return nullptr;
  }
}

// Such a display makes a layered window's surface anew at its first picture, over every window:
// a picture of one see-through pixel settles it now, while the window shows nothing anyway.
void GiveFirstPicture(HWND wnd) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 1, 1, 1, 32, BI_RGB};
  void* bits = nullptr;
  efir::gdi::WindowDC screen;
  efir::gdi::MemoryDC dc(screen);
  efir::gdi::Object<HBITMAP> pixel(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!pixel || !bits) return;
  *static_cast<std::uint32_t*>(bits) = 0;
  efir::gdi::Selection selected(dc, pixel.get());
  SIZE size{1, 1};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(wnd, screen, nullptr, &size, dc, &origin, 0, &blend, ULW_ALPHA);
}

}  // namespace

// Made layered and with an empty region: the display keeps such a window where it was made and
// shows nothing of it till its region and picture come.
TacBorderForm::TacBorderForm(std::unique_ptr<TacBorderOwner> owner) : owner_(std::move(owner)) {
  RegisterBorderClass();
  const DWORD layered = LayeredWindowsAvailable() ? WS_EX_LAYERED : 0;
  wnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | layered, kBorderClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!wnd_) return;
  SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticWndProc));
  SetWindowRgn(wnd_, CreateRectRgn(0, 0, 0, 0), FALSE);
  if (layered) GiveFirstPicture(wnd_);
  // Made while its owner shows, the display lays it over every window.
  HWND ownerWnd = owner_->OwnerWnd();
  if (ownerWnd && IsWindowVisible(ownerWnd)) place_ = DisplayPlace::OverAll;
}

TacBorderForm::~TacBorderForm() {
  owner_->StopOwnerGlows();
  if (wnd_) {
    SetWindowLongPtrW(wnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    DestroyWindow(wnd_);
  }
}

TsSkinManager* TacBorderForm::Manager() const {
  TsCommonData* data = owner_->OwnerSkinData();
  return data ? data->SkinManager() : nullptr;
}

RECT TacBorderForm::ShadowMargins() const {
  TsSkinManager* manager = Manager();
  return manager ? manager->ExtBorderMargins : RECT{};
}

bool TacBorderForm::OwnerMaximized() const { return IsZoomed(owner_->OwnerWnd()) != 0; }

int TacBorderForm::TopOffset() const {
  HWND owner = owner_->OwnerWnd();
  TsSkinManager* manager = Manager();
  if (const std::optional<int> shortTop = owner_->OwnerShortTitleTop())
    return FrameBorderWidth(owner, nullptr, false) + ShadowMargins().top + *shortTop;
  const int title = manager ? manager->LoadedSkin.TitleHeight : 0;
  const int caption = owner_->OwnerCaptionHeight(false);
  return ShadowMargins().top + (caption != 0 ? title : 0) - FrameBorderWidth(owner, nullptr, false) - caption;
}

// The extended side border is as much wider than the window's own frame as the frame image
// has it left of the window: a skin without BORDERWIDTH draws the window's own frame width.
int TacBorderForm::LeftOffset() const {
  HWND owner = owner_->OwnerWnd();
  const TacBorderFormInfo info{Manager()};
  return ShadowMargins().left + FrameBorderWidth(owner, &info, true) - FrameBorderWidth(owner, nullptr, false);
}

// ---------------------------------------------------------------------------- geometry

// Hidden and shown in its place behind the owner: a plain hide or show (ShowWindow) takes the
// window to the top of the z-order, where it would cover its owner's client.
void TacBorderForm::Hide() {
  if (IsWindowVisible(wnd_)) SetWindowPos(wnd_, nullptr, 0, 0, 0, 0, kInPlace | SWP_NOZORDER | SWP_HIDEWINDOW);
}

namespace {

bool StaysOnTop(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool Owns(HWND owner, HWND window) {
  for (HWND o = GetWindow(window, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
    if (o == owner) return true;
  return false;
}

// The first visible window of its band (stay-on-top or not) but the ones it owns, which the
// system keeps over it, and `besides`.
bool FirstOfBand(HWND window, HWND besides) {
  const bool onTop = StaysOnTop(window);
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
    if (above != besides && IsWindowVisible(above) && StaysOnTop(above) == onTop && !Owns(window, above)) return false;
  return true;
}

// No visible window of any band or program lies over `window` where `area` is, but the ones it
// owns and `besides`.
bool NothingOver(HWND window, HWND besides, const RECT& area) {
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    RECT r{}, both{};
    if (above == besides || !IsWindowVisible(above) || Owns(window, above) || !GetWindowRect(above, &r)) continue;
    if (IntersectRect(&both, &r, &area)) return false;
  }
  return true;
}

bool OwnsShownWindow(HWND owner) {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == owner) return true;
  return false;
}

}  // namespace

void TacBorderForm::Park() {
  owner_->StopOwnerGlows();
  parked_ = true;
  showsNothing_ = true;
  // An empty region: the display keeps the window where it lies, and nothing of it shows.
  SetWindowRgn(wnd_, CreateRectRgn(0, 0, 0, 0), IsWindowVisible(wnd_));
}

void TacBorderForm::OwnerMoving(const WINDOWPOS& pos) {
  HWND owner = owner_->OwnerWnd();
  if (!wnd_ || !owner || Updating || (pos.flags & SWP_HIDEWINDOW) || efir::stacking::BeingRaised(owner)) return;
  const bool showing = (pos.flags & SWP_SHOWWINDOW) || IsWindowVisible(owner);
  const bool restacking = !(pos.flags & SWP_NOZORDER) && pos.hwndInsertAfter != HWND_BOTTOM &&
                          pos.hwndInsertAfter != wnd_ && pos.hwndInsertAfter != owner;
  // A minimized owner shows no frame; a hidden one moved in the z-order takes this along later.
  if (!showing || IsIconic(owner) || (!restacking && IsWindowVisible(wnd_))) return;
  // Hidden with its owner, it shows with it (with nothing in it till its first picture); one
  // whose picture was made see-through stays hidden.
  const bool show = !IsWindowVisible(wnd_) && LastAlpha != 0;
  if (!restacking && !show) return;
  // The system keeps the windows the owner owns over it and lays the owner under them: the
  // owner is not raised on the display then, and this window must not be either.
  const bool ownerGoesFirst = restacking && ((pos.flags & SWP_NOOWNERZORDER) || !OwnsShownWindow(owner));
  const UINT flags = kInPlace | (show ? SWP_SHOWWINDOW : 0);
  const HWND self = wnd_;
  // Its picture may be out of date: it shows nothing till its next update gives it the owner's.
  if (show && !parked_ && !showsNothing_) {
    SetWindowRgn(self, CreateRectRgn(0, 0, 0, 0), FALSE);
    showsNothing_ = true;
  }
  // Its own move must not make it follow the owner's old place meanwhile.
  Updating = true;
  if (ownerGoesFirst) {
    SetWindowPos(self, pos.hwndInsertAfter, 0, 0, 0, 0, flags);
  } else {
    const bool ownerShown = IsWindowVisible(owner) != 0;
    SetWindowPos(self, ownerShown ? owner : nullptr, 0, 0, 0, 0, flags | (ownerShown ? 0 : SWP_NOZORDER));
  }
  if (!IsWindow(self)) return;
  Updating = false;
  if (ownerGoesFirst) place_ = DisplayPlace::Right;
}

void TacBorderForm::OwnerActivated() {
  HWND owner = owner_->OwnerWnd();
  if (!owner || Updating || !IsWindowVisible(owner) || IsIconic(owner) || efir::stacking::BeingRaised(owner)) return;
  if (!IsWindowVisible(wnd_) || FirstOfBand(owner, wnd_)) return;
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool TacBorderForm::ShowBehindOwner() {
  HWND owner = owner_->OwnerWnd();
  if (!owner) return true;
  const HWND self = wnd_;
  SetWindowPos(self, owner, 0, 0, 0, 0, kInPlace | SWP_SHOWWINDOW);
  if (place_ == DisplayPlace::Right || !IsWindowVisible(self)) return true;
  // Another window lying over the owner where this shows is never moved for it: this waits,
  // over it on the display, for the owner's next raise, which it follows. With none there, the
  // owner alone (and what it owns) is laid over it again.
  RECT area{};
  GetWindowRect(self, &area);
  if (!NothingOver(owner, self, area)) return true;
  place_ = DisplayPlace::Right;
  // The owner's stacking messages must not bring this window back meanwhile.
  const bool wasUpdating = Updating;
  Updating = true;
  efir::stacking::RaiseAgainOnDisplay(owner, self);
  // The owner's own handling of its moves may have freed it, and this with it.
  if (!IsWindow(self)) return false;
  if (IsWindow(owner)) SetWindowPos(self, owner, 0, 0, 0, 0, kInPlace);
  Updating = wasUpdating;
  return true;
}

void TacBorderForm::UpdateBorderForm(bool repaint, int alpha) {
  HWND owner = owner_->OwnerWnd();
  RECT r{};
  if (!wnd_ || parked_ || Application.Terminated() || Updating || !owner || !GetWindowRect(owner, &r)) return;
  if (efir::stacking::BeingRaised(owner) || efir::stacking::BeingRaised(wnd_)) return;
  switch (owner_->OwnerUpdateState()) {
    case TacBorderOwner::UpdateState::Wait: return;
    case TacBorderOwner::UpdateState::Hide: Hide(); return;
    case TacBorderOwner::UpdateState::Go: break;
  }
  const HWND self = wnd_;
  Updating = true;
  Follow(repaint, alpha, owner, r);
  // Freed meanwhile along with its owner: nothing of it is left to touch.
  if (IsWindow(self)) Updating = false;
}

// Places, sizes and pushes the picture; false when the window was freed on the way.
bool TacBorderForm::Follow(bool repaint, int alpha, HWND owner, const RECT& r) {
  TsCommonData* data = owner_->OwnerSkinData();
  if (data && data->BackgroundChanged) {
    owner_->RebuildOwnerImage();
    repaint = true;
  }
  TBitmap* image = data ? data->CacheBitmap.get() : nullptr;
  if (!image) return true;
  const int w = image->Width(), h = image->Height();
  const SIZE now = WindowSize(wnd_);
  // A hidden window is shown whatever changed: the owner shows again as it showed before.
  const bool grown = showsNothing_ || w != now.cx || h != now.cy;
  const bool changed = repaint || grown || !IsWindowVisible(wnd_);
  // Into the owner's band only when it is not there yet: a window going into the stay-on-top
  // band goes to the very top of the display, over its owner, and must be shown its place again.
  const bool ownerOnTop = (GetWindowLongPtrW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  if (ownerOnTop && !(GetWindowLongPtrW(wnd_, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
    SetWindowPos(wnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    place_ = DisplayPlace::OverAll;
  }
  const UINT flags = SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING | (repaint ? 0 : SWP_NOREDRAW);
  SetWindowPos(wnd_, owner, r.left - LeftOffset(), r.top - TopOffset(), w, h, flags);
  if (place_ != DisplayPlace::Right && IsWindowVisible(wnd_) && !ShowBehindOwner()) return false;
  if (!IsWindow(owner) || !LayeredWindowsAvailable() || !changed || MouseForwarding) return true;
  // A window made layered may be made anew by the display, over every window again.
  const LONG_PTR exStyle = GetWindowLongPtrW(wnd_, GWL_EXSTYLE);
  if (!(exStyle & WS_EX_LAYERED)) place_ = DisplayPlace::OverAll;
  SetWindowLongPtrW(wnd_, GWL_EXSTYLE, exStyle | WS_EX_LAYERED | WS_EX_NOACTIVATE);
  SetWindowRgn(wnd_, MakeRegion(), FALSE);
  BYTE own = 255;
  const HWND self = wnd_;
  showsNothing_ = false;
  if (!PushImage(owner_->OwnerAlphaBlend(own) ? own : alpha, owner)) return false;
  // Given more to show where it lies, the display would lift it over its owner.
  if (grown) efir::stacking::KeepPlaceThroughExposes(self);
  return true;
}

// One push of the frame image; a maximized owner shows it without its bottom margin (the
// image itself stays whole for the owner's own painting).
bool TacBorderForm::PushImage(int alpha, HWND owner) {
  TBitmap& image = *owner_->OwnerSkinData()->CacheBitmap;
  SIZE size{image.Width(), image.Height()};
  if (OwnerMaximized()) {
    const TacBorderFormInfo info{Manager()};
    size.cy = std::max<LONG>(size.cy - ShadowMargins().bottom - FrameBorderWidth(owner, &info, true), 0);
    SetWindowPos(wnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  }
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), AC_SRC_ALPHA};
  efir::gdi::WindowDC screen;
  UpdateLayeredWindow(wnd_, screen, nullptr, &size, image.Canvas().Handle(), &origin, 0, &blend, ULW_ALPHA);
  LastAlpha = blend.SourceConstantAlpha;
  LastSize = size;
  // An invisible owner must not be shown along with its border window.
  const LONG_PTR style = GetWindowLongPtrW(owner, GWL_STYLE);
  if (alpha == 0) SetWindowLongPtrW(owner, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
  const bool alive = ShowBehindOwner();
  if (alpha == 0 && IsWindow(owner)) SetWindowLongPtrW(owner, GWL_STYLE, style);
  return alive;
}

HRGN TacBorderForm::MakeRegion(const TBitmap* picture) const {
  HRGN frame = FrameRegion();
  if (!picture) {
    TsCommonData* data = owner_->OwnerSkinData();
    picture = data ? data->CacheBitmap.get() : nullptr;
  }
  HRGN shown = picture ? ShownPixelsRegion(*picture) : nullptr;
  if (!shown) return frame;
  if (!frame) return shown;
  CombineRgn(frame, frame, shown, RGN_AND);
  DeleteObject(shown);
  return frame;
}

HRGN TacBorderForm::FrameRegion() const {
  const SIZE size = WindowSize(wnd_);
  const RECT m = ShadowMargins();
  BYTE alpha = 255;
  const bool blended = owner_->OwnerAlphaBlend(alpha);
  HRGN region = nullptr;
  if (OwnerMaximized()) {
    const TacBorderFormInfo info{Manager()};
    // The window's own frame and the extended part beyond it.
    const int side = FrameBorderWidth(owner_->OwnerWnd(), &info, true);
    region = CreateRectRgn(side + m.left, m.top + 4, size.cx - side - m.right, size.cy - side - m.bottom);
    if (!blended) return region;
  } else {
    if (!blended) return nullptr;
    region = CreateRectRgn(0, 0, size.cx, size.cy);
  }
  // The translucent client must not show the border picture behind it.
  const RECT c = owner_->OwnerClientInImage();
  efir::gdi::Object<HRGN> client(CreateRectRgn(c.left, c.top, c.right, c.bottom));
  CombineRgn(region, region, client.get(), RGN_XOR);
  return region;
}

// ---------------------------------------------------------------------------- hit test

bool TacBorderForm::InShadowZone(UINT msg, LPARAM lParam) {
  if (OwnerMaximized()) return false;
  POINT p = PointOf(lParam);
  if (!IsClientMouse(msg)) {
    RECT r{};
    GetWindowRect(wnd_, &r);
    p.x -= r.left;
    p.y -= r.top;
  }
  const SIZE size = WindowSize(wnd_);
  const RECT m = ShadowMargins();
  if (Between(p.x, m.left, size.cx - m.right) && Between(p.y, m.top, size.cy - m.bottom)) return false;
  owner_->SetOwnerHotButton(-1);
  return true;
}

LRESULT TacBorderForm::HitTest(POINT screen) {
  LRESULT own = 0;
  if (owner_->OwnerExtHitTest(screen, own) && own != 0) return own;
  HWND owner = owner_->OwnerWnd();
  if (!IsWindowEnabled(owner)) return HTTRANSPARENT;
  RECT r{};
  GetWindowRect(wnd_, &r);
  const POINT p{screen.x - r.left, screen.y - r.top};
  if (const int button = owner_->OwnerButtonAt(p); button > 0) {
    owner_->SetOwnerHotButton(button);
    return button;
  }
  const RECT m = ShadowMargins();
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (!OwnerMaximized() && (GetWindowLongPtrW(owner, GWL_STYLE) & WS_THICKFRAME)) {
    const int f = FrameBorderWidth(owner, nullptr, false);
    LRESULT code = 0;
    if (Between(p.y, m.top, m.top + f)) code = HTTOP;
    if (Between(p.y, h - f - m.bottom, h - m.bottom)) code = HTBOTTOM;
    if (Between(p.x, m.left, m.left + f)) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
    else if (Between(p.x, w - f - m.right, w - m.right))
      code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
    if (code != 0) {
      owner_->SetOwnerHotButton(-1);
      return code;
    }
  }
  owner_->SetOwnerHotButton(-1);
  const int menu = owner_->OwnerMenuHeight();
  const int band = owner_->OwnerCaptionHeight(true) + m.top;
  if (Between(p.y, 0, band)) {
    // The extended caption covers the rows where a plain caption would end and the menu line
    // begin: they are caption here, and the menu line lies below the band.
    const RECT icon = owner_->OwnerIconRect();
    return PtInRect(&icon, p) ? HTSYSMENU : HTCAPTION;
  }
  if (p.y <= band + menu) return HTMENU;
  if (owner_->OwnerGripAt(p)) return HTBOTTOMRIGHT;
  owner_->SetOwnerHotButton(0);
  return HTTRANSPARENT;
}

bool TacBorderForm::UpdateCursor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (InShadowZone(WM_NCHITTEST, PackPoint(cursor))) return false;
  const LPCWSTR shape = CursorOfHit(HitTest(cursor));
  if (!shape) return false;
  SetCursor(LoadCursorW(nullptr, shape));
  return true;
}

// ---------------------------------------------------------------------------- messages

LRESULT CALLBACK TacBorderForm::StaticWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TacBorderForm*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(wnd, msg, wParam, lParam);
  try {
    return self->BorderWndProc(msg, wParam, lParam);
  } catch (...) {
    Application.HandleException();
    return 0;
  }
}

// A click on the shadow goes to the window below it, in that window's coordinates; the pixel
// under it is holed in the region, so the next click there passes through on its own.
void TacBorderForm::ForwardToWindowBelow(UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND self = wnd_;
  MouseForwarding = true;
  SendBelow(msg, wParam, lParam);
  // The window below may have freed the owner, and this with it, in its handling.
  if (IsWindow(self)) MouseForwarding = false;
}

void TacBorderForm::SendBelow(UINT msg, WPARAM wParam, LPARAM lParam) {
  POINT screen = PointOf(lParam);
  ClientToScreen(wnd_, &screen);
  if (!owner_->OwnerModal()) {
    HRGN region = MakeRegion();
    if (!region) {
      const SIZE size = WindowSize(wnd_);
      region = CreateRectRgn(0, 0, size.cx, size.cy);
    }
    const POINT p = PointOf(lParam);
    efir::gdi::Object<HRGN> hole(CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1));
    CombineRgn(region, region, hole.get(), RGN_XOR);
    SetWindowRgn(wnd_, region, FALSE);
  }
  HWND below = WindowFromPoint(screen);
  if (!below || below == wnd_ || below == owner_->OwnerWnd()) return;
  POINT local = screen;
  ScreenToClient(below, &local);
  SendMessageW(below, msg, wParam, PackPoint(local));
}

LRESULT TacBorderForm::BorderWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND owner = owner_->OwnerWnd();
  if (IsClientMouse(msg)) {
    if (!InShadowZone(msg, lParam)) return DefWindowProcW(wnd_, msg, wParam, lParam);
    ForwardToWindowBelow(msg, wParam, lParam);
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
    case WM_NCPAINT: return 0;
    case WM_SETCURSOR:
      if (UpdateCursor()) return TRUE;
      break;
    case WM_MOUSEACTIVATE:
      SetForegroundWindow(owner);
      return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGED: {
      owner_->StopOwnerGlows();
      const LRESULT result = DefWindowProcW(wnd_, msg, wParam, lParam);
      // A window just hidden stays so: it comes back with its owner.
      const bool hidden = (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0;
      if (!MouseForwarding && !hidden) UpdateBorderForm(false, 255);
      return result;
    }
    case WM_NCHITTEST:
      // The shadow takes the mouse as client messages and hands them on to the window below
      // (which may belong to another thread, where no hit code could pass them).
      if (InShadowZone(msg, lParam)) return DefWindowProcW(wnd_, msg, wParam, lParam);
      return kFrameHit;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
      if (!InShadowZone(msg, lParam)) return SendMessageW(owner, msg, static_cast<WPARAM>(-1), lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK: {
      owner_->OwnerEndDrag(PointOf(lParam));
      const LRESULT code = HitTest(PointOf(lParam));
      if (code == HTCAPTION) owner_->OwnerCaptionDoubleClick();
      else if (code == HTSYSMENU) SendMessageW(owner, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    }
    case WM_NCRBUTTONDOWN:
      if (!InShadowZone(msg, lParam)) return SendMessageW(owner, msg, static_cast<WPARAM>(HitTest(PointOf(lParam))), lParam);
      return 0;
  }
  return DefWindowProcW(wnd_, msg, wParam, lParam);
}
