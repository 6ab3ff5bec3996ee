/*
 * Turns a skin section's gradient text into bands and paints them into a bitmap rectangle.
 * ParseGradientData builds the TsGradArray. PaintGradient clips the rectangle and lets the first
 * band's mode pick a painter. The vertical and horizontal painters step each band's colour pixel
 * by pixel through ColourRun and write into the scan lines with PixelWriter, while the mesh hands
 * five coloured points to GDI's GradientFill.
 */
#include "skin/engine/data/gradients.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "skin/engine/data/engine_routines.h"
#include "skin/engine/data/skin_ini.h"

namespace {

struct RgbChannels {
  double R, G, B;
};

RgbChannels Channels(TColor c) {
  return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}

// Rounds halves to the even neighbour (the default rounding mode).
uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0)); }

// Walks colour 1 to colour 2 in `steps` equal steps, one per pixel from `first` to `last`.
class ColourRun {
 public:
  // Callers skip bands with no steps, so steps is never 0 here. The painters draw steps + 1
  // pixels, so the last one lands on colour 2: red going from 0 to 255 in 5 steps moves 51 per
  // pixel, giving 0, 51, ..., 255.
  ColourRun(const TsGradBand& band, int steps)
      : c_(Channels(band.Color1)), to_(Channels(band.Color2)), steps_(steps) {
    step_ = {(to_.R - c_.R) / steps_, (to_.G - c_.G) / steps_, (to_.B - c_.B) / steps_};
  }
  RgbChannels Current() const { return c_; }
  void Next() { c_ = {c_.R + step_.R, c_.G + step_.G, c_.B + step_.B}; }

 private:
  RgbChannels c_, to_, step_{};
  int steps_;
};

class PixelWriter {
 public:
  explicit PixelWriter(TBitmap& bitmap)
      : bitmap_(bitmap), bytes_(bitmap.PixelFormat() == pf32bit ? 4 : 3) {}
  // Pixels outside the bitmap are dropped, so a vertical fill moved down by an offset may run past
  // the bottom edge.
  void Put(int x, int y, RgbChannels c) {
    if (x < 0 || y < 0 || x >= bitmap_.Width() || y >= bitmap_.Height()) return;
    uint8_t* p = static_cast<uint8_t*>(bitmap_.ScanLine(y)) + x * bytes_;
    p[0] = Channel(c.B);
    p[1] = Channel(c.G);
    p[2] = Channel(c.R);
    if (bytes_ == 4) p[3] = 255;
  }

 private:
  TBitmap& bitmap_;
  int bytes_;
};

void PaintVertical(TBitmap& bitmap, const RECT& r, const TsGradArray& bands, int offset) {
  PixelWriter out(bitmap);
  int last = std::min<int>(r.bottom, bitmap.Height()) - 1;
  int right = std::min<int>(r.right, bitmap.Width()) - 1;
  int height = r.bottom - r.top;
  int y = r.top + offset;
  for (size_t i = 0; i < bands.size(); ++i) {
    int y0 = y;
    // Each band ends Percent of (height + offset) rows below the previous end, truncated, and the
    // last band takes every row left. With top 0, bottom 40, offset 0 and two 50% bands, this
    // gives rows 0..20, then 20..39. The shared row is painted twice and keeps the later band's
    // first colour.
    y = i + 1 == bands.size() ? last : std::min(last, y0 + (height + offset) * bands[i].Percent / 100);
    if (y - y0 <= 0) continue;
    ColourRun run(bands[i], y - y0);
    for (int row = y0; row <= y; ++row, run.Next())
      for (int x = r.left; x <= right; ++x) out.Put(x, row, run.Current());
  }
}

void PaintHorizontal(TBitmap& bitmap, const RECT& r, const TsGradArray& bands) {
  PixelWriter out(bitmap);
  int lastColumn = std::min<int>(r.right, bitmap.Width()) - 1;
  double width = r.right - r.left;
  for (int row = r.top; row < r.bottom; ++row) {
    int x = r.left;
    for (size_t i = 0; i < bands.size(); ++i) {
      int x0 = x;
      // Rounded and measured on the width alone: with left 0, width 100 and bands of 30% and any,
      // this gives columns 0..30, then 30..99.
      int end = i + 1 == bands.size()
                    ? lastColumn
                    : std::min(static_cast<int>(std::nearbyint(bands[i].Percent * width / 100 + x0)), lastColumn);
      x = end;
      if (end - x0 <= 0) continue;
      ColourRun run(bands[i], end - x0);
      for (int col = x0; col <= end; ++col, run.Next()) out.Put(col, row, run.Current());
    }
  }
}

using GradientFillFn = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

// msimg32's GradientFill, looked up once; null when the system lacks it.
GradientFillFn GradientFillProc() {
  // Function-local static: the library is loaded and the address looked up on the first call only.
  static GradientFillFn proc = [] {
    HMODULE lib = LoadLibraryA("msimg32.dll");
    return lib ? reinterpret_cast<GradientFillFn>(reinterpret_cast<void*>(GetProcAddress(lib, "GradientFill")))
               : nullptr;
  }();
  return proc;
}

void PaintMesh(TBitmap& bitmap, const RECT& r, const TsGradArray& bands) {
  GradientFillFn fill = GradientFillProc();
  if (!fill) return;
  const POINT corners[5] = {{r.left, r.top},
                            {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2},
                            {r.right, r.top},
                            {r.right, r.bottom},
                            {r.left, r.bottom}};
  TRIVERTEX v[5];
  // Vertex i takes band i's first colour, and past the last band the previous colour repeats. With
  // two bands, band 0 sits at the top-left and band 1 at the other four points.
  TColor colour = bands[0].Color1;
  for (size_t i = 0; i < 5; ++i) {
    if (i < bands.size()) colour = bands[i].Color1;
    // GDI takes 16-bit channels, so each byte moves up: 0xFF becomes 0xFF00.
    v[i] = {corners[i].x, corners[i].y, static_cast<COLOR16>((colour & 0xFF) << 8),
            static_cast<COLOR16>(((colour >> 8) & 0xFF) << 8), static_cast<COLOR16>(((colour >> 16) & 0xFF) << 8), 0};
  }
  // Four triangles meet at the centre vertex 1 and cover the top, right, left and bottom.
  GRADIENT_TRIANGLE triangles[4] = {{0, 1, 2}, {1, 2, 3}, {0, 1, 4}, {4, 1, 3}};
  fill(bitmap.Canvas().Handle(), v, 5, triangles, 4, GRADIENT_FILL_TRIANGLE);
}

}  // namespace

void ParseGradientData(std::string_view text, TsGradArray& bands) {
  bands.clear();
  // Each band is read as its five words are walked: nothing is held per word.
  efir::skin::DelimitedWordWalk walk(text, ";");
  std::string_view words[5];
  for (size_t filled = 0; walk.Next(words[filled]);) {
    // A band is built only once five words are in; a shorter tail leaves filled above 0 and is
    // dropped.
    if (++filled < 5) continue;
    filled = 0;
    TsGradBand band;
    // Negative colours become 0 and the percent is pulled into 0..100; the mode is kept as given.
    band.Color1 = std::max(0, efir::skin::StrictInteger(words[0]));
    band.Color2 = std::max(0, efir::skin::StrictInteger(words[1]));
    band.Percent = static_cast<uint8_t>(std::clamp(efir::skin::StrictInteger(words[2]), 0, 100));
    band.Mode = efir::skin::StrictInteger(words[3]);
    bands.push_back(band);
  }
}

void PaintGradient(TBitmap& bitmap, RECT rect, const TsGradArray& bands, int offset) {
  if (bands.empty()) return;
  rect.right = std::min<LONG>(rect.right, bitmap.Width());
  rect.bottom = std::min<LONG>(rect.bottom, bitmap.Height());
  rect.left = std::max<LONG>(rect.left, 0);
  rect.top = std::max<LONG>(rect.top, 0);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // Modes 0 and 1 write 24- and 32-bit pixels only. Mode 2 goes through the canvas for any format,
  // and any other mode draws nothing.
  bool direct = bitmap.PixelFormat() == pf24bit || bitmap.PixelFormat() == pf32bit;
  switch (bands[0].Mode) {
    case 0:
      if (direct) PaintVertical(bitmap, rect, bands, offset);
      break;
    case 1:
      if (direct) PaintHorizontal(bitmap, rect, bands);
      break;
    case 2:
      PaintMesh(bitmap, rect, bands);
      break;
    default:
      break;
  }
}
