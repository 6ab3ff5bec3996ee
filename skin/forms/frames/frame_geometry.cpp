/*
 * Holds the number rules for a skinned form's frame: the caption height, the caption icon size,
 * snapping to work-area edges and the shape of the window region. Of these, only CaptionHeight
 * reads system metrics. MakeRegion creates GDI regions that the caller then owns.
 */
#include "skin/forms/frames/frame_geometry.h"

#include <algorithm>
#include <cstdlib>

int CaptionHeight(const CaptionMeasures& form, bool useExt) {
  bool caption = (form.Style & WS_CAPTION) == WS_CAPTION;
  // A minimized window always gets a band. Otherwise it needs a border and both bits of WS_CAPTION
  // (WS_BORDER and WS_DLGFRAME).
  if (!form.Iconic && !(form.HasBorder && caption)) return 0;
  int base = useExt ? form.ExtTitleHeight : 0;
  bool tool = form.BorderStyle == bsToolWindow || form.BorderStyle == bsSizeToolWin;
  int system = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  // A base of 0 with a system caption of 23 gives 27.
  if (form.ZoomedShortTitle) return std::max(base, system + 4);
  return base != 0 ? base : system;
}

int TitleIconSize(int h) {
  if (h >= -100 && h <= 8) return 1;
  if (h <= 16) return 8;
  return 16;
}

void SnapCoordinate(int& pos, int edge, int buffer, int size) {
  // A pos of 1890, size 20, edge 1920 and buffer 15 give |1910 - 1920| = 10, which is below 15, so
  // pos becomes 1900.
  if (std::abs(pos + size - edge) < buffer) pos = edge - size;
}

void SnapToWorkArea(int& x, int& y, int w, int h, const RECT& area, int buffer, int sideMargin, int topMargin) {
  SnapCoordinate(x, area.right, buffer, w + sideMargin);
  SnapCoordinate(y, area.bottom, buffer, h + sideMargin);
  // The negative sizes put pos at edge + margin, so the extended frame meets the edge: area.left 0
  // with a sideMargin of 8 gives x = 8.
  SnapCoordinate(x, area.left, buffer, -sideMargin);
  SnapCoordinate(y, area.top, buffer, -topMargin);
}

std::optional<RECT> PlainWindowRegion(const RegionMeasures& form) {
  const int a = form.FrameWidth;
  if (form.HasBorderForm) {
    // With a frame width of 4 and a caption of 23, a short zoomed title gives a top of 23.
    int top = form.ZoomedShortTitle ? a + form.CaptionHeight - 4
                                    : form.FrameTopWidth + form.CaptionHeight + a;
    return RECT{a, top, form.Width - a, form.Height - a};
  }
  if (form.Maximized && form.Constraints.MaxWidth == 0 && form.Constraints.MaxHeight == 0 &&
      !form.MdiChild)
    return RECT{a, form.FrameTopWidth, form.Width - a, form.Height - form.FrameTopWidth};
  return std::nullopt;
}

HRGN MakeRegion(int x, int y, int frameWidth, int height, const TAOR& corners) {
  HRGN region = CreateRectRgn(x, y, x + frameWidth, y + height);
  for (const RECT& corner : corners) {
    // Each corner run is cut from the region. The hole is deleted at once and only the combined
    // region is kept.
    HRGN hole = CreateRectRgn(corner.left + x, corner.top + y, corner.right + x, corner.bottom + y);
    CombineRgn(region, region, hole, RGN_DIFF);
    DeleteObject(hole);
  }
  return region;
}
