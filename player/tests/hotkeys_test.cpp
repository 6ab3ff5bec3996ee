// The global hot keys: which keys the player holds and when, what a taken key does to the
// start, and the command each key's WM_HOTKEY runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/model/player_state.h"
#include "player/tests/hotkeys_fixture.h"
#include "player/tests/recorder_test_access.h"
#include "player/tests/views_fixture.h"
#include "framework/controls/timer.h"
#include "framework/core/files.h"
#include "player/windows/hotkeys.h"
#include "player/windows/message_box.h"
#include "player/windows/search_dialog.h"
#include "tests/support/window.h"
#include "widgets/rus_clipboard.h"

namespace {

using player_test::AnsweringMessageBoxes;
using player_test::LinksTest;
using player_test::PumpUntil;

constexpr UINT kCtrlShift = MOD_CONTROL | MOD_SHIFT;
const std::pair<WPARAM, UINT> kKeys[] = {
    {hkPlay, VK_F10},       {hkRecord, VK_F11},      {hkStop, VK_F12},
    {hkVolumeDown, VK_F8},  {hkVolumeUp, VK_F9},     {hkTray, VK_F5},
    {hkCopyTitle, VK_F1},   {hkShareTitle, VK_F2},   {hkNothing, VK_F3},
    {hkRandomStation, VK_F4}};

// Whether another owner could have Ctrl+Shift with the key now (tried, then given back).
bool KeyFree(UINT key) {
  if (!RegisterHotKey(nullptr, 0xBF00, kCtrlShift, key)) return false;
  UnregisterHotKey(nullptr, 0xBF00);
  return true;
}

using HotKeys = LinksTest;

TEST_F(HotKeys, HeldFromTheStartWhenOnAndReleasedAtTheClose) {
  StartWithHotKeys(true);
  EXPECT_TRUE(shown.empty()) << shown.front();
  for (auto [id, key] : kKeys) EXPECT_FALSE(KeyFree(key)) << "hot key " << id;
  Form1->Close();
  RunToEnd();
  for (auto [id, key] : kKeys) EXPECT_TRUE(KeyFree(key)) << "hot key " << id;

  StartWithHotKeys(false);
  for (auto [id, key] : kKeys) EXPECT_TRUE(KeyFree(key)) << "hot key " << id;
}

// The keys another program holds are named in one box of the player's, in Russian and with
// the information icon: the player goes on, the other keys held.
TEST_F(HotKeys, AKeyAnotherProgramHoldsIsReportedAndTheStartGoesOn) {
  const struct {
    std::vector<WORD> held;
    const char* text;
  } cases[] = {
      {{VK_F10}, "Не удалось назначить горячую клавишу Ctrl+Shift+F10: она занята другой "
                 "программой."},
      {{VK_F10, VK_F1}, "Не удалось назначить горячие клавиши Ctrl+Shift+F10, Ctrl+Shift+F1: они "
                        "заняты другими программами."},
  };
  Application.ExceptionHook = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (size_t i = 0; i < c.held.size(); ++i)
      ASSERT_TRUE(RegisterHotKey(nullptr, static_cast<int>(i) + 1, kCtrlShift, c.held[i]));
    const auto boxes = efir::test::seeingMessageBoxes(IDOK, [this] {
      StartWithHotKeys(true);
      player_test::PumpUntil([] { return false; }, 300);
    });
    for (size_t i = 0; i < c.held.size(); ++i) UnregisterHotKey(nullptr, static_cast<int>(i) + 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(efir::text::toAnsi(boxes[0].text), c.text);
    EXPECT_EQ(efir::text::toAnsi(boxes[0].caption), player_test::kPlayerTitleShown);
    EXPECT_EQ(boxes[0].icon, IDI_INFORMATION);
    EXPECT_FALSE(KeyFree(VK_F11));
    EXPECT_FALSE(KeyFree(VK_F4));
    EXPECT_GT(Form1->DataGrid3->RowCount(), 0);  // the last step of the start ran
    Form1->Close();
    RunToEnd();
  }
}

using player_test::PressHotKey;

// Play, record and stop with a station of the fake media-player control, so that the test
// reads what played and stopped from the control's calls; the record command refuses such a
// station with a message. The keys, the tray menu's items and the buttons run one command,
// and nothing while the button is disabled.
class PlaybackKeys : public views_test::ViewsTest {
 protected:
  void StartWithKeys(int stations) {
    auto config = player_test::ConfigLines(0, 0, 40, -1);
    config[22] = "1";
    StartWithStations(stations, config);
  }

  // Presses the keys of play, record and stop, one after another, answering what boxes they
  // show; the boxes' texts.
  std::vector<std::string> PressPlayRecordStop() {
    return player_test::AnsweringMessageBoxes([] {
      for (WORD key : {VK_F10, VK_F11, VK_F12}) {
        PressHotKey(key);
        PumpUntil([] { return false; }, 80);
      }
    });
  }
};

// With no station chosen the three buttons are disabled: their keys and the tray menu's play
// and stop change nothing (no status, no locked controls, no line in the song history).
TEST_F(PlaybackKeys, NoStationChosenTheKeysAndTheMenuDoNothing) {
  StartWithKeys(3);
  const std::string status = Form1->RxLabel7->Caption();
  const std::string logPath = folder_.file("radiolog.txt");
  const auto logBefore = player_test::ReadLines(logPath);
  for (TControl* button : {Form1->sBitBtn1, Form1->sBitBtn2, Form1->sBitBtn3})
    ASSERT_FALSE(button->Enabled());
  EXPECT_TRUE(PressPlayRecordStop().empty());
  Form1->PopupMenu1->OnPopup(Form1->PopupMenu1);
  EXPECT_FALSE(Form1->N2->Enabled());
  EXPECT_FALSE(Form1->Stop1->Enabled());
  Form1->N2->Click();
  Form1->Stop1->Click();
  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  EXPECT_EQ(Form1->RxLabel7->Caption(), status);
  EXPECT_EQ(Player.StatusText(), status);
  EXPECT_FALSE(Player.RecordingActive());
  for (TControl* button : {Form1->sBitBtn1, Form1->sBitBtn2, Form1->sBitBtn3})
    EXPECT_FALSE(button->Enabled()) << button->Name();
  EXPECT_EQ(player_test::ReadLines(logPath), logBefore);
}

// A station may be named as the slogan reads, as no station chosen shows, by its file or in
// the station editor: it is chosen all the same, and its sound can be stopped and played again
// from the buttons, their keys and the tray menu.
TEST_F(PlaybackKeys, AStationNamedAsTheSloganIsAChosenStation) {
  StartWithKeys(3);
  player_test::WriteLines(folder_.file("Stations\\play2.txt"),
                          {views_test::Url(2), kSlogan, "1"});
  auto clickTile = [](int column) {
    SetForegroundWindow(Form1->Handle());
    RECT tile{};
    Form1->DataGrid1->GetCellRect(column, 0, tile);
    efir::test::clickMouse(Form1->DataGrid1->ClientToScreen(
        {(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2}));
  };
  auto expectChosen = [this](int station) {
    SCOPED_TRACE(station);
    Form1->PopupMenu1->OnPopup(Form1->PopupMenu1);
    for (TControl* button : {Form1->sBitBtn2, Form1->sBitBtn3})
      EXPECT_TRUE(button->Enabled()) << button->Name();
    EXPECT_TRUE(Form1->N2->Enabled());
    EXPECT_TRUE(Form1->Stop1->Enabled());
    mediaPlayer->ClearCalls();
    PressHotKey(VK_F12);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(mediaPlayer->Calls(), std::vector<std::string>{"stop"});
    mediaPlayer->ClearCalls();
    efir::test::clickMouse(Form1->sBitBtn2->ClientToScreen(
        {Form1->sBitBtn2->ClientWidth() / 2, Form1->sBitBtn2->ClientHeight() / 2}));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(PlayedStation(), station);
  };

  clickTile(1);
  ASSERT_TRUE(PumpUntil([] { return Player.LastStation() == 2; }));
  ASSERT_EQ(PlayedStation(), 2);
  expectChosen(2);

  clickTile(2);
  ASSERT_TRUE(PumpUntil([] { return Player.LastStation() == 3; }));
  Form3->sEdit1->SetText(kSlogan);
  player_test::AnsweringMessageBoxes([] { Form3->sButton1Click(Form3->sButton1); });
  ASSERT_EQ(Player.StationName(), kSlogan);
  expectChosen(3);
}

// Once a tile is clicked the keys run the buttons' commands; while the buttons are locked
// again (a connect under way) play and stop do nothing; a modal box over the window holds
// them too.
TEST_F(PlaybackKeys, AChosenStationTheKeysRunTheButtonsCommandsWhileEnabled) {
  StartWithKeys(3);
  Form1->StationViews.SelectStationTile(2);
  mediaPlayer->ClearCalls();
  EXPECT_EQ(PressPlayRecordStop(), std::vector<std::string>{"Отключите режим WMP."});
  EXPECT_EQ(mediaPlayer->Calls(),
            (std::vector<std::string>{"URL " + views_test::Url(2), "play", "stop"}));
  Form1->PopupMenu1->OnPopup(Form1->PopupMenu1);
  EXPECT_TRUE(Form1->N2->Enabled());
  EXPECT_TRUE(Form1->Stop1->Enabled());

  // Locked as a connect locks them: play and stop refuse, and so do their keys; record keeps
  // its own offer, which the media-player station takes to be refused.
  mediaPlayer->ClearCalls();
  Player.LockPlayback();
  ASSERT_FALSE(Form1->sBitBtn2->Enabled());
  ASSERT_FALSE(Form1->sBitBtn3->Enabled());
  ASSERT_TRUE(Form1->sBitBtn1->Enabled());
  EXPECT_EQ(PressPlayRecordStop(), std::vector<std::string>{"Отключите режим WMP."});
  EXPECT_TRUE(mediaPlayer->Calls().empty());
  // The tray menu's play and stop are no keys of the buttons: with the window hidden they are
  // the user's way to the sound, locked buttons or not.
  Form1->Image5->OnClick(Form1->Image5);
  for (int item : {player_test::kTrayPlay, player_test::kTrayStop}) {
    ASSERT_TRUE(player_test::ChooseFromTrayMenu(item)) << item;
    const size_t calls = mediaPlayer->Calls().size();
    EXPECT_TRUE(PumpUntil([&] { return mediaPlayer->Calls().size() > calls; })) << item;
  }
  EXPECT_EQ(mediaPlayer->Calls(),
            (std::vector<std::string>{"URL " + views_test::Url(2), "play", "stop"}));
  Form1->N1->Click();
  Player.UnlockPlayback();

  // The keys pressed while a box of the player's waits for its OK: the volume keys go on
  // working (the slider is never locked), the others hold with the buttons. The tray key
  // hides the window and brings it back, the box up all the while and answerable.
  bool boxUp = false;
  bool hiddenUnderTheBox = false, shownAgain = false, boxStayed = false;
  int volumeStepUnderTheBox = 0;
  std::vector<std::string> callsUnderTheBox;
  TTimer press(nullptr);
  press.SetInterval(30);
  press.OnTimer = [&](TObject*) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box) return;
    press.SetEnabled(false);
    boxUp = true;
    mediaPlayer->ClearCalls();
    for (WORD key : {VK_F10, VK_F12, VK_F4}) {
      PressHotKey(key);
      PumpUntil([] { return false; }, 80);
    }
    callsUnderTheBox = mediaPlayer->Calls();
    PressHotKey(VK_F5);
    hiddenUnderTheBox = PumpUntil([] { return !IsWindowVisible(Form1->Handle()); }, 2000) &&
                        Form1->RxTrayIcon1->Active();
    boxStayed = IsWindowVisible(box) != FALSE;
    PressHotKey(VK_F5);
    shownAgain = PumpUntil([] { return IsWindowVisible(Form1->Handle()) != FALSE; }, 2000) &&
                 !Form1->RxTrayIcon1->Active();
    const int volume = Form1->sTrackBar1->Position();
    for (WORD key : {VK_F9, VK_F9, VK_F8}) {
      PressHotKey(key);
      PumpUntil([] { return false; }, 80);
    }
    volumeStepUnderTheBox = Form1->sTrackBar1->Position() - volume;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  Application.ExceptionHook = nullptr;
  ShowMessage(Form1->Handle(), "Подождите");
  EXPECT_TRUE(boxUp);
  EXPECT_TRUE(callsUnderTheBox.empty()) << callsUnderTheBox.front();
  EXPECT_TRUE(hiddenUnderTheBox);
  EXPECT_TRUE(boxStayed);
  EXPECT_TRUE(shownAgain);
  EXPECT_EQ(volumeStepUnderTheBox, 1);
}

TEST_F(HotKeys, VolumeKeysStepByOneWithinTheSlider) {
  StartWithHotKeys(false);
  TsTrackBar* slider = Form1->sTrackBar1;
  const struct {
    int from;
    WPARAM id;
    int to;
  } cases[] = {{40, hkVolumeDown, 39}, {40, hkVolumeUp, 41}, {0, hkVolumeDown, 0},
               {100, hkVolumeUp, 100},  {1, hkVolumeDown, 0}, {99, hkVolumeUp, 100}};
  for (const auto& c : cases) {
    slider->SetPosition(c.from);
    SendHotKey(c.id);
    EXPECT_EQ(slider->Position(), c.to) << c.from << " key " << c.id;
    EXPECT_EQ(Form1->RxLabel5->Caption(), std::to_string(c.to)) << "the change handler ran";
  }
}

TEST_F(HotKeys, APressOfTheKeysReachesThePlayer) {
  StartWithHotKeys(true);
  Form1->sTrackBar1->SetPosition(40);
  PressHotKey(VK_F9);
  EXPECT_TRUE(PumpUntil([] { return Form1->sTrackBar1->Position() == 41; }));
}

TEST_F(HotKeys, CopyShareAndTheStationPageTakeTheTitleAndTheStation) {
  StartWithHotKeys(false);
  ShowChosenStation(2, "Радио Один", "http://one.example/live");
  Player.ShowStatus("Идёт запись: Кино - Группа крови - 0:00");

  SendHotKey(hkCopyTitle);
  EXPECT_EQ(Clipboard().AsText(), "Кино - Группа крови");

  SendHotKey(hkShareTitle);
  SendHotKey(hkStationOffline);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rfind("https://vk.com/share.php?url=", 0), 0u) << pages[0];
  EXPECT_NE(pages[0].find("&title=%D0%9A%D0%B8%D0%BD%D0%BE+-+"), std::string::npos)
      << pages[0];
  EXPECT_EQ(pages[1], "http://efirushka.example/off/radiofffline2.html");
}

TEST_F(HotKeys, F3AndUnknownNumbersDoNothing) {
  StartWithHotKeys(false);
  Player.ShowStatus("Песня");
  Clipboard().SetAsText("до");
  for (WPARAM id : {WPARAM{hkNothing}, WPARAM{0}, WPARAM{12}, WPARAM{99}}) SendHotKey(id);
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(Clipboard().AsText(), "до");
  EXPECT_EQ(Form1->sTrackBar1->Position(), 40);
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
}

// A title that cleans down to nothing would only wipe what the user holds on the clipboard and
// share an empty song; a status of the player is no song at all.
TEST_F(HotKeys, ATitleOfNothingLeavesTheClipboardAndSharesNothing) {
  StartWithHotKeys(false);
  ShowChosenStation(2, "Радио Один", "http://one.example/live");
  Clipboard().SetAsText("до");
  for (const char* caption : {"", "Идёт запись:  - 0:00", "_&&_", "Подключение...",
                              "Буферизация... 40%", "Нет сигнала", "Остановлено",
                              "Идёт запись: Нет сигнала"}) {
    Player.ShowStatus(caption);
    SendHotKey(hkCopyTitle);
    SendHotKey(hkShareTitle);
    EXPECT_EQ(Clipboard().AsText(), "до") << caption;
  }
  EXPECT_TRUE(pages.empty()) << pages.front();
}

TEST_F(HotKeys, TheStationPageNeedsAChosenStation) {
  StartWithHotKeys(false);
  for (int none : {0, -1}) {
    player_test::ChangeSettings([none](TPlayerConfig& settings) { settings.LastStation = none; });
    SendHotKey(hkStationOffline);
  }
  EXPECT_TRUE(pages.empty());
}

// The random key with the tiles behind it; the stations play through the fake media-player
// control, so that the test reads which one played.
class RandomStation : public views_test::ViewsTest {
 protected:
  // The stations the presses played, one a press (0 for a press that played nothing).
  std::vector<int> Press(int times) {
    std::vector<int> played;
    for (int i = 0; i < times; ++i) {
      mediaPlayer->ClearCalls();
      SendMessageW(Form1->Handle(), WM_HOTKEY, hkRandomStation, 0);
      played.push_back(PlayedStation());
      if (played.back() != 0) {
        EXPECT_EQ(Player.LastStation(), played.back());
        EXPECT_EQ(Form1->RxLabel6->Caption(), views_test::Name(played.back()));
      }
    }
    return played;
  }
};

// The key draws from 505 numbers whatever the folder holds: with few stations most presses
// draw a number with no station file and play nothing.
TEST_F(RandomStation, ADrawnNumberWithoutAStationPlaysNothing) {
  StartWithStations(7);
  Form1->DataGrid1->OnSelectCell(Form1->DataGrid1, 2, 0);
  ASSERT_EQ(PlayedStation(), 3);
  const std::vector<int> played = Press(300);
  const auto silent = std::count(played.begin(), played.end(), 0);
  EXPECT_GT(silent, 250) << "about 7 of 505 numbers have a station";
  for (int N : played) EXPECT_TRUE(N >= 0 && N <= 7) << N;
}

// Every number up to 505 plays when its station file is there, the tiles' last column (a
// multiple of five) included.
TEST_F(RandomStation, EveryDrawnNumberWithAStationPlaysIt) {
  StartWithStations(7);
  for (int N = 8; N <= 505; ++N)
    views_test::WriteLines(folder_.file("Stations\\play" + std::to_string(N) + ".txt"),
                           {views_test::Url(N), views_test::Name(N), "1"});
  const std::vector<int> played = Press(300);
  EXPECT_EQ(std::count(played.begin(), played.end(), 0), 0);
  EXPECT_LE(*std::max_element(played.begin(), played.end()), 505);
  EXPECT_GT(*std::max_element(played.begin(), played.end()), 400);
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](int N) { return N % 5 == 0; }));
}

}  // namespace

namespace {

// A recording holds the station choice: every place that chooses a station refuses it as the
// tiles do (a click on a tile, the random-station key, the list's and the search dialog's
// "Слушать"), each through the user's own input; once the hold is released each chooses again.
TEST_F(RandomStation, WhileARecordingHoldsTheChoiceNoPlaceChoosesAStation) {
  StartWithStations(7);
  for (int N = 8; N <= 505; ++N)
    views_test::WriteLines(folder_.file("Stations\\play" + std::to_string(N) + ".txt"),
                           {views_test::Url(N), views_test::Name(N), "1"});
  SetForegroundWindow(Form1->Handle());
  auto clickCell = [](TDataGrid* grid, int col, int row) {
    RECT cell{};
    grid->GetCellRect(col, row, cell);
    efir::test::clickMouse(
        grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    efir::test::pumpFor(100);
  };
  auto listRow = [](int N) {
    for (int row = 0; row < Form1->DataGrid3->RowCount(); ++row)
      if (Form1->DataGrid3->GetCellText(0, row) == std::to_wstring(N)) return row;
    return -1;
  };
  // Each place is given station 5 while the choice is held, station 6 once it is released:
  // two clicks on one spot would be a double click.
  struct Place {
    const char* name;
    std::function<void(int N)> choose;  // the key chooses a random station
    bool random;
  };
  const Place places[] = {
      {"a tile", [&](int N) { clickCell(Form1->DataGrid1, (N - 1) % 5, (N - 1) / 5); }, false},
      {"the random-station key",
       [](int) { SendMessageW(Form1->Handle(), WM_HOTKEY, hkRandomStation, 0); }, true},
      {"the search's \"Слушать\"",
       [](int N) {
         Form6->Show();
         Form6->sEdit1->SetText(N == 5 ? "новости" : "камина");  // catalogue lines 5 and 6
         SendMessageW(Form6->sButton1->Handle(), BM_CLICK, 0, 0);
         ASSERT_EQ(Form6->FoundStation, N);
         SendMessageW(Form6->sButton2->Handle(), BM_CLICK, 0, 0);
         Form6->Hide();
       },
       false},
      {"the list's \"Слушать\"",
       [&](int N) {
         if (!Player.ListShown()) {
           Form1->Image10->OnClick(Form1->Image10);
           // The list's first press after start-up plays nothing (its sort flag starts set).
           clickCell(Form1->DataGrid3, 0, 0);
         }
         ASSERT_GE(listRow(N), 0);
         clickCell(Form1->DataGrid3, 2, listRow(N));
       },
       false},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    Form1->StationViews.SelectStationTile(3);
    for (const bool held : {true, false}) {
      SCOPED_TRACE(held ? "held" : "released");
      TRecorderTestAccess::SetRecorderState(held ? rsWriting : rsIdle);
      if (held)
        Player.LockPlayback();
      else
        Player.UnlockPlayback();
      ASSERT_EQ(Player.MayChooseStation(), !held);
      ASSERT_EQ(Form1->NxGraphicColumn1->Enabled(), !held);
      mediaPlayer->ClearCalls();
      place.choose(held ? 5 : 6);
      const int chosen = held ? 3 : 6;
      if (held || !place.random) {
        EXPECT_EQ(PlayedStation(), held ? 0 : chosen);
        EXPECT_EQ(Player.LastStation(), chosen);
        EXPECT_EQ(Form1->RxLabel6->Caption(), views_test::Name(chosen));
      } else {
        EXPECT_NE(PlayedStation(), 0);
      }
    }
  }
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
