// A window's shape as a value: the rectangles of its window region, or none for the whole
// window. The skin keeps the shape the program gave a form and the one it cut itself in these,
// so that its going gives the window the program's shape back (skin_written.h):
//
//   TSkinWritten<TWindowShape> shape;
//   shape.Write(TWindowShape::Of(wnd), TWindowShape::Of(cut), [] { return TWriteCount{}; },
//               [&] { SetWindowRgn(wnd, cut, TRUE); });   // a region counts no writes
//   if (auto own = shape.TakeOwn(TWindowShape::Of(wnd))) own->GiveTo(wnd, true);
#pragma once

#include <windows.h>

#include <vector>

struct TWindowShape {
  // False: the window has no region, all of it shows.
  bool Cut = false;
  std::vector<RECT> Rects;

  static TWindowShape Of(HWND wnd);
  static TWindowShape Of(HRGN region);
  // The window takes this shape (SetWindowRgn; a region of its own, or none).
  void GiveTo(HWND wnd, bool redraw) const;
  bool operator==(const TWindowShape& other) const;
};
