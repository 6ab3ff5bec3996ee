/*
 * Fits a dialog window to the active skin. AdapterWndProc routes each message: skin commands go to
 * HandleSkinCommand, window messages go to HandleWindowMessage, and anything either leaves
 * unhandled goes to the base scroll adapter and then AfterMessage. The system's caption buttons
 * are hidden by clearing WS_SYSMENU, and the skin draws its own. HitTest maps caption points to
 * button codes, SetHotButton and PressButton keep each TitleButtonData State and the shared
 * DialogButtonPressed flag, and NCButtonUp turns a completed press into WM_SYSCOMMAND.
 * TacSystemMenu shows the same visible and enabled rules as the buttons and sends its commands
 * back to the dialog. When a border window exists it carries the caption and frame, and the size,
 * show, paint and activation handlers keep it in step.
 */
#include "skin/forms/dialogs/dialog_wnd.h"

#include "framework/controls/controls.h"

#include "framework/controls/application.h"
#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "framework/core/messages.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/adapters/adapter_host.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/adapters/window_relays.h"

// Shared by every dialog adapter. PressButton sets it, and any SetHotButton call that changes the
// hot code clears it. NCButtonUp acts on a release only while it is set, so a press that began
// elsewhere triggers nothing.
bool DialogButtonPressed = false;

namespace {

// After this message the dialog's children may be new ones: they are adapted again.
constexpr UINT kReadaptChildren = 0x52E;

// These are the four hit codes drawn as skinned title buttons; HTSYSMENU (the icon) is not one of
// them.
bool IsButtonCode(int code) { return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP; }

}  // namespace

// ValidateOnPaint is true when the major version in GetVersion's low byte is at least 6;
// PaintMessage reads it.
TacDialogWnd::TacDialogWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacScrollWnd(wnd, skinData, manager, section),
      ValidateOnPaint(LOBYTE(LOWORD(GetVersion())) >= 6),
      ButtonsBg(std::make_unique<TBitmap>()),
      SystemMenu(std::make_unique<TacSystemMenu>(this)) {}

// Button animations stop first, then the border window and menu go. A GlowIndex of 0 or more marks
// a glow the button still holds and must release.
TacDialogWnd::~TacDialogWnd() {
  StopButtonAnimations();
  BorderForm.reset();
  SystemMenu.reset();
  for (TitleButtonData* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp})
    if (b->GlowIndex >= 0) ReleaseGlow(b->GlowIndex);
  if (!Detached) Detach(false);
}

// Menu items are brought up to date before owner drawing is hooked, so skinned popups draw the
// current state. The updating flag and DWM transitions are set before the base attach.
void TacDialogWnd::Attach(bool repaintFrame) {
  SystemMenu->UpdateItems();
  if (TsSkinManager* manager = TsSkinManager::DefaultManager(); manager && manager->SkinnedPopups())
    SkinableMenusOf(*manager).HookMenuOwnerDraw(SystemMenu.get(), true);
  SkinData->SetUpdating(true);
  SetDwmTransitions(Wnd, true);
  TacScrollWnd::Attach(repaintFrame);
}

void TacDialogWnd::RestoreStdLook() {
  // The system's caption buttons come back with the skin's going.
  if (sysMenuTaken_ && IsWindow(Wnd)) {
    SetWindowLongPtrW(Wnd, GWL_STYLE, GetWindowLongPtrW(Wnd, GWL_STYLE) | WS_SYSMENU);
    sysMenuTaken_ = false;
  }
  // The program's shape back, unless it gave the window another since the skin's last cut.
  if (IsWindow(Wnd))
    if (const std::optional<TWindowShape> own = region_.TakeOwn(TWindowShape::Of(Wnd))) own->GiveTo(Wnd, IsWindowVisible(Wnd));
  // Extended borders are switched off before the base class restores the rest.
  SetExtendedBorders(false);
  TacScrollWnd::RestoreStdLook();
}

// FrameKind starts at 3. A popup without the full caption is 2, a thick frame is 3, and a modal
// frame is 0. WS_CAPTION is two bits, so a popup with only WS_BORDER counts as captionless.
// Example: WS_POPUP|WS_CAPTION|DS_MODALFRAME skips the first test and lands on 0.
void TacDialogWnd::InitFromWindow() {
  Style = static_cast<DWORD>(GetWindowLongPtrW(Wnd, GWL_STYLE));
  ExStyle = static_cast<DWORD>(GetWindowLongPtrW(Wnd, GWL_EXSTYLE));
  FrameKind = 3;
  if ((Style & WS_POPUP) && (Style & WS_CAPTION) != WS_CAPTION) FrameKind = 2;
  else if (Style & WS_THICKFRAME) FrameKind = 3;
  else if (Style & DS_MODALFRAME) FrameKind = 0;
  // The small icon is tried first, then the big one. A null IconHandle means HitTest gives the
  // window no icon zone.
  IconHandle = reinterpret_cast<HICON>(SendMessageW(Wnd, WM_GETICON, ICON_SMALL, 0));
  if (!IconHandle) IconHandle = reinterpret_cast<HICON>(SendMessageW(Wnd, WM_GETICON, ICON_BIG, 0));
  LoadButtonImages();
  // Clearing WS_SYSMENU hides the system's caption buttons. Style keeps the original value, which
  // VisibleClose still reads, and sysMenuTaken_ lets RestoreStdLook put the bit back only if it
  // was taken here.
  if (Style & WS_SYSMENU) {
    SetWindowLongPtrW(Wnd, GWL_STYLE, Style & ~WS_SYSMENU);
    sysMenuTaken_ = true;
  }
  SystemMenu->UpdateItems();
  if (TsSkinManager* manager = Manager()) SetExtendedBorders(manager->ExtendedBorders());
}

// Without a GLOBALINFO section this returns at once, leaving all image indexes as they were.
void TacDialogWnd::LoadButtonImages() {
  TsSkinManager* manager = Manager();
  const int global = SectionIndexByName(manager, "GLOBALINFO");
  if (global < 0) return;
  auto mask = [&](const char* name) { return MaskIndexByName(manager, global, "GLOBALINFO", name); };
  ButtonMin.HitCode = HTMINBUTTON;
  ButtonMax.HitCode = HTMAXBUTTON;
  ButtonClose.HitCode = HTCLOSE;
  // Big images are used for FrameKind 1 or 3, or when the skin has no small close image.
  const bool big = FrameKind == 1 || FrameKind == 3 || mask("SICONCLOSE") < 0;
  ButtonClose.ImageIndex = mask(big ? "BICONCLOSE" : "SICONCLOSE");
  ButtonMax.ImageIndex = mask(big ? "BICONMAX" : "SICONMAX");
  ButtonMin.ImageIndex = mask(big ? "BICONMIN" : "SICONMIN");
  // A small frame prefers SICONHELP and falls back to BICONHELP when the skin lacks it. Example:
  // FrameKind 0 with SICONCLOSE but no SICONHELP gives small close/max/min and a big help image.
  ButtonHelp.ImageIndex = big ? mask("BICONHELP") : mask("SICONHELP") >= 0 ? mask("SICONHELP") : mask("BICONHELP");
  for (TitleButtonData* b : {&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp}) b->BigIcon = big;
}

// Returns 0 for a window without the full caption, unless it is minimized. With useExt, a non-zero
// extended title height from the border form wins over SM_CYCAPTION.
int TacDialogWnd::CaptionHeight(bool useExt) const {
  const LONG_PTR style = GetWindowLongPtrW(Wnd, GWL_STYLE);
  if ((style & WS_CAPTION) != WS_CAPTION && !IsIconic(Wnd)) return 0;
  if (useExt)
    if (const int ext = ExtTitleHeight(BorderFormInfo())) return ext;
  return GetSystemMetrics(SM_CYCAPTION);
}

int TacDialogWnd::BorderWidth() const { return FrameBorderWidth(Wnd, BorderFormInfo(), true); }
// Uses the system caption height, never the extended one, plus the top frame border.
int TacDialogWnd::HeaderHeight() const { return CaptionHeight(false) + FrameTopBorderWidth(Wnd, nullptr, false); }

// Where the client area lies in the cache (with a border window the cache reaches beyond the
// window by the extended frame and the shadow).
int TacDialogWnd::ClientOffsetX() const {
  RECT w, c;
  GetWindowRect(Wnd, &w);
  GetClientRect(Wnd, &c);
  // The horizontal frame is split evenly. Example: window 300 wide, client 284, gives 8, plus the
  // window's x offset in the cache.
  return ((w.right - w.left) - c.right) / 2 + WindowInCache().x;
}

int TacDialogWnd::ClientOffsetY() const {
  RECT w, c;
  GetWindowRect(Wnd, &w);
  GetClientRect(Wnd, &c);
  // Top offset is the whole non-client height minus a bottom border, which is only subtracted when
  // a caption exists. Example: window 200 high, client 160, border 4, gives 36, plus the cache y
  // offset.
  return (w.bottom - w.top) - c.bottom - (CaptionHeight(false) > 0 ? FrameBorderWidth(Wnd, nullptr, false) : 0) +
         WindowInCache().y;
}

bool TacDialogWnd::CloseEnabled() const {
  // CS_NOCLOSE on the window class greys the close button even when it is shown.
  return CloseVisible() && !(GetClassLongPtrW(Wnd, GCL_STYLE) & CS_NOCLOSE);
}
// Maximize is allowed only for FrameKind 1 or 3 and only while not already zoomed. Restore needs
// the max button visible and the window minimized or zoomed.
bool TacDialogWnd::MaxEnabled() const { return MaxVisible() && !IsZoomed(Wnd) && (FrameKind == 1 || FrameKind == 3); }
bool TacDialogWnd::MinEnabled() const { return MinVisible() && !IsIconic(Wnd); }
bool TacDialogWnd::RestoreEnabled() const { return MaxVisible() && (IsIconic(Wnd) || IsZoomed(Wnd)); }

TitleButtonData* TacDialogWnd::ButtonOfCode(int code) {
  switch (code) {
    case HTMINBUTTON: return &ButtonMin;
    case HTMAXBUTTON: return &ButtonMax;
    case HTCLOSE: return &ButtonClose;
    case HTHELP: return &ButtonHelp;
    default: return nullptr;
  }
}

// Walks the visible buttons in the order close, max, min, help and returns the 1-based position of
// the first whose Rect spans x. It returns 0 when none does. Only x is checked; HitTest checks the
// vertical band itself.
int TacDialogWnd::ButtonNumberAt(int x) {
  int number = 0;
  const std::pair<bool, const TitleButtonData*> order[] = {
      {CloseVisible(), &ButtonClose}, {MaxVisible(), &ButtonMax}, {MinVisible(), &ButtonMin}, {HelpVisible(), &ButtonHelp}};
  for (auto [visible, button] : order) {
    if (!visible) continue;
    ++number;
    if (button->Rect.left <= x && x <= button->Rect.right) return number;
  }
  return 0;
}

// p is relative to the window's top-left. With a border window the caller's code is returned
// untouched.
LRESULT TacDialogWnd::HitTest(POINT screen, LRESULT current) {
  ReadWindowPlacement();
  // The caption and its buttons lie in the border window, which answers for them.
  if (BorderForm) return current;
  const POINT p{screen.x - WindowRect.left, screen.y - WindowRect.top};
  const TsSkinManager* manager = Manager();
  // The button height comes from the close image's state height, or 21 when the close image index
  // is not valid.
  const int h = MaskIndexValid(manager, ButtonClose.ImageIndex)
                    ? MaskStateHeight(manager->Masks[static_cast<size_t>(ButtonClose.ImageIndex)])
                    : 21;
  // The button band is centred in the caption plus top border. Example: caption 22, top border 4,
  // h 18 gives y0 = (22-18+4)/2 = 4 and y1 = 22.
  const int y0 = (CaptionHeight() - h + FrameTopBorderWidth(Wnd, nullptr, true)) / 2, y1 = y0 + h;
  // Every button answer also makes that code hot, so hovering repaints the button.
  auto answer = [this](int code) {
    SetHotButton(code, true);
    return static_cast<LRESULT>(code);
  };
  if (CaptionHeight() > 0 && y0 <= p.y && p.y <= y1) {
    // The icon zone counts only where an icon is drawn: a message box has none, and a double
    // click there would otherwise close it.
    if (IconHandle && BorderWidth() <= p.x && p.x <= BorderWidth() + GetSystemMetrics(SM_CXSMICON)) return answer(HTSYSMENU);
    // A minimized window counts its min slot even when MinVisible is false; count adds up the
    // visibility booleans.
    const bool minShown = MinVisible() || IsIconic(Wnd);
    const int count = CloseVisible() + MaxVisible() + minShown + HelpVisible();
    const int n = ButtonNumberAt(p.x);
    if (n >= 1 && n <= count) {
      if (n == 1 && CloseVisible()) return answer(HTCLOSE);
      if (n == 2) {
        // A max button that can neither maximize nor restore answers HTCAPTION, so a press on it
        // drags the window instead.
        if (MaxVisible()) return answer(MaxEnabled() || RestoreEnabled() ? HTMAXBUTTON : HTCAPTION);
        if (minShown) return answer(MinEnabled() ? HTMINBUTTON : HTCAPTION);
        if (HelpVisible()) return answer(HTHELP);
      }
      if (n == 3) {
        if (minShown) return answer(IsIconic(Wnd) || MinEnabled() ? HTMINBUTTON : HTCAPTION);
        if (HelpVisible()) return answer(HTHELP);
      }
      // Position 4 exists only when all four buttons are shown.
      if (n == 4 && HelpVisible() && MaxVisible()) return answer(HTHELP);
    }
    // A point in the band that is on no button is caption.
    return HTCAPTION;
  }
  // The right and bottom edges sit 4 px in, the left and top 2 px. A maximized window is
  // transparent outside this rectangle, and the hot button is cleared there.
  const RECT inner{2, 2, WindowSize.cx - 4, WindowSize.cy - 4};
  if (IsZoomed(Wnd) && !PtInRect(&inner, p)) {
    SetHotButton(0, true);
    return HTTRANSPARENT;
  }
  return current;
}

// Passing 0 as current makes 0 mean "not ours". Button codes, HTSYSMENU and HTTRANSPARENT are
// answered directly. HTCAPTION and 0 go to the original procedure, which can still answer borders
// and the client area.
LRESULT TacDialogWnd::NCHitTest(TMessage& message) {
  const LRESULT r = HitTest(PointOf(message.LParam), 0);
  if (r != 0 && r != HTCAPTION) return r;
  SetHotButton(0, true);
  return ForwardToReplacedWndProc(message);
}

// An unchanged code returns early, keeping DialogButtonPressed. Otherwise the old button drops to
// State 0 and the new one gets State 1 (hot); State 2 means pressed. Code 0 clears the hot button.
void TacDialogWnd::SetHotButton(int code, bool repaint) {
  if (code == HotButton) return;
  if (TitleButtonData* previous = ButtonOfCode(HotButton)) {
    previous->State = 0;
    if (repaint) RepaintTitleButton(HotButton);
  }
  HotButton = code;
  DialogButtonPressed = false;
  if (TitleButtonData* button = ButtonOfCode(code)) {
    button->State = 1;
    // The leave notice brings the button back to normal once the mouse goes elsewhere (asked
    // only with the mouse over us: elsewhere it would come at once).
    POINT cursor;
    RECT bounds;
    if (GetCursorPos(&cursor) && GetWindowRect(Wnd, &bounds) && PtInRect(&bounds, cursor)) {
      TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_NONCLIENT, Wnd, 0};
      TrackMouseEvent(&track);
    }
    if (repaint) RepaintTitleButton(code);
  }
}

// The max button gets State 2 only if it can maximize, or restore from zoomed. DialogButtonPressed
// is set whatever the code, and the button is repainted.
void TacDialogWnd::PressButton(int code) {
  if (HotButton != code && HotButton != 0)
    if (TitleButtonData* previous = ButtonOfCode(HotButton)) {
      previous->State = 0;
      RepaintTitleButton(HotButton);
    }
  HotButton = code;
  if (TitleButtonData* button = ButtonOfCode(code))
    if (code != HTMAXBUTTON || MaxEnabled() || (IsZoomed(Wnd) && RestoreEnabled())) button->State = 2;
  DialogButtonPressed = true;
  RepaintTitleButton(code);
}

void TacDialogWnd::PopupSystemMenu(int x, int y) {
  SystemMenu->UpdateItems();
  SystemMenu->Popup(x, y);
}

void TacDialogWnd::NCLButtonDown(TMessage& message) {
  // With a border window, hit code 19 goes straight to the original procedure.
  if (BorderForm && message.WParam == 19) {
    ForwardToReplacedWndProc(message);
    return;
  }
  ResolveBorderHit(message);
  // HTBOTTOMRIGHT is kept as it is; other codes are tested again by HitTest, with the incoming
  // code as the fallback.
  message.WParam = message.WParam == HTBOTTOMRIGHT
                       ? message.WParam
                       : HitTest(PointOf(message.LParam), message.WParam);
  const int code = static_cast<int>(message.WParam);
  if (code == HTSYSMENU) {
    SetHotButton(0, true);
    // The skinned system menu opens just below the icon: the left border, then the top border plus
    // the small icon height.
    PopupSystemMenu(WindowRect.left + BorderWidth(), WindowRect.top + FrameTopBorderWidth(Wnd, nullptr, true) +
                                                         GetSystemMetrics(SM_CYSMICON));
    return;
  }
  if (IsButtonCode(code)) {
    PressButton(code);
    return;
  }
  if (IsIconic(Wnd)) {
    // A minimized dialog starts a move on a caption press.
    SendMessageW(Wnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return;
  }
  SetHotButton(0, true);
  // A maximized dialog is not dragged by its caption: a click there only takes the focus.
  if (IsZoomed(Wnd)) {
    RECT window;
    GetWindowRect(Wnd, &window);
    if (PointOf(message.LParam).y - window.top < FrameTopBorderWidth(Wnd, nullptr, true) + CaptionHeight(true)) {
      if (GetActiveWindow() != Wnd) SetFocus(Wnd);
      return;
    }
  }
  ForwardToReplacedWndProc(message);
}

// Each case decides from the release's hit code. The message leaves with WParam 0 in every case.
void TacDialogWnd::NCButtonUp(TMessage& message) {
  ResolveBorderHit(message);
  switch (static_cast<int>(message.WParam)) {
    case HTCLOSE:
      // A close is sent only when the press began on a title button.
      if (DialogButtonPressed) {
        ButtonClose.State = 0;
        SetHotButton(0, true);
        SendMessageW(Wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      break;
    case HTMAXBUTTON:
      if (!IsIconic(Wnd) || MaxEnabled()) {
        // The flag is read before SetHotButton, because clearing the hot button also clears
        // DialogButtonPressed.
        const bool pressed = DialogButtonPressed;
        SetHotButton(0, true);
        if (pressed) {
          SendMessageW(Wnd, WM_SYSCOMMAND, IsZoomed(Wnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
          // The new size's paints first, so the menu reads the window as it now stands. What
          // the queue held may have closed the dialog and freed this adapter with it.
          const HWND wnd = Wnd;
          Application.ProcessMessages();
          if (IsWindow(wnd) && AdapterOfWindow(wnd) == this) SystemMenu->UpdateItems();
        }
      }
      break;
    case HTMINBUTTON: {
      const bool pressed = DialogButtonPressed;
      const POINT p = PointOf(message.LParam);
      // The release point is turned into window coordinates to compare with ButtonMin.Rect. A
      // press that ends off the button goes to the original procedure instead.
      POINT w{p.x - WindowRect.left, p.y - WindowRect.top};
      if (pressed && PtInRect(&ButtonMin.Rect, w)) {
        SetHotButton(0, true);
        SendMessageW(Wnd, WM_SYSCOMMAND, IsIconic(Wnd) ? SC_RESTORE : SC_MINIMIZE, 0);
      } else if (pressed) {
        ForwardToReplacedWndProc(message);
      } else {
        SetHotButton(0, true);
      }
      break;
    }
    case HTHELP: {
      const bool pressed = DialogButtonPressed;
      SetHotButton(0, true);
      if (pressed) {
        SendMessageW(Wnd, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        SystemMenu->UpdateItems();
        // WParam 1 asks for the whole frame to be repainted after the context-help mode starts.
        SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      }
      break;
    }
    default:
      ForwardToReplacedWndProc(message);
  }
  message.WParam = 0;
}

void TacDialogWnd::AdaptChildren() {
  if (Host) Host->AdaptChildren(Wnd);
}

HBRUSH TacDialogWnd::DialogBrush() {
  // One brush for the dialog's life, made again only when the skin's colour changes.
  const TColor color = GlobalInfoColor(Manager());
  if (!brush_ || color != brushColor_) {
    brush_.reset(CreateSolidBrush(ColorToRGB(color)));
    brushColor_ = color;
  }
  return brush_.get();
}

// Returns true when the message is fully handled, so AdapterWndProc stops. False lets the base
// adapter process it as well.
bool TacDialogWnd::HandleSkinCommand(TMessage& message) {
  TsCommonData& d = *SkinData;
  const bool ownManager = message.LParam == reinterpret_cast<LPARAM>(Manager());
  switch (SkinSubCommand(message.WParam)) {
    case SKC_NEWSKIN:
      // Only a new skin from this dialog's own manager, matched through LParam, reloads sections
      // and button images. Other managers' notices are still swallowed.
      if (ownManager) {
        UpdateSkinIndexes(d);
        CaptionIndex = SectionIndexByName(Manager(), "CAPTION");
        LoadButtonImages();
        RelaySkinMessageToChildWindows(Wnd, message);
        if (TsSkinManager* manager = Manager()) SetExtendedBorders(manager->ExtendedBorders());
        RefreshFrame();
      }
      return true;
    case SKC_REFRESH:
      UpdateSkinIndexes(d);
      if (TsSkinManager* manager = Manager()) SetExtendedBorders(manager->ExtendedBorders());
      RefreshFrame();
      return true;
    case SKC_SETUPDATING:
      // An argument of 1 turns updating on, and turning it on also marks the background as
      // changed. False is returned so the base class sees the command too.
      d.Updating = SkinArgument(message.WParam) == 1;
      if (d.IsUpdating()) d.BackgroundChanged = true;
      return false;
    case SKC_ISUPDATING:
      message.Result = d.Updating;
      return true;
    case SKC_ISBGVARYING: {
      const TsGeneralData* s = d.Section();
      // The background varies when the gradient and image percentages add up to more than 0.
      message.Result = s && s->GradientPercent + s->ImagePercent > 0;
      return true;
    }
    case SKC_GETBGCOLOR:
      message.Result = d.BackgroundColor(false, nullptr);
      return true;
    case SKC_ADAPTCHILDREN:
      AdaptChildren();
      return false;
    case SKC_GETBGINFO: {
      auto& info = *reinterpret_cast<BackgroundInfo*>(message.LParam);
      // For an immediate paint, the caller's offsets are shifted by the client's place in the
      // cache before filling.
      if (info.PaintNow) {
        info.OffsetX += ClientOffsetX();
        info.OffsetY += ClientOffsetY();
      }
      d.FillBackgroundInfo(info, false, Wnd);
      // A bitmap background not painted now is answered with the dialog's cache, prepared on
      // demand, and offsets replaced by the client offsets.
      if (info.Kind == BG_BITMAP && !info.PaintNow) {
        if (!info.Bitmap) {
          PrepareCache();
          info.Bitmap = d.CacheBitmap.get();
        }
        info.OffsetX = ClientOffsetX();
        info.OffsetY = ClientOffsetY();
      }
      return true;
    }
    case SKC_GETCLIENTOFFSET:
      // X goes in the low word and Y in the high word, each cut to 16 bits.
      message.Result = MAKELONG(ClientOffsetX(), ClientOffsetY());
      return true;
    case SKC_REPAINTGRAPHICS:
      if (BorderForm) BorderForm->UpdateBorderForm(false, 255);
      return false;
    default:
      return false;
  }
}

bool TacDialogWnd::HandleWindowMessage(TMessage& message) {
  // Hidden, or disabled by a modal box: a hot control inside hears the mouse has gone.
  if ((message.Msg == WM_ENABLE || message.Msg == WM_SHOWWINDOW) && !message.WParam) efir::TellMouseLeft(Wnd);
  switch (message.Msg) {
    case WM_SIZE:
    // Both size and position changes flag the background and region for rebuilding.
    case WM_WINDOWPOSCHANGED: return SizeMessage(message);
    case WM_SHOWWINDOW: return ShowWindowMessage(message);
    case WM_DRAWITEM: return DrawItemMessage(message);
    case WM_SETFOCUS: return SetFocusMessage(message);
    case WM_ENABLE:
    case WM_SETTEXT: return CaptionChangeMessage(message);
    case WM_PAINT: return PaintMessage(message);
    case WM_ERASEBKGND: return EraseMessage(message);
    case WM_NCHITTEST: return Answer(message, NCHitTest(message));
    case WM_NCPAINT: return NCPaintMessage(message);
    case WM_NCACTIVATE: return NCActivateMessage(message);
    // Answering 0 asks the dialog manager for no special keyboard handling.
    case WM_GETDLGCODE: return Answer(message, 0);
    case WM_NCLBUTTONDOWN:
      NCLButtonDown(message);
      return true;
    case WM_NCLBUTTONUP:
      NCButtonUp(message);
      return true;
    case WM_LBUTTONUP: return LButtonUpMessage();
    case WM_NCLBUTTONDBLCLK: return NCDoubleClickMessage(message);
    // The system's right-click handling is swallowed on caption and icon; NCRButtonUpMessage shows
    // the skinned menu on release.
    case WM_NCRBUTTONDOWN: return message.WParam == HTCAPTION || message.WParam == HTSYSMENU;
    case WM_NCRBUTTONUP: return NCRButtonUpMessage(message);
    case WM_CTLCOLORDLG: return Answer(message, reinterpret_cast<LRESULT>(DialogBrush()));
    case WM_MOUSEMOVE: return MouseMoveMessage();
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
      SetHotButton(0, true);
      return false;
    case DM_SETDEFID: return SetDefIdMessage(message);
    case kReadaptChildren: return ReadaptMessage(message);
    default: return false;
  }
}

bool TacDialogWnd::Answer(TMessage& message, LRESULT result) {
  message.Result = result;
  return true;
}

// The flags are set before forwarding, so any paint the original procedure triggers rebuilds the
// background and region.
bool TacDialogWnd::SizeMessage(TMessage& message) {
  SkinData->BackgroundChanged = true;
  RegionChanged = true;
  ForwardToReplacedWndProc(message);
  // The border window follows, and goes out of sight with the dialog.
  if (BorderForm) BorderForm->UpdateBorderForm(message.Msg == WM_SIZE, 255);
  // Only WM_SIZE forces an immediate full redraw, frame included.
  if (message.Msg == WM_SIZE) RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  return true;
}

// Under composition the system shows the window through its own transition, which would
// bring the standard frame in first; it shows layered meanwhile.
bool TacDialogWnd::ShowWindowMessage(TMessage& message) {
  // Without composition, showing is left to the default path.
  if (!DwmCompositionEnabled()) return false;
  const LONG_PTR exStyle = GetWindowLongPtrW(Wnd, GWL_EXSTYLE);
  SetWindowLongPtrW(Wnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  ForwardToReplacedWndProc(message);
  // A dialog the program made layered stays so.
  if (!(exStyle & WS_EX_LAYERED))
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
  return true;
}

// An owner-drawn static's text lies over the skinned dialog face, not on a box of its own.
bool TacDialogWnd::DrawItemMessage(const TMessage& message) {
  if (auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam); item && item->CtlType == ODT_STATIC)
    SetBkMode(item->hDC, TRANSPARENT);
  return false;
}

bool TacDialogWnd::SetFocusMessage(TMessage& message) {
  ForwardToReplacedWndProc(message);
  // The active window is redrawn, which may differ from this dialog when focus comes from
  // elsewhere.
  RedrawWindow(GetActiveWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  return true;
}

// WM_ENABLE and WM_SETTEXT: the system repaints its own caption on the way, so redrawing
// stays off meanwhile.
bool TacDialogWnd::CaptionChangeMessage(TMessage& message) {
  if (!IsWindowVisible(Wnd)) return false;
  SendMessageW(Wnd, WM_SETREDRAW, 0, 0);
  ForwardToReplacedWndProc(message);
  SendMessageW(Wnd, WM_SETREDRAW, 1, 0);
  if (message.Msg == WM_SETTEXT) ReadWindowText();
  SkinData->BackgroundChanged = true;
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  else SendMessageW(Wnd, WM_NCPAINT, 1, 0);
  return true;
}

bool TacDialogWnd::PaintMessage(TMessage& message) {
  // Without ValidateOnPaint, painting goes through the default path.
  if (!ValidateOnPaint) return false;
  ValidatePaint();
  return Answer(message, 0);
}

bool TacDialogWnd::EraseMessage(TMessage& message) {
  ReadWindowPlacement();
  // Children are adapted once, on the first background erase.
  if (!ChildrenAdapted) {
    ChildrenAdapted = true;
    AdaptChildren();
  }
  EraseBackground(reinterpret_cast<HDC>(message.WParam));
  // Returning 1 tells the system the background is already erased.
  return Answer(message, 1);
}

bool TacDialogWnd::NCPaintMessage(const TMessage&) {
  // Hidden windows are left to the default handler.
  if (!IsWindowVisible(Wnd)) return false;
  ReadWindowPlacement();
  ReadWindowText();
  // A hidden border window comes back before the frame is painted: it carries the frame.
  if (BorderForm && !IsWindowVisible(BorderForm->Window()) && !SkinChangeAnimating) {
    const bool composed = DwmCompositionEnabled();
    if (composed) UpdateRegion(false);
    // Repainted also without composition: only a repaint shows a hidden layered window again
    // here.
    BorderForm->UpdateBorderForm(true, 255);
    if (composed) SetFocus(Wnd);
  }
  PaintNonClient();
  return true;
}

// The system repaints its own caption here without WM_NCPAINT: redrawing stays off.
bool TacDialogWnd::NCActivateMessage(TMessage& message) {
  if (!IsWindowVisible(Wnd)) return false;
  SendMessageW(Wnd, WM_SETREDRAW, 0, 0);
  ForwardToReplacedWndProc(message);
  // The low word of WParam tells whether the caption is now active.
  Active = LOWORD(message.WParam) != 0;
  SendMessageW(Wnd, WM_SETREDRAW, 1, 0);
  RefreshFrame();
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  return true;
}

// A press on a title button that ends over the client area closes nothing.
bool TacDialogWnd::LButtonUpMessage() {
  if (DialogButtonPressed) SetHotButton(0, true);
  return false;
}

bool TacDialogWnd::NCDoubleClickMessage(TMessage& message) {
  // A quick second click on a title button is a click like the first.
  if (IsButtonCode(HitTest(PointOf(message.LParam), 0))) {
    NCLButtonDown(message);
    return true;
  }
  // A caption double click toggles maximize only when one of the two actions is allowed.
  if (message.WParam == HTCAPTION && (MaxEnabled() || RestoreEnabled())) {
    SendMessageW(Wnd, WM_SYSCOMMAND, IsZoomed(Wnd) || IsIconic(Wnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
    SystemMenu->UpdateItems();
  } else if (message.WParam == HTSYSMENU) {
    SendMessageW(Wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return true;
}

bool TacDialogWnd::NCRButtonUpMessage(TMessage& message) {
  ResolveBorderHit(message);
  if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) {
    SetHotButton(0, true);
    const POINT p = PointOf(message.LParam);
    PopupSystemMenu(p.x, p.y);
  }
  return true;
}

bool TacDialogWnd::MouseMoveMessage() {
  // Mouse movement over an enabled dialog passes no window to the default manager's SetHotWindow.
  if (TsSkinManager* manager = TsSkinManager::DefaultManager(); manager && IsWindowEnabled(Wnd))
    SetHotWindow(*manager, nullptr);
  return false;
}

bool TacDialogWnd::SetDefIdMessage(TMessage& message) {
  // The base adapter handles the default-button change first, then children are adapted again.
  TacScrollWnd::AdapterWndProc(message);
  AdaptChildren();
  return true;
}

bool TacDialogWnd::ReadaptMessage(TMessage& message) {
  ForwardToReplacedWndProc(message);
  AdaptChildren();
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  return true;
}

// Runs only after the base adapter, for messages the handlers above did not fully handle.
void TacDialogWnd::AfterMessage(const TMessage& message) {
  // Brought to the front by its activation, the dialog takes its border window along.
  if (message.Msg == WM_ACTIVATE && LOWORD(message.WParam) != WA_INACTIVE && BorderForm) BorderForm->OwnerActivated();
  // The border window goes to the dialog's new place first: the dialog's move lays it over it.
  if (message.Msg == WM_WINDOWPOSCHANGING && BorderForm)
    BorderForm->OwnerMoving(*reinterpret_cast<const WINDOWPOS*>(message.LParam));
  // SetHotButton returns early on an unchanged code. Setting HotButton to the max button first
  // makes the clear that follows reset and repaint it after maximize or restore.
  if (message.Msg == WM_SYSCOMMAND && (message.WParam == SC_MAXIMIZE || message.WParam == SC_RESTORE)) {
    if (MaxVisible()) HotButton = HTMAXBUTTON;
    SetHotButton(0, true);
  }
}

void TacDialogWnd::AdapterWndProc(TMessage& message) {
  if (EndsButtonFades(message)) StopButtonAnimations();
  // The border window is dropped as soon as destruction starts.
  if (message.Msg == WM_DESTROY) BorderForm.reset();
  // While the window is being destroyed, or the skin is off, only a new-skin command is answered
  // here. Everything else goes to the base adapter, and AfterMessage is skipped.
  if (message.Msg == WM_DESTROY || message.Msg == WM_NCDESTROY || !SkinActive()) {
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_NEWSKIN && HandleSkinCommand(message)) return;
    TacScrollWnd::AdapterWndProc(message);
    return;
  }
  if (message.Msg == SM_ALPHACMD ? HandleSkinCommand(message) : HandleWindowMessage(message)) return;
  TacScrollWnd::AdapterWndProc(message);
  AfterMessage(message);
}

// Restore and Maximize refresh the items after their command, because both change the window state
// the other items depend on. Close gets Alt+F4 as its shortcut.
TacSystemMenu::TacSystemMenu(TacDialogWnd* owner) : TsCustomSysMenu(nullptr), Owner(owner) {
  miRestore = AddItem("Restore", "miRestore", SC_RESTORE, true);
  miMove = AddItem("Move", "miMove", SC_MOVE, false);
  miSize = AddItem("Size", "miSize", SC_SIZE, false);
  miMinimize = AddItem("Minimize", "miMinimize", SC_MINIMIZE, false);
  miMaximize = AddItem("Maximize", "miMaximize", SC_MAXIMIZE, true);
  Items()->Add(NewSystemMenuItem(this, "-"));
  miClose = AddItem("Close", "miClose", SC_CLOSE, false);
  miClose->SetShortCut(ShortCut(VK_F4, scAlt));
}

TMenuItem* TacSystemMenu::AddItem(const char* caption, const char* name, WPARAM command, bool updateAfter) {
  TMenuItem* item = NewSystemMenuItem(this, caption);
  item->SetName(name);
  item->SetTag(static_cast<intptr_t>(command));
  // The click checks that the owner and its window still exist before sending its command. Each
  // item's Tag holds the same command.
  item->OnClick = [this, command, updateAfter](TObject*) {
    if (!Owner || !IsWindow(Owner->Wnd)) return;
    SendMessageW(Owner->Wnd, WM_SYSCOMMAND, command, 0);
    if (updateAfter) UpdateItems();
  };
  Items()->Add(item);
  return item;
}

// Reads the Style saved by InitFromWindow, which still holds WS_SYSMENU after the bit is cleared
// on the window.
bool TacSystemMenu::VisibleClose() { return Owner && (Owner->Style & WS_SYSMENU); }

// Mirrors the title button rules. Move is disabled while zoomed. Size is hidden for FrameKind 0, 2
// and 4, and disabled for FrameKind 1 or while minimized.
void TacSystemMenu::UpdateItems() {
  if (!Owner) return;
  const TacDialogWnd& d = *Owner;
  const bool zoomed = IsZoomed(d.Wnd), iconic = IsIconic(d.Wnd);
  miRestore->SetVisible(d.RestoreVisible());
  miRestore->SetEnabled(d.RestoreEnabled());
  miMove->SetEnabled(!zoomed);
  miSize->SetVisible(d.FrameKind != 0 && d.FrameKind != 2 && d.FrameKind != 4);
  miSize->SetEnabled(d.FrameKind != 1 && !iconic);
  miMinimize->SetVisible(d.MinVisible());
  miMinimize->SetEnabled(d.MinEnabled());
  miMaximize->SetVisible(d.MaxVisible());
  miMaximize->SetEnabled(d.MaxEnabled());
  miClose->SetVisible(d.CloseVisible());
}
