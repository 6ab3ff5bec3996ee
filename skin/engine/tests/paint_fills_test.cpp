/*
 * Tests the fill, clip and text helpers by painting into small bitmaps from the pixel fixtures and
 * reading single pixels back with At, so every expectation is an exact colour. The form cases use
 * the UiTest fixture to build a form with child controls. They then check the device context's
 * clip region with PtVisible instead of reading pixels. The section-text cases build a
 * TsSkinManager in memory, pushing TsGeneralData sections by hand, so no skin is loaded from disk.
 * Each case makes its own bitmaps, and no state carries from one case to the next.
 */
#include "skin/engine/manager/fills.h"

#include <gtest/gtest.h>

#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/paint_types.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/pixels_fixtures.h"

namespace {

using namespace efir::test;

// The rectangle is right- and bottom-exclusive: {1, 1, 3, 2} covers only x 1..2 of row 1, so (2,
// 1) takes the button face colour and (3, 1) keeps the black background. clBtnFace is a system
// colour, so the expected value comes from GetSysColor.
TEST(PaintFills, SolidFillAndBorderBands) {
  auto b = Solid(10, 10, pf24bit, Grey(0));
  HDC dc = b->Canvas().Handle();
  FillRectSolid(dc, {1, 1, 3, 2}, clBtnFace);
  EXPECT_EQ(static_cast<COLORREF>(At(*b, 2, 1)), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(*b, 3, 1), 0);
  // A fresh black bitmap, so the zero-width check below sees only what that call paints.
  b = Solid(10, 10, pf24bit, Grey(0));
  dc = b->Canvas().Handle();
  // With all four widths zero the call must paint nothing; every one of the 100 pixels is checked.
  FillBorderBand(dc, {0, 0, 10, 10}, 0, 0, 0, 0, 0x0000FF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(At(*b, x, y), 0) << x << "," << y;
  // The probes show the widths in order left 1, top 2, right 3, bottom 4: columns 0 and 7..9, rows
  // 0..1 and 6..9 take the colour, while (1, 5), (6, 5), (5, 2) and (5, 5) stay black.
  FillBorderBand(dc, {0, 0, 10, 10}, 1, 2, 3, 4, 0x0000FF);
  // Band defaults to true, so a probe written {x, y} expects the band colour and {x, y, false}
  // expects untouched black.
  const struct {
    int X, Y;
    bool Band = true;
  } probes[] = {{5, 0}, {5, 1}, {5, 2, false}, {0, 5}, {1, 5, false}, {6, 5, false}, {7, 5}, {9, 5},
                {5, 5, false}, {5, 6}, {5, 9}, {0, 9}, {9, 9}};
  for (const auto& p : probes) EXPECT_EQ(At(*b, p.X, p.Y), p.Band ? 0x0000FF : 0) << p.X << "," << p.Y;
}

// An 8 × 6 block at (10, 10) takes the source from (20, 25), except the 4 × 2 middle left inside a
// frame 2 pixels wide.
TEST(PaintFills, CopyBorderFrameCopiesExactlyTheFrame) {
  auto source = NewBitmap24(40, 40);
  // Each source pixel names where it came from: x in the low byte, y in the next, so a wrong
  // offset shows as a wrong value.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) Put(*source, x, y, x | y << 8);
  // Key colour everywhere, so any pixel the copy did not write still holds it.
  auto dest = Solid(40, 40, pf24bit, TransparentKeyColor);
  CopyBorderFrame(dest->Canvas().Handle(), 10, 10, 8, 6, source->Canvas().Handle(), 20, 25, 2);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inRect = x >= 10 && x < 18 && y >= 10 && y < 16;
      // Inset by the frame width 2 on every side: columns 12..15, rows 12..13.
      const bool inside = x >= 12 && x < 16 && y >= 12 && y < 14;
      // Example: dest (10, 10) must hold source (20, 25), that is 20 | 25 << 8; dest (13, 13) is
      // inside the hole and keeps the key colour.
      const TColor expected = inRect && !inside ? (x - 10 + 20) | (y - 10 + 25) << 8 : TransparentKeyColor;
      ASSERT_EQ(At(*dest, x, y), expected) << x << "," << y;
    }
}

class PaintFillsOnForm : public UiTest {};

// The label is windowless and the panel windowed; each row names which kinds of child are cut out
// of the clip and which rectangle should still show.
TEST_F(PaintFillsOnForm, ChildRectanglesOfTheKindsAskedAreExcluded) {
  TForm* form = NewForm(200, 100);
  auto* label = new TLabel(form);  // windowless
  label->SetParent(form);
  label->SetBounds(10, 10, 20, 20);
  auto* panel = new TPanel(form);  // windowed
  panel->SetParent(form);
  panel->SetBounds(50, 10, 20, 20);
  const struct {
    ExcludedChildren Kinds;
    bool LabelShown, PanelShown;
  } rows[] = {{ecGraphic, false, true}, {ecGraphic | ecWindowed, false, false}, {ecWindowed, true, false}};
  for (const auto& r : rows) {
    auto b = Solid(200, 100, pf24bit, Grey(7));
    HDC dc = b->Canvas().Handle();
    efir::gdi::SavedState saved(dc);
    // The offset 5, 0 shifts each child's rectangle 5 pixels right before it is excluded.
    ExcludeChildControlRects(dc, form, 5, 0, r.Kinds);
    // Both rectangles moved 5 to the right: 15..35 and 55..75.
    EXPECT_EQ(PtVisible(dc, 33, 15) != 0, r.LabelShown) << int(r.Kinds);
    EXPECT_EQ(PtVisible(dc, 73, 15) != 0, r.PanelShown) << int(r.Kinds);
    // (12, 15) lies left of the shifted label (15..35), so it stays visible whatever kinds are
    // excluded.
    EXPECT_TRUE(PtVisible(dc, 12, 15));
  }
}

// A window cut to a shape leaves its parent to show where it is cut: only the shape is
// excluded, not the rectangle round it.
TEST_F(PaintFillsOnForm, AShapedWindowIsExcludedByItsShape) {
  TForm* form = NewForm(200, 100);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(50, 10, 20, 20);
  // The region is in the panel's own coordinates: columns 3..19 and rows 0..16 of its 20 × 20 area
  // stay, which on the form is x 53..69, y 10..26.
  SetWindowRgn(panel->Handle(), CreateRectRgn(3, 0, 20, 17), FALSE);  // 3 columns cut on the left, 3 rows at the bottom
  auto b = Solid(200, 100, pf24bit, Grey(7));
  HDC dc = b->Canvas().Handle();
  efir::gdi::SavedState saved(dc);
  ExcludeChildControlRects(dc, form, 0, 0, ecWindowed);
  // Form x 51 is panel column 1, inside the three columns cut away.
  EXPECT_TRUE(PtVisible(dc, 51, 15)) << "cut on the left";
  // Form y 28 is panel row 18, below the region's last row 16.
  EXPECT_TRUE(PtVisible(dc, 60, 28)) << "cut at the bottom";
  // The region's top-left corner, so it must be excluded.
  EXPECT_FALSE(PtVisible(dc, 53, 10));
  // The region's bottom-right pixel, panel (19, 16), still inside the shape.
  EXPECT_FALSE(PtVisible(dc, 69, 26));
}

TEST(PaintFills, TextIsMeasuredThroughTheCallThatDrawsIt) {
  // Captions are measured with the call that draws them: the rectangle comes back measured,
  // a word-wrapped Cyrillic caption two lines high.
  auto b = Solid(300, 60, pf24bit, Grey(255));
  const HDC dc = b->Canvas().Handle();
  const UINT calc = DT_CALCRECT | DT_WORDBREAK;
  const RECT line = DrawTextOnDC(dc, "Добавить", {0, 0, 300, 0}, calc);
  // A width of the first word plus 4 leaves no room for the second word on the same line, so it
  // wraps, and the measured height must be exactly two single-line heights.
  const RECT both = DrawTextOnDC(dc, "Добавить радиостанцию", {0, 0, line.right + 4, 0}, calc);
  EXPECT_GT(line.right, 20);
  EXPECT_EQ(both.bottom, 2 * line.bottom);
}

// The expected greys match an equal-weight average of the three channels: pure red gives 255 / 3 =
// 85, and 0x030201 gives (1 + 2 + 3) / 3 = 2.
TEST(PaintFills, GreyscaleKeepsTheKeyColourWhenAsked) {
  auto b = NewBitmap24(3, 1);
  Put(*b, 0, 0, 0x0000FF);
  Put(*b, 1, 0, TransparentKeyColor);
  Put(*b, 2, 0, 0x030201);
  auto copy = NewBitmap24(3, 1);
  copy->Assign(*b);
  // The exception colour is skipped, so the key-coloured pixel keeps its value, unlike in the
  // untouched copy below.
  GrayscaleBitmapExcept(b.get(), TransparentKeyColor);
  EXPECT_EQ(At(*b, 0, 0), Grey(85));
  EXPECT_EQ(At(*b, 1, 0), TransparentKeyColor);
  EXPECT_EQ(At(*b, 2, 0), Grey(2));
  GrayscaleBitmap(copy.get());
  EXPECT_EQ(At(*copy, 1, 0), Grey(170));
  // A null bitmap must be accepted; the call is checked only not to fail.
  GrayscaleBitmap(nullptr);
}

TEST(PaintFills, EllipsisCutsTheEnd) {
  auto b = NewBitmap24(10, 10);
  TCanvas& canvas = b->Canvas();
  // Wide text, with characters outside Windows-1251 and one written as two UTF-16 units.
  const std::wstring text = L"Радио中文\U0001F600станция";
  const int full = canvas.TextWidth(text);
  // When the whole text fits, it comes back unchanged with no ellipsis.
  EXPECT_EQ(CutTextWithEllipsis(canvas, text, full), text);
  // A width of zero, or one too narrow for "..." alone, gives an empty string.
  EXPECT_EQ(CutTextWithEllipsis(canvas, text, 0), L"");
  EXPECT_EQ(CutTextWithEllipsis(canvas, text, canvas.TextWidth(L"...") - 1), L"");
  // Every width from one below the full text down to one letter plus "..." must give a cut that
  // ends in "...", fits the width, keeps a prefix of the text and never ends on the first half of
  // the emoji's surrogate pair.
  for (int width = full - 1; width >= canvas.TextWidth(L"Р..."); --width) {
    const std::wstring cut = CutTextWithEllipsis(canvas, text, width);
    SCOPED_TRACE(width);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), L"...");
    EXPECT_LE(canvas.TextWidth(cut), width);
    EXPECT_EQ(text.substr(0, cut.size() - 3), cut.substr(0, cut.size() - 3));
    EXPECT_FALSE(cut.size() > 3 && IS_HIGH_SURROGATE(cut[cut.size() - 4])) << "half a character left";
  }
}

// Whether any pixel of the bitmap has exactly this colour.
bool Shows(TBitmap& b, TColor c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (At(b, x, y) == c) return true;
  return false;
}

// Section 0's FontColor holds the text colour first and the left contour second; HotFontColor
// supplies only a text colour, so the hot row must show yellow and no blue contour.
TEST(PaintFills, SectionTextDrawsContoursThenTheFontColour) {
  TsSkinManager manager(nullptr);
  manager.LoadedSkin.Active = true;
  TsGeneralData section;
  section.Color = 0x00FF00;
  section.FontColor = {0x0000FF, 0xFF0000, -1, -1, -1};  // red text, blue left contour
  section.HotFontColor = {0x00FFFF, -1, -1, -1, -1};
  // One section only, so index 0 is the only valid one.
  manager.GeneralData.push_back(section);
  const struct {
    const char* Case;
    bool Enabled, Hot;
    TColor Shown, NotShown;
  } rows[] = {
      {"normal", true, false, 0x0000FF, 0x00FFFF},
      {"contour", true, false, 0xFF0000, 0x00FFFF},
      {"hot has no contour", true, true, 0x00FFFF, 0xFF0000},
      {"disabled: 40 % text over 60 % section", false, false, MixColors(0x0000FF, 0x00FF00, 0.4), 0x0000FF},
  };
  for (const auto& r : rows) {
    auto b = Solid(60, 30, pf24bit, Grey(255));
    TCanvas& canvas = b->Canvas();
    canvas.Font().SetHeight(-20);
    canvas.Font().SetStyle(fsBold);
    DrawSectionText(canvas, "IIII", r.Enabled, {5, 2, 60, 30}, DT_LEFT | DT_SINGLELINE, 0, r.Hot, &manager);
    EXPECT_TRUE(Shows(*b, r.Shown)) << r.Case;
    EXPECT_FALSE(Shows(*b, r.NotShown)) << r.Case;
  }
  auto b = Solid(60, 30, pf24bit, Grey(255));
  // Index 5 names no section, since only one was pushed, so no red text may appear.
  DrawSectionText(b->Canvas(), "IIII", true, {5, 2, 60, 30}, 0, 5, false, &manager);  // no such section
  EXPECT_FALSE(Shows(*b, 0x0000FF));
}

TEST(PaintFills, SoftShadowAtTheTwoEnds) {
  for (int transparency : {0, 100}) {
    auto b = Solid(20, 20, pf24bit, Grey(200));
    PaintSoftShadow(b.get(), {0, 0, 20, 20}, transparency, Grey(0), 3, 4);
    // 0: the middle takes the colour fully; 100: the mask is white, the picture stays.
    EXPECT_EQ(At(*b, 10, 10), transparency == 0 ? Grey(0) : Grey(199)) << transparency;
  }
}

}  // namespace

namespace {

// A disabled caption is mixed with the GLOBALINFO section's colour, blue here, not with the item's
// own green; the enabled row shows the plain red text.
TEST(PaintFills, DisabledCaptionTakesTheGlobalInfoColour) {
  TsSkinManager manager(nullptr);
  manager.LoadedSkin.Active = true;
  TsGeneralData global;
  global.SectionName = "GLOBALINFO";
  global.Color = 0xFF0000;
  manager.GeneralData.push_back(global);
  TsGeneralData item;
  item.SectionName = "ITEM";
  item.Color = 0x00FF00;
  item.FontColor = {0x0000FF, -1, -1, -1, -1};
  manager.GeneralData.push_back(item);
  CacheFixedIndexes(manager);  // GLOBALINFO is found once after a load
  TsCommonData data(nullptr, false);
  data.SetSkinManager(&manager);
  // Index 1 is ITEM, the second section pushed; GLOBALINFO is index 0.
  data.SectionIndex = 1;
  const struct {
    bool Enabled;
    TColor Shown;
  } rows[] = {{true, 0x0000FF}, {false, MixColors(0x0000FF, 0xFF0000, 0.4)}};
  for (const auto& r : rows) {
    auto b = Solid(60, 30, pf24bit, Grey(255));
    TCanvas& canvas = b->Canvas();
    canvas.Font().SetHeight(-20);
    canvas.Font().SetStyle(fsBold);
    WriteSkinText(canvas, "IIII", r.Enabled, {5, 2, 60, 30}, DT_LEFT | DT_SINGLELINE, data, false);
    EXPECT_TRUE(Shows(*b, r.Shown)) << r.Enabled;
  }
  // Clipped to the rectangle.
  auto b = Solid(60, 30, pf24bit, Grey(255));
  b->Canvas().Font().SetHeight(-20);
  // The rectangle's right edge is 6, so text starting at x 5 is cut there; every column from 7 on
  // must stay white.
  WriteSkinText(b->Canvas(), "IIII", true, {5, 2, 6, 30}, DT_LEFT | DT_SINGLELINE, data, false);
  for (int y = 0; y < 30; ++y)
    for (int x = 7; x < 60; ++x) ASSERT_EQ(At(*b, x, y), Grey(255));
}

}  // namespace
