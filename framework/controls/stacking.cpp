#include "framework/controls/stacking.h"

#include <vector>

namespace efir::stacking {

namespace {

constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

bool OfThisProgram(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == GetCurrentProcessId();
}

bool StaysOnTop(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool Overlap(HWND one, HWND other) {
  RECT a{}, b{}, both{};
  return GetWindowRect(one, &a) && GetWindowRect(other, &b) && IntersectRect(&both, &a, &b);
}

}  // namespace

void RaiseAgainOnDisplay(HWND lowest, HWND newcomer, HWND passing) {
  if (!lowest || !IsWindowVisible(lowest)) return;
  const bool lowestOnTop = StaysOnTop(lowest);
  std::vector<HWND> lowestFirst{lowest};
  for (HWND above = GetWindow(lowest, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (above == newcomer || !IsWindowVisible(above)) continue;
    // A stay-on-top window, of whatever program, under every window to raise but `lowest` and
    // sharing no pixel with it nor with the newcomer looks the same wherever the display puts it,
    // and raising `lowest` leaves it above in the z-order: it is left where it is.
    if (!lowestOnTop && newcomer && lowestFirst.size() == 1 && above != passing && StaysOnTop(above) &&
        !Overlap(above, newcomer) && !Overlap(above, lowest))
      continue;
    if (above != passing) {
      if (!OfThisProgram(above)) return;
      // A window put over `lowest` in its own band is left to cover it.
      if (!lowestOnTop && !StaysOnTop(above)) return;
    }
    lowestFirst.push_back(above);
  }
  // The very top is the one place such a display follows; a window that does not stay on top
  // goes back to the top of its own band, over the ones raised before it.
  for (HWND window : lowestFirst) {
    const bool onTop = StaysOnTop(window);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
    if (!onTop) SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
  }
}

void RaiseOverOnDisplay(HWND newcomer) {
  for (HWND above = GetWindow(newcomer, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV))
    if (IsWindowVisible(above)) return RaiseAgainOnDisplay(above, newcomer);
}

}  // namespace efir::stacking
