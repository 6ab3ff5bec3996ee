// The grid's mouse: what lies under a point, presses, releases, double clicks, hover cursors
// and the hints that follow the mouse.
#include <algorithm>
#include <optional>
#include <utility>

#include "grid/columns/column_parts.h"
#include "grid/control/custom_grid.h"
#include "framework/controls/application.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "grid/basics/grid_text.h"

namespace {

// Compares column and row. A press and its release count as one click only when their cells match,
// and a hover counts as new only when the cell differs from the one before.
bool SameCell(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Rect less its last pixel column and row.
bool InZone(RECT Rect, POINT P) {
  // PtInRect already leaves out the right and bottom edges, so this shrink drops one more pixel.
  // For a header rect {0,0,100,20}, x 0..98 and y 0..18 match, and a point at y 19 falls through
  // to the next zone test.
  Rect.right -= 1;
  Rect.bottom -= 1;
  return PtInRect(&Rect, P) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------- under a point

TGridZone TNxCustomGrid::GetGridZone(POINT P) {
  // The first matching rect wins, so the order of the tests settles any overlap. In slides style
  // only the header is tested, and every other point counts as cells.
  const TGridOptions options = Options();
  if (GridStyle() == gsSlides) {
    if ((options & goHeader) && InZone(GetHeaderRect(), P)) return gzHeader;
    return gzCells;
  }
  if ((options & goHeader) && InZone(GetHeaderRect(), P)) return gzHeader;
  if ((options & goInput) && InZone(GetInputRect(), P)) return gzInput;
  // The body needs no option, so it is always tested. Footer and indicator are tested only after
  // it.
  if (InZone(GetBodyRect(), P)) return gzCells;
  if ((options & goFooter) && InZone(GetFooterRect(), P)) return gzFooter;
  if ((options & goIndicator) && InZone(GetIndicatorRect(), P)) return gzIndicator;
  return gzNone;
}

// Walks columns in display-position order and skips hidden ones. It returns the column's Index,
// not its position. Both edges are inclusive, so a point on the border shared by two columns
// resolves to the earlier position. Returns -1 if no column matches.
int TNxCustomGrid::ColumnAtX(int X) {
  for (int p = 0; p < Columns()->Count(); ++p) {
    TNxCustomColumn* column = Columns()->PositionItem(p);
    if (!column->Visible()) continue;
    int left = column->ScreenLeft();
    if (X >= left && X <= left + column->Width()) return column->Index();
  }
  return -1;
}

// A row owns its lines: from its top 3D line to its bottom line.
int TNxCustomGrid::RowAtY(int X, int Y) {
  // The body is widened to x 0 so that points in the indicator strip also find their row. Rows
  // stack down from TopRow and hidden rows take no room. With body.top 20, a row height of 18 and
  // a 1-pixel extra line, TopRow covers y 20..38 and the next row starts at 39.
  RECT body = GetBodyRect();
  body.left = 0;
  if (!PtInRect(&body, {X, Y})) return -1;
  int top = body.top;
  for (int row = TopRow(); row < RowCount(); ++row) {
    if (!GetRowShown(row)) continue;
    int next = top + GetRowHeight(row) + LineWidth(lkRowExtra);
    if (Y < next) return row;
    top = next;
  }
  // Y lies below the last shown row.
  return -1;
}

// Slides style stacks one box per shown row, each SlideSize plus the extra line high. A cell is
// then found by the column slide rects inside that box.
POINT TNxCustomGrid::CellAtPoint(POINT P) {
  if (GridStyle() == gsReport) return {ColumnAtX(P.x), RowAtY(P.x, P.y)};
  RECT body = GetBodyRect();
  int top = body.top, row = TopRow();
  // For a point above the body, the row stays TopRow and its top stays body.top.
  if (P.y >= body.top) {
    for (; row < RowCount(); ++row) {
      if (!GetRowShown(row)) continue;
      int next = top + SlideSize() + LineWidth(lkRowExtra);
      if (P.y < next) break;
      top = next;
    }
  }
  // A loop that ran out without a break leaves row at RowCount, which is not a valid row, so
  // neither a row nor a column is reported.
  if (!IsValidRow(row)) return {-1, -1};
  // Slide rects are relative to the box's top, so each one is moved down by the box top before the
  // test. Columns are tried in index order and the first hit wins.
  for (int col = 0; col < Columns()->Count(); ++col) {
    RECT slide = Columns()->Item(col)->SlideRect();
    OffsetRect(&slide, 0, top);
    if (PtInRect(&slide, P)) return {col, row};
  }
  // The point lies in a row's box but in no column's slide rect.
  return {-1, row};
}

// The grip band runs from 3 pixels left of a column's right edge to 2 pixels right of it,
// inclusive. For an edge at x 120, x 117..122 grabs that column. Fixed-size columns are never
// offered.
int TNxCustomGrid::ResizeGripColumn(int X) {
  const int fixedRight = ColumnsLeft() + GetFixedColumnsWidth();
  for (int p = 0; p < Columns()->Count(); ++p) {
    TNxCustomColumn* column = Columns()->PositionItem(p);
    if (!column->Visible() || (column->Options() & coFixedSize)) continue;
    int edge = column->ScreenLeft() + column->Width();
    if (X < edge - 3 || X > edge + 2) continue;
    // A scrolled column whose edge currently lies under the fixed columns cannot be grabbed,
    // because the fixed columns cover it there.
    if (column->Position() >= FixedCols() && X < fixedRight) continue;
    return column->Index();
  }
  return -1;
}

// The border grip of each shown row: a row steps by its height plus the vertical line's width.
int TNxCustomGrid::RowResizeLine(int X, int Y) {
  RECT body = GetBodyRect();
  if (X > kIndicatorWidth || Y < body.top) return -1;
  int bottom = body.top;
  for (int row = TopRow(); row < RowCount(); ++row) {
    if (!GetRowShown(row)) continue;
    bottom += GetRowHeight(row) + LineWidth(lkRight);
    if (bottom - 3 < Y && Y < bottom + 1) return row;
  }
  return -1;
}

// A scrolled column may start under the fixed columns. Its left is then clamped to the scrolling
// area, so a hint placed from it starts at the part the user sees.
int TNxCustomGrid::VisibleLeft(const TNxCustomColumn* Column) {
  int left = Column->ScreenLeft();
  if (Column->Position() >= FixedCols()) left = std::max<int>(left, GetScrollingRect().left);
  return left;
}

// ---------------------------------------------------------------------------- press

void TNxCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press point and the cell under it are kept for the release, for PlayPress and for
  // DoubleClick.
  TNxCustomGridControl::MouseDown(Button, Shift, X, Y);
  FDownPoint = {X, Y};
  FDownCell = CellAtPoint(FDownPoint);
  // A double click is handled on its own, with no focus, selection or edit step. The press point
  // is cleared as if no press were pending.
  if (Shift & ssDouble) {
    DoubleClick(X, Y);
    FDownPoint = {-1, -1};
    return;
  }
  // Focus is taken only when the control sits on a form.
  if (GetParentForm() && CanFocus() && !Focused()) SetFocus();
  // With no columns, or on a middle press, nothing past taking focus happens.
  if (Columns()->Count() == 0 || Button == mbMiddle) return;
  const TGridZone zone = GetGridZone(FDownPoint);
  // When a left press on the header starts a column resize, the header press is skipped, so the
  // column does not also show as pressed.
  if (Button == mbLeft && zone == gzHeader && StartColumnResize(X)) return;
  switch (zone) {
    case gzCells:
      CellPress(Button, Shift);
      break;
    case gzHeader:
      if (Button == mbLeft) HeaderPress(X);
      break;
    case gzIndicator:
      IndicatorPress(X, Y);
      break;
    // A press on no part of the grid applies and ends any edit and then reports MouseDownOutside.
    // Presses on the input row and the footer do nothing here; they act on release.
    case gzNone:
      ApplyEdit();
      EndEdit();
      MouseDownOutside();
      break;
    default:
      break;
  }
}

// FGripColumn is the grip HeaderHover found under the mouse. If that column fits on a grip click,
// it is auto-sized and the grip is cleared, so no zone handling follows.
void TNxCustomGrid::DoubleClick(int X, int Y) {
  if (TNxCustomColumn* grip = ColumnOrNull(FGripColumn);
      grip && (grip->GetCapabilities() & ccFitOnGripClick)) {
    FGripColumn = -1;
    AutoSizeColumn(grip->Index(), 0, true);
    return;
  }
  switch (GetGridZone({X, Y})) {
    case gzCells:
      // FDownCell was taken by MouseDown from this same press, so it names the cell under the
      // double click.
      if (IsValidCell(FDownCell.x, FDownCell.y)) DoCellDblClick(FDownCell.x, FDownCell.y);
      break;
    case gzHeader:
      if (int col = ColumnAtX(X); col >= 0) DoHeaderDblClick(col);
      break;
    case gzIndicator:
      // A double click on a row's border in the indicator fits that row's height, and only while
      // row resizing is enabled.
      if (Options() & goRowResizing) {
        if (int row = RowResizeLine(X, Y); IsValidRow(row)) AutoSizeRowHeight(row);
      }
      break;
    default:
      break;
  }
}

// OnBeforeEdit runs only when asked, and it can veto by clearing accept; the play is then left
// untouched. Otherwise the column's play gets the cell, the canvas set to the column's font and
// the grid's data via FillCellPlay. Its value and row-toggle notices are routed back to the grid.
bool TNxCustomGrid::PrepareCellPlay(int ACol, int ARow, bool FireBeforeEdit, const RECT& CellRect) {
  bool accept = true;
  if (FireBeforeEdit && OnBeforeEdit) OnBeforeEdit(this, ACol, ARow, accept);
  if (!accept) return false;
  TNxCustomColumn* column = Columns()->Item(ACol);
  TColumnPlay* play = column->Play();
  play->Col = ACol;
  play->Row = ARow;
  Canvas().Font().Assign(*column->Font());
  play->Canvas = &Canvas();
  FillCellPlay(play);
  // This copies whatever Rect the column display holds now. PaintCell sets that Rect for the last
  // cell it painted in this column.
  if (TColumnDisplay* display = column->Display()) play->DisplayRect = display->Rect;
  play->CellRect = CellRect;
  play->OnValueChanged = [this](TColumnPlay* p) { PlayValueChanged(p); };
  play->OnRowToggled = [this](TColumnPlay* p) { PlayRowToggled(p); };
  return true;
}

// Outside painting the grid's canvas is bound to nothing: the element that draws itself while
// it reacts draws on the window.
void TNxCustomGrid::RunCellPlay(POINT Cell, bool FireBeforeEdit,
                                const std::function<void(TColumnPlay&, POINT)>& React) {
  // When the canvas has no handle, it is bound to a window DC for the whole reaction. The
  // optionals unwind in reverse order, so the binding ends before the DC is released. This also
  // happens on the early return after a veto.
  RECT cell{};
  GetCellRect(Cell.x, Cell.y, cell);
  std::optional<efir::gdi::WindowDC> window;
  std::optional<efir::CanvasBinding> bound;
  if (!Canvas().HandleAllocated() && HandleAllocated()) {
    window.emplace(Handle());
    bound.emplace(Canvas(), window->get());
  }
  if (!PrepareCellPlay(Cell.x, Cell.y, FireBeforeEdit, cell)) return;
  TColumnPlay& play = *Columns()->Item(Cell.x)->Play();
  // The origin is the cell's top-left, and reactions subtract it to get cell-relative points. A
  // press at (130,50) in a cell at (100,40) reaches the play as (30,10).
  React(play, {cell.left, cell.top});
  // Clears the play's pointer before the binding made above ends.
  play.Canvas = nullptr;
}

// Returns null for an invalid column or row, or a read-only grid. It also returns null when the
// column neither allows editing nor has ccPlayWithoutEditing. Otherwise it returns the column's
// play, which may itself be null.
TColumnPlay* TNxCustomGrid::EditablePlay(int ACol, int ARow) {
  if (!Columns()->ValidIndex(ACol) || !IsValidRow(ARow) || ReadOnly()) return nullptr;
  TNxCustomColumn* column = Columns()->Item(ACol);
  const bool canEdit =
      (column->Options() & coEditing) || (column->GetCapabilities() & ccPlayWithoutEditing);
  return canEdit ? column->Play() : nullptr;
}

// The press point is taken from FDownPoint, which MouseDown stored just before.
void TNxCustomGrid::PlayPress(POINT Cell, TMouseButton Button, TShiftState Shift) {
  if (!EditablePlay(Cell.x, Cell.y)) return;
  RunCellPlay(Cell, true, [&](TColumnPlay& play, POINT origin) {
    play.MouseDown(Button, Shift, {FDownPoint.x - origin.x, FDownPoint.y - origin.y});
  });
}

void TNxCustomGrid::PlayRelease(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The release goes to the pressed cell, not to the cell under the mouse, so an element that took
  // a press always sees its release.
  if (!EditablePlay(FDownCell.x, FDownCell.y)) return;
  RunCellPlay(FDownCell, true, [&](TColumnPlay& play, POINT origin) {
    play.MouseUp(Button, Shift, {X - origin.x, Y - origin.y});
  });
}

// A move needs no editing right: the element may only track the hot spot under the mouse.
void TNxCustomGrid::PlayHover(TShiftState Shift, int X, int Y) {
  // FHoverCell is what CellHover just set. OnBeforeEdit is not fired for moves.
  const POINT at = FHoverCell;
  if (!Columns()->ValidIndex(at.x) || !IsValidRow(at.y) || ReadOnly()) return;
  if (!Columns()->Item(at.x)->Play()) return;
  RunCellPlay(at, false, [&](TColumnPlay& play, POINT origin) {
    play.MouseMove(Shift, {X - origin.x, Y - origin.y});
  });
}

// Only the column is checked, so a cell of {-1,-1} left by a non-cell move does nothing.
void TNxCustomGrid::PlayLeave(POINT Cell) {
  if (!Columns()->ValidIndex(Cell.x)) return;
  if (TColumnPlay* play = Columns()->Item(Cell.x)->Play()) play->MouseLeave();
}

// Key is passed by reference, so the element can change or clear the key the caller goes on with.
void TNxCustomGrid::PlayKey(char& Key) {
  if (!EditablePlay(SelectedColumn(), SelectedRow())) return;
  RunCellPlay({SelectedColumn(), SelectedRow()}, true,
              [&](TColumnPlay& play, POINT) { play.KeyPress(Key); });
}

// Any edit ends before the press acts. The input-row flag is read before ApplyEdit and EndEdit
// run, so the input line is committed only when the input row was the one edited.
void TNxCustomGrid::CellPress(TMouseButton Button, TShiftState Shift) {
  if (IsEditingAny()) {
    const bool input = (FState & kEditingInput) != 0;
    ApplyEdit();
    if (input) CommitInputLine();
    EndEdit();
  }
  if (GridStyle() == gsReport) SetInputSelected(false);
  // Taken before the selection moves. CellRelease uses it to start a second-click edit only on a
  // cell that was already selected.
  FPressedCellWasSelected = SameCell(FDownCell, GetSelectedCell());
  if (!IsValidRow(FDownCell.y)) return;
  const int row = FDownCell.y;
  FRowMoveSource = row;
  // A press in a row but outside every column acts on the selected column of that row.
  const int col = Columns()->ValidIndex(FDownCell.x) ? FDownCell.x : SelectedColumn();
  // The element takes the press before the selection moves, so it sees the cell as it was.
  PlayPress({col, row}, Button, Shift);
  // ResetsMultiSelection decides whether a multi-selection is dropped. It also arms
  // FDeferredSelect for DragCanceled.
  SelectCell(col, row, Shift, ResetsMultiSelection(Button, row), false);
  // A row that sticks out below the body is scrolled into view: report style scrolls to the row,
  // and slides style steps the scroll bar once.
  if (GridStyle() == gsReport) {
    if (GetRowTop(row) + GetRowHeight(row) > GetBodyRect().bottom) ScrollToRow(row);
  } else if (GetSlideRect(row).bottom > GetBodyRect().bottom) {
    VertScrollBar().StepForward();
  }
}

// A left press on a row of the multi-selection while the grid is dragged keeps the other
// rows for the drag; a right press keeps a multi-selection it lands in (for a context menu on
// it) and starts a new one elsewhere, as a left press does. Either way a cancelled drag
// selects the row alone (DragCanceled). Each press decides afresh, so a drag that dropped
// leaves nothing for a later cancel.
bool TNxCustomGrid::ResetsMultiSelection(TMouseButton Button, int ARow) {
  FDeferredSelect = false;
  // Without multi-select, left presses reset and right presses keep. Nothing is deferred.
  if (!IsMultiSelect()) return Button == mbLeft;
  const bool selected = GetRowSelected(ARow);
  if (Button == mbLeft && selected && Dragging()) {
    FDeferredSelect = true;
    return false;
  }
  if (Button == mbRight && !selected) {
    FDeferredSelect = true;
    return true;
  }
  return Button == mbLeft;
}

// std::exchange clears the flag either way, so a second cancel does nothing. It selects the
// current cell alone, with no shift keys and the multi-selection reset.
void TNxCustomGrid::DragCanceled() {
  if (!std::exchange(FDeferredSelect, false)) return;
  SelectCell(SelectedColumn(), SelectedRow(), 0, true, false);
}

// Only a column with coCanClick can be pressed. Its header is repainted to show the press, and
// MouseUp fires the click from FClickedHeaderColumn.
void TNxCustomGrid::HeaderPress(int X) {
  FPressedHeaderColumn = ColumnAtX(X);
  TNxCustomColumn* column = ColumnOrNull(FPressedHeaderColumn);
  if (!column || !(column->Options() & coCanClick)) {
    FPressedHeaderColumn = -1;
    return;
  }
  FClickedHeaderColumn = FPressedHeaderColumn;
  RefreshColumn(column, gpHeader);
}

void TNxCustomGrid::IndicatorPress(int X, int Y) {
  // Either button drags a row's border.
  if (StartRowResize(X, Y)) return;
  // Not on a border: a press over a row selects that row.
  int row = RowAtY(X, Y);
  if (IsValidRow(row)) SelectRow(row);
}

// ---------------------------------------------------------------------------- release

void TNxCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TNxCustomGridControl::MouseUp(Button, Shift, X, Y);
  // Any button's release ends a resize or a row move; a column being moved rides on the drag
  // box, which only the left button's release drops.
  if (FDrag == gdColumnMove && Button != mbLeft) return;
  // The pressed header is taken and cleared before FinishDrag, so no header stays pressed whether
  // or not a drag ends here.
  const int pressed = std::exchange(FPressedHeaderColumn, -1);
  FDownPoint = {-1, -1};
  // A drag that finished uses up the release: no click, sort, edit or deselect follows.
  if (FinishDrag()) return;
  // A row move starts from a press: not from one released before.
  FRowMoveSource = -1;
  // The header click fires on the release of any button, wherever the mouse now is.
  if (TNxCustomColumn* clicked = ColumnOrNull(std::exchange(FClickedHeaderColumn, -1))) {
    RefreshColumn(clicked, gpHeader);
    DoHeaderClick(clicked->Index());
  }
  // Releases of other buttons end any edit and go no further.
  if (Button != mbLeft) {
    EndEdit();
    return;
  }
  switch (GetGridZone({X, Y})) {
    case gzCells:
      CellRelease(Button, Shift, X, Y);
      break;
    case gzFooter:
      if (int col = ColumnAtX(X); col >= 0) DoFooterClick(col);
      break;
    case gzHeader:
      // The header press handled by MouseDown is passed on, so a sort needs the press and the
      // release on the same column.
      HeaderSort(pressed, X);
      break;
    case gzInput:
      // A click on the input row starts editing that column's input cell with no starting text.
      if (int col = ColumnAtX(X); col >= 0) StartInputEdit(col, {});
      break;
    case gzNone:
    case gzIndicator:
      // A click on empty space or on the indicator drops a multi-selection.
      if (FState & kMultiSelected) DeselectAllRows();
      break;
  }
}

void TNxCustomGrid::CellRelease(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The click fires only when release and press fall on the same valid cell.
  const POINT cell = CellAtPoint({X, Y});
  const bool same = SameCell(cell, FDownCell);
  if (IsValidCell(cell.x, cell.y) && same) DoCellClick(cell.x, cell.y);
  if (!Columns()->ValidIndex(cell.x)) return;
  // A release inside a column but below all rows (row -1) drops the multi-selection.
  if ((FState & kMultiSelected) && cell.y == -1) {
    DeselectAllRows();
    return;
  }
  if (!same || !IsValidCell(cell.x, cell.y)) return;
  // The element sees the release before any edit starts.
  PlayRelease(Button, Shift, X, Y);
  RECT area{};
  GetCellRect(cell.x, cell.y, area);
  // The release must also lie inside the cell rect that GetCellRect gives before an edit starts.
  if (!PtInRect(&area, {X, Y})) return;
  // With goSecondClickEdit, the first click only selects and a click on the already selected cell
  // edits.
  if ((Options() & goSecondClickEdit) && !FPressedCellWasSelected) return;
  if (CanSelectCell(cell.x, cell.y)) StartEdit(cell.x, cell.y, std::wstring());
}

// The first click on a header sorts by its column in its SortKind; each further click flips
// the direction. The column asks the grid to sort (OnSortColumn, then the rows move).
void TNxCustomGrid::HeaderSort(int PressedColumn, int X) {
  const int col = ColumnAtX(X);
  TNxCustomColumn* column = ColumnOrNull(col);
  if (!column || col != PressedColumn || !(column->Options() & coCanSort)) return;
  // Ascending becomes descending, and descending or any other kind becomes ascending.
  if (column->Sorted()) {
    column->SetSortKind(column->SortKind() == skAscending ? skDescending : skAscending);
  } else {
    column->SetSorted(true);
  }
}

// Drops the pending press without firing a header click, unlike MouseUp. The pressed header is
// still repainted to its normal look.
void TNxCustomGrid::ForgetPress() {
  FPressedHeaderColumn = -1;
  FDownPoint = {-1, -1};
  if (TNxCustomColumn* clicked = ColumnOrNull(std::exchange(FClickedHeaderColumn, -1)))
    RefreshColumn(clicked, gpHeader);
}

// ---------------------------------------------------------------------------- hover

void TNxCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TNxCustomGridControl::MouseMove(Shift, X, Y);
  // The hover cell is cleared on every move and only CellHover sets it again. FPrevHoverCell keeps
  // the last cell, so the element there can be told that the mouse left.
  FPrevHoverCell = std::exchange(FHoverCell, POINT{-1, -1});
  // With no columns, or while Rolling() is true, only this reset happens.
  if (Columns()->Count() == 0 || Rolling()) return;
  // A resize in progress takes the move, and no hover or hint updates run.
  if (TrackResize(X, Y)) return;
  const TGridZone zone = GetGridZone({X, Y});
  if (zone == gzHeader) {
    HeaderHover(Shift, X, Y);
  } else {
    // Each zone hides only its own kind of hint, so leaving the header does not close a footer or
    // cell hint.
    if (FHintKind == hkHeader) HideHint();
    FHintedHeaderColumn = -1;
    FGripColumn = -1;
    // A hot value of -1 repaints the header cell that was hot.
    SetHotHeaderColumn(-1);
  }
  if (zone == gzFooter) {
    FooterHover(X);
  } else {
    if (FHintKind == hkFooter) HideHint();
    FHintedFooterColumn = -1;
  }
  if (zone == gzCells) {
    CellHover(Shift, X, Y);
  } else {
    if (FHintKind == hkTextFit || FHintKind == hkCell) HideHint();
    // Leaving the cells tells the last hovered cell's element that the mouse left.
    PlayLeave(FPrevHoverCell);
  }
  if (zone == gzIndicator) IndicatorHover(X, Y);
  if (zone == gzNone) {
    // Over no part, any hint is hidden whatever its kind.
    HideHint();
    SetCursor(crDefault);
  }
}

void TNxCustomGrid::SetHotHeaderColumn(int ACol) {
  // Both the old and the new column are repainted, and only on a change. Without a header the
  // value is still stored.
  const int old = std::exchange(FHotHeaderColumn, ACol);
  if (old == ACol || !(Options() & goHeader)) return;
  if (TNxCustomColumn* column = ColumnOrNull(old)) RefreshColumn(column, gpHeader);
  if (TNxCustomColumn* column = ColumnOrNull(ACol)) RefreshColumn(column, gpHeader);
}

void TNxCustomGrid::HeaderHover(TShiftState Shift, int X, int Y) {
  // Found again on each move and kept for DoubleClick's fit-on-grip-click.
  FGripColumn = ResizeGripColumn(X);
  SetCursor(FGripColumn >= 0 ? crHeaderSplit : crDefault);
  // While a column may be moved, the move takes over, and no hint or hot header is set.
  if (ColumnMayMove(Shift)) {
    TryStartColumnMove(X, Y);
    return;
  }
  const int hot = ColumnAtX(X);
  // Header hints open 2 pixels below the header strip.
  HintColumnPart(hot, hkHeader, HeaderSize() + 2, FHintedHeaderColumn);
  SetHotHeaderColumn(hot);
}

void TNxCustomGrid::FooterHover(int X) {
  // Footer hints open 2 pixels below the control's client area.
  HintColumnPart(ColumnAtX(X), hkFooter, ClientHeight() + 2, FHintedFooterColumn);
}

// Hinted holds the column whose hint is showing. Moving within that column changes nothing, and a
// column with no part or an empty hint hides the hint and resets Hinted.
void TNxCustomGrid::HintColumnPart(int ACol, THintKind Kind, int Y, int& Hinted) {
  TNxCustomColumn* column = ColumnOrNull(ACol);
  const TColumnPart* part = nullptr;
  // The cast gives both branches of the conditional one pointer type.
  if (column) part = Kind == hkHeader ? static_cast<TColumnPart*>(column->Header()) : column->Footer();
  if (!part || part->Hint().empty()) {
    HideHint();
    Hinted = -1;
  } else if (ACol != Hinted) {
    Hinted = ACol;
    FHintKind = Kind;
    ShowHintAt(VisibleLeft(column), Y, part->Hint());
  }
}

void TNxCustomGrid::IndicatorHover(int X, int Y) {
  // The row-split cursor is shown only with row resizing on and the mouse on a row border.
  if ((Options() & goRowResizing) && RowResizeLine(X, Y) >= 0) {
    SetCursor(crRowSplit);
    return;
  }
  RECT body = GetBodyRect();
  int last = LastRowInView();
  // The select cursor is shown from the body top down to the bottom of the last row in view, and
  // the default cursor below it.
  bool overRows = IsValidRow(last) && Y >= body.top && Y < GetRowTop(last) + GetRowHeight(last);
  SetCursor(overRows ? crIndicatorSelect : crDefault);
}

void TNxCustomGrid::CellHover(TShiftState Shift, int X, int Y) {
  FHoverCell = CellAtPoint({X, Y});
  // The old cell's element is told of the leave before the new cell's element gets the move.
  if (!SameCell(FHoverCell, FPrevHoverCell)) PlayLeave(FPrevHoverCell);
  PlayHover(Shift, X, Y);
  TrackRowMove(Shift, X, Y);
  const int col = FHoverCell.x, row = FHoverCell.y;
  if (!IsValidCell(col, row)) {
    SetCursor(crDefault);
    HideHint();
    return;
  }
  // No hint is shown over the cell being edited.
  if (IsEditing() && SameCell(FHoverCell, EditingCell())) {
    HideHint();
    return;
  }
  TNxCustomColumn* column = Columns()->Item(col);
  SetCursor(column->Cursor());
  // On the same cell the cursor is refreshed but the hint is left as it is, so each hint opens
  // once per cell entered.
  if (SameCell(FHoverCell, FPrevHoverCell)) return;
  // A column that asks for text-fit hints shows the full text when it does not fit, and no cell
  // hint is shown then.
  if ((column->Options() & coShowTextFitHint) && !TextFits(col, row)) {
    ShowTextFitHint(col, row);
    return;
  }
  // A cell hint waits until a text-fit hint has given way to another kind of hint.
  std::wstring hint;
  if (FHintKind != hkTextFit) GetCellHint(col, row, hint);
  if (hint.empty()) {
    HideHint();
    return;
  }
  ShowCellHint(col, row, hint);
}

bool TNxCustomGrid::TextFits(int ACol, int ARow) {
  TNxCustomColumn* column = Columns()->Item(ACol);
  const int width = GridStyle() == gsSlides ? column->SlideWidth() : column->Width();
  // Needs 5 pixels of slack. With a width of 100, text 96 wide gives 100 >= 101, which is false,
  // so the hint shows.
  return width >= MeasureCellWidth(ACol, ARow) + 5;
}

// The whole text over the clipped cell, from the cell's top-left corner.
void TNxCustomGrid::ShowTextFitHint(int ACol, int ARow) {
  // Only while the parent form is active. OnApplyCell can rewrite the text, and an empty result
  // hides the hint. The window may be as wide as the client area.
  if (!grid::IsParentFormActive(this)) return;
  RecreateHintWindow();
  FHintKind = hkTextFit;
  std::wstring text;
  GetHintText(ACol, ARow, text);
  if (OnApplyCell) OnApplyCell(this, ACol, ARow, text);
  if (text.empty()) {
    HideHint();
    return;
  }
  RECT cell{};
  GetCellRect(ACol, ARow, cell);
  RECT rect = grid::CalcHintWindowRect(FHintWindow.get(), ClientWidth(), text);
  ShowHintRect(rect, {cell.left, cell.top}, text);
}

// Above the cell's top right corner, kept inside the grid's width.
void TNxCustomGrid::ShowCellHint(int ACol, int ARow, const std::wstring& Text) {
  // Also needs the application's hints on.
  if (!grid::IsParentFormActive(this) || !Application.ShowHint()) return;
  RecreateHintWindow();
  FHintKind = hkCell;
  TNxCustomColumn* column = Columns()->Item(ACol);
  RECT cell{};
  GetCellRect(ACol, ARow, cell);
  const int width = GridStyle() == gsSlides ? column->SlideWidth() : column->Width();
  // x is the cell's right edge, capped at the client width. With cell.left 300, width 120 and a
  // client width of 380, x is 380. The hint opens 20 pixels above the cell and is at most 250
  // wide.
  const POINT at{std::min<int>(cell.left + width, ClientWidth()), cell.top - 20};
  RECT rect = grid::CalcHintWindowRect(FHintWindow.get(), 250, Text);
  ShowHintRect(rect, at, Text);
}
