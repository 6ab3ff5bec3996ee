// The Tab stops of a player window as the keyboard user meets them: Tab, pressed through the
// input queue, walks from `first` round the window; at each stop the screen over the control
// is read before the focus comes to it (its normal look) and while it has the focus. A stop
// shows its focus when its focused picture differs from its normal look and still shows what
// the normal look shows on its ground.
//
//   for (const player_test::TabStop& stop : player_test::WalkTabStops(Form2->sCheckBox2))
//     EXPECT_TRUE(player_test::ShowsItsFocusOnItsOwnLook(stop)) << stop.control->Name();
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "framework/controls/controls.h"
#include "player/tests/player_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace player_test {

struct TabStop {
  TWinControl* control = nullptr;
  efir::test::Image normal;   // while the stop before it had the focus
  efir::test::Image focused;  // while it had the focus
};

// What the screen shows over `control`, its whole window rectangle and two pixels round it
// (where a focus frame may lie), without the blinking caret of an edit.
inline efir::test::Image ScreenRound(TWinControl* control) {
  return efir::test::captureScreenRound(control->Handle(), 2);
}

// Focuses `first` and walks the Tab stops until the focus comes back to it (at most
// `maxStops`), twice: the first round finds the order, the second reads each stop's normal look
// while the stop before it has the focus. The mouse is moved off the window first: what it
// lights is no focus.
inline std::vector<TabStop> WalkTabStops(TWinControl* first, int maxStops = 40) {
  auto settle = [] { PumpUntil([] { return false; }, 150); };
  efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  SetForegroundWindow(first->GetParentForm()->Handle());
  first->SetFocus();
  settle();
  std::vector<TabStop> stops;
  TWinControl* current = efir::FindControl(GetFocus());
  for (int i = 0; i < maxStops && current; ++i) {
    stops.push_back({current, {}, ScreenRound(current)});
    efir::test::pressKey(VK_TAB);
    settle();
    current = efir::FindControl(GetFocus());
    if (current == first) break;
  }
  // Round again, each stop read just before Tab brings the focus to it.
  for (size_t i = 0; i < stops.size(); ++i) {
    const size_t next = (i + 1) % stops.size();
    stops[next].normal = ScreenRound(stops[next].control);
    efir::test::pressKey(VK_TAB);
    settle();
  }
  return stops;
}

// The pixels of a picture, less `margin` pixels round it, that are not its most frequent
// colour: what a control shows on its ground (a caption, a glyph, a track and thumb, a frame).
inline int InkPixels(const efir::test::Image& image, int margin) {
  std::map<uint32_t, int> counts;
  int most = 0, all = 0;
  for (int y = margin; y < image.height - margin; ++y)
    for (int x = margin; x < image.width - margin; ++x, ++all)
      most = std::max(most, ++counts[image.pixels[static_cast<size_t>(y * image.width + x)]]);
  return all - most;
}

// The focus shows, and on the control's own look: more than a few pixels changed against the
// normal look, while what the control shows on its ground stays there (a control painted over
// in one colour, a black box, keeps almost none of it).
inline ::testing::AssertionResult ShowsItsFocusOnItsOwnLook(const TabStop& stop) {
  const int changed = efir::test::differingPixels(stop.normal, stop.focused);
  // The control's own pixels: the two round it are the neighbours'.
  const int ink = InkPixels(stop.normal, 2), focusedInk = InkPixels(stop.focused, 2);
  if (changed > 4 && focusedInk * 2 >= ink) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << changed << " pixels changed by the focus; " << focusedInk << " pixels of "
                                       << ink << " show on the ground while focused";
}

}  // namespace player_test
