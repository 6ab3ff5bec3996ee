// The main window under the user's keys and mouse: the focus mark on the tiles follows the
// click and every scroll, Tab and a first arrow on the tiles play nothing, Esc hides the
// window while the radio plays on, the closed reminder panel holds no Tab stop, a station
// file that cannot be read leaves the playing station playing, the stations tab takes the bar
// back to where it left the tiles, and the list's presses after a sort and its right clicks.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "player/tests/views_fixture.h"
#include "skin/engine/controls/s_scroll_bar.h"
#include "tests/support/capture.h"
#include "tests/support/locked_file.h"
#include "tests/support/window.h"
#include "widgets/rx_tray_icon.h"

namespace {

using player_test::PumpUntil;
using views_test::Name;

class KeysAndFocus : public views_test::ViewsTest {
 protected:
  static void Settle(int ms = 150) { PumpUntil([] { return false; }, ms); }

  // The tile (ACol, ARow) of `grid` on the screen.
  static RECT TileOnScreen(TDataGrid* grid, int ACol, int ARow) {
    RECT cell{};
    grid->GetCellRect(ACol, ARow, cell);
    MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&cell), 2);
    return cell;
  }
  static POINT TileCentre(TDataGrid* grid, int ACol, int ARow) {
    return efir::test::centre(TileOnScreen(grid, ACol, ARow));
  }
  static void ClickControl(TControl* control) {
    efir::test::clickMouse(control->ClientToScreen(
        {control->ClientWidth() / 2, control->ClientHeight() / 2}));
    Settle();
  }
  // The mouse comes over tile (ACol, ARow): the tiles take the focus.
  static void MouseOnto(TDataGrid* grid, int ACol, int ARow) {
    efir::test::moveMouse(TileCentre(grid, ACol, ARow));
    ASSERT_TRUE(PumpUntil([grid] { return GetFocus() == grid->Handle(); }));
    Settle();
  }
  // The user's click on tile (ACol, ARow), which plays station N.
  void ClickTile(TDataGrid* grid, int ACol, int ARow, int N) {
    efir::test::clickMouse(TileCentre(grid, ACol, ARow));
    ASSERT_TRUE(PumpUntil([&] { return PlayedStation() == N; })) << PlayedStation();
    Settle();
  }
  bool Called(const std::string& call) const {
    const std::vector<std::string>& calls = mediaPlayer->Calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  void ShowWindow() {
    Activate();
    SetForegroundWindow(Form1->Handle());
    Settle();
  }
};

// The mouse over the tiles gives them the focus, and with nothing selected the mark stands on
// the first tile; the click on another tile plays it and takes the mark along: the first tile
// shows on the screen, read after the click, as it did before the tiles had the focus. The
// station tiles and the favourite tiles alike.
TEST_F(KeysAndFocus, AClickTakesTheFocusMarkOffTheFirstTile) {
  const struct {
    const char* view;
    bool favourites;
    int played;  // the station of tile (2, 0)
  } cases[] = {{"stations", false, 3}, {"favourites", true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    views_test::ViewsTest::LayStations(7, views_test::ConfigLines(0, 0, 40, -1));
    views_test::WriteLines(Favs(), {"5", "6", "7", "1"});
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
    ShowWindow();
    if (c.favourites) ClickControl(Form1->RxLabel3);
    TDataGrid* grid = c.favourites ? Form1->DataGrid2 : Form1->DataGrid1;
    ASSERT_TRUE(grid->Visible());
    ClickControl(Form1->sEdit1);  // the focus elsewhere: no mark on the tiles
    ASSERT_NE(GetFocus(), grid->Handle());
    const efir::test::Image unmarked = efir::test::captureScreen(TileOnScreen(grid, 0, 0));
    MouseOnto(grid, 1, 0);
    ASSERT_EQ(grid->SelectedRow(), -1);
    EXPECT_GT(efir::test::differingPixels(
                  unmarked, efir::test::captureScreen(TileOnScreen(grid, 0, 0))),
              8)
        << "the mark on the first tile";
    ClickTile(grid, 2, 0, c.played);
    EXPECT_EQ(efir::test::differingPixels(
                  unmarked, efir::test::captureScreen(TileOnScreen(grid, 0, 0))),
              0)
        << "no mark left on the first tile";
    efir::test::saveScreenshot(Form1->Handle(), std::string("player-tiles-mark-") + c.view);
    Form1->Close();
    RunToEnd();
  }
}

// The list the same way: Tab from the filter brings the mark onto its first row, and the click
// on another row's name takes it there, off the first row on the screen.
TEST_F(KeysAndFocus, AClickTakesTheFocusMarkOffTheListsFirstRow) {
  StartWithStations(7);
  ShowWindow();
  ClickControl(Form1->Image10);
  TDataGrid* list = Form1->DataGrid3;
  ASSERT_TRUE(PumpUntil([list] { return list->Visible(); }));
  ClickControl(Form1->sEdit1);
  const efir::test::Image unmarked = efir::test::captureScreen(TileOnScreen(list, 1, 0));
  for (int i = 0; i < 12 && GetFocus() != list->Handle(); ++i) {
    efir::test::pressKey(VK_TAB);
    Settle(80);
  }
  ASSERT_EQ(GetFocus(), list->Handle());
  ASSERT_EQ(list->SelectedRow(), -1);
  EXPECT_GT(efir::test::differingPixels(unmarked,
                                        efir::test::captureScreen(TileOnScreen(list, 1, 0))),
            8)
      << "the mark on the first row";
  efir::test::clickMouse(TileCentre(list, 1, 3));
  Settle();
  EXPECT_EQ(list->SelectedRow(), 3);
  EXPECT_EQ(efir::test::differingPixels(unmarked,
                                        efir::test::captureScreen(TileOnScreen(list, 1, 0))),
            0)
      << "no mark left on the first row";
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// Tab on the tiles only gives the focus to the next control: the station that plays keeps
// playing and the tiles keep their cell.
TEST_F(KeysAndFocus, TabOnTheTilesMovesTheFocusAndSwitchesNoStation) {
  StartWithStations(12);
  ShowWindow();
  TDataGrid* grid = Form1->DataGrid1;
  MouseOnto(grid, 1, 0);
  ClickTile(grid, 1, 0, 2);
  mediaPlayer->ClearCalls();
  efir::test::pressKey(VK_TAB);
  Settle();
  EXPECT_TRUE(mediaPlayer->Calls().empty()) << mediaPlayer->Calls().front();
  EXPECT_EQ(Form1->RxLabel6->Caption(), Name(2));
  EXPECT_EQ(grid->SelectedColumn(), 1);
  EXPECT_EQ(grid->SelectedRow(), 0);
  EXPECT_NE(GetFocus(), grid->Handle()) << "the focus moved on";
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// With no tile selected, the arrows on the tiles select none: the mouse passing over the tiles
// and an arrow play nothing.
TEST_F(KeysAndFocus, AnArrowOnTheTilesWithNothingSelectedPlaysNothing) {
  StartWithStations(12);
  ShowWindow();
  TDataGrid* grid = Form1->DataGrid1;
  MouseOnto(grid, 3, 1);
  for (WORD key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
    efir::test::pressKey(key);
    Settle();
    EXPECT_EQ(grid->SelectedRow(), -1) << key;
  }
  EXPECT_EQ(PlayedStation(), 0);
  EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The tiles scroll under the focus mark. The window's bar moves them, the mouse comes onto
// them: with nothing selected the mark stands on the first row in view. After every later
// scroll, by the wheel, by code (the search dialog's) or by the bar, the screen read after it
// shows the tiles as a full paint of them does: one mark, on the first row in view.
TEST_F(KeysAndFocus, ScrolledTilesShowOneFocusMarkOnTheFirstRowInView) {
  StartWithStations(60);
  ShowWindow();
  TDataGrid* grid = Form1->DataGrid1;
  TsScrollBar* bar = Form1->sScrollBar1;
  // The bar's arrow moves the tiles once its position passes the last row in view.
  auto barDownUntilTheTilesMove = [bar, grid] {
    const int top = grid->TopRow();
    const RECT arrow = bar->PartRect(TsScrollBar::spArrow2);
    for (int i = 0; i < 8 && grid->TopRow() == top; ++i) {
      efir::test::clickMouse(bar->ClientToScreen(efir::test::centre(arrow)));
      Settle(80);
    }
  };
  barDownUntilTheTilesMove();
  barDownUntilTheTilesMove();
  ASSERT_GE(grid->TopRow(), 2);
  MouseOnto(grid, 1, grid->TopRow());
  ASSERT_EQ(grid->SelectedRow(), -1);
  const POINT onTiles = TileCentre(grid, 1, grid->TopRow());

  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"a notch up", [&] { efir::test::turnWheel(onTiles, 1); }},
      {"a notch down", [&] { efir::test::turnWheel(onTiles, -1); }},
      {"another notch down", [&] { efir::test::turnWheel(onTiles, -1); }},
      {"the row above brought into view by code", [&] { grid->ScrollToRow(grid->TopRow() - 1); }},
      {"the bar's down arrow", barDownUntilTheTilesMove},
  };
  RECT tiles{0, 0, grid->ClientWidth(), grid->ClientHeight()};
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&tiles), 2);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const int top = grid->TopRow();
    step.act();
    ASSERT_TRUE(PumpUntil([&] { return grid->TopRow() != top; }));
    Settle();
    if (GetFocus() == grid->Handle()) {
      EXPECT_EQ(grid->FocusRow(), grid->TopRow());
    }
    const efir::test::Image seen = efir::test::captureScreen(tiles);
    RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
    EXPECT_EQ(efir::test::differingPixels(seen, efir::test::captureScreen(tiles)), 0)
        << "the tiles as a full paint shows them";
  }
  EXPECT_EQ(grid->SelectedRow(), -1);
  EXPECT_EQ(PlayedStation(), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// Esc hides the window to the tray from the tiles and from the list filter alike, and the
// station plays on: the stop button is no cancel button of the window.
TEST_F(KeysAndFocus, EscHidesTheWindowAndTheRadioPlaysOn) {
  StartWithStations(7);
  ShowWindow();
  TDataGrid* grid = Form1->DataGrid1;
  MouseOnto(grid, 0, 0);
  ClickTile(grid, 1, 0, 2);
  for (const char* from : {"tiles", "filter"}) {
    SCOPED_TRACE(from);
    ShowWindow();
    if (std::string(from) == "tiles") MouseOnto(grid, 2, 0);
    else ClickControl(Form1->sEdit1);
    mediaPlayer->ClearCalls();
    efir::test::pressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return !IsWindowVisible(Form1->Handle()); })) << "hidden";
    EXPECT_TRUE(Form1->RxTrayIcon1->Active());
    EXPECT_FALSE(Called("stop")) << "the radio plays on";
    EXPECT_TRUE(Form1->sBitBtn3->Enabled());
    EXPECT_EQ(Form1->RxLabel6->Caption(), Name(2));
    Form1->N1->Click();  // back from the tray
  }
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The reminder panel's text, time fields and sound box lie below the window's edge while the
// panel is closed: Tab passes them by; once the panel opens, Tab reaches each of them.
TEST_F(KeysAndFocus, TheClosedReminderPanelHoldsNoTabStop) {
  StartWithStations(7);
  ShowWindow();
  const std::vector<TWinControl*> panel{Form1->sEdit5, Form1->sEdit2, Form1->sEdit3,
                                        Form1->sEdit4, Form1->sCheckBox2};
  auto walk = [] {
    std::vector<TWinControl*> reached;
    ClickControl(Form1->sEdit1);
    for (int i = 0; i < 30; ++i) {
      efir::test::pressKey(VK_TAB);
      Settle(80);
      TWinControl* focused = efir::FindControl(GetFocus());
      if (!focused || focused == Form1->sEdit1) break;
      reached.push_back(focused);
    }
    return reached;
  };
  auto holds = [](const std::vector<TWinControl*>& stops, TWinControl* control) {
    return std::find(stops.begin(), stops.end(), control) != stops.end();
  };
  const std::vector<TWinControl*> closed = walk();
  EXPECT_TRUE(holds(closed, Form1->sTrackBar1)) << "the walk came round the window";
  for (TWinControl* control : panel) EXPECT_FALSE(holds(closed, control)) << control->Name();

  ClickControl(Form1->Image9);  // the reminder panel opens
  ASSERT_TRUE(PumpUntil([] { return Form1->ClientHeight() > 400; }));
  const std::vector<TWinControl*> open = walk();
  for (TWinControl* control : panel) EXPECT_TRUE(holds(open, control)) << control->Name();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A click on a tile whose station file exists but cannot be read tells why and leaves the
// station that plays playing, its name shown.
TEST_F(KeysAndFocus, AStationFileThatCannotBeReadLeavesThePlayingStationPlaying) {
  StartWithStations(7);
  ShowWindow();
  TDataGrid* grid = Form1->DataGrid1;
  MouseOnto(grid, 0, 0);
  ClickTile(grid, 0, 0, 1);
  mediaPlayer->ClearCalls();
  {
    efir::test::LockedFile lock(folder_.file("Stations\\play2.txt"));
    ASSERT_TRUE(lock.Held());
    efir::test::clickMouse(TileCentre(grid, 1, 0));
    ASSERT_TRUE(PumpUntil([this] { return !shown.empty(); })) << "the failure is told";
  }
  EXPECT_FALSE(Called("stop")) << "the radio plays on";
  EXPECT_EQ(PlayedStation(), 0) << "nothing else is played";
  EXPECT_EQ(Form1->RxLabel6->Caption(), Name(1));
  EXPECT_EQ(Player.LastStation(), 1);
}

// The user types into the filter, switches to another program and back, as the task switcher
// does, and types on: the filter has the keys again and holds both parts of the text.
TEST_F(KeysAndFocus, TheFilterHasTheKeysAgainAfterTheUserSwitchesAwayAndBack) {
  StartWithStations(7);
  ShowWindow();
  ClickControl(Form1->sEdit1);
  ASSERT_EQ(GetFocus(), Form1->sEdit1->Handle());
  efir::test::typeText(L"ab");
  Settle();

  efir::test::TestWindow other(160, 120, [](HDC, const RECT&) {});
  SetWindowPos(other.handle(), HWND_TOP, 900, 600, 160, 120, 0);
  SetForegroundWindow(other.handle());
  Settle();
  ASSERT_EQ(GetActiveWindow(), other.handle());
  SetForegroundWindow(Form1->Handle());
  Settle();
  EXPECT_EQ(GetFocus(), Form1->sEdit1->Handle()) << "the filter has the keys";
  efir::test::typeText(L"cd");
  Settle();
  EXPECT_EQ(Form1->sEdit1->Text(), "abcd");
}

// Each switch of views leaves the keys in the view shown (the switch used to leave them on
// nothing): the tiles had them, the list shown by the switch picture has them, its mark on
// the first row on the screen; the filter, shown in every view, keeps them through a switch;
// the favourites tab gives them to the favourite tiles, which cover the others, and the
// stations tab back to the station tiles.
TEST_F(KeysAndFocus, ASwitchOfViewsLeavesTheKeysInTheViewShown) {
  StartWithStations(7);
  ShowWindow();
  MouseOnto(Form1->DataGrid1, 0, 0);
  TDataGrid* list = Form1->DataGrid3;
  ClickControl(Form1->Image10);
  ASSERT_TRUE(list->Visible());
  EXPECT_EQ(GetFocus(), list->Handle()) << "the list has the keys";
  const efir::test::Image marked = efir::test::captureScreen(TileOnScreen(list, 1, 0));
  ClickControl(Form1->sEdit1);
  ASSERT_EQ(GetFocus(), Form1->sEdit1->Handle());
  EXPECT_GT(efir::test::differingPixels(marked, efir::test::captureScreen(TileOnScreen(list, 1, 0))), 8)
      << "the list showed its mark";

  ClickControl(Form1->Image10);
  ASSERT_TRUE(Form1->DataGrid1->Visible());
  EXPECT_EQ(GetFocus(), Form1->sEdit1->Handle()) << "the filter keeps the keys";

  MouseOnto(Form1->DataGrid1, 0, 0);
  ClickControl(Form1->RxLabel3);
  ASSERT_TRUE(Form1->DataGrid2->Visible());
  EXPECT_EQ(GetFocus(), Form1->DataGrid2->Handle()) << "the favourite tiles have the keys";
  ClickControl(Form1->RxLabel2);
  ASSERT_FALSE(Form1->DataGrid2->Visible());
  EXPECT_EQ(GetFocus(), Form1->DataGrid1->Handle()) << "the station tiles have the keys";
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The user steps the tiles down with the window's bar, looks at the favourites and comes back:
// the bar stands where it left the tiles, which show as they were, and its next step goes on
// from there instead of taking the tiles back to the top.
TEST_F(KeysAndFocus, TheStationsTabTakesTheBarBackToWhereItLeftTheTiles) {
  StartWithStations(60);
  ShowWindow();
  TDataGrid* tiles = Form1->DataGrid1;
  TsScrollBar* bar = Form1->sScrollBar1;
  auto barDown = [bar] {
    efir::test::clickMouse(
        bar->ClientToScreen(efir::test::centre(bar->PartRect(TsScrollBar::spArrow2))));
    Settle(80);
  };
  for (int i = 0; i < 8 && tiles->TopRow() < 2; ++i) barDown();
  ASSERT_GE(tiles->TopRow(), 2);
  const int left = bar->Position();
  const int top = tiles->TopRow();
  RECT area{0, 0, tiles->ClientWidth(), tiles->ClientHeight()};
  MapWindowPoints(tiles->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
  const efir::test::Image before = efir::test::captureScreen(area);

  ClickControl(Form1->RxLabel3);
  ASSERT_TRUE(Form1->DataGrid2->Visible());
  EXPECT_EQ(bar->Position(), 0) << "the favourites from their top";
  ClickControl(Form1->RxLabel2);
  ASSERT_FALSE(Form1->DataGrid2->Visible());
  EXPECT_EQ(bar->Position(), left);
  EXPECT_EQ(tiles->TopRow(), top);
  EXPECT_EQ(efir::test::differingPixels(before, efir::test::captureScreen(area)), 0)
      << "the tiles as the user left them";

  barDown();
  EXPECT_EQ(bar->Position(), left + 1);
  EXPECT_GE(tiles->TopRow(), top);
  EXPECT_EQ(PlayedStation(), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// On the list, "Слушать" plays the station of its row, but not with the press the window
// starts with, nor with the first press after a sort by a header: their release only ends
// the sort's hold. A right click adds its row's station to the favourites and spends itself.
TEST_F(KeysAndFocus, ListenOnTheListPlaysOnceNoSortHoldsThePress) {
  // Named so that a sort by name turns the list round.
  views_test::WriteLines(folder_.file("Stations.txt"), {"1|Ж|поп", "2|Е|поп", "3|Д|поп", "4|Г|поп",
                                                        "5|В|поп", "6|Б|поп", "7|А|поп"});
  StartWithStations(7);
  ShowWindow();
  ClickControl(Form1->Image10);
  TDataGrid* list = Form1->DataGrid3;
  ASSERT_TRUE(PumpUntil([list] { return list->Visible(); }));
  auto click = [list](int col, int row, bool right = false) {
    efir::test::clickMouse(TileCentre(list, col, row), right);
    Settle();
  };

  click(2, 1);
  EXPECT_EQ(PlayedStation(), 0) << "the press the window starts with";
  click(1, 3, true);
  EXPECT_EQ(views_test::ReadLines(Favs()), std::vector<std::string>{"4"});
  EXPECT_EQ(ShownHint(), Name(4) + " - Добавлено в избранное");
  EXPECT_EQ(PlayedStation(), 0);
  click(2, 2);
  EXPECT_EQ(PlayedStation(), 3);
  EXPECT_EQ(views_test::ReadLines(Favs()), std::vector<std::string>{"4"});

  RECT name{};
  list->GetCellRect(1, 0, name);
  const RECT header = list->GetHeaderRect();
  efir::test::clickMouse(list->ClientToScreen(
      {(name.left + name.right) / 2, (header.top + header.bottom) / 2}));
  Settle();
  ASSERT_EQ(list->GetCellText(0, 0), L"7") << "sorted by name";
  mediaPlayer->ClearCalls();
  click(2, 0);
  EXPECT_EQ(PlayedStation(), 0) << "the press after the sort";
  click(2, 1);
  EXPECT_EQ(PlayedStation(), 6);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
