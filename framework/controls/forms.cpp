#include "framework/controls/forms.h"

#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/controls/main_menu.h"
#include "framework/controls/stdctrls.h"
#include "framework/core/text_encoding.h"

#include <algorithm>
#include <vector>

TScreen Screen;

namespace {

// The controls under `parent` that Tab stops at, in tab order. A tab stop that holds tab
// stops of its own (a panel round a check box) is their frame, not a stop: the focus would
// vanish from sight on it.
void CollectTabStops(TWinControl* parent, std::vector<TWinControl*>& stops) {
  const RECT area = parent->ClientRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    // Wholly outside its parent's client area (laid out below a window's edge until the
    // window grows) the control cannot be seen, nor what is typed into it.
    const RECT bounds = control->BoundsRect();
    RECT seen{};
    if (!IntersectRect(&seen, &bounds, &area)) continue;
    const size_t before = stops.size();
    CollectTabStops(control, stops);
    if (control->TabStop() && stops.size() == before) stops.push_back(control);
  }
}

// The first shown, enabled button under `parent` that is its form's cancel button (or
// default button).
TButton* FindDialogButton(TWinControl* parent, bool cancel) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (!control || !control->Visible() || !control->Enabled()) continue;
    if (auto* button = dynamic_cast<TButton*>(control); button && (cancel ? button->Cancel() : button->Default()))
      return button;
    if (TButton* inside = FindDialogButton(control, cancel)) return inside;
  }
  return nullptr;
}

// Forms alive now, in the order they were made: a release queued for later frees only a
// form that still exists. Never destroyed: the application, made before any form, frees the
// forms left at the program's end after the function statics made later are gone.
std::vector<TForm*>& LiveForms() {
  static auto* forms = new std::vector<TForm*>;
  return *forms;
}

bool IsLive(TForm* form) {
  return std::find(LiveForms().begin(), LiveForms().end(), form) != LiveForms().end();
}

void FrameStyles(TFormBorderStyle border, TBorderIcons icons, DWORD& style, DWORD& exStyle) {
  switch (border) {
    case bsNone: style = WS_POPUP; exStyle = 0; break;
    case bsSingle: style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; exStyle = 0; break;
    case bsSizeable: style = WS_OVERLAPPEDWINDOW; exStyle = 0; break;
    case bsDialog:
      style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      exStyle = WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow: style = WS_POPUP | WS_CAPTION | WS_SYSMENU; exStyle = WS_EX_TOOLWINDOW; break;
    case bsSizeToolWin:
      style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      exStyle = WS_EX_TOOLWINDOW;
      break;
  }
  if (border == bsSingle || border == bsSizeable) {
    style &= ~static_cast<DWORD>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    if (icons & biMinimize) style |= WS_MINIMIZEBOX;
    if (icons & biMaximize) style |= WS_MAXIMIZEBOX;
  }
  if (!(icons & biSystemMenu)) style &= ~static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  // The system shows the help button only on a caption without minimize and maximize boxes.
  if ((icons & biHelp) && (style & WS_SYSMENU) && !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
    exStyle |= WS_EX_CONTEXTHELP;
}

// One of the fonts the system's non-client metrics name (the default font when they fail).
std::unique_ptr<TFont> SystemFont(LOGFONTW NONCLIENTMETRICSW::*which) {
  auto font = std::make_unique<TFont>();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) return font;
  const LOGFONTW& system = metrics.*which;
  font->SetName(efir::text::toAnsi(system.lfFaceName));
  font->SetHeight(system.lfHeight);
  font->SetCharset(system.lfCharSet);
  TFontStyles style = 0;
  if (system.lfWeight >= FW_BOLD) style |= fsBold;
  if (system.lfItalic) style |= fsItalic;
  font->SetStyle(style);
  return font;
}

int ShowCommand(TWindowState state) {
  switch (state) {
    case wsMinimized: return SW_SHOWMINIMIZED;
    case wsMaximized: return SW_SHOWMAXIMIZED;
    default: return SW_SHOW;
  }
}

// A size within [min, max], where 0 means no limit.
int Constrained(int size, int min, int max) {
  if (max > 0 && size > max) size = max;
  if (min > 0 && size < min) size = min;
  return size;
}

struct WindowList {
  HWND except;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectEnabledWindow(HWND hwnd, LPARAM param) {
  auto* list = reinterpret_cast<WindowList*>(param);
  if (hwnd != list->except && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
    list->windows.push_back(hwnd);
  return TRUE;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner) {
  SetLoading();
  TControl::SetVisible(false);
  SetDoubleBuffered(true);
  SetParentFont(false);
  SetControlStyle(ControlStyle() & ~static_cast<TControlStyle>(csCaptureMouse | csClickEvents));
  LiveForms().push_back(this);
}

TForm::~TForm() {
  SetMenu(nullptr);
  LiveForms().erase(std::find(LiveForms().begin(), LiveForms().end(), this));
}

void TForm::AfterConstruction() {
  TCustomControl::AfterConstruction();
  Raise(OnCreate);
  if (Visible()) SetVisible(true);
}

void TForm::BeforeDestruction() {
  if (!(ComponentState() & csDestroying)) {
    TComponent::BeforeDestruction();  // csDestroying: handlers can tell
    Raise(OnDestroy);
  }
  TCustomControl::BeforeDestruction();
}

void TForm::Raise(const TNotifyEvent& event) {
  if (!event) return;
  try {
    event(this);
  } catch (...) {
    Application.HandleException(this);
  }
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  if (value == borderIcons_) return;
  borderIcons_ = value;
  RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle value) {
  if (value == formStyle_) return;
  const bool mdi = value == fsMDIChild || value == fsMDIForm || formStyle_ == fsMDIChild || formStyle_ == fsMDIForm;
  if (mdi && HandleAllocated()) throw Exception("Cannot change the MDI style of a form that has a window");
  formStyle_ = value;
  if (HandleAllocated())
    SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetWindowState(TWindowState value) {
  if (value == windowState_) return;
  windowState_ = value;
  // SW_SHOW would leave a maximized or minimized window as it is.
  if (WindowShown()) ShowWindow(Handle(), value == wsNormal ? SW_SHOWNORMAL : ShowCommand(value));
}

void TForm::SetAlphaBlend(bool value) {
  if (value == alphaBlend_) return;
  alphaBlend_ = value;
  if (HandleAllocated()) ApplyLayering();
}

void TForm::SetAlphaBlendValue(BYTE value) {
  if (value == alphaBlendValue_) return;
  alphaBlendValue_ = value;
  if (HandleAllocated()) ApplyLayering();
}

void TForm::SetIcon(const TIcon& value) {
  icon_.Assign(value);
  if (HandleAllocated()) ApplyIcon();
}

void TForm::ApplyIcon() {
  LPARAM icon = reinterpret_cast<LPARAM>(icon_.Handle());
  SendMessageW(Handle(), WM_SETICON, ICON_BIG, icon);
  SendMessageW(Handle(), WM_SETICON, ICON_SMALL, icon);
}

RECT TForm::MonitorWorkArea() {
  RECT bounds = BoundsRect();
  HMONITOR monitor = HandleAllocated() ? MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST)
                                       : MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{sizeof(info)};
  if (!GetMonitorInfoW(monitor, &info)) {
    RECT screen{0, 0, Screen.Width(), Screen.Height()};
    return screen;
  }
  return info.rcWork;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop,
                            Constrained(AWidth, constraints_.MinWidth, constraints_.MaxWidth),
                            Constrained(AHeight, constraints_.MinHeight, constraints_.MaxHeight));
}

void TForm::ApplyConstraints(MINMAXINFO& info) const {
  if (constraints_.MinWidth > 0) info.ptMinTrackSize.x = constraints_.MinWidth;
  if (constraints_.MinHeight > 0) info.ptMinTrackSize.y = constraints_.MinHeight;
  if (constraints_.MaxWidth > 0) {
    info.ptMaxTrackSize.x = constraints_.MaxWidth;
    info.ptMaxSize.x = std::min<LONG>(info.ptMaxSize.x, constraints_.MaxWidth);
  }
  if (constraints_.MaxHeight > 0) {
    info.ptMaxTrackSize.y = constraints_.MaxHeight;
    info.ptMaxSize.y = std::min<LONG>(info.ptMaxSize.y, constraints_.MaxHeight);
  }
}

void TForm::SetTransparentColor(bool value) {
  if (value == transparentColor_) return;
  transparentColor_ = value;
  RecreateWnd();
}

void TForm::SetTransparentColorValue(TColor value) {
  transparentColorValue_ = value;
  if (HandleAllocated()) ApplyLayering();
}

void TForm::SetClientWidth(int value) {
  DWORD style, exStyle;
  FrameStyles(borderStyle_, borderIcons_, style, exStyle);
  RECT r{0, 0, value, 100};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  SetWidth(r.right - r.left);
}

void TForm::SetClientHeight(int value) {
  DWORD style, exStyle;
  FrameStyles(borderStyle_, borderIcons_, style, exStyle);
  RECT r{0, 0, 100, value};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  SetHeight(r.bottom - r.top);
}

void TForm::SetVisible(bool value) {
  TControl::SetVisible(value);
  if (ComponentState() & csLoading) return;
  if (value) HandleNeeded();
  if (HandleAllocated() && value != WindowShown()) Perform(CM_SHOWINGCHANGED, value);
}

// The form's own answer to CM_SHOWINGCHANGED.
void TForm::ShowWindowInState(bool show) {
  if (!show) {
    ShowWindow(Handle(), SW_HIDE);
    return;
  }
  PlaceOnScreen();
  StartFocus();
  ShowWindow(Handle(), ShowCommand(windowState_));
}

void TForm::Show() {
  SetVisible(true);
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

TModalResult TForm::ShowModal() {
  if (modal_ || (HandleAllocated() && IsWindowVisible(Handle())))
    throw Exception("Cannot make a visible window modal");
  HandleNeeded();
  HWND active = GetActiveWindow();
  WindowList others{Handle(), {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&others));
  // The main form hidden (in the tray) and shown while the form is up must not take input
  // under it either.
  if (TForm* main = Application.MainForm();
      main && main != this && main->HandleAllocated() && IsWindowEnabled(main->Handle()) &&
      std::find(others.windows.begin(), others.windows.end(), main->Handle()) == others.windows.end())
    others.windows.push_back(main->Handle());
  for (HWND w : others.windows) EnableWindow(w, FALSE);
  modal_ = true;
  modalResult_ = mrNone;
  auto restore = [&] {
    for (HWND w : others.windows) EnableWindow(w, TRUE);
    modal_ = false;
    Hide();
    if (active && IsWindow(active)) SetActiveWindow(active);
  };
  try {
    Show();
    do {
      Application.HandleMessage();
      if (Application.Terminated()) {
        modalResult_ = mrCancel;
      } else if (modalResult_ != mrNone) {
        TCloseAction action = caHide;
        if (OnClose) OnClose(this, action);
        if (action == caNone) modalResult_ = mrNone;
      }
    } while (modalResult_ == mrNone);
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return modalResult_;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application.MainForm() == this) {
    Application.Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: ShowWindow(Handle(), SW_MINIMIZE); break;
    case caFree: Release(); break;
    case caNone: break;
  }
}

void TForm::Release() {
  Application.QueueCall([this] {
    if (IsLive(this)) Free();
  });
}

bool TForm::Active() {
  return HandleAllocated() && GetActiveWindow() == Handle();
}

// The system gives an activated window the focus itself, where no key acts: the form keeps
// where the user left it. A focus inside a control's own inner window (a combo box's edit)
// counts as the control's.
void TForm::RememberFocus() {
  HWND focus = GetFocus();
  if (!focus || (focus != Handle() && !IsChild(Handle(), focus))) return;  // already gone: kept
  TWinControl* control = nullptr;
  for (HWND w = focus; w && w != Handle() && !control; w = GetParent(w)) control = efir::FindControl(w);
  if (!control) return;  // the form itself: it passes the focus on as before
  auto* holder = dynamic_cast<TForm*>(control);
  if (!holder) {
    holder = control->GetParentForm();
    if (holder) holder->SetActiveControl(control);
  }
  // Inside an MDI child: the child gets the focus on the way in and passes it on itself.
  if (holder != this) SetActiveControl(nullptr);
}

void TForm::SetActiveControl(TWinControl* control) {
  activeControl_ = control;
  if (control) FreeNotification(control);
}

void TForm::SetStartControl(TWinControl* value) {
  startControl_ = value;
  if (value) FreeNotification(value);
}

// Where the keys were left when the form was hidden says nothing about where a new showing
// starts: a dialog closed by its OK button would open again on OK. The mark shows from the
// start, whether the form was opened by a key or a click: the user must see where typing goes.
void TForm::StartFocus() {
  SetActiveControl(startControl_);
  SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// A control that can no longer take the keys hands them to the first in tab order, as a
// dialog of the system does: the keys are never left on the form itself, where none acts.
// An MDI parent's go to its active child, by the system's handling.
bool TForm::FocusActiveControl() {
  if (!HandleAllocated() || IsIconic(Handle())) return false;
  if (TWinControl* control = activeControl_; control && control->HandleAllocated()) {
    HWND wnd = control->Handle();
    if (IsChild(Handle(), wnd) && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
      ::SetFocus(wnd);
      return true;
    }
  }
  if (formStyle_ == fsMDIForm) return false;
  std::vector<TWinControl*> stops;
  CollectTabStops(this, stops);
  if (stops.empty()) return false;
  stops.front()->SetFocus();
  return true;
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == activeControl_) activeControl_ = nullptr;
  if (operation == opRemove && component == startControl_) startControl_ = nullptr;
}

std::wstring TForm::WindowText() {
  // The task bar shows the main form's button: it carries the application's title.
  if (Application.MainForm() == this && !Application.Title().empty())
    return efir::text::fromAnsi(Application.Title());
  return efir::text::fromAnsi(text_);
}

void TForm::CreateParams(TCreateParams& Params) {
  if (Parent()) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    return;
  }
  Params.Caption = WindowText();
  FrameStyles(borderStyle_, borderIcons_, Params.Style, Params.ExStyle);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (transparentColor_ || alphaBlend_) Params.ExStyle |= WS_EX_LAYERED;
  if (formStyle_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  Params.X = left_;
  Params.Y = top_;
  Params.Width = width_;
  Params.Height = height_;
  TForm* main = Application.MainForm();
  if (main && main != this && main->HandleAllocated()) Params.WndParent = main->Handle();
  if (formStyle_ == fsMDIChild) MDIChildParams(Params);
}

void TForm::CreateWindowHandle(const TCreateParams& Params) {
  TCustomControl::CreateWindowHandle(Params);
  if (!HandleAllocated()) return;
  if (formStyle_ == fsMDIForm) CreateMDIClient();
  if (menu_) UpdateMenuBar();
  ApplyLayering();
  if (icon_.Handle()) ApplyIcon();
}

void TForm::ApplyLayering() {
  LONG_PTR exStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  if (!transparentColor_ && !alphaBlend_) {
    if (exStyle & WS_EX_LAYERED) SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
    return;
  }
  if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  DWORD flags = (transparentColor_ ? LWA_COLORKEY : 0) | (alphaBlend_ ? LWA_ALPHA : 0);
  SetLayeredWindowAttributes(Handle(), ColorToRGB(transparentColorValue_),
                             alphaBlend_ ? alphaBlendValue_ : 255, flags);
}

void TForm::PlaceOnScreen() {
  if (placed_) return;
  placed_ = true;
  RECT area{0, 0, Screen.Width(), Screen.Height()};
  TForm* over = nullptr;
  if (position_ == poMainFormCenter) over = Application.MainForm();
  if (position_ == poOwnerFormCenter) over = dynamic_cast<TForm*>(Owner());
  if (over == this) over = nullptr;
  if (over) area = over->BoundsRect();
  if (position_ == poScreenCenter || over)
    SetBounds(area.left + (area.right - area.left - Width()) / 2,
              area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
}

void TForm::TextChanged() {
  if (HandleAllocated()) SetWindowTextW(Handle(), WindowText().c_str());
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::WndProc(TMessage& Message) {
  if (HandleFormMessage(Message)) return;
  TCustomControl::WndProc(Message);
}

bool TForm::HandleFormMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      return true;
    case WM_ACTIVATE: return ActivateMessage(Message);
    case WM_SETFOCUS: return FocusMessage(Message);
    case WM_MDIACTIVATE: return MDIActivateMessage(Message);
    case WM_SHOWWINDOW: return ShowWindowMessage(Message);
    case WM_SIZE: return SizeMessage(Message);
    case WM_HSCROLL: case WM_VSCROLL: return AutoScrollMessage(Message);
    case WM_COMMAND: return MenuCommandMessage(Message);
    case WM_MEASUREITEM: case WM_DRAWITEM: return MenuOwnerDrawMessage(Message);
    case WM_GETMINMAXINFO:
      ApplyConstraints(*reinterpret_cast<MINMAXINFO*>(Message.LParam));
      Message.Result = 0;
      return true;
    case CM_SHOWINGCHANGED: return ShowingChangedMessage(Message);
    default: return false;
  }
}

bool TForm::ActivateMessage(TMessage& Message) {
  // Activated, the system focuses the form's window: WM_SETFOCUS passes it on.
  if (LOWORD(Message.WParam) != WA_INACTIVE) {
    if (OnActivate) OnActivate(this);
  } else {
    RememberFocus();
    if (OnDeactivate) OnDeactivate(this);
  }
  return false;
}

bool TForm::FocusMessage(TMessage& Message) {
  // An MDI child given the focus becomes the active child in the system's handling: that
  // runs first. Elsewhere the system's would pass the focus on its own way (an MDI parent
  // to its active child).
  if (formStyle_ == fsMDIChild) {
    TCustomControl::WndProc(Message);
    if (GetFocus() == Handle()) FocusActiveControl();
    return true;
  }
  return FocusActiveControl();
}

bool TForm::MDIActivateMessage(TMessage& Message) {
  if (reinterpret_cast<HWND>(Message.WParam) == Handle() && formStyle_ == fsMDIChild) RememberFocus();
  // The parent's bar shows the active child's items: a child with a menu brings them in
  // and takes them away again.
  if (menu_)
    if (TForm* parent = MDIParent())
      parent->ShowMenuBarWith(dynamic_cast<TForm*>(efir::FindControl(reinterpret_cast<HWND>(Message.LParam))));
  return false;
}

bool TForm::ShowWindowMessage(TMessage& Message) {
  if (Message.WParam) {
    if (OnShow) OnShow(this);
  } else if (OnHide) {
    OnHide(this);
  }
  return false;
}

bool TForm::SizeMessage(TMessage& Message) {
  if (Message.WParam == SIZE_MAXIMIZED) windowState_ = wsMaximized;
  else if (Message.WParam == SIZE_MINIMIZED) windowState_ = wsMinimized;
  else if (Message.WParam == SIZE_RESTORED) windowState_ = wsNormal;
  // The user brought the minimized program back through its main form: the rest follows.
  if (Message.WParam != SIZE_MINIMIZED && Application.Minimized() && Application.MainForm() == this)
    Application.Restore();
  if (autoScroll_ && Message.WParam != SIZE_MINIMIZED) UpdateScrollRange();
  return false;
}

bool TForm::AutoScrollMessage(TMessage& Message) {
  if (!autoScroll_ || Message.LParam) return false;
  ScrollMessage(Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(Message.WParam), HIWORD(Message.WParam));
  Message.Result = 0;
  return true;
}

bool TForm::MenuCommandMessage(TMessage& Message) {
  // A choice from the menu bar (the MDI frame's own commands go on to its procedure).
  if (Message.LParam != 0 || HIWORD(Message.WParam) != 0) return false;
  if (TMenuItem* item = TMenuItem::FindCommand(LOWORD(Message.WParam))) {
    item->Click();
    return true;
  }
  if (formStyle_ != fsMDIForm) return false;
  DefaultHandler(Message);
  return true;
}

bool TForm::MenuOwnerDrawMessage(TMessage& Message) {
  if (!efir::RouteMenuOwnerDraw(Message.Msg, Message.LParam)) return false;
  Message.Result = TRUE;
  return true;
}

bool TForm::ShowingChangedMessage(TMessage& Message) {
  if (Parent()) return false;
  ShowWindowInState(Message.WParam != 0);
  return true;
}

// ---------------------------------------------------------------------------- TScreen

TForm* TScreen::ActiveForm() const {
  return dynamic_cast<TForm*>(efir::FindControl(GetActiveWindow()));
}

int TScreen::CustomFormCount() const {
  return static_cast<int>(LiveForms().size());
}

TForm* TScreen::CustomForms(int index) const {
  return LiveForms().at(static_cast<size_t>(index));
}

TFont& TScreen::MenuFont() {
  if (!menuFont_) menuFont_ = SystemFont(&NONCLIENTMETRICSW::lfMenuFont);
  return *menuFont_;
}

TFont& TScreen::HintFont() {
  if (!hintFont_) hintFont_ = SystemFont(&NONCLIENTMETRICSW::lfStatusFont);
  return *hintFont_;
}

HCURSOR TScreen::Cursors(TCursor id) const {
  auto found = cursors_.find(id);
  return found == cursors_.end() ? nullptr : found->second;
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor) {
  cursors_[id] = cursor;
}

void TScreen::RegisterCursor(TCursor id, const wchar_t* resource, const wchar_t* fallback) {
  HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), resource);
  if (!cursor && fallback) cursor = LoadCursorW(nullptr, fallback);
  if (cursor) SetCursors(id, cursor);
}

void TScreen::SetCursor(TCursor value) {
  cursor_ = value;
  POINT p;
  GetCursorPos(&p);
  SetCursorPos(p.x, p.y);  // makes the window under the mouse set its cursor again
}

namespace efir {

void StartMoving(TControl* pressed) {
  TForm* form = pressed ? pressed->GetParentForm() : nullptr;
  if (!form) return;
  ReleaseCapture();
  SendMessageW(form->Handle(), WM_SYSCOMMAND, 0xF012, 0);
}

}  // namespace efir

bool TForm::SelectNext(TWinControl* from, bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(this, stops);
  const size_t n = stops.size();
  if (n == 0) return false;
  // A control outside the tab order (a grid's parent, asked by the grid to move on past it)
  // moves on from the focused control; without one the first (or last) stop is next.
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end()) at = std::find(stops.begin(), stops.end(), efir::FindControl(GetFocus()));
  const size_t index = at != stops.end() ? static_cast<size_t>(at - stops.begin()) : (forward ? n - 1 : 0);
  TWinControl* next = stops[(index + (forward ? 1 : n - 1)) % n];
  if (next == from) return false;
  next->SetFocus();
  return true;
}

bool TForm::DialogKey(TWinControl* from, WORD key, TShiftState shift) {
  if (shift & (ssAlt | ssCtrl)) return false;
  if (key == VK_TAB) {
    SelectNext(from, (shift & ssShift) == 0);
    return true;
  }
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  TButton* button = key == VK_RETURN ? dynamic_cast<TButton*>(from) : nullptr;
  if (!button) button = FindDialogButton(this, key == VK_ESCAPE);
  if (button) {
    button->Click();
    return true;
  }
  TControl* instead = key == VK_ESCAPE ? cancelControl_ : defaultControl_;
  if (!instead || !instead->Visible()) return false;
  instead->Click();
  return true;
}
