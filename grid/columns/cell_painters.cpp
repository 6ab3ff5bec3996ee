/*
 * Makes each column kind's cell painter and paints cell content for text, number and picture
 * columns. A text painter gathers the cell's values into a TCellInfo through the virtual
 * GetCellInfo, lets the column turn them into display text, and draws that text in the text
 * rectangle. The number painter only adds the float to what the text painter gathers. The picture
 * painter shrinks the cell by the column's margin, draws the border frames inside it, then
 * stretches the picture to fill or scales it with its proportions kept and centred.
 */
#include "grid/columns/cell_painters.h"

#include <algorithm>
#include <memory>

#include "framework/graphics/canvas.h"
#include "framework/core/convert.h"
#include "framework/graphics/graphics.h"
#include "grid/columns/column_kinds.h"

// ---------------------------------------------------------------------------- columns

std::unique_ptr<TColumnDisplay> TNxTextColumn::CreateDisplay() {
  return std::make_unique<TTextColumnDisplay>(this);
}

std::unique_ptr<TColumnDisplay> TNxCustomNumberColumn::CreateDisplay() {
  return std::make_unique<TNumberColumnDisplay>(this);
}

std::unique_ptr<TColumnDisplay> TNxGraphicColumn::CreateDisplay() {
  return std::make_unique<TGraphicColumnDisplay>(this);
}

// ---------------------------------------------------------------------------- text

void TTextColumnDisplay::GetCellInfo(TCellInfo& Info) const { Info.AsString = AsString; }

// GetCellInfo is virtual, so the number painter's override also puts AsFloat into info before the
// column formats it.
void TTextColumnDisplay::PaintContent() {
  TCellInfo info;
  GetCellInfo(info);
  std::wstring text;
  Column()->GetDrawText(info, text);
  RECT rect;
  GetTextRect(rect);
  DrawCellText(text, rect);
}

void TNumberColumnDisplay::GetCellInfo(TCellInfo& Info) const {
  TTextColumnDisplay::GetCellInfo(Info);
  Info.AsFloat = AsFloat;
}

// ---------------------------------------------------------------------------- picture

namespace grid {

// The smaller ratio decides the size, and on a tie the full width is kept. For example, Area {0,
// 0, 60, 30} with a 40 x 40 picture gives widthRatio 1.5 and heightRatio 0.75, so width = 30, left
// = 0 + 30 - 15 = 15 and right = 45.
RECT ProportionalRect(const RECT& Area, int Width, int Height) {
  const int areaWidth = Area.right - Area.left, areaHeight = Area.bottom - Area.top;
  const double widthRatio = static_cast<double>(areaWidth) / Width;
  const double heightRatio = static_cast<double>(areaHeight) / Height;
  RECT drawn = Area;
  if (widthRatio > heightRatio) {
    const int width = efir::Round(Width * heightRatio);
    drawn.left = Area.left + areaWidth / 2 - width / 2;
    drawn.right = drawn.left + width;
  } else {
    const int height = efir::Round(Height * widthRatio);
    drawn.top = Area.top + areaHeight / 2 - height / 2;
    drawn.bottom = drawn.top + height;
  }
  return drawn;
}

}  // namespace grid

void TGraphicColumnDisplay::DrawBorder(RECT& Rect, int Count) {
  Canvas->Brush().SetStyle(bsSolid);
  Canvas->Brush().SetColor(Highlighted ? clHighlightText : clBtnFace);
  // FrameRect paints with the brush set above. The loop stops once the rectangle is empty, so a
  // border wider than half the cell never turns it inside out.
  for (int i = 0; i < Count && !IsRectEmpty(&Rect); ++i) {
    Canvas->FrameRect(Rect);
    InflateRect(&Rect, -1, -1);
  }
}

void TGraphicColumnDisplay::DrawProportional(const RECT& Rect) {
  Canvas->StretchDraw(
      grid::ProportionalRect(Rect, ObjectReference->Width(), ObjectReference->Height()),
      *ObjectReference);
}

void TGraphicColumnDisplay::PaintContent() {
  if (!Canvas) return;
  // This cast relies on the painter having been made by TNxGraphicColumn::CreateDisplay.
  auto& column = static_cast<TNxGraphicColumn&>(*Column());
  RECT rect = Rect;
  InflateRect(&rect, -column.Margin(), -column.Margin());
  if (IsRectEmpty(&rect)) return;  // a cell too small for its margins shows its background
  DrawBorder(rect, column.BorderWidth());
  // The rectangle is checked again because DrawBorder may have shrunk it to nothing.
  if (!ObjectReference || ObjectReference->Empty() || IsRectEmpty(&rect)) return;
  if (column.Stretch()) Canvas->StretchDraw(rect, *ObjectReference);
  else DrawProportional(rect);
}
