// Where the grid's parts, rows and cells lie; the selection and its movement; scrolling rows
// and columns into view and the scroll ranges. Positions of the vertical bar count shown
// rows above TopRow; those of the horizontal bar are pixels.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "framework/graphics/gdi.h"
#include "grid/columns/column_display.h"
#include "grid/columns/column_parts.h"
#include "grid/basics/grid_text.h"
#include "grid/control/grid_control.h"
#include "grid/columns/style_displays.h"

// ---------------------------------------------------------------------------- geometry

int TNxCustomGridControl::ColumnsLeft() const {
  return FOptions & goIndicator ? kIndicatorWidth : 0;
}

int TNxCustomGridControl::HorzScrollPos() const {
  // HorzScrollBar() is not const, so this const query reaches it through a const_cast on this.
  return const_cast<TNxCustomGridControl*>(this)->HorzScrollBar().Position();
}

int TNxCustomGridControl::AvailableColumnsWidth() const {
  // In slides style the whole client width is available, because the indicator is subtracted only
  // in report style.
  int width = const_cast<TNxCustomGridControl*>(this)->ClientWidth();
  if (FGridStyle == gsReport && (FOptions & goIndicator)) width -= kIndicatorWidth;
  return width;
}

const TFont& TNxCustomGridControl::GridFont() const {
  return const_cast<TNxCustomGridControl*>(this)->Font();
}

// Part 0 gives the footer and 1 the header; any other value falls through to the input band.
RECT TNxCustomGridControl::BandRect(int Part) const {
  auto* self = const_cast<TNxCustomGridControl*>(this);
  switch (Part) {
    case 0: return self->GetFooterRect();
    case 1: return self->GetHeaderRect();
    default: return self->GetInputRect();
  }
}

int TNxCustomGridControl::RowExtent(int Row) {
  // In slides style every row takes FSlideSize, whatever its own height is.
  return FGridStyle == gsSlides ? FSlideSize : GetRowHeight(Row);
}

namespace {
// Gives the screen x where the columns end. For example, left 10, total width 500 and scroll
// position 100 give 410.
int ColumnsRight(int left, int total, int hpos) { return left + total - hpos; }
}  // namespace

RECT TNxCustomGridControl::GetBodyRect() {
  RECT client = ClientRect();
  int headerBottom = FOptions & goHeader ? FHeaderSize : 0;
  // A slide layout has no indicator, input band or footer, so its body runs from the header down
  // to the client bottom across the full width.
  if (FGridStyle == gsSlides) return {0, headerBottom, client.right, client.bottom};
  int left = ColumnsLeft();
  int top = headerBottom;
  // Uses the same input band height as GetInputRect, so the body starts exactly where the input
  // band ends.
  if (FOptions & goInput) top += FInputSize + 6 + FLineWidth[lkBottom];
  // Clipped to the client edge. When the columns are narrower than the window, the body ends at
  // the last column instead.
  int right =
      std::min<int>(ColumnsRight(left, FColumns->TotalWidth(), HorzScrollPos()), client.right);
  int bottom = client.bottom;
  // Uses the same footer height as GetFooterRect, so the body stops where the footer begins.
  if (FOptions & goFooter) bottom -= FFooterSize + 4 + FLineWidth[lkBottom];
  return {left, top, right, bottom};
}

RECT TNxCustomGridControl::GetHeaderRect() {
  int left = ColumnsLeft();
  return {left, 0, ColumnsRight(left, FColumns->TotalWidth(), HorzScrollPos()), FHeaderSize};
}

RECT TNxCustomGridControl::GetFooterRect() {
  // Slides have no footer, so the rect is empty.
  if (FGridStyle == gsSlides) return {0, 0, 0, 0};
  int left = ColumnsLeft();
  int height = ClientHeight();
  // The footer sits flush with the client bottom. Its height is FFooterSize plus 4 plus the bottom
  // line width.
  return {left, height - FFooterSize - 4 - FLineWidth[lkBottom],
          ColumnsRight(left, FColumns->TotalWidth(), HorzScrollPos()), height};
}

// The indicator runs the full client height from the top, so it includes the header and footer
// bands.
RECT TNxCustomGridControl::GetIndicatorRect() { return {0, 0, kIndicatorWidth, ClientHeight()}; }

RECT TNxCustomGridControl::GetInputRect() {
  int left = ColumnsLeft();
  int top = FOptions & goHeader ? FHeaderSize : 0;
  // The input band sits directly under the header, or at the top when there is no header.
  return {left, top, ColumnsRight(left, FColumns->TotalWidth(), HorzScrollPos()),
          top + FInputSize + 6 + FLineWidth[lkBottom]};
}

RECT TNxCustomGridControl::GetInputCellRect(int ACol) {
  RECT input = GetInputRect();
  // An invalid column yields an empty rect. A valid one takes only FInputSize of height, without
  // the band's extra 6 pixels and line.
  if (!FColumns->ValidIndex(ACol)) return {0, 0, 0, 0};
  int left = FColumns->Item(ACol)->ScreenLeft();
  return {left, input.top, left + FColumns->Item(ACol)->Width(), input.top + FInputSize};
}

RECT TNxCustomGridControl::GetScrollingRect() {
  // The area that scrolls sideways excludes the fixed columns and the indicator. ScrollToColumn
  // measures against this edge.
  int left = GetFixedColumnsWidth() + (FOptions & goIndicator ? kIndicatorWidth : 0);
  return {left, 0, ClientWidth(), ClientHeight()};
}

int TNxCustomGridControl::GetFixedColumnsWidth() { return FColumns->FixedWidth(); }

// INT_MAX as the limit means the walk never stops early, so the top is exact for any row.
int TNxCustomGridControl::GetRowTop(int Row) { return RowTopUpTo(Row, INT_MAX); }

bool TNxCustomGridControl::RowBelowBody(int Row) {
  const int bottom = GetBodyRect().bottom;
  // Only report style counts. Passing the body bottom as the limit lets the walk stop once a row
  // has started below the body.
  return FGridStyle == gsReport && RowTopUpTo(Row, bottom) > bottom;
}

// The row's top, counted no further than past `Limit`.
int TNxCustomGridControl::RowTopUpTo(int Row, int Limit) {
  // Rows begin below the body top plus the top 3D line. A Row at or above FTopRow gets exactly
  // this value.
  int top = GetBodyRect().top + FLineWidth[lkTop3D];
  int rows = RowCount();
  // The walk stops once top passes Limit, so the result is exact only up to the first value beyond
  // it.
  for (int i = FTopRow; i < Row && top <= Limit; ++i) {
    // Indices past RowCount count as FRowSize. Hidden rows count as zero and add no separating
    // line.
    int h = i >= rows ? FRowSize : (GetRowShown(i) ? GetRowHeight(i) : 0);
    // For example, body top 20, a top 3D line of 1, rows of 18 and a row line of 1 give row
    // FTopRow+2 a top of 21 + 19 + 19 = 59.
    if (h > 0) top += h + FLineWidth[lkRowExtra];
  }
  return top;
}

RECT TNxCustomGridControl::GetRowRect(int Row) {
  int top = GetRowTop(Row);
  // Rows past the data use FRowSize. The rect starts at x 0, so it covers the indicator too, and
  // it includes the bottom line.
  int height = Row < RowCount() ? GetRowHeight(Row) : FRowSize;
  return {0, top, GetBodyRect().right, top + height + FLineWidth[lkBottom]};
}

int TNxCustomGridControl::GetSlideTop(int Row) {
  int top = GetBodyRect().top;
  // Unlike RowTopUpTo this adds no top 3D line, and it stops at RowCount, so rows past the end
  // share the last top.
  for (int i = FTopRow; i < Row && i < RowCount(); ++i)
    if (GetRowShown(i)) top += FSlideSize + FLineWidth[lkRowExtra];
  return top;
}

RECT TNxCustomGridControl::GetSlideRect(int Row) {
  // The top 3D line is added here rather than in GetSlideTop. The slide spans the full client
  // width.
  int top = GetSlideTop(Row) + FLineWidth[lkTop3D];
  return {0, top, ClientWidth(), top + FSlideSize};
}

void TNxCustomGridControl::GetCellRect(int ACol, int ARow, RECT& Rect) {
  // For an invalid column Rect is left as the caller passed it.
  if (!FColumns->ValidIndex(ACol)) return;
  TNxCustomColumn* column = FColumns->Item(ACol);
  if (FGridStyle == gsSlides) {
    TNxSlideBounds* bounds = column->SlideBounds();
    // In slides the column's bounds are positions inside a slide, shifted down by that slide's
    // top.
    int top = bounds->Top() + GetSlideTop(ARow);
    Rect = {bounds->Left(), top, bounds->Right(), top + bounds->Height()};
    return;
  }
  int left = column->ScreenLeft();
  int top = GetRowTop(ARow);
  // Rows past the data take FRowSize, as in GetRowRect, but here the bottom line is not added.
  int height = ARow < RowCount() ? GetRowHeight(ARow) : FRowSize;
  Rect = {left, top, left + column->Width(), top + height};
}

int TNxCustomGridControl::GetCellTop(int ACol, int ARow) {
  // In slides with a valid column the cell's top is the slide top plus the column's offset inside
  // the slide.
  if (FGridStyle == gsReport || !FColumns->ValidIndex(ACol)) return GetRowTop(ARow);
  return GetSlideTop(ARow) + FColumns->Item(ACol)->SlideBounds()->Top();
}

// The number of shown rows from `From` down whose whole height fits in `Height` pixels.
int TNxCustomGridControl::RowsFitFrom(int From, int Height) {
  int used = 0, count = 0;
  // A negative From starts at row 0.
  for (int i = std::max(From, 0); i < RowCount(); ++i) {
    if (!GetRowShown(i)) continue;
    used += RowExtent(i) + FLineWidth[lkRowExtra];
    // A row counts only when it fits together with its line. With Height 60 and 19-pixel rows plus
    // 1-pixel lines, the totals are 20, 40 and 60, so 3 rows fit; the fourth would reach 80.
    if (used > Height) break;
    ++count;
  }
  return count;
}

int TNxCustomGridControl::LastRowInView() {
  RECT body = GetBodyRect();
  // If not even FTopRow fits fully, FTopRow is still returned. Measuring starts at body.top
  // without the top 3D line.
  int bottom = body.top, last = FTopRow;
  for (int i = FTopRow; i < RowCount(); ++i) {
    if (!GetRowShown(i)) continue;
    bottom += RowExtent(i) + FLineWidth[lkRowExtra];
    if (bottom > body.bottom) break;
    last = i;
  }
  return last;
}

int TNxCustomGridControl::GetRowsInView(bool IncludeAbove) {
  RECT body = GetBodyRect();
  int height = body.bottom - body.top;
  int count = 0, used = 0;
  for (int i = FTopRow; i < RowCount(); ++i) {
    if (!GetRowShown(i)) continue;
    // Only rows that fit completely are counted. The first row that does not fit ends the count.
    if (used + RowExtent(i) + FLineWidth[lkRowExtra] > height) break;
    used += RowExtent(i) + FLineWidth[lkRowExtra];
    ++count;
  }
  if (!IncludeAbove) return count;
  // The remaining height is filled with rows above FTopRow, walking upward. This gives how many
  // rows would fit if the view ended at the body bottom. The min guards a FTopRow past the end.
  for (int i = std::min(FTopRow, RowCount()) - 1; i >= 0; --i) {
    if (!GetRowShown(i)) continue;
    if (used + RowExtent(i) + FLineWidth[lkRowExtra] > height) break;
    used += RowExtent(i) + FLineWidth[lkRowExtra];
    ++count;
  }
  return count;
}

int TNxCustomGridControl::CountShownRows(int From, int To) {
  int count = 0;
  // Counts shown rows in the half-open range From to To, clipped to the existing rows.
  for (int i = std::max(From, 0); i < To && i < RowCount(); ++i)
    if (GetRowShown(i)) ++count;
  return count;
}

int TNxCustomGridControl::GetRowAtViewOffset(int N) {
  // N counts shown rows from FTopRow, so N 1 is the first shown row at or after it. When fewer
  // than N are shown, RowCount is returned, which is not a valid row.
  if (N <= 0) return FTopRow;
  int row = FTopRow, counted = 0;
  for (; row < RowCount(); ++row) {
    if (GetRowShown(row) && ++counted == N) return row;
  }
  return std::min(row, RowCount());
}

RECT TNxCustomGridControl::VertScrollArea() {
  RECT body = GetBodyRect();
  // Extended to x 0 so that the indicator moves together with the rows.
  body.left = 0;
  return body;
}

// The fixed columns and the indicator stay put while the rest scrolls sideways.
RECT TNxCustomGridControl::HorzScrollArea() { return GetScrollingRect(); }

// ---------------------------------------------------------------------------- selection

bool TNxCustomGridControl::IsValidRow(int Row) { return Row >= 0 && Row < RowCount(); }

int TNxCustomGridControl::FocusRow() {
  // Without a valid selection the focus mark belongs to the first shown row from FTopRow down, or
  // -1 when there is none.
  if (IsValidRow(FSelectedRow)) return FSelectedRow;
  for (int row = std::max(FTopRow, 0); row < RowCount(); ++row)
    if (GetRowShown(row)) return row;
  return -1;
}

bool TNxCustomGridControl::IsValidCell(int ACol, int ARow) {
  return FColumns->ValidIndex(ACol) && IsValidRow(ARow);
}

bool TNxCustomGridControl::IsMultiSelect() const {
  // Multi-selection needs both goMultiSelect and goSelectFullRow.
  return (FOptions & goMultiSelect) && (FOptions & goSelectFullRow);
}

void TNxCustomGridControl::SetSelectedCellRaw(int ACol, int ARow) {
  // Sets both fields with no validation, events or repaint.
  FSelectedColumn = ACol;
  FSelectedRow = ARow;
}

void TNxCustomGridControl::SelectCell(int ACol, int ARow, TShiftState Shift,
                                      bool ResetMultiSelect, bool StartEditing) {
  // When accept ends false after CanSelectCell and DoBeforeSelect, the call stops before anything
  // changes.
  bool accept = CanSelectCell(ACol, ARow);
  DoBeforeSelect(ACol, ARow, accept);
  if (!accept) return;
  // An accepted plain selection ends a multi-selection even when the cell is then refused.
  if ((FState & kMultiSelected) && ResetMultiSelect && !(Shift & (ssShift | ssCtrl)))
    ClearSelection();
  // A refused cell changes nothing more: a disabled column (the player locks its tiles while
  // it records), and a row that does not exist (-1 stands for "no row").
  if (!FColumns->ValidIndex(ACol) || !FColumns->Item(ACol)->Enabled()) return;
  // -1 is accepted and clears the row. Any other out-of-range row is refused.
  if (ARow < -1 || ARow >= RowCount()) return;

  const int oldCol = FSelectedColumn, oldRow = FSelectedRow;
  // This must be read before the fields change. With no valid old row it names the row the mark
  // stood on.
  const int oldMarkRow = FocusRow();
  const bool cellChanged = oldCol != ACol || oldRow != ARow;
  // DoDeselectCell fires only for a cell that existed, so it never sees row -1.
  const bool leaving = cellChanged && IsValidCell(oldCol, oldRow);
  FSelectedColumn = ACol;
  FSelectedRow = ARow;
  // The grid's own state is complete before any handler runs: one that fails (the player's
  // list handler may) leaves a consistent grid behind.
  const bool multi = (FOptions & goSelectFullRow) && (FOptions & goMultiSelect) &&
                     (Shift & (ssCtrl | ssShift));
  // There is no body work when the input line is selected or the grid has no rows.
  const bool body = !FInputSelected && RowCount() > 0;
  if (FInputSelected && oldCol != ACol) {
    // On the input line only the input cells of the new and old columns are repainted. ACol was
    // already checked, while oldCol is checked here.
    RefreshColumn(FColumns->Item(ACol), gpInput);
    if (FColumns->ValidIndex(oldCol)) RefreshColumn(FColumns->Item(oldCol), gpInput);
  } else if (body && multi) {
    MarkMultiSelection(ARow, oldRow, Shift);
  } else if (body) {
    MarkSelection(ACol, ARow, oldCol, oldRow);
  }
  // Without a selected row the focus mark stands on the first row in view: it leaves that
  // row when a row is selected, and comes back to it when the selection is cleared.
  if (body && !IsValidRow(oldRow)) RefreshMarkAt(oldCol, oldMarkRow);
  // FocusRow now reads the cleared selection, so the mark is painted back on the first shown row.
  if (body && !IsValidRow(ARow)) RefreshMarkAt(ACol, FocusRow());

  // The deselect event comes before the editor closes and before scrolling, and it already sees
  // the new fields.
  if (leaving) DoDeselectCell(oldCol, oldRow);
  if (cellChanged && IsEditing()) EndEdit();
  // Scrolling happens only for a real row, never for a cleared selection.
  if (FAutoScroll && IsValidRow(ARow)) ScrollToRow(ARow);
  if (FInputSelected) {
    // On the input line a handler hears only of column changes.
    if (oldCol != ACol && OnInputSelectCell) OnInputSelectCell(this, ACol);
    return;
  }
  if (!body || ARow < 0) return;  // no rows, or the selection was cleared: no cell to report
  DoSelectCell(ACol, ARow);
  // A Ctrl or Shift multi-select never opens the editor.
  if (StartEditing && !multi) StartEdit(ACol, ARow, std::wstring());
}

void TNxCustomGridControl::RefreshRowOrSlide(int Row) {
  // Slides repaint the whole slide, while report style repaints only the row.
  if (FGridStyle == gsSlides) RefreshSlide(Row, true);
  else RefreshRow(Row, false);
}

// Ctrl toggles one row and makes it the anchor; Shift selects from the anchor to the row,
// clearing every other row unless Ctrl is held too.
void TNxCustomGridControl::MarkMultiSelection(int ARow, int OldRow, TShiftState Shift) {
  // The flag is set on both paths. MarkSelection later keeps selected rows only while it stays
  // set.
  FState |= kMultiSelected;
  // This path is reached with Ctrl held: the row flips its state and becomes the anchor for a
  // later Shift range.
  if (!(Shift & ssShift)) {
    FSelectionAnchor = ARow;
    if (ARow >= 0) SetRowSelected(ARow, !GetRowSelected(ARow));
    // The old row is repainted so its focus look goes away.
    if (ARow != OldRow && OldRow >= 0) RefreshRowOrSlide(OldRow);
    return;
  }
  int from = std::min(FSelectionAnchor, ARow), to = std::max(FSelectionAnchor, ARow);
  // With no anchor (-1) the range shrinks to its upper end. Anchor -1 with ARow 5 gives 5 to 5;
  // anchor 3 with ARow -1 gives only row 3.
  if (from < 0) from = to;
  // Without Ctrl every row outside the range is deselected. The anchor is kept, so repeated Shift
  // moves extend from the same row.
  if (!(Shift & ssCtrl)) {
    for (int i = 0; i < RowCount(); ++i)
      if (i < from || i > to) SetRowSelected(i, false);
  }
  SelectRowRange(from, to, true);
  if (ARow != OldRow) {
    if (ARow >= 0) RefreshRowOrSlide(ARow);
    if (OldRow >= 0) RefreshRowOrSlide(OldRow);
  }
}

void TNxCustomGridControl::MarkSelection(int ACol, int ARow, int OldCol, int OldRow) {
  const bool rowChanged = OldRow != ARow;
  if (FOptions & goSelectFullRow) {
    // In full-row mode on the same row, only the cell highlight can change, and only when
    // aoIndicateSelectedCell is on.
    if (!rowChanged) {
      if ((FAppearanceOptions & aoIndicateSelectedCell) && OldCol != ACol) {
        RefreshCell(ACol, ARow);
        RefreshCell(OldCol, OldRow);
      }
      return;
    }
    // While a multi-selection is active its rows stay selected. Otherwise the old row is
    // unselected.
    if (!(FState & kMultiSelected) && IsValidRow(OldRow)) SetRowSelected(OldRow, false);
    if (ARow >= 0) SetRowSelected(ARow, true);
    // A plain selection moves the anchor, so the next Shift range starts from this row.
    FSelectionAnchor = ARow;
    // During an update the repaints are skipped.
    if (!IsUpdating()) {
      if (ARow >= 0) RefreshRowOrSlide(ARow);
      if (IsValidRow(OldRow)) RefreshRowOrSlide(OldRow);
    }
    return;
  }
  if (OldCol == ACol && !rowChanged) return;
  // In cell mode a row change repaints the slides, or the indicator marks, of both rows, and then
  // both cells.
  if (rowChanged) {
    if (FGridStyle == gsSlides) {
      RefreshSlide(ARow, true);
      RefreshSlide(OldRow, true);
    } else {
      RefreshIndicator(ARow);
      RefreshIndicator(OldRow);
    }
  }
  RefreshCell(ACol, ARow);
  RefreshCell(OldCol, OldRow);
}

void TNxCustomGridControl::SelectRow(int Index) {
  // -1 clears the row. An empty grid or an out-of-range index does nothing.
  if (RowCount() == 0 || Index < -1 || Index >= RowCount()) return;
  // Leaves the input line first so the body row can take the selection. The selected column is
  // kept.
  SetInputSelected(false);
  SelectCell(FSelectedColumn, Index, 0, true, false);
}

void TNxCustomGridControl::SelectColumn(int ACol) {
  if (!FColumns->ValidIndex(ACol)) return;
  // Keeps the current row and changes only the column.
  SelectCell(ACol, FSelectedRow, 0, true, false);
}

void TNxCustomGridControl::SelectFirstColumn() {
  // When no column is enabled, FirstEnabled gives null and nothing happens.
  if (TNxCustomColumn* column = FColumns->FirstEnabled()) {
    SelectColumn(column->Index());
    ScrollToColumn(column);
  }
}

void TNxCustomGridControl::SelectLastColumn() {
  // Walks display positions from the right, not indices, so the rightmost visible column on screen
  // is the one chosen.
  for (int p = FColumns->Count() - 1; p >= 0; --p) {
    TNxCustomColumn* column = FColumns->PositionItem(p);
    if (!column->Visible()) continue;
    SelectColumn(column->Index());  // a disabled one is refused there
    // Scrolls to the column even when SelectColumn refused it.
    ScrollToColumn(column);
    return;
  }
}

bool TNxCustomGridControl::ColumnAutoEdit(int ACol) {
  return FColumns->ValidIndex(ACol) && FColumns->Item(ACol)->AutoEdit();
}

void TNxCustomGridControl::MoveSelectionTo(TNxCustomColumn* Column, TMoveSelectionKey Key) {
  int col = Column->Index();
  // The handler hears the target column before validity is checked and before anything is
  // selected.
  if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, Key);
  if (!FColumns->ValidIndex(col)) return;
  // Whether the editor opens depends on the target column's AutoEdit setting.
  SelectCell(col, FSelectedRow, 0, true, ColumnAutoEdit(col));
  if (FGridStyle == gsReport) ScrollToColumn(FColumns->Item(col));
}

void TNxCustomGridControl::MoveSelectionLeft(TMoveSelectionKey Key) {
  if (FColumns->ValidIndex(FSelectedColumn))
    MoveSelectionTo(FColumns->Item(FSelectedColumn)->PrevEnabled(), Key);
}

void TNxCustomGridControl::MoveSelectionRight(TMoveSelectionKey Key) {
  if (FColumns->ValidIndex(FSelectedColumn))
    MoveSelectionTo(FColumns->Item(FSelectedColumn)->NextEnabled(), Key);
}

void TNxCustomGridControl::MoveSelectionBy(int Delta) {
  int row = FSelectedRow;
  int step = Delta < 0 ? -1 : 1;
  int limit = Delta < 0 ? GetFirstShownRow() : GetLastShownRow();
  // Counts only shown rows and stops at the first or last shown row. From row 4 with Delta 3 and
  // row 5 hidden, the walk reaches 8.
  for (int n = std::abs(Delta); n > 0 && row != limit;) {
    row += step;
    if (row < 0 || row >= RowCount()) break;
    if (GetRowShown(row)) --n;
  }
  // Clamped to -1 up to the last row, then passed to SelectRow, which also leaves the input line.
  SelectRow(std::clamp(row, -1, RowCount() - 1));
}

void TNxCustomGridControl::TabForward(bool FromKey) {
  if (!FColumns->ValidIndex(FSelectedColumn)) return;
  TMoveSelectionKey key = FromKey ? mkTab : mkUndefined;
  // Before the last enabled column, Tab simply moves right.
  if (FColumns->LastEnabled() != FColumns->Item(FSelectedColumn)) {
    MoveSelectionRight(key);
  } else if (!FInputSelected) {
    // At the last column Tab goes to the next row, then to its first column. Leaving the control
    // is allowed only for a real key with FTabLeaveControl set, and wrapping only for a real key.
    MoveSelectionDown(0, FromKey && FTabLeaveControl, FromKey);
    if (TNxCustomColumn* first = FColumns->FirstEnabled()) {
      int col = first->Index();
      if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, key);
      SelectColumn(col);
    }
  } else if (FTabLeaveControl) {
    // On the input line's last column, Tab can only leave the grid.
    FocusNextControl();
  }
}

void TNxCustomGridControl::TabBackward(bool FromKey) {
  if (!FColumns->ValidIndex(FSelectedColumn)) return;
  TMoveSelectionKey key = FromKey ? mkTab : mkUndefined;
  if (FColumns->FirstEnabled() != FColumns->Item(FSelectedColumn)) {
    MoveSelectionLeft(key);
  } else if (!FInputSelected && FSelectedRow > GetFirstShownRow()) {
    MoveSelectionUp(0);
    if (TNxCustomColumn* last = FColumns->LastEnabled()) {
      int col = last->Index();
      if (OnSelectionMove) OnSelectionMove(this, col, FSelectedRow, key);
      SelectColumn(col);
    }
  } else if (FTabLeaveControl) {
    FocusPreviousControl();
  }
}

void TNxCustomGridControl::SetInputSelected(bool Value) {
  if (FInputSelected == Value) return;
  FInputSelected = Value;
  if (Value) {
    // On entering the input line the body row loses its selected state, but FSelectedRow is kept
    // so leaving can return to it.
    if (IsValidRow(FSelectedRow)) SetRowSelected(FSelectedRow, false);
  } else {
    // Leaving the input line ends any edit in it.
    EndEdit();
  }
  RefreshPart(gpInput);
  RefreshPart(gpIndicator);
  RefreshSelection();
}

void TNxCustomGridControl::ClearSelection() {
  // The deselection is batched between BeginUpdate and EndUpdate.
  BeginUpdate();
  DeselectAllRows();
  EndUpdate();
  FState &= static_cast<uint16_t>(~kMultiSelected);
  FSelectedRow = -1;
  // The column resets to 0 and the row to -1, which is the value SelectCell treats as no row.
  FSelectedColumn = 0;
}

void TNxCustomGridControl::SelectAllRows() {
  // Does nothing unless multi-selection is on.
  if (!IsMultiSelect()) return;
  BeginUpdate();
  for (int i = 0; i < RowCount(); ++i) SetRowSelected(i, true);
  FState |= kMultiSelected;
  EndUpdate();
}

void TNxCustomGridControl::SelectFirstRow(TShiftState Shift) {
  SetInputSelected(false);
  SelectCell(FSelectedColumn, GetFirstShownRow(), Shift, true, false);
  // Moves the vertical bar fully to the start as well, since the selected row alone may not scroll
  // the view there.
  VertScrollBar().First();
}

void TNxCustomGridControl::SelectLastRow(TShiftState Shift) {
  SetInputSelected(false);
  SelectCell(FSelectedColumn, GetLastShownRow(), Shift, true, false);
  VertScrollBar().Last();
}

void TNxCustomGridControl::MoveSelectionDown(TShiftState Shift, bool LeaveAtEnd, bool WrapAtEnd) {
  // An empty grid has nowhere to move.
  if (RowCount() == 0) return;
  if (FInputSelected) {
    // From the input line the loop below picks the first selectable row after FSelectedRow.
    SetInputSelected(false);
  } else {
    if (FSelectedRow < 0) return;
    // At or past the last shown row the move leaves the grid, wraps to the first row, or stops.
    if (FSelectedRow >= GetLastShownRow()) {
      if (LeaveAtEnd) FocusNextControl();
      else if (WrapAtEnd) SelectFirstRow(0);
      return;
    }
  }
  for (int row = FSelectedRow + 1; row < RowCount(); ++row) {
    // Skips hidden rows and rows the column refuses.
    if (!GetRowShown(row) || !CanSelectCell(FSelectedColumn, row)) continue;
    SelectCell(FSelectedColumn, row, Shift, true, ColumnAutoEdit(FSelectedColumn));
    // Scrolls only on reaching or passing the last fully visible row.
    if (row >= LastRowInView()) ScrollToRow(row);
    return;
  }
}

void TNxCustomGridControl::MoveSelectionUp(TShiftState Shift) {
  if (FSelectedRow < 0) return;
  // In report style with an input line, Up from the first shown row moves onto the input line.
  if (FSelectedRow == GetFirstShownRow() && (FOptions & goInput) && FGridStyle == gsReport) {
    SetInputSelected(true);
    return;
  }
  // Up from the input line does nothing more.
  if (FInputSelected) return;
  for (int row = FSelectedRow - 1; row >= 0; --row) {
    if (!GetRowShown(row) || !CanSelectCell(FSelectedColumn, row)) continue;
    SelectCell(FSelectedColumn, row, Shift, true, ColumnAutoEdit(FSelectedColumn));
    // One step back is enough, because bar positions count shown rows only.
    if (row < FTopRow) VertScrollBar().StepBack();
    return;
  }
}

// ---------------------------------------------------------------------------- scrolling

void TNxCustomGridControl::ScrollToRow(int ARow) {
  if (ARow < 0 || ARow >= RowCount()) return;
  // A row at or above the last fully visible row needs no downward scroll. A row above FTopRow
  // moves the bar up by the number of shown rows between them.
  if (LastRowInView() >= ARow) {
    if (ARow < FTopRow) VertScrollBar().MoveBy(-CountShownRows(ARow, FTopRow));
    return;
  }
  int bodyBottom = GetBodyRect().bottom;
  int bottom = GetRowTop(ARow) + GetRowHeight(ARow);
  int count = 0;
  // Counts the shown rows that must leave the top until the row's bottom fits. With a 10-pixel
  // overflow and 19-pixel rows plus lines, one row is enough.
  for (int i = ARow; i >= FTopRow && bodyBottom < bottom; --i) {
    if (!GetRowShown(i)) continue;
    bottom -= GetRowHeight(i) + FLineWidth[lkRowExtra];
    ++count;
  }
  VertScrollBar().MoveBy(count);
}

int TNxCustomGridControl::VertScrollDelta(int OldPos, int NewPos) {
  // Changes FTopRow as a side effect and returns the pixel shift, which is negative when moving
  // down.
  int pitch = FLineWidth[lkTop3D] + FLineWidth[lkBottom];
  int distance = 0;
  if (NewPos > OldPos) {
    // Hidden rows are passed over without counting. Moving from position 2 to 4 with 18-pixel rows
    // and a pitch of 2 returns -40.
    for (int n = NewPos - OldPos; n > 0 && FTopRow < RowCount(); ++FTopRow) {
      if (!GetRowShown(FTopRow)) continue;
      distance -= RowExtent(FTopRow) + pitch;
      --n;
    }
  } else {
    // Moving up steps FTopRow back first, so it ends on the last shown row counted.
    for (int n = OldPos - NewPos; n > 0 && FTopRow > 0;) {
      --FTopRow;
      if (!GetRowShown(FTopRow)) continue;
      distance += RowExtent(FTopRow) + pitch;
      --n;
    }
  }
  return distance;
}

// Horizontal positions are pixels, so the shift is simply their difference.
int TNxCustomGridControl::HorzScrollDelta(int OldPos, int NewPos) { return OldPos - NewPos; }

void TNxCustomGridControl::ScrollToColumn(TNxCustomColumn* Column) {
  // Fixed columns never scroll. A null column does nothing.
  if (!Column || Column->Position() < FFixedCols) return;
  int x = Column->Left() - HorzScrollPos();
  RECT area = GetScrollingRect();
  // Example: with the scrolling area from 100 to 600, a column at x 80 moves the bar by -20. A
  // column ending at 650 moves it by 50.
  if (x < area.left) HorzScrollBar().MoveBy(x - area.left);
  else if (x + Column->Width() > area.right)
    HorzScrollBar().MoveBy(x + Column->Width() - area.right);
  // Shows the editor after scrolling so it matches the column's new place.
  ShowEditor();
}

void TNxCustomGridControl::UpdateHorzScrollBar() {
  TNxScrollBar& bar = HorzScrollBar();
  // Slides never scroll sideways.
  if (FGridStyle == gsSlides) {
    bar.SetMax(0);
    bar.SetVisible(false);
    return;
  }
  int page = ClientWidth() + 1;
  bar.SetPageSize(page);
  // The range includes the indicator width.
  bar.SetMax(FColumns->TotalWidth() + (FOptions & goIndicator ? kIndicatorWidth : 0));
  bar.SetLargeChange(page - 10);
  if (HandleAllocated()) bar.SetPosition(bar.TrackPosition());
  // Shown only when the client is tall enough to hold the bar and the content is wider than a
  // page.
  bar.SetVisible(ClientHeight() > GetSystemMetrics(SM_CXHSCROLL) && page < bar.Max());
}

void TNxCustomGridControl::UpdateVertScrollBar() {
  TNxScrollBar& bar = VertScrollBar();
  // A single row gets a total of 0, which leaves the bar without a range.
  int total = RowCount() == 1 ? 0 : GetShownRowCount();
  RECT body = GetBodyRect();
  int fitting = RowsFitFrom(FTopRow, body.bottom - body.top);
  // For example, 10 shown rows with 9 fitting give a page and large change of 10 and a max of 10.
  if (fitting < total) {
    bar.SetPageSize(fitting + 1);
    bar.SetMax(total);
    bar.SetLargeChange(fitting + 1);
  } else {
    bar.SetMax(0);
  }
  // Position is reset to the shown rows above FTopRow only when the view holds all but at most one
  // row.
  if (fitting + 1 >= total) bar.SetPosition(CountShownRows(0, FTopRow));
}

void TNxCustomGridControl::ScrollAfterColumnResize(TNxCustomColumn* Column, int Delta,
                                                   bool HeaderOnly) {
  RefreshColumn(Column, 0);
  if (!HandleAllocated()) return;
  RECT area{Column->Left() + Column->Width() - HorzScrollPos(), 0, ClientWidth(),
            HeaderOnly ? FHeaderSize : ClientHeight()};
  // Shifts everything right of the column's new right edge by Delta, within the header only when
  // HeaderOnly is set, and invalidates the uncovered strip.
  ScrollWindowEx(Handle(), Delta, 0, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  // The focus mark is moved by the same amount.
  FollowFocusMark(area, Delta, 0);
}

// ---------------------------------------------------------------------------- sizing

// The size the column's painter asks for to show the cell's text, measured on the grid's
// canvas (bound to the screen when the grid is not painting).
SIZE TNxCustomGridControl::MeasureCell(int ACol, int ARow) {
  TNxCustomColumn* column = FColumns->Item(ACol);
  TColumnDisplay* display = column->Display();
  // A column without a display measures as 0 by 0.
  if (!display) return {0, 0};
  efir::gdi::WindowDC screen;
  std::optional<efir::CanvasBinding> binding;
  // The binding exists only while the canvas has no handle of its own, and it ends when the
  // function returns.
  if (!Canvas().HandleAllocated()) binding.emplace(Canvas(), screen.get());
  Canvas().Font().Assign(*column->Font());
  std::wstring text;
  // Text passes through the same steps as painting: draw text, OnApplyCell, then FormatCellText.
  GetDrawText(ACol, ARow, text);
  if (OnApplyCell) OnApplyCell(this, ACol, ARow, text);
  FormatCellText(ACol, ARow, CellStateOf(ACol, ARow), text);
  display->Canvas = &Canvas();
  // Width is the column width plus the left 3D line minus the right line. Height is the default
  // row size.
  display->Rect = {0, 0, column->Width() + FLineWidth[lkLeft3D] - FLineWidth[lkRight], FRowSize};
  display->AsString = text;
  SIZE size{0, 0};
  display->MeasureText(size);
  // Cleared so the display keeps no pointer to the grid's canvas.
  display->Canvas = nullptr;
  return size;
}

int TNxCustomGridControl::MeasureCellHeight(int ACol, int ARow) {
  return MeasureCell(ACol, ARow).cy;
}

int TNxCustomGridControl::MeasureCellWidth(int ACol, int ARow) {
  return MeasureCell(ACol, ARow).cx;
}

void TNxCustomGridControl::AutoSizeRowHeight(int ARow) {
  // A row is never sized below FRowSize. It grows to the tallest visible cell.
  int height = FRowSize;
  for (int col = 0; col < FColumns->Count(); ++col)
    if (FColumns->Item(col)->Visible()) height = std::max(height, MeasureCellHeight(col, ARow));
  DoChangeRowHeight(ARow, height);
}

void TNxCustomGridControl::AutoSizeColumn(int ACol, int Part, bool ShownOnly) {
  if (!FColumns->ValidIndex(ACol)) return;
  TNxCustomColumn* column = FColumns->Item(ACol);
  // Part 1 skips the header, Part 2 skips the cells, and any other value measures both. The width
  // starts at 8.
  int width = 8;
  if (Part != 1) {
    // The header as the active look lays it out, on a screen canvas when not painting.
    efir::gdi::WindowDC screen;
    TCanvas canvas(screen.get());
    canvas.Font().Assign(Font());
    TStyleDisplay& display = ActiveStyleDisplay();
    TCanvas* painting = display.Canvas;
    display.Canvas = &canvas;
    width = display.MeasureHeader(column);
    // The style display's canvas is restored after measuring.
    display.Canvas = painting;
  }
  if (Part != 2) {
    for (int row = 0; row < RowCount(); ++row)
      if (!ShownOnly || GetRowShown(row)) width = std::max<int>(width, MeasureCell(ACol, row).cx);
  }
  // For example, padding 3 and a widest measure of 60 give 2*3 + 60 + 5 = 71.
  column->SetWidth(2 * column->Padding() + width + 5);
}
