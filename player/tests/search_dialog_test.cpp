// The search dialog: which catalogue line a query finds, what the result shows and where the
// tiles scroll, the short-query message, the edit's capitals, the tab a search ends on, and
// what "Слушать" and "В избранное" do to the station and the favourites.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "framework/core/text_encoding.h"
#include "grid/control/data_grid.h"
#include "player/tests/player_fixture.h"
#include "player/windows/layout.h"
#include "player/windows/main_window.h"
#include "player/windows/search_dialog.h"
#include "tests/support/caption_ink.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using player_test::AnsweringMessageBoxes;
using player_test::PlayerTest;
using player_test::PumpUntil;
using player_test::WriteLines;

constexpr int kCatalogueLines = 36;  // the shipped Stations.txt

class SearchDialog : public PlayerTest {
 protected:
  // A station for every catalogue line (the shipped folder holds seven), so that every line
  // found has its tile; then the program's start with the dialog shown.
  void StartWithFullFolder() {
    for (int n = 8; n <= kCatalogueLines; ++n) {
      WriteLines(folder_.file("Stations\\play" + std::to_string(n) + ".txt"),
                 {"http://127.0.0.1:9/" + std::to_string(n), "Станция " + std::to_string(n)});
      std::filesystem::copy_file(folder_.file("Stations\\1.png"),
                                 folder_.file("Stations\\" + std::to_string(n) + ".png"));
    }
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
    ASSERT_EQ(Player.StationCount(), kCatalogueLines + 1);
    Form6->Show();
    PumpUntil([] { return IsWindowVisible(Form6->Handle()) != 0; });
  }

  // The query searched for as the user does: typed into the edit, then "Поиск".
  std::vector<std::string> Search(const std::string& query) {
    Form6->sEdit1->SetText(query);
    return AnsweringMessageBoxes([] { SendMessageW(Form6->sButton1->Handle(), BM_CLICK, 0, 0); });
  }

  // The favourites tab shows, as its click shows it: a search that goes to the tab
  // "РАДИОСТАНЦИИ" leaves it.
  static void ShowFavouritesTab() {
    Form1->RxLabel3->OnClick(Form1->RxLabel3);
    ASSERT_TRUE(Player.FavouritesActive());
  }
  static bool AllStationsTabShows() {
    return Player.AllStationsActive() && !Player.FavouritesActive() &&
           !Form1->DataGrid2->Visible();
  }
};

TEST_F(SearchDialog, FindsTheFirstCatalogueLineHoldingTheQueryInAnyCase) {
  StartWithFullFolder();
  // Query, the line found (0: none). The whole line is searched, number and genre included.
  const std::tuple<std::string, int> cases[] = {
      {"джаз", 2},          {"ЛУННЫЙ джаз", 2}, {"волна", 1},  // also lines 3 and 11
      {"тёплый", 4},        {"ТЁПЛЫЙ", 4},      {"ска", 15},   // "Детская"
      {"11|", 11},          {"ретро", 10},      {"Морской бриз", 36},
      {"радиола", 0},       {"лунный  джаз", 0}};
  TDataGrid* tiles = Form1->DataGrid1;
  for (const auto& [query, line] : cases) {
    SCOPED_TRACE(query);
    Form6->FoundStation = 0;
    ShowFavouritesTab();
    tiles->ScrollToRow(0);
    EXPECT_TRUE(Search(query).empty());
    // Every search ends on the tab "РАДИОСТАНЦИИ".
    EXPECT_TRUE(AllStationsTabShows());
    if (line == 0) {
      EXPECT_EQ(Form6->sLabel3->Caption(), "Результат: Неудачно");
      EXPECT_FALSE(Form6->sButton2->Enabled());
      EXPECT_EQ(tiles->TopRow(), 0);
    } else {
      EXPECT_EQ(Form6->FoundStation, line);
      EXPECT_EQ(Form6->sLabel3->Caption(), "Результат: Удачно!");
      EXPECT_TRUE(Form6->sButton2->Enabled());
      // The found station's tile is in view.
      const int row = (line - 1) / 5;
      EXPECT_LE(tiles->TopRow(), row);
      EXPECT_GE(tiles->LastRowInView(), row);
    }
    EXPECT_FALSE(Form6->sBitBtn1->Enabled());
  }
  // None plays.
  EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown);
}

TEST_F(SearchDialog, AQueryShorterThanThreeLettersOnlyShowsAMessage) {
  StartWithFullFolder();
  ShowFavouritesTab();
  ASSERT_TRUE(Search("джаз").empty());
  ASSERT_TRUE(AllStationsTabShows());
  SendMessageW(Form6->sButton2->Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(Form6->sBitBtn1->Enabled());
  ShowFavouritesTab();
  for (const std::string query : {"", "ДЖ"}) {
    SCOPED_TRACE(query);
    EXPECT_EQ(Search(query), std::vector<std::string>{"Название слишком короткое"});
    EXPECT_FALSE(Form6->sButton2->Enabled());
    EXPECT_FALSE(Form6->sBitBtn1->Enabled());
    EXPECT_EQ(Form6->sLabel3->Caption(), "Результат: ");
  }
  // Only the search that ran went to the tab "РАДИОСТАНЦИИ".
  EXPECT_TRUE(Player.FavouritesActive());
  EXPECT_TRUE(Form1->DataGrid2->Visible());
}

TEST_F(SearchDialog, ListenPlaysTheFoundStationsTileAndThenOffersTheFavourites) {
  StartWithFullFolder();
  // The query and the station of the line it finds.
  const std::tuple<std::string, int> cases[] = {
      {"демо", 1}, {"новости", 5}, {"ночной", 7}, {"патефон", 10}, {"бриз", 36}};
  for (const auto& [query, station] : cases) {
    SCOPED_TRACE(query);
    ASSERT_TRUE(Search(query).empty());
    SendMessageW(Form6->sButton2->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Player.LastStation(), station);
    EXPECT_FALSE(Form6->sButton2->Enabled());
    EXPECT_TRUE(Form6->sBitBtn1->Enabled());
    EXPECT_EQ(Form6->sLabel3->Caption(), "Результат: ");
  }
  // The station played last becomes a favourite, as a click on the star makes it.
  SendMessageW(Form6->sBitBtn1->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(player_test::ReadLines(folder_.file("favs.txt")), std::vector<std::string>{"36"});
  EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного");
  EXPECT_FALSE(Form6->sBitBtn1->Enabled());
}

TEST_F(SearchDialog, TypingTurnsTheQueryIntoCapitalsAndKeepsTheCaret) {
  StartWithFullFolder();
  HWND edit = Form6->sEdit1->Handle();
  SetFocus(edit);
  for (wchar_t c : std::wstring(L"джз")) SendMessageW(edit, WM_CHAR, c, 0);
  EXPECT_EQ(Form6->sEdit1->Text(), "ДЖЗ");
  // A letter typed in the middle stays where it went, and so does the caret.
  SendMessageW(edit, EM_SETSEL, 2, 2);
  SendMessageW(edit, WM_CHAR, L'а', 0);
  EXPECT_EQ(Form6->sEdit1->Text(), "ДЖАЗ");
  EXPECT_EQ(Form6->sEdit1->SelStart(), 3);
  SendMessageW(edit, WM_CHAR, L'ё', 0);
  EXPECT_EQ(Form6->sEdit1->Text(), "ДЖАЁЗ");
}

// Shown, the dialog has the keys in its name field: what the user types lands there, and Enter
// searches as "Поиск" does.
TEST_F(SearchDialog, OpensWithTheKeysInTheNameAndEnterSearches) {
  StartWithFullFolder();
  PumpUntil([] { return false; }, 100);
  ASSERT_EQ(GetFocus(), Form6->sEdit1->Handle());
  efir::test::typeText(L"лунный");
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(Form6->sEdit1->Text(), "ЛУННЫЙ");
  const std::vector<std::string> boxes = AnsweringMessageBoxes([] {
    efir::test::pressKey(VK_RETURN);
    PumpUntil([] { return Form6->sButton2->Enabled(); });
  });
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Form6->FoundStation, 2);
  EXPECT_EQ(Form6->sLabel3->Caption(), "Результат: Удачно!");
}

// The search as the user makes it: "лунный" typed, "Поиск" clicked. The screen then shows
// the query in capitals, "Результат: Удачно!" whole, and "Слушать" no longer greyed out.
TEST_F(SearchDialog, AFoundStationShowsOnTheScreen) {
  StartWithFullFolder();
  auto settle = [] { PumpUntil([] { return false; }, 100); };
  SetForegroundWindow(Form6->Handle());
  efir::test::moveMouse({0, 0});
  settle();
  const efir::test::Image greyListen = player_test::OnScreen(Form6->sButton2);
  Form6->sEdit1->SetFocus();
  efir::test::typeText(L"лунный");
  ASSERT_TRUE(PumpUntil([] { return Form6->sEdit1->Text() == "ЛУННЫЙ"; }));
  const std::vector<std::string> boxes = AnsweringMessageBoxes([] {
    efir::test::clickMouse(Form6->sButton1->ClientToScreen({20, 10}));
    PumpUntil([] { return Form6->FoundStation != 0; });
  });
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(Form6->FoundStation, 2);
  efir::test::moveMouse({0, 0});
  Form6->Repaint();
  settle();
  efir::test::saveScreenshot(Form6->Handle(), "player-search-dialog");

  TsLabel* result = Form6->sLabel3;
  const RECT box = result->BoundsRect();
  const efir::test::CaptionInk found = efir::test::ReadCaptionInk(result, settle);
  EXPECT_LT(found.Last, box.right - 2) << "the result shows whole";
  result->SetCaption("Результат: ");
  const efir::test::CaptionInk bare = efir::test::ReadCaptionInk(result, settle);
  result->SetCaption("Результат: Удачно!");
  EXPECT_GT(found.Width(), bare.Width() + 20) << "\"Удачно!\" is drawn after \"Результат:\"";
  const efir::test::Image listen = player_test::OnScreen(Form6->sButton2);
  EXPECT_GT(efir::test::differingPixels(greyListen, listen), 20) << "\"Слушать\" is no longer greyed out";
  // As a button to press looks: a twin in its place that was never greyed out.
  Form6->sButton2->Hide();
  TsButton* twin = layout::NewButton<TsButton>(Form6->RbPanel1, 398, 26, 85, 25, "Слушать");
  EXPECT_EQ(efir::test::differingPixels(listen, player_test::OnScreen(twin)), 0)
      << "\"Слушать\" is drawn as a button to press";
  delete twin;
  Form6->sButton2->Show();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
