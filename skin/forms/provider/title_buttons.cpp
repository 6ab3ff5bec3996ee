/*
 * Decides what each point of a skinned form's frame is, and keeps the caption buttons' hot and
 * pressed state. The hit test is pure arithmetic over a TitleHitInput: TitleButtonNumberAt finds
 * the button rectangle holding the point, ButtonAnswer turns that position into a code,
 * BorderAnswer handles the sizing edges, and TitleHitTest orders these before the caption, the
 * menu line, the MDI child buttons and the size grip. TacCaptionButtons fills the input from the
 * window, its system menu and the frame, then moves the hot or pressed state. It repaints a
 * changed button through a glow fade or the host's DrawTitleButton, and shows or drops user button
 * hints.
 */
#include "skin/forms/provider/title_buttons.h"

#include "framework/controls/forms.h"
#include "framework/controls/hint_window.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/core/messages.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/provider_menu_line.h"

// ---------------------------------------------------------------------------- the rules

int TitleButtonNumberAt(const TitleHitInput& in) {
  if (in.HasBorderForm) return 0;
  int number = 0;
  auto at = [&](const RECT& r) { return PtInRect(&r, in.P) != 0; };
  // System buttons are numbered only when the skinned menu shows close, and maximize, minimize and
  // help each take a number only when present: close, maximize and minimize shown are 1, 2 and 3.
  if (in.SystemMenu && in.VisibleClose) {
    if (++number, at(in.Close)) return number;
    if (in.VisibleMax && (++number, at(in.Max))) return number;
    if (in.VisibleMin && (++number, at(in.Min))) return number;
    if (in.HelpIcon && (++number, at(in.Help))) return number;
  }
  // Every user button takes a number, hidden or not, so ButtonAnswer can turn it back into an
  // index: after those three system buttons, user 0 is 4 and user 1 is 5.
  for (const UserButtonHit& user : in.User)
    if (++number, user.Visible && at(user.Rect)) return number;
  return 0;
}

namespace {

// The answer of the button numbered n from the right; HTCLIENT where none acts.
int ButtonAnswer(const TitleHitInput& in, int n) {
  // A minimized form keeps a minimize slot, since it restores from it, even when VisibleMin is
  // off.
  const bool minShown = in.VisibleMin || in.Minimized;
  int count = 0;
  if (in.VisibleClose) count = 1 + in.VisibleMax + minShown + in.HelpIcon;
  // Past the system buttons the number is a user index: count 3 and n 5 give user 1, answering
  // 1001 when enabled and HTCLIENT when not.
  if (n > count) {
    const size_t user = static_cast<size_t>(n - count - 1);
    return user < in.User.size() && in.User[user].Enabled ? kUserButtonBase + static_cast<int>(user) : HTCLIENT;
  }
  switch (n) {
    case 1: return in.VisibleClose ? HTCLOSE : HTCLIENT;
    case 2:
      // A present but disabled maximize or minimize answers HTCAPTION, so the point drags the
      // caption instead of acting; maximize also acts as restore when restoring is enabled and the
      // form is not minimized.
      if (in.VisibleMax) return in.EnabledMax || (in.EnabledRestore && !in.Minimized) ? HTMAXBUTTON : HTCAPTION;
      if (minShown) return in.EnabledMin ? HTMINBUTTON : HTCAPTION;
      return in.HelpIcon ? HTHELP : HTCLIENT;
    case 3:
      // A minimized form can always be restored from its minimize button.
      if (minShown) return in.Minimized || in.EnabledMin ? HTMINBUTTON : HTCAPTION;
      return in.HelpIcon ? HTHELP : HTCLIENT;
    case 4: return in.HelpIcon && in.VisibleMax ? HTHELP : HTCLIENT;
  }
  return HTCLIENT;
}

int BorderAnswer(const TitleHitInput& in) {
  if (in.Maximized || !in.ThickFrame || in.HasBorderForm) return 0;
  const int b = in.BorderWidth;
  int code = 0;
  // The top edge uses the plain top border and the others BorderWidth; a side test then turns an
  // edge into a corner: width 800, BorderWidth 4, TopBorder 4 and point (798, 2) give HTTOP, then
  // x > 796 makes HTTOPRIGHT.
  if (in.P.y < in.TopBorder) code = HTTOP;
  else if (in.P.y > in.Height - b) code = HTBOTTOM;
  if (in.P.x < b) code = code == HTTOP ? HTTOPLEFT : code == HTBOTTOM ? HTBOTTOMLEFT : HTLEFT;
  else if (in.P.x > in.Width - b) code = code == HTTOP ? HTTOPRIGHT : code == HTBOTTOM ? HTBOTTOMRIGHT : HTRIGHT;
  return code;
}

}  // namespace

int TitleButtonCodeAt(const TitleHitInput& in) {
  const int n = TitleButtonNumberAt(in);
  const int code = n > 0 ? ButtonAnswer(in, n) : HTCLIENT;
  return code == HTCLIENT ? 0 : code;
}

TitleHit TitleHitTest(const TitleHitInput& in) {
  // A button wins over the border beneath it; a border answer sets hot to -1 so SetHotButton can
  // tell it from no button.
  if (const int code = TitleButtonCodeAt(in)) return {code, code};
  if (const int border = BorderAnswer(in)) return {border, -1};
  const int y = in.P.y;
  // The caption band spans the extended top border and the caption; a menu line starting inside it
  // answers HTMENU first. Caption answers carry no Hot, leaving the hot button as it is.
  const int captionBottom = in.Caption + in.TopBorderExt;
  if (y >= 0 && y <= captionBottom) {
    const int menuTop = in.TopBorder + in.Caption;
    if (menuTop <= y && y <= menuTop + in.MenuHeight) return {HTMENU, std::nullopt};
    return {PtInRect(&in.TitleIcon, in.P) ? HTSYSMENU : HTCAPTION, std::nullopt};
  }
  // The menu line below the band: MDI child buttons are tested with the point shifted past the
  // extended margins their rectangles leave out.
  if (y <= captionBottom + in.MenuHeight) {
    if (!in.MDIChildButtons) return {HTMENU, std::nullopt};
    const POINT p{in.P.x + in.MDIShift.x, in.P.y + in.MDIShift.y};
    int code = HTMENU;
    if (PtInRect(&in.MDIClose, p)) code = kMdiCloseHit;
    else if (PtInRect(&in.MDIRestore, p)) code = kMdiRestoreHit;
    else if (PtInRect(&in.MDIMin, p)) code = kMdiMinHit;
    // HTMENU has no button record, so as a hot code it only returns the previous hot button to
    // normal.
    return {code, code};
  }
  if (in.InGrip) return {HTBOTTOMRIGHT, HTBOTTOMRIGHT};
  return {HTCLIENT, 0};
}

// ---------------------------------------------------------------------------- the form's buttons

TacCaptionButtons::TacCaptionButtons(TacTitleButtonHost& host) : host_(host) {}

TacCaptionButtons::~TacCaptionButtons() = default;

TsSystemMenu* TacCaptionButtons::FormSystemMenu() {
  TForm* form = host_.HostForm();
  // Made only once the form has a window handle; until then callers get nullptr and try again on a
  // later call.
  if (!systemMenu_ && form && form->HandleAllocated()) systemMenu_ = std::make_unique<TsSystemMenu>(nullptr, form);
  return systemMenu_.get();
}

void TacCaptionButtons::UpdateSystemMenuItems() {
  if (systemMenu_) systemMenu_->UpdateItems(false);
}

void TacCaptionButtons::FollowSysMenuStyle(bool removed) {
  if (systemMenu_) systemMenu_->SysMenuStyleRemoved = removed;
}

TitleButtonData* TacCaptionButtons::TitleButtonOfCode(int hitCode) {
  switch (hitCode) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    case kMdiCloseHit: return &ButtonMDIClose;
    case kMdiRestoreHit: return &ButtonMDIRestore;
    case kMdiMinHit: return &ButtonMDIMin;
  }
  TsTitleButton* user = UserButtonOfCode(hitCode);
  return user ? &user->Data : nullptr;
}

TsTitleButton* TacCaptionButtons::UserButtonOfCode(int hitCode) {
  TsTitleButtons& users = host_.UserTitleButtons();
  // The range uses the current count, so a code kept from before a user button was removed yields
  // nullptr.
  if (!IsUserButtonCode(hitCode, users.Count())) return nullptr;
  return &users.Items(hitCode - kUserButtonBase);
}

POINT TacCaptionButtons::FrameOrigin() const {
  RECT r{};
  TForm* form = host_.HostForm();
  if (form && form->HandleAllocated()) GetWindowRect(form->Handle(), &r);
  const RECT shadow = Frame().ExtShadowMargins();
  // The frame image includes the shadow: a window at (100, 50) with shadow margins (10, 8) gives
  // origin (90, 42), so screen point (120, 60) is frame (30, 18).
  return {r.left - shadow.left, r.top - shadow.top};
}

POINT TacCaptionButtons::ScreenToFrame(POINT screen) const {
  const POINT origin = FrameOrigin();
  return {screen.x - origin.x, screen.y - origin.y};
}

TitleHitInput TacCaptionButtons::TitleHitInputAt(POINT screen) {
  TitleHitInput in;
  TForm* form = host_.HostForm();
  HWND wnd = form->Handle();
  RECT bounds{};
  GetWindowRect(wnd, &bounds);
  in.P = ScreenToFrame(screen);
  in.Width = bounds.right - bounds.left;
  in.Height = bounds.bottom - bounds.top;
  // Without a skinned system menu all visibility flags stay false, so only user buttons are
  // numbered, from 1.
  if (TsSystemMenu* menu = FormSystemMenu()) {
    in.SystemMenu = true;
    in.VisibleClose = menu->VisibleClose();
    in.VisibleMax = menu->VisibleMax();
    in.VisibleMin = menu->VisibleMin();
    in.EnabledMax = menu->EnabledMax();
    in.EnabledMin = menu->EnabledMin();
    in.EnabledRestore = menu->EnabledRestore();
  }
  in.HelpIcon = (form->BorderIcons() & biHelp) != 0;
  in.Minimized = IsIconic(wnd) != 0;
  in.Maximized = IsZoomed(wnd) != 0;
  in.ThickFrame = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
  in.Close = ButtonClose.Rect;
  in.Max = ButtonMax.Rect;
  in.Min = ButtonMin.Rect;
  in.Help = ButtonHelp.Rect;
  const TsTitleButtons& users = host_.UserTitleButtons();
  for (int i = 0; i < users.Count(); ++i) {
    const TsTitleButton& user = users.Items(i);
    in.User.push_back({user.Data.Rect, user.Visible(), user.Enabled});
  }
  in.BorderWidth = Frame().FrameBorderWidth(true);
  in.TopBorder = Frame().FrameTopBorderWidth(false);
  in.TopBorderExt = Frame().FrameTopBorderWidth(true);
  in.Caption = Frame().CaptionHeight(false);
  in.MenuHeight = MenuLine().MenuLineVisible() ? MenuLine().MenuHeight() : 0;
  in.TitleIcon = host_.ShownTitleIconRect();
  if (ShowMDIChildButtons()) {
    // The buttons on the menu line lie past the extended borders' shadow and extra margins.
    const RECT shadow = Frame().ExtShadowMargins();
    in.MDIChildButtons = true;
    in.MDIShift = {shadow.left + Frame().ExtSideMargin(), shadow.top + Frame().ExtTopMargin()};
  }
  in.InGrip = InSizeGrip(in.P);
  if (in.MDIChildButtons) {
    in.MDIClose = ButtonMDIClose.Rect;
    in.MDIRestore = ButtonMDIRestore.Rect;
    in.MDIMin = ButtonMDIMin.Rect;
  }
  return in;
}

bool TacCaptionButtons::InSizeGrip(POINT p) const {
  // The grip counts when shown or when the point is in the scroll bars' corner, only if the skin
  // has a GRIPIMAGE, and only strictly below and right of its position.
  if (!host_.GripVisible() && !host_.InScrollCorner(p)) return false;
  TsSkinManager* manager = host_.Manager();
  const int grip = GlobalMaskIndex(manager, "GRIPIMAGE");
  if (!MaskIndexValid(manager, grip)) return false;
  const POINT at = Frame().GripPosition(grip);
  return p.y > at.y && p.x > at.x;
}

LRESULT TacCaptionButtons::HitTest(const TMessage& message) {
  const POINT screen = PointOf(message.LParam);
  const TitleHit hit = TitleHitTest(TitleHitInputAt(screen));
  if (hit.Hot) SetHotButton(*hit.Hot, true);
  return hit.Code;
}

void TacCaptionButtons::SetHotButton(int hitCode, bool repaint) {
  if (!host_.PaintsNonClient()) return;
  // Nothing changes when the code is already hot, or when the hot marker is -1 (a border) and the
  // new code is 0, which keeps the border marker.
  if (hitCode == hotButton_ || (hotButton_ == -1 && hitCode == 0)) return;
  // Only positive codes have a state to reset; the old button is repainted before the new one so
  // both show their new looks.
  if (hotButton_ > 0) {
    if (TitleButtonData* old = TitleButtonOfCode(hotButton_)) old->State = 0;
    if (TsTitleButton* user = UserButtonOfCode(hotButton_)) HideTitleButtonHint(*user);
    if (repaint) PaintTitleButton(hotButton_);
  }
  hotButton_ = hitCode;
  // A new hot button gets state 1 and a leave notice; codes without a record only become the hot
  // code. Any change of hot button ends a pending press.
  if (TitleButtonData* button = TitleButtonOfCode(hitCode)) {
    button->State = 1;
    TrackTitleButtonLeave();
  }
  if (TsTitleButton* user = UserButtonOfCode(hitCode)) ShowTitleButtonHint(*user);
  titleButtonDown_ = false;
  if (repaint) PaintTitleButton(hitCode);
}

void TacCaptionButtons::PressButton(int hitCode) {
  if (hitCode != hotButton_ && hotButton_ != 0) {
    if (TitleButtonData* old = TitleButtonOfCode(hotButton_)) old->State = 0;
    if (TsTitleButton* oldUser = UserButtonOfCode(hotButton_)) HideTitleButtonHint(*oldUser);
    PaintTitleButton(hotButton_);
  }
  // A maximize that can neither maximize nor restore now is not pressed: the hot code drops to 0
  // and nothing is painted.
  if (hitCode == HTMAXBUTTON) {
    TsSystemMenu* menu = FormSystemMenu();
    const bool acts = menu && (menu->EnabledMax() || (IsZoomed(host_.HostForm()->Handle()) && menu->EnabledRestore()));
    if (!acts) {
      hotButton_ = 0;
      return;
    }
  }
  hotButton_ = hitCode;
  TitleButtonData* pressed = TitleButtonOfCode(hitCode);
  // The child's restore button looks pressed only when this form could be maximized itself.
  if (hitCode == kMdiRestoreHit && !(FormSystemMenu() && systemMenu_->EnabledMax())) pressed = nullptr;
  if (pressed) pressed->State = 2;
  if (TsTitleButton* user = UserButtonOfCode(hitCode)) HideTitleButtonHint(*user);
  titleButtonDown_ = true;
  PaintTitleButton(hitCode);
}

// The leave notice brings a hot button back to normal once the mouse leaves the window (asked
// only with the mouse over it: elsewhere the notice would come at once).
void TacCaptionButtons::TrackTitleButtonLeave() {
  HWND wnd = host_.HostForm()->Handle();
  POINT cursor;
  RECT bounds;
  if (!GetCursorPos(&cursor) || !GetWindowRect(wnd, &bounds) || !PtInRect(&bounds, cursor)) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, wnd, 0};
  TrackMouseEvent(&track);
}

void TacCaptionButtons::PaintTitleButton(int hitCode) {
  TitleButtonData* button = TitleButtonOfCode(hitCode);
  TForm* form = host_.HostForm();
  if (!button || !form || !form->HandleAllocated()) return;
  if (button->State == -1) return ReleaseTitleButtonGlow(*button);
  if (IsMdiChildButtonCode(hitCode)) return RepaintMDIChildButton(hitCode);
  // A border window's caption is its own layered picture: a button's change is shown over it
  // in a window of its own, faded or not.
  TsSkinManager* manager = host_.Manager();
  // Without a manager only a border window takes the glow path; otherwise the picture is drawn at
  // once and a hot system button may get a glow.
  if ((manager && manager->AllowGlowing()) || Frame().BorderWindow()) return StartTitleButtonGlow(hitCode, *button);
  RepaintTitleButton(hitCode, *button);
  ShowTitleButtonGlow(hitCode, *button);
}

// With glowing on, a button's looks fade in and out in a window of their own over the frame.
void TacCaptionButtons::StartTitleButtonGlow(int hitCode, TitleButtonData& button) {
  // Hot and pressed buttons fade towards state 1 or 2; a normal button still fading fades back to
  // 0, and one with no fade running is simply drawn.
  if (button.State == 1) return StartButtonAnimation(button, 1, 10, host_.GlowSource(), true);
  if (button.State == 2) return StartButtonAnimation(button, 2, 1, host_.GlowSource(), true);
  if (button.GlowTimer) return StartButtonAnimation(button, 0, 10, host_.GlowSource(), false);
  RepaintTitleButton(hitCode, button);
}

void TacCaptionButtons::ReleaseTitleButtonGlow(TitleButtonData& button) {
  if (button.GlowIndex == -1) return;
  ReleaseGlow(button.GlowIndex);
  button.GlowIndex = -1;
}

int TacCaptionButtons::TitleButtonImage(int hitCode, const TitleButtonData& button) const {
  HWND wnd = host_.HostForm()->Handle();
  const bool minimized = IsIconic(wnd) != 0;
  const char* name = nullptr;
  // Minimized, minimize shows the restore picture; maximize shows restore when zoomed and maximize
  // when minimized. A GLOBALINFO mask of that name wins over the form's own section.
  if (hitCode == HTMINBUTTON && minimized) name = "BICONNORM";
  if (hitCode == HTMAXBUTTON) name = IsZoomed(wnd) ? "BICONNORM" : minimized ? "BICONMAX" : nullptr;
  if (!name) return button.ImageIndex;
  TsSkinManager* manager = host_.Manager();
  const int own = GlobalMaskIndex(manager, name);
  const TsCommonData* data = host_.FormSkinData();
  return own >= 0 ? own : MaskIndexByName(manager, data->SectionIndex, data->SkinSection(), name);
}

// The picture is the frame's: the host draws it.
void TacCaptionButtons::RepaintTitleButton(int hitCode, const TitleButtonData& button) {
  host_.DrawTitleButton(hitCode, button, TitleButtonImage(hitCode, button));
}

void TacCaptionButtons::ShowTitleButtonGlow(int hitCode, TitleButtonData& button) {
  TsSkinManager* manager = host_.Manager();
  TForm* form = host_.HostForm();
  int size = 0, margin = 0;
  if (manager) {
    const TsSkinData& skin = manager->LoadedSkin;
    // Only minimize, maximize and close have glow sizes; help and user buttons keep size 0 and get
    // no glow, and size 0 also stops the null manager from being read below.
    if (hitCode == HTMINBUTTON) size = skin.BIMinGlow, margin = skin.BIMinGlowMargin;
    if (hitCode == HTMAXBUTTON) size = skin.BIMaxGlow, margin = skin.BIMaxGlowMargin;
    if (hitCode == HTCLOSE) size = skin.BICloseGlow, margin = skin.BICloseGlowMargin;
  }
  ReleaseTitleButtonGlow(button);
  const int index = TitleButtonImage(hitCode, button);
  if (button.State != 1 || size <= 0 || !manager->AllowGlowing() || form->Parent() || !MaskIndexValid(manager, index))
    return;
  RECT bounds;
  GetWindowRect(form->Handle(), &bounds);
  RECT glow = button.Rect;
  // The button's rectangle moves by the window's top-left; the clip is the button's own size from
  // (0, 0).
  OffsetRect(&glow, bounds.left, bounds.top);
  const RECT clip{0, 0, glow.right - glow.left, glow.bottom - glow.top};
  const std::string name = manager->Masks[static_cast<size_t>(index)].PropertyName + "GLOW";
  button.GlowIndex = AttachGlow(glow, clip, "GLOBALINFO", name, margin, 255, form->Handle(), manager);
}

// ---------------------------------------------------------------------------- hints

void TacCaptionButtons::ShowTitleButtonHint(TsTitleButton& button) {
  button.HintWindow.reset();
  if (button.Hint.empty()) return;
  auto hint = std::make_unique<THintWindow>(nullptr);
  RECT r = hint->CalcHintRect(800, button.Hint);
  POINT cursor{};
  GetCursorPos(&cursor);
  // The hint sits 8 pixels right of and 16 below the cursor, at most 800 wide, and is pushed back
  // only off the work area's right and bottom edges.
  OffsetRect(&r, cursor.x + 8, cursor.y + 16);
  // Kept inside the work area of the form's monitor.
  TForm* form = host_.HostForm();
  const RECT area = form ? form->MonitorWorkArea() : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (r.right > area.right) OffsetRect(&r, area.right - r.right, 0);
  if (r.bottom > area.bottom) OffsetRect(&r, 0, area.bottom - r.bottom);
  r.bottom += 4;
  if (SystemTooltipsFade(button.Hint.size())) {
    // The system blends the hidden window in; showing it afterwards finds it shown.
    hint->SetText(button.Hint);
    hint->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    SetWindowPos(hint->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    AnimateWindow(hint->Handle(), 200, AW_BLEND);
  }
  hint->ActivateHint(r, button.Hint);
  button.HintWindow = std::move(hint);
}

void TacCaptionButtons::HideTitleButtonHint(TsTitleButton& button) { button.HintWindow.reset(); }
