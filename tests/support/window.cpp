/*
 * Drives a test's windows and input on the thread that runs the test. The pump functions dispatch
 * this thread's messages until a condition holds or time runs out, and the input functions feed
 * the system's input queue, so that input is handled only while a pump runs. The message box
 * functions run an action with a thread timer armed. Each tick reads the box that is showing into
 * a shared Answering record and posts the chosen button to it. TestWindow is a popup whose
 * painting calls the test's painter.
 */
#include "tests/support/window.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "tests/support/capture.h"

namespace efir::test {
namespace {
constexpr wchar_t kClass[] = L"EfirTestWindow";
}

namespace {

// Pumps until `done` holds or `ms` have passed; says which.
bool pumpAtMost(const std::function<bool()>& done, int ms) {
  // GetTickCount64 does not wrap, so the subtraction below stays right for any length of run.
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The check comes after dispatching because the messages just handled are usually what makes
    // `done` true.
    if (done()) return true;
    if (GetTickCount64() - start >= static_cast<ULONGLONG>(ms)) return false;
    // Sleeps until new input arrives or 10 ms pass, so the loop neither spins nor overshoots the
    // deadline by more than one slice.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace

bool pumpUntil(const std::function<bool()>& done, int timeoutMs) {
  return pumpAtMost(done, std::max(timeoutMs, kHangMs));
}

void pumpFor(int ms, const std::function<bool()>& endEarly) {
  // With no `endEarly` the lambda is always false, so the pause lasts the full `ms`.
  pumpAtMost([&] { return endEarly && endEarly(); }, ms);
}

HWND shownThreadWindow(const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    HWND found;
  } search{className, nullptr};
  // EnumThreadWindows visits only this thread's top-level windows, and the callback's FALSE stops
  // it at the first match.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        wchar_t name[64] = {};
        // Class names longer than 63 characters come back truncated and so never match.
        GetClassNameW(hwnd, name, 64);
        if (wcscmp(name, s.className) != 0 || !IsWindowVisible(hwnd)) return TRUE;
        s.found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

namespace {

// The boxes answered by the running seeingMessageBoxes (one thread's timer at a time).
struct Answering {
  int answer;
  std::vector<SeenMessageBox> boxes;
  // A box stays up until it handles the posted WM_COMMAND, so a tick in between sees the same
  // handle again, and this keeps it from being read and answered twice.
  HWND last;  // answered already, maybe not closed yet
  bool readInk = false;
};
// A single global pointer, so only one answering run can be active at a time.
Answering* answering = nullptr;

// Which of the system's icons the icon picture `child` shows.
const wchar_t* SystemIconOf(HWND child) {
  const auto shown = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  for (const wchar_t* icon : {IDI_INFORMATION, IDI_ERROR, IDI_WARNING, IDI_QUESTION})
    if (shown && shown == LoadIconW(nullptr, icon)) return icon;
  return nullptr;
}

// What the screen shows of a text control (read first, as the box came up), against the same
// text drawn by the system in the control's font. The text goes for a moment to read the
// place without it.
void ReadTextInk(HWND text, const std::wstring& shown, SeenMessageBox& seen) {
  RECT area;
  GetWindowRect(text, &area);
  const Image with = captureScreen(area);
  SetWindowTextW(text, L"");
  // RDW_UPDATENOW repaints synchronously, so the second capture already shows the blank control.
  RedrawWindow(text, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const Image without = captureScreen(area);
  SetWindowTextW(text, shown.c_str());
  seen.textInk = inkBetween(with, without);
  // The static hides & prefixes unless SS_NOPREFIX is set, so the reference text is drawn with the
  // same rule.
  const UINT noPrefix = (GetWindowLongW(text, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  seen.systemInk = systemTextInk(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), shown,
                                 {area.right - area.left, area.bottom - area.top},
                                 DT_WORDBREAK | DT_EXPANDTABS | noPrefix);
}

// The timer belongs to the thread, not to a window, so it fires from whatever loop this thread
// runs while `action` blocks, including the modal loop of the message box itself.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = shownThreadWindow(L"#32770");
  if (!answering || !box || box == answering->last) return;
  answering->last = box;
  SeenMessageBox seen;
  wchar_t caption[256] = {};
  GetWindowTextW(box, caption, 256);
  seen.caption = caption;
  // Walks the box's children in z-order, and the text of each Static that is not an icon is
  // appended, so a box with several text parts yields them joined.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {}, part[1024] = {};
    GetClassNameW(child, name, 16);
    if (_wcsicmp(name, L"Static") != 0) continue;
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      seen.icon = SystemIconOf(child);
      continue;
    }
    GetWindowTextW(child, part, 1024);
    seen.text += part;
    if (answering->readInk && part[0] != L'\0') ReadTextInk(child, part, seen);
  }
  answering->boxes.push_back(seen);
  // The message is posted rather than sent, so the box closes from its own loop after this
  // callback returns.
  PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answering->answer), 0);
}

}  // namespace

namespace {

std::vector<SeenMessageBox> answerBoxes(int answer, bool readInk, const std::function<void()>& action) {
  Answering state{answer, {}, nullptr, readInk};
  answering = &state;
  // A 20 ms thread timer, so each box is found within a tick or two of appearing.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerBox);
  action();
  KillTimer(nullptr, timer);
  answering = nullptr;
  return state.boxes;
}

}  // namespace

std::vector<SeenMessageBox> seeingMessageBoxes(int answer, const std::function<void()>& action) {
  return answerBoxes(answer, false, action);
}

std::vector<SeenMessageBox> readingMessageBoxes(int answer, const std::function<void()>& action) {
  return answerBoxes(answer, true, action);
}

std::vector<std::wstring> answeringMessageBoxes(int answer, const std::function<void()>& action) {
  std::vector<std::wstring> texts;
  for (const SeenMessageBox& box : seeingMessageBoxes(answer, action)) texts.push_back(box.text);
  return texts;
}

namespace {

// One mouse event at the screen point `at`.
void mouseInput(POINT at, DWORD flags, int data = 0) {
  // Absolute coordinates are scaled to 0..65535 across the screen. On a 1024-pixel-wide screen,
  // width is 1023, so x = 1023 maps to 65535 and x = 0 maps to 0.
  const int width = GetSystemMetrics(SM_CXSCREEN) - 1, height = GetSystemMetrics(SM_CYSCREEN) - 1;
  INPUT event{};
  event.type = INPUT_MOUSE;
  event.mi.dx = at.x * 65535 / width;
  event.mi.dy = at.y * 65535 / height;
  event.mi.mouseData = static_cast<DWORD>(data);
  // MOUSEEVENTF_MOVE goes with every event, so a button or wheel event also places the pointer at
  // `at` first.
  event.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &event, sizeof(event));
}

void keyInput(WORD key, bool up) {
  INPUT event{};
  event.type = INPUT_KEYBOARD;
  event.ki.wVk = key;
  event.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &event, sizeof(event));
}

}  // namespace

void moveMouse(POINT to) { mouseInput(to, 0); }

void clickMouse(POINT at, bool right) {
  mouseInput(at, 0);
  mouseInput(at, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
  mouseInput(at, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

void turnWheel(POINT at, int notches) {
  mouseInput(at, 0);
  for (int i = 0; i < std::abs(notches); ++i)
    mouseInput(at, MOUSEEVENTF_WHEEL, notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
}

void pressKey(WORD key, bool shift, bool alt) {
  // Modifiers go down before the key and up after it, in reverse order, as a user's hands would
  // press them.
  if (shift) keyInput(VK_SHIFT, false);
  if (alt) keyInput(VK_MENU, false);
  keyInput(key, false);
  keyInput(key, true);
  if (alt) keyInput(VK_MENU, true);
  if (shift) keyInput(VK_SHIFT, true);
}

void typeText(const std::wstring& text) {
  for (wchar_t character : text)
    for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT event{};
      event.type = INPUT_KEYBOARD;
      // KEYEVENTF_UNICODE sends the UTF-16 unit itself with no virtual key, so the keyboard layout
      // plays no part. A surrogate pair goes as two units.
      event.ki.wScan = character;
      event.ki.dwFlags = KEYEVENTF_UNICODE | up;
      SendInput(1, &event, sizeof(event));
    }
}

void dragMouse(POINT from, POINT to, int steps, bool hold) {
  mouseInput(from, 0);
  mouseInput(from, MOUSEEVENTF_LEFTDOWN);
  for (int i = 1; i <= steps; ++i)
    mouseInput({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, 0);
  if (!hold) releaseMouse(to);
}

void releaseMouse(POINT at) { mouseInput(at, MOUSEEVENTF_LEFTUP); }

TestWindow::TestWindow(int width, int height, Painter paint, const wchar_t* caption)
    : paint_(std::move(paint)) {
  // The static local registers the class once per process, on the first construction.
  static bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TestWindow::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClass;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  hwnd_ = CreateWindowExW(0, kClass, caption, WS_POPUP | WS_VISIBLE, 40, 40, width, height,
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  // Forces the first WM_PAINT now, so the painter has drawn before the constructor returns.
  UpdateWindow(hwnd_);
}

TestWindow::~TestWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

LRESULT CALLBACK TestWindow::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    // WM_NCCREATE comes before any message that needs `self`. Messages that arrive earlier find no
    // user data and go to DefWindowProcW.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && (msg == WM_PAINT || msg == WM_PRINTCLIENT)) {
    PAINTSTRUCT ps{};
    // WM_PRINTCLIENT supplies its own DC in wp, so PrintWindow-style captures also go through the
    // painter.
    HDC dc = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wp);
    RECT r;
    GetClientRect(hwnd, &r);
    if (self->paint_) self->paint_(dc, r);
    if (msg == WM_PAINT) EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace efir::test
