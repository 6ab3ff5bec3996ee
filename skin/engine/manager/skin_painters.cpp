/*
 * Paints skin image entries onto a bitmap, either as nine border parts fitted to a rectangle or as
 * one whole state frame. PaintSkinSlices fits the borders with SliceFrame and lists the parts with
 * PartsOf. With MaskType above 0, every part is blended through BlendMaskCell: corners once at
 * full size, sides and centre tiled. With MaskType 0, corners go through the magenta-keyed
 * CopyKeyedCell and sides and centre through GDI in CopyOpaquePart. PaintMaskFrame picks
 * CopyMaskedFrame, CopyKeyedCell or CopyBlendedRect from the entry's image, its MaskType and the
 * mode. The pixel loops read rows through RowsOf and clip with ClipCell.
 */
#include "skin/engine/manager/skin_painters.h"

#include <algorithm>
#include <vector>

#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_records.h"

namespace {

// The entry's own Image wins over the manager's master bitmap; with neither, the result is
// nullptr, which RowsOf callers treat as nothing to paint.
TBitmap* SourceOf(const TsMaskData& mask) {
  if (mask.Image) return mask.Image.get();
  return mask.Manager ? mask.Manager->MasterBitmap.get() : nullptr;
}

// Height of the picture part; the first mask part starts this far below it.
int PictureHeight(const TsMaskData& mask) { return (mask.R.bottom - mask.R.top) / (std::max(mask.MaskType, 0) + 1); }

// A state past the last frame gives the last frame, and any state gives 0 when ImageCount is 0 or
// less; with ImageCount 3, state 5 gives 2.
int ClampedState(const TsMaskData& mask, int state) { return std::clamp(state, 0, std::max(mask.ImageCount - 1, 0)); }

// Calls copy(destination tile, source rectangle) for tiles of w × h from the source's corner
// (sx, sy) that cover dest, the last row and column cut.
template <class Copy>
void Tile(const RECT& dest, int sx, int sy, int w, int h, Copy copy) {
  // A zero or negative step would never advance the loops below, so such tiles are refused.
  if (w <= 0 || h <= 0) return;
  for (int y = dest.top; y < dest.bottom; y += h)
    for (int x = dest.left; x < dest.right; x += w) {
      // Edge tiles are cut to what is left; for dest 0..10 and w 4, tiles start at 0, 4 and 8, and
      // the last is 2 wide.
      const int cw = std::min<int>(w, dest.right - x), ch = std::min<int>(h, dest.bottom - y);
      copy(RECT{x, y, x + cw, y + ch}, RECT{sx, sy, sx + cw, sy + ch});
    }
}

// Only the three colour bytes change; alpha is left to callers. The sum s×256 + m×(d − s) is never
// below s, so the shift never sees a negative value. For s 200, d 100, m 255, the result is (51200
// − 25500) >> 8 = 100, which keeps what was there.
inline void Blend(uint8_t* d, const uint8_t* s, const uint8_t* m) {
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>((s[i] * 256 + m[i] * (d[i] - s[i])) >> 8);
}

// The nine parts of one state frame on a rectangle.
struct Slices {
  int L, T, R, B;         // border widths, fitted to the rectangle
  int X0, Y0, FW, FH;     // the frame in the image
  int MW, MH;             // its middle
};

Slices SliceFrame(const RECT& rect, const TsMaskData& mask, int state) {
  // X0 is set below, once the state is clamped; Y0 is the top of R for every state, because the
  // frames lie side by side.
  Slices s{mask.WL, mask.WT, mask.WR, mask.WB, 0, mask.R.top, MaskStateWidth(mask), MaskStateHeight(mask), 0, 0};
  // Borders are fitted to the destination, not to the frame. For a width of 5 with L = R = 4, d is
  // 1, both sides become 3, and the odd size takes R down to 2.
  FitBorders(rect.right - rect.left, s.L, s.R);
  FitBorders(rect.bottom - rect.top, s.T, s.B);
  s.X0 = mask.R.left + ClampedState(mask, state) * s.FW;
  // The source middle is what the frame leaves between the fitted borders, 0 when they cover it;
  // parts with a zero source size are skipped when painted.
  s.MW = std::max(s.FW - s.L - s.R, 0);
  s.MH = std::max(s.FH - s.T - s.B, 0);
  return s;
}

// The parts in painting order, each as (destination, source corner, source size, is a corner).
struct Part {
  RECT Dest;
  int SX, SY, SW, SH;
  bool Corner;
};

std::vector<Part> PartsOf(const RECT& r, const Slices& s, bool centre) {
  // These are source coordinates: xm and xr are the left edges of the middle and right columns, ym
  // and yb the tops of the middle and bottom rows.
  const int xm = s.X0 + s.L, xr = s.X0 + s.L + s.MW, yb = s.Y0 + s.FH - s.B, ym = s.Y0 + s.T;
  // The order is: top-left corner, left side, top side, bottom-left corner, bottom side,
  // bottom-right corner, top-right corner, right side; the centre, when asked for, comes last.
  std::vector<Part> parts = {
      {{r.left, r.top, r.left + s.L, r.top + s.T}, s.X0, s.Y0, s.L, s.T, true},
      {{r.left, r.top + s.T, r.left + s.L, r.bottom - s.B}, s.X0, ym, s.L, s.MH, false},
      {{r.left + s.L, r.top, r.right - s.R, r.top + s.T}, xm, s.Y0, s.MW, s.T, false},
      {{r.left, r.bottom - s.B, r.left + s.L, r.bottom}, s.X0, yb, s.L, s.B, true},
      {{r.left + s.L, r.bottom - s.B, r.right - s.R, r.bottom}, xm, yb, s.MW, s.B, false},
      {{r.right - s.R, r.bottom - s.B, r.right, r.bottom}, xr, yb, s.R, s.B, true},
      {{r.right - s.R, r.top, r.right, r.top + s.T}, xr, s.Y0, s.R, s.T, true},
      {{r.right - s.R, r.top + s.T, r.right, r.bottom - s.B}, xr, ym, s.R, s.MH, false},
  };
  if (centre) parts.push_back({{r.left + s.L, r.top + s.T, r.right - s.R, r.bottom - s.B}, xm, ym, s.MW, s.MH, false});
  return parts;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Sides and centre of an image without mask part go through the device contexts.
void CopyOpaquePart(HDC dest, HDC source, const Part& part, bool stretch) {
  // An empty destination or an empty source part copies nothing; a zero source size would also
  // stop Tile's loops from advancing.
  if (Empty(part.Dest) || part.SW <= 0 || part.SH <= 0) return;
  if (stretch) {
    StretchBlt(dest, part.Dest.left, part.Dest.top, part.Dest.right - part.Dest.left, part.Dest.bottom - part.Dest.top,
               source, part.SX, part.SY, part.SW, part.SH, SRCCOPY);
    return;
  }
  // Tiles repeat the source part unscaled, the last row and column cut to fit.
  Tile(part.Dest, part.SX, part.SY, part.SW, part.SH, [&](const RECT& d, const RECT& s) {
    BitBlt(dest, d.left, d.top, d.right - d.left, d.bottom - d.top, source, s.left, s.top, SRCCOPY);
  });
}

}  // namespace

// For size 5 with 4 and 4, d is 1, giving 3 and 3, then the odd size makes the second 2. Results
// below 0 are raised to 0.
void FitBorders(int size, int& first, int& second) {
  if (size >= first + second) return;
  const int d = (first + second - size) / 2;
  first -= d, second -= d;
  if (size % 2 != 0) --second;
  first = std::max(first, 0), second = std::max(second, 0);
}

void PaintSkinSlices(TBitmap* bitmap, RECT rect, bool fillCentre, const CacheSourceInfo& cacheInfo,
                     const TsMaskData& mask, int state, bool fillCorners, const TsSkinRecords*) {
  // StretchMode bit 1 leaves state 0 unpainted, so whatever is beneath shows.
  if (state == 0 && (mask.StretchMode & 2)) return;
  if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2 || !mask.Manager) return;
  if (mask.ImageCount <= 0 || mask.MaskType < 0 || !RowsOf(bitmap)) return;
  TBitmap* image = SourceOf(mask);
  if (!RowsOf(image)) return;
  const Slices s = SliceFrame(rect, mask, state);
  const std::vector<Part> parts = PartsOf(rect, s, fillCentre && (mask.StretchMode & 4));
  // Corners get the caller's background and fillCorners; tiled parts get no background and no
  // fill, so their magenta pixels stay as they were.
  if (mask.MaskType != 0) {
    for (const Part& part : parts) {
      if (part.Corner) {
        BlendMaskCell(part.Dest, {part.SX, part.SY, part.SX + part.SW, part.SY + part.SH}, bitmap, image, cacheInfo,
                      fillCorners, mask);
        continue;
      }
      Tile(part.Dest, part.SX, part.SY, part.SW, part.SH, [&](const RECT& d, const RECT& from) {
        BlendMaskCell(d, from, bitmap, image, EmptyCacheSourceInfo, false, mask);
      });
    }
    return;
  }
  HDC dest = bitmap->Canvas().Handle();
  // When the picture is the destination itself, its one device context serves both ends of each
  // copy.
  HDC source = image == bitmap ? dest : image->Canvas().Handle();
  efir::gdi::SavedState saved(dest);
  const bool stretch = mask.StretchMode & 1;
  if (stretch) {
    // Under Win32, HALFTONE stretching needs the brush origin set after the mode is chosen.
    SetStretchBltMode(dest, HALFTONE);
    SetBrushOrgEx(dest, 0, 0, nullptr);
  }
  for (const Part& part : parts) {
    if (part.Corner) {
      // CopyKeyedCell takes inclusive rectangles, hence the minus one on right and bottom.
      if (part.SW > 0 && part.SH > 0)
        CopyKeyedCell(bitmap, image, part.Dest.left, part.Dest.top,
                      {part.SX, part.SY, part.SX + part.SW - 1, part.SY + part.SH - 1}, TransparentKeyColor, cacheInfo,
                      fillCorners);
    } else {
      // Sides and centre of a MaskType 0 image are copied opaque; only corners are keyed.
      CopyOpaquePart(dest, source, part, stretch);
    }
  }
}

void BlendMaskCell(RECT destRect, RECT sourceRect, TBitmap* bitmap, TBitmap* image, const CacheSourceInfo& cacheInfo,
                   bool fillTransparent, const TsMaskData& mask) {
  const PixelRows d = RowsOf(bitmap), s = RowsOf(image);
  if (!d || !s) return;
  const CellSpan span = ClipCell(destRect, sourceRect, d.Width, d.Height, s.Width, s.Height);
  if (!span) return;
  // The mask row lies PictureHeight below the picture row, held so the last mask row stays inside
  // the image. With R 60 high and MaskType 1, row 10 reads mask row 40.
  const int maskY = std::min(span.SourceY + PictureHeight(mask), s.Height - span.Rows);
  const BackgroundReader background(cacheInfo);
  const bool ready = cacheInfo.Ready;
  for (int r = 0; r < span.Rows; ++r)
    for (int c = 0; c < span.Columns; ++c) {
      const int dx = span.DestX + c, dy = span.DestY + r;
      const uint8_t* p = s.At(span.SourceX + c, span.SourceY + r);
      uint8_t* q = d.At(dx, dy);
      // Magenta picture pixels take the background or FillColor when fillTransparent is set;
      // FillColor's top byte becomes alpha in a 32-bit destination.
      const bool key = PixelIs(p, TransparentKeyColor);
      if (key && fillTransparent) {
        if (ready) {
          // A background that cannot supply this pixel leaves the destination pixel untouched.
          if (!background.Copy(dx, dy, q)) continue;
          if (d.Bytes == 4) q[3] = 255;
        } else {
          SetPixelColor(q, cacheInfo.FillColor);
          if (d.Bytes == 4) q[3] = static_cast<uint8_t>(static_cast<uint32_t>(cacheInfo.FillColor) >> 24);
        }
        continue;
      }
      // Without fill and without a ready background, magenta pixels are skipped; with a ready
      // background they are blended like any other pixel.
      if (key && !ready) continue;
      Blend(q, p, s.At(span.SourceX + c, maskY + r));
      if (fillTransparent && d.Bytes == 4) q[3] = 255;
    }
}

void CopyKeyedCell(TBitmap* dest, TBitmap* source, int x, int y, RECT sourceRect, TColor keyColor,
                   const CacheSourceInfo& cacheInfo, bool fillTransparent) {
  const PixelRows d = RowsOf(dest), s = RowsOf(source);
  if (!d || !s) return;
  // The background is read unless it is the destination itself.
  const bool fromBackground = fillTransparent && cacheInfo.Ready && cacheInfo.Bitmap;
  const BackgroundReader background(cacheInfo.Bitmap == dest ? EmptyCacheSourceInfo : cacheInfo);
  // sourceRect is inclusive; it is clamped to the source, and destination pixels outside the
  // bitmap are skipped one by one.
  const int firstY = std::max<int>(sourceRect.top, 0), lastY = std::min<int>(sourceRect.bottom, s.Height - 1);
  const int firstX = std::max<int>(sourceRect.left, 0), lastX = std::min<int>(sourceRect.right, s.Width - 1);
  for (int sy = firstY; sy <= lastY; ++sy)
    for (int sx = firstX; sx <= lastX; ++sx) {
      const int dx = x + sx - sourceRect.left, dy = y + sy - sourceRect.top;
      if (!d.Contains(dx, dy)) continue;
      const uint8_t* p = s.At(sx, sy);
      uint8_t* q = d.At(dx, dy);
      // In a 32-bit source, a magenta pixel is transparent only when its alpha is 0.
      const bool key = PixelIs(p, keyColor) && (s.Bytes == 3 || p[3] == 0);
      if (!key) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
      } else if (fromBackground) {
        if (!background.Copy(dx, dy, q)) continue;
      } else {
        SetPixelColor(q, cacheInfo.FillColor);
      }
      if (d.Bytes == 4) q[3] = 255;
    }
}

void CopyMaskedFrame(RECT destRect, RECT sourceRect, TBitmap* bitmap, TBitmap* image, TColor keyColor, int mode,
                     const TsMaskData& mask) {
  const PixelRows d = RowsOf(bitmap), s = RowsOf(image);
  if (!d || !s) return;
  if (mask.MaskType == 0) {
    CopyKeyedRect24(bitmap, image, destRect.left, destRect.top, sourceRect, TransparentKeyColor, EmptyCacheSourceInfo);
    return;
  }
  static_cast<void>(keyColor);  // the global key colour is what skin images use
  const int ph = PictureHeight(mask);
  // Rows need their mask part inside the image; an entry without frames reads its picture only.
  int sourceHeight = s.Height - ph;
  // With no frames, only the picture's own rows can be read, not rows from further down the image.
  if (mask.ImageCount < 1) sourceHeight = std::min(sourceHeight, ph);
  // The inclusive rectangles become exclusive for ClipCell, and the source height is lowered by ph
  // so every row's mask lies inside.
  const CellSpan span = ClipCell({destRect.left, destRect.top, destRect.right + 1, destRect.bottom + 1},
                                 {sourceRect.left, sourceRect.top, sourceRect.right + 1, sourceRect.bottom + 1},
                                 d.Width, d.Height, s.Width, sourceHeight);
  if (!span) return;
  for (int r = 0; r < span.Rows; ++r)
    for (int c = 0; c < span.Columns; ++c) {
      const uint8_t* p = s.At(span.SourceX + c, span.SourceY + r);
      if (PixelIs(p, TransparentKeyColor)) continue;
      const uint8_t* m = s.At(span.SourceX + c, span.SourceY + r + ph);
      uint8_t pale[3];
      if (mode != 1) {
        // A paler mask shows more of what was there: mask 0 becomes 100, so for s 0 and d 200 the
        // result is 20000 >> 8 = 78.
        for (int i = 0; i < 3; ++i) pale[i] = static_cast<uint8_t>(std::min(m[i] + 100, 255));
        m = pale;
      }
      uint8_t* q = d.At(span.DestX + c, span.DestY + r);
      Blend(q, p, m);
      if (d.Bytes == 4) q[3] = 255;
    }
}

void PaintMaskFrame(TBitmap* bitmap, POINT point, int state, int mode, const TsMaskData& mask,
                    const CacheSourceInfo& cacheInfo) {
  if (!RowsOf(bitmap) || mask.ImageCount <= 0 || mask.MaskType < 0) return;
  const int fw = MaskStateWidth(mask), fh = MaskStateHeight(mask);
  const int x0 = mask.R.left + fw * ClampedState(mask, state), y0 = mask.R.top;
  // A negative point cuts off g columns and f rows; point.x −3 starts the copy 3 columns into the
  // frame.
  const int g = std::max<int>(-point.x, 0), f = std::max<int>(-point.y, 0);
  if (g >= fw || f >= fh) return;
  // Inclusive rectangles: the frame's visible part and where it goes.
  const RECT from{x0 + g, y0 + f, x0 + fw - 1, y0 + fh - 1};
  const RECT to{point.x + g, point.y + f, point.x + fw - 1, point.y + fh - 1};
  if (mask.Image) {
    // An own image smaller than R paints nothing.
    if (mask.Image->Width() >= mask.R.right && mask.Image->Height() >= mask.R.bottom)
      CopyMaskedFrame(to, from, bitmap, mask.Image.get(), TransparentKeyColor, mode, mask);
    return;
  }
  if (!mask.Manager) return;
  TBitmap* master = mask.Manager->MasterBitmap.get();
  // On the master bitmap, masked entries blend; MaskType 0 with mode 1 is a keyed copy that fills
  // transparent pixels; otherwise a half blend is used.
  if (mask.MaskType > 0)
    CopyMaskedFrame(to, from, bitmap, master, TransparentKeyColor, mode, mask);
  else if (mode == 1)
    CopyKeyedCell(bitmap, master, to.left, to.top, from, TransparentKeyColor, cacheInfo, true);
  else
    CopyBlendedRect(bitmap, to.left, to.top, master, from, 0.5, TransparentKeyColor);
}

void CopyMaskedMasterCell(RECT destRect, RECT sourceRect, TBitmap* bitmap, const CacheSourceInfo& cacheInfo,
                          const TsMaskData& mask) {
  if (!mask.Manager) return;
  TBitmap* master = mask.Manager->MasterBitmap.get();
  const PixelRows d = RowsOf(bitmap), s = RowsOf(master);
  if (!d || !s) return;
  const int ph = PictureHeight(mask);
  // Rows are limited so that the mask part, ph rows below, stays inside the master.
  const CellSpan span = ClipCell(destRect, sourceRect, d.Width, d.Height, s.Width, s.Height - ph);
  if (!span) return;
  const PixelRows background = cacheInfo.Ready ? RowsOf(cacheInfo.Bitmap) : PixelRows{};
  // A 32-bit background is read only when there is no fallback colour to use instead.
  const bool readBackground = background && (background.Bytes == 3 || cacheInfo.FillColor == TransparentKeyColor);
  const BackgroundReader reader(cacheInfo);
  for (int r = 0; r < span.Rows; ++r)
    for (int c = 0; c < span.Columns; ++c) {
      const int dx = span.DestX + c, dy = span.DestY + r;
      const uint8_t* p = s.At(span.SourceX + c, span.SourceY + r);
      uint8_t* q = d.At(dx, dy);
      // Magenta pixels take the background or FillColor; when neither applies, the destination
      // pixel is left.
      if (!PixelIs(p, TransparentKeyColor)) {
        Blend(q, p, s.At(span.SourceX + c, span.SourceY + r + ph));
      } else if (readBackground) {
        reader.Copy(dx, dy, q);
      } else if (cacheInfo.FillColor != TransparentKeyColor) {
        SetPixelColor(q, cacheInfo.FillColor);
      }
    }
}

void CopyWhereTransparent(TBitmap* dest, TBitmap* source, RECT destRect, RECT sourceRect, int maskIndex,
                          const TsSkinRecords* records, int corner) {
  const PixelRows d = RowsOf(dest), s = RowsOf(source);
  // Both bitmaps must be 32-bit, because whole four-byte pixels are copied.
  if (!d || !s || d.Bytes != 4 || s.Bytes != 4) return;
  const int w = std::max<int>(destRect.right - destRect.left, 0), h = std::max<int>(destRect.bottom - destRect.top, 0);
  PixelRows shape;
  int cx = 0, cy = 0;
  if (maskIndex != -1) {
    if (!MaskIndexValid(records, maskIndex)) return;
    const TsMaskData& mask = records->Masks[static_cast<size_t>(maskIndex)];
    shape = RowsOf(SourceOf(mask));
    if (!shape) return;
    const bool right = corner == HTTOPRIGHT || corner == HTBOTTOMRIGHT;
    const bool bottom = corner == HTBOTTOMLEFT || corner == HTBOTTOMRIGHT;
    // Right and bottom corners start one border width in from the right or bottom of frame 0. With
    // a frame width of 40 and WR 6, cx is R.left + 34.
    cx = mask.R.left + (right ? MaskStateWidth(mask) - mask.WR : 0);
    cy = mask.R.top + (bottom ? MaskStateHeight(mask) - mask.WB : 0);
  }
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int dx = destRect.left + i, dy = destRect.top + j, sx = sourceRect.left + i, sy = sourceRect.top + j;
      if (!d.Contains(dx, dy) || !s.Contains(sx, sy)) continue;
      uint8_t* q = d.At(dx, dy);
      if (shape) {
        // The corner image is read in its own coordinates; pixels past its edge, or not magenta
        // there, keep the destination.
        if (!shape.Contains(cx + i, cy + j) || !PixelIs(shape.At(cx + i, cy + j), TransparentKeyColor)) continue;
      } else if (!PixelIs(q, TransparentKeyColor)) {
        continue;
      }
      // All four bytes are copied, so the source's alpha comes along.
      std::copy_n(s.At(sx, sy), 4, q);
    }
}
