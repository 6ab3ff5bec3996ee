// The station views: tile and list clicks, the list's filter and sort, the right press that
// adds favourites, station-name hints, the tabs, the tiles/list switch and the scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>

#include <png.h>

#include "framework/core/text_encoding.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "framework/graphics/picture.h"
#include "grid/columns/column_kinds.h"
#include "player/tests/views_fixture.h"
#include "player/windows/settings_dialog.h"
#include "player/windows/station_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/window.h"
#include "widgets/rus_clipboard.h"

namespace {

using views_test::ConfigLines;
using views_test::Name;
using views_test::ReadLines;
using views_test::TileStations;
using views_test::ViewsTest;
using views_test::WriteLines;

using Views = ViewsTest;

// The user moves the scroll bar to `position`, as the bar reports it and then shows it.
void UserScrollsTo(int position) {
  TsScrollBar* bar = Form1->sScrollBar1;
  bar->OnScroll(bar, scPosition, position);
  bar->SetPosition(position);
}

TEST_F(Views, TileClickPlaysTheStationOfItsColumnAndRow) {
  StartWithStations(20);
  const struct {
    int col, row, station;
  } cases[] = {{0, 0, 1}, {4, 0, 5}, {0, 1, 6}, {2, 3, 18}, {4, 3, 20}};
  for (const auto& [col, row, station] : cases) {
    mediaPlayer->ClearCalls();
    Form1->DataGrid1->SelectCell(col, row);
    EXPECT_EQ(PlayedStation(), station) << col << "," << row;
    EXPECT_EQ(mediaPlayer->Calls().front(), "stop");
    EXPECT_EQ(Player.LastStation(), station);
    EXPECT_EQ(Form1->RxLabel6->Caption(), Name(station));
    EXPECT_TRUE(Form1->sBitBtn1->Enabled() && Form1->sBitBtn2->Enabled() &&
                Form1->sBitBtn3->Enabled());
    EXPECT_EQ(Form1->Image3->Hint(), "Добавить в избранное");
    EXPECT_FALSE(Player.CurrentIsFavourite());
    // The tray and the station editor dialog follow the station.
    EXPECT_EQ(Form1->RxTrayIcon1->Hint(), Name(station));
    EXPECT_EQ(Form3->sEdit1->Text(), Name(station));
  }
}

TEST_F(Views, TileClickShowsTheUpdateAndOpenLastSettingsInTheirDialog) {
  StartWithStations(7, ConfigLines(1, 1, 40, -1));
  ASSERT_FALSE(Form2->sCheckBox2->Checked() || Form2->sCheckBox1->Checked());
  Form1->DataGrid1->SelectCell(1, 0);
  EXPECT_TRUE(Form2->sCheckBox2->Checked());
  EXPECT_TRUE(Form2->sCheckBox1->Checked());
}

// The dialog open while a station is clicked, with the settings read from config.txt at the
// start: the boxes show them again, the open-last box too after the user unchecked it without
// "OK" (it writes its setting only then), and the change is still there to confirm.
TEST_F(Views, TileClickWithTheSettingsDialogOpenShowsTheSettingsInItsBoxes) {
  StartWithStations(7, ConfigLines(1, 1, 40, -1));
  Form1->Image7->OnClick(Form1->Image7);  // "Настройки"
  ASSERT_TRUE(Form2->Visible());
  ASSERT_TRUE(Form2->sCheckBox2->Checked() && Form2->sCheckBox1->Checked());
  Form2->sCheckBox1->SetChecked(false);
  Form1->DataGrid1->SelectCell(1, 0);
  EXPECT_EQ(PlayedStation(), 2);
  EXPECT_TRUE(Form2->Visible());
  EXPECT_TRUE(Form2->sCheckBox2->Checked());
  EXPECT_TRUE(Form2->sCheckBox1->Checked());
  EXPECT_TRUE(Form2->sBitBtn1->Enabled());
}

// Station 3 has no logo and station 5's is of a kind that makes no tile: the stations after
// each move up a tile. The user's clicks and the name hints go to the station a tile shows.
TEST_F(Views, ATileClickedWithTheMousePlaysAndNamesTheStationItShows) {
  auto config = ConfigLines(0, 0, 40, -1);
  config[15] = "1";  // name hints
  LayStations(12, config);
  ASSERT_TRUE(efir::DeleteFile(folder_.file("Stations\\3.gif")));
  std::filesystem::rename(folder_.file("Stations\\5.jpg"), folder_.file("Stations\\5.bmp"));
  Start();
  ASSERT_TRUE(shown.empty()) << shown.front();
  mediaPlayer->ClearCalls();
  Activate();
  SetForegroundWindow(Form1->Handle());
  TDataGrid* grid = Form1->DataGrid1;
  const struct {
    int col, row, station;
  } cases[] = {{1, 0, 2}, {2, 0, 4}, {3, 0, 6}, {0, 1, 8}, {4, 1, 12}};
  for (const auto& [col, row, station] : cases) {
    SCOPED_TRACE(station);
    const TGraphic* logo =
        Player.StationLogo(station).get();
    EXPECT_EQ(grid->GetCell(col, row)->CellObject, logo);
    RECT cell{};
    grid->GetCellRect(col, row, cell);
    const POINT at = grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    efir::test::moveMouse(at);
    EXPECT_TRUE(player_test::PumpUntil([&] { return ShownHint() == Name(station); }))
        << ShownHint();
    efir::test::clickMouse(at);
    EXPECT_TRUE(player_test::PumpUntil([&] { return PlayedStation() == station; }))
        << PlayedStation();
    EXPECT_EQ(Form1->RxLabel6->Caption(), Name(station));
  }
  // The tile after the last station shows nothing and plays nothing.
  mediaPlayer->ClearCalls();
  grid->SelectCell(0, 2);
  EXPECT_TRUE(mediaPlayer->Calls().empty());
}

// The grid shows two rows of tiles and part of a third: a click on the part that shows brings
// that row into view and plays the station whose tile it hit, at once.
TEST_F(Views, AClickOnAHalfVisibleTilePlaysItsStationAndBringsItsRowIntoView) {
  auto config = ConfigLines(0, 0, 40, -1);
  config[15] = "1";  // name hints
  StartWithStations(20, config);
  mediaPlayer->ClearCalls();
  Activate();
  SetForegroundWindow(Form1->Handle());
  TDataGrid* grid = Form1->DataGrid1;
  ASSERT_EQ(grid->TopRow(), 0);
  RECT cell{};
  grid->GetCellRect(3, 2, cell);
  ASSERT_GT(cell.bottom, grid->ClientHeight()) << "the third row shows whole";
  ASSERT_LT(cell.top + 20, grid->ClientHeight()) << "the third row does not show";
  const POINT at = grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + grid->ClientHeight()) / 2});
  efir::test::moveMouse(at);
  EXPECT_TRUE(player_test::PumpUntil([&] { return ShownHint() == Name(14); })) << ShownHint();
  efir::test::clickMouse(at);
  EXPECT_TRUE(player_test::PumpUntil([&] { return PlayedStation() == 14; })) << PlayedStation();
  EXPECT_EQ(Form1->RxLabel6->Caption(), Name(14));
  EXPECT_EQ(grid->TopRow(), 1);
  EXPECT_EQ(Form1->sScrollBar1->Position(), 1);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The list, the random-station key and the search name the station itself, tile or none.
TEST_F(Views, CodeThatNamesAStationPlaysItWithOrWithoutItsTile) {
  LayStations(20, ConfigLines(0, 0, 40, -1));
  ASSERT_TRUE(efir::DeleteFile(folder_.file("Stations\\3.gif")));
  Start();
  for (int station : {1, 3, 5, 18, 20}) {
    Form1->StationViews.SelectStationTile(station);
    EXPECT_EQ(PlayedStation(), station);
  }
  EXPECT_EQ(TileRow(TTileView::AllStations, 3), -1);
  EXPECT_EQ(TileRow(TTileView::AllStations, 4), 0);
  EXPECT_EQ(TileRow(TTileView::AllStations, 7), 1);
}

// A click stops what plays once, then plays the station it names.
TEST_F(Views, AStationClickStopsOnceAndPlays) {
  StartWithStations(7);
  const int station = TileStation(TTileView::AllStations, 1, 0);
  ASSERT_NE(station, 0);
  mediaPlayer->ClearCalls();
  Form1->DataGrid1->SelectCell(1, 0);
  EXPECT_EQ(mediaPlayer->Calls(),
            (std::vector<std::string>{"stop", "URL " + views_test::Url(station), "play"}));
}

TEST_F(Views, ATileWithoutAStationFileDoesNothing) {
  StartWithStations(7);
  const int before = Player.LastStation();
  Form1->DataGrid1->SelectCell(3, 1);  // station 9
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  EXPECT_EQ(Player.LastStation(), before);
  EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown);
  EXPECT_FALSE(Form1->sBitBtn2->Enabled());
}

TEST_F(Views, ADamagedLogoCostsOnlyItsOwnPicture) {
  // Emptied and cut short, as broken downloads leave them: two logos, one message naming both.
  std::filesystem::resize_file(folder_.file("Stations\\2.jpg"), 0);
  const std::string cut = folder_.file("Stations\\5.jpg");
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
  WriteLines(Favs(), {"5", "2", "1"});
  LayStations(7, ConfigLines(0, 0, 40, -1));
  Start();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Не удалось прочитать логотип", 0), 0u) << shown[0];
  for (const char* logo : {"Stations\\2.jpg", "Stations\\5.jpg"})
    EXPECT_NE(shown[0].find(folder_.name() + logo), std::string::npos) << shown[0];

  // Every station keeps its tile, the damaged ones with the empty logo; the list is whole.
  EXPECT_EQ(TileStations(TTileView::AllStations), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  for (int tile = 0; tile < 7; ++tile)
    EXPECT_NE(Form1->DataGrid1->GetCell(tile % 5, tile / 5)->CellObject, nullptr) << tile;
  EXPECT_EQ(Form1->DataGrid3->RowCount(),
            static_cast<int>(ReadLines(folder_.file("Stations.txt")).size()));
  Form1->Repaint();
  Application.ProcessMessages();
  efir::test::saveScreenshot(Form1->Handle(), "player-damaged-logos");

  // They play from their tile and from the play button.
  Form1->DataGrid1->SelectCell(1, 0);
  EXPECT_EQ(PlayedStation(), 2);
  EXPECT_EQ(Form1->RxLabel6->Caption(), Name(2));
  mediaPlayer->ClearCalls();
  Form1->sBitBtn2->Click();
  EXPECT_EQ(PlayedStation(), 2);

  // The favourites tab shows them too, without telling again.
  Form1->RxLabel3->Click();
  EXPECT_EQ(TileStations(TTileView::Favourites), (std::vector<int>{5, 2, 1}));
  for (int tile = 0; tile < 3; ++tile)
    EXPECT_NE(Form1->DataGrid2->GetCell(tile, 0)->CellObject, nullptr) << tile;
  Form1->DataGrid2->SelectCell(0, 0);
  EXPECT_EQ(PlayedStation(), 5);
  EXPECT_EQ(shown.size(), 1u);
}

// Logos forged against the JPEG limits cost only their own picture too: a frame behind an
// empty segment and a scan repeated a thousand times are damaged logos, refused before libjpeg
// takes their memory or their time; their tiles show the empty logo, one notice names both.
TEST_F(Views, ForgedLogosCostOnlyTheirOwnPicture) {
  using namespace efir::test;
  const std::pair<const char*, std::string> forged[] = {
      {"Stations\\2.jpg", WithHiddenFrame(JpegBytes(4096, 4096, true, true), kEmptyApp0)},
      {"Stations\\5.jpg", WithRepeatedLastScan(JpegBytes(2048, 2048, true), 1000)}};
  for (const auto& [logo, bytes] : forged)
    std::ofstream(folder_.file(logo), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  LayStations(7, ConfigLines(0, 0, 40, -1));
  Start();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Не удалось прочитать логотип", 0), 0u) << shown[0];
  for (const auto& [logo, bytes] : forged)
    EXPECT_NE(shown[0].find(folder_.name() + logo), std::string::npos) << shown[0];
  const TGraphic* empty = Player.StationLogo(2).get();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Player.StationLogo(5).get(), empty);
  EXPECT_NE(Player.StationLogo(7).get(), empty);
  for (int tile = 0; tile < 7; ++tile)
    EXPECT_NE(Form1->DataGrid1->GetCell(tile % 5, tile / 5)->CellObject, nullptr) << tile;
  efir::test::saveScreenshot(Form1->Handle(), "player-forged-logos");
}

// A logo larger than a tile: 1000 x 1000 pixels of one colour.
void WriteLargePng(const std::string& path) {
  std::vector<uint32_t> pixels(1000 * 1000, 0xFF3366CCu);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = 1000;
  image.format = PNG_FORMAT_BGRA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
}

// The tiles read a logo when it first comes into view, and every view of a station shares one
// picture of the size a tile shows: a station named a hundred times in favs.txt is one
// favourite, whose tile costs no decode of its own.
TEST_F(Views, LogosAreReadAsTheirTilesComeIntoViewAndSharedByEveryView) {
  std::vector<std::string> favs(100, "1");
  favs.push_back("60");
  WriteLines(Favs(), favs);
  LayStations(60, ConfigLines(0, 0, 40, -1));
  WriteLargePng(folder_.file("Stations\\1.png"));
  // Station 50's logo is cut short: it is told of when it comes into view, once.
  std::filesystem::resize_file(folder_.file("Stations\\50.png"), 100);
  const int before = Player.StationLogos().Decodes();
  Start();
  ASSERT_TRUE(shown.empty()) << shown.front();
  TDataGrid* tiles = Form1->DataGrid1;
  TDataGrid* favourites = Form1->DataGrid2;
  // The rows in view and the one under them that shows in part; the favourites' first tile,
  // station 1, costs nothing more, their second is station 60's.
  ASSERT_EQ(Player.FavouriteStations(), (std::vector<int>{1, 60}));
  const int read = (tiles->LastRowInView() + 2) * kTilesPerRow;
  EXPECT_LT(read, 60);
  EXPECT_EQ(Player.StationLogos().Decodes() - before, read + 1);
  EXPECT_EQ(tiles->GetCell(4, 11)->CellObject, nullptr);  // station 60, out of view
  TGraphic* first = tiles->GetCell(0, 0)->CellObject;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), kLogoShownSize.cx);
  EXPECT_EQ(first->Height(), kLogoShownSize.cy);
  EXPECT_EQ(favourites->GetCell(0, 0)->CellObject, first);

  // Wheeled to the end, as the user would: the tiles that came into view were read on the way.
  for (int turn = 0; turn < 20 && tiles->LastRowInView() < tiles->RowCount() - 2; ++turn) {
    SendMessageW(tiles->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    efir::test::pumpFor(20);
  }
  ASSERT_GE(tiles->LastRowInView(), 11);
  efir::test::pumpFor(50);
  TGraphic* last = tiles->GetCell(4, 11)->CellObject;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Width(), 90);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Stations\\50.png"), std::string::npos) << shown[0];
  EXPECT_NE(tiles->GetCell(4, 9)->CellObject, nullptr);  // the empty logo stands in
  const int decodes = Player.StationLogos().Decodes() - before;
  EXPECT_LE(decodes, 61);  // nil.jpg too
  EXPECT_LE(Player.StationLogos().BytesHeld(),
            static_cast<size_t>(decodes) * kLogoShownSize.cx * kLogoShownSize.cy * 4);

  // The favourites page, scrolled to its end, and the station dialog read nothing again.
  Form1->RxLabel3->Click();
  UserScrollsTo(favourites->RowCount() - 1);
  efir::test::pumpFor(50);
  EXPECT_EQ(favourites->GetCell(1, 0)->CellObject, last);
  tiles->SelectCell(0, 0);
  EXPECT_EQ(Form3->Image3->Picture().Width(), kLogoShownSize.cx);
  EXPECT_EQ(Player.StationLogos().Decodes() - before, decodes);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Views, RightPressOnATileAddsItToTheFavouritesOnceAndPlaysNothing) {
  StartWithStations(7);
  Activate();
  const int before = Player.LastStation();
  TDataGrid* grid = Form1->DataGrid1;
  for (const char* said : {" - Добавлено в избранное", " - Уже в избранном"}) {
    RightPress(grid);
    grid->SelectCell(2, 0);
    EXPECT_EQ(FavsLines(), std::vector<std::string>{"3"}) << said;
    EXPECT_EQ(ShownHint(), Name(3) + said);
  }
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  EXPECT_EQ(Player.LastStation(), before);

  // The adding is spent: the next click plays.
  grid->SelectCell(2, 0);
  EXPECT_EQ(PlayedStation(), 3);
  EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного");
  EXPECT_TRUE(Player.CurrentIsFavourite());
}

TEST_F(Views, ARightPressThatSelectsNoStationLeavesTheNextClickPlaying) {
  StartWithStations(7);
  // On a tile without a station, and then the random-station key.
  RightPress(Form1->DataGrid1);
  Form1->DataGrid1->SelectCell(4, 1);
  Form1->StationViews.SelectStationTile(4);
  EXPECT_EQ(PlayedStation(), 4);
  // Anywhere on a grid, followed by a left press on a tile.
  RightPress(Form1->DataGrid1);
  Form1->DataGrid1->OnMouseDown(Form1->DataGrid1, mbLeft, ssLeft, 0, 0);
  Form1->DataGrid1->SelectCell(1, 0);
  EXPECT_EQ(PlayedStation(), 2);
  EXPECT_FALSE(efir::FileExists(Favs()));
}

// A catalogue of seven stations and one the folder does not hold.
std::vector<std::string> Catalogue() {
  return {"1|Русское Радио|поп", "2|Радио Рекорд|танцы", "3|Европа Плюс|поп",
          "4|Ёлка FM|поп",       "5|ретро fm|ретро",     "6|Максимум|рок",
          "7|радио ёлка|поп",    "8|Лишняя|нет"};
}

TEST_F(Views, ListFilterKeepsTheRowsWhoseNameHoldsTheTextInAnyCase) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  const struct {
    const char* typed;
    std::vector<int> rows;
  } cases[] = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"р", {0, 1, 2, 4, 6}},
      {"радио", {0, 1, 6}},
      {"РАДИО", {0, 1, 6}},
      {"рАдИо", {0, 1, 6}},
      {"fm", {3, 4}},
      {"FM", {3, 4}},
      {"плюс", {2}},
      // "ё" is not folded: it finds only itself.
      {"ёлка", {6}},
      {"Ёлка", {3}},
      {"xyz", {}},
      {"", {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  TDataGrid* list = Form1->DataGrid3;
  for (const auto& [typed, rows] : cases) {
    Form1->sEdit1->SetText(typed);
    WORD key = 'A';
    Form1->sEdit1->OnKeyUp(Form1->sEdit1, key, 0);
    std::vector<int> shownRows;
    for (int row = 0; row < list->RowCount(); ++row)
      if (list->RowVisible(row)) shownRows.push_back(row);
    EXPECT_EQ(shownRows, rows) << typed;
  }
}

// What the edit's own menu does reaches the list without a key: paste, delete, undo.
TEST_F(Views, ListFilterFollowsTextThatComesWithoutAKey) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  Form1->Image10->Click();
  Clipboard().SetAsText("радио");
  HWND edit = Form1->sEdit1->Handle();
  const struct {
    UINT message;
    std::vector<int> rows;
  } cases[] = {
      {WM_PASTE, {0, 1, 6}},
      {EM_SETSEL, {0, 1, 6}},  // all of it selected, for the delete that follows
      {WM_CLEAR, {0, 1, 2, 3, 4, 5, 6, 7}},
      {WM_UNDO, {0, 1, 6}},
  };
  TDataGrid* list = Form1->DataGrid3;
  for (const auto& c : cases) {
    SendMessageW(edit, c.message, 0, c.message == EM_SETSEL ? -1 : 0);
    std::vector<int> shownRows;
    for (int row = 0; row < list->RowCount(); ++row)
      if (list->RowVisible(row)) shownRows.push_back(row);
    EXPECT_EQ(shownRows, c.rows) << c.message;
  }
}

// The shipped catalogue names more stations than the folder holds.
TEST_F(Views, ListenOnAStationTheFolderLacksSaysWhyNothingPlays) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  // The release that ends the press the window starts with.
  Form1->DataGrid3->OnMouseUp(Form1->DataGrid3, mbLeft, 0, 0, 0);
  // The player goes on: a notice, with the information icon.
  Application.ExceptionHook = nullptr;
  const auto boxes = efir::test::seeingMessageBoxes(
      IDOK, [] { Form1->DataGrid3->OnSelectCell(Form1->DataGrid3, 2, 7); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(efir::text::toAnsi(boxes[0].text),
            "Не удалось включить радиостанцию «Лишняя»: её нет в папке Stations.");
  EXPECT_EQ(boxes[0].icon, IDI_INFORMATION);
  EXPECT_EQ(PlayedStation(), 0);
  Application.ExceptionHook = [this](const std::string& message) { shown.push_back(message); };
  Form1->DataGrid3->OnSelectCell(Form1->DataGrid3, 2, 6);
  EXPECT_EQ(PlayedStation(), 7);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Views, ListPlaysFromTheListenColumnOnceNoSortHoldsThePress) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  TDataGrid* list = Form1->DataGrid3;
  auto release = [list] { list->OnMouseUp(list, mbLeft, 0, 0, 0); };

  // The very first press after start-up does not play; its release clears the way.
  list->SelectCell(2, 1);
  EXPECT_EQ(PlayedStation(), 0);
  release();
  list->SelectCell(2, 1);
  EXPECT_EQ(PlayedStation(), 2);
  EXPECT_EQ(Player.LastStation(), 2);

  // The number and name columns do not play.
  mediaPlayer->ClearCalls();
  for (int col : {0, 1}) {
    list->SelectCell(col, 4);
    release();
  }
  EXPECT_TRUE(mediaPlayer->Calls().empty());

  // A header sort holds the next press; after that a row plays the station of its number.
  list->SortColumn(Form1->NxTextColumn2, true);
  list->SelectCell(2, 0);
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  release();
  const int first = std::stoi(list->GetCellText(0, 0));
  ASSERT_NE(first, 1);  // the sort moved the rows
  list->SelectCell(2, 0);
  EXPECT_EQ(PlayedStation(), first);
}

TEST_F(Views, RightPressOnTheListAddsItsStationWhenTheFolderHoldsIt) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  Form1->Image10->Click();
  Activate();
  TDataGrid* list = Form1->DataGrid3;
  RightPress(list);
  list->SelectCell(0, 3);
  EXPECT_EQ(FavsLines(), std::vector<std::string>{"4"});
  EXPECT_EQ(ShownHint(), Name(4) + " - Добавлено в избранное");
  RightPress(list);
  list->SelectCell(2, 3);
  EXPECT_EQ(ShownHint(), Name(4) + " - Уже в избранном");
  // The catalogue's eighth station has no file: nothing is added, and the user is told why.
  RightPress(list);
  list->SelectCell(1, 7);
  EXPECT_EQ(FavsLines(), std::vector<std::string>{"4"});
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Не удалось добавить в избранное радиостанцию «Лишняя»: её нет в папке "
                       "Stations."});
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  // The press is spent all the same: once the mouse is released, "Слушать" plays.
  list->OnMouseUp(list, mbLeft, 0, 0, 0);
  list->SelectCell(2, 3);
  EXPECT_EQ(PlayedStation(), 4);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Views, TileHintsNameTheStationWhenTheSettingsAskForIt) {
  // The help setting, or its box in the settings dialog before "OK" writes it.
  const struct {
    const char* help;
    bool box;
  } settings[] = {{"1", false}, {"0", true}, {"0", false}};
  for (const auto& [help, box] : settings) {
    auto config = ConfigLines(0, 0, 40, -1);
    config[15] = help;
    WriteLines(folder_.file("favs.txt"), {"6", "2"});
    StartWithStations(20, config);
    Form2->sCheckBox5->SetChecked(box);
    const bool names = help[0] == '1' || box;
    const struct {
      TDataGrid* grid;
      int col, row;
      std::string hint;
    } cases[] = {
        {Form1->DataGrid1, 2, 3, names ? Name(18) : "grid's"},
        {Form1->DataGrid1, 1, 4, "grid's"},  // station 22: no file
        {Form1->DataGrid2, 1, 0, names ? Name(2) : "grid's"},
        {Form1->DataGrid2, 2, 0, "grid's"},  // beyond the favourites
    };
    for (const auto& [grid, col, row, hint] : cases) {
      std::wstring value = L"grid's";
      grid->OnCellHint(grid, col, row, value);
      EXPECT_EQ(efir::text::toAnsi(value), hint) << help << box << ": " << col << "," << row;
    }
    Form1->Close();
    RunToEnd();
  }
}

// What the screen shows over `image` after the user's click on it.
efir::test::Image ClickedAndShown(TImage* image) {
  efir::test::clickMouse(image->ClientToScreen({image->Width() / 2, image->Height() / 2}));
  player_test::PumpUntil([] { return false; }, 200);
  return player_test::OnScreen(image);
}

// What the screen would show over `image` were it showing the picture file `name`: the file
// drawn over what lies behind the image on the screen.
efir::test::Image ShowingFile(TImage* image, const std::string& name) {
  image->SetVisible(false);
  const efir::test::Image behind = player_test::OnScreen(image);
  image->SetVisible(true);
  player_test::PumpUntil([] { return false; }, 50);
  TPicture picture;
  picture.LoadFromFile(PlayerFolder() + name);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), behind.width, -behind.height, 1, 32, BI_RGB};
  void* bits = nullptr;
  efir::gdi::MemoryDC dc(nullptr);
  efir::gdi::Object<HBITMAP> dib(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  efir::gdi::Selection keep(dc, dib.get());
  std::copy(behind.pixels.begin(), behind.pixels.end(), static_cast<uint32_t*>(bits));
  {
    TCanvas canvas(dc);
    canvas.Draw(0, 0, *picture.Graphic());
  }
  GdiFlush();
  efir::test::Image drawn = behind;
  const auto* drawnBits = static_cast<const uint32_t*>(bits);
  for (size_t i = 0; i < drawn.pixels.size(); ++i) drawn.pixels[i] = drawnBits[i] & 0xFFFFFF;
  return drawn;
}

TEST_F(Views, TabsAndTheSwitchShowOneViewAndKeepTheirScrollPositions) {
  WriteLines(folder_.file("favs.txt"), {"3", "1"});
  StartWithStations(20);
  TForm1& form = *Form1;
  TsScrollBar* bar = form.sScrollBar1;
  auto visible = [&] {
    return std::vector<bool>{form.DataGrid1->Visible(), form.DataGrid2->Visible(),
                             form.DataGrid3->Visible()};
  };
  using Shown = std::vector<bool>;
  // The grid the user sees in the middle of the views' area.
  auto onTop = [&] {
    return ChildWindowFromPointEx(form.Handle(), {240, 200}, CWP_SKIPINVISIBLE);
  };

  // All stations: the bar takes the tiles' rows and the grid follows it.
  UserScrollsTo(3);
  EXPECT_EQ(bar->Max(), form.DataGrid1->RowCount() - 1);
  EXPECT_GE(form.DataGrid1->LastRowInView(), 3);
  const int tilesTop = form.DataGrid1->TopRow();

  // Favourites: the marker moves, the bar starts at the top; with three rows or fewer the
  // bar leaves the tiles alone and keeps its range.
  form.RxLabel3->Click();
  EXPECT_EQ(visible(), (Shown{true, true, false}));
  EXPECT_EQ(onTop(), form.DataGrid2->Handle());
  EXPECT_EQ(form.Image12->Left(), 158);
  EXPECT_TRUE(Player.FavouritesTabShown());
  EXPECT_EQ(bar->Position(), 0);
  UserScrollsTo(1);
  EXPECT_EQ(form.DataGrid2->TopRow(), 0);
  EXPECT_EQ(bar->Max(), form.DataGrid1->RowCount() - 1);

  // Back to all stations: the bar where the tiles were left.
  form.RxLabel2->Click();
  EXPECT_EQ(visible(), (Shown{true, false, false}));
  EXPECT_EQ(onTop(), form.DataGrid1->Handle());
  EXPECT_EQ(form.Image12->Left(), 10);
  EXPECT_FALSE(Player.FavouritesTabShown());
  EXPECT_EQ(bar->Position(), 3);

  // The list: the bar drives it and the tiles keep their place.
  Activate();
  efir::test::Image shown = ClickedAndShown(form.Image10);
  EXPECT_EQ(visible(), (Shown{false, false, true}));
  EXPECT_EQ(form.Image10->Hint(), "Переключить в режим иконок");
  // The switch shows the way back to the tiles, not the way to the list any more.
  EXPECT_EQ(efir::test::differingPixels(shown, ShowingFile(form.Image10, "icons.png")), 0);
  EXPECT_GT(efir::test::differingPixels(shown, ShowingFile(form.Image10, "list.png")), 20);
  UserScrollsTo(20);
  EXPECT_GE(form.DataGrid3->LastRowInView(), 20);
  const int listTop = form.DataGrid3->TopRow();
  EXPECT_EQ(form.DataGrid1->TopRow(), tilesTop);
  EXPECT_EQ(bar->Max(), form.DataGrid3->RowCount() - 1);

  // Favourites cover the list; the bar then leaves the list alone.
  form.RxLabel3->Click();
  EXPECT_EQ(visible(), (Shown{false, true, false}));
  UserScrollsTo(5);
  EXPECT_EQ(form.DataGrid3->TopRow(), listTop);
  form.RxLabel2->Click();
  EXPECT_EQ(visible(), (Shown{false, false, true}));

  // Back to the tiles.
  shown = ClickedAndShown(form.Image10);
  EXPECT_EQ(visible(), (Shown{true, false, false}));
  EXPECT_EQ(form.Image10->Hint(), "Переключить в режим списка");
  EXPECT_EQ(efir::test::differingPixels(shown, ShowingFile(form.Image10, "list.png")), 0);
  EXPECT_GT(efir::test::differingPixels(shown, ShowingFile(form.Image10, "icons.png")), 20);
  EXPECT_TRUE(Player.TileMode() && Player.AllStationsActive() && !Player.ListShown());

  // A grid's own scrolling moves the bar.
  SendMessageW(form.DataGrid1->Handle(), WM_VSCROLL, SB_TOP, 0);
  SendMessageW(form.DataGrid1->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(bar->Position(), 1);
}

TEST_F(Views, MouseOnTheTilesPlaysWithTheLeftButtonAndAddsWithTheRight) {
  StartWithStations(20);
  Activate();
  TDataGrid* grid = Form1->DataGrid1;
  auto press = [grid](int col, int row, bool right) {
    RECT cell{};
    grid->GetCellRect(col, row, cell);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    HWND window = grid->Handle();
    SendMessageW(window, WM_MOUSEMOVE, 0, at);
    SendMessageW(window, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 at);
    SendMessageW(window, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
  };
  // Moving onto the tiles gives them the keyboard.
  Form1->sEdit1->SetFocus();
  MouseFromOutside(grid);
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(grid->Focused());

  press(2, 1, false);
  EXPECT_EQ(PlayedStation(), 8);
  mediaPlayer->ClearCalls();
  press(4, 1, true);
  EXPECT_EQ(FavsLines(), std::vector<std::string>{"10"});
  EXPECT_EQ(ShownHint(), Name(10) + " - Добавлено в избранное");
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  press(4, 1, false);
  EXPECT_EQ(PlayedStation(), 10);
  EXPECT_EQ(FavsLines(), std::vector<std::string>{"10"});
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Views, TheNumberColumnShowsItsNumbersAtTheRightAndSortsThemAsNumbers) {
  std::vector<std::string> catalogue;
  for (int N = 1; N <= 20; ++N) catalogue.push_back(std::to_string(N) + "|" + Name(N) + "|поп");
  WriteLines(folder_.file("Stations.txt"), catalogue);
  StartWithStations(7);
  Form1->Image10->Click();
  Activate();
  TDataGrid* list = Form1->DataGrid3;
  auto click = [list](POINT at) {
    PostMessageW(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    player_test::PumpUntil([] { return false; }, 100);
  };

  // On the screen, "10" lies in the right half of its cell, up to the cell's right margin.
  RECT cell{};
  list->GetCellRect(0, 9, cell);
  const efir::test::Image screen = player_test::OnScreen(list);
  int leftmost = cell.right, rightmost = cell.left;
  for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
    for (int x = cell.left + 1; x < cell.right - 1; ++x)
      if (const COLORREF p = screen.at(x, y); GetRValue(p) + GetGValue(p) + GetBValue(p) < 300) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
  EXPECT_GT(leftmost, (cell.left + cell.right) / 2);
  EXPECT_GT(rightmost, cell.right - 8);

  // Clicks on its header sort by number both ways (as text, "10" would come before "2").
  const RECT header = list->GetHeaderRect();
  const POINT onHeader = {(cell.left + cell.right) / 2, (header.top + header.bottom) / 2};
  std::vector<std::vector<int>> orders;
  for (int sort = 0; sort < 2; ++sort) {
    click(onHeader);
    std::vector<int> order;
    for (int row = 0; row < list->RowCount(); ++row)
      order.push_back(std::stoi(list->GetCellText(0, row)));
    orders.push_back(order);
  }
  std::vector<int> ascending(20);
  std::iota(ascending.begin(), ascending.end(), 1);
  const std::vector<int> descending(ascending.rbegin(), ascending.rend());
  EXPECT_EQ(std::set(orders.begin(), orders.end()), (std::set{ascending, descending}));

  // The scratch edits take the sorted column, the selected row and the scroll position.
  list->GetCellRect(1, 2, cell);
  click({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
  SendMessageW(list->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(Form1->Edit1->Text(), "2");
  EXPECT_EQ(Form1->Edit2->Text(), "0");
  EXPECT_EQ(Form1->Edit3->Text(), "1");
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// With more rows than the area holds, the three grids still show no scroll bars of their own:
// those would cover the fifth tile and the list's last column. The window's bar scrolls them.
TEST_F(Views, ALongFolderScrollsOnlyThroughTheWindowsScrollBar) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(100);
  TForm1& form = *Form1;
  for (TDataGrid* grid : {form.DataGrid1, form.DataGrid2, form.DataGrid3}) {
    const LONG style = GetWindowLongW(grid->Handle(), GWL_STYLE);
    EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(grid->ClientWidth(), grid->Width());
    EXPECT_LE(grid->Columns()->TotalWidth(), grid->ClientWidth());
  }
  // The wheel still scrolls the tiles, and the window's bar follows.
  RECT grid;
  GetWindowRect(form.DataGrid1->Handle(), &grid);
  SendMessageW(form.DataGrid1->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)),
               MAKELPARAM(grid.left + 20, grid.top + 20));
  EXPECT_GT(form.DataGrid1->TopRow(), 0);
  EXPECT_EQ(form.sScrollBar1->Position(), form.DataGrid1->VertScrollBar().Position());
}

// The user drags the window bar's thumb down with the mouse: the tiles follow it, and stay
// where the thumb was let go.
TEST_F(Views, DraggingTheScrollBarsThumbScrollsTheTiles) {
  StartWithStations(100);
  Activate();
  // Skinned, the bar is a window of its own that draws its thumb where it says.
  ASSERT_TRUE(Form1->sScrollBar1->PlainWindow());
  const RECT thumbRect = Form1->sScrollBar1->PartRect(TsScrollBar::spThumb);
  POINT thumb{(thumbRect.left + thumbRect.right) / 2, (thumbRect.top + thumbRect.bottom) / 2};
  ClientToScreen(Form1->sScrollBar1->Handle(), &thumb);
  efir::test::dragMouse(thumb, {thumb.x, thumb.y + 120});
  ASSERT_TRUE(player_test::PumpUntil([] { return Form1->sScrollBar1->Position() > 0; }));
  efir::test::pumpFor(100);
  const int position = Form1->sScrollBar1->Position();
  EXPECT_GT(Form1->DataGrid1->TopRow(), 0);
  EXPECT_LE(Form1->DataGrid1->TopRow(), position);
  EXPECT_GE(Form1->DataGrid1->LastRowInView(), position);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The window's bar, once it has the focus, scrolls the tiles with the user's keys too.
TEST_F(Views, TheScrollBarsKeysScrollTheTiles) {
  StartWithStations(100);
  Activate();
  TsScrollBar* bar = Form1->sScrollBar1;
  bar->SetFocus();
  efir::test::pressKey(VK_NEXT);
  ASSERT_TRUE(player_test::PumpUntil([&] { return bar->Position() > 0; }));
  EXPECT_GT(Form1->DataGrid1->TopRow(), 0);
  efir::test::pressKey(VK_END);
  ASSERT_TRUE(player_test::PumpUntil([&] { return Form1->DataGrid1->LastRowInView() == Form1->DataGrid1->RowCount() - 1; }))
      << "End shows the last row";
  efir::test::pressKey(VK_HOME);
  ASSERT_TRUE(player_test::PumpUntil([] { return Form1->DataGrid1->TopRow() == 0; })) << "Home shows the first row";
  EXPECT_EQ(bar->Position(), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The name hint the mouse brings up over a tile shows on the screen as it paints itself, not
// as a black box.
TEST_F(Views, TheTileHintShowsOnTheScreenAsItPaintsItself) {
  auto config = ConfigLines(0, 0, 40, -1);
  config[15] = "1";
  StartWithStations(7, config);
  Activate();
  TDataGrid* grid = Form1->DataGrid1;
  RECT cell{};
  grid->GetCellRect(1, 0, cell);
  SendMessageW(grid->Handle(), WM_MOUSEMOVE, 0,
               MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  ASSERT_EQ(ShownHint(), Name(2));
  efir::test::pumpFor(200);
  HWND hint = FindWindowW(kGridHintClass, nullptr);
  EXPECT_LT(efir::test::shareNotOnScreen(hint), 0.05);
}

// The list as the user gets it: a click on the list picture, then "радио" typed into the
// filter. The screen shows the list in place of the tiles, with just the three stations whose
// name holds the text, one under the other from the top, each with its name, and nothing
// below them.
TEST_F(Views, TheListFilteredByTypingShowsJustTheMatchingStationsOnTheScreen) {
  WriteLines(folder_.file("Stations.txt"), Catalogue());
  StartWithStations(7);
  Activate();
  TDataGrid* list = Form1->DataGrid3;
  efir::test::clickMouse(Form1->Image10->ClientToScreen({12, 12}));
  ASSERT_TRUE(player_test::PumpUntil([list] { return list->Visible(); }));
  Form1->sEdit1->SetFocus();
  efir::test::typeText(L"радио");
  ASSERT_TRUE(player_test::PumpUntil([] { return Form1->sEdit1->Text() == "радио"; }));
  efir::test::moveMouse({0, 0});
  Form1->Repaint();
  player_test::PumpUntil([] { return false; }, 200);
  efir::test::saveScreenshot(Form1->Handle(), "player-list-view");

  const efir::test::Image screen = player_test::OnScreen(list);
  // The dark pixels (the names' ink, not the light grid lines) of the name column, between its
  // edges, in the band of rows [top, bottom).
  RECT name{};
  list->GetCellRect(1, 0, name);
  auto ink = [&](int top, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, screen.height); ++y)
      for (int x = name.left + 2; x < name.right - 2; ++x) {
        const COLORREF c = screen.at(x, y);
        n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
      }
    return n;
  };
  int nextTop = name.top;
  for (int row : {0, 1, 6}) {  // Русское Радио, Радио Рекорд, радио ёлка
    SCOPED_TRACE(row);
    RECT cell{};
    list->GetCellRect(1, row, cell);
    EXPECT_LE(cell.top - nextTop, 1) << "right under the row before";
    EXPECT_GT(ink(cell.top + 2, cell.bottom - 2), 20) << "the name is drawn";
    nextTop = cell.bottom;
  }
  EXPECT_EQ(ink(nextTop + 1, screen.height - 2), 0) << "no other row shows";
  EXPECT_FALSE(Form1->DataGrid1->Visible());
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
