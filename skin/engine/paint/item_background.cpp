/*
 * Paints a skinned item's background into a bitmap from one state of a skin section. It mixes a
 * texture (a mask entry or a JPEG pattern), a gradient and a plain colour by the section's image
 * and gradient percentages. It can also blend the result with the parent background by the
 * section's transparency. RenderItemBackground resolves the state's look and texture, then either
 * copies the background, mixes the item in see-through, or paints it opaque.
 * RenderMaskItemBackground does the same for given texture entries, and RenderControlBackground
 * feeds a control's skin data to RenderItemBackground.
 */
#include "skin/engine/paint/item_background.h"

#include <algorithm>
#include <memory>

#include "framework/controls/controls.h"
#include "framework/controls/forms.h"
#include "framework/graphics/picture_jpeg.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/data/gradients.h"
#include "skin/engine/manager/textures.h"

namespace {

// What one state of a section paints.
struct Look {
  TColor Color = 0;
  int Transparency = 0, ImagePercent = 0, GradientPercent = 0;
  const TsGradArray* Bands = nullptr;       // nullptr or empty: no gradient, the colour instead
  const TsMaskData* Texture = nullptr;      // an image entry
  const TGraphic* Pattern = nullptr;        // or a JPEG pattern
  uint8_t TextureShare = 0;                 // weight of the texture under the gradient
  bool FillWhenOver100 = false;             // the colour also covers ImagePercent + GradientPercent > 100
  TColor NotReadyColor = TransparentKeyColor;  // paints instead of the colour when not 0xFF00FF
};

// Any nonzero state reads the hot fields. A fully transparent state stops after colour and
// transparency, so it keeps no image or gradient percent.
Look StateLook(const TsGeneralData& s, int state) {
  const bool hot = state != 0;
  Look look;
  look.Color = hot ? s.HotColor : s.Color;
  look.Transparency = hot ? s.HotTransparency : s.Transparency;
  if (look.Transparency == 100) return look;
  look.ImagePercent = hot ? s.HotImagePercent : s.ImagePercent;
  look.GradientPercent = hot ? s.HotGradientPercent : s.GradientPercent;
  // Bands point into the section, so the look must not outlive it.
  if (look.GradientPercent > 0) look.Bands = hot ? &s.HotGradientArray : &s.GradientArray;
  return look;
}

// The background behind a target rectangle whose corner lies at `offset` of the item.
CacheSourceInfo BehindRect(const CacheSourceInfo& info, POINT offset, const RECT& rect) {
  CacheSourceInfo moved = info;
  // Shifting by offset minus rect's corner makes a background lookup at a pixel of rect land on
  // the item's pixel. Example: offset (10, 5) with rect at (4, 2) moves X by 6 and Y by 3.
  moved.X += offset.x - rect.left;
  moved.Y += offset.y - rect.top;
  return moved;
}

void FillColour(TBitmap* target, const RECT& rect, TColor colour) {
  if (target->PixelFormat() == pf32bit)
    FillRect32(target, rect, colour);
  else
    FillRectSolid(target->Canvas().Handle(), rect, colour);
}

std::unique_ptr<TBitmap> Temporary(const TBitmap& like, int width, int height) {
  return like.PixelFormat() == pf32bit ? NewBitmap32(width, height) : NewBitmap24(width, height);
}

bool HasBands(const Look& look) { return look.Bands && !look.Bands->empty(); }

void PaintGradientOrColour(TBitmap* target, const RECT& rect, const Look& look) {
  if (HasBands(look))
    PaintGradient(*target, rect, *look.Bands, 0);
  else
    FillColour(target, rect, look.Color);
}

// The section's own background: texture, gradient and colour mixed by their percentages.
void PaintOwnBackground(TBitmap* target, const RECT& rect, const Look& look, const CacheSourceInfo& behind) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const bool textured = look.ImagePercent > 0 && (look.Texture || look.Pattern);
  if (textured) {
    RECT rest = rect;
    if (look.Pattern) {
      static const TsMaskData noEntry;
      TileTexture(target->Canvas(), rest, look.Pattern, noEntry, 0);
    } else if (look.Texture->MaskType > 0) {
      TileMaskedTexture(target, rest, behind, *look.Texture, look.Texture->StretchMode);
    } else {
      TileTexture(target->Canvas(), rest, look.Texture->Image.get(), *look.Texture, look.Texture->StretchMode);
    }
    // rest is passed by reference. Unless its left is -1 or it is empty, what it holds after
    // tiling takes the colour.
    if (rest.left != -1 && rest.right > rest.left && rest.bottom > rest.top) FillColour(target, rest, look.Color);
  }
  if (look.GradientPercent > 0) {
    if (!textured) {
      PaintGradientOrColour(target, rect, look);
    } else {
      // Over a texture, the gradient is drawn in a temporary bitmap and copied over it weighted by
      // TextureShare.
      auto gradient = Temporary(*target, w, h);
      PaintGradientOrColour(gradient.get(), {0, 0, w, h}, look);
      CopyWeightedRect(target, gradient.get(), look.TextureShare, {0, 0, w, h}, {rect.left, rect.top});
    }
  }
  const int shares = look.ImagePercent + look.GradientPercent;
  const TColor colour = look.NotReadyColor != TransparentKeyColor ? look.NotReadyColor : look.Color;
  // Shares summing to 100 leave the result as it is. Under 100 the colour tints the result by the
  // sum, and at 0 it covers everything. With FillWhenOver100, a sum over 100 is covered too.
  // Example: image 30 and gradient 40 tint with weight 70.
  if (shares == 0 || (look.FillWhenOver100 && shares > 100))
    FillColour(target, rect, colour);
  else if (shares < 100)
    TintRect(target, {rect.left, rect.top, rect.right - 1, rect.bottom - 1}, static_cast<uint8_t>(shares), colour);
}

// Copies the background behind rect into it; false when there is none to copy.
bool CopyBackground(TBitmap* bitmap, const RECT& rect, const CacheSourceInfo& info, POINT offset) {
  // Nothing is copied when the background is not ready, has no pixels, or is the target itself.
  if (!info.Ready || !RowsOf(info.Bitmap) || info.Bitmap == bitmap) return false;
  BitBlt(bitmap->Canvas().Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
         info.Bitmap->Canvas().Handle(), info.X + offset.x, info.Y + offset.y, SRCCOPY);
  return true;
}

// Own background in a temporary bitmap, the parent's behind rect, mixed by transparency.
void PaintSeeThrough(TBitmap* bitmap, const RECT& rect, const Look& look, const CacheSourceInfo& info, POINT offset) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  auto own = Temporary(*bitmap, w, h);
  // The temporary's corner stands for rect's, so the background is found as for a target
  // rectangle at (0, 0).
  const RECT whole{0, 0, w, h};
  PaintOwnBackground(own.get(), whole, look, BehindRect(info, offset, whole));
  // A background that is not ready falls back to its fill colour. A ready one that cannot be
  // copied leaves the bitmap as it was.
  if (!CopyBackground(bitmap, rect, info, offset) && !info.Ready) FillColour(bitmap, rect, info.FillColor);
  // Transparency 0..100 maps to a weight of 0..255: 40 gives 102.
  const auto weight = static_cast<uint8_t>(efir::skin::ClampToByte(look.Transparency * 255 / 100));
  CopyWeightedRect(bitmap, own.get(), weight, {0, 0, w, h}, {rect.left, rect.top});
}

bool Usable(TsSkinManager*& manager, int sectionIndex, TBitmap* bitmap, const RECT& rect) {
  // manager is updated for the caller, which uses it afterwards.
  manager = ManagerOrDefault(manager);
  return TsSkinManager::DefaultManager() && SectionIndexValid(manager, sectionIndex) && RowsOf(bitmap) &&
         rect.right > rect.left && rect.bottom > rect.top;
}

// The colour a control kept as its own; a form's provider keeps its form's.
TColor OwnColor(const TsCommonData& skinData) {
  if (skinData.OwnerControl) return static_cast<TColor>(ColorToRGB(skinData.OwnerControl->Color()));
  const TForm* form = FormOfProvider(skinData.OwnerObject);
  // Without a control or a form, the key is returned, which the renderer reads as no custom
  // colour.
  return form ? static_cast<TColor>(ColorToRGB(form->Color())) : TransparentKeyColor;
}

}  // namespace

void RenderItemBackground(int sectionIndex, const std::string& sectionName, const CacheSourceInfo& cacheInfo, int state,
                          const RECT& rect, POINT offset, TBitmap* bitmap, TsSkinManager* manager, int textureIndex,
                          int hotTextureIndex, TColor customColor) {
  if (!Usable(manager, sectionIndex, bitmap, rect)) return;
  const TsGeneralData& section = manager->GeneralData[static_cast<size_t>(sectionIndex)];
  Look look;
  if (customColor != TransparentKeyColor) {
    // A custom colour replaces the whole state look. With no transparency and no percentages, the
    // shares are 0 and only the colour is painted.
    look.Color = customColor;
  } else {
    look = StateLook(section, state);
  }
  const int given = state == 0 ? textureIndex : hotTextureIndex;
  if (look.ImagePercent > 0) {
    const char* property = state == 0 ? "PATTERN" : "HOTPATTERN";
    const TsMaskData* entry = MaskAt(manager, given);
    // Index -1 looks the entry up by the section's PATTERN or HOTPATTERN property. A given index
    // that names a masked entry yields neither a texture nor a pattern.
    if (given == -1) entry = MaskAt(manager, MaskIndexByName(manager, sectionIndex, sectionName, property));
    if (entry && (given == -1 || entry->MaskType == 0)) {
      look.Texture = entry;
    } else if (!entry) {
      const int pattern = PatternIndex(manager, sectionIndex, sectionName, property);
      if (pattern >= 0 && pattern < static_cast<int>(manager->Patterns.size()))
        look.Pattern = manager->Patterns[static_cast<size_t>(pattern)].Image.get();
    }
    // An empty pattern counts as none.
    if (look.Pattern && look.Pattern->Empty()) look.Pattern = nullptr;
  }
  // ImagePercent 60 gives a share of 153.
  look.TextureShare = static_cast<uint8_t>(efir::skin::ClampToByte(look.ImagePercent * 255 / 100));
  // Transparency counts only when there is a background to show: a ready cache, or a fill colour
  // other than the key.
  const bool seeThrough = (cacheInfo.Ready || cacheInfo.FillColor != TransparentKeyColor) && look.Transparency > 0;
  if (seeThrough && look.Transparency >= 100) {
    if (!CopyBackground(bitmap, rect, cacheInfo, offset) && !cacheInfo.Ready) FillColour(bitmap, rect, cacheInfo.FillColor);
  } else if (seeThrough) {
    PaintSeeThrough(bitmap, rect, look, cacheInfo, offset);
  } else {
    PaintOwnBackground(bitmap, rect, look, BehindRect(cacheInfo, offset, rect));
  }
  // A masked texture laid in full tiles goes over everything, in the normal state.
  if (state != 0) return;
  const TsMaskData* masked = MaskAt(manager, textureIndex);
  // The normal index is preferred; the hot one is tried when the normal one is missing or
  // unmasked. Only StretchMode 10 is laid here.
  if (!masked || masked->MaskType == 0) masked = MaskAt(manager, hotTextureIndex);
  if (masked && masked->MaskType > 0 && masked->StretchMode == 10) {
    RECT area = rect;
    TileMaskedTexture(bitmap, area, BehindRect(cacheInfo, offset, rect), *masked, 10);
  }
}

void RenderMaskItemBackground(int sectionIndex, int textureIndex, int hotTextureIndex, const std::string&,
                              const CacheSourceInfo& cacheInfo, int state, const RECT& rect, POINT offset,
                              TBitmap* bitmap, TsSkinManager* manager) {
  if (!Usable(manager, sectionIndex, bitmap, rect)) return;
  Look look = StateLook(manager->GeneralData[static_cast<size_t>(sectionIndex)], state);
  if (look.ImagePercent > 0) look.Texture = MaskAt(manager, state == 0 ? textureIndex : hotTextureIndex);
  // Here the share scales by 256 and is capped at 255, so 50% gives 128 and 100% gives 255.
  look.TextureShare = static_cast<uint8_t>(std::min(look.ImagePercent * 256 / 100, 255));
  look.FillWhenOver100 = true;
  if (!cacheInfo.Ready || look.Transparency == 0) {
    // Full transparency with no ready background: StateLook left no percentages, so the whole rect
    // takes the fill colour, or the section colour when the fill colour is the key.
    if (look.Transparency == 100) look.NotReadyColor = cacheInfo.FillColor;
    PaintOwnBackground(bitmap, rect, look, BehindRect(cacheInfo, offset, rect));
  } else if (look.Transparency == 100) {
    // A ready background at full transparency is only copied.
    CopyBackground(bitmap, rect, cacheInfo, offset);
  } else {
    PaintSeeThrough(bitmap, rect, look, cacheInfo, offset);
  }
}

void RenderControlBackground(TsCommonData& skinData, const CacheSourceInfo& cacheInfo, int state, const RECT& rect,
                             POINT offset, TBitmap* bitmap) {
  // With the custom colour flag set, the control's own colour (or its form's) replaces the section
  // look.
  const TColor custom = skinData.CustomColor() ? OwnColor(skinData) : TransparentKeyColor;
  RenderItemBackground(skinData.SectionIndex, skinData.SkinSection(), cacheInfo, state, rect, offset, bitmap,
                       skinData.SkinManager(), skinData.TextureMaskIndex, skinData.HotTextureMaskIndex, custom);
}
