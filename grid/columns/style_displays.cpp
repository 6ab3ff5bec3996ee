/*
 * Paints a grid's header, footer, input-row, corner and indicator cells in several looks on a
 * shared Canvas. TStyleDisplay holds the common drawing. PaintHeaderCell paints the background
 * through the virtual PaintHeaderBackground, then the caption, glyph and sort arrow through
 * PaintHeaderContent and PlaceCaption, then calls HeaderCallback; footers follow the same order,
 * clipped to the cell. The subclasses change backgrounds, corners, bands, indicator cells and sort
 * arrows. The default style draws system theme parts when Themed and falls back to classic raised
 * edges, while the flat, Office, old, Outlook and Vista styles use fills, gradients, button faces
 * and blended edges. Fill, Line and Triangle set the pen and brush they need, so callers need no
 * setup for them.
 */
#include "grid/columns/style_displays.h"

#include <algorithm>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/controls/controls.h"
#include "framework/core/convert.h"
#include "framework/controls/edit_mask.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_kinds.h"
#include "grid/columns/column_parts.h"
#include "grid/columns/columns.h"
#include "grid/basics/grid_text.h"
#include "grid/basics/paint_clip.h"
#include "grid/basics/theme_draw.h"

namespace {

constexpr int kSortedReserve = 31;  // room a sorted column's right-aligned caption leaves
constexpr TColor kVistaFace = 0xF0F0F0;
constexpr TColor kVistaSortedTint = 0xF0DCAF;  // RGB(175, 220, 240)
constexpr TColor kOffice2010Arrow = 0xB5ADA5;  // RGB(165, 173, 181)

// A caption's extent in the direction it runs: its width, or its height when vertical.
int CaptionMeasure(TCanvas& Canvas, const TColumnHeader& Header) {
  const std::wstring& caption = Header.Caption();
  // A vertical caption runs top to bottom, so its extent is its text height.
  if (Header.Orientation() == hoVertical) return grid::WideTextHeight(Canvas, caption);
  if (!Header.MultiLine()) return grid::WideTextWidth(Canvas, caption);
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures the multiline caption from an empty rectangle instead of drawing it; only
  // the resulting width is used.
  Canvas.TextRect(r, caption, DT_CALCRECT | DT_NOPREFIX | DT_EXTERNALLEADING);
  return r.right - r.left;
}

bool HasGlyph(const TColumnPart& Part) {
  // A glyph counts only when the bitmap holds one and the mode is not text-only; otherwise
  // PlaceCaption draws no glyph and places the caption alone.
  return !Part.Glyph()->Empty() && Part.DisplayMode() != dmTextOnly;
}

}  // namespace

// ---------------------------------------------------------------------------- base

TColor TStyleDisplay::ControlColor() const { return FControl ? FControl->Color() : clWindow; }

void TStyleDisplay::Fill(const RECT& Rect, TColor Color) {
  Canvas->Brush().SetStyle(bsSolid);
  Canvas->Brush().SetColor(Color);
  Canvas->FillRect(Rect);
}

// From (X1, Y1) up to, not including, (X2, Y2).
void TStyleDisplay::Line(int X1, int Y1, int X2, int Y2, TColor Color) {
  Canvas->Pen().SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

void TStyleDisplay::DrawPartText(RECT Rect, const std::wstring& Text, UINT Flags) {
  // A clear brush keeps the text from painting a background box; solid is restored for the fills
  // that follow.
  Canvas->Brush().SetStyle(bsClear);
  Canvas->TextRect(Rect, Text,
                   DT_NOPREFIX | DT_END_ELLIPSIS | DT_EXTERNALLEADING | DT_VCENTER | Flags);
  Canvas->Brush().SetStyle(bsSolid);
}

void TStyleDisplay::Triangle(const POINT (&Points)[3], TColor Outline, TColor FillColor) {
  Canvas->Pen().SetColor(Outline);
  Canvas->Brush().SetStyle(bsSolid);
  Canvas->Brush().SetColor(FillColor);
  // Polygon outlines with the pen and fills with the brush, so both are set first.
  Canvas->Polygon(Points);
}

void TStyleDisplay::PaintArrowTriangle(int X, int Y, bool Ascending, TColor Outline,
                                       TColor FillColor) {
  // The triangle is nine pixels wide and five rows high: ascending puts its tip at Y, and
  // descending puts it at Y + 4.
  if (Ascending) Triangle({{X, Y + 4}, {X + 4, Y}, {X + 8, Y + 4}}, Outline, FillColor);
  else Triangle({{X, Y}, {X + 4, Y + 4}, {X + 8, Y}}, Outline, FillColor);
}

void TStyleDisplay::Invert(const RECT& Rect) {
  // DSTINVERT flips every pixel in the rectangle, so the pressed look needs no colour; inverting
  // again restores the cell.
  PatBlt(Canvas->Handle(), Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top,
         DSTINVERT);
}

int TStyleDisplay::GetSortArrowMargin(TNxCustomColumn* Column) {
  if (!ShowSortArrows || !HeaderBackground) return 0;
  // There is no margin without sort arrows or a header background; themed text-only headers get 11
  // pixels and all others get 2.
  return Themed && Column->Header()->DisplayMode() == dmTextOnly ? 11 : 2;
}

void TStyleDisplay::PaintSortArrow(int X, int Y, bool Ascending) {
  if (Themed) {
    PaintArrowTriangle(X, Y, Ascending, clGrayText, clGrayText);
    return;
  }
  // The classic raised arrow: a shadowed and a lit edge, climbing in steps of two rows.
  const int d = Ascending ? 1 : -1, base = Ascending ? Y + 6 : Y;
  auto at = [&](int dx, int rows) { return POINT{X + dx, base - d * rows}; };
  Canvas->Pen().SetColor(clBtnShadow);
  const POINT shadow[9] = {at(7, 0), at(0, 0), at(0, 1), at(1, 1), at(1, 3),
                           at(2, 3), at(2, 5), at(3, 5), at(3, 7)};
  // The shadow line draws the base and the left flank, and the lit line draws the right flank.
  Canvas->Polyline(shadow);
  Canvas->Pen().SetColor(clBtnHighlight);
  const POINT light[7] = {at(7, 1), at(6, 1), at(6, 3), at(5, 3), at(5, 5), at(4, 5), at(4, 7)};
  Canvas->Polyline(light);
}

// Draws the part's glyph where its alignment puts it and answers where the caption starts.
// Right alignment keeps TextGap (caption only) or GlyphGap (with a glyph) from the right.
int TStyleDisplay::PlaceCaption(TColumnPart& Part, const RECT& Rect, TAlignment Alignment,
                                int Width, int TextGap, int GlyphGap) {
  const int room = Rect.right - Rect.left;
  // Example with Rect 0..100, caption Width 40 and no glyph: left gives 2, right with TextGap 2
  // gives 58, and centre gives 30; a caption as wide as the room or wider starts at 2.
  if (!HasGlyph(Part)) {
    switch (Alignment) {
      case taLeftJustify: return Rect.left + 2;
      case taRightJustify: return Rect.right - Width - TextGap;
      default: return Width < room ? Rect.left + (room - Width) / 2 : Rect.left + 2;
    }
  }
  const TBitmap& glyph = *Part.Glyph();
  int x;
  switch (Alignment) {
    case taLeftJustify: x = Rect.left + 3; break;
    // With a 16-pixel glyph centred in 0..100 and Width 40, x is (100 - 58) / 2 = 21: the glyph is
    // drawn there, and the caption starts at 39 after a 2-pixel gap.
    case taRightJustify: x = Rect.right - glyph.Width() - Width - GlyphGap; break;
    default: x = Rect.left + (room - (glyph.Width() + 2 + Width)) / 2; break;
  }
  // The glyph is centred vertically in the cell.
  Canvas->Draw(x, Rect.top + (Rect.bottom - Rect.top - glyph.Height()) / 2, glyph);
  return x + glyph.Width() + 2;
}

void TStyleDisplay::PaintHeaderContent(TNxCustomColumn* Column, const RECT& Rect) {
  TColumnHeader& header = *Column->Header();
  const bool imageOnly = header.DisplayMode() == dmImageOnly;
  // Two pixels are added to the measured caption; image-only headers have no caption width.
  const int w = imageOnly ? 0 : CaptionMeasure(*Canvas, header) + 2;
  // Sorted columns keep kSortedReserve more room on the right, so a right-aligned caption leaves
  // space for the arrow.
  const int gap = 2 + (Column->Sorted() ? kSortedReserve : 0);
  const int x = PlaceCaption(header, Rect, header.Alignment(), w, gap, gap);
  if (!imageOnly) {
    RECT text{x, Rect.top, Rect.right, Rect.bottom};
    AdjustHeaderTextRect(text);
    if (header.Orientation() == hoVertical)
      grid::DrawVerticalText(*Canvas, text, header.Caption(), header.MultiLine());
    else
      DrawPartText(text, header.Caption(), header.MultiLine() ? 0 : DT_SINGLELINE);
  }
  if (ShowSortArrows && Column->Sorted()) {
    // The arrow sits 19 pixels after the caption's end, and its five rows are centred vertically.
    const int ax = x + w + 19, ay = Rect.top + (Rect.bottom - Rect.top) / 2 - 4;
    // An arrow that would not end inside the cell is still painted unless HideArrow is set;
    // dfNoSortArrow always suppresses it.
    if ((ax + 8 < Rect.right || !header.HideArrow()) && !(GetDisplayFlags() & dfNoSortArrow))
      PaintSortArrow(ax, ay, Column->SortKind() == skAscending);
  }
  if (Column->IsHeaderDown() && (GetDisplayFlags() & dfInvertPressed)) {
    // When the column is the only visible one, the inverted area reaches one pixel further up and
    // left; otherwise it leaves out the right pixel column.
    if (Column->IsOnlyVisible())
      Invert({Rect.left - 1, Rect.top - 1, Rect.right, Rect.bottom});
    else
      Invert({Rect.left, Rect.top, Rect.right - 1, Rect.bottom});
  }
}

void TStyleDisplay::PaintHeaderCell(TNxCustomColumn* Column, const RECT& Rect) {
  const TDrawingOptions drawing = Column->Header()->DrawingOptions();
  // doCustomOnly leaves out the background, and content is drawn only for doNormal and doCustom.
  // HeaderCallback runs last whenever it is set, so custom drawing lands on top.
  if (HeaderBackground && drawing != doCustomOnly) PaintHeaderBackground(Column, Rect);
  if (drawing == doNormal || drawing == doCustom) PaintHeaderContent(Column, Rect);
  if (HeaderCallback) HeaderCallback(Column->Index(), Rect);
}

void TStyleDisplay::PaintFooterContent(TNxCustomColumn* Column, const RECT& Rect) {
  TColumnFooter& footer = *Column->Footer();
  std::wstring text = footer.Caption();
  // A text mask reformats the caption as text; a float mask parses it first, and a caption that is
  // not a number formats as 0.
  if (!footer.FormatMask().empty() && footer.FormatMaskKind() == mkText) {
    text = efir::text::fromAnsi(efir::FormatMaskText(footer.FormatMask(), efir::text::toAnsi(text)));
  } else if (!footer.FormatMask().empty() && footer.FormatMaskKind() == mkFloat) {
    double value = 0;
    if (!efir::TryStrToFloat(efir::text::toAnsi(text), value)) value = 0;
    text = efir::text::fromAnsi(efir::FormatFloat(footer.FormatMask(), value));
  }
  text = footer.TextBefore() + text + footer.TextAfter();
  const bool imageOnly = footer.DisplayMode() == dmImageOnly;
  const int w = imageOnly ? 0 : grid::WideTextWidth(*Canvas, text);
  const int padding = Column->Padding();
  const int glyphGap = padding + 2 + (Column->Sorted() ? kSortedReserve : 0);
  // x never goes left of the cell: text 80 wide with Padding 2 in 0..50 computes 50 - 80 - 2 = -32
  // and starts at 0, ending in an ellipsis.
  const int x = std::max<int>(
      PlaceCaption(footer, Rect, footer.Alignment(), w, padding, glyphGap), Rect.left);
  if (!imageOnly) DrawPartText({x, Rect.top, Rect.right, Rect.bottom}, text, DT_SINGLELINE);
}

void TStyleDisplay::PaintFooterCell(TNxCustomColumn* Column, const RECT& Rect, bool GridLines) {
  RECT inner = Rect;
  // Grid lines take the cell's last pixel column and row, so the fill, the content and the
  // callback get the rectangle inside them.
  if (GridLines) --inner.right, --inner.bottom;
  const TDrawingOptions drawing = Column->Footer()->DrawingOptions();
  if (drawing != doCustomOnly) {
    Canvas->Font().Assign(*Column->Font());
    Fill(inner, Column->Footer()->Color());
  }
  if (GridLines) {
    Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, clBtnFace);
    Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clBtnFace);
  }
  grid::ClipKeeper clip(Canvas->Handle());
  // Content and callback are clipped to inner, so they cannot paint over the grid lines.
  clip.ClipTo(inner);
  if (drawing == doNormal || drawing == doCustom) PaintFooterContent(Column, inner);
  if (FooterCallback) FooterCallback(Column->Index(), inner);
}

void TStyleDisplay::PaintInputCell(TNxCustomColumn* Column, const RECT& Rect, bool Focused,
                                   bool InputSelected, bool GridLines) {
  TColor face = Column->Color(), text = clGrayText;
  const bool editing = Column->InputEditing();
  // The selected look applies only while not editing and when the column is not selected as a
  // whole; otherwise the font style is reset to plain and the text stays grey on the column
  // colour.
  if (InputSelected && !editing && !Column->IsSelectedColumn()) {
    text = clHighlightText;
    face = Focused ? clHighlight : clBtnFace;
  } else {
    Canvas->Font().SetStyle(0);
  }
  RECT cell = Rect;
  if (GridLines && InputSelected) --cell.right, --cell.bottom;
  // While edited the editor covers the cell: only its frame shows around it.
  if (editing) {
    Canvas->Brush().SetColor(face);
    // FrameRect draws with the brush colour, which is why face is set on the brush.
    Canvas->FrameRect(cell);
  } else {
    Fill(cell, face);
  }
  if (GridLines && InputSelected) {
    Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, clHighlight);
    Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clHighlight);
  }
  Canvas->Font().SetColor(text);
  const RECT textRect{Rect.left + 2, Rect.top, Rect.right - 1, Rect.bottom - 1};
  // With no input value, the input caption is shown centred instead.
  if (Column->InputValue().empty()) {
    DrawPartText(textRect, Column->InputCaption(), DT_SINGLELINE | DT_CENTER);
    return;
  }
  std::wstring value;
  Column->GetInputText(value);
  const TAlignment alignment = Column->Alignment();
  // Column alignment maps to DrawText flags; left alignment needs no flag.
  const UINT align = alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : 0;
  DrawPartText(textRect, value, DT_SINGLELINE | align);
}

void TStyleDisplay::PaintCorner(const RECT& Rect, int) { Fill(Rect, ControlColor()); }

void TStyleDisplay::PaintEmptyHeader(const RECT& Rect) { Fill(Rect, ControlColor()); }

void TStyleDisplay::PaintIndicatorCell(const RECT& Rect, int Row, bool, bool) {
  // A raised cell whose corner pixels (and, below the first row, the ends of the top line)
  // stay in the face colour, so that rows look apart.
  Fill(Rect, clBtnFace);
  // The first row's top line starts one pixel in, and later rows start two pixels in.
  const int inset = Row > 0 ? 2 : 1;
  Line(Rect.left, Rect.top + 1, Rect.left, Rect.bottom - 1, clBtnHighlight);
  Line(Rect.left + inset, Rect.top, Rect.right - 1 - inset, Rect.top, clBtnHighlight);
  Line(Rect.right - 1, Rect.top + 1, Rect.right - 1, Rect.bottom - 1, clBtnShadow);
  Line(Rect.left + 1, Rect.bottom - 1, Rect.right - 1, Rect.bottom - 1, clBtnShadow);
}

void TStyleDisplay::PaintIndicatorContent(const RECT& Rect, bool Selected, bool Highlighted) {
  if (Selected) {
    // The selection mark is a right-pointing triangle six pixels wide and eleven high, centred in
    // the cell.
    const int x = Rect.left + (Rect.right - Rect.left - 6) / 2;
    const int y = Rect.top + (Rect.bottom - Rect.top - 11) / 2;
    Triangle({{x, y}, {x + 5, y + 5}, {x, y + 10}}, clWindowText, clWindowText);
  }
  // Highlighting inverts the whole cell, mark included.
  if (Highlighted) Invert(Rect);
}

int TStyleDisplay::MeasureHeader(TNxCustomColumn* Column) {
  const TColumnHeader& header = *Column->Header();
  // An empty glyph counts as 0 wide.
  const int glyph = header.Glyph()->Empty() ? 0 : header.Glyph()->Width();
  switch (header.DisplayMode()) {
    case dmImageOnly: return glyph;
    // Text with an image adds the same 2-pixel gap that PlaceCaption leaves between glyph and
    // caption.
    case dmTextAndImage: return glyph + CaptionMeasure(*Canvas, header) + 2;
    default: return CaptionMeasure(*Canvas, header);
  }
}

// ---------------------------------------------------------------------------- default

bool TDefaultStyleDisplay::ThemedPart(const RECT& Rect, int Part, int State) {
  // True tells the caller the part is done. False, when unthemed or when DrawThemePart returns
  // false, makes the caller paint the classic look.
  if (!Themed) return false;
  // A part the paint's clip leaves out shows nothing either way (a page scrolled paints the
  // body alone), and the system's theme drawing costs calls into the window server.
  if (!RectVisible(Canvas->Handle(), &Rect)) return true;
  TWinControl* control = Control();
  // Without a window handle, the theme call gets a null window.
  HWND window = control && control->HandleAllocated() ? control->Handle() : nullptr;
  return grid::DrawThemePart(window, Canvas->Handle(), Rect, State, Part, L"header");
}

void TDefaultStyleDisplay::PaintCorner(const RECT& Rect, int Kind) {
  if (Kind == 1) {  // a raised panel like the footer's
    Fill(Rect, clBtnFace);
    Line(Rect.left, Rect.top, Rect.left, Rect.bottom, clBtnHighlight);
    Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clBtnShadow);
    Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, clBtnShadow);
    return;
  }
  // Other kinds use the theme part, or a button face when no theme part is drawn.
  if (!ThemedPart(Rect, 1, 1)) grid::DrawButtonFace(*Canvas, Rect, false);
}

void TDefaultStyleDisplay::PaintHeaderBackground(TNxCustomColumn* Column, const RECT& Rect) {
  if (Themed) PaintThemedHeader(Column, Rect);
  else PaintClassicHeader(Column, Rect);
}

void TDefaultStyleDisplay::PaintThemedHeader(TNxCustomColumn* Column, const RECT& Rect) {
  // Pressed wins over hot: the state is 3 when down, 2 when hot and 1 otherwise.
  const int state = Column->IsHeaderDown() ? 3 : Column->IsHeaderHot() ? 2 : 1;
  // If the theme cannot draw the part, the classic header is painted instead.
  if (!ThemedPart(Rect, 1, state)) PaintClassicHeader(Column, Rect);
}

void TDefaultStyleDisplay::PaintClassicHeader(TNxCustomColumn* Column, const RECT& Rect) {
  Fill(Rect, Column->Header()->Color());
  // Inner ends stop short of the corners, so that neighbouring headers look apart.
  const int place = Column->HeaderPlace();  // 0 only, 1 first, 2 middle, 3 last
  // In a cell 0..80 by 0..20, a middle header (place 2) runs its left highlight and right shadow
  // from row 2 to 18, while an only header (place 0) runs both from 0 to 20.
  const int leftInset = place <= 1 ? 0 : 2, rightInset = place == 0 || place == 3 ? 0 : 2;
  const int l = Rect.left, t = Rect.top, r = Rect.right - 1, b = Rect.bottom - 1;
  // The top and left edges are lit and the bottom and right edges shadowed, which gives a raised
  // look.
  Line(l, t, r + 1, t, clBtnHighlight);
  Line(l, t + leftInset, l, b + 1 - leftInset, clBtnHighlight);
  Line(l, b, r + 1, b, clBtnShadow);
  Line(r, t + rightInset, r, b + 1 - rightInset, clBtnShadow);
}

void TDefaultStyleDisplay::PaintEmptyHeader(const RECT& Rect) {
  // With no theme part drawn, the base fills the area with the control's colour.
  if (!ThemedPart(Rect, 2, 1)) TStyleDisplay::PaintEmptyHeader(Rect);
}

// ---------------------------------------------------------------------------- flat

void TFlatStyleDisplay::PaintBand(const RECT& Rect) { Fill(Rect, clBtnFace); }

void TFlatStyleDisplay::PaintCorner(const RECT& Rect, int) {
  Fill(Rect, clBtnFace);
  Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clGrayText);
  Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, clGrayText);
}

void TFlatStyleDisplay::PaintHeaderBackground(TNxCustomColumn* Column, const RECT& Rect) {
  Fill(Rect, Column->Header()->Color());
  Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clGrayText);
  Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, clGrayText);
}

void TFlatStyleDisplay::PaintIndicatorCell(const RECT& Rect, int, bool, bool) {
  PaintCorner(Rect, 0);
}

// ---------------------------------------------------------------------------- office

TOfficeStyleDisplay::TOfficeStyleDisplay(TWinControl* Control, TColor From, TColor To)
    : TStyleDisplay(Control), FFrom(From), FTo(To) {}

TOffice2007StyleDisplay::TOffice2007StyleDisplay(TWinControl* Control)
    : TOfficeStyleDisplay(Control, clWhite, grid::GetSchemeColor(11)) {}

TOffice2010StyleDisplay::TOffice2010StyleDisplay(TWinControl* Control)
    : TOfficeStyleDisplay(Control, grid::GetSchemeColor(6), grid::GetSchemeColor(7)) {}

void TOffice2010StyleDisplay::PaintSortArrow(int X, int Y, bool Ascending) {
  PaintArrowTriangle(X, Y, Ascending, clBlack, kOffice2010Arrow);
}

void TOfficeStyleDisplay::PaintBand(const RECT& Rect) { Fill(Rect, grid::GetSchemeColor(11)); }

void TOfficeStyleDisplay::PaintCorner(const RECT& Rect, int) {
  grid::DrawGradient(*Canvas, Rect, FFrom, FTo);
  Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, grid::GetSchemeColor(2));
  Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, grid::GetSchemeColor(2));
}

void TOfficeStyleDisplay::PaintHeaderBackground(TNxCustomColumn* Column, const RECT& Rect) {
  const bool pressed = Column->IsHeaderDown();
  // A pressed header swaps the gradient's ends.
  grid::DrawGradient(*Canvas, Rect, pressed ? FTo : FFrom, pressed ? FFrom : FTo);
  const int place = Column->HeaderPlace();
  // Only and last headers get a full-height right edge; first and middle headers get a shorter
  // separator in another scheme colour.
  if (place == 0 || place == 3)
    Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, grid::GetSchemeColor(2));
  else
    Line(Rect.right - 1, Rect.top + 2, Rect.right - 1, Rect.bottom - 3, grid::GetSchemeColor(10));
  Line(Rect.left, Rect.bottom - 1, Rect.right, Rect.bottom - 1, grid::GetSchemeColor(2));
}

void TOfficeStyleDisplay::PaintIndicatorCell(const RECT& Rect, int, bool, bool) {
  PaintCorner(Rect, 0);
}

// ---------------------------------------------------------------------------- old style

void TOldStyleDisplay::PaintCorner(const RECT& Rect, int) {
  grid::DrawButtonFace(*Canvas, Rect, true);
}

void TOldStyleDisplay::PaintHeaderBackground(TNxCustomColumn*, const RECT& Rect) {
  grid::DrawButtonFace(*Canvas, Rect, true);
}

void TOldStyleDisplay::PaintIndicatorCell(const RECT& Rect, int, bool, bool) {
  grid::DrawButtonFace(*Canvas, Rect, true);
}

// ---------------------------------------------------------------------------- outlook

// The three bottom rows: the shadow blended into Color, darkest at the bottom.
void TOutlookStyleDisplay::SoftBottomEdge(const RECT& Rect, TColor Color) {
  const int weights[3] = {50, 100, 150};
  for (int i = 0; i < 3; ++i) {
    const int y = Rect.bottom - 3 + i;
    Line(Rect.left, y, Rect.right, y, grid::BlendColor(clBtnShadow, Color, weights[i]));
  }
}

void TOutlookStyleDisplay::PaintBand(const RECT& Rect) {
  grid::DrawButtonFace(*Canvas, Rect, false);
}

void TOutlookStyleDisplay::PaintCorner(const RECT& Rect, int) {
  // The fill stops three rows short of the bottom, leaving those rows to SoftBottomEdge.
  Fill({Rect.left, Rect.top, Rect.right, Rect.bottom - 3}, clBtnFace);
  Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clBtnShadow);
  SoftBottomEdge(Rect, clBtnFace);
}

void TOutlookStyleDisplay::PaintHeaderBackground(TNxCustomColumn* Column, const RECT& Rect) {
  const TColor color = Column->Header()->Color();
  Fill({Rect.left, Rect.top, Rect.right, Rect.bottom - 3}, color);
  const int place = Column->HeaderPlace();  // 0 only, 1 first, 2 middle, 3 last
  const int l = Rect.left, r = Rect.right - 1, t = Rect.top, b = Rect.bottom;
  // Only and first headers get a lit left edge from the top; the others get a shorter one, from 2
  // down to 4 above the bottom.
  if (place <= 1) Line(l, t, l, b - 3, clBtnHighlight);
  else Line(l, t + 2, l, b - 4, clBtnHighlight);
  // Only and last headers get a right shadow down to the last row; the others get a shortened one.
  if (place == 0 || place == 3) Line(r, t, r, b - 1, clBtnShadow);
  else Line(r, t + 2, r, b - 4, clBtnShadow);
  SoftBottomEdge(Rect, color);
}

// ---------------------------------------------------------------------------- vista

void TVistaStyleDisplay::PaintHeaderBackground(TNxCustomColumn* Column, const RECT& Rect) {
  const int l = Rect.left, t = Rect.top, r = Rect.right, b = Rect.bottom;
  // Unsorted headers get a flat face; sorted headers get a 6-row tinted gradient at the top, over
  // white.
  if (!Column->Sorted()) {
    Fill(Rect, kVistaFace);
  } else {
    grid::DrawGradient(*Canvas, {l, t, r, t + 6}, kVistaSortedTint, clWhite);
    Fill({l, t + 6, r, b}, clWhite);
    // A white triangle seven pixels wide and four high, centred in the tinted band, shows the sort
    // direction.
    const int x = l + (r - l) / 2 - 3;
    if (Column->SortKind() == skAscending)
      Triangle({{x, t + 3}, {x + 3, t}, {x + 6, t + 3}}, clWhite, clWhite);
    else
      Triangle({{x, t}, {x + 3, t + 3}, {x + 6, t}}, clWhite, clWhite);
  }
  // A white left edge and a face-coloured right edge separate neighbouring headers.
  Line(l, t, l, b, clWhite);
  Line(r - 1, t, r - 1, b, clBtnFace);
}

void TVistaStyleDisplay::PaintIndicatorCell(const RECT& Rect, int, bool, bool) {
  // Indicator cells use the unsorted header's face colour and a matching white left and
  // face-coloured right edge.
  Fill(Rect, kVistaFace);
  Line(Rect.left, Rect.top, Rect.left, Rect.bottom, clWhite);
  Line(Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom, clBtnFace);
}
