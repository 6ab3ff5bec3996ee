// How the user works a skinned form's frame (form_mouse.h): hit testing, presses and releases
// on the title buttons and the caption, double clicks, the skinned system menu, the border
// drag of rmBorder forms and the system commands with what they change in the frame.
#include "skin/forms/provider/form_mouse.h"

#include <algorithm>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/core/messages.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/provider_mdi.h"
#include "skin/forms/provider/provider_menu_line.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/provider/title_objects.h"
#include "skin/forms/adapters/window_adapter.h"

// SC_MOVE issued by a press on the caption: the system's drag of the whole window.
constexpr WPARAM kDragMove = 0xF012;
// The system's request for the window menu (Alt+Space, Shift+F10 on the caption).
constexpr UINT kWindowMenuRequest = 0x313;

namespace {

// One border drag runs at a time: it owns the mouse while it runs.
struct BorderDragState {
  bool Active = false;
  bool First = false;   // no mouse move seen since the drag began
  bool Moving = false;  // moving the form, else sizing it
  int Kind = 0;         // the dragged border, HTLEFT..HTBOTTOMRIGHT; 0 none
  RECT Rect{};          // the drag frame on the screen
  POINT Start{};        // the last mouse point (moving) or the first one (sizing)
  SIZE MinSize{};
  HWND Desktop = nullptr;
  HDC Dc = nullptr;
  int SavedDc = 0;
};
BorderDragState Drag;

bool IsBorderCode(int code) { return code >= HTLEFT && code <= HTBOTTOMRIGHT; }

}  // namespace

// ---------------------------------------------------------------------------- the rules

RECT BorderDragRect(int kind, const RECT& form, const RECT& current, POINT delta, SIZE minSize) {
  RECT r = current;
  const bool top = kind == HTTOP || kind == HTTOPLEFT || kind == HTTOPRIGHT;
  const bool left = kind == HTLEFT || kind == HTTOPLEFT || kind == HTBOTTOMLEFT;
  const bool right = kind == HTRIGHT || kind == HTTOPRIGHT || kind == HTBOTTOMRIGHT || !IsBorderCode(kind);
  const bool bottom = kind == HTBOTTOM || kind == HTBOTTOMLEFT || kind == HTBOTTOMRIGHT || !IsBorderCode(kind);
  if (top) {
    r.top = form.top + delta.y;
    if (r.bottom - r.top < minSize.cy) r.top = r.bottom - minSize.cy;
  }
  if (bottom) {
    r.bottom = form.bottom + delta.y;
    if (r.bottom - r.top < minSize.cy) r.bottom = form.top + minSize.cy;
  }
  if (left) {
    r.left = form.left + delta.x;
    if (r.right - r.left < minSize.cx) r.left = r.right - minSize.cx;
  }
  if (right) {
    r.right = form.right + delta.x;
    if (r.right - r.left < minSize.cx) r.right = form.left + minSize.cx;
  }
  return r;
}

MaximizedPlacement MaximizedBounds(const MaximizeMeasures& m) {
  const int a = m.FrameWidth;
  int b = 0;
  if (m.FullCaption) b = m.CaptionExt > m.CaptionPlain + a ? m.CaptionExt - m.CaptionPlain - a : a;
  const int d = m.TitleHeight == m.MaxHeight ? 0 : m.TitleHeight - m.MaxHeight + m.CenterOffset;
  MaximizedPlacement placement;
  placement.PositionY = b - a - d;
  placement.Size.cx = m.WorkArea.right - m.WorkArea.left + 2 * a;
  placement.Size.cy = m.WorkArea.bottom - m.WorkArea.top + 2 * a - b + d;
  return placement;
}

// ---------------------------------------------------------------------------- dispatch

bool TacFormMouse::MouseMessage(TMessage& message) {
  // The border window hands its frame clicks on without a code: its own hit test gives it.
  const bool fromBorder =
      message.Msg == WM_NCLBUTTONDOWN || message.Msg == WM_NCLBUTTONUP || message.Msg == WM_NCRBUTTONUP;
  if (fromBorder && host_.BorderWindow() && message.WParam == static_cast<WPARAM>(-1))
    message.WParam = static_cast<WPARAM>(host_.BorderWindow()->HitTest(PointOf(message.LParam)));
  switch (message.Msg) {
    case WM_NCHITTEST: NCHitTestMessage(message); return true;
    case WM_NCLBUTTONDOWN: NCLButtonDownMessage(message); return true;
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP: ButtonUpMessage(message); return true;
    case WM_NCLBUTTONDBLCLK: NCLButtonDblClkMessage(message); return true;
    case WM_NCRBUTTONDOWN:
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) message.Result = 0;
      else host_.Prev(message);
      return true;
    case WM_NCRBUTTONUP: NCRButtonUpMessage(message); return true;
    case kWindowMenuRequest: {
      POINT cursor{};
      GetCursorPos(&cursor);
      DropSystemMenu(cursor.x, cursor.y);
      return true;
    }
    case WM_MOUSEMOVE: MouseMoveMessage(message); return true;
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      Buttons().SetHotButton(0, true);
      host_.Prev(message);
      return true;
    case WM_SYSCOMMAND: SysCommandMessage(message); return true;
  }
  return false;
}

// ---------------------------------------------------------------------------- messages

void TacFormMouse::NCHitTestMessage(TMessage& message) {
  if (Frame().CaptionHeight(true) == 0 || !host_.PaintsNonClient()) return host_.Prev(message);
  const LRESULT code = Buttons().HitTest(message);
  if (code == HTNOWHERE || code == HTCLIENT || code == HTCAPTION || code == HTMENU) {
    host_.Prev(message);
    Buttons().SetHotButton(0, true);
    return;
  }
  message.Result = code;
  if (host_.ResizeMode() == rmBorder && Drag.Kind == 0 && IsBorderCode(static_cast<int>(code)))
    Drag.Kind = static_cast<int>(code);
}

void TacFormMouse::NCLButtonDownMessage(TMessage& message) {
  const int code = static_cast<int>(message.WParam);
  if (!host_.PaintsNonClient()) {
    if (code == HTSYSMENU) DropSystemMenuUnderIcon();
    else host_.Prev(message);
    return;
  }
  HWND wnd = Form()->Handle();
  switch (code) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP: Buttons().PressButton(code); return;
    case kMdiCloseHit:
    case kMdiRestoreHit:
    case kMdiMinHit: {
      // What the child may not do is not pressed either.
      TsSystemMenu* child = host_.FormMDIRole().ActiveChildMenu();
      if (child && ((code == kMdiMinHit && !child->EnabledMin()) || (code == kMdiRestoreHit && !child->EnabledRestore())))
        return;
      Buttons().PressButton(code);
      return;
    }
    case HTSYSMENU: {
      Buttons().SetHotButton(0, true);
      TsSkinManager* manager = host_.Manager();
      if (manager && !manager->SkinnedPopups()) {
        // A double click on the icon closes the form: give it the time to come first.
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < 200 && IsWindow(wnd)) {
          Application.ProcessMessages();
          Sleep(10);
        }
        if (!IsWindow(wnd) || SkinData().Updating) return;
      }
      DropSystemMenuUnderIcon();
      return;
    }
    case HTMENU: return host_.Prev(message);
  }
  if (TsTitleButton* user = Buttons().UserButtonOfCode(code)) {
    Buttons().PressButton(code);
    const POINT at = PointOf(message.LParam);
    user->DoMouseDown(mbLeft, 0, at.x, at.y);
    return;
  }
  if (IsIconic(wnd)) {
    Form()->Perform(WM_SYSCOMMAND, kDragMove, 0);
    return;
  }
  Buttons().SetHotButton(0, true);
  if (IsZoomed(wnd)) {
    // A maximized form is not dragged by its caption.
    const POINT p = Buttons().ScreenToFrame({0, PointOf(message.LParam).y});
    if (p.y <= Frame().FrameTopBorderWidth(true) + Frame().CaptionHeight(true)) {
      if (!Form()->Active()) Form()->SetFocus();
      return;
    }
  }
  if (host_.ResizeMode() == rmBorder && code != HTMENU) {
    // The command starts the provider's drag (the system's own would run beside it).
    const bool moving = !IsBorderCode(code);
    Form()->Perform(WM_SYSCOMMAND, moving ? SC_MOVE : SC_SIZE, 0);
    if (moving) Drag.Start = PointOf(message.LParam);
    else Drag.Kind = code;
    return;
  }
  host_.Prev(message);
}

// A release on a button of the maximized MDI child shown on this parent's menu line acts on
// that child.
void TacFormMouse::MdiChildButtonUp(int code, bool pressed) {
  TForm* child = Form()->ActiveMDIChild();
  if (pressed && child && child->HandleAllocated()) {
    if (code == kMdiMinHit) TacMDIRole::ParentUpdateStarts();
    const WPARAM command = code == kMdiCloseHit ? SC_CLOSE : code == kMdiRestoreHit ? SC_RESTORE : SC_MINIMIZE;
    SendMessageW(child->Handle(), WM_SYSCOMMAND, command, 0);
  }
  Buttons().SetHotButton(0, code == kMdiMinHit);
}

void TacFormMouse::ButtonUpMessage(TMessage& message) {
  if (!host_.PaintsNonClient()) return host_.Prev(message);
  // A client release carries key flags, not a hit code.
  const int code = message.Msg == WM_NCLBUTTONUP ? static_cast<int>(message.WParam) : 0;
  // Made here (when missing) whichever button it is: the window menu is the form's from now on.
  TsSystemMenu* menu = Buttons().FormSystemMenu();
  const bool pressed = Buttons().TitleButtonDown();
  switch (code) {
    case HTCLOSE: return CloseButtonUp(pressed);
    case HTMAXBUTTON: return MaxButtonUp(message, menu, pressed);
    case HTMINBUTTON: return MinButtonUp(message, pressed);
    case HTHELP: return HelpButtonUp(menu, pressed);
  }
  if (TsTitleButton* user = Buttons().UserButtonOfCode(code)) return UserButtonUp(*user, message, pressed);
  if (code >= kMdiCloseHit && code <= kMdiMinHit) return MdiChildButtonUp(code, pressed);
  HWND wnd = Form()->Handle();
  if (IsIconic(wnd)) return IconicButtonUp(message);
  if (host_.ResizeMode() == rmBorder && !IsZoomed(wnd) && Drag.Active) {
    POINT p = PointOf(message.LParam);
    if (message.Msg == WM_LBUTTONUP) ClientToScreen(wnd, &p);
    EndBorderDrag(p.x, p.y);
    ReleaseCapture();
    return;
  }
  host_.Prev(message);
}

void TacFormMouse::CloseButtonUp(bool pressed) {
  if (!pressed) return;
  // Normal again before the command: a form that only hides shows a normal button when it
  // comes back, and the button can turn hot again.
  Buttons().SetHotButton(0, true);
  SendMessageW(Form()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void TacFormMouse::MaxButtonUp(TMessage& message, TsSystemMenu* menu, bool pressed) {
  HWND wnd = Form()->Handle();
  const bool zoomed = IsZoomed(wnd) != 0;
  if (!menu || !(menu->EnabledMax() || (zoomed && menu->EnabledRestore()))) return;
  Buttons().SetHotButton(0, true);
  if (!pressed) return host_.Prev(message);
  // A child's buttons leave the parent's menu line for its own caption, or come back.
  host_.FormMDIRole().ChildZoomChanging();
  if (zoomed) {
    SendMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  } else {
    SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  }
  if (IsWindow(wnd)) menu->UpdateItems(false);
}

void TacFormMouse::MinButtonUp(TMessage& message, bool pressed) {
  if (!pressed) {
    Buttons().SetHotButton(0, true);
    return host_.Prev(message);
  }
  // The buttons lie in the frame image, which a border window shows from its own corner:
  // past the form by the extended frame as well as the shadow.
  POINT p = PointOf(message.LParam);
  if (host_.BorderWindow()) {
    RECT image;
    GetWindowRect(host_.BorderWindow()->Window(), &image);
    p = {p.x - image.left, p.y - image.top};
  } else {
    p = Buttons().ScreenToFrame(p);
  }
  if (!PtInRect(&Buttons().ButtonMin.Rect, p)) return host_.Prev(message);
  Buttons().SetHotButton(0, true);
  SkinData().BackgroundChanged = true;
  HWND wnd = Form()->Handle();
  const bool main = Application.MainForm() == Form();
  SendMessageW(wnd, WM_SYSCOMMAND, !main && IsIconic(wnd) ? SC_RESTORE : SC_MINIMIZE, 0);
}

void TacFormMouse::HelpButtonUp(TsSystemMenu* menu, bool pressed) {
  Buttons().SetHotButton(0, true);
  if (!pressed) return;
  HWND wnd = Form()->Handle();
  SendMessageW(wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
  if (!IsWindow(wnd)) return;
  if (menu) menu->UpdateItems(false);
  Form()->Perform(WM_NCPAINT, 1, 0);
}

void TacFormMouse::UserButtonUp(TsTitleButton& user, const TMessage& message, bool pressed) {
  if (pressed) {
    const POINT at = PointOf(message.LParam);
    user.DoMouseUp(mbLeft, 0, at.x, at.y);
  }
  Buttons().SetHotButton(0, true);
}

// A minimized MDI child's title in its parent offers the child's skinned window menu.
void TacFormMouse::IconicButtonUp(TMessage& message) {
  if (!TacMDIRole::Parent()) return host_.Prev(message);
  POINT cursor{};
  GetCursorPos(&cursor);
  DropSystemMenu(cursor.x, cursor.y);
}

void TacFormMouse::NCLButtonDblClkMessage(TMessage& message) {
  HWND wnd = Form()->Handle();
  message.Result = 0;
  if (host_.ResizeMode() == rmBorder && Drag.Active) {
    const POINT p = PointOf(message.LParam);
    EndBorderDrag(p.x, p.y);
    ReleaseCapture();
    Drag.Active = false;
  }
  if (message.WParam == HTCAPTION) {
    TsSystemMenu* menu = Buttons().FormSystemMenu();
    const bool toggles = (menu && menu->VisibleClose() && (menu->EnabledMax() || menu->EnabledRestore())) ||
                         (!Frame().HasBorder() && IsIconic(wnd));
    if (toggles) {
      SendMessageW(wnd, WM_SYSCOMMAND, IsZoomed(wnd) || IsIconic(wnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
      if (menu && IsWindow(wnd)) menu->UpdateItems(false);
    }
    message.WParam = 0;
    return;
  }
  if (message.WParam == HTSYSMENU) {
    TsSkinManager* manager = host_.Manager();
    // Tells a press on the icon still waiting for its menu that the form goes.
    if (!manager || !manager->SkinnedPopups()) SkinData().Updating = true;
    SendMessageW(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

void TacFormMouse::NCRButtonUpMessage(TMessage& message) {
  if (!Frame().HasBorder()) return host_.Prev(message);
  const LRESULT code = Buttons().HitTest(message);
  message.Result = 0;
  if (code != HTCAPTION && code != HTSYSMENU) return;
  Buttons().SetHotButton(0, true);
  const POINT p = PointOf(message.LParam);
  DropSystemMenu(p.x, p.y);
}

void TacFormMouse::MouseMoveMessage(TMessage& message) {
  host_.Prev(message);
  // The mouse is over the form itself now, no longer over one of its skinned controls.
  if (TsSkinManager* manager = TsSkinManager::DefaultManager()) SetHotWindow(*manager, nullptr);
  if (host_.ResizeMode() != rmBorder || !Form()->HandleAllocated()) return;
  POINT p = PointOf(message.LParam);
  ClientToScreen(Form()->Handle(), &p);
  if (Drag.Moving) {
    Drag.First = false;
    if (!Drag.Active) return;
    DrawDragFrame(Drag.Rect.left, Drag.Rect.top);
    Drag.Rect.left += p.x - Drag.Start.x;
    Drag.Rect.top += p.y - Drag.Start.y;
    Drag.Start = p;
    DrawDragFrame(Drag.Rect.left, Drag.Rect.top);
    return;
  }
  if (Drag.First) {
    Drag.Start = p;
    Drag.First = false;
  }
  if (!Drag.Active) return;
  DrawDragFrame(0, 0);
  Drag.Rect = BorderDragRect(Drag.Kind, Form()->BoundsRect(), Drag.Rect, {p.x - Drag.Start.x, p.y - Drag.Start.y},
                             Drag.MinSize);
  DrawDragFrame(0, 0);
}

void TacFormMouse::SysCommandMessage(TMessage& message) {
  HWND wnd = Form()->Handle();
  const WPARAM command = message.WParam & 0xFFF0;
  if (LOWORD(message.WParam) == kDragMove) Form()->Repaint();
  if (host_.ResizeMode() == rmBorder && (command == SC_MOVE || command == SC_SIZE)) {
    // The provider's own drag replaces the system's: the command is not passed on, or both
    // would drag at once.
    if (Drag.Active) return;
    SetCapture(wnd);
    Drag.First = true;
    Drag.Moving = command == SC_MOVE;
    Drag.Kind = 0;
    POINT cursor{};
    GetCursorPos(&cursor);
    StartBorderDrag(cursor.x, cursor.y);
    return;
  }
  if (Form()->FormStyle() == fsMDIForm) {
    host_.Prev(message);
    // The child buttons on the menu line come and go with the child's state.
    if (message.WParam == SC_MINIMIZE || message.WParam == SC_MAXIMIZE || message.WParam == SC_RESTORE) {
      SkinData().BackgroundChanged = true;
      host_.FormMenuLine().CountRowsAgain();
      if (IsWindow(wnd)) SendMessageW(wnd, WM_NCPAINT, 0, 0);
    }
    return;
  }
  if (Form()->FormStyle() == fsMDIChild) return host_.FormMDIRole().ChildSysCommand(message);
  host_.Prev(message);
  if (!IsWindow(wnd) || host_.FormDestroying()) return;
  switch (message.WParam) {
    case SC_MINIMIZE:
      if (SkinData().CacheBitmap) SkinData().CacheBitmap->SetSize(0, 0);
      return;
    case SC_MAXIMIZE:
    case SC_RESTORE: {
      TsSystemMenu* menu = Buttons().FormSystemMenu();
      // The maximize button shows the other picture now: repainted in its normal state.
      if (menu && menu->VisibleMax()) Buttons().RepaintNormal(HTMAXBUTTON);
      else Buttons().SetHotButton(0, true);
      if (message.WParam != SC_RESTORE) return;
      SkinData().BackgroundChanged = true;
      // A borderless form's shape was the skin's while minimized only.
      if (!Frame().HasBorder()) host_.GiveRegionBack();
      else RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return;
    }
  }
  if (command == SC_KEYMENU && LOWORD(message.LParam) == ' ' && Frame().HasBorder()) {
    TsSystemMenu* menu = Buttons().FormSystemMenu();
    if (!menu || !menu->VisibleClose()) return;
    const POINT origin = Buttons().FrameOrigin();
    const RECT icon = host_.ShownTitleIconRect();
    DropSystemMenu(origin.x + Frame().FrameBorderWidth(true),
                   origin.y + Frame().FrameTopBorderWidth(true) + (icon.bottom - icon.top));
  }
}

// ---------------------------------------------------------------------------- operations

void TacFormMouse::DropSystemMenuUnderIcon() {
  const POINT origin = Buttons().FrameOrigin();
  const RECT icon = host_.ShownTitleIconRect();
  DropSystemMenu(origin.x + Frame().FrameBorderWidth(false),
                 origin.y + Frame().FrameTopBorderWidth(true) + (icon.bottom - icon.top) +
                     Frame().FrameTopBorderWidth(false));
}

void TacFormMouse::DropSystemMenu(int x, int y) {
  TsSystemMenu* menu = Buttons().FormSystemMenu();
  TsSkinManager* manager = host_.Manager();
  if (!menu || !manager) return;
  if (manager->SkinnedPopups()) {
    menu->UpdateItems(true);
    if (host_.MakeSkinMenu() && menu->Items()->Count() > 0) {
      TMenuItem* first = menu->Items()->Items(0);
      if (first->Name() == "SkinSelectItem") {
        menu->Items()->Remove(first);
        first->Free();
      }
      menu->AddSkinItems();
    }
    SkinableMenusOf(*manager).HookMenuOwnerDraw(menu, true);
    menu->Popup(x, y);
    return;
  }
  PopupWindowMenu(*menu, x, y);
}

namespace {

// Size is offered as the skinned system menu offers it: for a form in its normal state that
// can be sized.
bool SizeCommandUsable(const TsSystemMenu& menu, const TForm& form) {
  return menu.acIS && menu.acIS->Visible() && menu.acIS->Enabled() && form.WindowState() == wsNormal;
}

}  // namespace

// The window's own menu, its items enabled as the skinned one would show them.
void TacFormMouse::PopupWindowMenu(TsSystemMenu& menu, int x, int y) {
  HWND wnd = Form()->Handle();
  HMENU windowMenu = GetSystemMenu(wnd, FALSE);
  if (!windowMenu) return;
  menu.UpdateItems(true);
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  // Hidden while the items change, so that the system does not repaint the caption.
  SetWindowLongPtrW(wnd, GWL_STYLE, style & ~WS_VISIBLE);
  auto enable = [&](UINT command, bool on) { EnableMenuItem(windowMenu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED | MF_DISABLED)); };
  const bool iconic = IsIconic(wnd) != 0;
  enable(SC_RESTORE, menu.acIR && menu.acIR->Visible() && menu.EnabledRestore());
  enable(SC_MOVE, !IsZoomed(wnd) && !iconic);
  enable(SC_SIZE, SizeCommandUsable(menu, *Form()));
  enable(SC_MINIMIZE, menu.VisibleMin() && menu.EnabledMin());
  enable(SC_MAXIMIZE, menu.VisibleMax() && menu.EnabledMax());
  enable(SC_CLOSE, menu.VisibleClose());
  SetWindowLongPtrW(wnd, GWL_STYLE, style);
  const UINT command = TrackPopupMenu(windowMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, wnd, nullptr);
  if (command && IsWindow(wnd)) PostMessageW(wnd, WM_SYSCOMMAND, command, 0);
}

// The system would offer keyboard sizing of a form whose frame cannot be sized; the window
// menu of a sizeable form keeps Size as PopupWindowMenu enabled it.
void TacFormMouse::InitMenuPopup(TMessage& message) {
  auto* popup = reinterpret_cast<HMENU>(message.WParam);
  HWND wnd = Form()->Handle();
  if (popup && popup == GetSystemMenu(wnd, FALSE)) {
    TsSystemMenu* menu = Buttons().FormSystemMenu();
    if (menu) menu->UpdateItems(false);
    if (!menu || !SizeCommandUsable(*menu, *Form())) EnableMenuItem(popup, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
  } else {
    PopupItemsMeasured = false;
  }
  host_.Prev(message);
}

void TacFormMouse::MinMaxInfo(TMessage& message) {
  if (host_.PaintsNonClient() && Form()->FormStyle() != fsMDIChild && !Form()->Parent() && host_.Manager()) {
    HWND wnd = Form()->Handle();
    const TsSkinData& skin = host_.Manager()->LoadedSkin;
    MaximizeMeasures m;
    m.WorkArea = Form()->MonitorWorkArea();
    m.FrameWidth = Frame().FrameBorderWidth(false);
    m.FullCaption = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
    m.CaptionExt = Frame().CaptionHeight(true);
    m.CaptionPlain = Frame().CaptionHeight(false);
    m.TitleHeight = skin.TitleHeight;
    m.MaxHeight = skin.MaxHeight;
    m.CenterOffset = skin.CenterOffset;
    const MaximizedPlacement placement = MaximizedBounds(m);
    auto& info = *reinterpret_cast<MINMAXINFO*>(message.LParam);
    info.ptMaxPosition.y = placement.PositionY;
    info.ptMaxSize.x = placement.Size.cx;
    info.ptMaxSize.y = placement.Size.cy;
    message.Result = 0;
  }
  host_.Prev(message);
}

// ---------------------------------------------------------------------------- border drag

void TacFormMouse::StartBorderDrag(int x, int y) {
  if (host_.ResizeMode() != rmBorder || Drag.Active) return;
  Drag.Active = true;
  Drag.Desktop = GetDesktopWindow();
  Drag.Dc = GetWindowDC(Drag.Desktop);
  Drag.SavedDc = SaveDC(Drag.Dc);
  Drag.Rect.left = Form()->Left();
  Drag.Rect.top = Form()->Top();
  SetROP2(Drag.Dc, R2_NOT);
  if (Drag.Moving) {
    Drag.Start = {x, y};
    DrawDragFrame(Drag.Rect.left, Drag.Rect.top);
    return;
  }
  Drag.MinSize = {Form()->Constraints().MinWidth, Form()->Constraints().MinHeight};
  Drag.Rect.right = Drag.Rect.left + Form()->Width();
  Drag.Rect.bottom = Drag.Rect.top + Form()->Height();
  DrawDragFrame(0, 0);
}

void TacFormMouse::DrawDragFrame(int x, int y) {
  if (host_.ResizeMode() != rmBorder || !Drag.Dc) return;
  // An MDI child's place is in its parent's client area, the drag frame's on the desktop.
  POINT offset{0, 0};
  if (Form()->FormStyle() == fsMDIChild && Form()->HandleAllocated())
    MapWindowPoints(GetParent(Form()->Handle()), nullptr, &offset, 1);
  x += offset.x;
  y += offset.y;
  POINT points[5];
  if (Drag.Moving) {
    const int w = Form()->Width(), h = Form()->Height();
    const POINT moved[5] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    std::copy(std::begin(moved), std::end(moved), points);
  } else {
    RECT r = Drag.Rect;
    OffsetRect(&r, offset.x, offset.y);
    const POINT sized[5] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}};
    std::copy(std::begin(sized), std::end(sized), points);
  }
  Polyline(Drag.Dc, points, 5);
}

void TacFormMouse::EndBorderDrag(int, int) {
  if (host_.ResizeMode() != rmBorder || !Drag.Active) return;
  ReleaseCapture();
  Drag.Active = false;
  DrawDragFrame(Drag.Moving ? Drag.Rect.left : 0, Drag.Moving ? Drag.Rect.top : 0);
  RestoreDC(Drag.Dc, Drag.SavedDc);
  ReleaseDC(Drag.Desktop, Drag.Dc);
  Drag.Dc = nullptr;
  HWND wnd = Form()->Handle();
  const RECT r = Drag.Rect;
  if (Drag.Moving) MoveWindow(wnd, r.left, r.top, Form()->Width(), Form()->Height(), TRUE);
  else if (!Drag.First) MoveWindow(wnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  Drag.First = false;
  // The next drag takes its border from its own press.
  Drag.Kind = 0;
}
