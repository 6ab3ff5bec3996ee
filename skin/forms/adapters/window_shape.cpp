/*
 * Converts a window's region into a TWindowShape of rectangles, and gives a shape back to a window
 * as a new region. Comparing two shapes compares their flags and raw rectangle bytes.
 */
#include "skin/forms/adapters/window_shape.h"

#include <cstring>
#include <memory>

#include "framework/graphics/gdi.h"

TWindowShape TWindowShape::Of(HRGN region) {
  TWindowShape shape;
  shape.Cut = true;
  // A size below the header (failure) still returns Cut with no rectangles.
  const DWORD size = GetRegionData(region, 0, nullptr);
  if (size < sizeof(RGNDATAHEADER)) return shape;
  std::vector<BYTE> data(size);
  auto* header = reinterpret_cast<RGNDATA*>(data.data());
  if (!GetRegionData(region, size, header)) return shape;
  const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
  shape.Rects.assign(rects, rects + header->rdh.nCount);
  return shape;
}

TWindowShape TWindowShape::Of(HWND wnd) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // ERROR means the window has no region, so the default, uncut shape is returned.
  const bool cut = GetWindowRgn(wnd, region) != ERROR;
  TWindowShape shape = cut ? Of(region) : TWindowShape{};
  DeleteObject(region);
  return shape;
}

void TWindowShape::GiveTo(HWND wnd, bool redraw) const {
  HRGN region = nullptr;
  // An uncut shape passes a null region, which removes any region. A cut shape with no rectangles
  // gives an empty region, so nothing of the window shows.
  if (Cut) {
    std::vector<BYTE> data(sizeof(RGNDATAHEADER) + Rects.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    header->rdh = {sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(Rects.size()),
                   static_cast<DWORD>(Rects.size() * sizeof(RECT)), {}};
    if (!Rects.empty()) std::memcpy(header->Buffer, Rects.data(), Rects.size() * sizeof(RECT));
    region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), header);
  }
  // The window owns the region from here on.
  SetWindowRgn(wnd, region, redraw);
}

bool TWindowShape::operator==(const TWindowShape& other) const {
  // Rectangles must match in the same order; the same area listed differently counts as different.
  return Cut == other.Cut && Rects.size() == other.Rects.size() &&
         (Rects.empty() || std::memcmp(Rects.data(), other.Rects.data(), Rects.size() * sizeof(RECT)) == 0);
}
