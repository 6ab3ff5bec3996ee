/*
 * Shared behaviour of the grid control, under which derived grids such as the data grid supply the
 * rows and cells. The constructor binds the column collection to the grid, and the destructor and
 * BeforeDestruction unbind it; column notices come back through ColumnChanged and the ColumnsData
 * handlers. Colour and highlight answers are built from the column's colour and font, the option
 * flags and the selection fields. The Refresh helpers turn a cell, row, column, slide or grid part
 * into a client rectangle and invalidate it. Property writers return early on an unchanged value,
 * then repaint, re-lay the columns or move the editor.
 */
#include "grid/control/grid_control.h"

#include <algorithm>

#include "framework/core/text_encoding.h"
#include "grid/columns/style_displays.h"

// ---------------------------------------------------------------------------- life

TNxCustomGridControl::TNxCustomGridControl(TComponent* AOwner)
    : TNxScrollControl(AOwner), FColumns(std::make_unique<TNxColumns>()) {
  // Nothing can add a column before the constructor returns, so no notice reaches a
  // half-built grid; binding here means columns added by a window's layout find the grid.
  FColumns->SetGrid(this);
  SetTabStop(true);
  // A default size for a grid created without explicit bounds; the window's layout or the caller
  // replaces it.
  SetBounds(0, 0, 250, 150);
}

TNxCustomGridControl::~TNxCustomGridControl() {
  // Freeing the columns must not call back into a grid that is already half gone.
  FColumns->SetGrid(nullptr);
  // The editor is forgotten rather than ended, since the grid can no longer take part in ending an
  // edit.
  ForgetEditor();
}

void TNxCustomGridControl::BeforeDestruction() {
  FColumns->SetGrid(nullptr);
  ForgetEditor();
  // The remembered sorted column is dropped so nothing reads a column freed with the collection.
  FLastSortedColumn = nullptr;
  TNxScrollControl::BeforeDestruction();
}

bool TNxCustomGridControl::Focused() {
  // While a paint is running, FFocusedInPaint can pin the answer, so every cell of one paint sees
  // the same focus state.
  if (FFocusedInPaint) return *FFocusedInPaint;
  // Focus counts as the grid's own when its window has it, or when the in-place editor has it.
  return (HandleAllocated() && GetFocus() == Handle()) || EditorHasFocus();
}

void TNxCustomGridControl::CreateParams(TCreateParams& Params) {
  TNxScrollControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  else Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  // Without CS_HREDRAW and CS_VREDRAW, a resize does not invalidate the whole window; the grid
  // repaints only what it invalidates itself.
  Params.ClassStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// Entering the grid repaints its indicator; leaving it ends an edit with the text kept
// (the grid's own editor taking the focus is no leaving).
void TNxCustomGridControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      TNxScrollControl::WndProc(Message);
      RefreshPart(gpIndicator);
      return;
    case WM_NCPAINT:  // the frame first, then the header style's border over it
      TNxScrollControl::WndProc(Message);
      UpdateBorder();
      return;
    case WM_KILLFOCUS:
      // For WM_KILLFOCUS, WParam is the window getting the focus. An edit is applied and ended
      // only when that window is not a child of the grid, as the grid's own editor is.
      if ((FState & (kEditingCell | kEditingInput)) &&
          !IsChild(Handle(), reinterpret_cast<HWND>(Message.WParam))) {
        ApplyEdit();
        EndEdit();
      }
      break;
  }
  TNxScrollControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- neutral answers

bool TNxCustomGridControl::CanSelectCell(int, int) { return true; }

TColor TNxCustomGridControl::GetCellColor(int ACol, int) {
  // A column index outside the collection falls back to the grid's own colour.
  return FColumns->ValidIndex(ACol) ? FColumns->Item(ACol)->Color() : Color();
}

void TNxCustomGridControl::GetCellHint(int ACol, int ARow, std::wstring& Hint) {
  DoCellHint(ACol, ARow, Hint);
}

int TNxCustomGridControl::GetHorzScrollExtent() {
  // For example, columns 600 wide in a 500-wide client without the indicator give 100; columns of
  // 400 give 0, since the extent never goes below zero.
  int extent = FColumns->TotalWidth() + (FOptions & goIndicator ? kIndicatorWidth : 0);
  return std::max(extent - ClientWidth(), 0);
}

int TNxCustomGridControl::GetRowHeight(int) { return FRowSize; }

int TNxCustomGridControl::GetSelectedCount() {
  int count = 0;
  for (int i = 0; i < RowCount(); ++i)
    if (GetRowSelected(i)) ++count;
  return count;
}

int TNxCustomGridControl::GetVisibleRowCount() {
  if (RowCount() == 0 || FColumns->Count() == 0) return 0;
  return GetShownRowCount();
}

bool TNxCustomGridControl::IsCellHidden(int ACol, int ARow) {
  bool showing = true;
  if (OnCellShowing) OnCellShowing(this, ACol, ARow, showing);
  return !showing;
}

void TNxCustomGridControl::ExportToBuffer(char Delimiter, std::string& Buffer) {
  // The buffer is restarted with one leading delimiter, and cells follow row by row.
  Buffer.assign(1, Delimiter);
  const int rows = RowCount(), cols = FColumns->Count();
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      // Each cell's text is converted to an ANSI string before it is appended.
      std::string text = efir::text::toAnsi(GetCellText(col, row));
      // A '%' goes before each "\r\n" inside a cell. For "a\r\nb" the pair is found at 1 and
      // becomes "a%\r\nb"; the next search starts at 4, past the pair that just moved to 2.
      for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 3))
        text.insert(at, 1, '%');
      Buffer += text;
      // No delimiter or line end follows the very last cell; every other cell gets a delimiter,
      // and the last cell of each row also gets "\r\n".
      if (row == rows - 1 && col == cols - 1) break;
      Buffer += Delimiter;
      if (col == cols - 1) Buffer += "\r\n";
    }
  }
}

bool TNxCustomGridControl::PrepareCellCanvas(int ACol, int ARow, TCellState CellState) {
  TFont& font = Canvas().Font();
  if (FColumns->ValidIndex(ACol)) font.Assign(*FColumns->Item(ACol)->Font());
  // A disabled grid paints all text in the system grey, whatever the column or selection asks for.
  font.SetColor(Enabled() ? GetCellTextColor(ACol, ARow) : clGrayText);
  if (CellState & csBoldTextSelection) font.SetStyle(font.Style() | fsBold);
  // False: the base class has prepared the canvas but leaves the drawing to the caller.
  return false;
}

bool TNxCustomGridControl::AcceptRowMove(int FromPos, int ToPos) {
  bool accept = true;
  if (OnRowMove) OnRowMove(this, FromPos, ToPos, accept);
  return accept;
}

bool TNxCustomGridControl::AcceptCalculateRow(int Index) {
  bool accept = true;
  if (OnCalculateRow) OnCalculateRow(this, Index, accept);
  return accept;
}

// ---------------------------------------------------------------------------- colours

void TNxCustomGridControl::UpdateLineWidths() {
  // Widths are rebuilt from zero, so without goGrid every line width, and with it the row extra,
  // is 0.
  std::fill(std::begin(FLineWidth), std::end(FLineWidth), 0);
  if (FOptions & goGrid) {
    bool threeD = (FAppearanceOptions & ao3DGridLines) != 0;
    // Vertical lines, the right one and the 3D left one, are dropped only by the two
    // horizontal-only styles.
    if (FGridLinesStyle != lsHorizontalOnly && FGridLinesStyle != lsActiveHorzOnly) {
      FLineWidth[lkRight] = 1;
      if (threeD) FLineWidth[lkLeft3D] = 1;
    }
    if (FGridLinesStyle != lsVerticalOnly) {
      FLineWidth[lkBottom] = 1;
      if (threeD) FLineWidth[lkTop3D] = 1;
    }
  }
  // The row extra is what each row adds beyond its own height: 2 with 3D horizontal lines, 1 with
  // plain ones, 0 with none.
  FLineWidth[lkRowExtra] = FLineWidth[lkTop3D] + FLineWidth[lkBottom];
}

bool TNxCustomGridControl::IsCellHighlighted(int ACol, int ARow) {
  // The checks run in order, and any one of them can rule out highlighting before the selection is
  // looked at.
  if (FGridStyle == gsSlides && !(FAppearanceOptions & aoHighlightSlideCells)) return false;
  if (FInputSelected) return false;
  if (FColumns->ValidIndex(ACol) && (FColumns->Item(ACol)->Options() & coDontHighlight))
    return false;
  if (!Focused() && (FAppearanceOptions & aoHideSelection)) return false;
  bool editing = IsEditing() && FEditingCell.x == ACol && FEditingCell.y == ARow;
  bool selectedCell = ACol == FSelectedColumn && ARow == FSelectedRow;
  // In full-row mode every selected row is highlighted. The selected cell itself is left plain
  // when aoIndicateSelectedCell is set, or while it is being edited.
  if (FOptions & goSelectFullRow) {
    if (!IsValidRow(ARow) || !GetRowSelected(ARow)) return false;
    if (!selectedCell) return true;
    if (FAppearanceOptions & aoIndicateSelectedCell) return false;
    return !editing;
  }
  // Outside full-row mode only the selected cell is highlighted, and not while its editor is open.
  return selectedCell && !editing;
}

namespace {

// Each channel of `color` weighted by `weight`/256, the rest from `other`.
TColor Blend(TColor color, TColor other, int weight) {
  COLORREF a = ColorToRGB(color), b = ColorToRGB(other);
  auto channel = [&](int shift) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    // With weight 64, a channel of 255 over 0 gives (255*64 + 0 + 128)/256 = 64: a quarter of the
    // first colour. The +128 rounds to the nearest value.
    return ((ca * weight + cb * (256 - weight) + 128) / 256) << shift;
  };
  return static_cast<TColor>(channel(0) | channel(8) | channel(16));
}

}  // namespace

TColor TNxCustomGridControl::GetCellDrawColor(int ACol, int ARow) {
  TColor color = GetCellColor(ACol, ARow);
  if ((FAppearanceOptions & aoIndicateSortedColumn) && FColumns->ValidIndex(ACol) &&
      FColumns->Item(ACol)->Sorted()) {
    COLORREF c = ColorToRGB(color);
    // Each channel is scaled by 245/256 to shade the sorted column; 255 becomes 244 and 100
    // becomes 95.
    auto darker = [&](int shift) { return (((c >> shift) & 0xFF) * 245 / 256) << shift; };
    color = static_cast<TColor>(darker(0) | darker(8) | darker(16));
  }
  if (!IsCellHighlighted(ACol, ARow)) return color;
  // An unfocused grid shows the highlight in the inactive selection colour, ignoring the blend and
  // the normal selection colour.
  if (!Focused()) return FInactiveSelectionColor;
  if (FAppearanceOptions & aoAlphaBlendedSelection)
    return Blend(static_cast<TColor>(GetSysColor(COLOR_HIGHLIGHT)), color, 64);
  return FSelectionColor;
}

TColor TNxCustomGridControl::GetCellTextColor(int ACol, int ARow) {
  // The highlighted text colour applies only while the grid has focus; an unfocused highlight
  // keeps the column font's colour.
  if (IsCellHighlighted(ACol, ARow) && Focused()) return FHighlightedTextColor;
  return FColumns->ValidIndex(ACol) ? FColumns->Item(ACol)->Font()->Color() : Font().Color();
}

TCellState TNxCustomGridControl::CellStateOf(int ACol, int ARow) {
  TCellState state = 0;
  if (IsCellHighlighted(ACol, ARow)) {
    state |= csSelected;
    if (FAppearanceOptions & aoBoldTextSelection) state |= csBoldTextSelection;
  }
  // csFocused marks the grid as focused for every cell, not just for the selected one; each cell's
  // painter decides what to draw with it.
  if (Focused() && !(FAppearanceOptions & aoHideFocus)) state |= csFocused;
  return state;
}

// ---------------------------------------------------------------------------- rows

void TNxCustomGridControl::ClearRows() {
  FTopRow = 0;
  FSelectedColumn = 0;
  // -1 means no row is selected, and IsValidRow rejects it. The selected column is reset to the
  // first.
  FSelectedRow = -1;
  EndEdit();
}

void TNxCustomGridControl::DeleteRow(int) { EndEdit(); }

void TNxCustomGridControl::InsertRow(int Index) {
  EndEdit();
  // A row inserted above the first shown row pulls that row index up to it.
  FFirstShownRow = std::min(FFirstShownRow, Index);
  // With the view scrolled to the very top, the top row follows the first shown row so the new row
  // appears in view.
  if (VertScrollBar().Position() == 0) FTopRow = FFirstShownRow;
}

void TNxCustomGridControl::MoveRow(int, int) {
  Invalidate();
  EndEdit();
}

void TNxCustomGridControl::DeselectAllRows() {
  for (int i = 0; i < RowCount(); ++i)
    if (GetRowSelected(i)) SetRowSelected(i, false);
}

void TNxCustomGridControl::SetRowVisible(int Index, bool Visible) {
  if (Visible) {
    // Showing a row only widens the first and last shown range, so the range never has to be
    // searched.
    FFirstShownRow = std::min(FFirstShownRow, Index);
    FLastShownRow = std::max(FLastShownRow, Index);
    return;
  }
  // Hiding a row searches for a new first shown row only when the hidden row was the first, while
  // the last shown row is always searched again from its current value down.
  if (Index == FFirstShownRow) FFirstShownRow = FirstShownFrom(Index);
  FLastShownRow = LastShownUpTo(FLastShownRow);
}

int TNxCustomGridControl::FirstShownFrom(int Index) {
  for (int i = std::max(Index, 0); i < RowCount(); ++i)
    if (GetRowShown(i)) return i;
  // When no row from Index on is shown, Index itself comes back, so the field keeps pointing at
  // the hidden row.
  return Index;
}

int TNxCustomGridControl::LastShownUpTo(int Index) {
  for (int i = std::min(Index, RowCount() - 1); i >= 0; --i)
    if (GetRowShown(i)) return i;
  return Index;
}

void TNxCustomGridControl::SetRowSize(int Value) {
  // Zero, negative and unchanged sizes are ignored. A new size repaints the body, input row and
  // indicator and moves the editor to the new cell rectangle.
  if (Value <= 0 || Value == FRowSize) return;
  FRowSize = Value;
  RefreshPart(gpBody);
  RefreshPart(gpInput);
  RefreshPart(gpIndicator);
  ShowEditor();
}

void TNxCustomGridControl::DoChangeRowHeight(int Index, int Height) {
  if (OnChangeRowHeight) OnChangeRowHeight(this, Index, Height);
}

void TNxCustomGridControl::SortColumn(TNxCustomColumn* Column, bool /*Ascending: for the grid that moves the rows*/) {
  // Columns without coCanSort are ignored, and no sort event is raised for them.
  if (!Column || !(Column->Options() & coCanSort)) return;
  EndEdit();
  FLastSortedColumn = Column;
  // The event tells the column's own direction, the one its header shows; the rows then follow
  // the direction asked for, which every caller takes from that same setting.
  DoSortColumn(Column->Index(), Column->SortKind() == skAscending);
}

// ---------------------------------------------------------------------------- events

void TNxCustomGridControl::DoBeforeSelect(int ACol, int ARow, bool& Accept) {
  if (OnBeforeSelect) OnBeforeSelect(this, ACol, ARow, Accept);
}

void TNxCustomGridControl::DoSelectCell(int ACol, int ARow) {
  if (OnSelectCell) OnSelectCell(this, ACol, ARow);
}

void TNxCustomGridControl::DoDeselectCell(int ACol, int ARow) {
  if (OnDeselectCell) OnDeselectCell(this, ACol, ARow);
}

void TNxCustomGridControl::DoChange(int ACol, int ARow) {
  if (OnChange) OnChange(this, ACol, ARow);
}

void TNxCustomGridControl::DoDataChange(TDataChange Kind, int Index) {
  if (OnDataChange) OnDataChange(this, Kind, Index);
}

void TNxCustomGridControl::DoSortColumn(int ACol, bool Ascending) {
  if (OnSortColumn) OnSortColumn(this, ACol, Ascending);
}

void TNxCustomGridControl::DoAfterSort(int ACol) {
  if (OnAfterSort) OnAfterSort(this, ACol);
}

void TNxCustomGridControl::DoCellHint(int ACol, int ARow, std::wstring& Value) {
  if (OnCellHint) OnCellHint(this, ACol, ARow, Value);
}

void TNxCustomGridControl::DoMeasuringRowHeight(int Index, int& Height) {
  if (OnMeasuringRowHeight) OnMeasuringRowHeight(this, Index, Height);
}

// ---------------------------------------------------------------------------- invalidation

void TNxCustomGridControl::RefreshRect(const RECT& Rect) {
  // Invalidations before the window exists are dropped; the first paint draws everything anyway.
  if (HandleAllocated()) InvalidateRect(Handle(), &Rect, FALSE);
}

void TNxCustomGridControl::BeginUpdate() { ++FUpdateCount; }

void TNxCustomGridControl::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes negative.
  if (FUpdateCount == 0) return;
  // Only the outermost EndUpdate repaints all four parts and updates the vertical scroll bar;
  // nested pairs do nothing on their own.
  if (--FUpdateCount > 0) return;
  RefreshPart(gpBody);
  RefreshPart(gpHeader);
  RefreshPart(gpFooter);
  RefreshPart(gpIndicator);
  UpdateVertScrollBar();
}

void TNxCustomGridControl::RefreshPart(TGridPart Part) {
  switch (Part) {
    case gpBody: RefreshRect(GetBodyRect()); break;
    // A part whose option flag is off has no area, so nothing is invalidated for it.
    case gpFooter: if (FOptions & goFooter) RefreshRect(GetFooterRect()); break;
    case gpHeader: if (FOptions & goHeader) RefreshRect(GetHeaderRect()); break;
    case gpIndicator: if (FOptions & goIndicator) RefreshRect(GetIndicatorRect()); break;
    case gpInput: if (FOptions & goInput) RefreshRect(GetInputRect()); break;
  }
}

// A row below the view needs no refresh: filling a long list cell by cell must not measure
// its way down to every new row.
void TNxCustomGridControl::RefreshCell(int ACol, int ARow) {
  if (!IsValidCell(ACol, ARow) || RowBelowBody(ARow)) return;
  RECT r{};
  GetCellRect(ACol, ARow, r);
  // The rectangle grows by the bottom line width on the right and at the bottom, so the cell's
  // grid lines are painted again too.
  r.right += FLineWidth[lkBottom];
  r.bottom += FLineWidth[lkBottom];
  RefreshRect(r);
}

void TNxCustomGridControl::RefreshColumn(TNxCustomColumn* Column, int Part) {
  if (IsUpdating() || !Column) return;
  int left = Column->ScreenLeft();
  // The column's band runs the full client height from its screen left. The chosen part then
  // narrows it vertically, and a Part that matches none of the cases keeps the full height.
  RECT band{left, 0, left + Column->Width(), ClientHeight()};
  RECT part = band;
  switch (Part) {
    case gpBody: part = GetBodyRect(); break;
    case gpFooter: part = GetFooterRect(); break;
    case gpHeader: part = GetHeaderRect(); break;
    case gpIndicator: part = GetIndicatorRect(); break;
    case gpInput: part = GetInputRect(); break;
  }
  band.top = part.top;
  band.bottom = part.bottom;
  RefreshRect(band);
}

void TNxCustomGridControl::RefreshColumnAll(TNxCustomColumn*) { Invalidate(); }

void TNxCustomGridControl::RefreshRows(int From, int To) {
  // The two rows may come in either order; the range is swapped so From is the upper one.
  if (From > To) std::swap(From, To);
  RECT body = GetBodyRect();
  int top = FGridStyle == gsSlides ? GetSlideTop(From) : GetRowTop(From);
  // In slide layout the range ends a slide height below the last slide's top. In the report layout
  // it ends below the last row's extent plus its grid lines.
  int bottom = FGridStyle == gsSlides ? GetSlideTop(To) + FSlideSize
                                      : GetRowTop(To) + RowExtent(To) + FLineWidth[lkRowExtra];
  RefreshRect({0, top, body.right, bottom});
}

void TNxCustomGridControl::RefreshRow(int Row, bool FrameOnly) {
  // Rows above the top row or below the last painted row are off the screen and are skipped.
  if (!IsValidRow(Row) || Row < FTopRow || Row > FLastPaintedRow || !HandleAllocated()) return;
  RECT band = GetRowRect(Row);
  RefreshRect(band);
  if (FrameOnly) {
    InflateRect(&band, -1, -1);
    // For a frame-only repaint, the inside shrunk by one pixel is validated again, so only the
    // one-pixel border is drawn anew.
    ValidateRect(Handle(), &band);
  }
}

void TNxCustomGridControl::RefreshRowLine(int Row) {
  if (!IsValidRow(Row) || RowBelowBody(Row)) return;
  RECT row = GetRowRect(Row);
  // Only the strip holding the row's bottom grid line is invalidated, one pixel deeper than the
  // row rectangle.
  RefreshRect({0, row.bottom - FLineWidth[lkBottom], row.right, row.bottom + 1});
}

void TNxCustomGridControl::RefreshRowsFrom(int From, int To) {
  if (RowBelowBody(From)) return;
  RECT body = GetBodyRect();
  int top = GetRowTop(From), bottom = top;
  // Shown rows are added until To, the last row, or the body's bottom is reached, so a long range
  // below the view costs little.
  for (int i = From; i <= To && i < RowCount() && bottom < body.bottom; ++i)
    if (GetRowShown(i)) bottom += RowExtent(i) + FLineWidth[lkRowExtra];
  RefreshRect({0, top, body.right, std::min<int>(bottom, body.bottom)});
}

void TNxCustomGridControl::RefreshIndicator(int Row) {
  if (!(FOptions & goIndicator) || !IsValidRow(Row)) return;
  RECT row = GetRowRect(Row);
  RefreshRect(
      {0, row.top - FLineWidth[lkTop3D], kIndicatorWidth, row.bottom + FLineWidth[lkBottom]});
}

void TNxCustomGridControl::RefreshSlide(int Row, bool FrameOnly) {
  if (!IsValidRow(Row) || !HandleAllocated()) return;
  RECT slide = GetSlideRect(Row);
  RefreshRect(slide);
  if (FrameOnly) {
    // A slide's frame is thicker than a row's: 3 pixels at the sides and 4 at the top and bottom
    // stay invalid.
    InflateRect(&slide, -3, -4);
    ValidateRect(Handle(), &slide);
  }
}

// In a grid of cells the whole body is painted again: the focus cell's own repaint left the
// mark's dotted edge on the screen (the tiles of the player's skinned window).
void TNxCustomGridControl::RefreshFocusMark() {
  if (!(FOptions & goSelectFullRow) && !(FAppearanceOptions & aoHideFocus)) {
    RefreshPart(gpBody);
    return;
  }
  RefreshSelection();
}

void TNxCustomGridControl::RefreshMarkAt(int ACol, int ARow) {
  // In full-row mode only the report layout repaints the row; a full-row mark in slide layout is
  // not refreshed here.
  if (!(FOptions & goSelectFullRow)) RefreshCell(ACol, ARow);
  else if (FGridStyle == gsReport) RefreshRow(ARow, false);
}

// The pixels in Area moved by (DX, DY): a mark drawn there moved with them, while its place
// follows the rows (without a selected row it stands on the first row in view, and a
// full-row mark starts no further left than the rows). When the two differ, both are painted
// again; a mark only partly inside Area left its other part behind.
void TNxCustomGridControl::FollowFocusMark(const RECT& Area, int DX, int DY) {
  const RECT drawn = FMarkRect;
  // `moved` is where the old mark's pixels now lie after the scroll, cut to Area. A mark outside
  // Area keeps its rectangle.
  RECT moved = drawn, inside{};
  const bool touched = IntersectRect(&inside, &drawn, &Area) != 0;
  if (touched) {
    OffsetRect(&moved, DX, DY);
    IntersectRect(&moved, &moved, &Area);  // what left the area is gone
  }
  const bool split = touched && !EqualRect(&inside, &drawn);
  const RECT client = ClientRect();
  RECT now{};
  // Where the mark should stand now, cut to the client area; false when there is no mark or it is
  // out of view.
  const bool shown = FocusMarkRect(now) && IntersectRect(&now, &now, &client);
  // When the scroll carried the mark exactly to its proper place, nothing needs painting and only
  // the remembered rectangle is updated.
  if (shown && !split && EqualRect(&moved, &now)) {
    FMarkRect = moved;
    return;
  }
  RefreshRect(moved);
  if (split) RefreshRect(drawn);
  if (shown) RefreshRect(now);
  // Cleared so the next paint records the mark afresh; until then no drawn mark is tracked.
  FMarkRect = {};  // the paint draws the mark where it stands now
}

void TNxCustomGridControl::RefreshSelection() {
  if (FInputSelected) RefreshPart(gpInput);
  // With no columns or no rows there is no selection to show, beyond the input row above.
  if (FColumns->Count() == 0 || RowCount() == 0) return;
  // Nothing selected: the focus mark's row (it comes and goes with the focus).
  if (!IsValidRow(FSelectedRow)) {
    RefreshMarkAt(FSelectedColumn, FocusRow());
    return;
  }
  if (!(FOptions & goSelectFullRow)) {
    RefreshCell(FSelectedColumn, FSelectedRow);
    return;
  }
  // At most GetRowsInView(false) + 1 shown rows are visited from the top row, covering the rows in
  // view and one more. Hidden rows do not count.
  int inView = GetRowsInView(false) + 1;
  for (int i = FTopRow; i < RowCount() && inView > 0; ++i) {
    if (!GetRowShown(i)) continue;
    --inView;
    if (!GetRowSelected(i)) continue;
    if (FGridStyle == gsSlides) RefreshSlide(i, false);
    else RefreshRow(i, false);
  }
}

// ---------------------------------------------------------------------------- column notices

void TNxCustomGridControl::ColumnChanged(TNxCustomColumn* Column, int Kind, int Value) {
  // Before the window exists there is nothing to repaint or reposition, and no column event is
  // raised either.
  if (!HandleAllocated()) return;
  if (Kind == cnInputValue) {
    RefreshColumn(Column, gpInput);
    return;
  }
  // These changes can move or resize the cell being edited, so the editor is placed again.
  if (IsEditing() && (Kind == cnPosition || Kind == cnSortedOn || Kind == 8 || Kind == cnWidth))
    ShowEditor();
  const int index = Column->Index();
  switch (Kind) {
    case cnPosition:
      // The event gets the column's index, the old position passed in Value, and the new position.
      if (OnColumnMove) OnColumnMove(this, index, Value, Column->Position());
      Invalidate();
      break;
    case 3:
      ApplyColumnStyle(index);
      break;
    case cnSlide:
      RefreshColumnAll(Column);
      if (OnSlideChange) OnSlideChange(this, index);
      break;
    case cnSortedOn:
    case cnSortChanged:
      // A column that is no longer sorted only refreshes on cnSortedOff, so it is not re-sorted
      // here.
      if (!Column->Sorted()) break;
      RefreshColumn(Column, gpHeader);
      // The direction comes from the column's own sort kind, which is also what SortColumn reports
      // in its event.
      SortColumn(Column, Column->SortKind() == skAscending);
      break;
    case cnAppearance:
      RefreshColumn(Column, 0);
      break;
    case cnVisible:
      UpdateHorzScrollBar();
      Invalidate();
      break;
    case cnSortedOff:
      RefreshColumn(Column, gpHeader);
      if (FAppearanceOptions & aoIndicateSortedColumn) RefreshColumn(Column, gpBody);
      // Forgetting the column here keeps FLastSortedColumn from naming a column that is no longer
      // sorted.
      if (FLastSortedColumn == Column) FLastSortedColumn = nullptr;
      break;
    case cnWidth:
      // While updating, the view is not scrolled for the new width, though the resize event and
      // scroll bar still follow.
      if (!IsUpdating()) ScrollAfterColumnResize(Column, Value, FGridStyle == gsSlides);
      if (OnColumnResize) OnColumnResize(this, index);
      UpdateHorzScrollBar();
      break;
  }
}

void TNxCustomGridControl::ColumnsDataChange(int Kind, int, int) {
  // Kinds 1 and 2 end any edit, since the edited column may be gone or moved; every kind updates
  // the horizontal scroll bar.
  if (Kind == 1 || Kind == 2) EndEdit();
  UpdateHorzScrollBar();
}

void TNxCustomGridControl::ColumnsDataChanged(int Kind, int Index, int Extra) {
  ColumnsDataChange(Kind, Index, Extra);
  // An index of -1 raises no data change event; the scroll bar and editor handling above still
  // run.
  if (Index == -1) return;
  // Kind 1 is reported as a deleted column, 3 as an inserted one, and any other kind as an added
  // one.
  DoDataChange(Kind == 1 ? dcDeleteColumn : Kind == 3 ? dcInsertColumn : dcAddColumn, Index);
}

void TNxCustomGridControl::ColumnsCollectionChanged(int Kind, int, int) {
  // For every kind except 2 the editor is repositioned, and the whole grid is repainted in each
  // case.
  if (Kind != 2) ShowEditor();
  Invalidate();
}

// ---------------------------------------------------------------------------- writers

void TNxCustomGridControl::SetAppearanceOptions(TAppearanceOptions Value) {
  if (!grid::StoreChanged(FAppearanceOptions, Value)) return;
  UpdateLineWidths();
  Invalidate();
  UpdateBorder();
}

void TNxCustomGridControl::SetBorderStyle(TBorderStyle Value) {
  if (!grid::StoreChanged(FBorderStyle, Value)) return;
  // The client edge is a window style read in CreateParams, so the window must be recreated for it
  // to change.
  RecreateWnd();
}

void TNxCustomGridControl::SetCaption(const std::wstring& Value) {
  if (!grid::StoreChanged(FCaption, Value)) return;
  RECT body = GetBodyRect();
  // The caption is painted in the body across the full client width, so that band is invalidated,
  // not just the body's own width.
  RefreshRect({0, body.top, ClientWidth(), body.bottom});
}

void TNxCustomGridControl::SetEnableVisualStyles(bool Value) {
  if (!grid::StoreChanged(FEnableVisualStyles, Value)) return;
  Invalidate();
  UpdateBorder();
}

void TNxCustomGridControl::SetFixedCols(int Value) {
  if (!grid::StoreChanged(FFixedCols, Value)) return;
  FColumns->SetFixedCols(Value);
  Invalidate();
}

void TNxCustomGridControl::SetFooterSize(int Value) {
  if (grid::StoreChanged(FFooterSize, Value)) Invalidate();
}

void TNxCustomGridControl::SetGridLinesColor(TColor Value) {
  if (grid::StoreChanged(FGridLinesColor, Value)) Invalidate();
}

void TNxCustomGridControl::SetGridLinesStyle(TGridLinesStyle Value) {
  if (!grid::StoreChanged(FGridLinesStyle, Value)) return;
  UpdateLineWidths();
  Invalidate();
}

void TNxCustomGridControl::SetGridStyle(TGridStyle Value) {
  if (!grid::StoreChanged(FGridStyle, Value)) return;
  GridStyleChanged();
  if (Value == gsSlides) {
    EndEdit();
    // The slide layout has no editing or input row, so any edit is ended and the input row's
    // selection is cleared.
    SetInputSelected(false);
  }
  Invalidate();
  ShowEditor();
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
}

void TNxCustomGridControl::SetHeaderSize(int Value) {
  if (!grid::StoreChanged(FHeaderSize, Value)) return;
  Invalidate();
  ShowEditor();
}

void TNxCustomGridControl::SetHeaderStyle(THeaderStyle Value) {
  if (!grid::StoreChanged(FHeaderStyle, Value)) return;
  // The display of the newly chosen header style is pointed at the grid's canvas before the
  // repaint draws with it.
  ActiveStyleDisplay().Canvas = &Canvas();
  Invalidate();
  UpdateBorder();
}

void TNxCustomGridControl::SetHideScrollBar(bool Value) {
  if (!grid::StoreChanged(FHideScrollBar, Value)) return;
  VertScrollBar().SetAutoHide(Value);
}

void TNxCustomGridControl::SetHighlightedTextColor(TColor Value) {
  if (grid::StoreChanged(FHighlightedTextColor, Value)) RefreshSelection();
}

void TNxCustomGridControl::SetInactiveSelectionColor(TColor Value) {
  if (grid::StoreChanged(FInactiveSelectionColor, Value)) Invalidate();
}

void TNxCustomGridControl::SetInputSize(int Value) {
  if (grid::StoreChanged(FInputSize, Value)) Invalidate();
}

void TNxCustomGridControl::SetOptions(TGridOptions Value) {
  // The old options are taken before the store, so the change to the indicator flag can be seen.
  const TGridOptions old = FOptions;
  if (!grid::StoreChanged(FOptions, Value)) return;
  // The columns' left edges follow the indicator's strip.
  if ((old ^ Value) & goIndicator) FColumns->UpdateLayout(false);
  UpdateLineWidths();
  Invalidate();
  ShowEditor();
  UpdateHorzScrollBar();
}

void TNxCustomGridControl::SetSlidesOptions(TGridSlideOptions Value) {
  if (grid::StoreChanged(FSlidesOptions, Value)) Invalidate();
}

void TNxCustomGridControl::SetSlideSelectionColor(TColor Value) {
  if (grid::StoreChanged(FSlideSelectionColor, Value)) Invalidate();
}

void TNxCustomGridControl::SetSlideSize(int Value) {
  if (!grid::StoreChanged(FSlideSize, Value)) return;
  // The slide height changes how much there is to scroll, so the scroll bar is updated before the
  // repaint.
  UpdateVertScrollBar();
  Invalidate();
}

void TNxCustomGridControl::SetSortedStyle(TSortedStyle Value) {
  if (grid::StoreChanged(FSortedStyle, Value)) Invalidate();
}
