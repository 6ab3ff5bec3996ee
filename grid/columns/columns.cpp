/*
 * Implements the column base and its collection. Most column setters store a value and, only when
 * it changed, send a numbered notice or a part refresh to the grid found through the collection. A
 * column outside any collection, or in one without a grid, tells nobody. The collection keeps the
 * same column pointers twice: FItems in index order and FPositionItems in display order.
 * UpdateLayout walks the display order to give each column its Left and VisibleIndex, and
 * AutoSizeColumns shares the grid's free width among the visible auto-size columns through
 * SetWidthRaw, so those widths start no further pass.
 */
#include "grid/columns/columns.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "framework/graphics/canvas.h"
#include "framework/core/component.h"
#include "framework/core/exceptions.h"
#include "grid/columns/column_display.h"
#include "grid/columns/column_parts.h"
#include "grid/editors/inplace_edit.h"

namespace {

// Thrown for any index outside a list, and the message carries the bad index: Item(5) on three
// columns reports 5.
[[noreturn]] void RaiseListIndex(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// --- TNxCustomColumn: life ---

TNxCustomColumn::TNxCustomColumn()
    : FFont(std::make_unique<TFont>()),
      FFooter(std::make_unique<TColumnFooter>(this)),
      FHeader(std::make_unique<TColumnHeader>(this)),
      FSlideBounds(std::make_unique<TNxSlideBounds>(this)) {
  // The font's change event runs FontChanged, which clears ParentFont unless the grid's font is
  // being copied in. Header and footer changes both become notice 7 (cnAppearance) for the whole
  // column.
  FFont->OnChange = [this] { FontChanged(); };
  FFooter->OnChange = [this](TColumnPart*) { Notify(cnAppearance); };
  FHeader->OnChange = [this](TColumnPart*) { Notify(cnAppearance); };
}

// Remove hands back a unique_ptr owning this column; release gives up that ownership so the object
// is not freed a second time. Remove still takes the column out of both lists and tells the grid.
TNxCustomColumn::~TNxCustomColumn() {
  if (FColumns) FColumns->Remove(this).release();  // the caller is deleting us already
}

namespace {

// Runs a call when the component it watches is freed.
class TFreeLink : public TComponent {
 public:
  explicit TFreeLink(std::function<void()> Freed) : TComponent(nullptr), FFreed(std::move(Freed)) {}

 protected:
  // The base handler runs first; then an opRemove notice runs the stored call, which for a column
  // clears its FInplaceEdit.
  void Notification(TComponent* Component, TOperation Operation) override {
    TComponent::Notification(Component, Operation);
    if (Operation == opRemove) FFreed();
  }

 private:
  std::function<void()> FFreed;
};

}  // namespace

void TNxCustomColumn::SetInplaceEdit(TNxCustomEdit* Value) {
  // The link is made on first use and kept. The old editor is unregistered before the new one is
  // registered, so freeing an editor that was replaced no longer clears the field; nullptr only
  // unregisters.
  if (!FInplaceEditLink)
    FInplaceEditLink = std::make_unique<TFreeLink>([this] { FInplaceEdit = nullptr; });
  if (FInplaceEdit) FInplaceEditLink->RemoveFreeNotification(FInplaceEdit);
  FInplaceEdit = Value;
  if (Value) FInplaceEditLink->FreeNotification(Value);
}

// A linear search of FItems, so the index shifts when an earlier column is removed; -1 when the
// column is in no collection.
int TNxCustomColumn::Index() const {
  if (!FColumns) return -1;
  auto& items = FColumns->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

IColumnsGrid* TNxCustomColumn::Grid() const { return FColumns ? FColumns->Grid() : nullptr; }
bool TNxCustomColumn::Loading() const { return FColumns && FColumns->IsLoading(); }

void TNxCustomColumn::Notify(int Kind, int Value) {
  if (IColumnsGrid* grid = Grid()) grid->ColumnChanged(this, Kind, Value);
}

void TNxCustomColumn::Refresh(int Part) {
  if (IColumnsGrid* grid = Grid()) grid->RefreshColumn(this, Part);
}

// StoreChanged's result decides the notice, so the writers below send nothing when the value is
// unchanged.
void TNxCustomColumn::StoreAndNotify(auto& Field, const auto& Value, int Kind) {
  if (grid::StoreChanged(Field, Value)) Notify(Kind);
}

void TNxCustomColumn::FontChanged() {
  // Set only while SetParentFont copies the grid's font. Any other font change, SetFont included,
  // makes the column keep its own font from then on.
  if (FCopyingFont) return;
  FParentFont = false;
  Notify(cnAppearance);
}

// --- TNxCustomColumn: writers ---

void TNxCustomColumn::SetAlignment(TAlignment Value) { StoreAndNotify(FAlignment, Value, cnAppearance); }
void TNxCustomColumn::SetBiDiMode(TBiDiMode Value) { StoreAndNotify(FBiDiMode, Value, cnAppearance); }
void TNxCustomColumn::SetColor(TColor Value) { StoreAndNotify(FColor, Value, cnAppearance); }
void TNxCustomColumn::SetCursor(TCursor Value) { StoreAndNotify(FCursor, Value, cnAppearance); }
void TNxCustomColumn::SetDrawingOptions(TDrawingOptions Value) {
  StoreAndNotify(FDrawingOptions, Value, cnAppearance);
}
void TNxCustomColumn::SetInputCaption(const std::wstring& Value) {
  StoreAndNotify(FInputCaption, Value, cnAppearance);
}
void TNxCustomColumn::SetInputValue(const std::wstring& Value) {
  StoreAndNotify(FInputValue, Value, cnInputValue);
}
void TNxCustomColumn::SetSlideCaptionLocation(TSlideCatpionLocation Value) {
  StoreAndNotify(FSlideCaptionLocation, Value, cnAppearance);
}
void TNxCustomColumn::SetVerticalAlignment(TVerticalAlignment Value) {
  StoreAndNotify(FVerticalAlignment, Value, cnAppearance);
}
void TNxCustomColumn::SetSlideOptions(TSlideOptions Value) { StoreAndNotify(FSlideOptions, Value, cnSlide); }
void TNxCustomColumn::SetSortKind(TSortKind Value) { StoreAndNotify(FSortKind, Value, cnSortChanged); }
void TNxCustomColumn::SetSortType(TSortType Value) { StoreAndNotify(FSortType, Value, cnSortChanged); }

// These four refresh a part instead of sending a notice: cpBody for the cell settings and cpWhole
// for the slide caption.
void TNxCustomColumn::SetParentCellColor(bool Value) {
  if (grid::StoreChanged(FParentCellColor, Value)) Refresh(cpBody);
}
void TNxCustomColumn::SetPadding(int Value) {
  if (grid::StoreChanged(FPadding, Value)) Refresh(cpBody);
}
void TNxCustomColumn::SetWrapKind(TWrapKind Value) {
  if (grid::StoreChanged(FWrapKind, Value)) Refresh(cpBody);
}
void TNxCustomColumn::SetSlideCaption(const std::string& Value) {
  if (grid::StoreChanged(FSlideCaption, Value)) Refresh(cpWhole);
}

void TNxCustomColumn::SetFont(const TFont* Value) {
  // A null font is ignored. Notice 7 is sent even when Assign found no difference, and a real
  // difference sends a second one through FontChanged.
  if (!Value) return;
  FFont->Assign(*Value);  // runs FontChanged when anything differs
  Notify(cnAppearance);
}

// The part's own Assign decides what is copied; notice 7 follows whether or not anything changed.
void TNxCustomColumn::SetFooter(const TColumnFooter& Value) {
  FFooter->Assign(Value);
  Notify(cnAppearance);
}
void TNxCustomColumn::SetHeader(const TColumnHeader& Value) {
  FHeader->Assign(Value);
  Notify(cnAppearance);
}
void TNxCustomColumn::SetSlideBounds(const TNxSlideBounds& Value) {
  FSlideBounds->Assign(Value);
  Notify(cnAppearance);
}

void TNxCustomColumn::SetOptions(TColumnOptions Value) {
  if (Value == FOptions) return;
  // At most one column of a collection keeps coSearchColumn: turning it on here clears it directly
  // on every other column, with no notices to them.
  if ((Value & coSearchColumn) && !(FOptions & coSearchColumn) && FColumns)
    for (TNxCustomColumn* other : FColumns->FItems)
      if (other != this) other->FOptions &= static_cast<TColumnOptions>(~coSearchColumn);
  const bool wasAutoSize = FOptions & coAutoSize;
  FOptions = Value;
  if (!FColumns || Loading()) return;
  // The auto-size pass runs from this column's own position unless coAutoSize was on and stays on;
  // turning it off from on does reshare the room. Outside a collection or while loading, the
  // options are only stored.
  if (!(wasAutoSize && (Value & coAutoSize))) FColumns->AutoSizeColumns(this, true);
  Notify(cnAppearance);
}

// Clearing the flag keeps the current font. Setting it copies the grid's font with FCopyingFont
// raised, so FontChanged neither clears the flag again nor notifies; with no grid only the flag is
// stored.
void TNxCustomColumn::SetParentFont(bool Value) {
  FParentFont = Value;
  IColumnsGrid* grid = Grid();
  if (!Value || !grid) return;
  FCopyingFont = true;
  FFont->Assign(grid->GridFont());
  FCopyingFont = false;
}

void TNxCustomColumn::SetPosition(int Value) {
  if (FColumns && !Loading()) {
    // The collection reports the move with the old position; the column then reports its
    // own property, with no old position (-1).
    FColumns->MovePosition(FPosition, Value);
    Notify(cnPosition);
  }
  // MovePosition renumbers every column, which already gives this one Value. Outside a collection
  // or while loading, only the number changes.
  FPosition = Value;
}

void TNxCustomColumn::SetSorted(bool Value) {
  // Classes that report ccNeverSorted ignore the call. Turning sorting on first turns it off on
  // any other sorted column through SetSorted, so each of those sends notice 9 before this one
  // sends 5.
  if (GetCapabilities() & ccNeverSorted) return;
  if (Value == FSorted) return;
  if (Value && FColumns)
    for (TNxCustomColumn* other : FColumns->FItems)
      if (other != this && other->Sorted()) other->SetSorted(false);
  FSorted = Value;
  Notify(Value ? cnSortedOn : cnSortedOff);
}

void TNxCustomColumn::SetVisible(bool Value) {
  if (!grid::StoreChanged(FVisible, Value)) return;
  Notify(cnVisible);
  // The layout is redone without renumbering, and the room is reshared over all columns, not just
  // those after this one.
  if (!FColumns || Loading()) return;
  FColumns->UpdateLayout(false);
  FColumns->AutoSizeColumns(nullptr, false);
}

void TNxCustomColumn::SetWidth(int Value) {
  SetWidthRaw(Value);
  // The pass starts after this column, so only the auto-size columns to its right give or take
  // room.
  if (FColumns) FColumns->AutoSizeColumns(this, false);
}

void TNxCustomColumn::SetWidthRaw(int Value) {
  // The request is kept even when clamped: with MinWidth 8, Value 5 stores 5 as requested and 8 as
  // the width. Notice 10 carries the change, so 120 after 80 gives 40.
  FRequestedWidth = Value;
  const int width = std::max(Value, FMinWidth);
  const int old = FWidth;
  if (width == old) return;
  FWidth = width;
  if (FColumns && !Loading()) FColumns->UpdateLayout(false);
  Notify(cnWidth, width - old);
}

// --- TNxCustomColumn: queries ---

int TNxCustomColumn::ScreenLeft() const {
  IColumnsGrid* grid = Grid();
  // A column whose position is below FixedCols stays put; all others move left by the scroll
  // position.
  if (!grid || FPosition < FColumns->FixedCols()) return FLeft;
  return FLeft - grid->HorzScrollPos();
}

void TNxCustomColumn::GetPartRect(int Part, RECT& Rect) const {
  IColumnsGrid* grid = Grid();
  // Part 0 loses 4 pixels at its top and part 4 loses 6 at its bottom. The horizontal span is the
  // column's place on screen.
  if (!grid || (Part != 0 && Part != 1 && Part != 4)) return;
  RECT band = grid->BandRect(Part);
  if (Part == 0) band.top += 4;
  if (Part == 4) band.bottom -= 6;
  Rect = {ScreenLeft(), band.top, ScreenLeft() + FWidth, band.bottom};
}

RECT TNxCustomColumn::SlideRect() const {
  return {FSlideBounds->Left(), FSlideBounds->Top(), FSlideBounds->Right(), FSlideBounds->Bottom()};
}

int TNxCustomColumn::SlideWidth() const { return FSlideBounds->Width(); }

bool TNxCustomColumn::IsFirstEnabled() const { return FColumns && FColumns->FirstEnabled() == this; }
bool TNxCustomColumn::IsLastEnabled() const { return FColumns && FColumns->LastEnabled() == this; }

TNxCustomColumn* TNxCustomColumn::NextEnabled() {
  // The search runs in display order; with no visible, enabled neighbour the column returns
  // itself, so callers always get a column.
  auto* next = FColumns ? FColumns->EnabledNeighbour(this, +1) : nullptr;
  return next ? const_cast<TNxCustomColumn*>(next) : this;
}
TNxCustomColumn* TNxCustomColumn::PrevEnabled() {
  auto* prev = FColumns ? FColumns->EnabledNeighbour(this, -1) : nullptr;
  return prev ? const_cast<TNxCustomColumn*>(prev) : this;
}

int TNxCustomColumn::HeaderPlace() const {
  // With three visible columns, VisibleIndex 0 gives 1, 1 gives 2 and 2 gives 3; a hidden column
  // (VisibleIndex -1) among several falls through to 2.
  if (!FColumns || FColumns->VisibleCount() <= 1) return 0;
  if (FVisibleIndex == 0) return 1;
  if (FVisibleIndex == FColumns->VisibleCount() - 1) return 3;
  return 2;
}

bool TNxCustomColumn::IsOnlyVisible() const {
  return FVisible && FColumns && FColumns->VisibleCount() == 1;
}
bool TNxCustomColumn::IsSelectedColumn() const {
  IColumnsGrid* grid = Grid();
  // The grid's selected column is compared with Index, the creation order, not with the display
  // position.
  return grid && grid->SelectedColumn() == Index();
}
bool TNxCustomColumn::IsHeaderDown() const {
  IColumnsGrid* grid = Grid();
  return grid && grid->HeaderDownColumn() == this;
}
bool TNxCustomColumn::IsHeaderHot() const {
  IColumnsGrid* grid = Grid();
  return grid && grid->HeaderHotColumn() == this;
}

// --- TNxCustomColumn: behaviour ---

TColumnDisplay* TNxCustomColumn::Display() {
  // Made once on demand and owned by the column; a class returning nullptr is asked again on every
  // call.
  if (!FDisplay) FDisplay = CreateDisplay();
  return FDisplay.get();
}

TColumnPlay* TNxCustomColumn::Play() {
  if (!FPlay) {
    FPlay = CreatePlay();
    // The element is told its column once, when it is made.
    if (FPlay) FPlay->Column = this;
  }
  return FPlay.get();
}

TNxCustomEdit* TNxCustomColumn::Editor() {
  if (!FEditor) {
    FEditor = CreateEditor();
    if (FEditor) FEditor->SetVisible(false);
  }
  return FEditor.get();
}

std::unique_ptr<TNxCustomEdit> TNxCustomColumn::CreateEditor() { return nullptr; }

void TNxCustomColumn::PrepareEditor() {
  TNxCustomEdit* editor = Editor();
  if (!editor) return;
  editor->SetAlignment(FAlignment);
  editor->SetBorderStyle(bsNone);
  editor->SetBorderWidth(0);
  editor->EditMargins().SetLeft(1);
}

int TNxCustomColumn::MeasureTextWidth(TCanvas& Canvas, const std::wstring& Text) const {
  const int width = Canvas.TextWidth(Text);
  // Text 40 pixels wide needs 46; empty or one-pixel text gets 8.
  return width < 2 ? 8 : width + 6;
}

TEditKinds TNxCustomColumn::GetEditKinds() const {
  // A disabled column edits nothing, nor does one whose class lacks ccEditable unless an outside
  // editor is set. Otherwise coEditing allows cell edits and coCanInput the input cell.
  if (!FEnabled || (!(GetCapabilities() & ccEditable) && !FInplaceEdit)) return 0;
  TEditKinds kinds = 0;
  if (FOptions & coEditing) kinds |= ekCell;
  if (FOptions & coCanInput) kinds |= ekInput;
  return kinds;
}

void TNxCustomColumn::GetDrawText(const TCellInfo& Info, std::wstring& Text) const {
  Text = Info.AsString;
}

void TNxCustomColumn::GetHintText(const TCellInfo& Info, std::wstring& Text) const {
  // Hints show the cell's draw text unless a class overrides this.
  GetDrawText(Info, Text);
}

void TNxCustomColumn::Assign(const TNxCustomColumn& Source) {
  // Most values go through their setters, so the grid hears of each change as it is copied;
  // AutoEdit is stored directly, and the parts and slide bounds use their own Assign. ParentFont
  // is set after Font, so it ends as the source's flag even if SetFont cleared it.
  SetAlignment(Source.Alignment());
  FAutoEdit = Source.AutoEdit();
  SetColor(Source.Color());
  SetCursor(Source.Cursor());
  SetDefaultValue(Source.DefaultValue());
  SetDrawingOptions(Source.DrawingOptions());
  SetFont(Source.Font());
  FFooter->Assign(*Source.Footer());
  FHeader->Assign(*Source.Header());
  SetInputCaption(Source.InputCaption());
  SetInputValue(Source.InputValue());
  SetOptions(Source.Options());
  SetParentFont(Source.ParentFont());
  SetPosition(Source.Position());
  FSlideBounds->Assign(*Source.SlideBounds());
  SetSorted(Source.Sorted());
  SetSortKind(Source.SortKind());
  SetVerticalAlignment(Source.VerticalAlignment());
  SetVisible(Source.Visible());
  SetWidth(Source.Width());
  SetWrapKind(Source.WrapKind());
}

// --- TNxColumns ---

TNxColumns::TNxColumns(IColumnsGrid* Grid) : FGrid(Grid) {}

TNxColumns::~TNxColumns() {
  // FGrid is cleared first, so each column's destructor, which calls Remove, tells the grid
  // nothing and skips the relayout. The loop ends because every delete shrinks FItems.
  FGrid = nullptr;
  while (!FItems.empty()) delete FItems.back();  // each one takes itself out
}

TNxCustomColumn* TNxColumns::Item(int Index) const {
  if (!ValidIndex(Index)) RaiseListIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

TNxCustomColumn* TNxColumns::PositionItem(int Position) const {
  if (Position < 0 || Position >= static_cast<int>(FPositionItems.size())) RaiseListIndex(Position);
  return FPositionItems[static_cast<size_t>(Position)];
}

int TNxColumns::PositionOf(const TNxCustomColumn* Column) const {
  auto it = std::find(FPositionItems.begin(), FPositionItems.end(), Column);
  return it == FPositionItems.end() ? -1 : static_cast<int>(it - FPositionItems.begin());
}

void TNxColumns::AddColumn(TNxCustomColumn* Column) {
  // A new column goes last in both lists with the last position. Layout and auto-size are redone
  // before the grid gets the data notice (kind 0, add) and the collection notice.
  Column->FColumns = this;
  FItems.push_back(Column);
  FPositionItems.push_back(Column);
  Column->FPosition = static_cast<int>(FPositionItems.size()) - 1;
  UpdateLayout(false);
  AutoSizeColumns(nullptr, false);
  FLastAdded = Column;
  if (FGrid) FGrid->ColumnsDataChanged(0, -1, -1);
  if (FGrid) FGrid->ColumnsCollectionChanged(0, -1, -1);
}

TNxCustomColumn* TNxColumns::AttachRead(std::unique_ptr<TNxCustomColumn> Column) {
  // Only the index list gets the column: it has no Left or VisibleIndex and is left out of
  // display-order walks until InsertByPosition places it.
  TNxCustomColumn* column = Column.release();
  column->FColumns = this;
  FItems.push_back(column);
  if (FGrid) FGrid->ColumnsDataChanged(0, -1, -1);
  return column;
}

// A second column of the same name would be listed by index and never shown: the one placed
// takes its properties and it goes.
TNxCustomColumn* TNxColumns::InsertByPosition(TNxCustomColumn* Column) {
  if (!Column->Name.empty()) {
    for (TNxCustomColumn* placed : FPositionItems) {
      if (placed == Column || placed->Name != Column->Name) continue;
      // The placed column takes the newcomer's settings through Assign. The unique_ptr from Remove
      // is dropped, freeing the newcomer, whose destructor then finds no collection.
      placed->Assign(*Column);
      Remove(Column);
      return placed;
    }
  }
  // The column goes before the first one with a higher Position, so equal positions keep their
  // reading order: positions 0, 2, 3 with a new 2 give 0, 2, 2, 3. Nothing is relaid out here.
  auto after = std::find_if(FPositionItems.begin(), FPositionItems.end(),
                            [&](TNxCustomColumn* c) { return c->FPosition > Column->FPosition; });
  FPositionItems.insert(after, Column);
  FLastAdded = Column;
  return Column;
}

std::unique_ptr<TNxCustomColumn> TNxColumns::Remove(TNxCustomColumn* Column) {
  if (!Column || Column->FColumns != this) return nullptr;  // not ours to hand out
  // Both lists are searched separately, because a column attached by AttachRead may be in FItems
  // only. The relayout with renumbering closes the gap: removing position 1 of 0, 1, 2 makes the
  // last column 1.
  int index = Column->Index();
  if (index >= 0) {
    FItems.erase(FItems.begin() + index);
    if (FGrid) FGrid->ColumnsDataChanged(1, index, -1);
  }
  int position = PositionOf(Column);
  if (position >= 0) FPositionItems.erase(FPositionItems.begin() + position);
  Column->FColumns = nullptr;
  if (FLastAdded == Column) FLastAdded = nullptr;
  if (FGrid) {
    UpdateLayout(true);
    AutoSizeColumns(nullptr, false);
    FGrid->ColumnsCollectionChanged(1, index, -1);
  }
  return std::unique_ptr<TNxCustomColumn>(Column);
}

void TNxColumns::MovePosition(int FromPos, int ToPos) {
  if (FromPos == ToPos) return;
  const int count = static_cast<int>(FPositionItems.size());
  // Either position out of range throws before anything changes. Erase then insert makes ToPos the
  // final place: moving 0 to 2 in A, B, C gives B, C, A.
  if (FromPos < 0 || FromPos >= count) RaiseListIndex(FromPos);
  if (ToPos < 0 || ToPos >= count) RaiseListIndex(ToPos);
  TNxCustomColumn* column = FPositionItems[static_cast<size_t>(FromPos)];
  FPositionItems.erase(FPositionItems.begin() + FromPos);
  FPositionItems.insert(FPositionItems.begin() + ToPos, column);
  UpdateLayout(true);
  if (FGrid) FGrid->ColumnChanged(column, cnPosition, FromPos);
}

int TNxColumns::VisibleCount() const {
  return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                        [](auto* c) { return c->Visible(); }));
}

int TNxColumns::TotalWidth() const {
  int total = 0;
  for (auto* column : FItems)
    if (column->Visible()) total += column->Width();
  return total;
}

TNxCustomColumn* TNxColumns::FirstEnabled() const {
  for (auto* column : FPositionItems)
    if (column->Visible() && column->Enabled()) return column;
  return nullptr;
}

TNxCustomColumn* TNxColumns::LastEnabled() const {
  for (auto it = FPositionItems.rbegin(); it != FPositionItems.rend(); ++it)
    if ((*it)->Visible() && (*it)->Enabled()) return *it;
  return nullptr;
}

const TNxCustomColumn* TNxColumns::EnabledNeighbour(const TNxCustomColumn* Column, int Step) const {
  const int count = static_cast<int>(FPositionItems.size());
  // The walk starts one step from the column and stops at either end. For a column outside the
  // position list, Step +1 searches from the first position and Step -1 finds nothing.
  for (int p = PositionOf(Column) + Step; p >= 0 && p < count; p += Step) {
    auto* column = FPositionItems[static_cast<size_t>(p)];
    if (column->Visible() && column->Enabled()) return column;
  }
  return nullptr;
}

void TNxColumns::SetFixedCols(int Value) {
  // FixedWidth is recomputed by the layout pass from the visible columns whose position is below
  // the new count.
  FFixedCols = Value;
  UpdateLayout(false);
}

void TNxColumns::ApplySlideAnchors(int OldSize, int NewSize) {
  for (auto* column : FItems) {
    const TAnchors anchors = column->SlideAnchors();
    // Only right-anchored slides follow a size change; with the left also anchored they stretch,
    // otherwise they shift. Growing from 300 to 340 widens a left-and-right anchored slide by 40.
    if (!(anchors & akRight)) continue;
    TNxSlideBounds* slide = column->SlideBounds();
    if (anchors & akLeft)
      slide->SetWidth(slide->Width() + NewSize - OldSize);
    else
      slide->SetLeft(slide->Left() + NewSize - OldSize);
  }
}

void TNxColumns::UpdateLayout(bool Renumber) {
  FFixedWidth = 0;
  // Left runs from the grid's body left (0 without a grid) across the visible columns in display
  // order. Hidden columns get VisibleIndex -1 but keep their old Left, and a hidden fixed column
  // adds nothing to FixedWidth.
  int x = FGrid ? FGrid->ColumnsLeft() : 0;
  int visible = 0;
  for (size_t p = 0; p < FPositionItems.size(); ++p) {
    TNxCustomColumn* column = FPositionItems[p];
    if (column->Visible()) {
      if (static_cast<int>(p) < FFixedCols) FFixedWidth += column->Width();
      column->FLeft = x;
      column->FVisibleIndex = visible++;
      x += column->Width();
    } else {
      column->FVisibleIndex = -1;
    }
    if (Renumber) column->FPosition = static_cast<int>(p);
  }
}

void TNxColumns::AutoSizeColumns(TNxCustomColumn* Column, bool Flag) {
  // Nothing happens without a grid, while loading, or when Column is not placed.
  if (!FGrid || IsLoading()) return;
  size_t start = 0;
  int reserved = 0;
  if (Column) {
    const int position = PositionOf(Column);
    if (position < 0) return;
    start = static_cast<size_t>(position) + (Flag ? 0 : 1);
    // The room left of the pass: the column's Left, plus its width when the pass starts after it.
    reserved = Column->Left() + (Flag || !Column->Visible() ? 0 : Column->Width());
  }
  // Showing the indicator takes 12 off the reserved room.
  if (FGrid->IndicatorShown()) reserved -= 12;
  const int avail = FGrid->AvailableColumnsWidth();

  // From the start on, the widths of fixed-size columns come off the room and the widths of
  // auto-size columns set the ratio.
  int fixedSum = 0, autoSum = 0;
  for (size_t p = start; p < FPositionItems.size(); ++p) {
    TNxCustomColumn* column = FPositionItems[p];
    if (!column->Visible()) continue;
    (column->Options() & coAutoSize ? autoSum : fixedSum) += column->Width();
  }

  // Shares are fractions of a pixel; the fractions carry over, so the widths add up.
  double carry = 0;
  TNxCustomColumn* last = nullptr;
  for (size_t p = start; p < FPositionItems.size(); ++p) {
    TNxCustomColumn* column = FPositionItems[p];
    if (!column->Visible() || !(column->Options() & coAutoSize)) continue;
    // Two auto-size columns of 100 each with 301 pixels to share get 150.5 each. The first takes
    // 150 and carries 0.5; the second reaches a carry of 1 and takes 151, so the total is 301.
    const double share =
        autoSum == 0 ? 0 : double(column->Width()) / autoSum * (avail - reserved - fixedSum);
    const int whole = static_cast<int>(share);
    carry += share - whole;
    if (carry >= 1) {
      column->SetWidthRaw(whole + 1);
      carry -= 1;
    } else {
      column->SetWidthRaw(whole);
      last = column;
    }
  }
  // A column held up by its MinWidth is already wider than its share: it takes the pixel
  // only when that lifts it above the bound.
  if (carry > 0.001 && last) last->SetWidthRaw(last->FRequestedWidth + 1);
}
