// A column's click element under real mouse presses: it gets the press with the point inside
// the cell and the cell's text, its value report runs OnEditAccept and OnAfterEdit, and it stays
// out of a read-only grid, a column that cannot edit and a cell OnBeforeEdit refuses; an element
// that draws itself shows on the screen in its cell, in the column's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "grid/columns/column_play.h"
#include "grid/tests/control_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

using namespace gridtest;
using efir::test::At;

namespace {

struct PressLog {
  std::vector<std::string> lines;
};

// Reports each press and then its value as changed.
class TReportingPlay : public TColumnPlay {
 public:
  // The element keeps only a pointer to the fixture's log, which outlives every grid a test makes,
  // so presses, edit events and selection all land in one ordered list.
  explicit TReportingPlay(PressLog* Log) : log_(Log) {}
  // Logs the column, row, press point and cell text, then reports the value through ValueChanged.
  // The first test expects the point relative to the cell (a press at cell.left + 7, cell.top + 5
  // logs "at 7,5"). It also expects this report to run OnEditAccept and OnAfterEdit before the
  // cell is selected.
  void MouseDown(TMouseButton, TShiftState, POINT P) override {
    // The wide text is narrowed by copying each character into a char, which is enough for the
    // ASCII texts "v0" to "v4" set by PlayGrid.
    log_->lines.push_back("press " + std::to_string(Col) + "," + std::to_string(Row) + " at " +
                          std::to_string(P.x) + "," + std::to_string(P.y) + " text " +
                          std::string(AsString.begin(), AsString.end()));
    ValueChanged();
  }
  void MouseUp(TMouseButton, TShiftState, POINT P) override {
    log_->lines.push_back("release at " + std::to_string(P.x) + "," + std::to_string(P.y));
  }
  // Logs only the row and point, so the move test can tell the element got the row under the
  // mouse.
  void MouseMove(TShiftState, POINT P) override {
    log_->lines.push_back("move " + std::to_string(Row) + " at " + std::to_string(P.x) + "," +
                          std::to_string(P.y));
  }
  // Logged when the mouse goes from this element's cell to a cell of another column.
  void MouseLeave() override { log_->lines.push_back("leave"); }
  // Receives WM_CHAR keys once its cell is selected; the first test sends 'x' and expects "key x".
  void KeyPress(char& Key) override { log_->lines.push_back(std::string("key ") + Key); }

 private:
  PressLog* log_;
};

class TPlayColumn : public TNxTextColumn {
 public:
  explicit TPlayColumn(PressLog* Log) : log_(Log) {}
  // Takes plays without coEditing, so no in-place editor opens over the cell.
  uint8_t GetCapabilities() const override { return playable ? ccPlayWithoutEditing : 0; }
  // The "column without editing" bar clears this, so GetCapabilities answers 0 and the column
  // takes no play.
  bool playable = true;
  // Each element made by the column writes to the same log as the grid's event handlers.
  std::unique_ptr<TColumnPlay> CreatePlay() override {
    return std::make_unique<TReportingPlay>(log_);
  }

 private:
  PressLog* log_;
};

class CellPlay : public GridTest {
 protected:
  // Two 60-pixel columns, the second with the click element, over 16-pixel rows "r0", ...
  TDataGrid* PlayGrid() {
    // Column 0 is a plain text column and the play column becomes column 1, so every test presses
    // column 1 for the element and column 0 for the contrast.
    TDataGrid* grid = WindowGrid(200, 160);
    AddTextColumn(grid, L"c0", 60);
    auto* column = grid->Columns()->Add(std::make_unique<TPlayColumn>(&log));
    column->SetWidth(60);
    AddNamedRows(grid, 5);
    // Gives each play cell its own text, "v0" to "v4", so the logged text shows which row's cell
    // reached the element.
    for (int r = 0; r < 5; ++r) grid->GetCell(1, r)->SetAsString(L"v" + std::to_wstring(r));
    // The accept flag is left as it is; both handlers log column, row and value so their order
    // against the press shows in the log.
    grid->OnEditAccept = [this](TObject*, int c, int r, const std::wstring& v, bool&) {
      log.lines.push_back("accept " + std::to_string(c) + "," + std::to_string(r) + " " +
                          std::string(v.begin(), v.end()));
    };
    grid->OnAfterEdit = [this](TObject*, int c, int r, const std::wstring& v) {
      log.lines.push_back("after " + std::to_string(c) + "," + std::to_string(r) + " " +
                          std::string(v.begin(), v.end()));
    };
    return grid;
  }

  // SendMessageW runs the grid's handlers before returning, so the log is complete when Press
  // returns; both messages go to the same client point.
  static void Press(TDataGrid* grid, int x, int y) {
    SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
    SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, At(x, y));
  }

  PressLog log;
};

// Press in cell (1,2): expected order is press, accept, after, select, release; then a key to the
// selected cell; then a press in column 0 that only selects.
TEST_F(CellPlay, PressReachesElementWithCellPointAndValueReportStoresThroughEditEvents) {
  TDataGrid* grid = PlayGrid();
  // Set only here, so the other tests' logs hold no selection lines.
  grid->OnSelectCell = [this](TObject*, int c, int r) {
    log.lines.push_back("select " + std::to_string(c) + "," + std::to_string(r));
  };
  RECT cell{};
  grid->GetCellRect(1, 2, cell);
  Press(grid, cell.left + 7, cell.top + 5);
  // The element has the press before the cell is selected.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"press 1,2 at 7,5 text v2", "accept 1,2 v2",
                                                 "after 1,2 v2", "select 1,2",
                                                 "release at 7,5"}));
  log.lines.clear();
  SendMessageW(grid->Handle(), WM_CHAR, 'x', 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"key x"})) << "the selected cell takes keys";
  log.lines.clear();
  // Column 0 has no element: the press must only select, proving plays come from the column and
  // not from the grid.
  grid->GetCellRect(0, 2, cell);
  Press(grid, cell.left + 7, cell.top + 5);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"select 0,2"}))
      << "a column without an element takes no play";
}

TEST_F(CellPlay, MoveIsReportedInsideTheCellAndLeavingIsTold) {
  TDataGrid* grid = PlayGrid();
  RECT cell{};
  grid->GetCellRect(1, 3, cell);
  // 4 right and 6 down of cell (1,3) is logged as "move 3 at 4,6"; the next move into column 0 on
  // the same row must log only "leave".
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0, At(cell.left + 4, cell.top + 6));
  grid->GetCellRect(0, 3, cell);
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0, At(cell.left + 4, cell.top + 6));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"move 3 at 4,6", "leave"}));
  log.lines.clear();
  grid->SetReadOnly(true);
  grid->GetCellRect(1, 3, cell);
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0, At(cell.left + 4, cell.top + 6));
  EXPECT_TRUE(log.lines.empty()) << "a read-only grid keeps moves from the element";
}

TEST_F(CellPlay, ElementStaysOutWhereEditingIsBarred) {
  struct Case {
    const char* name;
    void (*bar)(TDataGrid*);
  };
  // Each bar is applied to a fresh grid from PlayGrid; a press at (3,3) inside cell (1,1) must
  // then leave the log empty. PlayGrid sets no OnSelectCell, so an empty log means no press
  // reached the element and no accept or after event ran.
  const Case cases[] = {
      {"read-only grid", [](TDataGrid* g) { g->SetReadOnly(true); }},
      {"column without editing",
       [](TDataGrid* g) {
         // The cast holds because PlayGrid adds a TPlayColumn at index 1.
         static_cast<TPlayColumn*>(g->Columns()->Item(1))->playable = false;
       }},
      {"OnBeforeEdit refuses",
       [](TDataGrid* g) {
         g->OnBeforeEdit = [](TObject*, int, int, bool& accept) { accept = false; };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's single log is shared by every grid the loop makes, so it is emptied per case.
    log.lines.clear();
    TDataGrid* grid = PlayGrid();
    c.bar(grid);
    RECT cell{};
    grid->GetCellRect(1, 1, cell);
    Press(grid, cell.left + 3, cell.top + 3);
    EXPECT_TRUE(log.lines.empty());
  }
}

// Shows a wide word in its cell as soon as the mouse is over it.
class TShowingPlay : public TColumnPlay {
 public:
  // Sets a text much wider than the cell's own "i" and paints it on every move, so the drawing
  // test can measure which font the element used.
  void MouseMove(TShiftState, POINT) override {
    AsString = L"WWWW";
    Paint();
  }
};

class TShowingColumn : public TNxTextColumn {
 public:
  std::unique_ptr<TColumnPlay> CreatePlay() override { return std::make_unique<TShowingPlay>(); }
};

// Left and right end of the red ink that the display shows in the rectangle (client points).
std::pair<int, int> RedInk(TDataGrid* grid, RECT area) {
  // Treats the RECT as two POINTs and maps both corners from client to screen coordinates for the
  // capture.
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
  const efir::test::Image shown = efir::test::captureScreen(area);
  // Starting left at the width and right at -1 makes right < left when no red pixel is found,
  // which the caller's ASSERT_GE catches.
  int left = shown.width, right = -1;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const COLORREF c = shown.at(x, y);
      // A pixel counts as red ink when red is above 160 and green and blue are below 100; this
      // accepts anti-aliased edges of clRed text but not grey or black.
      if (GetRValue(c) > 160 && GetGValue(c) < 100 && GetBValue(c) < 100) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  return {left, right};
}

TEST_F(CellPlay, ElementDrawsItsValueIntoTheCellInTheColumnsFont) {
  TDataGrid* grid = WindowGrid(260, 120);
  // 28-pixel rows leave room for the 20-pixel font set below.
  grid->SetRowSize(28);
  auto* column = grid->Columns()->Add(std::make_unique<TShowingColumn>());
  column->SetWidth(220);
  column->Font()->SetName("Arial");
  column->Font()->SetHeight(-20);
  column->Font()->SetStyle(fsBold);
  column->Font()->SetColor(clRed);
  AddNamedRows(grid, 3);
  // "i" is narrow, so its ink must stay under 8 pixels wide; this fixes where the cell's own text
  // starts before the element draws.
  grid->SetCellText(0, 1, L"i");
  RECT cell{};
  grid->GetCellRect(0, 1, cell);
  // Pumps messages until the shareNotOnScreen check falls below 0.01 or the limit of 3000 passes,
  // so the capture sees the painted grid.
  ASSERT_TRUE(efir::test::pumpUntil(
      [&] { return efir::test::shareNotOnScreen(grid->Handle()) < 0.01; }, 3000));
  const auto [iLeft, iRight] = RedInk(grid, cell);
  ASSERT_GE(iRight, iLeft) << "the grid shows the cell's own text in the column's colour";
  ASSERT_LT(iRight - iLeft, 8);

  // The move reaches TShowingPlay::MouseMove, which sets "WWWW" and paints it into the cell.
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0, At(cell.left + 30, cell.top + 5));
  efir::gdi::WindowDC screen;
  TCanvas measure(screen.get());
  measure.Font().Assign(*column->Font());
  // Width of "WWWW" in the column's font: the ink the element should leave if it drew in that
  // font.
  const int wide = measure.TextWidth(L"WWWW");
  TCanvas plain(screen.get());
  plain.Font().Assign(grid->Font());
  // Unless the column font is more than 10 pixels wider than the grid's font on this text, the
  // width check could not tell which font drew.
  ASSERT_GT(wide - plain.TextWidth(L"WWWW"), 10) << "the two fonts tell apart";
  int inkWidth = 0;
  // Waits until more than half the expected width shows in red, since painting may lag the move.
  efir::test::pumpUntil(
      [&] {
        const auto [left, right] = RedInk(grid, cell);
        inkWidth = right - left + 1;
        return inkWidth > wide / 2;
      },
      3000);
  EXPECT_NEAR(inkWidth, wide, 4);
  // The element's text must start within 3 pixels of where the cell's own "i" started.
  EXPECT_NEAR(RedInk(grid, cell).first, iLeft, 3) << "from the cell's own text place";
}

}  // namespace
