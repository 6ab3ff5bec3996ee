// The Tab stops of a player window as the keyboard user meets them: Tab, pressed through the
// input queue, walks from `first` round the window; at each stop the screen over the control
// is read while it has the focus and again once Tab has taken the focus on. A stop whose two
// pictures are the same showed nothing of its focus.
//
//   for (const player_test::TabStop& stop : player_test::WalkTabStops(Form2->sCheckBox2))
//     EXPECT_GT(stop.changedPixels, 0) << stop.control->Name();
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "player/tests/player_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace player_test {

struct TabStop {
  TWinControl* control = nullptr;
  int changedPixels = 0;  // pixels the focus changed on the screen over the control
};

// What the screen shows over `control`, its whole window rectangle and two pixels round it
// (where a focus frame may lie).
inline efir::test::Image ScreenRound(TWinControl* control) {
  RECT r{};
  GetWindowRect(control->Handle(), &r);
  InflateRect(&r, 2, 2);
  return efir::test::captureScreen(r);
}

// Focuses `first` and walks the Tab stops until the focus comes back to it (at most
// `maxStops`). The mouse is moved off the window first: what it lights is no focus.
inline std::vector<TabStop> WalkTabStops(TWinControl* first, int maxStops = 40) {
  auto settle = [] { PumpUntil([] { return false; }, 150); };
  efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  SetForegroundWindow(first->GetParentForm()->Handle());
  first->SetFocus();
  settle();
  std::vector<TabStop> stops;
  TWinControl* current = efir::FindControl(GetFocus());
  for (int i = 0; i < maxStops && current; ++i) {
    const efir::test::Image focused = ScreenRound(current);
    efir::test::pressKey(VK_TAB);
    settle();
    stops.push_back({current, efir::test::differingPixels(focused, ScreenRound(current))});
    current = efir::FindControl(GetFocus());
    if (current == first) break;
  }
  return stops;
}

}  // namespace player_test
