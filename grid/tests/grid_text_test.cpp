// Measuring and laying out cell text on a memory canvas: wide measuring that matches the
// wide drawing, the DrawTextEx flags of a cell, and the hint mark.
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/bitmap.h"
#include "grid/columns/column_display.h"
#include "grid/columns/column_kinds.h"
#include "framework/core/convert.h"
#include "grid/basics/grid_text.h"

namespace {

// Makes PaintContent concrete: it draws the display's AsString into the rectangle GetTextRect
// gives, so a test can build a display over a column and read the painted pixels.
class TestDisplay : public TColumnDisplay {
 public:
  using TColumnDisplay::TColumnDisplay;
  void PaintContent() override {
    RECT rect;
    GetTextRect(rect);
    DrawCellText(AsString, rect);
  }
};

// A 200 by 60 white bitmap with a fixed font, so any pixel that is not white is ink drawn by the
// test. The bitmap is declared before the canvas reference, so the bitmap is built first.
struct Surface {
  TBitmap bitmap{200, 60, pf24bit};
  TCanvas& canvas = bitmap.Canvas();
  Surface() {
    canvas.Font().SetName("Tahoma");
    canvas.Font().SetSize(10);
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect({0, 0, 200, 60});
  }
};

}  // namespace

TEST(GridText, WideMeasuresMatchWideLayout) {
  Surface s;
  const std::wstring text = L"Радио Эфирушка";
  std::wstring buffer = text;
  // DT_CALCRECT on an empty rectangle measures the single line without drawing: the width comes
  // back in right and the height in bottom. These are the values the grid's own measuring must
  // match.
  RECT laid{0, 0, 0, 0};
  DrawTextExW(s.canvas.Handle(), buffer.data(), -1, &laid, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX,
              nullptr);
  EXPECT_GT(grid::WideTextWidth(s.canvas, text), 40);
  EXPECT_EQ(grid::WideTextWidth(s.canvas, text), laid.right);
  EXPECT_EQ(grid::TextRectWidth(s.canvas, text), laid.right);
  EXPECT_EQ(grid::WideTextHeight(s.canvas, text), laid.bottom);
  EXPECT_EQ(grid::WideTextExtent(s.canvas, L"").cx, 0);

  TNxTextColumn text_column;
  TNxGraphicColumn picture;
  // The column measures add fixed amounts to the laid-out width: 5 for a text column and 6 for a
  // graphic one. An empty string still measures 8 in a graphic column.
  EXPECT_EQ(text_column.MeasureTextWidth(s.canvas, text), laid.right + 5);
  EXPECT_EQ(picture.MeasureTextWidth(s.canvas, text), laid.right + 6);
  EXPECT_EQ(picture.MeasureTextWidth(s.canvas, std::wstring()), 8);
}

TEST(GridText, NoCell) {
  // Either index being negative makes a position no cell.
  EXPECT_TRUE(grid::IsNoCell(-1, 5));
  EXPECT_TRUE(grid::IsNoCell(3, -1));
  EXPECT_FALSE(grid::IsNoCell(0, 0));
}

TEST(ColumnDisplay, TextFlagsFollowTheColumn) {
  struct Case {
    TAlignment align;
    TVerticalAlignment vertical;
    TWrapKind wrap;
    TBiDiMode bidi;
    bool drawing;
    UINT flags;
  };
  // The second and third cases differ only in drawing: when measuring, DT_END_ELLIPSIS is dropped,
  // so the text is measured at full width. Word wrap drops DT_SINGLELINE, and right-to-left adds
  // DT_RTLREADING.
  const Case cases[] = {
      {taLeftJustify, taAlignTop, wkNone, bdLeftToRight, true, DT_NOPREFIX | DT_SINGLELINE},
      {taRightJustify, taVerticalCenter, wkEllipsis, bdLeftToRight, true,
       DT_NOPREFIX | DT_RIGHT | DT_VCENTER | DT_END_ELLIPSIS | DT_SINGLELINE},
      {taRightJustify, taVerticalCenter, wkEllipsis, bdLeftToRight, false,
       DT_NOPREFIX | DT_RIGHT | DT_VCENTER | DT_SINGLELINE},  // measured at full width
      {taCenter, taAlignBottom, wkPathEllipsis, bdRightToLeft, true,
       DT_NOPREFIX | DT_RTLREADING | DT_CENTER | DT_BOTTOM | DT_PATH_ELLIPSIS | DT_SINGLELINE},
      {taLeftJustify, taAlignTop, wkWordWrap, bdLeftToRight, false, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
  };
  for (const Case& c : cases) {
    TNxTextColumn column;
    column.SetAlignment(c.align);
    column.SetVerticalAlignment(c.vertical);
    column.SetWrapKind(c.wrap);
    column.SetBiDiMode(c.bidi);
    TestDisplay display(&column);
    RECT rect{0, 0, 100, 40};
    EXPECT_EQ(display.GetTextFlags(L"x", rect, c.drawing), c.flags);
    // In these cases the vertical place is carried by the flags, so the rectangle's top is left
    // alone.
    EXPECT_EQ(rect.top, 0);
  }
}

TEST(ColumnDisplay, MultiLineTextIsPlacedByMovingTheTop) {
  Surface s;
  TNxTextColumn column;
  column.SetMultiLine(true);
  TestDisplay display(&column);
  // Multi-line placement measures the line on the canvas, so the display needs one.
  display.Canvas = &s.canvas;
  const int lineHeight = grid::WideTextHeight(s.canvas, L"Ag");

  // No vertical alignment is set, so the expected top is the centred one. For a 16-pixel line it
  // is Round(25 / 2.0) in a 41-pixel cell.
  RECT centred{0, 0, 100, 41};
  display.GetTextFlags(L"Ag", centred, true);
  EXPECT_EQ(centred.top, efir::Round((41 - lineHeight) / 2.0));

  column.SetVerticalAlignment(taAlignBottom);
  RECT bottom{0, 0, 100, 41};
  EXPECT_EQ(display.GetTextFlags(L"Ag", bottom, true) & DT_SINGLELINE, 0u);
  // Bottom alignment moves the top down by the free height: 41 - 16 = 25 for a 16-pixel line.
  EXPECT_EQ(bottom.top, 41 - lineHeight);
}

TEST(ColumnDisplay, DrawsMeasuresAndMarks) {
  Surface s;
  TNxTextColumn column;
  TestDisplay display(&column);
  display.Canvas = &s.canvas;
  display.Rect = {10, 10, 60, 40};
  display.AsString = L"Очень длинное название станции";
  SIZE size;
  display.MeasureText(size);
  // Measuring reports the whole text even though the 50-pixel cell cuts it.
  EXPECT_EQ(size.cx, grid::WideTextWidth(s.canvas, display.AsString));  // not cut to the cell
  EXPECT_EQ(display.GetTextWidth(), size.cx);

  display.PaintContent();
  bool inked = false, outside = false;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      // Ink is allowed only 2 pixels in from the cell's left and right edges (x 12 to 57) and
      // within its rows 10 to 39. Any other non-white pixel marks the text as overflowing.
      if (s.canvas.Pixels(x, y) == clWhite) continue;
      (x >= 12 && x < 58 && y >= 10 && y < 40 ? inked : outside) = true;
    }
  EXPECT_TRUE(inked);
  EXPECT_FALSE(outside) << "the text must stay within the cell";

  // The expected pixels put the mark in the cell's top-right corner: (59,10) is the corner pixel
  // inside the right edge at 60, (58,11) is beside it, and (54,13) lies outside the mark.
  display.DrawHintMark();
  EXPECT_EQ(s.canvas.Pixels(58, 11), clRed);
  EXPECT_EQ(s.canvas.Pixels(59, 10), clRed);
  EXPECT_NE(s.canvas.Pixels(54, 13), clRed);
}
