#include "framework/controls/uncovered.h"

namespace efir::uncovered {

namespace {

// What `window` shows, in screen coordinates: its region where it has one, else its rectangle.
HRGN ShapeOnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(window, shape) == ERROR) {
    SetRectRgn(shape, r.left, r.top, r.right, r.bottom);
    return shape;
  }
  OffsetRgn(shape, r.left, r.top);
  return shape;
}

}  // namespace

HRGN CoveredPart(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  HRGN covered = CreateRectRgn(0, 0, 0, 0);
  for (HWND above = GetWindow(window, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
    if (!IsWindowVisible(above) || IsIconic(above)) continue;
    HRGN shape = ShapeOnScreen(above);
    CombineRgn(covered, covered, shape, RGN_OR);
    DeleteObject(shape);
  }
  OffsetRgn(covered, -r.left, -r.top);
  return covered;
}

void ShowOnlyUncovered(HWND window, HRGN shown) {
  RECT r{};
  GetWindowRect(window, &r);
  HRGN left = shown ? shown : CreateRectRgn(0, 0, r.right - r.left, r.bottom - r.top);
  HRGN covered = CoveredPart(window);
  CombineRgn(left, left, covered, RGN_DIFF);
  DeleteObject(covered);
  // The same region again would only make the window repaint.
  HRGN now = CreateRectRgn(0, 0, 0, 0);
  const bool same = GetWindowRgn(window, now) != ERROR && EqualRgn(now, left);
  DeleteObject(now);
  if (same) {
    DeleteObject(left);
    return;
  }
  SetWindowRgn(window, left, TRUE);
}

}  // namespace efir::uncovered
