/*
 * Paints the picture an extended-border window shows into a 32-bit frame image. The frame inside
 * the shadow margins is made opaque first. Then the skin's active or inactive shadow picture is
 * stretched in nine slices over the whole image. With BORDERMODE 1 the EXBORDER mask's picture is
 * stretched instead and the caption is painted over it, and alpha becomes 255 only on caption
 * pixels that changed. Otherwise the frame's see-through corners are filled from the shadow
 * picture.
 */
#include "skin/forms/frames/extended_frame.h"

#include <algorithm>
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"

namespace {

// Alpha 255 where the image's top rows now differ from `before` (same width, 32-bit).
void MakeChangedOpaque(TBitmap& image, const TBitmap& before, int rows) {
  // Only the rows and columns that both images have are compared. Each pixel is 4 bytes, and only
  // its three colour bytes are compared, so alpha stays as it was wherever the colour did not
  // change.
  for (int y = 0; y < std::min({rows, image.Height(), before.Height()}); ++y) {
    auto* row = static_cast<uint8_t*>(image.ScanLine(y));
    const auto* old = static_cast<const uint8_t*>(before.ScanLine(y));
    for (int x = 0; x < std::min(image.Width(), before.Width()); ++x)
      if (row[x * 4] != old[x * 4] || row[x * 4 + 1] != old[x * 4 + 1] || row[x * 4 + 2] != old[x * 4 + 2])
        row[x * 4 + 3] = 255;
  }
}

// BORDERMODE 1: the EXBORDER picture over everything, the caption painted on it.
void PaintOverExBorder(TBitmap& image, TBitmap* picture, const ExtendedFrame& f) {
  TsSkinManager* manager = f.Manager;
  const int exBorder = manager->FixedIndexes.MaskExBorder;
  if (!MaskIndexValid(manager, exBorder)) return;
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(exBorder)];
  const RECT& shadow = f.Shadow;
  const int w = image.Width(), h = image.Height();
  // The side slices are capped at the frame's side width plus its shadow margin: a mask WL of 20
  // with SideWidth 4 and shadow.left 10 gives 14.
  const RECT slices{std::min<LONG>(mask.WL, f.SideWidth + shadow.left), mask.WT,
                    std::min<LONG>(mask.WR, f.SideWidth + shadow.right), mask.WB};
  CopyNineSliceStretched(&image, picture, {0, 0, w, h}, {0, 0, picture->Width(), picture->Height()}, slices,
                         {255, 255, 255, 255}, {1, 1, 1, 1}, 1, false);
  // The caption painted over the picture is opaque where it changed it.
  auto before = NewBitmap32(w, f.CaptionBottom);
  BitBlt(before->Canvas().Handle(), 0, 0, w, f.CaptionBottom, image.Canvas().Handle(), 0, 0, SRCCOPY);
  if (f.PaintCaption) f.PaintCaption();
  MakeChangedOpaque(image, *before, f.CaptionBottom);
}

}  // namespace

void PaintExtendedFrame(TBitmap& image, const ExtendedFrame& f) {
  TsSkinManager* manager = f.Manager;
  if (!manager || image.PixelFormat() != pf32bit) return;
  const int w = image.Width(), h = image.Height();
  const RECT& shadow = f.Shadow;
  // With an edge of 1 the opaque rectangle stops one pixel short of the frame's right and bottom.
  const int edge = f.OpaqueToEdge ? 0 : 1;
  MakeOpaque(image, {shadow.left, shadow.top, w - shadow.right - edge, h - shadow.bottom - edge});
  TBitmap* picture = f.Active ? manager->ShadowActive.get() : manager->ShadowInactive.get();
  // Without a shadow picture the frame is still opaque, and the margins keep whatever alpha the
  // image already had.
  if (!picture) return;
  if (manager->LoadedSkin.BorderMode == 1) return PaintOverExBorder(image, picture, f);
  const int offset = manager->LoadedSkin.FormOffset;
  // The source slices are the shadow margins grown by the skin's FormOffset: margins of 10 and an
  // offset of 2 give 12-pixel slices.
  const RECT slices{shadow.left + offset, shadow.top + offset, shadow.right + offset, shadow.bottom + offset};
  CopyNineSliceStretched(&image, picture, {0, 0, w, h}, {0, 0, picture->Width(), picture->Height()}, slices, shadow,
                         {1, 1, 1, 1}, 1, false);
  // The corners the skin leaves transparent show the shadow.
  const int border = f.BorderMask;
  // The top corners follow the title section's mask when it is valid, else the window's own mask.
  const int topMask = MaskIndexValid(manager, f.TitleMask) ? f.TitleMask : border;
  auto corner = [&](int mask, int code, int cw, int ch, bool right, bool bottom) {
    // A corner with an invalid mask or no size is skipped. Otherwise shadow pixels are copied
    // where the mask is transparent for that corner's hit code.
    if (!MaskIndexValid(manager, mask) || cw <= 0 || ch <= 0) return;
    const int x = right ? w - shadow.right - cw : shadow.left;
    const int y = bottom ? h - shadow.bottom - ch : shadow.top;
    const RECT r{x, y, x + cw, y + ch};
    CopyWhereTransparent(&image, picture, r, r, mask, manager, code);
  };
  // When the top corners fall back to the border mask, each measure is capped at 8: a left border
  // of 12 and a top of 20 give an 8x8 corner.
  const bool limited = topMask == border;
  auto limit = [&](int v) { return limited ? std::min(v, 8) : v; };
  corner(topMask, HTTOPLEFT, limit(MaskBorderLeft(manager, topMask)), limit(MaskBorderTop(manager, topMask)), false, false);
  corner(topMask, HTTOPRIGHT, limit(MaskBorderRight(manager, topMask)), limit(MaskBorderTop(manager, topMask)), true, false);
  corner(border, HTBOTTOMLEFT, MaskBorderLeft(manager, border), MaskBorderBottom(manager, border), false, true);
  corner(border, HTBOTTOMRIGHT, MaskBorderRight(manager, border), MaskBorderBottom(manager, border), true, true);
}
