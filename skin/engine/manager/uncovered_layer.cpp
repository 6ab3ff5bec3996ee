/*
 * Gives a layered window a frame in which the parts covered by other windows are invisible. The
 * picture is copied into a fresh 32-bit bitmap, and any of its own pixels equal to the key are
 * nudged off it. The covered region is then filled with the key. UpdateLayeredWindow applies both
 * per-pixel alpha and that colour key.
 */
#include "skin/engine/manager/uncovered_layer.h"

#include "framework/controls/uncovered.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fast_pixels.h"

namespace {

// Pure and opaque: a picture's own pixel of it is moved one step off.
constexpr COLORREF kCoveredKey = RGB(254, 1, 253);

void MoveOffKey(TBitmap& picture) {
  const PixelRows rows = RowsOf(&picture);
  if (!rows || rows.Bytes != 4) return;
  for (int y = 0; y < rows.Height; ++y)
    for (int x = 0; x < rows.Width; ++x) {
      uint8_t* p = rows.At(x, y);
      // Lowering blue by one keeps a key-coloured pixel of the picture visible.
      if (p[0] == GetBValue(kCoveredKey) && p[1] == GetGValue(kCoveredKey) && p[2] == GetRValue(kCoveredKey)) --p[0];
    }
}

}  // namespace

void UpdateLayeredUncovered(HWND window, TBitmap& picture, BYTE alpha) {
  const int width = picture.Width(), height = picture.Height();
  auto shown = NewBitmap32(width, height);
  HDC dc = shown->Canvas().Handle();
  BitBlt(dc, 0, 0, width, height, picture.Canvas().Handle(), 0, 0, SRCCOPY);
  // Pending GDI drawing must reach the bitmap before its pixels are edited directly; the flush
  // after the fill serves the same purpose before the frame is handed over.
  GdiFlush();
  MoveOffKey(*shown);
  HRGN covered = efir::uncovered::CoveredPart(window);
  efir::gdi::Object<HBRUSH> key(CreateSolidBrush(kCoveredKey));
  FillRgn(dc, covered, key.get());
  DeleteObject(covered);
  GdiFlush();
  efir::gdi::WindowDC screen;
  SIZE size{width, height};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
  UpdateLayeredWindow(window, screen, nullptr, &size, dc, &origin, kCoveredKey, &blend, ULW_ALPHA | ULW_COLORKEY);
}
