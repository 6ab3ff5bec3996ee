// In-place editing under real key and character messages: a typed character opens the
// column's editor over the cell, Enter stores the text through the cell's conversion, Escape
// and the refusals leave the cell alone, the input row adds rows, and the editor keeps to its
// cell while rows scroll, move or go.
#include <gtest/gtest.h>

#include "grid/editors/inplace_edit.h"
#include "grid/columns/number_editors.h"
#include "grid/tests/control_fixture.h"
#include "grid/tests/pinned_locale.h"

using namespace gridtest;

namespace {

// Fixture for the editing tests. EditGrid builds the grid and hooks five edit events so each test
// can compare TakeLog with an exact sequence. Type, Press and TypeInto send raw window messages,
// so the grid and its editor get the same key and character traffic a keyboard would produce.
class Editing : public GridTest {
 protected:
  // A text column and a number column, both editable, over rows "r0".."r19" and 0..19.
  TDataGrid* EditGrid() {
    TDataGrid* grid = WindowGrid(240, 160);
    text_ = AddTextColumn(grid, {}, 100);
    // OR-ing coEditing into the current options keeps the column's other flags. A column without
    // coEditing is refused, as RefusedEdits shows with its plain column.
    text_->SetOptions(text_->Options() | coEditing);
    // The collection receives the unique_ptr, so number_ is a non-owning pointer to the column
    // that Add returns.
    number_ = grid->Columns()->Add(std::make_unique<TNxNumberColumn>());
    number_->SetWidth(100);
    number_->SetOptions(number_->Options() | coEditing);
    AddNamedRows(grid, 20);
    // Column 1 holds each row's index, so row r reads "r" and r in column 0 and r in column 1. The
    // spin test relies on this: row 2 holds 2, and Up with Increment 5 gives 7.
    for (int row = 0; row < 20; ++row) grid->SetCellText(1, row, std::to_wstring(row));
    grid->SetFocus();
    // Tests that call EditGrid in a loop reuse the fixture. Clearing here drops entries left by
    // the previous case's grid, so each case's log starts with its own grid.
    log_.clear();
    // These handlers leave the accept flag alone, so they only record. A test that wants a refusal
    // replaces OnBeforeEdit, as RefusedEdits does.
    grid->OnBeforeEdit = [this](TObject*, int c, int r, bool&) { Log("before", c, r); };
    grid->OnEditEnter = [this](TObject*) { log_.push_back("enter"); };
    grid->OnEdit = [this](TObject*, int c, int r, const std::wstring&) { Log("edit", c, r); };
    grid->OnAfterEdit = [this](TObject*, int c, int r, const std::wstring&) { Log("after", c, r); };
    grid->OnEditExit = [this](TObject*) { log_.push_back("exit"); };
    return grid;
  }

  // Log("edit", 0, 2) gives "edit 0,2", the form the expected Lines use.
  void Log(const char* what, int c, int r) {
    log_.push_back(std::string(what) + " " + std::to_string(c) + "," + std::to_string(r));
  }
  // std::exchange returns what was collected and leaves log_ empty, so consecutive calls see only
  // what happened in between.
  Lines TakeLog() { return std::exchange(log_, {}); }

  // Each character goes as its own WM_CHAR. The seven characters of "ук и Ёж" (two spaces
  // included) make seven messages, which is why the first test expects seven extra "edit" entries.
  static void Type(HWND window, const std::wstring& text) {
    for (wchar_t c : text) SendMessageW(window, WM_CHAR, c, 0);
  }
  // There is no WM_CHAR between the key messages, so the Enter, Tab, Escape and arrow handling
  // tested here must come from WM_KEYDOWN and WM_KEYUP alone.
  static void Press(HWND window, WORD key) {
    SendMessageW(window, WM_KEYDOWN, key, 0);
    SendMessageW(window, WM_KEYUP, key, 0);
  }
  // Null when no edit is open; TypeInto checks it before sending the rest of the text.
  static HWND EditorWindow(TDataGrid* grid) {
    return grid->Editor() ? grid->Editor()->Handle() : nullptr;
  }
  // Selects the cell and types its first character to the grid, as a user does.
  static void TypeInto(TDataGrid* grid, int col, int row, const std::wstring& text) {
    grid->SelectCell(col, row);
    // Only the first character goes to the grid, which opens the editor with it; the rest go to
    // the editor. For example, "нет" sends "н" to the grid and "ет" to the editor. If no editor
    // opened, the rest is dropped, and the callers' later checks show it.
    Type(grid->Handle(), text.substr(0, 1));
    if (HWND editor = EditorWindow(grid)) Type(editor, text.substr(1));
  }
  // Both corners of the RECT are converted from screen coordinates in one MapWindowPoints call.
  // The result compares directly with GetCellRect and GetInputCellRect, which are in the grid's
  // client coordinates.
  static RECT EditorRect(TDataGrid* grid, TNxCustomEdit* editor) {
    RECT r{};
    GetWindowRect(editor->Handle(), &r);
    MapWindowPoints(nullptr, grid->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  // Non-owning pointers to the two columns EditGrid adds; they stay null until EditGrid runs.
  TNxTextColumn* text_ = nullptr;
  TNxNumberColumn* number_ = nullptr;
  Lines log_;
};

}  // namespace

TEST_F(Editing, ATypedCharacterOpensTheEditorOverTheCellAndEnterStoresTheText) {
  TDataGrid* grid = EditGrid();
  grid->SelectCell(0, 2);
  TakeLog();
  Type(grid->Handle(), L"Ж");
  ASSERT_TRUE(grid->IsEditing());
  TNxCustomEdit* editor = grid->Editor();
  ASSERT_EQ(editor, text_->Editor());
  EXPECT_EQ(editor->GetAsString(), L"Ж");  // the typed character only, not "r2"
  EXPECT_TRUE(IsWindowVisible(editor->Handle()));
  EXPECT_EQ(GetFocus(), editor->Handle());
  RECT cell{};
  grid->GetCellRect(0, 2, cell);
  RECT placed = EditorRect(grid, editor);
  // The editor sits one pixel inside the cell at the top and the left.
  EXPECT_EQ(placed.top, cell.top + 1);
  EXPECT_EQ(placed.left, cell.left + 1);

  Type(editor->Handle(), L"ук и Ёж");
  Press(editor->Handle(), VK_RETURN);
  EXPECT_EQ(grid->GetCellText(0, 2), L"Жук и Ёж");
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_FALSE(IsWindowVisible(editor->Handle()));
  EXPECT_EQ(GetFocus(), grid->Handle());
  // The character that opens the editor also counts as a change, so one "edit" comes before
  // "enter". The typed rest adds one each, then the commit gives "after" and "exit".
  Lines expected{"before 0,2", "edit 0,2", "enter"};
  expected.insert(expected.end(), 7, "edit 0,2");  // a change for each typed character
  expected.insert(expected.end(), {"after 0,2", "exit"});
  EXPECT_EQ(TakeLog(), expected);

  // A click's edit starts with the cell's text, and reports no change for it.
  grid->StartEdit(0, 3, {});
  EXPECT_EQ(grid->Editor()->GetAsString(), L"r3");
  EXPECT_EQ(TakeLog(), (Lines{"before 0,3", "enter"}));

  // Text beyond the programs' code page goes through an edit unchanged.
  const std::wstring foreign = L"\u03A9\u03BC\u03AD\u03B3\u03B1 \u65E5\u672C";
  grid->SetCellText(0, 5, foreign);
  grid->StartEdit(0, 5, {});
  EXPECT_EQ(grid->Editor()->GetAsString(), foreign);
  Press(EditorWindow(grid), VK_RETURN);
  EXPECT_EQ(grid->GetCellText(0, 5), foreign);
}

TEST_F(Editing, TabStoresTheTextAndMovesOn) {
  TDataGrid* grid = EditGrid();
  TypeInto(grid, 0, 4, L"дальше");
  Press(EditorWindow(grid), VK_TAB);
  EXPECT_EQ(grid->GetCellText(0, 4), L"дальше");
  EXPECT_FALSE(grid->IsEditing());
  // Tab from column 0 leaves the selection on column 1, the number column.
  EXPECT_EQ(grid->SelectedColumn(), 1);
}

TEST_F(Editing, EscapeClosesTheEditorAndLeavesTheCellAlone) {
  TDataGrid* grid = EditGrid();
  TypeInto(grid, 0, 4, L"новое");
  ASSERT_TRUE(grid->IsEditing());
  Press(EditorWindow(grid), VK_ESCAPE);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->GetCellText(0, 4), L"r4");
  EXPECT_FALSE(IsWindowVisible(text_->Editor()->Handle()));
  EXPECT_EQ(GetFocus(), grid->Handle());

  // With goEscClearEdit, Escape empties the editor and keeps it open.
  grid->SetOptions(grid->Options() | goEscClearEdit);
  TypeInto(grid, 0, 4, L"новое");
  Press(EditorWindow(grid), VK_ESCAPE);
  ASSERT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->Editor()->GetAsString(), L"");
  // Clearing the editor's text stores nothing; the cell keeps "r4".
  EXPECT_EQ(grid->GetCellText(0, 4), L"r4");
}

TEST_F(Editing, RefusedEditsOpenNothingAndRaiseNothing) {
  TDataGrid* grid = EditGrid();
  auto* plain = AddTextColumn(grid);  // no coEditing
  // Each call is refused for a different reason: a column without coEditing, row 99 beyond the 20
  // rows, column 7 beyond the three columns, and a read-only grid. None of them may raise even
  // OnBeforeEdit.
  grid->StartEdit(plain->Index(), 0, {});
  grid->StartEdit(0, 99, {});
  grid->StartEdit(7, 0, {});
  grid->SetReadOnly(true);
  grid->StartEdit(0, 0, {});
  grid->SetReadOnly(false);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_TRUE(TakeLog().empty());

  // This time the checks pass, and the handler's false still keeps the editor shut.
  grid->OnBeforeEdit = [](TObject*, int, int, bool& accept) { accept = false; };
  grid->StartEdit(0, 0, {});
  EXPECT_FALSE(grid->IsEditing());
}

TEST_F(Editing, AnEditorThatMayNotCloseKeepsItsCellAndARefusedValueIsNotStored) {
  TDataGrid* grid = EditGrid();
  bool mayClose = false;
  // While mayClose is false, OnEndEditing keeps the editor open. Separately, OnEditAccept refuses
  // exactly the text "нет".
  grid->OnEndEditing = [&](TObject*, int, int, std::wstring&, bool& accept) { accept = mayClose; };
  grid->OnEditAccept = [](TObject*, int, int, const std::wstring& value, bool& accept) {
    accept = value != L"нет";
  };
  TypeInto(grid, 0, 1, L"нет");
  Press(EditorWindow(grid), VK_RETURN);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(grid->EditingCell().y, 1);
  EXPECT_EQ(grid->GetCellText(0, 1), L"r1");
  mayClose = true;
  grid->EndEdit();
  EXPECT_FALSE(grid->IsEditing());
  // Once closing is allowed, the refused "нет" still never reaches the cell.
  EXPECT_EQ(grid->GetCellText(0, 1), L"r1");
}

TEST_F(Editing, AnOutsideEditorKeepsItsOwnHandlersWithInplaceEditEvents) {
  TDataGrid* grid = EditGrid();
  // An editor made outside the grid, owned by the grid's owner. SetInplaceEdit puts it in place of
  // the text column's own editor.
  auto* outside = new TNxEdit(grid->Owner());
  int changes = 0;
  outside->OnChange = [&](TObject*) { ++changes; };
  text_->SetInplaceEdit(outside);
  grid->SetOptions(grid->Options() | goInplaceEditEvents);
  grid->StartEdit(0, 0, {});
  ASSERT_EQ(grid->Editor(), outside);
  Type(outside->Handle(), L"x");
  EXPECT_GT(changes, 0);
  EXPECT_TRUE(TakeLog() == (Lines{"before 0,0", "enter"})) << "no OnEdit: the grid is not bound";
  grid->EndEdit();

  // Freed while it edits: the grid forgets it rather than reach a freed editor.
  grid->SetOptions(grid->Options() & ~goInplaceEditEvents);
  grid->StartEdit(0, 1, {});
  ASSERT_EQ(grid->Editor(), outside);
  text_->SetInplaceEdit(nullptr);
  outside->Free();
  EXPECT_EQ(grid->Editor(), nullptr);
  EXPECT_FALSE(grid->IsEditing());
  // With the editor freed and forgotten, ending and applying the edit must find nothing to touch.
  grid->EndEdit();
  grid->ApplyEdit();
}

TEST_F(Editing, NumberCellsTakeOnlyNumbersWrittenWithTheLocalesSeparator) {
  struct Case {
    char separator;
    std::wstring typed, editor, cell;
    double value;
  };
  // Only digits and the pinned separator get into the editor, and a second separator is dropped
  // too. For example, "1a2.5.7x" keeps 1, 2, the first '.', 5 and 7, giving "12.57".
  const Case cases[] = {
      {'.', L"1a2.5.7x", L"12.57", L"12.57", 12.57},
      {',', L"1a2,5,7x", L"12,57", L"12,57", 12.57},
      {',', L"3.5", L"35", L"35", 35},  // the other separator is no separator
      {'.', L"4-1", L"41", L"41", 41},  // no signs without eoAllowSigns
  };
  for (const Case& c : cases) {
    // The pinned separator lives until the end of the iteration, covering the grid's creation, the
    // typing and the commit.
    PinnedSeparators pinned(c.separator);
    TDataGrid* grid = EditGrid();
    TypeInto(grid, 1, 5, c.typed);
    ASSERT_TRUE(grid->IsEditing()) << c.separator;
    EXPECT_EQ(grid->Editor()->GetAsString(), c.editor);
    Press(EditorWindow(grid), VK_RETURN);
    EXPECT_EQ(grid->GetCellText(1, 5), c.cell);
    EXPECT_DOUBLE_EQ(grid->GetCell(1, 5)->GetAsFloat(), c.value);
  }
}

TEST_F(Editing, TheSpinEditorStepsTheCellsNumberWithKeysAndWheel) {
  TDataGrid* grid = EditGrid();
  // Starting from 2, Up gives 7, Up then Down returns to 7, and one wheel notch up adds 5 for 12.
  // Each value stays below the maximum of 30.
  number_->Increment = 5;
  number_->SetMax(30);
  grid->SelectCell(1, 2);
  grid->StartEdit(1, 2, {});
  HWND editor = EditorWindow(grid);
  ASSERT_TRUE(editor);
  Press(editor, VK_UP);
  EXPECT_EQ(grid->Editor()->GetAsString(), L"7");
  Press(editor, VK_UP);
  Press(editor, VK_DOWN);
  EXPECT_EQ(grid->Editor()->GetAsString(), L"7");
  // WHEEL_DELTA is one notch, so one Increment step.
  SendMessageW(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5));
  EXPECT_EQ(grid->Editor()->GetAsString(), L"12");
  EXPECT_EQ(grid->SelectedRow(), 2) << "the keys spin, they move no selection";
  Press(editor, VK_RETURN);
  EXPECT_EQ(grid->GetCellText(1, 2), L"12");
}

TEST_F(Editing, InvalidTextRaisesTheConversionMessageAndKeepsTheOldValue) {
  PinnedSeparators pinned('.');
  TDataGrid* grid = EditGrid();
  // With any text allowed, "12x" reaches the editor, and the conversion at Enter rejects it rather
  // than the key filter.
  number_->EditOptions = eoAllowAll;  // the editor takes any text
  TypeInto(grid, 1, 3, L"12x");
  Press(EditorWindow(grid), VK_RETURN);
  ASSERT_EQ(shown, (std::vector<std::string>{"'12x' — неверное дробное число"}));
  EXPECT_EQ(grid->GetCellText(1, 3), L"3");
  EXPECT_TRUE(grid->IsEditing()) << "the text stays to be mended";
  EXPECT_TRUE(TakeLog().back() != "after 1,3");
}

TEST_F(Editing, EnterInTheInputRowAddsARowWithDefaultsForEmptyColumns) {
  TDataGrid* grid = EditGrid();
  grid->SetOptions(grid->Options() | goInput);
  number_->SetDefaultValue(L"7");
  int added = 0;
  grid->OnInputAdded = [&](TObject*) { ++added; };
  bool accept = true;
  grid->OnInputAccept = [&](TObject*, bool& a) { a = accept; };

  RECT input = grid->GetInputCellRect(0);
  // The press and release land five pixels inside the input cell of column 0, which opens the
  // input row's editor there.
  SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, efir::test::At(input.left + 5, input.top + 5));
  SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, efir::test::At(input.left + 5, input.top + 5));
  ASSERT_TRUE(grid->IsEditingInput());
  EXPECT_EQ(grid->InputColumn(), 0);
  HWND editor = EditorWindow(grid);
  EXPECT_EQ(EditorRect(grid, grid->Editor()).top, input.top + 1);
  Type(editor, L"Новая");
  Press(editor, VK_RETURN);
  // The 20 rows plus the one added; the new row has index 20.
  ASSERT_EQ(grid->RowCount(), 21);
  EXPECT_EQ(grid->GetCellText(0, 20), L"Новая");
  // Nothing was typed for the number column, so its default "7" fills the new row.
  EXPECT_EQ(grid->GetCellText(1, 20), L"7");
  EXPECT_EQ(added, 1);
  EXPECT_EQ(text_->InputValue(), L"");
  EXPECT_TRUE(grid->IsEditingInput()) << "the input row stays open for the next row";
  EXPECT_EQ(grid->Editor()->GetAsString(), L"");

  // Refused: no row, the typed value stays.
  accept = false;
  Type(editor, L"ещё");
  Press(editor, VK_RETURN);
  EXPECT_EQ(grid->RowCount(), 21);
  EXPECT_EQ(text_->InputValue(), L"ещё");

  // A value its cell cannot take: the message, no half-made row, the values kept.
  accept = true;
  // Closes the open input editor before the number column's input value is set directly.
  // StartInputEdit then reopens on column 0, so Enter tries to build a row with "abc" in the
  // number column.
  grid->EndEdit();
  number_->SetInputValue(L"abc");
  grid->StartInputEdit(0, {});
  Press(EditorWindow(grid), VK_RETURN);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(grid->RowCount(), 21);
  EXPECT_EQ(text_->InputValue(), L"ещё");
  EXPECT_EQ(number_->InputValue(), L"abc");
}

TEST_F(Editing, ATypedCharacterInTheInputRowStartsItsEditor) {
  TDataGrid* grid = EditGrid();
  grid->SetOptions(grid->Options() | goInput);
  grid->SetInputSelected(true);
  grid->SelectColumn(0);
  // With the input row selected and column 0 current, a character typed to the grid opens the
  // input editor instead of a cell editor.
  Type(grid->Handle(), L"Я");
  ASSERT_TRUE(grid->IsEditingInput());
  EXPECT_EQ(grid->Editor()->GetAsString(), L"Я");
}

TEST_F(Editing, TheEditorFollowsScrollingAndClosesWhenItsRowGoes) {
  TDataGrid* grid = EditGrid();  // ten rows in view
  grid->StartEdit(0, 3, {});
  TNxCustomEdit* editor = grid->Editor();
  const int top = EditorRect(grid, editor).top;
  // Scrolling two rows moves the editor up by two row heights, keeping it over row 3.
  grid->VertScrollBar().SetPosition(2);
  EXPECT_EQ(EditorRect(grid, editor).top, top - 2 * grid->GetRowHeight(0));
  EXPECT_TRUE(IsWindowVisible(editor->Handle()));
  grid->VertScrollBar().SetPosition(5);  // the row is above the view
  EXPECT_FALSE(IsWindowVisible(editor->Handle()));
  EXPECT_TRUE(grid->IsEditing());
  grid->VertScrollBar().SetPosition(0);
  EXPECT_TRUE(IsWindowVisible(editor->Handle()));
  EXPECT_EQ(EditorRect(grid, editor).top, top);

  Type(editor->Handle(), L"!");
  // Deleting the edited row ends the edit without storing "!". Row 4's text moves up to index 3,
  // hence "r4".
  grid->DeleteRow(3);
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_FALSE(IsWindowVisible(editor->Handle()));
  EXPECT_NE(GetFocus(), editor->Handle()) << "no keys for a hidden editor";
  EXPECT_EQ(grid->GetCellText(0, 3), L"r4");
}

TEST_F(Editing, AHandlerThatSortsTheRowsAwayStoresNothing) {
  TDataGrid* grid = EditGrid();
  // Sorting column 1 in descending order during OnEditText sends row 0, which holds 0, to the
  // bottom. The edited row is no longer where the edit began, and "zz" must land in no row.
  grid->OnEditText = [&](TObject*, int, int, std::wstring&) {
    grid->SortColumn(grid->Columns()->Item(1), false);  // row 0 goes to the bottom
  };
  TypeInto(grid, 0, 0, L"zz");
  Press(EditorWindow(grid), VK_RETURN);
  EXPECT_FALSE(grid->IsEditing());
  for (int row = 0; row < grid->RowCount(); ++row)
    EXPECT_NE(grid->GetCellText(0, row), L"zz") << row;

  // Rows exchanged under an open editor end the edit too.
  grid->OnEditText = nullptr;
  grid->StartEdit(0, 2, {});
  // Row 2, which is being edited, trades places with row 7, and the editor closes.
  grid->ExchangeRows(2, 7);
  EXPECT_FALSE(grid->IsEditing());
}

TEST_F(Editing, FocusLeavingForAnotherControlAppliesTheEdit) {
  TDataGrid* grid = EditGrid();
  // A second control on the grid's parent. Giving it focus takes focus from the editor, which
  // applies the typed text.
  auto* other = new TEdit(grid->Owner());
  other->SetParent(static_cast<TWinControl*>(grid->Owner()));
  other->SetBounds(0, 0, 50, 20);
  TypeInto(grid, 0, 6, L"ушло");
  other->SetFocus();
  EXPECT_FALSE(grid->IsEditing());
  EXPECT_EQ(grid->GetCellText(0, 6), L"ушло");
}

TEST_F(Editing, AGridFreedWhileEditingTakesItsEditorsWindowAlong) {
  TDataGrid* grid = EditGrid();
  grid->StartEdit(0, 1, {});
  HWND editor = EditorWindow(grid);
  ASSERT_TRUE(IsWindow(editor));
  // Freeing the grid must destroy the editor's window as well.
  grid->Free();
  EXPECT_FALSE(IsWindow(editor));
}

namespace {

// Counts the wheel messages a window receives, passing them on.
class WheelCounter {
 public:
  // Subclasses the window by swapping its window procedure. Proc is a plain callback with no
  // object, so previous_ and count_ are static, and one WheelCounter works at a time.
  explicit WheelCounter(HWND Window) : window_(Window) {
    // count_ is static and outlives earlier counters, so each new one starts from zero.
    count_ = 0;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  // Puts back the procedure it replaced; it must run while the window still exists.
  ~WheelCounter() { SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_)); }
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_MOUSEWHEEL) ++count_;
    // Every message, wheel ones included, still reaches the replaced procedure, so counting
    // changes nothing the window does.
    return CallWindowProcW(previous_, window, msg, w, l);
  }
  HWND window_;
  static inline WNDPROC previous_ = nullptr;
  static inline int count_ = 0;
};

}  // namespace

TEST_F(Editing, TheWheelOverAnEditedCellMovesNeitherTheRowsNorTheWindow) {
  TDataGrid* grid = EditGrid();
  grid->StartEdit(0, 3, {});
  ASSERT_TRUE(grid->IsEditing());
  // Counting at the grid's parent shows whether the grid passes wheel messages up.
  WheelCounter form(GetParent(grid->Handle()));
  // Three notches down, up, down, one notch down in all, still leave the rows where they were
  // while the edit is open.
  for (int delta : {-WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA})
    SendMessageW(grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(10, 10));
  EXPECT_EQ(grid->TopRow(), 0);
  EXPECT_EQ(grid->VertScrollBar().Position(), 0);
  EXPECT_TRUE(grid->IsEditing());
  EXPECT_EQ(form.Count(), 0) << "the grid keeps the wheel";
  grid->EndEdit();
  // After the edit ends, the same single notch down scrolls the top row to 1.
  SendMessageW(grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(10, 10));
  EXPECT_EQ(grid->TopRow(), 1) << "once the edit ends the wheel scrolls again";
}
