// The steps the programs' lit-look tests take on the skinned buttons of a main window, each
// button read from the screen against its own look before it was ever lit: the user's mouse
// moved with the application's loop run meanwhile, a button lit under it, its look awaited
// back, another program's window laid beside the main window, and a press held down while the
// main window is minimized.
//
//   const LitLookTarget stop{"the stop button", [] { return Form1->sBitBtn3->Handle(); }};
//   const Image normal = captureScreenOf(stop.window());
//   if (!LightUnderMouse(stop, normal)) continue;
//   MoveMouseTo(CentreOf(other->window()));
//   ExpectLookBack(stop, normal, "the mouse onto another program's window", "player");
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/tests/ui_fixture.h"
#include "skin/forms/tests/other_program.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace efir::test {

struct LitLookTarget {
  const char* name;
  std::function<HWND()> window;  // asked at each step: the window may be made again meanwhile
};

inline POINT CentreOf(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return centre(r);
}

// The screen's bottom right corner, over no window of the tests.
inline POINT AwayCorner() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

// The user's mouse to `to`, and a while of the application's loop for the windows to answer.
inline void MoveMouseTo(POINT to) {
  moveMouse(to);
  PumpApplicationUntil([] { return false; }, 150);
}

// Another program's window right of `mainWindow`, or at the screen's left where the right has
// no room: beside it, so that a jump onto it leaves the main window.
inline std::unique_ptr<OtherProgramsWindow> OtherProgramBeside(HWND mainWindow) {
  RECT window;
  GetWindowRect(mainWindow, &window);
  const int left = window.right + 20 < GetSystemMetrics(SM_CXSCREEN) - 160 ? window.right + 20 : 8;
  return std::make_unique<OtherProgramsWindow>(RECT{left, 8, left + 150, 78});
}

// Lights `t` with the mouse, coming from away; false (with a failure that says whether its
// window was in front) if it shows no look but `normal`.
inline bool LightUnderMouse(const LitLookTarget& t, const Image& normal) {
  MoveMouseTo(AwayCorner());
  MoveMouseTo(CentreOf(t.window()));
  if (PumpApplicationUntil([&] { return differingPixels(captureScreenOf(t.window()), normal) != 0; })) return true;
  ADD_FAILURE() << t.name << ": not lit under the mouse; its window "
                << (GetForegroundWindow() == GetAncestor(t.window(), GA_ROOT) ? "in front" : "behind");
  return false;
}

// Expects `t` to come back to `normal` after `way`; a look that stays is saved as
// probe-`program`-<its name>.png among the screenshots.
inline void ExpectLookBack(const LitLookTarget& t, const Image& normal, const std::string& way,
                           const std::string& program) {
  auto unlike = [&] { return differingPixels(captureScreenOf(t.window()), normal); };
  EXPECT_TRUE(PumpApplicationUntil([&] { return unlike() == 0; })) << t.name << ", " << way << ": " << unlike() << " px lit";
  if (unlike()) savePng(captureScreenOf(t.window()), screenshotPath("probe-" + program + "-" + std::string(t.name)));
}

// Presses the mouse on `t` and holds it while `mainWindow` is minimized, lets it go away from
// every window, and restores the main window in front: what ExpectLookBack then reads.
inline void HoldWhileMinimized(const LitLookTarget& t, HWND mainWindow) {
  const POINT at = CentreOf(t.window());
  dragMouse(at, at, 1, true);
  PumpApplicationUntil([] { return false; }, 150);
  ShowWindow(mainWindow, SW_MINIMIZE);
  PumpApplicationUntil([&] { return IsIconic(mainWindow) != FALSE; });
  releaseMouse(AwayCorner());
  PumpApplicationUntil([] { return false; }, 150);
  ShowWindow(mainWindow, SW_RESTORE);
  SetForegroundWindow(mainWindow);
  PumpApplicationUntil([&] { return !IsIconic(mainWindow); });
  PumpApplicationUntil([] { return false; }, 200);
}

}  // namespace efir::test
