/*
 * Measures and paints an editor's bevel rings. Rings counts the rings that take a pixel, and
 * BevelSize and InsideBevels shrink a rectangle by them edge by edge. PaintBevels walks the rings
 * from the outside in, painting each with PaintRing and then moving the rectangle one pixel
 * inward.
 */
#include "grid/editors/edit_bevels.h"

#include "framework/graphics/gdi.h"

namespace grid {
namespace {

int Rings(const TEditBevels& Bevels) {
  if (Bevels.Kind == bkNone) return 0;
  // Each cut that is not bvNone adds one pixel, bvSpace included, so the result is 0, 1 or 2.
  return (Bevels.Outer != bvNone) + (Bevels.Inner != bvNone);
}

// One ring, one pixel wide, on the chosen edges of Rect.
void PaintRing(HDC DC, const RECT& Rect, TBevelCut Cut, const TEditBevels& Bevels,
               TColor Background) {
  if (Cut == bvSpace) {
    // Shrinking by a single bvSpace ring takes one pixel off each chosen edge, so band is exactly
    // the one-pixel strip that Background fills.
    const RECT inner = InsideBevels(Rect, {Bevels.Edges, bvNone, bvSpace, Bevels.Kind});
    efir::gdi::Object<HBRUSH> brush(CreateSolidBrush(ColorToRGB(Background)));
    efir::gdi::Object<HRGN> band(CreateRectRgnIndirect(&Rect));
    efir::gdi::Object<HRGN> hole(CreateRectRgnIndirect(&inner));
    CombineRgn(band.get(), band.get(), hole.get(), RGN_DIFF);
    FillRgn(DC, band.get(), brush.get());
    return;
  }
  UINT flags = Bevels.Edges;  // BF_LEFT, BF_TOP, BF_RIGHT, BF_BOTTOM have the same bits
  if (Bevels.Kind == bkSoft) flags |= BF_SOFT;
  if (Bevels.Kind == bkFlat) flags |= BF_FLAT;
  RECT ring = Rect;
  DrawEdge(DC, &ring, Cut == bvLowered ? BDR_SUNKENOUTER : BDR_RAISEDOUTER, flags);
}

}  // namespace

int BevelSize(const TEditBevels& Bevels, TBevelEdge Edge) {
  return (Bevels.Edges & Edge) ? Rings(Bevels) : 0;
}

RECT InsideBevels(RECT Rect, const TEditBevels& Bevels) {
  Rect.left += BevelSize(Bevels, beLeft);
  Rect.top += BevelSize(Bevels, beTop);
  Rect.right -= BevelSize(Bevels, beRight);
  Rect.bottom -= BevelSize(Bevels, beBottom);
  return Rect;
}

void PaintBevels(HDC DC, RECT Rect, const TEditBevels& Bevels, TColor Background) {
  if (Bevels.Kind == bkNone) return;
  for (TBevelCut cut : {Bevels.Outer, Bevels.Inner}) {
    if (cut == bvNone) continue;
    PaintRing(DC, Rect, cut, Bevels, Background);
    // The same one-ring shrink moves Rect in by one pixel, so the inner ring is drawn inside the
    // outer one.
    Rect = InsideBevels(Rect, {Bevels.Edges, bvNone, bvSpace, Bevels.Kind});
  }
}

}  // namespace grid
