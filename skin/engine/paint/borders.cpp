/*
 * Paints skin border images and cuts the transparent corner pixels of a skin image out of a window
 * region. PaintMaskOverBitmap splits one state frame of a mask entry into four corners, four sides
 * and a centre, and sends each cell through CopyMaskCellToBitmap. That routine copies or blends
 * the pixels and removes key-coloured runs from the region as it goes. CutMaskCornersFromRegion
 * does only that region work. PaintControlBorder draws a control's border into its cache, with the
 * parent's background under masked entries, and fills a solid band out to a requested width.
 */
#include "skin/engine/paint/borders.h"

#include <algorithm>

#include "framework/controls/controls.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/paint_types.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"

namespace {

// Where an entry's frames lie: an entry without frames is one frame covering its whole picture.
RECT FramesRect(const TsMaskData& mask) {
  if (mask.ImageCount >= 1 || !mask.Image) return mask.R;
  return {0, 0, mask.Image->Width(), mask.Image->Height()};
}

// Takes a one-pixel-high run of transparent pixels out of the region.
void CutRun(HRGN region, int left, int right, int y) {
  // A null region means no region is tracked, and an empty run cuts nothing.
  if (!region || right <= left) return;
  efir::gdi::Object<HRGN> run(CreateRectRgn(left, y, right, y + 1));
  CombineRgn(region, region, run.get(), RGN_DIFF);
}

// Cuts the key-colour pixels of a w x h source area at (sx, sy) out of region, placed at
// (dx, dy).
void CutKeyPixels(HRGN region, const PixelRows& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int r = 0; r < h; ++r) {
    // Rows outside the source are skipped whole.
    if (!source.Contains(sx, sy + r)) continue;
    int runStart = -1;
    // The column runs one past w so that a run reaching the right edge is still closed and cut,
    // and a pixel outside the source counts as not key. Example: key pixels at columns 2 and 3
    // with w 5 cut dx+2 to dx+4.
    for (int c = 0; c <= w; ++c) {
      const bool key = c < w && source.Contains(sx + c, sy + r) && PixelIs(source.At(sx + c, sy + r), TransparentKeyColor);
      if (key && runStart < 0) runStart = c;
      if (!key && runStart >= 0) CutRun(region, dx + runStart, dx + c, dy + r), runStart = -1;
    }
  }
}

}  // namespace

void CutMaskCornersFromRegion(const TBitmap* bitmap, HRGN region, int state, const TsMaskData& mask) {
  // Nothing is cut without at least one frame, or for a bitmap one pixel wide or high.
  if (!bitmap || !region || bitmap->Width() <= 1 || bitmap->Height() <= 1 || !mask.Manager || mask.ImageCount < 1) return;
  const PixelRows source = RowsOf(mask.Image ? mask.Image.get() : mask.Manager->MasterBitmap.get());
  if (!source) return;
  const int W = bitmap->Width(), H = bitmap->Height();
  int L = mask.WL, T = mask.WT, R = mask.WR, B = mask.WB;
  // Corners that would overlap take half their size each.
  if (W < L + R) L /= 2, R /= 2;
  // Heights follow the same rule with integer halves: H 8 with T 5 and B 5 gives T = B = 2.
  if (H < T + B) T /= 2, B /= 2;
  const int fw = MaskStateWidth(mask), fh = MaskStateHeight(mask);
  // The state is clamped into the frames and picks a frame by its left edge: state 2 with fw 20
  // starts at R.left + 40. Each call below takes one corner of that frame and places it at the
  // matching corner of the bitmap.
  const int x0 = mask.R.left + std::clamp(state, 0, mask.ImageCount - 1) * fw, y0 = mask.R.top;
  CutKeyPixels(region, source, x0, y0, L, T, 0, 0);
  CutKeyPixels(region, source, x0 + fw - R, y0, R, T, W - R, 0);
  CutKeyPixels(region, source, x0, y0 + fh - B, L, B, 0, H - B);
  CutKeyPixels(region, source, x0 + fw - R, y0 + fh - B, R, B, W - R, H - B);
}

void PaintControlBorder(HDC dc, const RECT& rect, int borderWidth, TsCommonData& skinData, int state,
                        RECT& clientRect) {
  const TColor color = skinData.BackgroundColor(state != 0, nullptr);
  BackgroundInfo info;
  TControl* owner = skinData.OwnerControl;
  // The parent's background is shifted by the control's position so that its pixels line up with
  // the control's cache.
  if (owner && owner->Parent()) {
    QueryParentBackground(info, owner->Parent(), false);
    info.OffsetX += owner->Left();
    info.OffsetY += owner->Top();
  }
  TsSkinManager* manager = skinData.SkinManager();
  // Without a valid border entry, only the plain band is drawn straight onto dc, and clientRect is
  // left as passed.
  if (skinData.BorderMaskIndex < 0 || !MaskIndexValid(manager, skinData.BorderMaskIndex)) {
    if (borderWidth != 0) FillBorderBand(dc, rect, borderWidth, borderWidth, borderWidth, borderWidth, color);
    return;
  }
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(skinData.BorderMaskIndex)];
  skinData.SizeCacheBitmap();
  TBitmap* cache = skinData.CacheBitmap.get();
  // Without a usable cache nothing is painted and clientRect stays as passed.
  if (!RowsOf(cache)) return;
  HDC cacheDC = cache->Canvas().Handle();
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (mask.MaskType == 1) {
    // Under a border with a mask part the parent shows through: put it there first.
    if (info.Kind == BG_BITMAP && RowsOf(info.Bitmap))
      BitBlt(cacheDC, rect.left, rect.top, w, h, info.Bitmap->Canvas().Handle(), info.OffsetX + rect.left,
             info.OffsetY + rect.top, SRCCOPY);
    else
      FillBorderBand(cacheDC, rect, mask.WL, mask.WT, mask.WR, mask.WB, color);
  }
  CacheSourceInfo source;
  BackgroundInfoToCacheInfo(info, source);
  PaintSkinSlices(cache, rect, false, source, mask, state, true, manager);
  // clientRect first becomes rect minus the image's border widths. When a band is requested,
  // clientRect is reset afterwards to rect minus borderWidth.
  clientRect = {rect.left + mask.WL, rect.top + mask.WT, rect.right - mask.WR, rect.bottom - mask.WB};
  if (borderWidth == 0) return;
  // Each band side is borderWidth minus the image border on that side, limited so it stops at the
  // far border and never goes negative. Example: w 100, WL 3, WR 3 and borderWidth 5 give a left
  // band of min(5, 97) - 3 = 2.
  FillBorderBand(cacheDC, clientRect, std::max(std::min(borderWidth, w - mask.WR) - mask.WL, 0),
                 std::max(std::min(borderWidth, h - mask.WB) - mask.WT, 0),
                 std::max(std::min(borderWidth, w - mask.WL) - mask.WR, 0),
                 std::max(std::min(borderWidth, h - mask.WT) - mask.WB, 0), color);
  clientRect = {rect.left + borderWidth, rect.top + borderWidth, rect.right - borderWidth, rect.bottom - borderWidth};
  // A borderWidth over half the size would cross the edges, so the inside collapses to zero width
  // or height instead.
  clientRect.right = std::max(clientRect.right, clientRect.left);
  clientRect.bottom = std::max(clientRect.bottom, clientRect.top);
  // When dc is the cache itself, the border is already in place.
  if (dc != cacheDC) CopyBorderFrame(dc, rect.left, rect.top, w, h, cacheDC, rect.left, rect.top, borderWidth);
}

void CopyMaskCellToBitmap(int destLeft, int destTop, int destRight, int destBottom, int sourceLeft, int sourceTop,
                          int sourceRight, int sourceBottom, TBitmap* dest, HRGN region, const TsMaskData& mask,
                          bool trackRegion) {
  // Negative destination corners end the copy. All coordinates are inclusive, so each size is the
  // difference plus one.
  if (destLeft < 0 || destTop < 0 || destRight < 0 || destBottom < 0 || !mask.Manager) return;
  const PixelRows d = RowsOf(dest);
  if (!d || d.Width < 2 || d.Height < 2) return;
  const PixelRows s = RowsOf(mask.Image ? mask.Image.get() : mask.Manager->MasterBitmap.get());
  if (!s || sourceLeft < 0 || sourceTop < 0) return;
  const bool masked = mask.MaskType == 1;
  const RECT frames = FramesRect(mask);
  // A masked entry keeps its mask in the lower half of the frames, so ph is the distance from a
  // colour pixel to its mask pixel.
  const int ph = (frames.bottom - frames.top) / 2;
  // Rows are bounded by the destination cell, the destination bitmap and the source cell, and for
  // masked entries by the source above its mask half. Example: destTop 0 and destBottom 9 on a
  // 6-row bitmap give min(9, 5, ...) + 1 = 6 rows.
  int rows = std::min({destBottom - destTop, d.Height - 1 - destTop, sourceBottom - sourceTop}) + 1;
  rows = std::min(rows, (masked ? s.Height - ph : s.Height) - sourceTop);
  const int columns =
      std::min({destRight - destLeft, sourceRight - sourceLeft, d.Width - 1 - destLeft, s.Width - 1 - sourceLeft}) + 1;
  for (int r = 0; r < rows; ++r) {
    int runStart = -1;
    for (int c = 0; c < columns; ++c) {
      const uint8_t* p = s.At(sourceLeft + c, sourceTop + r);
      // With tracking on, key pixels leave the destination untouched and are gathered into a run.
      if (trackRegion && PixelIs(p, TransparentKeyColor)) {
        if (runStart < 0) runStart = c;
        continue;
      }
      // A non-key pixel closes the run, which is cut from the region in destination coordinates.
      if (runStart >= 0) CutRun(region, destLeft + runStart, destLeft + c, destTop + r), runStart = -1;
      uint8_t* q = d.At(destLeft + c, destTop + r);
      if (masked) {
        const uint8_t* m = s.At(sourceLeft + c, sourceTop + r + ph);
        // Each channel mixes destination and source by the mask byte: m 0 gives the source alone.
        // Example: m 128, q 200 and p 100 give (100*128 + 25600) >> 8 = 150.
        for (int i = 0; i < 3; ++i) q[i] = static_cast<uint8_t>(efir::skin::ClampToByte(((q[i] - p[i]) * m[i] + p[i] * 256) >> 8));
      } else {
        q[0] = p[0], q[1] = p[1], q[2] = p[2];
      }
    }
    // A run reaching the last column has no pixel after it to close it, so it is cut here.
    if (runStart >= 0) CutRun(region, destLeft + runStart, destLeft + columns, destTop + r);
  }
}

void PaintMaskOverBitmap(TBitmap* bitmap, HRGN region, bool fillCentre, const TsMaskData& mask, int state) {
  const PixelRows d = RowsOf(bitmap);
  // Nothing is painted for a negative mask type, or for an entry with neither frames nor its own
  // image.
  if (!d || d.Width < 2 || d.Height < 2 || !mask.Manager || mask.MaskType < 0) return;
  if (mask.ImageCount < 1 && !mask.Image) return;
  const RECT frameRect = FramesRect(mask);
  const int count = std::max(mask.ImageCount, 1);
  TBitmap* image = mask.Image ? mask.Image.get() : mask.Manager->MasterBitmap.get();
  if (!RowsOf(image)) return;
  const int W = d.Width, H = d.Height;
  int L = mask.WL, T = mask.WT, R = mask.WR, B = mask.WB;
  FitBorders(W, L, R);
  FitBorders(H, T, B);
  const int s = std::clamp(state, 0, count - 1);
  // Frame width divides the frames rectangle by the frame count, and frame height divides it by
  // MaskType + 1, so type 1 leaves its mask half below. Example: frames 120 x 40 with 3 states and
  // type 1 give fw 40 and fh 20.
  const int fw = (frameRect.right - frameRect.left) / count;
  const int fh = (frameRect.bottom - frameRect.top) / (mask.MaskType + 1);
  // The middle parts lie between the borders. When the borders are wider than the frame they are
  // empty, and their areas are skipped.
  const int mw = std::max(fw - L - R, 0), mh = std::max(fh - T - B, 0);
  const int x0 = frameRect.left + s * fw, y0 = frameRect.top;
  // One cell: destination and source corners and the size, inclusive coordinates inside.
  auto cell = [&](int dx, int dy, int sx, int sy, int w, int h, bool track) {
    if (w > 0 && h > 0) CopyMaskCellToBitmap(dx, dy, dx + w - 1, dy + h - 1, sx, sy, sx + w - 1, sy + h - 1, bitmap, region, mask, track);
  };
  // Stretching needs bit 0 of StretchMode and is never used for type 1, since StretchBlt copies
  // without the mask blend.
  const bool stretch = (mask.StretchMode & 1) && mask.MaskType != 1;
  // A side or the centre: one stretch, or tiles of its middle cut at the far border.
  auto area = [&](int left, int top, int right, int bottom, int sx, int sy, int sw, int sh) {
    if (sw <= 0 || sh <= 0 || right <= left || bottom <= top) return;
    if (stretch) {
      HDC dc = bitmap->Canvas().Handle();
      efir::gdi::SavedState saved(dc);
      // HALFTONE needs the brush origin set after it.
      SetStretchBltMode(dc, HALFTONE);
      SetBrushOrgEx(dc, 0, 0, nullptr);
      StretchBlt(dc, left, top, right - left, bottom - top, image->Canvas().Handle(), sx, sy, sw, sh, SRCCOPY);
      return;
    }
    // Tiles step by the size of the source middle, and the last tile in each direction is cut to
    // what is left.
    for (int y = top; y < bottom; y += sh)
      for (int x = left; x < right; x += sw) cell(x, y, sx, sy, std::min(sw, right - x), std::min(sh, bottom - y), false);
  };
  // Only the corners track the region, so only corner key pixels shape the window.
  cell(0, 0, x0, y0, L, T, true);
  cell(0, H - B, x0, y0 + fh - B, L, B, true);
  area(0, T, L, H - B, x0, y0 + T, L, mh);
  area(L, 0, W - R, T, x0 + L, y0, mw, T);
  area(L, H - B, W - R, H, x0 + L, y0 + fh - B, mw, B);
  area(W - R, T, W, H - B, x0 + L + mw, y0 + T, R, mh);
  cell(W - R, H - B, x0 + L + mw, y0 + fh - B, R, B, true);
  cell(W - R, 0, x0 + L + mw, y0, R, T, true);
  // The centre is painted only when asked for and when bit 2 of StretchMode is set.
  if (fillCentre && (mask.StretchMode & 4)) area(L, T, W - R, H - B, x0 + L, y0 + T, mw, mh);
}
