// The main window's start-up, settings file, volume keys and the two ways of closing.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "audio/audio.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/registry.h"
#include "grid/control/data_grid.h"
#include "player/model/equalizer.h"
#include "player/model/config_file.h"
#include "player/windows/main_window.h"
#include "player/windows/station_dialog.h"
#include "player/windows/tiles.h"
#include "player/windows/views.h"
#include "skin/engine/data/skin_command.h"
#include "player/tests/player_fixture.h"
#include "player/tests/tab_stops.h"
#include "tests/support/caption_ink.h"
#include "tests/support/capture.h"
#include "tests/support/locked_file.h"
#include "tests/support/window.h"

namespace {

using player_test::ConfigLines;
using player_test::PlayerTest;
using player_test::PumpUntil;
using player_test::ReadLines;
using player_test::WriteLines;
using efir::test::LockedFile;

using player_test::Joined;
using player_test::PeakMemory;
using player_test::ReadBytes;
using player_test::WriteBytes;

using MainWindow = PlayerTest;

// Tab, pressed as the user presses it, leaves the list filter for the next control and types
// nothing into it.
TEST_F(MainWindow, TabLeavesTheListFilterWithoutTypingIntoIt) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  Start();
  SetForegroundWindow(Form1->Handle());
  Form1->sEdit1->SetFocus();
  PumpUntil([] { return false; }, 60);
  ASSERT_EQ(efir::FindControl(GetFocus()), Form1->sEdit1);
  const std::string filter = Form1->sEdit1->Text();
  efir::test::pressKey(VK_TAB);
  PumpUntil([] { return false; }, 60);
  EXPECT_NE(efir::FindControl(GetFocus()), Form1->sEdit1);
  EXPECT_EQ(Form1->sEdit1->Text(), filter);
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
  EXPECT_TRUE(shown.empty());
}

// Each Tab stop of the main window shows the keyboard user that it has the focus: the play,
// stop and record buttons, the volume, the list filter, the views and the reminder's fields
// show it against their normal look, read before the focus came, and still show what that look shows.
TEST_F(MainWindow, EveryTabStopShowsItsFocus) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  Form1->Image9->OnClick(Form1->Image9);  // the reminder's fields show too
  PumpUntil([] { return false; }, 200);
  const std::vector<player_test::TabStop> stops = player_test::WalkTabStops(Form1->sEdit1);
  ASSERT_GE(stops.size(), 5u);
  std::vector<TWinControl*> reached;
  for (const player_test::TabStop& stop : stops) {
    reached.push_back(stop.control);
    EXPECT_TRUE(player_test::ShowsItsFocusOnItsOwnLook(stop)) << stop.control->Name();
  }
  for (TWinControl* control : std::vector<TWinControl*>{Form1->sBitBtn2, Form1->sBitBtn3, Form1->sTrackBar1})
    EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end()) << control->Name();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(MainWindow, CloseWritesTheSettingsAndTheNextStartRestoresThem) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2, 120, 80));
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(Form1->sTrackBar1->Position(), 40);
  EXPECT_EQ(Form1->RxLabel5->Caption(), "40");
  EXPECT_EQ(Form1->Left(), 120);
  EXPECT_EQ(Form1->Top(), 80);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  // open_last selected station 2 at once.
  EXPECT_EQ(Form1->RxLabel6->Caption(), ReadLines(folder_.file("Stations\\play2.txt"))[1]);
  // (The play buttons were enabled by the selection, but the connect it started may already
  // have locked them again: the station number is what the selection leaves for certain.)
  EXPECT_EQ(Player.LastStation(), 2);

  Form1->sTrackBar1->SetPosition(55);
  Form1->SetBounds(140, 90, Form1->Width(), Form1->Height());
  Form1->Image4->OnClick(Form1->Image4);
  RunToEnd();
  EXPECT_EQ(ReadLines(Config()), ConfigLines(0, 1, 55, 2, 140, 90));
  EXPECT_EQ(ReadBytes(Config()).substr(0, 15), "check_updates\r\n");

  Start();
  EXPECT_EQ(Form1->sTrackBar1->Position(), 55);
  EXPECT_EQ(Form1->Left(), 140);
  EXPECT_EQ(Form1->Top(), 90);
}

// A position stored on a screen that is gone (a second monitor, a higher resolution) or by a
// hand-edited file would start the borderless window where nobody can reach it.
TEST_F(MainWindow, AStoredPositionOffTheScreenStartsTheWindowWholeOnIt) {
  const struct {
    const char* where;
    int left, top;
  } cases[] = {{"far right and below", 5000, 4000},
               {"far left and above", -32000, -32000},
               {"partly over the right edge", 1200, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    WriteLines(Config(), ConfigLines(0, 0, 40, -1, c.left, c.top));
    Start();
    MONITORINFO monitor{sizeof(monitor)};
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(Form1->Handle(), MONITOR_DEFAULTTONEAREST),
                                &monitor));
    RECT window;
    GetWindowRect(Form1->Handle(), &window);
    EXPECT_GE(window.left, monitor.rcWork.left);
    EXPECT_GE(window.top, monitor.rcWork.top);
    EXPECT_LE(window.right, monitor.rcWork.right);
    EXPECT_LE(window.bottom, monitor.rcWork.bottom);
    Form1->Close();
    RunToEnd();
  }
}

TEST_F(MainWindow, WithOpenLastOffTheStoredStationIsDroppedOnTheNextClose) {
  WriteLines(Config(), ConfigLines(1, 0, 30, 17));
  Start();
  EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown);
  EXPECT_TRUE(Form1->Timer1->Enabled());
  Form1->N4->OnClick(Form1->N4);
  RunToEnd();
  EXPECT_EQ(ReadLines(Config())[7], "-1");
}

TEST_F(MainWindow, WithOpenLastOnNoStoredStationPlaysNothing) {
  for (int lastNumber : {-1, 0}) {
    WriteLines(Config(), ConfigLines(0, 1, 30, lastNumber));
    Start();
    EXPECT_TRUE(shown.empty()) << lastNumber << ": " << shown.front();
    EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown) << lastNumber;
    EXPECT_FALSE(Form1->sBitBtn2->Enabled()) << lastNumber;
    Form1->Close();
    RunToEnd();
  }
}

TEST_F(MainWindow, FirstRunWithoutSettingsStartsFullyAndWritesThemOnClose) {
  ASSERT_FALSE(efir::FileExists(Config()));
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
  TPlayerConfig defaults;
  EXPECT_EQ(Form1->sTrackBar1->Position(), defaults.start_volume);
  // The last step ran: the list holds the catalogue.
  EXPECT_EQ(Form1->DataGrid3->RowCount(),
            static_cast<int>(ReadLines(folder_.file("Stations.txt")).size()));
  EXPECT_TRUE(efir::FileExists(folder_.file("radiolog.txt")));
  Form1->Image4->OnClick(Form1->Image4);
  RunToEnd();
  EXPECT_EQ(ReadLines(Config()).size(), static_cast<size_t>(kConfigLines));
}

TEST_F(MainWindow, WithoutAnEqualizerFileTheBandsAreFlatWithoutAWord) {
  std::filesystem::remove(folder_.file("equalizer.txt"));
  TEqualizerValues bands;
  bands.fill(3);
  Player.SetEqualizerBands(bands);
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
  for (int band : Player.EqualizerBands()) EXPECT_EQ(band, kFlatBandValue);
}

// The sound goes to a file that cannot be made, as to a missing sound card: the audio
// library cannot start, and the program ends.
TEST_F(MainWindow, WithoutASoundDeviceTheProgramEnds) {
  const std::string nowhere = folder_.file("no such folder\\output.wav");
  SetEnvironmentVariableA("EFIR_AUDIO_WAV", nowhere.c_str());
  Start();
  SetEnvironmentVariableA("EFIR_AUDIO_WAV", nullptr);
  ASSERT_TRUE(PumpUntil([] { return Application.Terminated(); }));
  EXPECT_EQ(Form1->RxLabel7->Caption(), "Нет сигнала");
  RunToEnd();
  EXPECT_FALSE(efir::FileExists(nowhere));
}


// A line longer than any setting's is read only as far as one can be: 64 MiB of digits cost
// the start no more than a word does (the first start's peak is the second one's measure),
// and the lines after it are still read.
TEST_F(MainWindow, BrokenSettingsAreReportedAndStartUpGoesOn) {
  const struct {
    const char* What;
    const char* Word;
    size_t Digits;  // instead of the word
    std::string Shown;
  } cases[] = {
      {"a word", "пять", 0, "пять"},
      {"64 MiB of digits", "", 64 << 20, std::string(kLongestQuote, '7') + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    {
      auto lines = ConfigLines(0, 0, 40, -1);
      lines[11] = c.Digits ? std::string(c.Digits, '7') : c.Word;
      WriteLines(Config(), lines);
    }
    shown.clear();
    const size_t before = PeakMemory();
    Start();
    if (c.Digits) {
      EXPECT_LT(PeakMemory() - before, size_t{32} << 20);
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Не удалось прочитать настройки из файла config.txt, непрочитанные взяты "
                        "по умолчанию: buffer («" + c.Shown + "» — не число).");
    EXPECT_EQ(Form1->sTrackBar1->Position(), 40);  // read before the bad line
    EXPECT_EQ(Player.Settings().buffer, 3000);      // its default
    EXPECT_EQ(Player.Settings().equalizer, 1);      // read after it
    EXPECT_GT(Form1->DataGrid3->RowCount(), 0);     // the steps after it ran
    Form1->Close();
    RunToEnd();
  }
}

// The player goes on with its defaults after a refused config.txt: the box says so with the
// information icon, not the error one, and one box tells it whole.
TEST_F(MainWindow, RefusedSettingsAreANoticeWithTheInformationIcon) {
  auto lines = ConfigLines(0, 0, 40, -1);
  lines[11] = "пять";
  WriteLines(Config(), lines);
  Application.ExceptionHook = nullptr;
  const auto boxes = efir::test::seeingMessageBoxes(IDOK, [this] {
    Start();
    PumpUntil([] { return false; }, 300);
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(efir::text::toAnsi(boxes[0].text),
            "Не удалось прочитать настройки из файла config.txt, непрочитанные взяты по умолчанию: "
            "buffer («пять» — не число).");
  EXPECT_EQ(boxes[0].icon, IDI_INFORMATION);
}

// Whether Ctrl+Shift with the key is taken (by the player).
bool HotKeyTaken(UINT key) {
  if (!RegisterHotKey(nullptr, 0xBF00, MOD_CONTROL | MOD_SHIFT, key)) return true;
  UnregisterHotKey(nullptr, 0xBF00);
  return false;
}

// The user's settings with one bad value among them, as a hand edit or a cut-off copy leaves
// them: the player starts with every good one (its place, its hot keys), names the bad one,
// and the close with the close picture, clicked as the user clicks it, writes back the file
// given with only the bad value replaced by what the window shows.
TEST_F(MainWindow, OneBadSettingCostsOnlyItselfAndTheCloseKeepsTheOthers) {
  auto given = ConfigLines(0, 0, 40, -1, 400, 80);
  given[5] = "abc";  // start_volume
  given[22] = "1";   // hot keys on
  WriteLines(Config(), given);
  Start();
  SetForegroundWindow(Form1->Handle());
  PumpUntil([] { return false; }, 100);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Не удалось прочитать настройки из файла config.txt, непрочитанные взяты "
                      "по умолчанию: start_volume («abc» — не число).");
  EXPECT_EQ(Form1->Left(), 400);
  EXPECT_EQ(Form1->Top(), 80);
  EXPECT_TRUE(HotKeyTaken(VK_F12)) << "the hot keys are the player's";
  EXPECT_EQ(Player.Settings().buffer, 5000);
  const int volume = Form1->sTrackBar1->Position();
  efir::test::clickMouse(Form1->Image4->ClientToScreen(
      {Form1->Image4->ClientWidth() / 2, Form1->Image4->ClientHeight() / 2}));
  ASSERT_TRUE(PumpUntil([] { return Application.Terminated() || !Application.MainForm(); }));
  RunToEnd();
  auto expected = given;
  expected[5] = std::to_string(volume);
  EXPECT_EQ(ReadLines(Config()), expected);
}

// A click on the tile of station `N` among the tiles in view, as the user clicks it; true once
// the station is the one chosen.
bool ClickTileOf(int N) {
  const std::optional<size_t> tile = Player.TileOfStation(TTileView::AllStations, N);
  if (!tile) {
    ADD_FAILURE() << "no tile shows station " << N;
    return false;
  }
  TDataGrid* grid = Form1->DataGrid1;
  RECT cell{};
  grid->GetCellRect(static_cast<int>(*tile % kTilesPerRow), static_cast<int>(*tile / kTilesPerRow), cell);
  efir::test::clickMouse(grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
  return PumpUntil([&] { return Player.LastStation() == N; });
}

// config.txt and equalizer.txt as a user's editor leaves them, through the real start and a
// real click on the close picture: the first line missing, CR-only line ends behind the UTF-8
// mark, flags past their range. Each value is read where its key says (the window's place,
// the hot keys, the bands), only the missing or bad ones are named and take their defaults,
// and the close writes the good values back in the player's layout, byte for byte.
TEST_F(MainWindow, SettingsFilesOfAnyShapeKeepTheUsersValuesThroughTheClose) {
  const std::vector<std::string> given = {"check_updates", "0", "open_last", "0", "start_volume",
                                          "40", "last_number", "-1", "autorun", "0", "buffer",
                                          "5", "equalizer", "1", "help", "0", "Coordinates",
                                          "440", "110", "log", "0", "hotkeys", "1"};
  const std::vector<std::string> bands = {"20", "18", "16", "17", "14", "12", "10", "15", "15", "15"};
  std::vector<std::string> pastRange = given;
  pastRange[15] = "7";   // help
  pastRange[20] = "-5";  // log
  pastRange[22] = "2";   // hotkeys
  std::vector<std::string> badOpenLast = given;
  badOpenLast[3] = "x";  // open_last: no station opens, yet the stored one is the user's
  badOpenLast[7] = "2";
  const std::string mark = "\xEF\xBB\xBF";
  // open_last bad and last_number moved to the end, behind the mark, each line ended its own
  // way (CR LF, LF, CR in turn), as files pasted together in several editors end.
  std::vector<std::string> moved = badOpenLast;
  moved.erase(moved.begin() + 6, moved.begin() + 8);
  moved.insert(moved.end(), {"last_number", "2"});
  std::string mixed = mark;
  for (size_t i = 0; i < moved.size(); ++i) mixed += moved[i] + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  const std::string notice =
      "Не удалось прочитать настройки из файла config.txt, непрочитанные взяты по умолчанию: ";
  const struct {
    const char* what;
    std::string config, equalizer;
    std::string shown;  // "" when nothing is
    bool hotKeys;
    std::vector<std::string> written;  // the values the close writes, but the volume's
    int chosen = 0;                     // the station whose tile the user clicks before the close
  } cases[] = {
      {"the first line missing",
       Joined(std::vector<std::string>(given.begin() + 1, given.end()), "\r\n"),
       Joined(bands, "\r\n"), notice + "check_updates (нет значения).", true,
       {"0", "0", "", "-1", "0", "5", "1", "0", "440", "110", "0", "1"}},
      {"CR alone behind the UTF-8 mark", mark + Joined(given, "\r"), mark + Joined(bands, "\r"), "",
       true, {"0", "0", "", "-1", "0", "5", "1", "0", "440", "110", "0", "1"}},
      {"flags past their range", Joined(pastRange, "\n"), Joined(bands, "\n"),
       notice + "help («7» — не число от 0 до 1), log («-5» — не число от 0 до 1), hotkeys («2» — "
                "не число от 0 до 1).",
       false, {"0", "0", "", "-1", "0", "5", "1", "0", "440", "110", "1", "0"}},
      {"open_last bad", Joined(badOpenLast, "\r\n"), Joined(bands, "\r\n"),
       notice + "open_last («x» — не число).", true,
       {"0", "0", "", "2", "0", "5", "1", "0", "440", "110", "0", "1"}},
      {"open_last bad, last_number moved, mixed line ends behind the mark", mixed, mark + Joined(bands, "\r"),
       notice + "open_last («x» — не число).", true,
       {"0", "0", "", "2", "0", "5", "1", "0", "440", "110", "0", "1"}},
      {"the same, then a station chosen", mixed, Joined(bands, "\n"), notice + "open_last («x» — не число).", true,
       {"0", "0", "", "3", "0", "5", "1", "0", "440", "110", "0", "1"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Config(), c.config);
    WriteBytes(folder_.file("equalizer.txt"), c.equalizer);
    shown.clear();
    Start();
    SetForegroundWindow(Form1->Handle());
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
    EXPECT_EQ(Form1->Left(), 440);
    EXPECT_EQ(Form1->Top(), 110);
    EXPECT_EQ(Form1->sTrackBar1->Position(), 40);
    EXPECT_EQ(Player.Settings().buffer, 5000);
    EXPECT_EQ(HotKeyTaken(VK_F12), c.hotKeys);
    EXPECT_EQ(Player.EqualizerBands(), (TEqualizerValues{20, 18, 16, 17, 14, 12, 10, 15, 15, 15}));
    EXPECT_EQ(Form1->RxLabel6->Caption(), player_test::kSloganShown) << "no station opens";
    if (c.chosen > 0) {
      EXPECT_TRUE(ClickTileOf(c.chosen));
    }
    auto written = c.written;
    written[2] = std::to_string(Form1->sTrackBar1->Position());
    efir::test::clickMouse(Form1->Image4->ClientToScreen(
        {Form1->Image4->ClientWidth() / 2, Form1->Image4->ClientHeight() / 2}));
    ASSERT_TRUE(PumpUntil([] { return Application.Terminated() || !Application.MainForm(); }));
    RunToEnd();
    EXPECT_EQ(ReadBytes(Config()), player_test::ConfigBytes(written));
    EXPECT_EQ(ReadBytes(folder_.file("equalizer.txt")), c.equalizer);
  }
}

// A bad band of equalizer.txt is flat alone: the others are the file's, and the file is left
// as the user wrote it.
TEST_F(MainWindow, OneBadEqualizerBandCostsOnlyItself) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  const std::vector<std::string> given = {"1", "2", "3", "x", "5", "6", "7", "8", "9", "10"};
  WriteLines(folder_.file("equalizer.txt"), given);
  const std::string before = ReadBytes(folder_.file("equalizer.txt"));
  Start();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Не удалось прочитать настройки эквалайзера из файла equalizer.txt, "
                      "непрочитанные полосы выставлены ровно: полоса 4 («x» — не число).");
  EXPECT_EQ(Player.EqualizerBands(), (TEqualizerValues{1, 2, 3, 15, 5, 6, 7, 8, 9, 10}));
  Form1->Image4->OnClick(Form1->Image4);
  RunToEnd();
  EXPECT_EQ(ReadBytes(folder_.file("equalizer.txt")), before);
}


// A note the user put after a key, longer than any known line by one byte, two and many, in a
// file whose lines end in LF or CR LF: the note is passed over and every value after it is
// still its own, so the start names nothing and the close, clicked as the user clicks it,
// writes back the values given.
TEST_F(MainWindow, LongKeyLinesCostNoValueWhateverTheLinesEndWith) {
  const auto given = ConfigLines(0, 0, 40, -1, 400, 80);
  auto noted = given;
  const auto note = [](const std::string& key, size_t length) {
    return key + std::string(length - key.size(), '.');
  };
  noted[4] = note(noted[4], kLongestConfigLine + 1);  // start_volume
  noted[10] = note(noted[10], kLongestConfigLine + 2);  // buffer
  noted[16] = note(noted[16], 5000);                    // Coordinates
  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR LF");
    WriteBytes(Config(), Joined(noted, end));
    shown.clear();
    Start();
    SetForegroundWindow(Form1->Handle());
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(Form1->sTrackBar1->Position(), 40);
    EXPECT_EQ(Player.Settings().buffer, 5000);
    EXPECT_EQ(Form1->Left(), 400);
    EXPECT_EQ(Form1->Top(), 80);
    efir::test::clickMouse(Form1->Image4->ClientToScreen(
        {Form1->Image4->ClientWidth() / 2, Form1->Image4->ClientHeight() / 2}));
    ASSERT_TRUE(PumpUntil([] { return Application.Terminated() || !Application.MainForm(); }));
    RunToEnd();
    EXPECT_EQ(ReadLines(Config()), given);
  }
}

// A band's line of 64 MiB of digits is named by its beginning, as a setting's is: the start
// holds no copy of it and the box shows no screenful of digits; the bands after it are read,
// whatever the lines end with.
TEST_F(MainWindow, AnOverlongEqualizerBandIsNamedByItsBeginning) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR LF");
    WriteBytes(folder_.file("equalizer.txt"),
               Joined({"1", "2", "3", std::string(size_t{64} << 20, '7'), "5", "6", "7", "8",
                       "9", "10"},
                      end));
    shown.clear();
    const size_t before = PeakMemory();
    Start();
    EXPECT_LT(PeakMemory() - before, size_t{32} << 20);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Не удалось прочитать настройки эквалайзера из файла equalizer.txt, "
                        "непрочитанные полосы выставлены ровно: полоса 4 («" +
                            std::string(kLongestQuote, '7') + "...» — не число).");
    EXPECT_EQ(Player.EqualizerBands(), (TEqualizerValues{1, 2, 3, 15, 5, 6, 7, 8, 9, 10}));
    Form1->Close();
    RunToEnd();
  }
}

// What the screen shows of the first message box of this thread that appears while `action`
// runs, read once it has painted, then answered OK.
efir::test::Image BoxOnScreen(const std::function<void()>& action) {
  efir::test::Image seen;
  bool done = false;
  TTimer watch(nullptr);
  watch.SetInterval(20);
  int shownFor = 0;
  watch.OnTimer = [&](TObject*) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box || done) return;
    // A few ticks for its painting to reach the screen.
    if (++shownFor < 10) return;
    done = true;
    seen = efir::test::captureScreenOf(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  action();
  PumpUntil([&] { return done; });
  PumpUntil([] { return false; }, 100);
  return seen;
}

// The colour most of the picture has: a box's face.
COLORREF FaceColour(const efir::test::Image& image) {
  std::map<COLORREF, int> count;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) ++count[image.at(x, y)];
  return std::max_element(count.begin(), count.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Everything one start could not do, whichever window part found it (the skin read as the
// windows are made, the tray's icon, a logo, the station folder, the settings), is told in one
// box, drawn in the skin as a later notice is; no second box follows.
TEST_F(MainWindow, TheNoticesOfOneStartComeInOneSkinnedBox) {
  std::filesystem::create_directories("C:\\Skins");
  std::ofstream("C:\\Skins\\EfirNight.asz", std::ios::binary) << "ASzf\xFF\xFF\xFF\x7F forged";
  std::ofstream(folder_.file("tray.ico"), std::ios::binary) << "no icon";
  std::ofstream(folder_.file("Stations\\2.jpg"), std::ios::binary) << "no picture";
  WriteLines(folder_.file("Stations\\play1001.txt"), {"http://x/", "С"});
  auto lines = ConfigLines(0, 0, 40, -1);
  lines[11] = "пять";
  WriteLines(Config(), lines);
  Application.ExceptionHook = nullptr;
  std::vector<std::wstring> texts;
  efir::test::Image first;
  TTimer watch(nullptr);
  watch.SetInterval(20);
  int shownFor = 0;
  watch.OnTimer = [&](TObject*) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box || ++shownFor < 10) return;  // a few ticks for its painting to reach the screen
    shownFor = 0;
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    texts.push_back(text);
    if (texts.size() == 1) first = efir::test::captureScreenOf(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  watch.SetEnabled(true);
  Start();
  PumpUntil([&] { return !texts.empty(); }, 5000);
  // Time for a second box to come, had the start queued one.
  PumpUntil([&] { return texts.size() > 1; }, 1500);
  watch.SetEnabled(false);
  std::filesystem::remove_all("C:\\Skins");
  ASSERT_EQ(texts.size(), 1u);
  const std::string text = efir::text::toAnsi(texts[0]);
  for (const char* part : {"Не удалось загрузить скин из файла", "tray.ico", "2.jpg",
                           "не больше 1000 радиостанций", "buffer («пять» — не число)"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " is not told in: " << text;
  const efir::test::Image later = BoxOnScreen([] {
    Application.QueueCall([] { Application.ShowNotice("Позже"); });
  });
  ASSERT_GT(later.width, 0);
  ASSERT_GT(first.width, 0);
  EXPECT_EQ(FaceColour(first), FaceColour(later));
  EXPECT_EQ(first.at(1, first.height / 2), later.at(1, later.height / 2)) << "the frame";
  Form1->Close();
  RunToEnd();
}

// A notice quoting a line of thousands of characters (proxy.txt, a setting, a band) is a box
// the screen holds whole, its title bar and first words in sight: the quote is cut, and nothing
// else in the text runs wider than the screen.
TEST_F(MainWindow, ANoticeQuotingALongLineFitsTheScreenWithItsTitle) {
  const std::string digits(5000, '7');
  std::optional<player_test::ProgramFolder> deep;
  const std::vector<std::string> flat(10, "15");
  const struct {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"proxy.txt", [&] { WriteLines(folder_.file("proxy.txt"), {std::string(5000, 'x') + ":3128"}); }},
      {"a setting",
       [&] {
         auto lines = ConfigLines(0, 0, 40, -1);
         lines[11] = digits;  // buffer
         WriteLines(Config(), lines);
       }},
      {"a band",
       [&] {
         auto bands = flat;
         bands[3] = digits;
         WriteLines(folder_.file("equalizer.txt"), bands);
       }},
      // A program folder as deep as a path goes, its name of wide letters: the notices of one
      // start that name its files (a damaged logo, a damaged tray.ico) quote a path with no
      // blank to break it at.
      {"a damaged logo and tray.ico in a deep folder",
       [&] {
         const size_t room = 225 - folder_.name().size() - std::string("Stations\\2.jpg").size();
         deep.emplace(folder_.file(std::string(room, 'W')));
         SetCurrentDirectoryW(deep->path().wstring().c_str());
         SetPlayerFolderForTests(deep->name());
         WriteLines(deep->file("config.txt"), ConfigLines(0, 0, 40, -1));
         WriteBytes(deep->file("Stations\\2.jpg"), "no picture");
         WriteBytes(deep->file("tray.ico"), "no icon");
       }},
  };
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteLines(Config(), ConfigLines(0, 0, 40, -1));
    WriteLines(folder_.file("equalizer.txt"), flat);
    std::filesystem::remove(folder_.file("proxy.txt"));
    c.write();
    Application.ExceptionHook = nullptr;
    RECT box = {};
    std::wstring title;
    bool seen = false;
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
      HWND shownBox = efir::test::shownThreadWindow(L"#32770");
      if (!shownBox || seen) return;
      seen = true;
      GetWindowRect(shownBox, &box);
      wchar_t text[256] = {};
      GetWindowTextW(shownBox, text, 256);
      title = text;
      PostMessageW(shownBox, WM_COMMAND, IDOK, 0);
    };
    watch.SetEnabled(true);
    Start();
    ASSERT_TRUE(PumpUntil([&] { return seen; }));
    watch.SetEnabled(false);
    EXPECT_FALSE(title.empty());
    EXPECT_GE(box.left, screen.left);
    EXPECT_GE(box.top, screen.top);
    EXPECT_LE(box.right, screen.right) << box.right - box.left << " px wide";
    EXPECT_LE(box.bottom, screen.bottom) << box.bottom - box.top << " px high";
    Form1->Close();
    RunToEnd();
  }
  std::filesystem::remove(folder_.file("proxy.txt"));
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
}

// The notice the start holds until the window shows has the look every later box has: the
// skin's face and frame, not the system's grey. The later box is the same notice shown again
// once the player runs.
TEST_F(MainWindow, TheStartUpNoticeHasTheLookOfALaterOne) {
  auto lines = ConfigLines(0, 0, 40, -1);
  lines[11] = "пять";
  WriteLines(Config(), lines);
  Application.ExceptionHook = nullptr;
  const efir::test::Image atStart = BoxOnScreen([this] { Start(); });
  ASSERT_GT(atStart.width, 0) << "the start-up notice showed";
  const efir::test::Image later = BoxOnScreen([] {
    Application.QueueCall([] {
      Application.ShowNotice("Не удалось прочитать настройки из файла config.txt, непрочитанные "
                             "взяты по умолчанию: buffer («пять» — не число).");
    });
  });
  ASSERT_GT(later.width, 0) << "the later notice showed";
  EXPECT_EQ(atStart.width, later.width);
  EXPECT_EQ(atStart.height, later.height);
  EXPECT_EQ(FaceColour(atStart), FaceColour(later));
  // The frame's left band and the caption's start.
  for (const POINT p : {POINT{1, later.height / 2}, POINT{8, 4}})
    EXPECT_EQ(atStart.at(p.x, p.y), later.at(p.x, p.y)) << p.x << "," << p.y;
}

// Broken at its first value, the file switches on no update check (a first run would).
TEST_F(MainWindow, SettingsBrokenAtTheirFirstValueLeaveTheUpdateCheckOff) {
  auto lines = ConfigLines(0, 0, 40, -1);
  lines[1] = "да";
  WriteLines(Config(), lines);
  Start();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(Form1->Timer1->Enabled());
  EXPECT_EQ(Player.Settings().check_updates, 0);
  EXPECT_EQ(Player.Settings().autorun, 0);
}

TEST_F(MainWindow, CloseWritesOrDeletesTheAutostartValue) {
  const std::string runKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
  for (bool enabled : {true, false}) {
    auto lines = ConfigLines(0, 0, 40, -1);
    lines[9] = enabled ? "1" : "0";
    WriteLines(Config(), lines);
    Start();
    Form1->Image4->OnClick(Form1->Image4);
    RunToEnd();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(runKey, false));
    EXPECT_EQ(registry.ValueExists("Efirushka"), enabled);
    if (enabled) {
      EXPECT_NE(registry.ReadString("Efirushka").find("player_tests.exe"), std::string::npos);
    }
  }
}

TEST_F(MainWindow, SettingsThatCannotBeWrittenAreToldOfAndTheWindowClosesAllTheSame) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"a read-only config.txt",
       [&] { SetFileAttributesA(Config().c_str(), FILE_ATTRIBUTE_READONLY); }},
      {"no room for the new file",
       [&] { std::filesystem::create_directory(Config() + ".new"); }},
  };
  for (const Case& c : cases) {
    WriteLines(Config(), ConfigLines(0, 0, 40, -1));
    const std::string before = ReadBytes(Config());
    Start();
    c.breakIt();
    Form1->sTrackBar1->SetPosition(70);
    Form1->Image4->OnClick(Form1->Image4);
    RunToEnd();
    EXPECT_EQ(Application.MainForm(), nullptr) << c.what;
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_TRUE(shown[0].starts_with(
        "Настройки не сохранены: не удалось записать файл config.txt"))
        << c.what << ": " << shown[0];
    shown.clear();
    EXPECT_EQ(ReadBytes(Config()), before) << c.what;
    const DWORD attributes = GetFileAttributesA(Config().c_str());
    EXPECT_EQ((attributes & FILE_ATTRIBUTE_READONLY) != 0, c.what[0] == 'a') << c.what;
    SetFileAttributesA(Config().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(Config() + ".new");
  }
}

TEST_F(MainWindow, AltF4ClosesWithoutSaving) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  const std::string before = ReadBytes(Config());
  Start();
  Form1->sTrackBar1->SetPosition(70);
  SendMessageW(Form1->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  RunToEnd();
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_EQ(ReadBytes(Config()), before);
}

// The proxy a user wrote is taken as written; one the audio library cannot use (longer than
// its buffer, 64 MiB of it too, or no server and port) is named by its beginning and the radio
// connects without a proxy, instead of every station reading "Нет сигнала" with no word why.
TEST_F(MainWindow, AProxyFileIsTakenOrNamed) {
  const std::string notice = "Прокси из файла proxy.txt не подходит, радио подключается без прокси: ";
  const struct {
    const char* what;
    std::string bytes;  // none: no file
    std::string proxy;
    std::string shown;
  } cases[] = {
      {"no file", "", ".", ""},
      {"a proxy", "proxy.local:3128\r\nsecond line\r\n", "proxy.local:3128", ""},
      {"a proxy behind the UTF-8 mark, CR alone", "\xEF\xBB\xBFproxy.local:3128\rsecond", "proxy.local:3128", ""},
      {"300 characters", std::string(300, 'x') + "\r\n", ".",
       notice + "«" + std::string(kLongestQuote, 'x') + "...» — длиннее 199 знаков."},
      {"64 MiB", std::string(size_t{64} << 20, 'x'), ".",
       notice + "«" + std::string(kLongestQuote, 'x') + "...» — длиннее 199 знаков."},
      {"no port", "proxy.local\r\n", ".", notice + "«proxy.local» — не адрес вида сервер:порт."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.bytes.empty()) WriteBytes(folder_.file("proxy.txt"), c.bytes);
    shown.clear();
    const size_t before = PeakMemory();
    Start();
    EXPECT_LT(PeakMemory() - before, size_t{32} << 20);
    EXPECT_EQ(std::string(Player.Proxy()), c.proxy);
    EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown});
    Form1->Close();
    RunToEnd();
  }
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
}

// The title a stream of the loopback station shows once its first metadata has come.
std::string StreamTitle(const std::string& path) {
  std::string url = "http://127.0.0.1:" + std::string(std::getenv("EFIR_STREAM_PORT")) + "/" + path;
  DWORD stream = BASS_StreamCreateURL(url.c_str(), 0, 0, nullptr, nullptr);
  if (!stream) return "(no stream)";
  BASS_ChannelPlay(stream, FALSE);
  std::string title;
  PumpUntil(
      [&] {
        const char* tags = BASS_ChannelGetTags(stream, audio::TagMeta);
        if (tags) title = tags;
        return tags != nullptr;
      },
      10000);
  BASS_StreamFree(stream);
  return title;
}

TEST_F(MainWindow, StreamsGoThroughTheProxyUnlessItsLineBeginsWithADot) {
  // The loopback station titles this stream with the request's agent, or "via proxy" when
  // the request came through a proxy (itself).
  const std::string proxy = "127.0.0.1:" + std::string(std::getenv("EFIR_STREAM_PORT"));
  const std::pair<std::string, std::string> cases[] = {{".", "Chrome/8.0.552.215"},
                                                       {proxy, "via proxy"}};
  for (const auto& [line, title] : cases) {
    WriteLines(folder_.file("proxy.txt"), {line});
    Start();
    EXPECT_NE(StreamTitle("agent.mp3?speed=4").find(title), std::string::npos) << line;
    Form1->Close();
    RunToEnd();
  }
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
}

TEST_F(MainWindow, AFileThatFailsAtStartIsReportedAndEveryOtherStepRuns) {
  const std::filesystem::path shipped = efir::test::sourceDir() + "/assets/program";
  struct Case {
    const char* what;
    std::function<std::unique_ptr<LockedFile>()> breakIt;
    bool listFilled = true;
  };
  const Case cases[] = {
      {"a damaged equalizer.txt",
       [&] {
         WriteLines(folder_.file("equalizer.txt"), {"15", "пять"});
         return nullptr;
       }},
      {"the last station's file gone",
       [&] {
         auto lines = ReadLines(Config());
         lines[3] = "1";  // open_last
         lines[7] = "7";
         WriteLines(Config(), lines);
         std::filesystem::remove(folder_.file("Stations\\play7.txt"));
         return nullptr;
       }},
      {"a damaged logo",
       [&] {
         std::filesystem::resize_file(folder_.file("Stations\\2.jpg"), 100);
         return nullptr;
       }},
      {"proxy.txt unreadable",
       [&] {
         WriteLines(folder_.file("proxy.txt"), {"127.0.0.1:3128"});
         return std::make_unique<LockedFile>(folder_.file("proxy.txt"));
       }},
      {"Stations.txt unreadable",
       [&] { return std::make_unique<LockedFile>(folder_.file("Stations.txt")); }, false},
  };
  // The agent is handed over by the start's last steps: without them a stream names this one.
  static const char kNoAgent[] = "no agent";
  const int catalogue = static_cast<int>(ReadLines(folder_.file("Stations.txt")).size());
  for (const Case& c : cases) {
    auto lines = ConfigLines(0, 0, 40, -1);
    lines[22] = "1";  // hot keys on
    WriteLines(Config(), lines);
    BASS_SetConfigPtr(audio::ConfigNetAgent, kNoAgent);
    std::unique_ptr<LockedFile> lock = c.breakIt();
    Start();
    lock.reset();
    ASSERT_EQ(shown.size(), 1u) << c.what;
    EXPECT_TRUE(shown[0].starts_with("Не удалось")) << c.what << ": " << shown[0];
    shown.clear();
    EXPECT_TRUE(IsWindowVisible(Form1->Handle())) << c.what;
    EXPECT_EQ(Player.TileCount(TTileView::AllStations), 7u) << c.what;
    EXPECT_EQ(Form1->DataGrid3->RowCount(), c.listFilled ? catalogue : 0) << c.what;
    EXPECT_TRUE(HotKeyTaken(VK_F12)) << c.what;
    EXPECT_EQ(Form1->sTrackBar1->Position(), 40) << c.what;
    EXPECT_EQ(Form1->RxLabel5->Caption(), "40") << c.what;
    EXPECT_EQ(std::string(Player.Proxy()), ".") << c.what;
    EXPECT_NE(StreamTitle("agent.mp3?speed=4").find("Chrome/8.0.552.215"), std::string::npos)
        << c.what;
    // A close writes the settings the window shows.
    Form1->Image4->OnClick(Form1->Image4);
    RunToEnd();
    EXPECT_EQ(ReadLines(Config())[5], "40") << c.what;

    std::filesystem::remove(folder_.file("proxy.txt"));
    for (const char* name : {"equalizer.txt", "Stations/play7.txt", "Stations/2.jpg"}) {
      std::filesystem::remove(folder_.path() / name);
      std::filesystem::copy_file(shipped / name, folder_.path() / name);
    }
  }
}

TEST_F(MainWindow, WhatWentWrongAtStartIsToldOnceAfterTheWindowShowsAndTheStationStarts) {
  std::filesystem::resize_file(folder_.file("Stations\\2.jpg"), 100);
  WriteLines(folder_.file("equalizer.txt"), {"пять"});
  WriteLines(Config(), ConfigLines(0, 1, 40, 3));
  struct Told {
    std::string text;
    bool windowShown;
    std::string station;
  };
  std::vector<Told> told;
  Application.ExceptionHook = [&](const std::string& message) {
    told.push_back({message, IsWindowVisible(Form1->Handle()) != 0, Form1->RxLabel6->Caption()});
  };
  Start();
  PumpUntil([&] { return !told.empty(); });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].windowShown);
  EXPECT_EQ(told[0].station, ReadLines(folder_.file("Stations\\play3.txt"))[1]);
  EXPECT_NE(told[0].text.find("логотип"), std::string::npos) << told[0].text;
  EXPECT_NE(told[0].text.find("\n\nНе удалось прочитать настройки эквалайзера из файла "
                              "equalizer.txt, непрочитанные полосы выставлены ровно: полоса 1 "
                              "(«пять» — не число), полосы 2–10 (нет значения)."),
            std::string::npos)
      << told[0].text;
  Application.ExceptionHook = [this](const std::string& message) { shown.push_back(message); };
}

TEST_F(MainWindow, AStartVolumeWhereTheSliderStandsShowsInTheLabel) {
  WriteLines(Config(), ConfigLines(0, 0, 10, -1));
  Start();
  EXPECT_EQ(Form1->sTrackBar1->Position(), 10);
  EXPECT_EQ(Form1->RxLabel5->Caption(), "10");
}

TEST_F(MainWindow, ProxyAndCatalogueComeFromTheProgramFolderWhateverTheCurrentFolder) {
  // Started by the autostart value, the player runs in another current folder, which may
  // hold files of the same names.
  WriteLines(folder_.file("proxy.txt"), {"proxy.local:3128"});
  WriteLines(folder_.file("Stations.txt"), {"1|Своё|поп"});
  const std::filesystem::path elsewhere = folder_.path().string() + "-elsewhere";
  std::filesystem::create_directories(elsewhere);
  WriteLines((elsewhere / "Stations.txt").string(), {"1|Чужое|поп", "2|Чужое|рок"});
  SetCurrentDirectoryW(elsewhere.wstring().c_str());
  Start();
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(std::string(Player.Proxy()), "proxy.local:3128");
  ASSERT_EQ(Form1->DataGrid3->RowCount(), 1);
  EXPECT_EQ(Form1->DataGrid3->GetCellText(1, 0), L"Своё");
  EXPECT_EQ(Player.TileCount(TTileView::AllStations), 7u);
  Form1->Close();
  RunToEnd();
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
  SetCurrentDirectoryW(folder_.path().wstring().c_str());
  std::filesystem::remove_all(elsewhere);
}

TEST_F(MainWindow, VolumeKeysWorkEverywhereAndNeverReachTheEdit) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  Start();
  SetForegroundWindow(Form1->Handle());
  ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(Application.OnMessage); }));
  HWND edit = Form1->sEdit1->Handle();
  Form1->sEdit1->SetFocus();
  Form1->sEdit1->SetText("Радио");
  Form1->sEdit1->SetSelStart(3);
  auto press = [&](WPARAM key) {
    PostMessageW(edit, WM_KEYDOWN, key, 1);
    PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
    Application.ProcessMessages();
  };

  press(VK_UP);
  EXPECT_EQ(Form1->sTrackBar1->Position(), 41);
  EXPECT_EQ(Form1->sEdit1->SelStart(), 3);

  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE shifted[256];
  std::copy(std::begin(keys), std::end(keys), shifted);
  shifted[VK_SHIFT] = 0x80;
  SetKeyboardState(shifted);
  press(VK_DOWN);
  SetKeyboardState(keys);
  EXPECT_EQ(Form1->sTrackBar1->Position(), 31);
  EXPECT_EQ(Form1->RxLabel5->Caption(), "31");
  EXPECT_EQ(Form1->sEdit1->SelStart(), 3);
  EXPECT_EQ(Form1->sEdit1->Text(), "Радио");
}

// The columns of `label` where the screen shows `caption` differently from an empty label:
// how wide the caption is drawn.
int DrawnWidth(TRxLabel* label, const std::string& caption) {
  label->SetCaption("");
  const efir::test::Image empty = player_test::OnScreen(label);
  label->SetCaption(caption);
  const efir::test::Image shown = player_test::OnScreen(label);
  int first = -1, last = -1;
  for (int x = 0; x < shown.width; ++x)
    for (int y = 0; y < shown.height; ++y) {
      const size_t at = static_cast<size_t>(y) * shown.width + x;
      if (shown.pixels[at] == empty.pixels[at]) continue;
      if (first < 0) first = x;
      last = x;
    }
  return first < 0 ? 0 : last - first + 1;
}

// Station names ("Rock & Roll Radio") and track titles ("Simon & Garfunkel - ...") hold "&"
// often: it is shown, not taken for the mark of an underlined letter.
TEST_F(MainWindow, TheStationNameAndTheTitleShowTheirAmpersands) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  Start();
  for (TRxLabel* label : {Form1->RxLabel6, Form1->RxLabel7}) {
    SCOPED_TRACE(label == Form1->RxLabel6 ? "station name" : "title");
    // Taken for a mark, the "&" would vanish and underline the blank after it: the name
    // would take the width of one with two blanks.
    EXPECT_GT(DrawnWidth(label, "Rock & Roll"), DrawnWidth(label, "Rock  Roll"));
  }
}

// The window as it starts on the station played last: on the screen as it painted itself,
// the station's name drawn whole, and a logo in each tile of the first row.
TEST_F(MainWindow, StartsOnTheScreenWithTheStationsNameAndTheTiles) {
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  efir::test::moveMouse({0, 0});
  Form1->Repaint();
  PumpUntil([] { return false; }, 200);
  efir::test::saveScreenshot(Form1->Handle(), "player-main-window");
  EXPECT_LT(efir::test::shareNotOnScreen(Form1->Handle()), 0.05);
  // The window is a skinned form: its provider answers for it.
  EXPECT_TRUE(WindowAcknowledgesSkinCommand(Form1->Handle(), SKC_ISSKINNED));

  const std::string station = ReadLines(folder_.file("Stations\\play2.txt"))[1];
  ASSERT_EQ(Form1->RxLabel6->Caption(), station);
  const RECT nameBox = Form1->RxLabel6->BoundsRect();
  const efir::test::CaptionInk name =
      efir::test::ReadCaptionInk(Form1->RxLabel6, [] { PumpUntil([] { return false; }, 100); });
  EXPECT_GT(name.Width(), 30) << station;
  EXPECT_LT(name.Last, nameBox.right - 2) << "the name shows whole";

  TDataGrid* tiles = Form1->DataGrid1;
  ASSERT_TRUE(tiles->Visible());
  const efir::test::Image grid = player_test::OnScreen(tiles);
  for (int column = 0; column < 5; ++column) {
    SCOPED_TRACE(column);
    RECT cell{};
    tiles->GetCellRect(column, 0, cell);
    std::set<uint32_t> colours;
    for (int y = cell.top + 4; y < cell.bottom - 4; ++y)
      for (int x = cell.left + 4; x < cell.right - 4; ++x)
        colours.insert(grid.pixels.at(static_cast<size_t>(y) * grid.width + x));
    EXPECT_GT(colours.size(), 8u) << "a logo, not an empty tile";
  }
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
