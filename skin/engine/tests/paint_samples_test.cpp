// Painters on our own skin: a picture of a few painted items for people to look at
// (build/screenshots/paint_samples.png), and the painters giving back every GDI object.
#include <gtest/gtest.h>

#include <algorithm>

#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/paint/borders.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_background.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/textures.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/skin_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"

namespace {

using namespace efir::test;

// Loads the EfirNight skin from the skins folder; Section and Mask look things up by name, and
// Mask gives null when the index is not valid.
struct OurSkin {
  TsSkinManager Manager{nullptr};
  OurSkin() {
    Manager.SetSkinDirectory(SkinsFolder());
    Manager.SetSkinName("EfirNight");
  }
  int Section(const char* name) { return SectionIndexByName(&Manager, name); }
  const TsMaskData* Mask(const char* section, const char* key) {
    const int i = MaskIndexByName(&Manager, Section(section), section, key);
    return MaskIndexValid(&Manager, i) ? &Manager.Masks[static_cast<size_t>(i)] : nullptr;
  }
};

// Paints the named section's item at (x, y) of the picture, over what is there.
void Item(OurSkin& skin, TBitmap& picture, const char* section, int state, RECT r) {
  // The picture is its own parent at offset 0, so see-through parts of an item show what was
  // painted before it.
  CacheSourceInfo behind;
  MakeCacheSourceInfo(&picture, 0, 0, behind);
  RenderSectionItem(skin.Section(section), section, behind, true, state, r, {r.left, r.top}, &picture, &skin.Manager,
                    -1, -1);
}

// The bitmap as an image for savePng, read through its rows.
Image ImageOf(TBitmap& b) {
  Image image{b.Width(), b.Height(), {}};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const TColor c = At(b, x, y);
      // Swaps red and blue: TColor keeps red in its low byte, while the image wants 0xRRGGBB.
      image.pixels.push_back(static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)));
    }
  return image;
}

// True if any pixel of the rectangle differs from the colour.
bool Differs(TBitmap& b, const RECT& r, TColor from) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (At(b, x, y) != from) return true;
  return false;
}

TEST(PaintSamples, OurSkinPaintedForPeople) {
  OurSkin skin;
  ASSERT_TRUE(skin.Manager.LoadedSkin.Active);
  auto picture = NewBitmap24(360, 150);
  // FORM, or PANEL if the skin lacks it; a negative result would mean neither was found.
  const int form = RenderItemBySectionName(picture.get(), "FORM", "PANEL", 0, &skin.Manager, {0, 0, 360, 150},
                                           0x303030, nullptr);
  ASSERT_GE(form, 0);
  // Taken from the bare form before any item is painted, to show later that the button changed its
  // area.
  const TColor formPixel = At(*picture, 180, 140);
  Item(skin, *picture, "FORMTITLE", 0, {0, 0, 360, 26});
  Item(skin, *picture, "BUTTON", 0, {10, 36, 110, 62});
  Item(skin, *picture, "BUTTON", 1, {120, 36, 220, 62});
  Item(skin, *picture, "EDIT", 0, {10, 72, 220, 94});
  Item(skin, *picture, "COMBOBOX", 0, {10, 104, 220, 126});
  // A disabled button: grey, then half the form.
  auto disabled = NewBitmap24(100, 26);
  // The disabled button starts from the form background at (230, 36), the place it will return to.
  BitBlt(disabled->Canvas().Handle(), 0, 0, 100, 26, picture->Canvas().Handle(), 230, 36, SRCCOPY);
  CacheSourceInfo none{nullptr, 0, 0, TransparentKeyColor, false};
  RenderSectionItem(skin.Section("BUTTON"), "BUTTON", none, true, 0, {0, 0, 100, 26}, {0, 0}, disabled.get(),
                    &skin.Manager, -1, -1);
  CacheSourceInfo formBehind;
  MakeCacheSourceInfo(picture.get(), 230, 36, formBehind);
  // Greyed and blended with the form behind it at the same offset, then copied back into place.
  ApplyDisabledLook(disabled.get(), dkBlended | dkGrayed, nullptr, formBehind, {0, 0});
  BitBlt(picture->Canvas().Handle(), 230, 36, 100, 26, disabled->Canvas().Handle(), 0, 0, SRCCOPY);
  // Drawn only if the skin has this mask; frames 0 and 1 sit side by side.
  if (const TsMaskData* box = skin.Mask("GLOBALINFO", "BOXCHECKED")) {
    CacheSourceInfo behind;
    MakeCacheSourceInfo(picture.get(), 0, 0, behind);
    PaintMaskFrame(picture.get(), {234, 76}, 0, 1, *box, behind);
    PaintMaskFrame(picture.get(), {256, 76}, 1, 1, *box, behind);
  }
  PaintSoftShadow(picture.get(), {240, 104, 340, 140}, 40, 0x000000, 6, 8);
  DrawSectionText(picture->Canvas(), "Эфирушка", true, {10, 36, 110, 62}, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                  skin.Section("BUTTON"), false, &skin.Manager);
  savePng(ImageOf(*picture), screenshotPath("paint_samples"));

  EXPECT_TRUE(Differs(*picture, {10, 36, 110, 62}, formPixel));
  bool hotDiffers = false;
  for (int y = 36; y < 62 && !hotDiffers; ++y)
    for (int x = 0; x < 100; ++x) hotDiffers |= At(*picture, 30 + x % 60, y) != At(*picture, 140 + x % 60, y);
  EXPECT_TRUE(hotDiffers);  // the hot state looks otherwise
}

// GDI objects the process holds right now.
int GdiObjects() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

TEST(PaintSamples, PaintersGiveBackEveryGdiObjectAndDeviceContextState) {
  OurSkin skin;
  ASSERT_TRUE(skin.Manager.LoadedSkin.Active);
  auto b = NewBitmap24(120, 60);
  auto b32 = NewBitmap32(40, 40);
  auto parent = Solid(200, 200, pf24bit, Grey(90));
  CacheSourceInfo behind;
  MakeCacheSourceInfo(parent.get(), 10, 10, behind);
  HDC dc = b->Canvas().Handle();
  // Restoring straight away leaves no state saved, so a later SaveDC must return this same level
  // if the painters save nothing.
  const int saveLevel = SaveDC(dc);
  RestoreDC(dc, saveLevel);
  const int stretchMode = GetStretchBltMode(dc);
  // Calls each painter once, across every mask and every section, on the same bitmaps.
  auto round = [&] {
    FillRectSolid(dc, {0, 0, 10, 10}, clBtnFace);
    FillBorderBand(dc, {0, 0, 120, 60}, 2, 2, 2, 2, clHighlight);
    PaintSoftShadow(b.get(), {0, 0, 60, 40}, 50, 0, 4, 6);
    RECT r{0, 0, 120, 60};
    int width = 2;
    DrawColorFrame(dc, r, clBtnHighlight, 0, width);
    SIZE size;
    GetFontTextExtent(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), "Эфир", size);
    for (const TsMaskData& mask : skin.Manager.Masks) {
      PaintSkinSlices(b.get(), {0, 0, 120, 60}, true, behind, mask, 1, true, nullptr);
      efir::gdi::Object<HRGN> region(CreateRectRgn(0, 0, 40, 40));
      PaintMaskOverBitmap(b.get(), region.get(), true, mask, 0);
    }
    for (int s = 0; s < static_cast<int>(skin.Manager.GeneralData.size()); ++s) {
      RenderSectionItem(s, skin.Manager.GeneralData[static_cast<size_t>(s)].SectionName, behind, true, s % 2,
                        {0, 0, 120, 60}, {0, 0}, b.get(), &skin.Manager, -1, -1);
      // An empty section name, painted by index alone.
      RenderSectionItemToDC(s, "", behind, true, 0, {0, 0, 30, 20}, {0, 0}, dc, &skin.Manager);
    }
    // Resampled in place to 30 × 30, then put back to 40 × 40 for the next round.
    ResampleBitmap(b32.get(), b32.get(), 30, 30, 6);
    b32->SetSize(40, 40);
  };
  round();  // caches and fonts made once
  const int before = GdiObjects();
  for (int i = 0; i < 30; ++i) round();
  EXPECT_EQ(SaveDC(dc), saveLevel);  // no state left saved
  EXPECT_EQ(GetStretchBltMode(dc), stretchMode);
  // Wine counts nothing here (always 0); Windows does.
  if (before == 0) GTEST_SKIP() << "GetGuiResources counts no GDI objects on this system";
  // After 30 rounds the count must not have grown.
  EXPECT_EQ(GdiObjects(), before);
}

}  // namespace
