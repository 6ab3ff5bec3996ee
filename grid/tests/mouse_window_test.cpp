// The grid's window around the mouse: a grid made taller shows its rows without empty space
// below the last one, auto-size columns follow its width, and its columns follow its font; a
// right click asks OnContextPopup with the client point; the focus mark follows the user's
// click and every scroll on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "grid/tests/control_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

using namespace gridtest;
class MouseWindow : public GridTest {
 protected:
  // A focused grid of `rows` named rows in columns `widths` wide, white, whose focus mark is a
  // frame of one colour (clHighlight).
  TDataGrid* MarkedGrid(TGridOptions options, std::initializer_list<int> widths, int rows) {
    TDataGrid* grid = WindowGrid(200, 160);
    grid->SetColor(clWhite);
    grid->SetAppearanceOptions(aoAlphaBlendedSelection);
    for (const int width : widths) AddTextColumn(grid, {}, width);
    AddNamedRows(grid, rows);
    grid->SetOptions(options);
    SetForegroundWindow(grid->GetParentForm()->Handle());
    grid->SetFocus();
    efir::test::pumpFor(100);
    return grid;
  }
};

TEST_F(MouseWindow, AGridMadeTallerBringsRowsAboveBackIntoView) {
  TDataGrid* grid = WindowGrid(200, 160);  // ten 16-pixel rows in view
  AddTextColumn(grid);
  AddNamedRows(grid, 30);
  grid->ScrollToRow(29);
  ASSERT_EQ(grid->TopRow(), 20);

  grid->SetBounds(0, 0, 200, 320);  // room for twenty
  EXPECT_EQ(grid->TopRow(), 10);
  EXPECT_EQ(grid->LastRowInView(), 29);
  EXPECT_EQ(grid->VertScrollBar().Position(), 10);

  grid->SetBounds(0, 0, 200, 330);  // not a whole row more
  EXPECT_EQ(grid->TopRow(), 10);

  grid->SetBounds(0, 0, 200, 600);  // room for all
  EXPECT_EQ(grid->TopRow(), 0);
  EXPECT_EQ(grid->VertScrollBar().Max(), 0);

  grid->SetBounds(0, 0, 200, 100);  // smaller: the view stays where it is
  EXPECT_EQ(grid->TopRow(), 0);
}

TEST_F(MouseWindow, ColumnsFollowTheGridsWidthAndFont) {
  TDataGrid* grid = WindowGrid(200, 160);
  TNxTextColumn* number = AddTextColumn(grid, L"#", 50);
  TNxTextColumn* name = AddTextColumn(grid, L"Радиостанция", 100);
  name->SetOptions(name->Options() | coAutoSize);
  EXPECT_EQ(name->Width(), 150);
  grid->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(name->Width(), 250);
  EXPECT_EQ(number->Width(), 50);

  TNxTextColumn* listen = AddTextColumn(grid, L"Слушать", 65);
  listen->Font()->SetStyle(fsBold | fsUnderline);  // a font of its own
  grid->Font().SetSize(14);
  EXPECT_EQ(number->Font()->Size(), 14);
  EXPECT_EQ(name->Font()->Size(), 14);
  EXPECT_NE(listen->Font()->Size(), 14);
}

TEST_F(MouseWindow, ARightClickAsksForTheContextMenuAtItsClientPoint) {
  TDataGrid* grid = WindowGrid(200, 160);
  AddTextColumn(grid);
  AddNamedRows(grid, 5);
  std::vector<POINT> asked;
  grid->OnContextPopup = [&](TObject* sender, POINT at, bool& handled) {
    EXPECT_EQ(sender, grid);
    asked.push_back(at);
    handled = true;
  };
  efir::test::clickMouse(grid->ClientToScreen({30, 40}), true);
  efir::test::pumpUntil([&] { return !asked.empty(); }, 2000);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].x, 30);
  EXPECT_EQ(asked[0].y, 40);
  EXPECT_EQ(grid->SelectedRow(), 2) << "the right press selected its row first";

  SendMessageW(grid->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid->Handle()),
               MAKELPARAM(-1, -1));  // the menu key
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].x, -1);
  EXPECT_EQ(asked[1].y, -1);
}

// With nothing selected the focus mark stands on the first row in view; the user's click on
// another row takes it there, and the screen, read after the click with no redraw of the
// whole grid, keeps no mark on the first row. In a grid of cells (the player's tiles) as in
// one of whole rows (the lists).
TEST_F(MouseWindow, AClickTakesTheFocusMarkOffTheFirstRowOnTheScreen) {
  for (const TGridOptions options : {TGridOptions(0), TGridOptions(goSelectFullRow)}) {
    SCOPED_TRACE(options);
    TDataGrid* grid = MarkedGrid(options, {100}, 8);
    auto markPixels = [&](int row) {
      RECT cell{};
      grid->GetCellRect(0, row, cell);
      const POINT origin = grid->ClientToScreen({0, cell.top});
      const efir::test::Image shown =
          efir::test::captureScreen({origin.x, origin.y, origin.x + 200, origin.y + cell.bottom - cell.top});
      int count = 0;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) count += shown.at(x, y) == ColorToRGB(clHighlight);
      return count;
    };
    ASSERT_GT(markPixels(0), 0) << "the mark before the click";
    RECT target{};
    grid->GetCellRect(0, 3, target);
    efir::test::clickMouse(grid->ClientToScreen(efir::test::centre(target)));
    efir::test::pumpFor(100);
    EXPECT_EQ(grid->SelectedRow(), 3);
    EXPECT_EQ(markPixels(0), 0) << "no mark left where it stood";
    EXPECT_GT(markPixels(3), 0) << "the mark on the clicked row";
  }
}

// With nothing selected the focus mark stands on the first row in view, and on the selected
// row once there is one. After every scroll, by the wheel, the window's scroll bar, the keys
// or code, and after the first row is hidden or shown, the screen read after it shows the
// mark on that row alone, and shows what a full paint of the grid shows. In a grid of cells
// and in one of whole rows, whose mark begins where the rows begin and so moves with a
// sideways scroll too.
TEST_F(MouseWindow, AfterEveryScrollTheScreenShowsOneFocusMarkWhereTheKeysStand) {
  for (const TGridOptions options : {TGridOptions(0), TGridOptions(goSelectFullRow)}) {
    SCOPED_TRACE(options);
    // Wider than the grid, the columns scroll sideways too.
    TDataGrid* grid = MarkedGrid(options, {100, 150}, 30);
    const POINT origin = grid->ClientToScreen({0, 0});
    const RECT client{origin.x, origin.y, origin.x + grid->ClientWidth(),
                      origin.y + grid->ClientHeight()};
    const POINT inside = efir::test::centre(client);
    auto bar = [&](bool down, int past) {  // a point on the window's vertical bar
      SCROLLBARINFO info{};
      info.cbSize = sizeof(info);
      GetScrollBarInfo(grid->Handle(), OBJID_VSCROLL, &info);
      const RECT& r = info.rcScrollBar;
      const int x = (r.left + r.right) / 2;
      if (past) return POINT{x, r.top + info.xyThumbBottom + past};
      return POINT{x, down ? r.bottom - info.dxyLineButton / 2 : r.top + info.dxyLineButton / 2};
    };
    const struct {
      const char* what;
      std::function<void()> act;
      bool scrolls;
    } steps[] = {
        {"a notch down", [&] { efir::test::turnWheel(inside, -1); }, true},
        {"a notch up", [&] { efir::test::turnWheel(inside, 1); }, true},
        {"two notches down", [&] { efir::test::turnWheel(inside, -2); }, true},
        {"the bar's up arrow", [&] { efir::test::clickMouse(bar(false, 0)); }, true},
        {"the bar's down arrow", [&] { efir::test::clickMouse(bar(true, 0)); }, true},
        {"the bar's track below the thumb", [&] { efir::test::clickMouse(bar(true, 3)); }, true},
        {"a row scrolled into view by code", [&] { grid->ScrollToRow(25); }, true},
        {"the position set by code", [&] { grid->VertScrollBar().SetPosition(2); }, true},
        {"Right", [&] { efir::test::pressKey(VK_RIGHT); }, true},
        {"Left", [&] { efir::test::pressKey(VK_LEFT); }, true},
        {"a click on the third row in view",
         [&] {
           RECT cell{};
           grid->GetCellRect(0, grid->TopRow() + 2, cell);
           efir::test::clickMouse(grid->ClientToScreen(efir::test::centre(cell)));
         },
         false},
        {"a notch down with a row selected", [&] { efir::test::turnWheel(inside, -1); }, true},
        {"End", [&] { efir::test::pressKey(VK_END); }, true},
        {"the selection cleared by code", [&] { grid->SelectRow(-1); }, false},
        {"a notch up with the selection cleared", [&] { efir::test::turnWheel(inside, 1); }, true},
        {"Home", [&] { efir::test::pressKey(VK_HOME); }, true},
        // Rows hidden and shown at the top move the rows below them as a scroll does.
        {"the selection cleared at the top", [&] { grid->SelectRow(-1); }, false},
        {"the first row hidden", [&] { grid->SetRowVisible(0, false); }, true},
        {"the first row shown again", [&] { grid->SetRowVisible(0, true); }, true},
    };
    auto markedRows = [&](const efir::test::Image& shown) {
      std::vector<int> rows;
      for (int row = grid->TopRow(); row <= grid->LastRowInView(); ++row) {
        const RECT band = grid->GetRowRect(row);
        int count = 0;
        for (int y = std::max<int>(band.top, 0); y < band.bottom && y < shown.height; ++y)
          for (int x = 0; x < shown.width; ++x) count += shown.at(x, y) == ColorToRGB(clHighlight);
        if (count > 0) rows.push_back(row);
      }
      return rows;
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      const int top = grid->TopRow(), sideways = grid->HorzScrollBar().Position();
      step.act();
      efir::test::pumpFor(150);
      if (step.scrolls) {
        ASSERT_TRUE(grid->TopRow() != top || grid->HorzScrollBar().Position() != sideways);
      }
      const efir::test::Image shown = efir::test::captureScreen(client);
      EXPECT_EQ(markedRows(shown), std::vector<int>{grid->FocusRow()});
      RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      efir::test::pumpFor(100);
      EXPECT_EQ(efir::test::differingPixels(shown, efir::test::captureScreen(client)), 0)
          << "the screen as a full paint shows it";
    }
  }
}
