// A running recording holds the station choice: every place a user chooses a station from (a
// tile, a favourite tile, the random-station key, the list's "Слушать" by a click, by the keys
// and by a double click, the search dialog's "Слушать") refuses it alike, through the user's
// own input, whatever the recorded stream does meanwhile (plays, drops and connects again);
// nothing changes: the station, the recording, the status label. However the recording ends
// (the record button, the tray menu's stop, its stream lost for good, a stream it cannot go on
// with), every place chooses again.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/audio.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/model/player_state.h"
#include "player/streams/shared_audio.h"
#include "player/streams/station_status.h"
#include "player/tests/hotkeys_fixture.h"
#include "player/tests/playback_fixture.h"
#include "player/tests/recorder_test_access.h"
#include "player/windows/main_window.h"
#include "player/windows/search_dialog.h"
#include "tests/support/paths.h"
#include "tests/support/silent_server.h"
#include "tests/support/window.h"

namespace station_choice_test {

using playback_test::KiloToneUrl;
using playback_test::Station;
using playback_test::ToneUrl;

constexpr char kRecordingPrefix[] = "Идёт запись: ";
// The stations of the shipped catalogue with a logo, and so a tile: 1..7.
constexpr int kTiledStations = 7;
// The favourites file names this one.
constexpr int kFavourite = 4;

std::string NameOf(int N) { return "Станция " + std::to_string(N); }

// Stands in for the system's save dialog: the user cancels, the recording stays in its file.
class CancellingSaveDialog : public TSaveDialog {
 public:
  using TSaveDialog::TSaveDialog;
  int Shown = 0;
  // Counts the dialogs past the window's end too.
  int* ShownInAll = nullptr;
  // The status label under the dialog, the recording just ended.
  std::string LabelUnder;

 protected:
  bool Run(OPENFILENAMEW&) override {
    ++Shown;
    if (ShownInAll) ++*ShownInAll;
    LabelUnder = Form1->RxLabel7->Caption();
    return false;
  }
};

void Click(POINT screen) {
  efir::test::clickMouse(screen);
  efir::test::pumpFor(100);
}

POINT CellCentre(TDataGrid* grid, int col, int row) {
  RECT cell{};
  grid->GetCellRect(col, row, cell);
  return grid->ClientToScreen(efir::test::centre(cell));
}

POINT ControlCentre(TControl* control) {
  return control->ClientToScreen(efir::test::centre(control->ClientRect()));
}

// The tray menu's stop, with the window hidden in the tray as the menu is offered; the window
// comes back after it by the menu's first item.
void StopFromTheTray() {
  Click(ControlCentre(Form1->Image5));
  EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
  EXPECT_TRUE(player_test::ChooseFromTrayMenu(player_test::kTrayStop));
  efir::test::pumpFor(100);
  EXPECT_TRUE(player_test::ChooseFromTrayMenu(1));  // "Открыть Эфирушку"
  efir::test::pumpFor(100);
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
}

int ListRowOf(int N) {
  for (int row = 0; row < Form1->DataGrid3->RowCount(); ++row)
    if (Form1->DataGrid3->GetCellText(0, row) == std::to_wstring(N)) return row;
  return -1;
}

int ListStationAt(int row) { return std::stoi(Form1->DataGrid3->GetCellText(0, row)); }

// The places and states below drive it from outside.
class StationChoice : public playback_test::PlaybackTest {
 public:
  using PlaybackTest::Count;
  using PlaybackTest::HasTitle;

  // Stations 1..7 of the loopback servers (station 1's address as each case sets it), the
  // random key's others of the fake media-player control; station kFavourite a favourite;
  // the hot keys on.
  void StartStations() {
    std::vector<Station> stations;
    for (int N = 1; N <= kTiledStations; ++N)
      stations.push_back({N % 2 ? ToneUrl("live.mp3") : KiloToneUrl("live.mp3"), NameOf(N)});
    for (int N = kTiledStations + 1; N <= 505; ++N)
      stations.push_back({"http://127.0.0.1:9/station" + std::to_string(N), NameOf(N), "1"});
    player_test::WriteLines(folder_.file("favs.txt"), {std::to_string(kFavourite)});
    hotKeys = true;
    StartPlayer(stations);
    dialog = new CancellingSaveDialog(Form1);
    Form1->SaveDialog1 = dialog;
    SetForegroundWindow(Form1->Handle());
    efir::test::pumpFor(100);
  }

  // The all-stations tab as tiles, the favourites tab, the list: each by its picture or tab.
  void ShowTiles() {
    if (!Player.AllStationsActive()) Click(ControlCentre(Form1->RxLabel2));
    if (!Player.TileMode()) Click(ControlCentre(Form1->Image10));
    ASSERT_TRUE(Player.AllStationsActive() && Player.TileMode());
  }
  void ShowFavourites() {
    if (!Player.FavouritesActive()) Click(ControlCentre(Form1->RxLabel3));
    ASSERT_TRUE(Player.FavouritesActive());
  }
  void ShowList() {
    if (!Player.AllStationsActive()) Click(ControlCentre(Form1->RxLabel2));
    if (Player.TileMode()) {
      Click(ControlCentre(Form1->Image10));
      // The list's first press after start-up plays nothing (its sort flag starts set).
      Click(CellCentre(Form1->DataGrid3, 0, 0));
    }
    ASSERT_TRUE(Player.ListShown());
  }

  void ClickTile(int N) {
    ShowTiles();
    Click(CellCentre(Form1->DataGrid1, (N - 1) % 5, (N - 1) / 5));
  }

  // Station 1 chosen as the user does, its title come, then recorded until its file holds
  // something.
  void RecordStationOne(const std::string& path) {
    player_test::WriteLines(folder_.file("Stations\\play1.txt"), {ToneUrl(path), NameOf(1)});
    statuses.clear();
    ClickTile(1);
    ASSERT_EQ(Player.LastStation(), 1);
    ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
    ASSERT_TRUE(PressRecord());
    ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  }

  // The record button clicked while it is offered: a station that drops every second or so
  // may have taken it back (its stream connecting again) before the click came.
  static bool PressRecord() {
    for (int tries = 0; tries < 10 && !Player.RecordingActive(); ++tries) {
      if (!WaitFor([] { return Form1->sBitBtn1->Enabled(); })) return false;
      Click(ControlCentre(Form1->sBitBtn1));
    }
    return Player.RecordingActive();
  }

  // What a refused choice leaves: station 1 chosen and named, its recording on, the label
  // saying so as the model does, the tiles showing the hold.
  void ExpectHeld() {
    EXPECT_EQ(Player.LastStation(), 1);
    EXPECT_EQ(Form1->RxLabel6->Caption(), NameOf(1));
    EXPECT_EQ(Player.StationName(), NameOf(1));
    EXPECT_TRUE(Player.RecordingActive());
    EXPECT_EQ(dialog->Shown, 0);
    EXPECT_FALSE(Player.MayChooseStation());
    EXPECT_FALSE(Form1->NxGraphicColumn1->Enabled());
    EXPECT_EQ(label->Caption(), Player.StatusText());
    EXPECT_TRUE(label->Caption().starts_with(kRecordingPrefix)) << label->Caption();
    EXPECT_TRUE(mediaPlayer->Calls().empty() || !mediaPlayer->Calls().back().starts_with("URL"))
        << mediaPlayer->Calls().back();
  }

  std::string Temp() const { return folder_.file("TmpAudioFile.tmp"); }
  uintmax_t Recorded() const {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(Temp(), error);
    return error ? 0 : size;
  }

  CancellingSaveDialog* dialog = nullptr;
};

// A place a user chooses a station from; `choose` aims at station N where the place lets the
// test say which (the random key draws its own), and gives the station the user then expects.
struct Place {
  const char* name;
  std::function<int(StationChoice&, int N)> choose;
};

std::vector<Place> Places() {
  return {
      {"a tile",
       [](StationChoice& t, int N) {
         t.ClickTile(N);
         return N;
       }},
      {"a favourite tile",
       [](StationChoice& t, int) {
         t.ShowFavourites();
         const auto tile = Player.TileOfStation(TTileView::Favourites, kFavourite);
         EXPECT_TRUE(tile.has_value());
         const int at = static_cast<int>(tile.value_or(0));
         Click(CellCentre(Form1->DataGrid2, at % 5, at / 5));
         return kFavourite;
       }},
      {"the random-station key",
       [](StationChoice&, int) {
         player_test::PressHotKey(VK_F4);
         efir::test::pumpFor(200);
         return 0;
       }},
      {"the random-station key, the window in the tray",
       [](StationChoice&, int) {
         Click(ControlCentre(Form1->Image5));
         EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
         player_test::PressHotKey(VK_F4);
         efir::test::pumpFor(200);
         EXPECT_TRUE(player_test::ChooseFromTrayMenu(1));  // "Открыть Эфирушку"
         efir::test::pumpFor(100);
         EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
         SetForegroundWindow(Form1->Handle());
         efir::test::pumpFor(100);
         return 0;
       }},
      {"the list's \"Слушать\" clicked",
       [](StationChoice& t, int N) {
         t.ShowList();
         Click(CellCentre(Form1->DataGrid3, 2, ListRowOf(N)));
         return N;
       }},
      {"the list's \"Слушать\" double-clicked",
       [](StationChoice& t, int N) {
         t.ShowList();
         const POINT at = CellCentre(Form1->DataGrid3, 2, ListRowOf(N));
         efir::test::clickMouse(at);
         Click(at);
         return N;
       }},
      {"the list's next row by the Down key",
       [](StationChoice& t, int N) {
         t.ShowList();
         // The press on "Слушать" of the row before, which plays that station when the choice
         // is free; the key then goes to the next row's "Слушать".
         Click(CellCentre(Form1->DataGrid3, 2, ListRowOf(N) - 1));
         efir::test::pressKey(VK_DOWN);
         efir::test::pumpFor(100);
         return ListStationAt(ListRowOf(N));
       }},
      {"the search dialog's \"Слушать\"",
       [](StationChoice&, int N) {
         EXPECT_EQ(N, 5) << "the catalogue's line 5 is the one with \"новости\"";
         Form6->Show();
         efir::test::pumpFor(100);
         Form6->sEdit1->SetText("новости");
         Click(ControlCentre(Form6->sButton1));
         EXPECT_TRUE(Form6->sButton2->Enabled());
         Click(ControlCentre(Form6->sButton2));
         Form6->Hide();
         SetForegroundWindow(Form1->Handle());
         efir::test::pumpFor(100);
         return 5;
       }},
  };
}

// The station each place aims at: none of them station 1, which records.
int TargetOf(size_t place) {
  const int targets[] = {3, kFavourite, 0, 0, 2, 6, 7, 5};
  return targets[place];
}

// How a recording ends, and what the station does then.
struct Ending {
  const char* name;
  std::string path;  // station 1's stream
  std::function<void(StationChoice&)> end;
};

std::vector<Ending> Endings() {
  return {
      {"the record button", "live.mp3",
       [](StationChoice&) { Click(ControlCentre(Form1->sBitBtn1)); }},
      // Its station drops every second or so: the stop comes between a drop and its reconnect.
      {"the tray menu's stop", "drop/24000.mp3",
       [](StationChoice&) { StopFromTheTray(); }},
      {"its stream lost for good", "drop/24000.mp3",
       [](StationChoice&) { Player.RenameCurrentStation("http://127.0.0.1:1/dead.mp3", NameOf(1)); }},
      // The station's reconnect after its WMA file comes to an MP3 stream, which cannot go on
      // in the file: the recording ends by itself while the station plays on.
      {"a stream it cannot go on with", "live.wma",
       [](StationChoice&) { Player.RenameCurrentStation(ToneUrl("live.mp3"), NameOf(1)); }},
  };
}

TEST_F(StationChoice, ARecordingHoldsItAgainstEveryPlaceUntilItEndsHoweverItEnds) {
  StartStations();
  const std::vector<Place> places = Places();
  for (const Ending& ending : Endings()) {
    SCOPED_TRACE(ending.name);
    RecordStationOne(ending.path);
    for (size_t p = 0; p < places.size(); ++p) {
      SCOPED_TRACE(places[p].name);
      mediaPlayer->ClearCalls();
      const uintmax_t before = Recorded();
      places[p].choose(*this, TargetOf(p));
      ExpectHeld();
      if (ending.path == "live.mp3") {
        EXPECT_TRUE(WaitFor([&] { return Recorded() > before; })) << "the recording goes on";
      }
    }
    ending.end(*this);
    ASSERT_TRUE(WaitFor([&] { return !Player.RecordingActive() && dialog->Shown == 1; }));
    dialog->Shown = 0;
    EXPECT_FALSE(dialog->LabelUnder.starts_with(kRecordingPrefix)) << dialog->LabelUnder;
    EXPECT_TRUE(Player.MayChooseStation());
    EXPECT_TRUE(Form1->NxGraphicColumn1->Enabled());
    EXPECT_FALSE(label->Caption().starts_with(kRecordingPrefix)) << label->Caption();
    for (size_t p = 0; p < places.size(); ++p) {
      SCOPED_TRACE(places[p].name);
      const int was = Player.LastStation();
      const int expected = places[p].choose(*this, TargetOf(p));
      if (expected) {
        EXPECT_EQ(Player.LastStation(), expected);
        EXPECT_EQ(Form1->RxLabel6->Caption(), NameOf(expected));
      } else {
        EXPECT_NE(Player.LastStation(), was) << "the random key chose nothing";
      }
    }
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The stream of station 1 in each state it can be in without a recording: the choice is free
// (a tile chooses station 3, which plays and leaves play and stop free), and the tray menu's
// stop stops it for good (nothing connects after it, play and stop are free); the status label
// shows what the model says all along.
TEST_F(StationChoice, InEveryStateOfTheStreamATileChoosesAndAStopLeavesNothingLocked) {
  efir::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  StartStations();
  struct State {
    const char* name;
    std::string url;
    std::function<bool(StationChoice&)> reached;
  };
  const State states[] = {
      {"connecting to a server that never answers", silent.url("live.mp3"),
       [](StationChoice& t) { return t.Count(ssConnecting) > 0; }},
      {"buffering a stream that stalls", ToneUrl("stall/2000.mp3"),
       [](StationChoice& t) { return t.Count(ssBuffering) > 0; }},
      {"playing", ToneUrl("live.mp3"), [](StationChoice& t) { return t.HasTitle(); }},
      {"connecting again after its stream ended", ToneUrl("drop/16000.mp3"),
       [](StationChoice& t) { return t.Count(ssConnecting) > 1; }},
      {"after a failed connect", "http://127.0.0.1:1/dead.mp3",
       [](StationChoice& t) { return t.Count(ssConnectFailed) > 0; }},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    for (const bool stop : {false, true}) {
      SCOPED_TRACE(stop ? "the tray's stop" : "a tile");
      player_test::WriteLines(folder_.file("Stations\\play1.txt"), {state.url, NameOf(1)});
      statuses.clear();
      ClickTile(1);
      ASSERT_EQ(Player.LastStation(), 1);
      ASSERT_TRUE(WaitFor([&] { return state.reached(*this); }));
      EXPECT_EQ(label->Caption(), Player.StatusText());
      EXPECT_TRUE(Player.MayChooseStation());
      if (stop) {
        StopFromTheTray();
        const int connects = Count(ssConnecting);
        efir::test::pumpFor(2500);
        EXPECT_EQ(Count(ssConnecting), connects) << "nothing connects after a stop";
        EXPECT_NE(audio::channelState(SharedAudio.ChannelHandle), audio::ChannelState::Playing);
      } else {
        statuses.clear();
        ClickTile(3);
        EXPECT_EQ(Player.LastStation(), 3);
        EXPECT_EQ(Form1->RxLabel6->Caption(), NameOf(3));
        ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
      }
      EXPECT_TRUE(Form1->sBitBtn2->Enabled());
      EXPECT_TRUE(Form1->sBitBtn3->Enabled());
      EXPECT_TRUE(Form1->NxGraphicColumn1->Enabled());
      EXPECT_EQ(label->Caption(), Player.StatusText());
      EXPECT_EQ(Application.Title(), Player.StatusText().empty() ? NameOf(Player.LastStation())
                                                                 : Player.StatusText());
    }
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The close picture, clicked in each state of the stream, recorded or not: the program ends (no
// connect that hangs, no reconnect waiting, holds it) and a running recording is offered once.
TEST_F(StationChoice, TheCloseEndsTheProgramInEveryStateAndOffersARunningRecording) {
  efir::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  struct State {
    const char* name;
    std::string url;
    bool record;
    std::function<bool(StationChoice&)> reached;
  };
  const State states[] = {
      {"connecting to a server that never answers", silent.url("live.mp3"), false,
       [](StationChoice& t) { return t.Count(ssConnecting) > 0; }},
      {"buffering a stream that stalls", ToneUrl("stall/2000.mp3"), false,
       [](StationChoice& t) { return t.Count(ssBuffering) > 0; }},
      {"recording", ToneUrl("live.mp3"), true, [](StationChoice&) { return true; }},
      {"recording while its station connects again", ToneUrl("drop/24000.mp3"), true,
       [](StationChoice& t) { return t.Count(ssConnecting) > 1; }},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    StartStations();
    int offered = 0;
    dialog->ShownInAll = &offered;
    player_test::WriteLines(folder_.file("Stations\\play1.txt"), {state.url, NameOf(1)});
    ClickTile(1);
    if (state.record) {
      ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
      ASSERT_TRUE(PressRecord());
      ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
    }
    ASSERT_TRUE(WaitFor([&] { return state.reached(*this); }));
    EXPECT_EQ(label->Caption(), Player.StatusText());
    efir::test::clickMouse(ControlCentre(Form1->Image4));
    ASSERT_TRUE(player_test::PumpUntil(
        [] { return Application.Terminated() || !Application.MainForm(); }));
    RunToEnd();
    EXPECT_EQ(offered, state.record ? 1 : 0);
    EXPECT_FALSE(Player.RecordingActive());
    EXPECT_TRUE(shown.empty()) << shown.front();
  }
}

// Two clicks given at once, the second queued while the first is handled: what the first leaves
// decides the second, as if they had come apart.
TEST_F(StationChoice, TwoClicksAtOnceAreTakenInTheirOrder) {
  StartStations();
  struct Case {
    const char* name;
    bool recording;          // station 1 records before the clicks
    bool recordFirst;        // the record button, then the tile of station 3; else the other way
    int chosen;              // the station after them
    bool recordingAfter;
  };
  const Case cases[] = {
      {"record, then a tile", false, true, 1, true},
      {"a tile, then record", false, false, 3, false},
      {"the recording's stop, then a tile", true, true, 3, false},
      {"a tile, then the recording's stop", true, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_test::WriteLines(folder_.file("Stations\\play1.txt"), {ToneUrl("live.mp3"), NameOf(1)});
    statuses.clear();
    ClickTile(1);
    ASSERT_TRUE(WaitFor([&] { return HasTitle() && Form1->sBitBtn1->Enabled(); }));
    if (c.recording) {
      ASSERT_TRUE(PressRecord());
      ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
      // Another click on the record button within this while would be a double click.
      efir::test::pumpFor(static_cast<int>(GetDoubleClickTime()) + 100);
    }
    const POINT record = ControlCentre(Form1->sBitBtn1);
    const POINT tile = CellCentre(Form1->DataGrid1, 2, 0);
    efir::test::clickMouse(c.recordFirst ? record : tile);
    efir::test::clickMouse(c.recordFirst ? tile : record);
    efir::test::pumpFor(300);
    EXPECT_EQ(Player.LastStation(), c.chosen);
    EXPECT_EQ(Form1->RxLabel6->Caption(), NameOf(c.chosen));
    EXPECT_EQ(Player.RecordingActive(), c.recordingAfter);
    EXPECT_EQ(Player.MayChooseStation(), !c.recordingAfter);
    EXPECT_EQ(Form1->NxGraphicColumn1->Enabled(), !c.recordingAfter);
    // Whatever plays then comes to its title with nothing left locked but what a recording
    // holds.
    ASSERT_TRUE(WaitFor([&] { return statuses.back().code == ssTitle; }));
    EXPECT_EQ(Form1->sBitBtn2->Enabled(), !c.recordingAfter);
    EXPECT_EQ(label->Caption(), Player.StatusText());
    if (c.recordingAfter) {
      Click(record);
      EXPECT_FALSE(Player.RecordingActive());
    }
    dialog->Shown = 0;
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace station_choice_test
