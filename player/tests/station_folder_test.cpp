// The folder scan into the tiles, the catalogue into the list, and the station editor dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/graphics/picture_jpeg.h"
#include "framework/graphics/picture_png.h"
#include "framework/core/text_encoding.h"
#include "grid/control/data_grid.h"
#include "player/windows/main_window.h"
#include "player/model/player_state.h"
#include "player/windows/station_dialog.h"
#include "player/tests/dialog_title.h"
#include "player/tests/player_fixture.h"
#include "player/tests/user_script.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using player_test::ConfigLines;
using player_test::PlayerTest;
using player_test::PumpUntil;
using player_test::ReadLines;
using player_test::WriteLines;

using StationFolder = PlayerTest;

TEST_F(StationFolder, ScanMakesOneTileAPictureOfItsKindPerStation) {
  Start();
  // Seven stations: 1 and 4 PNG, 3 and 6 GIF, 2, 5 and 7 JPEG.
  EXPECT_EQ(Player.StationCount(), 8);
  TDataGrid* grid = Form1->DataGrid1;
  ASSERT_EQ(grid->RowCount(), 2);
  auto tile = [&](int station) {
    return grid->GetCell((station - 1) % 5, (station - 1) / 5)->CellObject;
  };
  for (int station : {1, 4}) EXPECT_NE(dynamic_cast<TPngImage*>(tile(station)), nullptr);
  // A GIF's first frame is held as a JPEG picture.
  for (int station : {2, 3, 5, 6, 7}) {
    auto* jpeg = dynamic_cast<TJPEGImage*>(tile(station));
    ASSERT_NE(jpeg, nullptr) << station;
    EXPECT_EQ(jpeg->Width(), 90) << station;
  }
  EXPECT_EQ(grid->GetCell(2, 1)->CellObject, nullptr);
}

TEST_F(StationFolder, AStationWithoutAUsableLogoGetsNoTile) {
  // Through another name: a rename that changes only the case may keep the old name.
  std::filesystem::rename(folder_.file("Stations\\5.jpg"), folder_.file("Stations\\5.tmp"));
  std::filesystem::rename(folder_.file("Stations\\5.tmp"), folder_.file("Stations\\5.JPG"));
  Start();
  EXPECT_EQ(Player.LogoExtension(5), ".JPG");
  TDataGrid* grid = Form1->DataGrid1;
  // Station 6 takes the fifth tile.
  EXPECT_NE(grid->GetCell(4, 0)->CellObject, nullptr);
  EXPECT_NE(grid->GetCell(0, 1)->CellObject, nullptr);
  EXPECT_EQ(grid->GetCell(1, 1)->CellObject, nullptr);
}

TEST_F(StationFolder, AStrayNameStopsTheScanAndIsReported) {
  WriteLines(folder_.file("Stations\\readme"), {"stray"});
  Start();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "Не удалось прочитать папку радиостанций Stations: «readme» — не число.");
}

TEST_F(StationFolder, ListShowsTheCatalogueNames) {
  WriteLines(folder_.file("Stations.txt"), {"1|Первое|поп", "x#y|Второе|рок|ещё"});
  Start();
  TDataGrid* grid = Form1->DataGrid3;
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->GetCellText(0, 0), L"1");
  EXPECT_EQ(grid->GetCellText(1, 0), L"Первое");
  EXPECT_EQ(grid->GetCellText(2, 0), L">>>>>>");
  EXPECT_EQ(grid->GetCellText(0, 1), L"2");
  EXPECT_EQ(grid->GetCellText(1, 1), L"y#Второе");
}

TEST_F(StationFolder, ACatalogueLineThatNamesNoStationMakesNoRowAndKeepsItsNumber) {
  WriteLines(folder_.file("Stations.txt"), {"1|Первое|поп", "", "без черты", "4|Четвёртое|рок"});
  Start();
  TDataGrid* grid = Form1->DataGrid3;
  ASSERT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->GetCellText(0, 1), L"4");
  EXPECT_EQ(grid->GetCellText(1, 1), L"Четвёртое");
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(StationFolder, StationsPastTheStoresLastNumberAreToldOf) {
  // Two files a station, as the scan counts them; the second a name it passes over, so that
  // no logo is read.
  for (int N = 8; N <= kMaxStations + 2; ++N) {
    WriteLines(folder_.file("Stations\\play" + std::to_string(N) + ".txt"), {"http://x/", "С"});
    WriteLines(folder_.file("Stations\\picture" + std::to_string(N)), {});
  }
  std::vector<std::string> catalogue;
  for (int N = 1; N <= kMaxStations + 2; ++N)
    catalogue.push_back("|Станция " + std::to_string(N) + "|");
  WriteLines(folder_.file("Stations.txt"), catalogue);
  Start();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Эфирушка показывает не больше 1000 радиостанций: радиостанции папки "
                      "Stations с номерами больше 1000 не показаны.");
  shown.clear();
  // "Слушать" on a list row the store cannot hold says why nothing plays; below it plays.
  // The release that ends the press the window starts with.
  Form1->DataGrid3->OnMouseUp(Form1->DataGrid3, mbLeft, 0, 0, 0);
  Form1->DataGrid3->OnSelectCell(Form1->DataGrid3, 2, kMaxStations);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Не удалось включить радиостанцию 1001: Эфирушка показывает не больше "
                      "1000 радиостанций.");
  EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown);
  Form1->DataGrid3->OnSelectCell(Form1->DataGrid3, 2, kMaxStations - 1);
  EXPECT_EQ(Player.LastStation(), kMaxStations);
  EXPECT_EQ(shown.size(), 1u);
}

// A full folder says nothing, even with an old logo of another type left beside a station's
// new one: the entries then count one past 2000.
TEST_F(StationFolder, AFullFolderWithAnOldLogoBesideANewOneIsNotToldOf) {
  for (int N = 8; N <= kMaxStations; ++N) {
    WriteLines(folder_.file("Stations\\play" + std::to_string(N) + ".txt"), {"http://x/", "С"});
    WriteLines(folder_.file("Stations\\picture" + std::to_string(N)), {});
  }
  std::filesystem::copy_file(folder_.file("Stations\\1.png"), folder_.file("Stations\\2.png"));
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(StationFolder, AStationFileMarkedAsUtf8PlaysUnderItsName) {
  std::ofstream(folder_.file("Stations\\play2.txt"), std::ios::binary)
      << "\xEF\xBB\xBFhttp://127.0.0.1:9/a.mp3\r\n"
      << reinterpret_cast<const char*>(u8"Радио Ёлка") << "\r\n0\r\n";
  Start();
  Form1->DataGrid1->OnSelectCell(Form1->DataGrid1, 1, 0);
  EXPECT_EQ(Form1->RxLabel6->Caption(), "Радио Ёлка");
  EXPECT_EQ(Player.StationUrl(), "http://127.0.0.1:9/a.mp3");
  EXPECT_EQ(Player.ConnectionMode(), TConnectionMode::AudioLibrary);
}

TEST_F(StationFolder, EditorDialogSavesTheStationFileButKeepsThePlayingMode) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  Form3->ShowCurrentStation();
  // The name as station 2's file holds it.
  EXPECT_EQ(Form1->RxLabel6->Caption(), ReadLines(folder_.file("Stations\\play2.txt"))[1]);
  EXPECT_EQ(Form3->sEdit1->Text(), Form1->RxLabel6->Caption());
  EXPECT_FALSE(Form3->sCheckBox1->Checked());
  EXPECT_EQ(Form3->Image3->Picture().Width(), 90);  // station 2's logo
  Form3->Show();
  PumpUntil([] { return IsWindowVisible(Form3->Handle()) != FALSE; });
  player_test::ExpectTitleSpacedAsTheSystemSpacesIt(Form3);
  Form3->Repaint();
  Application.ProcessMessages();
  efir::test::saveScreenshot(Form3->Handle(), "player-station-dialog");

  Form3->sEdit1->SetText("Новое имя");
  Form3->sEdit2->SetText("http://example.org/new");
  Form3->sCheckBox1->SetChecked(true);
  Form3->sButton1Click(Form3->sButton1);
  EXPECT_EQ(ReadLines(folder_.file("Stations\\play2.txt")),
            (std::vector<std::string>{"http://example.org/new", "Новое имя", "1"}));
  EXPECT_EQ(Form1->RxLabel6->Caption(), "Новое имя");
  EXPECT_EQ(Player.StationUrl(), "http://example.org/new");
  EXPECT_EQ(Player.ConnectionMode(), TConnectionMode::AudioLibrary);
}

// The dialog's "Сохранить" as its click runs it: a failure reaches the default handler.
void PressSave() {
  try {
    Form3->sButton1Click(Form3->sButton1);
  } catch (...) {
    Application.HandleException();
  }
}

// A save stopped before its new file is in place, as a kill would stop it, leaves the old
// file whole; the temporary file it leaves is no station for the next folder scan.
TEST_F(StationFolder, ASaveStoppedBeforeItsFileIsInPlaceKeepsTheOldFileWhole) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  const std::string path = folder_.file("Stations\\play2.txt");
  const std::vector<std::string> before = ReadLines(path);
  const std::string caption = Form1->RxLabel6->Caption();
  Form3->ShowCurrentStation();
  Form3->sEdit1->SetText("Новое имя");
  efir::SafeWriteInterruption = [](const std::string&) { throw EInOutError("stopped"); };
  PressSave();
  efir::SafeWriteInterruption = nullptr;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Радиостанция не сохранена", 0), 0u) << shown[0];
  EXPECT_EQ(ReadLines(path), before);
  EXPECT_TRUE(efir::FileExists(path + ".new")) << "left as a kill leaves it";
  EXPECT_EQ(Form1->RxLabel6->Caption(), caption) << "the name shown is the one kept";

  Form1->Button2->OnClick(Form1->Button2);  // the folder scan
  EXPECT_EQ(Player.StationCount(), 8);
  EXPECT_EQ(shown.size(), 1u);
  PressSave();
  EXPECT_EQ(ReadLines(path)[1], "Новое имя");
  EXPECT_FALSE(efir::FileExists(path + ".new"));
}

// The station dialog with the user's keys: Tab walks its fields, check box and buttons and
// comes round; what is typed after it lands in the field it reached; Enter saves, Esc closes.
TEST_F(StationFolder, TabWalksTheStationDialogAndEnterSavesAndEscCloses) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  Form3->ShowCurrentStation();
  Form3->Show();
  PumpUntil([] { return IsWindowVisible(Form3->Handle()) != FALSE; });
  SetForegroundWindow(Form3->Handle());
  Form3->sEdit1->SetFocus();
  auto press = [](WORD key, bool shift = false) {
    efir::test::pressKey(key, shift);
    PumpUntil([] { return false; }, 60);
  };
  auto focused = [] { return efir::FindControl(GetFocus()); };
  ASSERT_EQ(focused(), Form3->sEdit1);
  const std::vector<TWinControl*> order = {Form3->sEdit2, Form3->sCheckBox1, Form3->sButton1, Form3->sButton2,
                                           Form3->sEdit1};
  for (TWinControl* next : order) {
    press(VK_TAB);
    EXPECT_EQ(focused(), next) << (focused() ? focused()->Name() : "none");
  }
  press(VK_TAB, true);
  EXPECT_EQ(focused(), Form3->sButton2);

  Form3->sEdit1->SetFocus();
  const std::string name = Form3->sEdit1->Text();
  Form3->sEdit2->SetText("");
  press(VK_TAB);
  press('Z');
  EXPECT_EQ(Form3->sEdit1->Text(), name);
  EXPECT_EQ(Form3->sEdit2->Text(), "z");
  press(VK_RETURN);
  EXPECT_EQ(ReadLines(folder_.file("Stations\\play2.txt"))[0], "z") << "Enter saved";
  EXPECT_TRUE(IsWindowVisible(Form3->Handle()));
  press(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(Form3->Handle())) << "Esc closed";
  EXPECT_TRUE(IsWindowVisible(Form1->Handle())) << "and the main window stays";
  EXPECT_TRUE(shown.empty());
}

// A name or address with characters a station file cannot keep is saved only once the user,
// told which as they were typed, agrees; "No" goes back with nothing written, "Yes" saves them
// as "?", and a text the file keeps asks nothing. The box speaks for the player, whatever
// track the title shows.
TEST_F(StationFolder, SavingTextTheFileCannotKeepAsksFirst) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  Application.SetTitle("Artist - Song");
  Form3->ShowCurrentStation();
  Form3->Show();
  PumpUntil([] { return IsWindowVisible(Form3->Handle()) != FALSE; });
  SetForegroundWindow(Form3->Handle());
  Form3->sEdit1->SetFocus();
  SendMessageW(Form3->sEdit1->Handle(), EM_SETSEL, 0, -1);
  const std::wstring typed = L"Тест \u4E2D\u6587\u263A";
  efir::test::typeText(typed);
  PumpUntil([&] { return Form3->sEdit1->WideText() == typed; });
  ASSERT_EQ(efir::text::toUtf8(Form3->sEdit1->WideText()), efir::text::toUtf8(typed));

  const std::string path = folder_.file("Stations\\play2.txt");
  const std::vector<std::string> before = ReadLines(path);
  auto pressEnter = [] {
    efir::test::pressKey(VK_RETURN);
    PumpUntil([] { return false; }, 150);
  };
  std::vector<efir::test::SeenMessageBox> boxes = efir::test::readingMessageBoxes(IDNO, pressEnter);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(efir::text::toAnsi(boxes[0].caption), player_test::kPlayerTitleShown);
  EXPECT_EQ(boxes[0].icon, IDI_WARNING);
  EXPECT_NE(boxes[0].text.find(L": \u4E2D\u6587\u263A\n"), std::wstring::npos) << efir::text::toUtf8(boxes[0].text);
  // On the screen too: the characters themselves, not "?".
  EXPECT_EQ(boxes[0].textInk.Width(), boxes[0].systemInk.Width());
  EXPECT_LT(efir::test::inkMismatch(boxes[0].textInk, boxes[0].systemInk), 0.1);
  EXPECT_EQ(ReadLines(path), before);
  EXPECT_EQ(Form1->RxLabel6->Caption(), before[1]);

  boxes = efir::test::seeingMessageBoxes(IDYES, pressEnter);
  EXPECT_EQ(boxes.size(), 1u);
  // Each character the file cannot keep is saved as "?", none as a look-alike ("☺" is no "O").
  EXPECT_EQ(ReadLines(path)[1], "Тест ???");
  EXPECT_EQ(Form1->RxLabel6->Caption(), "Тест ???");

  Form3->sEdit1->SetText("Радио Ёлка");
  EXPECT_TRUE(efir::test::answeringMessageBoxes(IDNO, PressSave).empty());
  EXPECT_EQ(ReadLines(path)[1], "Радио Ёлка");
  EXPECT_TRUE(shown.empty());
}

// A program folder whose name Windows-1251 cannot hold: the player names it by its short
// form, and reads, shows and writes its files there as anywhere.
TEST_F(StationFolder, APathOutsideTheCodePageWorksAsAnyOther) {
  const std::filesystem::path wide = folder_.path().parent_path() / L"\u7535\u53F0\U0001F3B5";
  std::filesystem::remove_all(wide);
  std::filesystem::copy(folder_.path(), wide, std::filesystem::copy_options::recursive);
  const std::string named = efir::AnsiPath(wide.wstring());
  ASSERT_FALSE(named.empty());
  SetCurrentDirectoryW(wide.wstring().c_str());
  SetPlayerFolderForTests(named + "\\");
  WriteLines(named + "\\config.txt", ConfigLines(0, 1, 40, 2));
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(Player.StationCount(), 8);
  EXPECT_EQ(Form1->RxLabel6->Caption(), ReadLines(named + "\\Stations\\play2.txt")[1]);
  Form3->ShowCurrentStation();
  Form3->sEdit1->SetText("Новое имя");
  PressSave();
  EXPECT_EQ(ReadLines(named + "\\Stations\\play2.txt")[1], "Новое имя");
  Form1->Close();
  RunToEnd();
  EXPECT_TRUE(shown.empty()) << shown.front();
  SetCurrentDirectoryW(folder_.path().wstring().c_str());
  std::error_code ignored;
  std::filesystem::remove_all(wide, ignored);
}

// The user's click on the main window's "edit station" picture.
void ClickEditPicture() {
  efir::test::clickMouse(Form1->Image8->ClientToScreen({12, 12}));
}

bool EditorShown() { return IsWindowVisible(Form3->Handle()) != FALSE; }

// The editor dialog opens under the main window on the chosen station, and only once one is
// chosen.
TEST_F(StationFolder, EditPictureOpensTheDialogBelowTheWindowOnTheChosenStation) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  Start();
  SetForegroundWindow(Form1->Handle());
  ClickEditPicture();
  // Past the double-click time, so that the next click is a click of its own.
  PumpUntil([] { return false; }, static_cast<int>(GetDoubleClickTime()) + 100);
  EXPECT_FALSE(EditorShown()) << "the slogan shows: no station chosen";

  Form1->DataGrid1->OnSelectCell(Form1->DataGrid1, 1, 0);
  auto logoOnScreen = [] {
    const efir::test::Image preview = player_test::OnScreen(Form3->Image3);
    return std::set<uint32_t>(preview.pixels.begin(), preview.pixels.end()).size() > 16;
  };
  RECT placed{};
  std::string name;
  using player_test::Act;
  player_test::UserScript script(
      {Act([] { ClickEditPicture(); }), [] { return EditorShown(); }, logoOnScreen,
       Act([&] {
         GetWindowRect(Form3->Handle(), &placed);
         name = Form3->sEdit1->Text();
       }),
       Act([] { efir::test::clickMouse(Form3->sButton2->ClientToScreen({30, 12})); }),
       [] { return !EditorShown(); }});
  ASSERT_TRUE(script.RunToEnd());
  EXPECT_FALSE(script.Waited()) << "the dialog showed the station's logo and closed";
  EXPECT_EQ(placed.left, Form1->Left());
  EXPECT_EQ(placed.top, Form1->Top() + 350);
  EXPECT_EQ(name, Form1->RxLabel6->Caption());
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(StationFolder, EditorPlaceholdersClearOnClickOnly) {
  Start();
  Form3->sEdit2->Click();
  EXPECT_EQ(Form3->sEdit2->Text(), "");
  Form3->sEdit1->SetText("Название радиостанции!");
  Form3->sEdit1->Click();
  EXPECT_EQ(Form3->sEdit1->Text(), "Название радиостанции!");
}

}  // namespace
