/*
 * Holds colour and mask helpers for the skin painters. It checks once whether user32 offers
 * UpdateLayeredWindow, keeping the library reference for the whole run. It recolours TColor values
 * by saturation, and by hue through an HSV round trip. It scans a border mask's corner pixels for
 * transparent-key runs, which become one-pixel-high rectangles for window regions.
 */
#include "skin/engine/manager/colour_utils.h"

#include <algorithm>
#include <cmath>

#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/skin_records.h"

namespace {

using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);

// user32 stays loaded for the whole run; the extra reference is given back at exit.
class LayeredWindowsLibrary {
 public:
  // Constructed on the first call to LayeredWindowsAvailable as a function-local static, and
  // destroyed at exit, when the reference is freed.
  LayeredWindowsLibrary() : library_(LoadLibraryA("user32.dll")) {
    if (library_)
      function_ = reinterpret_cast<UpdateLayeredWindowFunction>(
          reinterpret_cast<void*>(GetProcAddress(library_, "UpdateLayeredWindow")));
  }
  ~LayeredWindowsLibrary() {
    if (library_) FreeLibrary(library_);
  }
  bool Available() const { return function_ != nullptr; }

 private:
  HMODULE library_;
  UpdateLayeredWindowFunction function_ = nullptr;
};

// Rounds to the nearest integer and clamps, so out-of-range channel values saturate at 0 or 255.
uint8_t RoundChannel(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// Red goes in the low byte and blue in the third byte; the high byte stays 0.
TColor FromChannels(double r, double g, double b) { return RoundChannel(r) | RoundChannel(g) << 8 | RoundChannel(b) << 16; }

}  // namespace

bool LayeredWindowsAvailable() {
  static const LayeredWindowsLibrary library;
  return library.Available();
}

TColor ChangeColorSaturation(TColor color, int amount) {
  if (amount == 0) return color;
  // The raw bytes are read as they are; unlike ChangeColorHue, no ColorToRGB is applied.
  const int c[3] = {color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF};
  const double average = (c[0] + c[1] + c[2]) / 3.0;
  TColor result = 0;
  for (int i = 0; i < 3; ++i) {
    // For example, take r 200, g 100, b 0, which average 100. Amount 50 gives 150, 100, 50; amount
    // 100 gives grey; amount -50 gives 250, 100, 0 after the clamp.
    const double step = (average - c[i]) / 100;
    result |= RoundChannel(c[i] + amount * step) << (8 * i);
  }
  return result;
}

TColor ChangeColorHue(int amount, TColor color) {
  const COLORREF c = ColorToRGB(color) & 0xFFFFFF;
  const double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const double v = std::max({r, g, b}), delta = v - std::min({r, g, b});
  const double s = v == 0 ? 0 : delta / v;
  // Black and greys have no hue, so they come back unchanged apart from ColorToRGB.
  if (s == 0) return static_cast<TColor>(c);
  const double f = 60 / delta;
  double hue = r == v ? (g - b) * f : g == v ? 120 + (b - r) * f : 240 + (r - g) * f;
  if (hue < 0) hue += 360;
  // A truncating remainder, as the skins were made with: a negative sum stays negative.
  const int turned = static_cast<int>(std::nearbyint(amount + hue)) % 360;
  // For example, hue 350 turned by 30 gives 380 % 360 = 20, so h = 0.33, and that is sector 0 with
  // fraction 0.33.
  const double h = turned / 60.0;
  const int sector = static_cast<int>(h);
  const double fraction = h - sector;
  const double p = std::clamp(v * (1 - s), 0.0, 255.0);
  const double q = std::clamp(v * (1 - s * fraction), 0.0, 255.0);
  const double t = std::clamp(v * (1 - (1 - fraction) * s), 0.0, 255.0);
  switch (sector) {
    case 0: return FromChannels(v, t, p);
    case 1: return FromChannels(q, v, p);
    case 2: return FromChannels(p, v, t);
    case 3: return FromChannels(p, q, v);
    case 4: return FromChannels(t, p, v);
    // The default branch covers sector 5.
    default: return FromChannels(v, p, q);
  }
}

namespace {

// Appends the magenta runs of `columns` pixels from (x, y) of the image, one row.
void CollectRuns(TAOR& rects, const PixelRows& image, int x, int y, int columns, int placeX, int placeY) {
  int start = -1;
  // The loop runs one step past the last column so that a run reaching the edge is closed. For
  // example, the pixels key, key, other, key give the rectangles [0,2) and [3,4).
  for (int i = 0; i <= columns; ++i) {
    const bool transparent = i < columns && PixelIs(image.At(x + i, y), TransparentKeyColor);
    if (transparent && start < 0) start = i;
    if (!transparent && start >= 0) {
      rects.push_back({placeX + start, placeY, placeX + i, placeY + 1});
      start = -1;
    }
  }
}

}  // namespace

void CollectTransparentCornerRects(TAOR& rects, int width, const TsMaskData& mask, int y, bool bottomEdge) {
  if (!mask.Manager || mask.ImageCount <= 0 || mask.MaskType < 0) return;
  TBitmap* bitmap = mask.Image ? mask.Image.get() : mask.Manager->MasterBitmap.get();
  const PixelRows image = RowsOf(bitmap);
  if (!image) return;
  const int n = bottomEdge ? mask.WB : mask.WT;
  int y0 = mask.R.top;
  // The bottom corner rows end where the first of the MaskType+1 row bands of the frame ends.
  if (bottomEdge) y0 += (mask.R.bottom - mask.R.top) / (mask.MaskType + 1) - mask.WB;
  const int fw = (mask.R.right - mask.R.left) / mask.ImageCount;
  // Only rows and columns the image holds are read.
  if (y0 < 0 || y0 + n > image.Height || mask.R.left < 0 || mask.R.left + std::max(fw, mask.WL) > image.Width) return;
  for (int row = 0; row < n; ++row) {
    // Both corners come from the first frame alone. The left corner is WL columns wide from
    // R.left; the right corner is the last WR columns of that frame, placed at width - WR.
    CollectRuns(rects, image, mask.R.left, y0 + row, mask.WL, 0, y + row);
    if (mask.WR > 0 && mask.WR <= fw)
      CollectRuns(rects, image, mask.R.left + fw - mask.WR, y0 + row, mask.WR, width - mask.WR, y + row);
  }
}
