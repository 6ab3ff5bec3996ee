// The favourites: the star toggle, `favs.txt` after each change and after a failed write, the
// favourite tiles and their clicks, and the bound of the list in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "framework/core/exceptions.h"
#include "player/tests/views_fixture.h"
#include "tests/support/capture.h"

namespace {

using views_test::Name;
using views_test::TileStations;
using views_test::ViewsTest;
using views_test::WriteLines;

class Favourites : public ViewsTest {
 protected:
  // The star shows fav.png or notfav.png; here the first is a 90-pixel logo, so that the
  // picture's width tells which one shows.
  void SetUp() override {
    ViewsTest::SetUp();
    efir::CopyFile(folder_.file("Stations\\1.png"), folder_.file("fav.png"), false);
  }

  bool StarShowsFavourite() const { return Form1->Image3->Picture().Width() == 90; }

  std::string FavsBytes() const {
    std::ifstream in(Favs(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void Star() { Form1->Image3->Click(); }
  static void PlayTile(int station) {
    Form1->DataGrid1->SelectCell((station - 1) % 5, (station - 1) / 5);
  }
};

TEST_F(Favourites, StarAddsAndRemovesTheCurrentStation) {
  StartWithStations(7);
  PlayTile(3);
  EXPECT_FALSE(StarShowsFavourite());
  Star();
  EXPECT_EQ(FavsBytes(), "3\r\n");
  EXPECT_TRUE(StarShowsFavourite());
  EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного");
  EXPECT_TRUE(Player.CurrentIsFavourite());

  PlayTile(5);
  EXPECT_FALSE(StarShowsFavourite());
  Star();
  EXPECT_EQ(FavsBytes(), "3\r\n5\r\n");
  Star();
  EXPECT_EQ(FavsBytes(), "3\r\n");
  EXPECT_FALSE(StarShowsFavourite());
  EXPECT_EQ(Form1->Image3->Hint(), "Добавить в избранного");
  EXPECT_FALSE(Player.CurrentIsFavourite());

  // The last one goes: the file stays, empty.
  PlayTile(3);
  EXPECT_TRUE(StarShowsFavourite());
  Star();
  EXPECT_TRUE(efir::FileExists(Favs()));
  EXPECT_EQ(FavsBytes(), "");
  Form1->RxLabel3->Click();
  EXPECT_EQ(Form1->DataGrid2->RowCount(), 1);
  EXPECT_EQ(Form1->DataGrid2->GetCell(0, 0)->CellObject, nullptr);
}

// What hears that a station was chosen reads the station it names as the last one, and
// whether that one is a favourite; a tile without a station file announces nothing.
TEST_F(Favourites, TheStationEventComesOnceTheChoiceIsWhole) {
  StartWithStations(7);
  WriteLines(Favs(), {"3"});
  std::vector<std::pair<int, bool>> heard;
  const std::function<void()> window = Player.OnStationChanged;
  Player.OnStationChanged = [&] {
    heard.emplace_back(Player.LastStation(), Player.CurrentIsFavourite());
    window();
  };
  PlayTile(3);
  PlayTile(2);
  Form1->DataGrid1->SelectCell(3, 1);  // station 9, which has no file
  Player.OnStationChanged = window;
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{3, true}, {2, false}}));
  EXPECT_EQ(Player.LastStation(), 2);
  EXPECT_EQ(Form1->RxLabel6->Caption(), Name(2));
}

TEST_F(Favourites, RemovingTakesEveryCopyAndLeavesNoBlankLines) {
  WriteLines(Favs(), {"3", "5", "3", "7", "3"});
  StartWithStations(7);
  PlayTile(3);
  Star();
  EXPECT_EQ(FavsBytes(), "5\r\n7\r\n");
}

// A file edited by hand, in any shape an editor leaves it: whatever its line ends, with or
// without the UTF-8 mark, a line that names no station (a blank line, a word, a line of
// blanks, a number outside the store's) and a station named again are passed over, and the
// next change writes the stations it names, each once, in the player's layout.
TEST_F(Favourites, EveryShapeOfTheFileGivesItsStationsAndAChangeWritesThemOnce) {
  const std::vector<std::string> given = {"3", "", "пять", "5", " ", "1001", "0", "3", "7"};
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR LF", player_test::Joined(given, "\r\n")},
      {"LF", player_test::Joined(given, "\n")},
      {"CR alone", player_test::Joined(given, "\r")},
      {"the UTF-8 mark", mark + player_test::Joined(given, "\r\n")},
      {"doubled line ends", player_test::Joined(given, "\r\r\n")},
      {"a line of megabytes", std::string(size_t{8} << 20, '3') + "\r\n" + player_test::Joined(given, "\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    player_test::WriteBytes(Favs(), c.bytes);
    StartWithStations(7);
    PlayTile(3);
    EXPECT_TRUE(StarShowsFavourite());
    PlayTile(4);
    EXPECT_FALSE(StarShowsFavourite());
    Form1->RxLabel3->Click();
    EXPECT_EQ(Player.FavouriteStations(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(TileStations(TTileView::Favourites), (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(shown.empty()) << shown.front();
    // Reading leaves the file as it is.
    EXPECT_TRUE(FavsBytes() == c.bytes);
    PlayTile(3);
    Star();
    EXPECT_EQ(FavsBytes(), "5\r\n7\r\n");
    EXPECT_FALSE(IsFavourite(3));
    Form1->Close();
    RunToEnd();
  }
}

TEST_F(Favourites, WithoutAStationTheStarDoesNothing) {
  StartWithStations(7);
  Star();
  EXPECT_FALSE(efir::FileExists(Favs()));
  EXPECT_EQ(Form1->Image3->Hint(), "Избранное");
}

TEST_F(Favourites, WithoutAFileNoStationIsAFavouriteAndTheTabIsEmpty) {
  StartWithStations(7);
  for (int station = 1; station <= 7; ++station) EXPECT_FALSE(IsFavourite(station));
  Form1->RxLabel3->Click();
  EXPECT_EQ(Form1->DataGrid2->RowCount(), 0);
  Player.RemoveFavourite(3);
  EXPECT_FALSE(efir::FileExists(Favs()));

  // The file goes while the star says "favourite": the star still turns, and adds again.
  PlayTile(3);
  Star();
  std::filesystem::remove(Favs());
  Star();
  EXPECT_FALSE(StarShowsFavourite());
  EXPECT_TRUE(shown.empty()) << shown.front();
  Star();
  EXPECT_EQ(FavsBytes(), "3\r\n");
}

TEST_F(Favourites, PageHasATileForEachFavouriteWithALogoAndPlaysWhatItShows) {
  // 99 names no station of the folder and 0 none at all: they get no tile, and the tiles after
  // them keep their station.
  WriteLines(Favs(), {"6", "2", "99", "0", "4", "7", "1", "3", "5"});
  StartWithStations(7);
  Form1->RxLabel3->Click();
  EXPECT_EQ(Player.FavouriteStations(), (std::vector<int>{6, 2, 99, 4, 7, 1, 3, 5}));
  EXPECT_EQ(TileStations(TTileView::Favourites), (std::vector<int>{6, 2, 4, 7, 1, 3, 5}));
  TDataGrid* page = Form1->DataGrid2;
  ASSERT_EQ(page->RowCount(), 2);
  EXPECT_NE(page->GetCell(1, 1)->CellObject, nullptr);
  EXPECT_EQ(page->GetCell(2, 1)->CellObject, nullptr);

  Form1->Repaint();
  Application.ProcessMessages();
  efir::test::saveScreenshot(Form1->Handle(), "player-favourites");

  page->SelectCell(2, 0);
  EXPECT_EQ(PlayedStation(), 4);
  EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного");
  EXPECT_EQ(Form1->RxTrayIcon1->Hint(), Name(4));

  // A tile beyond the favourites plays nothing.
  mediaPlayer->ClearCalls();
  page->SelectCell(3, 1);
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  EXPECT_EQ(Player.LastStation(), 4);
}

// The star follows the station that plays wherever it is added or removed, not only by a
// click on it.
TEST_F(Favourites, RightPressAddingOrRemovingTheCurrentStationTurnsTheStar) {
  WriteLines(Favs(), {"5"});
  StartWithStations(7);
  PlayTile(3);
  ASSERT_FALSE(StarShowsFavourite());

  RightPress(Form1->DataGrid1);
  PlayTile(3);
  EXPECT_EQ(FavsBytes(), "5\r\n3\r\n");
  EXPECT_TRUE(StarShowsFavourite());
  EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного");

  Form1->RxLabel3->Click();
  RightPress(Form1->DataGrid2);
  Form1->DataGrid2->SelectCell(1, 0);  // station 3, the second favourite
  EXPECT_EQ(FavsBytes(), "5\r\n");
  EXPECT_FALSE(StarShowsFavourite());
  EXPECT_EQ(Form1->DataGrid2->GetCell(1, 0)->CellObject, nullptr) << "the tile has gone";
}

TEST_F(Favourites, RightPressOnAFavouriteTileRemovesItAndKeepsItsRowInView) {
  std::vector<std::string> favs;
  for (int station = 1; station <= 20; ++station) favs.push_back(std::to_string(station));
  WriteLines(Favs(), favs);
  StartWithStations(20);
  Form1->RxLabel3->Click();
  TDataGrid* page = Form1->DataGrid2;
  ASSERT_EQ(page->RowCount(), 5);

  RightPress(page);
  page->SelectCell(2, 3);  // station 18
  favs.erase(favs.begin() + 17);
  EXPECT_EQ(views_test::ReadLines(Favs()), favs);
  EXPECT_EQ(page->RowCount(), 4);
  EXPECT_EQ(TileStation(TTileView::Favourites, 2, 3), 19);
  EXPECT_GE(page->LastRowInView(), 3);
  EXPECT_TRUE(mediaPlayer->Calls().empty());

  // Beyond the last favourite there is nothing to remove; the press is spent all the same,
  // and the next selection plays.
  RightPress(page);
  page->SelectCell(4, 3);
  EXPECT_EQ(views_test::ReadLines(Favs()), favs);
  page->SelectCell(1, 0);
  EXPECT_EQ(PlayedStation(), 2);
  EXPECT_EQ(views_test::ReadLines(Favs()), favs);
}

TEST_F(Favourites, AFailedWriteLeavesTheListAsItWas) {
  WriteLines(Favs(), {"3", "5"});
  StartWithStations(7);
  // The replacement file cannot be made where a folder of its name stands.
  std::filesystem::create_directory(Favs() + ".new");
  EXPECT_THROW(Player.AddFavourite(7), EInOutError);
  EXPECT_THROW(Player.RemoveFavourite(3), EInOutError);
  EXPECT_EQ(FavsBytes(), "3\r\n5\r\n");

  // The star keeps showing what the file holds.
  PlayTile(3);
  EXPECT_THROW(Form1->Image3->OnClick(Form1->Image3), EInOutError);
  EXPECT_TRUE(StarShowsFavourite());
  EXPECT_TRUE(Player.CurrentIsFavourite());
  EXPECT_EQ(FavsBytes(), "3\r\n5\r\n");

  std::filesystem::remove(Favs() + ".new");
  Star();
  EXPECT_EQ(FavsBytes(), "5\r\n");
}

TEST_F(Favourites, AWriteCutShortByAKillIsTidiedAtStartAndTheFileKept) {
  WriteLines(Favs(), {"3", "5"});
  WriteLines(Favs() + ".new", {"3", "5", "7"});
  StartWithStations(7);
  EXPECT_FALSE(std::filesystem::exists(Favs() + ".new"));
  EXPECT_EQ(FavsBytes(), "3\r\n5\r\n");
  EXPECT_EQ(Player.FavouriteStations(), (std::vector<int>{3, 5}));
}

// The list holds each station once, so its bound loses none: a file of a thousand lines of
// one station and more after them gives both stations; a file of 16 MiB of blank lines costs
// the start no more memory than a short line each, and is read once, not at every look-up.
TEST_F(Favourites, TheListHoldsEachStationOnceWhateverTheFilesLength) {
  std::vector<std::string> favs(1000, "1");
  favs.insert(favs.end(), {"7", "7", "7"});
  WriteLines(Favs(), favs);
  StartWithStations(7);
  EXPECT_EQ(Player.FavouriteStations(), (std::vector<int>{1, 7}));
  EXPECT_EQ(Player.TileCount(TTileView::Favourites), 2u);
  EXPECT_TRUE(IsFavourite(7));
  PlayTile(2);
  Star();
  EXPECT_EQ(FavsBytes(), "1\r\n7\r\n2\r\n");
  Form1->Close();
  RunToEnd();

  player_test::WriteBytes(Favs(), std::string(size_t{16} << 20, '\n') + "3\r\n");
  const size_t before = player_test::PeakMemory();
  StartWithStations(7);
  EXPECT_LT(player_test::PeakMemory() - before, size_t{32} << 20);
  EXPECT_EQ(Player.FavouriteStations(), (std::vector<int>{3}));
  // Look-ups ask the list: the file taken away from under the player costs it nothing.
  std::filesystem::remove(Favs());
  for (int station : {3, 4, 5}) {
    PlayTile(station);
    EXPECT_EQ(StarShowsFavourite(), station == 3) << station;
  }
  Form1->RxLabel3->Click();
  EXPECT_EQ(TileStations(TTileView::Favourites), (std::vector<int>{3}));
}

}  // namespace
