/*
 * Pure rectangle and style arithmetic for the tab adapters. It turns tab-control style bits into a
 * side and a kind, and moves a native tab rectangle to its skinned size. It also finds a tab's
 * row, and splits the control into a page frame and a tab strip that meet on one edge.
 */
#include "skin/forms/controls/tab_geometry.h"

#include <commctrl.h>

TabPosition TabPositionOfStyle(LONG_PTR style) {
  // TCS_RIGHT and TCS_BOTTOM share one bit, so the vertical test has to come first.
  if (style & TCS_VERTICAL) return style & TCS_RIGHT ? TabPosition::Right : TabPosition::Left;
  return style & TCS_BOTTOM ? TabPosition::Bottom : TabPosition::Top;
}

TabKind TabKindOfStyle(LONG_PTR style) {
  if (style & TCS_FLATBUTTONS) return TabKind::FlatButtons;
  return style & TCS_BUTTONS ? TabKind::Buttons : TabKind::Tabs;
}

RECT SkinnedTabRect(RECT r, TabPosition side, TabKind kind, bool selected) {
  // Button kinds and empty rectangles are returned unchanged.
  if (kind != TabKind::Tabs || r.right <= r.left) return r;
  const int s = selected ? 1 : 0;
  // E.g. top side, {10,0,60,20}: selected it becomes {8,-2,62,22}; unselected it becomes
  // {10,0,59,24}.
  if (selected) {
    r.bottom -= 1;
  } else {
    r.bottom += 3;
    r.right -= 1;
  }
  switch (side) {
    case TabPosition::Top:
      InflateRect(&r, 2 * s, 2 * s);
      r.bottom += 1;
      break;
    case TabPosition::Bottom:
      InflateRect(&r, 2 * s, s);
      r.top -= 2;
      r.bottom += selected ? 1 : -3;
      break;
    case TabPosition::Left:
      InflateRect(&r, 0, 1);
      r.right += 2;
      if (selected) {
        InflateRect(&r, 1, 1);
      } else {
        r.bottom -= 4;
        r.right += 2;
      }
      break;
    case TabPosition::Right:
      InflateRect(&r, 1, 0);
      OffsetRect(&r, -1, -1);
      if (selected) {
        InflateRect(&r, 1, 1);
        r.bottom += 3;
      } else {
        r.bottom -= 2;
      }
      break;
  }
  return r;
}

int TabRow(const RECT& item, TabPosition side, int rows, const RECT& area) {
  if (rows < 2) rows = 1;
  const int w = item.right - item.left, h = item.bottom - item.top;
  // A zero-sized item counts as row 1.
  if (w <= 0 || h <= 0) return 1;
  switch (side) {
    // Rounds the far edge to the nearest multiple of the tab size, e.g. bottom 40 with h 20 gives
    // (40 + 10) / 20 = 2.
    case TabPosition::Top: return (item.bottom + h / 2) / h;
    case TabPosition::Left: return (item.right + w / 2) / w;
    // Bottom and right count from the far side, so here too the highest row is the one nearest the
    // page.
    case TabPosition::Right: return rows - (item.right - area.left + w / 2) / w + 1;
    case TabPosition::Bottom: return rows - (item.bottom - area.top + h / 2) / h + 1;
  }
  return 1;
}

RECT PageFrameRect(SIZE control, const RECT& page, TabPosition side, bool hasTabs) {
  RECT r{0, 0, control.cx, control.cy};
  // Without tabs, the frame and the strip both cover the whole control.
  if (!hasTabs) return r;
  switch (side) {
    // Each side uses the same split coordinate as TabStripRect, e.g. page.top - 4 for top tabs.
    case TabPosition::Top: r.top = page.top - 4; break;
    case TabPosition::Bottom: r.bottom = page.bottom + 1; break;
    case TabPosition::Left: r.left = page.left - 1; break;
    case TabPosition::Right: r.right = page.right + 1; break;
  }
  return r;
}

RECT TabStripRect(SIZE control, const RECT& page, TabPosition side, bool hasTabs) {
  RECT r{0, 0, control.cx, control.cy};
  if (!hasTabs) return r;
  switch (side) {
    case TabPosition::Top: r.bottom = page.top - 4; break;
    case TabPosition::Bottom: r.top = page.bottom + 1; break;
    case TabPosition::Left: r.right = page.left - 1; break;
    case TabPosition::Right: r.left = page.right + 1; break;
  }
  return r;
}
