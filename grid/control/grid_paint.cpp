// How the grid paints itself: rows of cells (or one box a row in slides style) from TopRow
// down, the header, input row, footer and indicator through the active style display, the
// caption of a grid without rows, and the control's border. Each cell is painted inside a clip
// of its own, so nothing a cell draws reaches its neighbours, and the clip the paint found is
// given back at the end.
#include <algorithm>

#include "framework/graphics/canvas.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_display.h"
#include "grid/control/grid_control.h"
#include "grid/basics/grid_text.h"
#include "grid/basics/paint_clip.h"
#include "grid/columns/style_displays.h"
#include "grid/basics/theme_draw.h"

namespace {

// 10/256 of black blended in: the sorted column's tint.
TColor Darker(TColor Color) { return grid::BlendColor(clBlack, Color, 10); }

// Any style not listed, such as hsAuto, gets the default display.
std::unique_ptr<TStyleDisplay> NewStyleDisplay(THeaderStyle Style, TWinControl* Control) {
  switch (Style) {
    case hsFlatBorders: return std::make_unique<TFlatStyleDisplay>(Control);
    case hsOffice2007: return std::make_unique<TOffice2007StyleDisplay>(Control);
    case hsOffice2010: return std::make_unique<TOffice2010StyleDisplay>(Control);
    case hsOldStyle: return std::make_unique<TOldStyleDisplay>(Control);
    case hsOutlook: return std::make_unique<TOutlookStyleDisplay>(Control);
    case hsVista: return std::make_unique<TVistaStyleDisplay>(Control);
    default: return std::make_unique<TDefaultStyleDisplay>(Control);
  }
}

// The device context of a whole window, frame included.
class WindowFrameDC {
 public:
  // GetWindowDC covers the whole window, frame included. The destructor releases it, and copying
  // is deleted, so each DC is released once.
  explicit WindowFrameDC(HWND Window) : FWindow(Window), FDC(GetWindowDC(Window)) {}
  ~WindowFrameDC() { ReleaseDC(FWindow, FDC); }
  WindowFrameDC(const WindowFrameDC&) = delete;
  WindowFrameDC& operator=(const WindowFrameDC&) = delete;
  HDC get() const { return FDC; }

 private:
  HWND FWindow;
  HDC FDC;
};

}  // namespace

// ---------------------------------------------------------------------------- displays

TStyleDisplay& TNxCustomGridControl::StyleDisplay(THeaderStyle Style) {
  // One display per style is made on first use and kept in FStyleDisplays. Its header and footer
  // custom draws are routed to the grid's events. Paint sets Canvas again each time.
  std::unique_ptr<TStyleDisplay>& display = FStyleDisplays[Style];
  if (!display) {
    display = NewStyleDisplay(Style, this);
    display->Canvas = &Canvas();
    display->HeaderCallback = [this](int Index, const RECT& Rect) {
      DoCustomDrawHeader(Index, Rect);
    };
    display->FooterCallback = [this](int Index, const RECT& Rect) {
      DoCustomDrawFooter(Index, Rect);
    };
  }
  return *display;
}

TStyleDisplay& TNxCustomGridControl::ActiveStyleDisplay() { return StyleDisplay(FHeaderStyle); }

void TNxCustomGridControl::DoCustomDrawHeader(int Index, const RECT& Rect) {
  if (OnCustomDrawHeader) OnCustomDrawHeader(this, Index, Rect);
}

void TNxCustomGridControl::DoCustomDrawFooter(int Index, const RECT& Rect) {
  if (OnCustomDrawFooter) OnCustomDrawFooter(this, Index, Rect);
}

void TNxCustomGridControl::SetIndicatorDrawingOptions(TDrawingOptions Value) {
  if (grid::StoreChanged(FIndicatorDrawingOptions, Value)) RefreshPart(gpIndicator);
}

void TNxCustomGridControl::SetSlideCaptionColor(TColor Value) {
  if (grid::StoreChanged(FSlideCaptionColor, Value)) Invalidate();
}

// ---------------------------------------------------------------------------- frame

void TNxCustomGridControl::Paint() {
  TCanvas& canvas = Canvas();
  // FPaintClip and FFocusedInPaint are set only for the length of Paint. Forget is declared after
  // clip, so it runs first and clears both before the saved clip is given back. Outside Paint,
  // ClipTo and ResetClip then do nothing.
  grid::ClipKeeper clip(canvas.Handle());
  FPaintClip = &clip;
  FFocusedInPaint = Focused();
  struct Forget {
    grid::ClipKeeper*& clip;
    std::optional<bool>& focused;
    ~Forget() {
      clip = nullptr;
      focused.reset();
    }
  } forget{FPaintClip, FFocusedInPaint};

  TStyleDisplay& display = ActiveStyleDisplay();
  display.Canvas = &canvas;
  // Themed drawing needs both the grid's visual-styles switch and active themes.
  display.Themed = FEnableVisualStyles && grid::ThemesActive();
  if (FGridStyle == gsReport) {
    PaintReport();
    PaintRightOfColumns();
  } else {
    PaintSlideView();
  }
  // The caption is drawn over the body only when no row is shown, after the rows are painted.
  if (GetShownRowCount() == 0) PaintCaption();
  if (OnPostDraw) OnPostDraw(this);
}

void TNxCustomGridControl::PaintReport() {
  // Rows are painted first, and then the header, input row and footer of each column over them.
  PaintRows();
  PaintColumnParts();
}

// The empty space right of the last column; with the themed header the header strip there
// continues the header's look.
void TNxCustomGridControl::PaintRightOfColumns() {
  // right is the screen x where the columns end. Nothing is painted when they fill the width.
  const int right = ColumnsLeft() + FColumns->TotalWidth() - HorzScrollPos();
  const int width = ClientWidth(), height = ClientHeight();
  if (right >= width) return;
  int top = 0;
  // The header strip is painted themed only with the automatic style under themes. Otherwise the
  // fill below covers it too.
  if ((FOptions & goHeader) && grid::ThemesActive() && FHeaderStyle == hsAuto) {
    ActiveStyleDisplay().PaintEmptyHeader({right, 0, width, FHeaderSize});
    top = FHeaderSize;
  }
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect({right, top, width, height});
}

RECT TNxCustomGridControl::GetCaptionRect() {
  const RECT body = GetBodyRect();
  // The rect starts 4 pixels under the body top and is one line of caption text high. It spans
  // from the body's left to the client width, moved left by the horizontal scroll.
  const int hpos = HorzScrollPos(), top = body.top + 4;
  const int height = grid::WideTextHeight(Canvas(), FCaption);
  return {body.left - hpos, top, ClientWidth() - hpos, top + height};
}

void TNxCustomGridControl::PaintCaption() {
  if (FCaption.empty()) return;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  RECT rect = GetCaptionRect();
  canvas.Brush().SetStyle(bsClear);
  // The clear brush keeps the text from filling its own background.
  canvas.TextRect(rect, FCaption,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  canvas.Brush().SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------- clipping

void TNxCustomGridControl::ClipTo(const RECT& Rect) {
  if (FPaintClip) FPaintClip->ClipTo(Rect);
}

void TNxCustomGridControl::ResetClip() {
  if (FPaintClip) FPaintClip->Restore();
}

void TNxCustomGridControl::ClipToBody(const RECT& Rect) {
  // The clip is widened by the line widths around the cell, so its own grid lines fall inside. The
  // bottom stops at the body, so a partial row cannot paint over the footer.
  RECT clip{Rect.left - FLineWidth[lkLeft3D], Rect.top - FLineWidth[lkTop3D],
            Rect.right + FLineWidth[lkRight], Rect.bottom + FLineWidth[lkBottom]};
  clip.bottom = std::min<int>(clip.bottom, GetBodyRect().bottom);
  ClipTo(clip);
}

// A cell's clip: a scrolled column never paints over the fixed ones.
void TNxCustomGridControl::ClipCell(RECT Rect, const TNxCustomColumn* Column) {
  // For a scrolled column the clip starts at the scrolling area's left.
  if (Column->Position() >= FFixedCols)
    Rect.left = std::max<int>(Rect.left, GetScrollingRect().left);
  ClipToBody(Rect);
}

bool TNxCustomGridControl::IsColumnInView(const TNxCustomColumn* Column) {
  if (!Column->Visible()) return false;
  const int left = Column->ScreenLeft(), right = left + Column->Width();
  // A scrolled column that lies wholly left of the scrolling area is out of view. Otherwise any
  // overlap with 0..ClientWidth counts, edges included.
  if (Column->Position() >= FFixedCols && right < GetScrollingRect().left) return false;
  return right >= 0 && left <= ClientWidth();
}

// ---------------------------------------------------------------------------- rows

void TNxCustomGridControl::PaintRows() {
  const RECT body = GetBodyRect();
  const int rows = RowCount();
  FLastPaintedRow = FTopRow;
  // Painting goes on until the body is filled, past RowCount if needed, with empty rows of
  // FRowSize. FLastPaintedRow steps with row, hidden rows included, because continue still runs
  // the increments.
  for (int row = FTopRow, top = body.top; top < body.bottom; ++row, ++FLastPaintedRow) {
    const bool exists = row < rows;
    if (exists && !GetRowShown(row)) continue;
    // A handler may answer a negative height: such a row takes no room.
    const int height = exists ? std::max(GetRowHeight(row), 0) : FRowSize;
    // With partial rows clipped, a row that would overflow the body gets only its background.
    const bool cut = exists && GetClipPartialRows() &&
                     top + FLineWidth[lkTop3D] + height + FLineWidth[lkBottom] > body.bottom;
    for (int p = 0; p < FColumns->Count(); ++p) {
      TNxCustomColumn* column = FColumns->PositionItem(p);
      if (!IsColumnInView(column)) continue;
      if (exists && !cut) PaintCell(column->Index(), row);
      else PaintCellBackgroundOnly(column->Index(), row);
    }
    if (FOptions & goIndicator) {
      // Selected marks only the current row, while highlighted also covers multi-selected rows.
      // Both are false while the input row holds the selection.
      const bool selected = exists && row == FSelectedRow && !FInputSelected;
      const bool highlighted =
          exists && !FInputSelected && (GetRowSelected(row) || row == FSelectedRow);
      PaintIndicatorCell(row, selected, highlighted);
    }
    top += height + FLineWidth[lkRowExtra];
  }
  // The full-row focus mark is painted once after all rows. Without goSelectFullRow, PaintCell
  // paints it per cell.
  if (FOptions & goSelectFullRow) PaintFocusRect();
}

void TNxCustomGridControl::PaintCell(int ACol, int ARow) {
  TNxCustomColumn* column = FColumns->Item(ACol);
  if (!column->Visible()) return;
  TCanvas& canvas = Canvas();
  RECT rect{};
  GetCellRect(ACol, ARow, rect);
  RECT clipBox;
  // A cell outside the clip box of this paint is skipped whole.
  GetClipBox(canvas.Handle(), &clipBox);
  if (!grid::RectsIntersect(rect, clipBox)) return;

  canvas.Font().Assign(*column->Font());
  TColor color = GetCellDrawColor(ACol, ARow);
  const bool highlighted = IsCellHighlighted(ACol, ARow);
  const TCellState state = CellStateOf(ACol, ARow);
  TColor gridColor = FGridLinesColor;
  // OnCellColoring may change the cell color and the line color. The sorted tint is applied after
  // it, and only to cells that are not highlighted.
  if (OnCellColoring) OnCellColoring(this, ACol, ARow, color, gridColor, state);
  if (column->Sorted() && !highlighted) {
    if (FSortedStyle == soDarker) color = Darker(color);
    if (FSortedStyle == soWhite) color = clWhite;
  }

  // The clip is set before the lines, so lines and content stay within this cell's band.
  ClipCell(rect, column);
  if ((FOptions & goGrid) && FGridStyle == gsReport) PaintGridLines(ACol, ARow, gridColor, rect);
  rect.left += FLineWidth[lkLeft3D];
  rect.right -= FLineWidth[lkRight];
  const TDrawingOptions drawing = column->DrawingOptions();
  // aoDontFillCells or doCustomOnly turn off the default fill, and OnDrawCellBackground can still
  // turn it off.
  bool defaultDrawing = !(FAppearanceOptions & aoDontFillCells) && drawing != doCustomOnly;
  if (OnDrawCellBackground) OnDrawCellBackground(this, ACol, ARow, rect, state, defaultDrawing);

  TColumnDisplay* display = column->Display();
  if (display) {
    display->Canvas = &canvas;
    // The display gets the inner rect before padding. The fill below then covers the padding, and
    // only the content is inset.
    display->Rect = rect;
    display->Highlighted = highlighted;
    PrepareColumnDisplay(ACol, ARow, display);
  }
  if (defaultDrawing) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(rect);
  }
  const bool selectedCell = ACol == FSelectedColumn && ARow == FSelectedRow;
  if (display) {
    display->Selected = selectedCell;
    display->Rect.left += column->Padding();
    display->Rect.right -= column->Padding();
    // Content is painted only for doNormal or doCustom, on a cell that is not hidden, and when
    // PrepareCellCanvas agrees.
    if ((drawing == doNormal || drawing == doCustom) && !IsCellHidden(ACol, ARow) &&
        PrepareCellCanvas(ACol, ARow, state))
      display->PaintContent();
    if (FAppearanceOptions & aoHintMarks) {
      std::wstring hint;
      GetCellHint(ACol, ARow, hint);
      if (!hint.empty()) display->DrawHintMark();
    }
  }
  // Every mode but doNormal calls the custom draw with the unpadded inner rect.
  if (drawing != doNormal && OnCustomDrawCell) OnCustomDrawCell(this, ACol, ARow, rect, state);
  if (!(FOptions & goSelectFullRow) && ACol == FSelectedColumn && ARow == FocusRow())
    PaintFocusRect();
  // Gives back the clip the paint started with, so the next cell starts clean.
  ResetClip();
}

void TNxCustomGridControl::PaintCellBackgroundOnly(int ACol, int ARow) {
  TNxCustomColumn* column = FColumns->Item(ACol);
  if (!column->Visible()) return;
  RECT rect{};
  GetCellRect(ACol, ARow, rect);
  // Empty cells take the grid's own color, not the cell's draw color, and have the state csEmpty.
  TColor color = Color();
  if ((FAppearanceOptions & aoIndicateSortedColumn) && column->Sorted()) color = Darker(color);
  // Under the active-row styles the lines end with the rows.
  TColor gridColor = FGridLinesStyle == lsActiveRows || FGridLinesStyle == lsActiveHorzOnly
                         ? color
                         : FGridLinesColor;
  ClipCell(rect, column);
  if (OnCellColoring) OnCellColoring(this, ACol, ARow, color, gridColor, csEmpty);
  // Unlike PaintCell, lines are drawn here in either grid style whenever goGrid is set.
  if (FOptions & goGrid) PaintGridLines(ACol, ARow, gridColor, rect);
  rect.left += FLineWidth[lkLeft3D];
  rect.right -= FLineWidth[lkRight];
  bool defaultDrawing = true;
  if (OnDrawCellBackground) OnDrawCellBackground(this, ACol, ARow, rect, csEmpty, defaultDrawing);
  if (defaultDrawing) {
    Canvas().Brush().SetStyle(bsSolid);
    Canvas().Brush().SetColor(color);
    Canvas().FillRect(rect);
  }
  ResetClip();
}

// Lines run from point to point, the first point included and the last left out.
void TNxCustomGridControl::PaintGridLines(int ACol, int ARow, TColor Color, const RECT& Rect) {
  TCanvas& canvas = Canvas();
  auto line = [&](int x1, int y1, int x2, int y2, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  const bool framed = FGridLinesStyle == lsFramed;
  const int l = Rect.left, t = Rect.top, r = Rect.right, b = Rect.bottom;
  // With lsFramed the bottom line of the last row is black. The lines run to r+1 and b+1, so the
  // corner pixels r and b are reached.
  if (FLineWidth[lkBottom] > 0)
    line(l, b, r + 1, b, framed && ARow == RowCount() - 1 ? clBlack : Color);
  // The top and left 3D lines sit one pixel outside the rect, in the highlight color.
  if (FLineWidth[lkTop3D] > 0) line(l, t - 1, r + 1, t - 1, clBtnHighlight);
  if (FLineWidth[lkLeft3D] > 0) line(l, t - 1, l, b + 1, clBtnHighlight);
  if (FLineWidth[lkRight] > 0) {
    TNxCustomColumn* column = FColumns->Item(ACol);
    const bool lastColumn = column->VisibleIndex() == FColumns->VisibleCount() - 1;
    const bool black = framed && lastColumn && ARow < RowCount();
    // The right line is at r-1. With lsFramed the last visible column's right line is black for
    // real rows only.
    line(r - 1, t - 1, r - 1, b + 1, black ? clBlack : Color);
  }
}

// Without a selected row the mark stands on the row the first key will select: a user who
// tabbed into the list sees that the keys now act on it.
bool TNxCustomGridControl::FocusMarkRect(RECT& Rect) {
  const int row = FocusRow();
  // No mark is shown for an invalid column or row, or for a row scrolled above TopRow.
  if (!FColumns->ValidIndex(FSelectedColumn) || !IsValidRow(row) || row < FTopRow) return false;
  if (FInputSelected || !Focused() || (FAppearanceOptions & aoHideFocus)) return false;
  if (RowBelowBody(row)) return false;  // and far below, a long walk to measure it
  GetCellRect(FSelectedColumn, row, Rect);
  const RECT body = GetBodyRect();
  if (FOptions & goSelectFullRow) {
    const int left = ColumnsLeft() - HorzScrollPos();
    // The full-row band spans all columns, from their scrolled left (clamped to the body's left)
    // to their total width.
    Rect.left = std::max<int>(left, body.left);
    Rect.right = left + FColumns->TotalWidth();
  }
  Rect.left += FLineWidth[lkLeft3D];
  Rect.right -= FLineWidth[lkRight];
  return grid::RectsIntersect(Rect, body);
}

void TNxCustomGridControl::PaintFocusRect() {
  RECT rect{};
  if (!FocusMarkRect(rect)) return;
  // What of it the screen shows, for the scrolls that move it.
  const RECT client = ClientRect();
  // FMarkRect is updated only when part of the mark is visible, and keeps its earlier value
  // otherwise.
  if (RectVisible(Canvas().Handle(), &rect)) IntersectRect(&FMarkRect, &rect, &client);
  const bool band = (FOptions & goSelectFullRow) != 0;
  // The band's clip takes in the row's lines and stops at the body's bottom.
  if (band) ClipToBody(rect);
  grid::DrawFocus(Canvas(), rect, (FAppearanceOptions & aoAlphaBlendedSelection) != 0);
  if (band) ResetClip();
}

void TNxCustomGridControl::PaintIndicatorCell(int Row, bool Selected, bool Highlighted) {
  const int top = GetRowTop(Row);
  // Rows past RowCount use FRowSize, as in PaintRows. The rect takes in the row's top and bottom
  // lines, and its clip stops at the body's bottom.
  const int height = Row < RowCount() ? std::max(GetRowHeight(Row), 0) : FRowSize;
  const RECT rect{0, top - FLineWidth[lkTop3D], kIndicatorWidth,
                  top + height + FLineWidth[lkBottom]};
  ClipTo({rect.left, rect.top, rect.right, std::min<int>(rect.bottom, GetBodyRect().bottom)});
  TStyleDisplay& display = ActiveStyleDisplay();
  const TDrawingOptions drawing = FIndicatorDrawingOptions;
  // doNormal paints background and content. doBackgroundOnly paints only background. doCustom
  // paints content and calls the event. Any other mode leaves everything to OnCustomDrawIndicator.
  if (drawing == doNormal || drawing == doBackgroundOnly)
    display.PaintIndicatorCell(rect, Row, Selected, Highlighted);
  if (drawing == doNormal || drawing == doCustom)
    display.PaintIndicatorContent(rect, Selected, Highlighted);
  if (drawing != doNormal && OnCustomDrawIndicator)
    OnCustomDrawIndicator(this, Row, rect, Selected, Highlighted);
  ResetClip();
}

// ---------------------------------------------------------------------------- column parts

void TNxCustomGridControl::PaintColumnParts() {
  TCanvas& canvas = Canvas();
  TStyleDisplay& display = ActiveStyleDisplay();
  const RECT client = ClientRect(), scrolling = GetScrollingRect();
  const bool lines = (FOptions & goGrid) != 0;
  // A scrolled column's parts are clipped at the scrolling area's left, so they never cover the
  // fixed columns.
  auto clipPart = [&](RECT part, bool scrolled) {
    if (scrolled) part.left = std::max(part.left, scrolling.left);
    ClipTo(part);
  };
  for (int p = 0; p < FColumns->Count(); ++p) {
    TNxCustomColumn* column = FColumns->PositionItem(p);
    // Stops at the first visible column whose left is past the client's right edge.
    if (column->Visible() && column->ScreenLeft() > client.right) break;
    if (!IsColumnInView(column)) continue;
    const bool scrolled = column->Position() >= FFixedCols;
    RECT part{};
    if (FOptions & goHeader) {
      column->GetPartRect(1, part);
      clipPart(part, scrolled);
      canvas.Font().Assign(Font());
      display.PaintHeaderCell(column, part);
    }
    if (FOptions & goInput) {
      column->GetPartRect(4, part);
      clipPart(part, scrolled);
      canvas.Font().Assign(Font());
      display.PaintInputCell(column, part, Focused(), FInputSelected, lines);
    }
    if (FOptions & goFooter) {
      column->GetPartRect(0, part);
      clipPart(part, scrolled);
      canvas.Font().Assign(Font());
      display.PaintFooterCell(column, part, lines);
    }
    // The clip is given back after each column's parts.
    ResetClip();
  }

  const int bandLeft = ColumnsLeft() - HorzScrollPos();
  if (FOptions & goInput) {
    const RECT input = GetInputRect();
    // The input row's band is the 6 pixels above its bottom and the footer's is the 4 pixels at
    // its top. Both start at the columns' scrolled left, and the corners fill the indicator
    // column.
    display.PaintBand({bandLeft, input.bottom - 6, input.right, input.bottom});
    if (FOptions & goIndicator)
      display.PaintCorner({0, input.top, kIndicatorWidth, input.bottom}, 0);
  }
  if (FOptions & goFooter) {
    const RECT footer = GetFooterRect();
    display.PaintBand({bandLeft, footer.top, footer.right, footer.top + 4});
    if (FOptions & goIndicator)
      display.PaintCorner({0, footer.top, kIndicatorWidth, footer.bottom}, 1);
  }
  if ((FOptions & goHeader) && (FOptions & goIndicator))
    display.PaintCorner({0, 0, kIndicatorWidth, FHeaderSize}, 0);
}

// ---------------------------------------------------------------------------- slides

void TNxCustomGridControl::PaintSlideView() {
  PaintSlideHeader();
  PaintSlides();
}

void TNxCustomGridControl::PaintSlideHeader() {
  if (!(FOptions & goHeader)) return;
  // The strip right of the last header is filled to the client width, themed under the automatic
  // style and plain otherwise.
  const int right = PaintHeaders(), width = ClientWidth();
  if (right < width) {
    const RECT rest{right, 0, width, FHeaderSize};
    if (grid::ThemesActive() && FHeaderStyle == hsAuto) {
      ActiveStyleDisplay().PaintEmptyHeader(rest);
    } else {
      Canvas().Brush().SetStyle(bsSolid);
      Canvas().Brush().SetColor(Color());
      Canvas().FillRect(rest);
    }
  }
  if (FOptions & goIndicator)
    ActiveStyleDisplay().PaintCorner({0, 0, kIndicatorWidth, FHeaderSize}, 0);
}

int TNxCustomGridControl::PaintHeaders() {
  TStyleDisplay& display = ActiveStyleDisplay();
  const int width = ClientWidth();
  // Headers are laid end to end from the body's left, less the scroll. The loop stops once x
  // reaches the client width, and the returned x is where the last painted header ends.
  int x = GetBodyRect().left - HorzScrollPos();
  for (int p = 0; p < FColumns->Count() && x < width; ++p) {
    TNxCustomColumn* column = FColumns->PositionItem(p);
    if (!column->Visible()) continue;
    const RECT rect{x, 0, x + column->Width(), FHeaderSize};
    ClipTo(rect);
    Canvas().Font().Assign(Font());
    display.PaintHeaderCell(column, rect);
    x = rect.right;
  }
  ResetClip();
  return x;
}

void TNxCustomGridControl::PaintSlides() {
  TCanvas& canvas = Canvas();
  const RECT body = GetBodyRect();
  const int width = ClientWidth(), height = ClientHeight(), rows = RowCount();
  auto line = [&](int y, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.MoveTo(0, y);
    canvas.LineTo(width, y);
  };
  const bool focused = Focused();
  FLastPaintedRow = FTopRow;
  int top = body.top;
  // Each shown row gets its top line, then a box FSlideSize plus the bottom line high. With top
  // 20, lines of 1 and slide 60, the box covers y 21..81, a grid line is drawn at 81 and the next
  // row starts at 82.
  for (int row = FTopRow; row < rows && top <= height; ++row, ++FLastPaintedRow) {
    if (!GetRowShown(row)) continue;
    top += FLineWidth[lkTop3D];
    const RECT slide{0, top, width, top + FSlideSize + FLineWidth[lkBottom]};
    // With partial rows clipped, painting stops at the first box that overflows the body, and the
    // fill below starts from that box's top.
    if (GetClipPartialRows() && slide.bottom > body.bottom) break;
    if (FAppearanceOptions & ao3DGridLines) line(top - 1, Color());
    TColor color = Color(), gridColor = FGridLinesColor;
    // Selected rows take the slide selection color while focused and the button face color
    // otherwise, unless soHideSelection is set.
    if (GetRowSelected(row) && !(FSlidesOptions & soHideSelection))
      color = focused ? FSlideSelectionColor : clBtnFace;
    TSlideState state = 0;
    if (row == FSelectedRow) state = stSelected | ((FSlidesOptions & soFrame) ? stFocused : 0);
    // The event can change the box color, the line color and the state.
    if (OnSlideColoring) OnSlideColoring(this, row, color, gridColor, state);
    // The box fill is clipped at the body's bottom.
    ClipTo({slide.left, slide.top, slide.right, std::min(slide.bottom, body.bottom)});
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(slide);
    ResetClip();
    for (int col = 0; col < FColumns->Count(); ++col) {
      if (!FColumns->Item(col)->Visible()) continue;
      PaintCell(col, row);
      PaintSlideCaption(col, row);
    }
    // The focus frame is two nested one-pixel frames in the brush color, 1 and 2 pixels inside the
    // box.
    if (state & stFocused) {
      canvas.Brush().SetColor(focused ? FSelectionColor : FInactiveSelectionColor);
      canvas.FrameRect({slide.left + 1, slide.top + 1, slide.right - 1, slide.bottom - 2});
      canvas.FrameRect({slide.left + 2, slide.top + 2, slide.right - 2, slide.bottom - 3});
    }
    top += FLineWidth[lkBottom] + FSlideSize;
    if (FOptions & goGrid) line(top - 1, gridColor);
  }
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  // The space below the last box is filled with the grid color.
  canvas.FillRect({0, top, width, height});
}

void TNxCustomGridControl::PaintSlideCaption(int ACol, int Row) {
  TNxCustomColumn* column = FColumns->Item(ACol);
  // Empty captions draw nothing. The caption uses the column font with its style cleared and the
  // slide caption color.
  if (column->SlideCaption().empty()) return;
  RECT box{};
  GetCellRect(ACol, Row, box);
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(*column->Font());
  canvas.Font().SetStyle(0);
  canvas.Font().SetColor(FSlideCaptionColor);
  const std::wstring caption = efir::text::fromAnsi(column->SlideCaption());
  RECT rect;
  // A left caption runs from x 0 to 2 pixels left of the cell. Otherwise the caption sits one text
  // line above the cell, from 2 pixels in to the client's right.
  if (column->SlideCaptionLocation() == clLeft) {
    rect = {0, box.top, box.left - 2, box.bottom};
  } else {
    const int height = grid::WideTextHeight(canvas, caption);
    rect = {box.left + 2, box.top - 2 - height, ClientWidth(), box.top - 2};
  }
  ClipToBody(rect);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect(rect, caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  canvas.Brush().SetStyle(bsSolid);
  ResetClip();
}

// ---------------------------------------------------------------------------- border

void TNxCustomGridControl::UpdateBorder() {
  // Only a windowed grid with a single border is framed. The window rect is moved to start at 0,0,
  // the frame DC's own coordinates.
  if (!HandleAllocated() || FBorderStyle != bsSingle) return;
  RECT window;
  GetWindowRect(Handle(), &window);
  OffsetRect(&window, -window.left, -window.top);
  if (FHeaderStyle == hsOffice2007 || FHeaderStyle == hsOffice2010) {
    WindowFrameDC dc(Handle());
    efir::gdi::Object<HBRUSH> brush(CreateSolidBrush(ColorToRGB(grid::GetSchemeColor(2))));
    // The Office styles get a plain one-pixel frame in a scheme color.
    FrameRect(dc.get(), &window, brush.get());
    return;
  }
  if (!grid::ThemesActive() || !FEnableVisualStyles) return;  // the plain client edge stays
  WindowFrameDC dc(Handle());
  // Everything but the outer one-pixel ring is excluded, so the listview theme part paints only
  // the border.
  ExcludeClipRect(dc.get(), window.left + 1, window.top + 1, window.right - 1, window.bottom - 1);
  grid::DrawThemePart(Handle(), dc.get(), window, 0, 1, L"listview");
}
