/*
 * Paints a skinned scroll bar, the size grip and the corner square into a caller's bitmap, using
 * the skin manager's sections and masks. PaintScrollBarImage splits the bar at the thumb's middle
 * into two track halves and paints them over the window's background. It then paints both arrows
 * and the thumb, each composed in its own bitmap over what the bar image already shows and copied
 * in, and finally fades the whole image when the bar is disabled. Arrow pictures take the skin's
 * length; the thumb's place comes from ThumbGeometry, or from look.ThumbStart when that is not -1.
 */
#include "skin/forms/scroll/scroll_paint.h"

#include <algorithm>
#include <string>

#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/controls/skin_constants.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"

namespace {

// One section's slots in the manager's fixed indexes.
struct PartSkin {
  const char* Name;
  // Track halves carry a Glyph of -1; they are drawn only through PaintTrack, which draws no
  // glyph.
  int Section, Mask, Texture, HotTexture, Glyph;
};

PartSkin FirstArrowSkin(const TsFixedIndexes& f, bool horizontal) {
  // Name is the skin section name handed to the renderer together with the indexes. The first
  // arrow is the left or top one; the second is the right or bottom one.
  return horizontal ? PartSkin{"SCROLLBTNLEFT", f.IdxScrollBtnLeft, f.MaskScrollBtnLeft, f.TexScrollBtnLeft,
                               f.HotTexScrollBtnLeft, f.GlyphScrollBtnLeft}
                    : PartSkin{"SCROLLBTNTOP", f.IdxScrollBtnTop, f.MaskScrollBtnTop, f.TexScrollBtnTop,
                               f.HotTexScrollBtnTop, f.GlyphScrollBtnTop};
}
PartSkin SecondArrowSkin(const TsFixedIndexes& f, bool horizontal) {
  return horizontal ? PartSkin{"SCROLLBTNRIGHT", f.IdxScrollBtnRight, f.MaskScrollBtnRight, f.TexScrollBtnRight,
                               f.HotTexScrollBtnRight, f.GlyphScrollBtnRight}
                    : PartSkin{"SCROLLBTNBOTTOM", f.IdxScrollBtnBottom, f.MaskScrollBtnBottom, f.TexScrollBtnBottom,
                               f.HotTexScrollBtnBottom, f.GlyphScrollBtnBottom};
}
PartSkin ThumbSkin(const TsFixedIndexes& f, bool horizontal) {
  return horizontal ? PartSkin{"SCROLLSLIDERH", f.IdxSliderH, f.MaskSliderH, f.TexSliderH, f.HotTexSliderH,
                               f.GlyphSliderH}
                    : PartSkin{"SCROLLSLIDERV", f.IdxSliderV, f.MaskSliderV, f.TexSliderV, f.HotTexSliderV,
                               f.GlyphSliderV};
}
PartSkin TrackSkin(const TsFixedIndexes& f, bool horizontal, bool afterThumb) {
  if (horizontal)
    return afterThumb ? PartSkin{"SCROLLBAR2H", f.IdxScrollBar2H, f.MaskScrollBar2H, f.TexScrollBar2H,
                                 f.HotTexScrollBar2H, -1}
                      : PartSkin{"SCROLLBAR1H", f.IdxScrollBar1H, f.MaskScrollBar1H, f.TexScrollBar1H,
                                 f.HotTexScrollBar1H, -1};
  return afterThumb ? PartSkin{"SCROLLBAR2V", f.IdxScrollBar2V, f.MaskScrollBar2V, f.TexScrollBar2V,
                               f.HotTexScrollBar2V, -1}
                    : PartSkin{"SCROLLBAR1V", f.IdxScrollBar1V, f.MaskScrollBar1V, f.TexScrollBar1V,
                               f.HotTexScrollBar1V, -1};
}

// A mask's first state picture centred in `area` of the bitmap.
void PaintCentredGlyph(TBitmap& bitmap, const RECT& area, int maskIndex, int state, TsSkinManager* manager) {
  if (!MaskIndexValid(manager, maskIndex)) return;
  const TsMaskData& mask = manager->Masks[maskIndex];
  // Example: a 17-pixel area with a 9-pixel picture puts it 4 pixels in; a picture larger than the
  // area starts before the area.
  const POINT at{area.left + (area.right - area.left - MaskStateWidth(mask)) / 2,
                 area.top + (area.bottom - area.top - MaskStateHeight(mask)) / 2};
  CacheSourceInfo self;
  // The bitmap is its own source of what lies behind, so the glyph goes over the part already
  // rendered into it.
  MakeCacheSourceInfo(&bitmap, 0, 0, self);
  PaintMaskFrame(&bitmap, at, state, 1, mask, self);
}

// An arrow or thumb: composed in its own bitmap over what the bar image already shows at its
// place, its glyph centred in `glyphArea` (part coordinates), then copied in.
void PaintPart(TBitmap& image, const RECT& part, const PartSkin& skin, int state, const RECT& glyphArea,
               TsSkinManager* manager) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  // A part with no width or height, such as one on a zero-thickness bar, is skipped.
  if (w <= 0 || h <= 0) return;
  auto picture = NewBitmap24(w, h);
  CacheSourceInfo behind;
  // behind points into the bar image at the part's place, so the part is composed over the track
  // already painted there. This is why the tracks are painted before the arrows and the thumb.
  MakeCacheSourceInfo(&image, part.left, part.top, behind);
  RenderSectionItemWithMask(skin.Section, skin.Mask, skin.Texture, skin.HotTexture, skin.Name, behind, true, state,
                            {0, 0, w, h}, {0, 0}, picture.get(), manager);
  PaintCentredGlyph(*picture, glyphArea, skin.Glyph, state, manager);
  // The finished part replaces what the bar image showed at its place.
  BitBlt(image.Canvas().Handle(), part.left, part.top, w, h, picture->Canvas().Handle(), 0, 0, SRCCOPY);
}

// A track half straight into the image, over the window's background.
void PaintTrack(TBitmap& image, const RECT& part, const PartSkin& skin, int state, const CacheSourceInfo& background,
                POINT place, TsSkinManager* manager) {
  if (part.right <= part.left || part.bottom <= part.top) return;
  // The background is read at place plus the part's offset, so each half is drawn over the window
  // background found at that spot.
  RenderSectionItemWithMask(skin.Section, skin.Mask, skin.Texture, skin.HotTexture, skin.Name, background, true,
                            state, part, {place.x + part.left, place.y + part.top}, &image, manager);
}

// A rectangle along the bar from `from` to `to`, across its whole thickness.
RECT Span(bool horizontal, const RECT& whole, int from, int to) {
  return horizontal ? RECT{from, whole.top, to, whole.bottom} : RECT{whole.left, from, whole.right, to};
}

// The plain-length glyph area at the start or end of an arrow part.
RECT ArrowGlyphArea(bool horizontal, int w, int h, bool atEnd) {
  // The glyph stays at the bar's outer end: the first arrow's glyph sits in its leading
  // plain-length cell, the second's in its trailing one, even when the skin makes the arrow
  // longer.
  const int a = SysScrollArrowWidth;
  if (horizontal) return atEnd ? RECT{w - a, 0, w, h} : RECT{0, 0, a, h};
  return atEnd ? RECT{0, h - a, w, h} : RECT{0, 0, w, a};
}

void PaintArrow(TBitmap& image, const RECT& part, const PartSkin& skin, int state, bool horizontal, bool second,
                TsSkinManager* manager) {
  PaintPart(image, part, skin, state,
            ArrowGlyphArea(horizontal, part.right - part.left, part.bottom - part.top, second), manager);
}


// A disabled bar: 60 % of the background over it, or darkened in the background's colour.
void FadeDisabled(TBitmap& image, const CacheSourceInfo& background, POINT place) {
  const int w = image.Width(), h = image.Height();
  if (background.Ready && background.Bitmap) {
    const int x = background.X + place.x, y = background.Y + place.y;
    // The background rectangle read lies at the image's place within the background bitmap.
    CopyBlendedRect(&image, 0, 0, background.Bitmap, {x, y, x + w - 1, y + h - 1}, 0.4, kNoKeyColor);
  } else if (background.FillColor != TransparentKeyColor) {
    PaintSoftShadow(&image, {0, 0, w, h}, 40, background.FillColor, 0, 0);
  }
}

}  // namespace

bool PaintScrollBarImage(TBitmap& image, const TacScrollBar& bar, const ScrollBarLook& look, TsSkinManager* manager,
                         const CacheSourceInfo& background, POINT place) {
  // Each false return means nothing was painted.
  if (!manager) return false;
  const TsFixedIndexes& fixed = manager->FixedIndexes;
  const bool horizontal = bar.Horizontal();
  // The first track section is required for the bar's direction; without it nothing is painted.
  if (!SectionIndexValid(manager, horizontal ? fixed.IdxScrollBar1H : fixed.IdxScrollBar1V)) return false;
  const RECT whole{0, 0, image.Width(), image.Height()};
  const int length = BarLength(bar, whole);
  // A bar 0 or 1 pixels long is not painted.
  if (length <= 1) return false;
  const int arrow = ScrollBarPartSize(bar, 0, true, manager);
  const PartSkin first = FirstArrowSkin(fixed, horizontal), second = SecondArrowSkin(fixed, horizontal);

  // The full layout needs room between the arrows: a length of 40 with 20-pixel skin arrows falls
  // to the halved layout below.
  if (2 * arrow < length) {
    ThumbSpan thumb = ThumbGeometry(bar, whole);
    // Only the start is replaced; the size still comes from ThumbGeometry.
    if (look.ThumbStart != -1) thumb.Start = look.ThumbStart;
    // A thumb starting at 50 with size 20 splits at 60, so the two halves meet under the thumb and
    // it covers the seam.
    const int split = thumb.Start + thumb.Size / 2;
    PaintTrack(image, Span(horizontal, whole, 0, split), TrackSkin(fixed, horizontal, false),
               look.Pressed == spTrackBefore ? 2 : 0, background, place, manager);
    PaintTrack(image, Span(horizontal, whole, split, length), TrackSkin(fixed, horizontal, true),
               look.Pressed == spTrackAfter ? 2 : 0, background, place, manager);
    // The arrows are painted after the tracks so that they are composed over them.
    PaintArrow(image, Span(horizontal, whole, 0, arrow), first, look.FirstArrow, horizontal, false, manager);
    PaintArrow(image, Span(horizontal, whole, length - arrow, length), second, look.SecondArrow, horizontal, true,
               manager);
    // Whether a thumb shows at all is judged with the skin's arrows; where it lies, with the plain ones.
    const SCROLLINFO& si = bar.Info;
    const int free = length - 2 * arrow;
    // Example: nPage 10, free 166 and nMax - nMin = 99 give 17. When nMax equals nMin, MulDiv
    // answers -1 and the max turns it into MinThumbSize.
    const int shown = std::max(MulDiv(static_cast<int>(si.nPage), free, si.nMax - si.nMin), bar.MinThumbSize);
    // No thumb is drawn when the bar is disabled or the page covers more than the track: nPage 100
    // over 0..99 gives 168, which is more than 166.
    if (look.Enabled && shown > 0 && shown <= free) {
      const RECT part = Span(horizontal, whole, thumb.Start, thumb.Start + thumb.Size);
      // The glyph area is the whole thumb, so the thumb's glyph sits at its centre.
      PaintPart(image, part, ThumbSkin(fixed, horizontal), look.Thumb,
                {0, 0, part.right - part.left, part.bottom - part.top}, manager);
    }
  } else {
    // When the arrows would meet, each arrow and each track half takes half the bar, no track half
    // is pressed and no thumb is drawn.
    const int half = length / 2;
    PaintTrack(image, Span(horizontal, whole, 0, half), TrackSkin(fixed, horizontal, false), 0, background, place,
               manager);
    PaintTrack(image, Span(horizontal, whole, half, length), TrackSkin(fixed, horizontal, true), 0, background, place,
               manager);
    PaintArrow(image, Span(horizontal, whole, 0, half), first, look.FirstArrow, horizontal, false, manager);
    PaintArrow(image, Span(horizontal, whole, half, length), second, look.SecondArrow, horizontal, true, manager);
  }
  // The fade comes last so that the arrows and the thumb are faded too.
  if (!look.Enabled) FadeDisabled(image, background, place);
  return true;
}

bool PaintGripImage(TBitmap& image, TsSkinManager* manager) {
  if (!manager) return false;
  const int global = manager->FixedIndexes.IdxGlobalInfo;
  // The grip picture is looked up by name in the GLOBALINFO section; a skin without it makes the
  // call return false.
  const int grip = MaskIndexByName(manager, global, "GLOBALINFO", "GRIPIMAGE");
  if (!MaskIndexValid(manager, grip)) return false;
  const TsMaskData& mask = manager->Masks[grip];
  CacheSourceInfo self;
  MakeCacheSourceInfo(&image, 0, 0, self);
  // The grip is anchored to the bottom-right corner; a picture larger than the image is held at
  // the top-left instead.
  PaintMaskFrame(&image, {std::max(image.Width() - MaskStateWidth(mask), 0),
                          std::max(image.Height() - MaskStateHeight(mask), 0)},
                 0, 1, mask, self);
  return true;
}

void PaintScrollCornerImage(TBitmap& image, TsSkinManager* manager, const CacheSourceInfo& background, POINT place,
                            bool withGrip) {
  const int w = image.Width(), h = image.Height();
  // The corner first takes the background at its place, or the fill colour, so the grip lies over
  // the window's own look.
  if (background.Ready && background.Bitmap)
    BitBlt(image.Canvas().Handle(), 0, 0, w, h, background.Bitmap->Canvas().Handle(), background.X + place.x,
           background.Y + place.y, SRCCOPY);
  else
    FillRectSolid(image.Canvas().Handle(), {0, 0, w, h}, background.FillColor);
  if (withGrip) PaintGripImage(image, manager);
}
