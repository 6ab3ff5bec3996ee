// The list window: start-up (slot count, folder scan, rows), its failures, and adding a slot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/tests/editor_fixture.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/graphics/picture_png.h"
#include "framework/controls/timer.h"
#include "skin/engine/data/skin_command.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using editor_test::EditorTest;
using editor_test::ReadBytes;
using editor_test::SameJpeg;
using editor_test::WriteBytes;
using ::testing::IsEmpty;

using ListWindow = EditorTest;

// A row's name cell as the screen shows it.
efir::test::Image NameCellOnScreen(TDataGrid* grid, int row) {
  RECT cell{};
  grid->GetCellRect(1, row, cell);
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&cell), 2);
  return efir::test::captureScreen(cell);
}

// The share of a row's name cell that the screen shows in this colour.
double ShareOf(TDataGrid* grid, int row, uint32_t color) {
  const std::vector<uint32_t> pixels = NameCellOnScreen(grid, row).pixels;
  return static_cast<double>(std::count(pixels.begin(), pixels.end(), color)) / static_cast<double>(pixels.size());
}

// The share of a row's name cell that the screen shows black: the row shows selected.
double BlackShare(TDataGrid* grid, int row) { return ShareOf(grid, row, 0x000000u); }

// Tab pressed round the window until the list has the keys.
void TabRoundToTheList(TDataGrid* grid) {
  for (int i = 0; i < 8 && GetFocus() != grid->Handle(); ++i) {
    efir::test::pressKey(VK_TAB);
    efir::test::pumpFor(100);
  }
}

TEST_F(ListWindow, StartListsEverySlotWithItsLogoNameAndSymbols) {
  Start();
  EXPECT_THAT(shown, IsEmpty());
  // What the task bar and the window switcher show for each window.
  const std::pair<TForm*, const wchar_t*> captions[] = {
      {Form1, L"ЭфРедактор"}, {Form2, L"Редактор радиостанции"}, {Form3, L"Удаление радиостанции"}};
  for (const auto& [form, caption] : captions) {
    wchar_t text[64] = {};
    GetWindowTextW(form->Handle(), text, 64);
    EXPECT_EQ(std::wstring(text), caption);
  }
  EXPECT_TRUE(Form1->sCheckBox1->Checked());
  EXPECT_EQ(StationCount, 7);
  const char* names[] = {"Демо-волна Эфирушки", "Лунный Джаз",  "Волна Рока",
                         "Тёплый Лаунж",        "Новости Часа", "Классика у Камина",
                         "Ночной Танцпол"};
  ASSERT_EQ(Rows(), 7);
  for (int row = 0; row < 7; ++row) {
    const int N = row + 1;
    EXPECT_EQ(Form1->RowStation(row), N);
    EXPECT_EQ(Name(row), names[row]);
    // 1 and 4 are PNG logos; the GIFs 3 and 6 are shown through JPEG pictures.
    if (N == 1 || N == 4)
      EXPECT_NE(dynamic_cast<TPngImage*>(Picture(0, row)), nullptr) << N;
    else
      EXPECT_NE(dynamic_cast<TJPEGImage*>(Picture(0, row)), nullptr) << N;
    EXPECT_NE(dynamic_cast<TPngImage*>(Picture(2, row)), nullptr) << N;
    EXPECT_NE(dynamic_cast<TPngImage*>(Picture(3, row)), nullptr) << N;
  }
  // Every row has pictures of its own.
  EXPECT_NE(Picture(2, 0), Picture(2, 1));
  EXPECT_NE(Picture(3, 0), Picture(3, 1));
}

TEST_F(ListWindow, SlotCountDecidesWhichStationsAreListed) {
  struct Case {
    std::string count;
    int rows;
  };
  // More slots than logos: a number without a logo gets no row; numbers past 1000 none. The
  // file as an editor may save it: a line end of any kind, the UTF-8 mark, blanks.
  const Case cases[] = {{"2", 2}, {"0", 0}, {"9", 7}, {"1005", 7}, {"2\r\n", 2}, {"2\n", 2},
                        {"2\r", 2}, {"\xEF\xBB\xBF" "2", 2}, {"\xEF\xBB\xBF" "3\r\n", 3},
                        {" 2 \r\nnote", 2}};
  for (const Case& c : cases) {
    Fresh();
    WriteBytes(folder_ / "sc.txt", c.count);
    Start();
    EXPECT_THAT(shown, IsEmpty()) << c.count;
    EXPECT_EQ(Rows(), c.rows) << c.count;
    Stop();
  }
}

TEST_F(ListWindow, StartFailuresAreShownAndTheListKeepsTheRowsBuilt) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& folder)> change;
    std::string message;  // what the message begins with
    int rows;
  };
  const Case cases[] = {
      {"no sc.txt", [](auto& f) { std::filesystem::remove(f / "sc.txt"); },
       "Не удалось прочитать число радиостанций из файла " + (folder_ / "sc.txt").string() +
           ": ",
       0},
      {"sc.txt not a number", [](auto& f) { WriteBytes(f / "sc.txt", "три"); },
       "Не удалось прочитать число радиостанций из файла " + (folder_ / "sc.txt").string() +
           ": «три» — не число.",
       0},
      // A count below none, and lines of thousands of digits and of 64 MiB: each quoted by its
      // beginning, so that the box stays on the screen and the file costs no more than a count.
      {"sc.txt below none", [](auto& f) { WriteBytes(f / "sc.txt", "-5\r\n"); },
       "Не удалось прочитать число радиостанций из файла " + (folder_ / "sc.txt").string() +
           ": «-5» — меньше нуля.",
       0},
      {"sc.txt of 5000 digits", [](auto& f) { WriteBytes(f / "sc.txt", std::string(5000, '7')); },
       "Не удалось прочитать число радиостанций из файла " + (folder_ / "sc.txt").string() +
           ": «" + std::string(kLongestQuote, '7') + "...» — не число.",
       0},
      {"sc.txt of 64 MiB", [](auto& f) { WriteBytes(f / "sc.txt", "3" + std::string(size_t{64} << 20, ' ') + "x"); },
       "Не удалось прочитать число радиостанций из файла " + (folder_ / "sc.txt").string() +
           ": «3" + std::string(kLongestQuote - 1, ' ') + "...» — не число.",
       0},
      {"a stray file", [](auto& f) { WriteBytes(f / "Stations" / "readme", "x"); },
       "Не удалось прочитать папку радиостанций Stations: «readme» — не число.", 0},
      {"station file missing", [](auto& f) { std::filesystem::remove(f / "Stations" / "play3.txt"); },
       "Не удаётся открыть файл", 2},
      // A logo costs only its own picture (the empty logo shows instead).
      {"logo not a picture", [](auto& f) { WriteBytes(f / "Stations" / "5.jpg", "no picture"); },
       "Не удалось прочитать логотип", 7},
  };
  for (const Case& c : cases) {
    Fresh();
    c.change(folder_);
    Start();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_EQ(shown[0].rfind(c.message, 0), 0u) << c.what << ": " << shown[0];
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_TRUE(IsWindowVisible(Form1->Handle())) << c.what;
    Stop();
  }
}

// Windows leaves its own files in a folder of pictures (thumbnails, the folder's look): the
// list must not lose every station over them.
TEST_F(ListWindow, TheSystemsOwnFilesInTheStationFolderLeaveTheListWhole) {
  WriteBytes(folder_ / "Stations" / "Thumbs.db", "x");
  WriteBytes(folder_ / "Stations" / "desktop.ini", "[.ShellClassInfo]");
  Start();
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_EQ(Rows(), 7);
}

// A folder of more stations than the list holds: the list stops at its limit and the user is
// told, once, that the stations past it are not shown; a full list says nothing, even with an
// old logo left beside a station's new one.
TEST_F(ListWindow, StationsPastTheListsLimitAreToldOfNotHidden) {
  for (const int count : {1000, 1003}) {
    Fresh();
    AddStations(count);
    if (count == 1000) std::filesystem::copy_file(station("1.png"), station("2.png"));
    Start();
    EXPECT_EQ(Rows(), 1000) << count;
    if (count == 1000) {
      EXPECT_THAT(shown, IsEmpty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], "ЭфРедактор показывает не больше 1000 радиостанций: радиостанции папки Stations с "
                          "номерами больше 1000 не показаны.");
    }
    Stop();
  }
}

// The icon a message box shows, from its icon control.
HICON BoxIcon(HWND box) {
  HICON icon = nullptr;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM found) {
        if (!(GetWindowLongPtrW(child, GWL_STYLE) & SS_ICON)) return TRUE;
        *reinterpret_cast<HICON*>(found) =
            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&icon));
  return icon;
}

// A start-up box, as the user gets it: after the list window shows, titled with the editor's
// name, with the error icon for a failure and the information one for a notice after which
// everything works; the screen holds it whole, its title in sight, also when it quotes a line
// of thousands of characters.
TEST_F(ListWindow, StartUpBoxesShowAfterTheWindowTitledAndIconedByWhatTheyTell) {
  struct Case {
    const char* what;
    std::function<void()> change;
    LPCWSTR icon;
  };
  const Case cases[] = {
      {"no sc.txt", [this] { std::filesystem::remove(folder_ / "sc.txt"); }, IDI_ERROR},
      {"sc.txt of 5000 digits", [this] { WriteBytes(folder_ / "sc.txt", std::string(5000, '7')); }, IDI_ERROR},
      {"stations past the limit", [this] { AddStations(1003); }, IDI_INFORMATION},
      {"a logo not a picture", [this] { WriteBytes(folder_ / "Stations" / "5.jpg", "no picture"); }, IDI_INFORMATION},
      // The built-in skin shows instead.
      {"a damaged skin",
       [] {
         std::filesystem::create_directories("C:\\Skins\\EfirNight");
         WriteBytes("C:\\Skins\\EfirNight\\Options.dat", "no skin");
       },
       IDI_INFORMATION},
  };
  // A case that stops at a failed assertion must not leave its damaged skin to later tests.
  struct SkinsRemoved {
    ~SkinsRemoved() {
      std::error_code ignored;
      std::filesystem::remove_all("C:\\Skins", ignored);
    }
  };
  for (const Case& c : cases) {
    SkinsRemoved removed;
    Fresh();
    c.change();
    Application.ExceptionHook = nullptr;
    std::wstring caption;
    HICON icon = nullptr;
    bool seen = false, windowShown = false;
    RECT placed = {};
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
      HWND box = efir::test::shownThreadWindow(L"#32770");
      if (!box || seen) return;
      seen = true;
      windowShown = IsWindowVisible(Form1->Handle());
      wchar_t text[128] = {};
      GetWindowTextW(box, text, 128);
      caption = text;
      icon = BoxIcon(box);
      GetWindowRect(box, &placed);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
    Start();
    efir::test::pumpUntil([&] { return seen; }, 3000);
    ASSERT_TRUE(seen) << c.what;
    EXPECT_TRUE(windowShown) << c.what;
    EXPECT_EQ(caption, L"ЭфРедактор") << c.what;
    EXPECT_EQ(icon, LoadIconW(nullptr, c.icon)) << c.what;
    EXPECT_GE(placed.left, 0) << c.what;
    EXPECT_GE(placed.top, 0) << c.what;
    EXPECT_LE(placed.right, GetSystemMetrics(SM_CXSCREEN)) << c.what << ": " << placed.right - placed.left << " px wide";
    EXPECT_LE(placed.bottom, GetSystemMetrics(SM_CYSCREEN)) << c.what;
    efir::test::pumpFor(100);
    Stop();
  }
}

TEST_F(ListWindow, ADamagedLogoShowsTheEmptyLogoAndItsStationStillOpens) {
  // Cut short, as a broken download leaves them: two logos, one message.
  for (const char* name : {"2.jpg", "5.jpg"})
    std::filesystem::resize_file(station(name), std::filesystem::file_size(station(name)) / 2);
  Start();
  ASSERT_EQ(Rows(), 7);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(station("2.jpg").string()), std::string::npos) << shown[0];
  EXPECT_TRUE(SameJpeg(Picture(0, 1), folder_ / "nil.jpg"));
  EXPECT_TRUE(SameJpeg(Picture(0, 4), folder_ / "nil.jpg"));
  EXPECT_EQ(Name(1), "Лунный Джаз");

  // Its edit window opens, on the empty logo, so that a new one can be chosen.
  bool opened = false;
  WhenModal(Form2, [&] {
    opened = true;
    EXPECT_TRUE(SameJpeg(Form2->Image4->Picture().Graphic(), folder_ / "nil.jpg"));
    EXPECT_EQ(Form2->sEdit1->Text(), "Лунный Джаз");
    Press(Form2->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 1);
  EXPECT_TRUE(opened);
  EXPECT_EQ(shown.size(), 1u);
}

// A slot without a usable logo must not shift the rows onto other stations' files.
TEST_F(ListWindow, RowsStandForTheirOwnStationsWhenASlotHasNoLogo) {
  std::filesystem::remove(station("3.gif"));
  const std::string play3 = ReadBytes(station("play3.txt"));
  Start();
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Form1->RowStation(2), 4);
  EXPECT_EQ(Name(2), "Тёплый Лаунж");
  EXPECT_EQ(Name(5), "Ночной Танцпол");

  Form1->sCheckBox1->SetChecked(false);
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2);
  EXPECT_EQ(SelectedStation, 4);
  EXPECT_EQ(ReadBytes(station("play4.txt")), ReadBytes(folder_ / "nil.txt"));
  EXPECT_EQ(ReadBytes(station("play3.txt")), play3);
  EXPECT_EQ(Name(2), "Имя Радиостанции");
  EXPECT_EQ(Name(1), "Лунный Джаз");
}

TEST_F(ListWindow, AddCopiesTheTemplatesIntoTheNextSlotAndCountsIt) {
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Stations"))
    std::filesystem::remove(entry.path());
  WriteBytes(folder_ / "sc.txt", "0");
  Start();
  ASSERT_EQ(Rows(), 0);

  Form1->sBitBtn2Click(Form1->sBitBtn2);
  ExpectTheTemplatesInTheFirstSlot();
  EXPECT_EQ(LogoExtensions[1], ".jpg");
  EXPECT_EQ(StationCount, 0);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Form1->RowStation(0), 1);
  EXPECT_EQ(Name(0), "Имя Радиостанции");
  EXPECT_TRUE(SameJpeg(Picture(0, 0), folder_ / "nil.jpg"));
  EXPECT_NE(dynamic_cast<TPngImage*>(Picture(2, 0)), nullptr);
  EXPECT_NE(dynamic_cast<TPngImage*>(Picture(3, 0)), nullptr);

  Form1->sBitBtn2Click(Form1->sBitBtn2);
  EXPECT_EQ(ReadBytes(folder_ / "sc.txt"), "2");
  EXPECT_EQ(StationCount, 1);
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Form1->RowStation(1), 2);

  // The new slot opens with the placeholder.
  bool opened = false;
  WhenModal(Form2, [&] {
    opened = true;
    EXPECT_TRUE(SameJpeg(Form2->Image4->Picture().Graphic(), folder_ / "nil.jpg"));
    EXPECT_EQ(Form2->sEdit1->Text(), "Имя Радиостанции");
    EXPECT_EQ(Form2->sEdit2->Text(), "http://example.com/stream");
    Press(Form2->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 1);
  EXPECT_TRUE(opened);
}

// The slot added below a long list comes into view: the user sees the add happen, on the
// screen, instead of pressing again and adding slots a reset cannot take away.
TEST_F(ListWindow, AnAddedSlotComesIntoView) {
  AddStations(20);
  Start();
  TDataGrid* grid = Form1->DataGrid1;
  ASSERT_EQ(grid->TopRow(), 0);
  Press(Form1->sBitBtn2);
  efir::test::pumpFor(100);
  ASSERT_EQ(Rows(), 21);
  EXPECT_EQ(grid->LastRowInView(), 20);
  EXPECT_EQ(Name(20), "Имя Радиостанции");
  // The new row's logo is on the screen, not white.
  RECT cell{};
  grid->GetCellRect(0, 20, cell);
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&cell), 2);
  InflateRect(&cell, -4, -4);
  const efir::test::Image logo = efir::test::captureScreen(cell);
  const auto white = std::count(logo.pixels.begin(), logo.pixels.end(), 0xFFFFFFu);
  EXPECT_LT(white, static_cast<long>(logo.pixels.size() / 2));
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(ListWindow, AddKeepsAFileAlreadyInTheSlot) {
  std::filesystem::copy_file(station("2.jpg"), station("8.jpg"));
  WriteBytes(station("play8.txt"), "http://kept\r\nОставленная\r\n0\r\n");
  Start();
  Form1->sBitBtn2Click(Form1->sBitBtn2);
  EXPECT_EQ(ReadBytes(station("8.jpg")), ReadBytes(station("2.jpg")));
  EXPECT_EQ(ReadBytes(station("play8.txt")), "http://kept\r\nОставленная\r\n0\r\n");
  ASSERT_EQ(Rows(), 8);
  EXPECT_TRUE(SameJpeg(Picture(0, 7), station("2.jpg")));
  EXPECT_EQ(ReadBytes(folder_ / "sc.txt"), "8");
}

// A user who deleted the station folder to start anew can add stations again.
TEST_F(ListWindow, AddMakesTheStationFolderWhenItIsMissing) {
  std::filesystem::remove_all(folder_ / "Stations");
  WriteBytes(folder_ / "sc.txt", "0");
  Start();
  ASSERT_EQ(Rows(), 0);
  Form1->sBitBtn2Click(Form1->sBitBtn2);
  ExpectTheTemplatesInTheFirstSlot();
  EXPECT_EQ(Rows(), 1);
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(ListWindow, AddThatCannotCompleteLeavesTheCountAndTheList) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& folder)> change;
    const char* count;
  };
  const Case cases[] = {
      {"no station template", [](auto& f) { std::filesystem::remove(f / "nil.txt"); }, "7"},
      {"logo template no picture", [](auto& f) { WriteBytes(f / "nil.jpg", "no picture"); }, "7"},
      {"no room for another station", [](auto& f) { WriteBytes(f / "sc.txt", "1000"); }, "1000"},
  };
  for (const Case& c : cases) {
    Fresh();
    Start();
    c.change(folder_);
    EXPECT_THROW(Form1->sBitBtn2Click(Form1->sBitBtn2), Exception) << c.what;
    EXPECT_EQ(ReadBytes(folder_ / "sc.txt"), c.count) << c.what;
    EXPECT_EQ(Rows(), 7) << c.what;
    Stop();
  }
  EXPECT_FALSE(std::filesystem::exists(station("1001.jpg")));
}

// A slot count the user spoiled is told of in the same words, naming the same file, at the
// start and on "Добавить", and the add leaves it as the user wrote it.
TEST_F(ListWindow, ASpoiledSlotCountIsNamedAlikeAtTheStartAndOnAdd) {
  WriteBytes(folder_ / "sc.txt", "три");
  Start();
  ASSERT_EQ(shown.size(), 1u);
  const std::string atStart = shown[0];
  EXPECT_EQ(atStart, "Не удалось прочитать число радиостанций из файла " +
                         (folder_ / "sc.txt").string() + ": «три» — не число.");
  try {
    Form1->sBitBtn2Click(Form1->sBitBtn2);
    ADD_FAILURE() << "the add went on";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), atStart);
  }
  EXPECT_EQ(ReadBytes(folder_ / "sc.txt"), "три");
  EXPECT_EQ(Rows(), 0);
}

// A long list shows its scroll bar beside the reset column, not over it, and has nothing to
// scroll sideways.
TEST_F(ListWindow, ALongListKeepsEveryColumnBesideItsScrollBar) {
  AddStations(40);
  Start();
  ASSERT_EQ(Rows(), 40);
  TDataGrid* grid = Form1->DataGrid1;
  const LONG style = GetWindowLongW(grid->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & WS_HSCROLL);
  EXPECT_LE(grid->Columns()->TotalWidth(), grid->ClientWidth());
}

// A long list reads each row as it comes into view: the rows the user scrolls to show their
// own station on the screen, a row opened unseen shows its own name, and of two damaged logos
// far apart only the first is reported.
TEST_F(ListWindow, RowsComingIntoViewShowTheirOwnStations) {
  constexpr int kCount = 60;
  AddStations(kCount);
  for (const char* name : {"2.jpg", "50.jpg"})
    std::filesystem::resize_file(station(name), std::filesystem::file_size(station(name)) / 2);
  Start();
  ASSERT_EQ(Rows(), kCount);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(station("2.jpg").string()), std::string::npos) << shown[0];

  bool opened = false;
  WhenModal(Form2, [&] {
    opened = true;
    EXPECT_EQ(Form2->sEdit1->Text(), "Станция 31");
    Press(Form2->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 30);
  EXPECT_TRUE(opened);

  TDataGrid* grid = Form1->DataGrid1;
  for (int turn = 0; turn < kCount && grid->LastRowInView() < kCount - 1; ++turn) {
    SendMessageW(grid->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    efir::test::pumpFor(20);
  }
  ASSERT_EQ(grid->LastRowInView(), kCount - 1);
  efir::test::pumpFor(100);
  EXPECT_EQ(Name(kCount - 1), "Станция 60");
  EXPECT_TRUE(SameJpeg(Picture(0, kCount - 1), station("7.jpg")));
  EXPECT_TRUE(SameJpeg(Picture(0, 49), folder_ / "nil.jpg"));
  EXPECT_EQ(Name(49), "Станция 50");
  EXPECT_EQ(shown.size(), 1u);

  // The last row's logo is on the screen, not an empty white cell.
  RECT cell{};
  grid->GetCellRect(0, kCount - 1, cell);
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&cell), 2);
  InflateRect(&cell, -4, -4);
  const efir::test::Image logo = efir::test::captureScreen(cell);
  const auto white = std::count(logo.pixels.begin(), logo.pixels.end(), 0xFFFFFFu);
  EXPECT_LT(white, static_cast<long>(logo.pixels.size() / 2));
  efir::test::saveScreenshot(Form1->Handle(), "editor-list-scrolled");
}

// Presses Enter as the user does; the name the edit window opened with (closed at once), or
// empty when it did not open.
std::string NameOpenedByEnter() {
  static std::string openedName;
  openedName.clear();
  const UINT_PTR closer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
    if (!Form2->Modal() || !openedName.empty()) return;
    openedName = Form2->sEdit1->Text();
    SendMessageW(Form2->sButton1->Handle(), BM_CLICK, 0, 0);
  });
  efir::test::pressKey(VK_RETURN);
  efir::test::pumpUntil([] { return !openedName.empty() && !Form2->Modal(); }, 3000);
  KillTimer(nullptr, closer);
  return openedName;
}

// The list from the keyboard alone: the window starts in it, and Tab round the window brings
// the mark back onto the first row; the arrows select and move a row the screen shows, and
// Enter opens the station the row stands for, as a click on its edit symbol does.
TEST_F(ListWindow, TheKeyboardReachesTheListMovesOverItsRowsAndOpensAStation) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  TDataGrid* grid = Form1->DataGrid1;
  // The window starts with the keys in its list, its first control; Tab takes them off it.
  ASSERT_EQ(GetFocus(), grid->Handle()) << "the window starts in its list";
  efir::test::pressKey(VK_TAB);
  efir::test::pumpFor(100);
  ASSERT_NE(GetFocus(), grid->Handle());
  const std::vector<uint32_t> before = NameCellOnScreen(grid, 0).pixels;
  TabRoundToTheList(grid);
  ASSERT_EQ(GetFocus(), grid->Handle());
  EXPECT_EQ(grid->SelectedRow(), -1);
  const std::vector<uint32_t> marked = NameCellOnScreen(grid, 0).pixels;
  size_t changed = 0;
  for (size_t i = 0; i < marked.size(); ++i) changed += marked[i] != before[i];
  // The dotted frame runs round the row: dozens of pixels of its edges change.
  EXPECT_GT(changed, 100u);

  struct Step {
    WORD key;
    int row;
  };
  // Right from nothing selected takes the marked row, as Down does; Right then has no
  // column of its own to move to in a list that selects whole rows.
  for (const Step& step : {Step{VK_RIGHT, 0}, Step{VK_DOWN, 1}, Step{VK_DOWN, 2}, Step{VK_UP, 1}}) {
    efir::test::pressKey(step.key);
    efir::test::pumpFor(150);
    EXPECT_EQ(grid->SelectedRow(), step.row) << step.key;
    // The selected row shows black; the one the selection left is white again.
    EXPECT_GT(BlackShare(grid, step.row), 0.5) << step.key;
    const int other = step.row == 0 ? 1 : 0;
    EXPECT_GT(ShareOf(grid, other, 0xFFFFFFu), 0.5) << step.key;
  }

  EXPECT_EQ(NameOpenedByEnter(), "Лунный Джаз");
  EXPECT_EQ(SelectedStation, 2);
  EXPECT_THAT(shown, IsEmpty());
}

// Enter on the mark that Tab brought, before any arrow: the marked row's station opens.
TEST_F(ListWindow, EnterOnTheMarkedRowOpensItsStation) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  SetFocus(Form1->DataGrid1->Handle());
  EXPECT_EQ(NameOpenedByEnter(), "Демо-волна Эфирушки");
  EXPECT_EQ(Form1->DataGrid1->SelectedRow(), 0);
  EXPECT_EQ(SelectedStation, 1);
}

// The freshly opened list, its mark on the first row and nothing selected: the first arrow
// moves from the marked row, as a system list does (Down to the second row, Up stays on the
// first), the screen shows that row selected, and Enter opens its station.
TEST_F(ListWindow, TheFirstArrowInAFreshListMovesFromTheMarkedRow) {
  const struct {
    WORD key;
    int row;
    const char* name;
    int station;
  } cases[] = {
      {VK_DOWN, 1, "Лунный Джаз", 2},
      {VK_UP, 0, "Демо-волна Эфирушки", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Start();
    SetForegroundWindow(Form1->Handle());
    efir::test::pumpFor(100);
    TDataGrid* grid = Form1->DataGrid1;
    ASSERT_EQ(GetFocus(), grid->Handle()) << "the window starts in its list";
    ASSERT_EQ(grid->SelectedRow(), -1);
    efir::test::pressKey(c.key);
    efir::test::pumpFor(150);
    EXPECT_EQ(grid->SelectedRow(), c.row);
    EXPECT_GT(BlackShare(grid, c.row), 0.5) << "the screen shows the row selected";
    EXPECT_GT(ShareOf(grid, 1 - c.row, 0xFFFFFFu), 0.5) << "the other row stays white";
    EXPECT_EQ(NameOpenedByEnter(), c.name);
    EXPECT_EQ(SelectedStation, c.station);
    Stop();
  }
  EXPECT_THAT(shown, IsEmpty());
}

// Tab brings the mark onto the first row; the user's click on another row takes it there: the
// first row shows on the screen, read after the click, as before Tab.
TEST_F(ListWindow, AClickAfterTabTakesTheMarkOffTheFirstRow) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  TDataGrid* grid = Form1->DataGrid1;
  // The window starts with the keys in its list, its first control; Tab takes them off it.
  ASSERT_EQ(GetFocus(), grid->Handle()) << "the window starts in its list";
  efir::test::pressKey(VK_TAB);
  efir::test::pumpFor(100);
  ASSERT_NE(GetFocus(), grid->Handle());
  const efir::test::Image before = NameCellOnScreen(grid, 0);
  TabRoundToTheList(grid);
  ASSERT_EQ(GetFocus(), grid->Handle());
  ASSERT_GT(efir::test::differingPixels(before, NameCellOnScreen(grid, 0)), 100) << "the mark on row 1";
  RECT name{};
  grid->GetCellRect(1, 3, name);
  efir::test::clickMouse(grid->ClientToScreen(efir::test::centre(name)));
  efir::test::pumpFor(150);
  EXPECT_EQ(grid->SelectedRow(), 3);
  EXPECT_EQ(efir::test::differingPixels(before, NameCellOnScreen(grid, 0)), 0) << "no mark left on row 1";
  EXPECT_THAT(shown, IsEmpty());
}

// The list scrolled under the mark Tab brought: after every wheel notch the screen shows the
// list as a full paint of it does, one mark, on the first row in view.
TEST_F(ListWindow, TheWheelTakesTheMarkAlongToTheFirstRowInView) {
  AddStations(40);
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  TDataGrid* grid = Form1->DataGrid1;
  TabRoundToTheList(grid);
  ASSERT_EQ(GetFocus(), grid->Handle());
  RECT list{0, 0, grid->ClientWidth(), grid->ClientHeight()};
  MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&list), 2);
  for (const int notches : {-1, 1, -1, -1, 1}) {
    SCOPED_TRACE(notches);
    const int top = grid->TopRow();
    efir::test::turnWheel(efir::test::centre(list), notches);
    ASSERT_TRUE(efir::test::pumpUntil([&] { return grid->TopRow() != top; }, 2000));
    efir::test::pumpFor(150);
    ASSERT_EQ(grid->SelectedRow(), -1);
    const efir::test::Image seen = efir::test::captureScreen(list);
    RedrawWindow(grid->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    efir::test::pumpFor(150);
    EXPECT_EQ(efir::test::differingPixels(seen, efir::test::captureScreen(list)), 0)
        << "the list as a full paint shows it";
  }
  EXPECT_THAT(shown, IsEmpty());
}

// The edit window, opened with Enter and closed with Esc or a click on "ОК", gives the keys
// back to the list on the row it edited: Down moves on from that row, and the screen shows it.
TEST_F(ListWindow, TheEditWindowClosedGivesTheKeysBackToTheListOnTheEditedRow) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  TDataGrid* grid = Form1->DataGrid1;
  static bool useEsc = false;
  static bool closing = false;
  for (const bool esc : {true, false}) {
    SCOPED_TRACE(esc ? "Esc" : "ОК");
    useEsc = esc;
    closing = false;
    SetFocus(grid->Handle());
    efir::test::pressKey(VK_DOWN);
    efir::test::pumpFor(100);
    const int edited = grid->SelectedRow();
    ASSERT_GE(edited, 0);
    // Closes the edit window once it shows, as the user does.
    const UINT_PTR closer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
      if (!Form2->Modal() || !IsWindowVisible(Form2->Handle()) || closing) return;
      closing = true;
      if (useEsc) {
        efir::test::pressKey(VK_ESCAPE);
      } else {
        RECT ok{};
        GetWindowRect(Form2->sButton1->Handle(), &ok);
        efir::test::clickMouse(efir::test::centre(ok));
      }
    });
    efir::test::pressKey(VK_RETURN);
    EXPECT_TRUE(efir::test::pumpUntil([] { return closing && !Form2->Modal(); }, 3000));
    KillTimer(nullptr, closer);
    efir::test::pumpFor(150);
    EXPECT_EQ(GetFocus(), grid->Handle()) << "the list has the keys";
    EXPECT_EQ(grid->SelectedRow(), edited);
    EXPECT_GT(BlackShare(grid, edited), 0.5) << "the edited row shows selected";
    efir::test::pressKey(VK_DOWN);
    efir::test::pumpFor(150);
    EXPECT_EQ(grid->SelectedRow(), edited + 1);
    EXPECT_GT(BlackShare(grid, edited + 1), 0.5) << "Down moved on from the edited row";
  }
  EXPECT_THAT(shown, IsEmpty());
}

// The user clicks a row, switches to another program and back, as the task switcher does:
// the list has the keys again, and Down moves on from the clicked row on the screen.
TEST_F(ListWindow, TheListHasTheKeysAgainAfterTheUserSwitchesAwayAndBack) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  TDataGrid* grid = Form1->DataGrid1;
  RECT name{};
  grid->GetCellRect(1, 1, name);
  efir::test::clickMouse(grid->ClientToScreen(efir::test::centre(name)));
  efir::test::pumpFor(150);
  ASSERT_EQ(GetFocus(), grid->Handle());
  ASSERT_EQ(grid->SelectedRow(), 1);

  efir::test::TestWindow other(160, 120, [](HDC, const RECT&) {});
  SetWindowPos(other.handle(), HWND_TOP, 900, 600, 160, 120, 0);
  SetForegroundWindow(other.handle());
  efir::test::pumpFor(150);
  ASSERT_EQ(GetActiveWindow(), other.handle());
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(150);
  EXPECT_EQ(GetFocus(), grid->Handle()) << "the list has the keys";
  efir::test::pressKey(VK_DOWN);
  efir::test::pumpFor(150);
  EXPECT_EQ(grid->SelectedRow(), 2);
  EXPECT_GT(BlackShare(grid, 2), 0.5) << "Down moved on from the clicked row";
  EXPECT_THAT(shown, IsEmpty());
}

// What a user checks on the started window: every station's row shows its logo, its name
// and both symbols; below the last row the list is empty; the window is the skin's.
TEST_F(ListWindow, TheScreenShowsEveryStationsRowAndNothingBelow) {
  Start();
  efir::test::pumpFor(200);
  // The window is a skinned form: its provider answers for it.
  EXPECT_TRUE(WindowAcknowledgesSkinCommand(Form1->Handle(), SKC_ISSKINNED));
  const efir::test::Image screen = efir::test::captureScreenOf(Form1->Handle());
  RECT window{};
  GetWindowRect(Form1->Handle(), &window);
  TDataGrid* grid = Form1->DataGrid1;
  // The share of the rectangle (grid client coordinates, less a margin) whose pixels are not
  // white, or with `dark` are darker than the light grey of the grid lines: text and pictures.
  auto inked = [&](RECT area, bool dark = false) {
    MapWindowPoints(grid->Handle(), nullptr, reinterpret_cast<POINT*>(&area), 2);
    OffsetRect(&area, -window.left, -window.top);
    InflateRect(&area, -2, -2);
    int ink = 0, all = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x, ++all) {
        const COLORREF c = screen.at(x, y);
        ink += dark ? GetRValue(c) + GetGValue(c) + GetBValue(c) < 384 : c != RGB(255, 255, 255);
      }
    return all ? static_cast<double>(ink) / all : 0.0;
  };
  ASSERT_EQ(Rows(), 7);
  RECT cell{};
  for (int row = 0; row < Rows(); ++row) {
    for (int column : {0, 2, 3}) {
      grid->GetCellRect(column, row, cell);
      EXPECT_GT(inked(cell), 0.2) << "picture " << column << " of row " << row;
    }
    grid->GetCellRect(1, row, cell);
    EXPECT_GT(inked(cell, true), 0.008) << "name of row " << row;
  }
  grid->GetCellRect(1, Rows() - 1, cell);
  RECT client{};
  GetClientRect(grid->Handle(), &client);
  const RECT below{cell.left, cell.bottom + 1, cell.right, client.bottom};
  EXPECT_EQ(inked(below, true), 0.0) << "no text or picture below the last row";
  efir::test::saveScreenshot(Form1->Handle(), "editor-list");
}

}  // namespace
