// Real windows for tests under the virtual display: a plain top-level window whose painting
// the test supplies, and message pumping bounded in time.
//
//   efir::test::TestWindow w(200, 100, [](HDC dc, RECT r) { ... });
//   ASSERT_TRUE(efir::test::pumpUntil([&] { return done; }));
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/text_ink.h"

namespace efir::test {

// How long a wait for something that comes may last before the test calls it a hang: far
// longer than anything takes on a machine busy with other work (a wait ends with its event,
// so this costs nothing when the code is right); a few of them still end inside a test
// entry's 600 s limit, as failures rather than a time-out of the whole entry.
constexpr int kHangMs = 60000;

// Pumps this thread's messages until `done` holds, and says whether it came. A wait for what
// is bound to come ends with it, however slow the machine: `timeoutMs` (what the wait takes at
// most on a quiet machine, for the reader) is stretched to kHangMs, which only a fault meets.
// A test that needs "nothing happens within a while" pumps for that while instead.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = kHangMs);
// Pumps this thread's messages for `ms` milliseconds, or until `endEarly` holds, if given: a
// pause for things to happen in, not a wait for one of them.
void pumpFor(int ms, const std::function<bool()>& endEarly = nullptr);

// Presses the left button at `from`, moves to `to` in `steps` and releases it there (screen
// points), as the user's mouse does: the input goes through the system's input queue, and is
// handled once this thread's messages are pumped. With `hold` the button stays down at `to`
// until releaseMouse lets it go.
void dragMouse(POINT from, POINT to, int steps = 8, bool hold = false);
void releaseMouse(POINT at);
// The user's mouse and keys, through the system's input queue like dragMouse: the mouse
// moves to `to` (a screen point) with no button held; a button is pressed and released where
// the mouse is put (left unless `right`); a key is pressed and released, with Shift or Alt
// held round it when asked.
void moveMouse(POINT to);
// The middle of a rectangle, where a test points the mouse at a part.
inline POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// A point as a mouse message's lParam carries it.
inline LPARAM pointParam(POINT p) { return MAKELPARAM(p.x, p.y); }
void clickMouse(POINT at, bool right = false);
// The wheel turned by `notches` with the mouse at `at`, one input a notch: away from the user
// (up) when positive, towards the user (down) when negative.
void turnWheel(POINT at, int notches);
void pressKey(WORD key, bool shift = false, bool alt = false);
// Types `text` through the input queue as a keyboard with every character would (one
// character a key, whatever the keyboard layout): what an input method sends.
void typeText(const std::wstring& text);

// The first shown top-level window of this thread whose class is `className` ("#32770" for a
// message box or dialog, "#32768" for a popup menu), or null.
HWND shownThreadWindow(const wchar_t* className);
// Runs `action`; each message box this thread shows meanwhile is answered with the button
// `answer` (IDOK, IDYES, IDNO, ...). Returns the boxes' texts, in order.
std::vector<std::wstring> answeringMessageBoxes(int answer, const std::function<void()>& action);
// A message box as the user saw it: its caption, its text and which of the system's icons it
// showed (IDI_INFORMATION, IDI_ERROR, IDI_WARNING, IDI_QUESTION; nullptr for none or another).
struct SeenMessageBox {
  std::wstring caption;
  std::wstring text;
  const wchar_t* icon = nullptr;
  // Read by readingMessageBoxes only: the ink of the box's text on the screen, and of the same
  // text drawn by the system in the text's font (see text_ink.h).
  TextInk textInk;
  TextInk systemInk;
};
// As answeringMessageBoxes, returning the whole boxes.
std::vector<SeenMessageBox> seeingMessageBoxes(int answer, const std::function<void()>& action);
// As seeingMessageBoxes, reading each box's text from the screen too.
std::vector<SeenMessageBox> readingMessageBoxes(int answer, const std::function<void()>& action);

class TestWindow {
 public:
  using Painter = std::function<void(HDC, const RECT&)>;
  TestWindow(int width, int height, Painter paint, const wchar_t* caption = L"test");
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return hwnd_; }

 private:
  static LRESULT CALLBACK proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
  Painter paint_;
};

}  // namespace efir::test
