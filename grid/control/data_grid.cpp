/*
 * Keeps the grid's cell values in a TCells store, built over the column collection, and connects
 * that store to the grid engine. Cell text, values, colours and hints are read from the store.
 * Each row operation changes the store and then brings the engine's view state up to date:
 * FTopRow, FFirstShownRow, FLastShownRow, the selection and the vertical scroll bar. A change in
 * the shown rows reaches the screen in one of two ways: RowExtentChanged scrolls the window by the
 * row's extent, and SyncVertPosition recounts the scroll position. Store events come back through
 * CellChanged and OnCompare, and footer formulas are computed from the cells when asked.
 */
#include "grid/control/data_grid.h"

#include <algorithm>
#include <set>

#include "framework/core/convert.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_display.h"
#include "grid/columns/column_parts.h"
#include "grid/basics/grid_error.h"

// ---------------------------------------------------------------------------- life

TDataGrid::TDataGrid(TComponent* AOwner)
    : TNxCustomGrid(AOwner), FCells(std::make_unique<TCells>(this, FColumns.get())) {
  // The store's default height starts at RowSize, and SetRowSize keeps the two equal afterwards.
  FCells->DefaultRowHeight = RowSize();
  // Every change the store reports goes through CellChanged, so while the grid is updating it
  // neither repaints nor raises DoChange.
  FCells->OnCellChange = [this](TCells*, int ACol, int ARow) { CellChanged(ACol, ARow); };
  // With no OnCompare handler, Compare keeps the value the store passed in.
  FCells->OnCompareCells = [this](TCells*, TCell* Cell1, TCell* Cell2, int& Compare) {
    if (OnCompare) OnCompare(this, Cell1, Cell2, Compare);
  };
}

TDataGrid::~TDataGrid() {
  // A grid deleted without Free: the columns must still never reach the freed store.
  FColumns->SetGrid(nullptr);
}

// Detaches the columns from the grid before the base teardown runs; the destructor repeats this
// for a grid destroyed without this step.
void TDataGrid::BeforeDestruction() {
  FColumns->SetGrid(nullptr);
  TNxCustomGrid::BeforeDestruction();
}

// ---------------------------------------------------------------------------- cells

void TDataGrid::CheckCell(int ACol, int ARow) {
  // Accepts rows 0..RowCount()-1 and column indexes the collection knows, and raises otherwise.
  // Only the text accessors check; the other readers here require in-range coordinates as a
  // precondition.
  if (ARow < 0 || ARow >= RowCount() || !FColumns->ValidIndex(ACol))
    grid::RaiseCellOutOfBounds(ACol, ARow);
}

TCell* TDataGrid::GetCell(int ACol, int ARow) { return FCells->GetCell(ACol, ARow); }

std::wstring TDataGrid::GetCellText(int ACol, int ARow) {
  CheckCell(ACol, ARow);
  return GetCell(ACol, ARow)->GetAsString();
}

void TDataGrid::SetCellText(int ACol, int ARow, const std::wstring& Value) {
  CheckCell(ACol, ARow);
  GetCell(ACol, ARow)->SetAsString(Value);
}

// Fills only the field of Info that the column's kind selects. Kind 0 stores the row index itself,
// not a cell value, and unlisted kinds leave Info untouched.
void TDataGrid::GetCellInfo(int ACol, int ARow, TCellInfo& Info) {
  TCell* cell = GetCell(ACol, ARow);
  switch (FColumns->Item(ACol)->ColumnKind()) {
    case 0: Info.AsInteger = ARow; break;
    case 1: Info.AsBoolean = cell->GetAsBoolean(); break;
    case 3: Info.AsDateTime = cell->GetAsDateTime(); break;
    case 4: Info.AsFloat = cell->GetAsFloat(); break;
    case 5: Info.ObjectReference = cell->CellObject; break;
    case 6: case 8: case 11: Info.AsString = cell->GetAsString(); break;
    case 7: Info.AsInteger = cell->GetAsInteger(); break;
    default: break;
  }
}

void TDataGrid::GetDrawText(int ACol, int ARow, std::wstring& Text) {
  TCellInfo info;
  GetCellInfo(ACol, ARow, info);
  FColumns->Item(ACol)->GetDrawText(info, Text);
}

void TDataGrid::GetHintText(int ACol, int ARow, std::wstring& Text) {
  TCellInfo info;
  GetCellInfo(ACol, ARow, info);
  FColumns->Item(ACol)->GetHintText(info, Text);
}

// A column with ParentCellColor uses the grid's colour, so the cell's own colour is ignored.
TColor TDataGrid::GetCellColor(int ACol, int ARow) {
  if (FColumns->Item(ACol)->ParentCellColor()) return TNxCustomGrid::GetCellColor(ACol, ARow);
  return GetCell(ACol, ARow)->Color();
}

// The cell's stored hint is the starting value, which DoCellHint may replace or clear.
void TDataGrid::GetCellHint(int ACol, int ARow, std::wstring& Value) {
  Value = GetCell(ACol, ARow)->Hint;
  DoCellHint(ACol, ARow, Value);
}

// A cell counts as hidden when its own flag is set or the base grid's rule hides it.
bool TDataGrid::IsCellHidden(int ACol, int ARow) {
  return GetCell(ACol, ARow)->Hidden || TNxCustomGrid::IsCellHidden(ACol, ARow);
}

void TDataGrid::FormatCellText(int ACol, int ARow, TCellState CellState, const std::wstring&) {
  TFont& font = Canvas().Font();
  TCell* cell = GetCell(ACol, ARow);
  TFontStyles style = cell->FontStyle();
  // The canvas colour (grey in a disabled grid) is the selected cell's only; the others keep
  // their own text colour.
  TColor textColor = CellState & csSelected ? font.Color() : cell->TextColor();
  // Bold selection is added on top of the cell's style, so OnCellFormating sees the combined style
  // and can still remove it.
  if (CellState & csBoldTextSelection) style |= fsBold;
  if (OnCellFormating) OnCellFormating(this, ACol, ARow, textColor, style, CellState);
  font.SetColor(textColor);
  font.SetStyle(style);
}

// The column's display object gets the same kind-selected value GetCellInfo produced, after the
// base has prepared the canvas. The result is always true.
bool TDataGrid::PrepareCellCanvas(int ACol, int ARow, TCellState CellState) {
  TNxCustomGrid::PrepareCellCanvas(ACol, ARow, CellState);
  TCellInfo info;
  GetCellInfo(ACol, ARow, info);
  if (TColumnDisplay* display = FColumns->Item(ACol)->Display()) {
    switch (FColumns->Item(ACol)->ColumnKind()) {
      case 0: display->AsInteger = ARow; break;
      case 1: display->AsBoolean = info.AsBoolean; break;
      case 3: display->AsDateTime = info.AsDateTime; break;
      case 4: display->AsFloat = info.AsFloat; break;
      case 5: display->ObjectReference = info.ObjectReference; break;
      case 6: case 8: case 11: display->AsString = info.AsString; break;
      case 7: display->AsInteger = info.AsInteger; break;
      default: break;
    }
  }
  // FormatCellText ignores this text argument; it reads colour and style from the cell.
  FormatCellText(ACol, ARow, CellState, info.AsString);
  return true;
}

void TDataGrid::CellChanged(int ACol, int ARow) {
  if (IsUpdating()) return;
  RefreshCell(ACol, ARow);
  DoChange(ACol, ARow);
}

// ---------------------------------------------------------------------------- row questions

int TDataGrid::RowCount() { return FCells->RowCount(); }
// Levels come straight from the store row; the tree walks below compare them to find subtrees.
int TDataGrid::GetRowLevel(int Index) { return FCells->GetRow(Index)->Level; }

// Level is always filled. Only kinds 1, 7 and 8 load a value, and kind 8 takes the formatted draw
// text rather than the raw cell text.
void TDataGrid::FillCellPlay(TColumnPlay* Play) {
  Play->Level = GetRowLevel(Play->Row);
  TCell* cell = GetCell(Play->Col, Play->Row);
  switch (Columns()->Item(Play->Col)->ColumnKind()) {
    case 1: Play->AsBoolean = cell->GetAsBoolean(); break;
    case 7: Play->AsInteger = cell->GetAsInteger(); break;
    case 8: GetDrawText(Play->Col, Play->Row, Play->AsString); break;
    default: break;
  }
}

// OnEditAccept sees Play->AsString and may refuse, which leaves the cell untouched and skips
// OnAfterEdit. Only kinds 1 and 7 write back, and OnAfterEdit gets the cell's text after the
// write.
void TDataGrid::PlayValueChanged(TColumnPlay* Play) {
  bool accept = true;
  if (OnEditAccept) OnEditAccept(this, Play->Col, Play->Row, Play->AsString, accept);
  if (!accept) return;
  TCell* cell = GetCell(Play->Col, Play->Row);
  switch (Columns()->Item(Play->Col)->ColumnKind()) {
    case 1: cell->SetAsBoolean(Play->AsBoolean); break;
    case 7: cell->SetAsInteger(Play->AsInteger); break;
    default: break;
  }
  if (OnAfterEdit) OnAfterEdit(this, Play->Col, Play->Row, cell->GetAsString());
}

// Goes through SetExpanded, so a toggle by click also raises OnExpand.
void TDataGrid::PlayRowToggled(TColumnPlay* Play) { SetExpanded(Play->Row, !Expanded(Play->Row)); }
int TDataGrid::GetRowParent(int Index) { return FCells->GetRow(Index)->ParentIndex; }
bool TDataGrid::GetRowShown(int Index) { return FCells->GetRow(Index)->Shown(); }
bool TDataGrid::GetRowSelected(int Index) { return FCells->GetRow(Index)->Selected; }
int TDataGrid::GetShownRowCount() { return FCells->ShownRowCount(); }

// ---------------------------------------------------------------------------- tree

void TDataGrid::CountSubtree(int Index, int& Count, int& Height) {
  const int extra = LineWidth(lkRowExtra);
  Count = FCells->CountDescendants(Index);
  Height = GetRowHeight(Index) + extra;
  const int level = GetRowLevel(Index);
  // The deepest level still open on the walk down: a collapsed row closes what is below it.
  int openTo = Expanded(Index) ? level + 1 : level;
  for (int row = Index + 1; row <= Index + Count; ++row) {
    const int rowLevel = GetRowLevel(row);
    if (rowLevel > openTo) continue;
    openTo = rowLevel + (FCells->GetRow(row)->Expanded ? 1 : 0);
    Height += GetRowHeight(row) + extra;
  }
}

// Stops at the first row shallower than Index, where the parent's subtree ends. Example: levels
// 0,1,2,1 starting from index 1 give index 3; from index 2 the result is -1.
int TDataGrid::NextSibling(int Index) {
  const int level = GetRowLevel(Index);
  for (int row = Index + 1; row < RowCount(); ++row) {
    const int rowLevel = GetRowLevel(row);
    if (rowLevel < level) break;
    if (rowLevel == level) return row;
  }
  return -1;
}

// Gives -1 for a top-level row or a row without a parent link, even when rows above it are
// shallower.
int TDataGrid::ParentIndexOf(int Index) {
  const TRow* row = FCells->GetRow(Index);
  if (row->Level == 0 || !row->ParentRow) return -1;
  return FCells->IndexOfRow(row->ParentRow);
}

// Sibling must be computed before Index is overwritten with the parent's index.
void TDataGrid::GetTreeLinks(int& Index, int& Sibling) {
  Sibling = NextSibling(Index);
  Index = ParentIndexOf(Index);
}

// Every placement computation here uses this measured height, which DoMeasuringRowHeight may
// change from the stored one.
int TDataGrid::GetRowHeight(int Index) {
  int height = FCells->GetRow(Index)->Height;
  DoMeasuringRowHeight(Index, height);
  return height;
}

// ---------------------------------------------------------------------------- row operations

int TDataGrid::AddRow(int Count) {
  // A count below 1 adds nothing and returns FLastAddedRow unchanged.
  if (Count < 1) return FLastAddedRow;
  const int oldCount = RowCount();
  FCells->AddRows(Count);
  FLastAddedRow = RowCount() - 1;
  FLastShownRow = RowCount() - 1;
  try {
    // Only columns with a non-empty default are written, through SetCellText, which may raise for
    // a value the column rejects.
    if (Options() & goUseDefaultValues) {
      for (int row = oldCount; row < RowCount(); ++row)
        for (int col = 0; col < FColumns->Count(); ++col)
          if (!FColumns->Item(col)->DefaultValue().empty())
            SetCellText(col, row, FColumns->Item(col)->DefaultValue());
    }
  } catch (...) {
    // A default value the column cannot take: the rows exist all the same, so the scroll
    // range and the listeners must hear of them before the error goes on.
    RowsAdded(Count);
    throw;
  }
  RowsAdded(Count);
  return FLastAddedRow;
}

void TDataGrid::RowsAdded(int Count) {
  if (!IsUpdating()) {
    const int rows = RowCount();
    if (GridLinesStyle() == lsFramed && (Options() & goGrid) && rows > 1 && rows - Count > 0)
      RefreshRowLine(rows - Count - 1);
    RefreshRowLine(rows - 1);
    RefreshRowsFrom(rows - Count, rows - 1);
    UpdateVertScrollBar();
  }
  DoDataChange(dcAddRow, FLastAddedRow);
}

// Skips default values, the scroll bar and DoDataChange; it repaints everything and reopens the
// editor.
void TDataGrid::AddRowsSilently(int Count) {
  FCells->AddRows(Count);
  FLastAddedRow = FLastShownRow = RowCount() - 1;
  Invalidate();
  ShowEditor();
}

void TDataGrid::InsertRow(int Index) {
  // The base is told before the store changes, so at that point Index still names the old row.
  TNxCustomGrid::InsertRow(Index);
  FLastAddedRow = Index;
  FCells->InsertRow(Index);
  if (Index < FTopRow) ++FTopRow;  // the rows in view moved down one index
  // The new row is given RowSize, or SlideSize in slides, not a measured height.
  RowExtentChanged(Index, GridStyle() == gsSlides ? SlideSize() : RowSize(), true);
  // The selected record moved down one place; nothing new is selected.
  if (FSelectedRow >= 0 && Index <= FSelectedRow)
    SetSelectedCellRaw(FSelectedColumn, FSelectedRow + 1);
  // Example: with FLastShownRow 10, inserting at 12 makes it 12, and inserting at 4 shifts it to
  // 11.
  FLastShownRow = Index > FLastShownRow ? Index : FLastShownRow + 1;
  UpdateVertScrollBar();
  DoDataChange(dcInsertRow, Index);
}

void TDataGrid::DeleteRow(int Index) {
  // The base is told while the row is still in the store.
  TNxCustomGrid::DeleteRow(Index);
  TRow* row = FCells->GetRow(Index);
  if (row->HasChildren()) {
    // Descendants are deleted from the last one up, so each index stays valid, and before the row
    // itself.
    for (int i = Index + FCells->CountDescendants(Index); i > Index; --i) FCells->DeleteRow(i);
    row->ChildCount = 0;
    Invalidate();
  }
  // The store takes the row out of its parent's children.
  const int extent = GridStyle() == gsSlides ? SlideSize() : GetRowHeight(Index);
  const bool wasShown = row->Shown();
  const bool aboveView = Index < FTopRow;
  FCells->DeleteRow(Index);
  if (aboveView) --FTopRow;  // the rows in view moved up one index
  if (wasShown) {
    // Deleting the first shown row (or one before it) means searching for the first shown row
    // again from 0. Deleting the last shown row means searching back from the end.
    if (Index <= FFirstShownRow) FFirstShownRow = FirstShownFrom(0);
    if (Index < FLastShownRow) --FLastShownRow;
    else FLastShownRow = LastShownUpTo(RowCount() - 1);
  } else {
    // A hidden row only shifts the bounds that lie below it.
    if (Index < FFirstShownRow) --FFirstShownRow;
    if (Index < FLastShownRow) --FLastShownRow;
  }
  // A row above the view or a hidden one leaves the picture as it is; only the count of
  // shown rows above the view changes.
  if (wasShown && !aboveView) RowExtentChanged(Index, extent, false);
  else SyncVertPosition();
  // The selection follows its record: rows below the deleted one move up. When the selected
  // record itself went, its listeners hear so while the old coordinates still stand, and the
  // selection stays in the rows, even when a listener fails.
  const int selectedCol = FSelectedColumn;
  // Example: with row 7 selected, deleting row 3 selects 6. Deleting the selected last row moves
  // the selection to min(FLastShownRow, RowCount()-1). Deleting the selected row elsewhere keeps
  // the index, which then names the next record.
  auto followSelection = [&] {
    if (FSelectedRow > Index) SetSelectedCellRaw(selectedCol, FSelectedRow - 1);
    else if (FSelectedRow == Index && FSelectedRow >= RowCount())
      SetSelectedCellRaw(selectedCol, std::min(FLastShownRow, RowCount() - 1));
    RefreshSelection();
    UpdateVertScrollBar();
    if (FLastAddedRow > RowCount() - 1) FLastAddedRow = RowCount() - 1;
  };
  // When DoDeselectCell fails, the bookkeeping still runs, the error goes on, and DoDataChange is
  // not raised.
  if (FSelectedRow == Index) {
    try {
      DoDeselectCell(selectedCol, Index);
    } catch (...) {
      followSelection();
      throw;
    }
  }
  followSelection();
  DoDataChange(dcDeleteRow, Index);
}

void TDataGrid::MoveRow(int FromIndex, int ToIndex) {
  // The base hears every call, even one where From equals To.
  TNxCustomGrid::MoveRow(FromIndex, ToIndex);
  if (FromIndex == ToIndex) return;
  // Both flags are read before the store moves rows, since afterwards these indexes name other
  // rows. A hidden moved row changes neither the bounds nor the picture.
  const bool movedShown = GetRowShown(FromIndex);
  const bool targetShown = GetRowShown(ToIndex);
  FCells->MoveRow(FromIndex, ToIndex);
  if (!movedShown) return;
  // Moving up can only lower the first shown row to ToIndex. If the last shown row moved away, the
  // new last one lies at or before FromIndex.
  if (ToIndex < FromIndex) {
    FFirstShownRow = std::min(FFirstShownRow, ToIndex);
    if (FromIndex == FLastShownRow) FLastShownRow = LastShownUpTo(FromIndex);
  } else {
    if (FromIndex == FFirstShownRow) FFirstShownRow = FirstShownFrom(FromIndex);
    FLastShownRow = std::max(FLastShownRow, ToIndex);
  }
  // The extent at ToIndex changes only when the row that stood there was hidden.
  if (!targetShown) RowExtentChanged(ToIndex, GetRowHeight(ToIndex), true);
}

void TDataGrid::ExchangeRows(int Index1, int Index2) {
  // An edit open on either row would otherwise be stored into the other record.
  if (IsEditing() && (FEditingCell.y == Index1 || FEditingCell.y == Index2)) EndEdit();
  FCells->ExchangeRows(Index1, Index2);
  // While updating, the rows swap in the store without a repaint.
  if (IsUpdating()) return;
  RefreshRow(Index1, false);
  RefreshRow(Index2, false);
}

void TDataGrid::ClearRows() {
  TNxCustomGrid::ClearRows();
  FCells->ClearRows();
  // All view bounds return to 0, and body, footer, indicator and both bars are redrawn.
  FTopRow = FFirstShownRow = FLastShownRow = 0;
  RefreshPart(gpBody);
  RefreshPart(gpFooter);
  RefreshPart(gpIndicator);
  UpdateHorzScrollBar();
  UpdateVertScrollBar();
  DoDataChange(dcClearRows, -1);
}

void TDataGrid::SetRowVisible(int Index, bool Visible) {
  // Asking for the state the row already has does nothing. The base is told last, after the store
  // and the picture.
  if (GetRowShown(Index) == Visible) return;
  FCells->SetRowVisible(Index, Visible);
  if (!IsUpdating())
    RowExtentChanged(Index, GridStyle() == gsSlides ? SlideSize() : GetRowHeight(Index), Visible);
  TNxCustomGrid::SetRowVisible(Index, Visible);
}

// Hiding or showing rows changes no row's cells: the rows above the first place that holds
// another row (or the same row at another top) look as they did.
void TDataGrid::ShowRowsWhere(const std::function<bool(int Row)>& Shown) {
  // Only a non-updating report grid with a window repaints just the changed part; in every other
  // case the update ends through EndUpdate.
  const bool paintChangesOnly = !IsUpdating() && GridStyle() == gsReport && HandleAllocated();
  const std::vector<TPlacedRow> before = paintChangesOnly ? PlacedRows() : std::vector<TPlacedRow>{};
  BeginUpdate();
  for (int row = 0; row < RowCount(); ++row) SetRowVisible(row, Shown(row));
  if (!paintChangesOnly) {
    EndUpdate();
    return;
  }
  // Lowers the update count directly instead of calling EndUpdate; the repaint is then limited to
  // the body from the first changed place down.
  --FUpdateCount;
  UpdateVertScrollBar();
  const std::vector<TPlacedRow> after = PlacedRows();
  // Example: before {(0,20),(1,40),(2,60)} and after {(0,20),(2,40)}. The lists differ at their
  // second entry, so the body is repainted from top 40. When one list is a prefix of the other,
  // the longer list's next entry gives the top.
  const auto [changedBefore, changedAfter] = std::mismatch(before.begin(), before.end(),
                                                           after.begin(), after.end());
  if (changedBefore != before.end() || changedAfter != after.end()) {
    RECT changed = GetBodyRect();
    changed.top = changedBefore != before.end() ? changedBefore->Top : changedAfter->Top;
    RefreshRect(changed);
  }
  RefreshPart(gpFooter);
  RefreshPart(gpIndicator);
}

std::vector<TDataGrid::TPlacedRow> TDataGrid::PlacedRows() {
  std::vector<TPlacedRow> placed;
  const RECT body = GetBodyRect();
  int top = body.top + LineWidth(lkTop3D);
  // Walks from TopRow down to the body's bottom. Hidden rows and rows measured at 0 or less take
  // no place.
  for (int row = TopRow(); row < RowCount() && top < body.bottom; ++row) {
    const int height = GetRowShown(row) ? GetRowHeight(row) : 0;
    if (height <= 0) continue;
    placed.push_back({row, top});
    top += height + LineWidth(lkRowExtra);
  }
  return placed;
}

void TDataGrid::SetRowSelected(int Index, bool Value) {
  // An invalid row, or a row already in that state, repaints nothing. In slides the refresh passes
  // whether selection is hidden.
  if (!IsValidRow(Index) || GetRowSelected(Index) == Value) return;
  FCells->GetRow(Index)->Selected = Value;
  if (GridStyle() == gsSlides) RefreshSlide(Index, (SlidesOptions() & soHideSelection) != 0);
  else RefreshRow(Index, false);
}

void TDataGrid::SelectRowRange(int FromRow, int ToRow, bool Value) {
  if (!IsValidRow(FromRow) || !IsValidRow(ToRow)) return;
  // Rows are flagged without any per-row refresh. FromRow > ToRow changes and repaints nothing.
  for (int i = FromRow; i <= ToRow; ++i) FCells->GetRow(i)->Selected = Value;
  if (FromRow <= ToRow) RefreshRows(FromRow, ToRow);
}

void TDataGrid::DoChangeRowHeight(int Index, int Height) {
  // Compares against the measured height but stores the new value as the raw height.
  if (Height == GetRowHeight(Index)) return;
  const int old = FCells->GetRow(Index)->Height;
  FCells->GetRow(Index)->Height = Height;
  TNxCustomGrid::DoChangeRowHeight(Index, Height);
  // For a hidden row the work stops after the base has been told.
  if (!GetRowShown(Index)) return;
  RefreshRow(Index, false);
  if (HandleAllocated()) {
    RECT area = GetBodyRect();
    area.left = 0;
    // Example: old 20 and new 30 at row top 100 scroll everything from 120 down by 10; shrinking
    // scrolls up from the new bottom.
    area.top = GetRowTop(Index) + std::min(old, Height);
    ScrollWindowEx(Handle(), 0, Height - old, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  }
  UpdateVertScrollBar();
}

void TDataGrid::SetRowSize(int Value) {
  TNxCustomGrid::SetRowSize(Value);
  FCells->DefaultRowHeight = RowSize();
}

void TDataGrid::SetStartRowCount(int Value) {
  // A negative value or the current value changes nothing.
  if (Value == FStartRowCount || Value < 0) return;
  if (Value > FStartRowCount) {
    AddRow(Value - FStartRowCount);
  } else {
    // Deletes FStartRowCount-Value rows while more rows exist than the start count. Otherwise it
    // trims down to Value: start 5 with 4 rows, set to 2, deletes 2. Deletions always take row 0.
    int deletions =
        FStartRowCount < RowCount() ? FStartRowCount - Value : std::max(RowCount() - Value, 0);
    for (int i = 0; i < deletions; ++i) DeleteRow(0);
  }
  FStartRowCount = Value;
  Invalidate();
}

// ---------------------------------------------------------------------------- child rows

void TDataGrid::InsertChildRow(int ParentIndex, bool AsLastChild) {
  // The new row goes right after the parent, or after all its descendants with AsLastChild.
  // Example: parent 3 with 2 descendants places it at 6.
  int position = ParentIndex + 1 + (AsLastChild ? FCells->CountDescendants(ParentIndex) : 0);
  FCells->InsertChildRow(ParentIndex, position);
  if (Options() & goUseDefaultValues) {
    for (int col = 0; col < FColumns->Count(); ++col)
      if (!FColumns->Item(col)->DefaultValue().empty())
        SetCellText(col, position, FColumns->Item(col)->DefaultValue());
  }
  // An insert at or above the top row moves the row in view down one index.
  if (FTopRow >= position) ++FTopRow;
  const bool shown = GetRowShown(position);
  if (shown) RowExtentChanged(position, RowSize(), true);
  FLastPaintedRow = LastRowInView();
  TRow* parent = FCells->GetRow(ParentIndex);
  // The parent is repainted only when this is its first child and its branch is visible.
  if (!IsUpdating() && parent->BranchVisible && parent->ChildCount == 1)
    RefreshRow(ParentIndex, false);
  FLastAddedRow = position;
  if (shown && position > FLastShownRow) FLastShownRow = position;
  else if (!shown && FLastShownRow >= position) ++FLastShownRow;
  if (!IsUpdating()) UpdateVertScrollBar();
  DoDataChange(dcAddChildRow, FLastAddedRow);
}

bool TDataGrid::Expanded(int Index) { return FCells->GetRow(Index)->Expanded; }

void TDataGrid::SetExpanded(int Index, bool Value) {
  TRow* row = FCells->GetRow(Index);
  if (row->Expanded == Value) return;
  row->Expanded = Value;
  RefreshRow(Index, false);
  if (row->HasChildren()) {
    const int end = Index + 1 + FCells->CountDescendants(Index);
    // Example: expanding over child A (collapsed, 2 descendants) and then B shows A, jumps 3 rows
    // past A's subtree, and then shows B.
    for (int i = Index + 1; i < end;) {
      TRow* child = FCells->GetRow(i);
      if (child->BranchVisible != Value) {
        FCells->SetBranchVisible(i, Value);
        if (Value) FLastShownRow = std::max(FLastShownRow, i);
        // Uses the child's stored Height, not the measured one.
        RowExtentChanged(i, child->Height, Value);
      }
      // Expanding leaves the rows under a collapsed child hidden.
      i += Value && !child->Expanded ? 1 + FCells->CountDescendants(i) : 1;
    }
    // Collapsing searches for the last shown row again from the end.
    if (!Value) FLastShownRow = LastShownUpTo(RowCount() - 1);
  }
  if (OnExpand) OnExpand(this, Index);
}

// Keeps the picture and the scroll state right after row Index appeared (Shown) or went
// away; Delta is its height.
void TDataGrid::RowExtentChanged(int Index, int Delta, bool Shown) {
  TNxScrollBar& bar = VertScrollBar();
  const int l3 = LineWidth(lkBottom), l4 = LineWidth(lkRowExtra);
  RECT clip = GetBodyRect();
  clip.left = 0;
  auto scrollBy = [&](int dy) {
    if (!HandleAllocated() || dy == 0) return;
    ScrollWindowEx(Handle(), 0, dy, &clip, &clip, nullptr, nullptr, SW_INVALIDATE);
    FollowFocusMark(clip, 0, dy);
  };
  // With no rows shown, the view returns to row 0 and everything from the row's top moves up by
  // its extent.
  if (GetShownRowCount() == 0) {
    clip.top = GetRowTop(Index);
    FTopRow = 0;
    scrollBy(-(Delta + l4));
  } else if (Index == FTopRow) {
    if (Shown) {
      scrollBy(Delta + l3);
    } else {
      if (!bar.AtEnd()) {
        // Index itself when the row was deleted: the next row now has its index.
        int next = FirstShownFrom(Index);
        if (next < RowCount() && GetRowShown(next)) FTopRow = next;
      }
      scrollBy(-(Delta + l4));
      if (bar.AtEnd()) bar.StepBack();
    }
  } else if (Index > FTopRow) {
    if (IsUpdating()) return;
    clip.top = GridStyle() == gsSlides ? GetSlideTop(Index) : GetRowTop(Index);
    scrollBy(Shown ? Delta + l4 : -(Delta + l4));
    // The rows below moved up: at the end of the range a row above comes into view.
    if (!Shown && bar.AtEnd()) bar.StepBack();
  } else if (bar.AtStart()) {
    // Rows above the view are not on the screen; only a newly shown first row is.
    if (Shown) {
      FTopRow = Index;
      scrollBy(Delta + l4);
    }
  } else {
    // Otherwise only the position is recounted, and nothing scrolls.
    SyncVertPosition();
    return;
  }
  UpdateVertScrollBar();
}

// The rows above the view changed: the view stays, and the position counts them again.
void TDataGrid::SyncVertPosition() {
  TNxScrollBar& bar = VertScrollBar();
  bar.BeginUpdate();
  UpdateVertScrollBar();
  // Example: rows 0..4 with row 2 hidden and FTopRow 5 give position 4.
  bar.SetPosition(CountShownRows(0, FTopRow));
  bar.EndUpdate();
}

// The reverse of SyncVertPosition. Example: position 4 with row 2 hidden counts rows 0,1,3,4 and
// returns 5. Position 0 returns 0 even when row 0 is hidden.
int TDataGrid::TopRowFromPosition() {
  int position = VertScrollBar().Position(), counted = 0, row = 0;
  for (; row < RowCount() && counted < position; ++row)
    if (GetRowShown(row)) ++counted;
  return row;
}

// ---------------------------------------------------------------------------- sorting

void TDataGrid::SortColumn(TNxCustomColumn* Column, bool Ascending) {
  // The base is told first. A null or unsortable column stops right after that.
  TNxCustomGrid::SortColumn(Column, Ascending);
  if (!Column || !(Column->Options() & coCanSort)) return;
  // The selected record is held by its row pointer, because its index changes in the sort.
  TRow* selected = IsValidRow(FSelectedRow) ? FCells->GetRow(FSelectedRow) : nullptr;
  FCells->Sort(Column->Index(), Column->SortType(), (Column->Options() & coFullResort) != 0,
               !Ascending);
  // The rows have moved: the view and the shown-row bounds follow before anyone is told, and
  // before the selected record is scrolled to (the old top row's index now stands elsewhere
  // among the sorted rows, and would pass the record as in view when hidden rows moved).
  FTopRow = TopRowFromPosition();
  FFirstShownRow = FirstShownFrom(0);
  FLastShownRow = LastShownUpTo(RowCount() - 1);
  RefreshPart(gpBody);
  if (Options() & goIndicator) RefreshPart(gpIndicator);
  // Selects the same record again at its new index.
  if (selected) SelectRow(FCells->IndexOfRow(selected));
  if (FSelectedRow >= 0) ScrollToRow(FSelectedRow);
  DoAfterSort(Column->Index());
}

// ---------------------------------------------------------------------------- footer

void TDataGrid::CalculateFooter(bool ShownOnly) {
  // With no rows to count, the caption becomes "0" and the value 0 without FooterValue, so neither
  // footer event is raised.
  const int n = ShownOnly ? GetShownRowCount() : RowCount();
  for (int col = 0; col < FColumns->Count(); ++col) {
    TColumnFooter* footer = FColumns->Item(col)->Footer();
    if (footer->FormulaKind() == fkNone) continue;
    double value = n > 0 ? FooterValue(col, footer->FormulaKind(), ShownOnly, n) : 0;
    footer->SetCaption(n > 0 ? efir::text::fromAnsi(efir::FloatToStr(value)) : L"0");
    footer->SetFormulaValue(value);
  }
}

// rows holds the shown (or all) rows that AcceptCalculateRow takes, while N comes from the caller.
// Example: 10 shown with 2 rejected gives fkCount 10.
double TDataGrid::FooterValue(int ACol, int Kind, bool ShownOnly, int N) {
  std::vector<int> rows;
  for (int row = 0; row < RowCount(); ++row)
    if ((!ShownOnly || GetRowShown(row)) && AcceptCalculateRow(row)) rows.push_back(row);
  double value = 0;
  switch (Kind) {
    case fkSum:
    case fkAverage:
      for (int row : rows) value += GetCell(ACol, row)->GetAsFloat();
      // The sum over the counted rows shared out over all N rows, beside fkCount's N.
      if (Kind == fkAverage) value = N > 0 ? value / N : 0;
      break;
    case fkCount:
      value = N;
      break;
    case fkDistinct: {
      std::set<std::string> texts;
      for (int row : rows) {
        std::wstring text = GetCellText(ACol, row);
        // Upper-cased before the ANSI conversion, so "abc" and "ABC" count as one.
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
        texts.insert(efir::text::toAnsi(text));
      }
      value = static_cast<double>(texts.size());
      break;
    }
    case fkMaximum:
    case fkMinimum:
      for (size_t i = 0; i < rows.size(); ++i) {
        double v = GetCell(ACol, rows[i])->GetAsFloat();
        // The first accepted row seeds the value, whatever its sign.
        if (i == 0 || (Kind == fkMaximum ? v > value : v < value)) value = v;
      }
      break;
    case fkCustom:
      if (OnColumnFooterValue) OnColumnFooterValue(this, ACol, value);
      break;
  }
  // OnFooterCalculate runs last for every kind and may replace the result.
  if (OnFooterCalculate) OnFooterCalculate(this, ACol, value);
  return value;
}

// ---------------------------------------------------------------------------- columns

void TDataGrid::ApplyColumnStyle(int Index) {
  // An unknown index is ignored. Every cell's colour, font style and text colour is overwritten,
  // and nothing is repainted here.
  if (!FColumns->ValidIndex(Index)) return;
  TNxCustomColumn* column = FColumns->Item(Index);
  for (int row = 0; row < RowCount(); ++row) {
    TCell* cell = GetCell(Index, row);
    cell->SetColor(column->Color());
    cell->SetFontStyle(column->Font()->Style());
    cell->SetTextColor(column->Font()->Color());
  }
}

void TDataGrid::ColumnsDataChange(int Kind, int Index, int Extra) {
  TNxCustomGrid::ColumnsDataChange(Kind, Index, Extra);
  // The store adapts its cells after the base has handled the column change.
  FCells->ColumnsChanged(Kind, Index, Extra);
}
