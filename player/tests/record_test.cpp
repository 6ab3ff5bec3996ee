// The record button with the loopback stream: armed, writing, stopped and saved through a
// stand-in for the save dialog; the saved file against what the server sent; cancelling, a
// failed copy, the media-player mode. The recording file itself, block by block: record_file_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "audio/audio.h"
#include "audio/ffmpeg_decoder.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/streams/recorder.h"
#include "player/streams/shared_audio.h"
#include "player/streams/station_status.h"
#include "player/tests/asf_reader.h"
#include "player/tests/history_fixture.h"
#include "player/tests/hotkeys_fixture.h"
#include "player/tests/playback_fixture.h"
#include "player/tests/recorder_test_access.h"
#include "player/windows/hotkeys.h"
#include "tests/support/paths.h"
#include "tests/support/silent_server.h"
#include "tests/support/window.h"

namespace {

using playback_test::KiloToneUrl;
using playback_test::PlaybackTest;
using playback_test::Station;
using playback_test::ToneUrl;

namespace fs = std::filesystem;

// Paths are Windows-1251 text, as the player names files.
fs::path PathOf(const std::string& name) { return fs::path(efir::text::fromAnsi(name)); }
std::wstring Wide(const std::string& name) { return efir::text::fromAnsi(name); }

using player_test::ReadBytes;

uintmax_t SizeOf(const std::string& name) {
  std::error_code error;
  uintmax_t size = fs::file_size(PathOf(name), error);
  return error ? 0 : size;
}

// The stream server plays this file's bytes over and over.
std::string StreamLoop() { return ReadBytes(efir::test::fixturePath("stream.mp3")); }

// Whether `bytes` is an unbroken stretch of the loop, starting anywhere in it.
bool IsStretchOfLoop(const std::string& bytes, const std::string& loop) {
  if (bytes.empty() || loop.empty()) return false;
  for (size_t start = 0; start < loop.size(); ++start) {
    size_t i = 0;
    while (i < bytes.size() && bytes[i] == loop[(start + i) % loop.size()]) ++i;
    if (i == bytes.size()) return true;
  }
  return false;
}

// Stands in for the system's save dialog: answers with the name the test sets, or cancels.
class FakeSaveDialog : public TSaveDialog {
 public:
  using TSaveDialog::TSaveDialog;
  std::optional<std::wstring> Answer;  // none: the user cancels
  int Shown = 0;
  std::string OfferedName;    // the name offered, without its folder
  std::string OfferedFolder;  // ending in '\'
  // Runs while the dialog shows, before the user answers.
  std::function<void()> WhileShown;

 protected:
  bool Run(OPENFILENAMEW& dialog) override {
    ++Shown;
    if (WhileShown) WhileShown();
    const std::string offered = efir::text::toAnsi(dialog.lpstrFile);
    const size_t name = offered.find_last_of('\\') + 1;
    OfferedFolder = offered.substr(0, name);
    OfferedName = offered.substr(name);
    if (!Answer) return false;
    Answer->copy(dialog.lpstrFile, dialog.nMaxFile - 1);
    dialog.lpstrFile[Answer->size()] = L'\0';
    return true;
  }
};

// Answers the message box that `action` shows with OK; returns the box's text ("" if none).
std::string AnswerMessageBox(const std::function<void()>& action) {
  static std::string text;
  text.clear();
  UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
          wchar_t kind[16] = {};
          GetClassNameW(window, kind, 16);
          if (std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
          wchar_t shown[256] = {};
          GetDlgItemTextW(window, 0xFFFF, shown, 256);  // the message box's text
          text = efir::text::toAnsi(shown);
          PostMessageW(window, WM_COMMAND, IDOK, 0);
          return FALSE;
        },
        0);
  });
  action();
  KillTimer(nullptr, timer);
  return text;
}

class Recording : public PlaybackTest {
 protected:
  // The player started as StartPlayer starts it, its save dialog the stand-in.
  template <class... Settings>
  void StartRecorder(const std::vector<Station>& stations, Settings... settings) {
    StartPlayer(stations, settings...);
    dialog = new FakeSaveDialog(Form1);
    Form1->SaveDialog1 = dialog;
  }
  void TearDown() override {
    PlaybackTest::TearDown();
    // The recorder's state belongs to the process: a test that failed half-way leaves none.
    TRecorderTestAccess::Recorder().End();
    TRecorderTestAccess::SetRecordingActive(false);
  }

  // A click on the record button: what it raises goes to the default handler.
  void Press() { efir::Guarded([] { Form1->sBitBtn1->OnClick(Form1->sBitBtn1); }); }

  // The player on its one station at `path`, chosen: true once the station shows its title.
  bool PlayStation(const std::string& path = "live.mp3", const std::string& name = "Тест") {
    StartRecorder({{ToneUrl(path), name}});
    SelectStation(1);
    return WaitFor([&] { return HasTitle(); });
  }

  // Presses record: true once the recording's file holds more than `bytes`.
  bool RecordMoreThan(uintmax_t bytes) {
    Press();
    return WaitFor([&] { return SizeOf(Temp()) > bytes; });
  }

  // The recording saved as `file` holds more than `bytes` of what the server sent, and its
  // temporary file is gone.
  void ExpectSaved(const std::string& file, uintmax_t bytes) {
    const std::string saved = ReadBytes(file);
    EXPECT_GT(saved.size(), bytes);
    EXPECT_TRUE(IsStretchOfLoop(saved, StreamLoop()));
    EXPECT_FALSE(fs::exists(PathOf(Temp())));
  }

  // Ends the player, which showed no message on the way.
  void EndPlayerQuietly() {
    EndPlayer();
    EXPECT_TRUE(shown.empty()) << shown.front();
  }

  // The name the save dialog offers for a recording made under `title` (the save refused).
  std::string OfferedNameFor(const std::string& title) {
    EXPECT_TRUE(PlayStation());
    Player.ShowStatus(title);
    EXPECT_TRUE(RecordMoreThan(8000));
    dialog->Answer.reset();
    Press();
    EXPECT_EQ(dialog->Shown, 1);
    const std::string offered = dialog->OfferedName;
    EndPlayerQuietly();
    return offered;
  }

  std::string Temp() const { return folder_.file("TmpAudioFile.tmp"); }

  FakeSaveDialog* dialog = nullptr;
};

// A title sent in UTF-8 reads the same on the recording label as on the status label.
TEST_F(Recording, TheRecordingLabelShowsAUtf8TitleAsTheStatusLabelDoes) {
  // Titles come from a stream that plays: none is taken once the stream is gone.
  ASSERT_TRUE(PlayStation());
  const std::string utf8 = "\xD0\x98\xD0\xB4\xD1\x91\xD1\x82 \xD0\xA5\xD0\xBE\xD1\x80 - \xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0";
  const std::string title = "Идёт Хор - Ёлка";
  auto send = [&](TStationStatus code) {
    SendMessageW(Form1->Handle(), WM_STATION_STATUS, code, reinterpret_cast<LPARAM>(utf8.c_str()));
  };
  send(ssTitle);
  EXPECT_EQ(label->Caption(), title);
  TRecorderTestAccess::SetRecorderState(rsWriting);
  for (TStationStatus code : {ssRecordingText, ssTitle}) {
    Player.ShowStatus("");
    send(code);
    EXPECT_EQ(label->Caption(), "Идёт запись: " + title) << code;
  }
  TRecorderTestAccess::SetRecorderState(rsIdle);
}

TEST_F(Recording, RecordsTheStationUntilStoppedThenSavesItAndPlaysOn) {
  ASSERT_TRUE(PlayStation());

  // Underscores and ampersands leave the proposed name; the spaces around them stay.
  Player.ShowStatus("Группа_1 & Друзья - 0:00");
  Press();
  EXPECT_NE(Player.RecorderState(), rsIdle);
  EXPECT_TRUE(Player.RecordingActive());
  EXPECT_EQ(label->Caption(), "Идёт запись: Группа_1 & Друзья - 0:00");
  EXPECT_FALSE(Form1->sBitBtn2->Enabled());
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  ASSERT_TRUE(WaitFor([&] { return SizeOf(Temp()) > 20000; }));
  // The playback controls stay locked while the recording runs, the unlock timer too.
  Form1->Timer2->OnTimer(Form1->Timer2);
  EXPECT_FALSE(Form1->sBitBtn2->Enabled());

  // Saved over an existing file, with ".mp3" added even to a name that has it.
  const std::string target = folder_.file("Запись.mp3.mp3");
  player_test::WriteLines(target, {"old"});
  dialog->Answer = Wide(folder_.file("Запись.mp3"));
  const int connects = Count(ssConnecting);
  Press();
  EXPECT_EQ(dialog->Shown, 1);
  EXPECT_EQ(dialog->OfferedName, "Группа1  Друзья");
  EXPECT_EQ(Form1->SaveDialog1->Filter(), "MP3 files (*.mp3)|*.mp3");
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_FALSE(Player.RecordingActive());
  ExpectSaved(target, 20000);

  // The station connects again and is not recorded.
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnecting) > connects && statuses.back().code == ssTitle; }));
  EXPECT_FALSE(fs::exists(PathOf(Temp())));
  EXPECT_TRUE(Form1->sBitBtn2->Enabled());
  EndPlayerQuietly();
}

// The stop button is locked while a recording runs, and so are its hot key and menu item. A
// stop the record button did not ask for (the station's own) ends the recording all the same:
// the window says so at once, offers what was recorded, and the record button starts a new
// recording.
// The stop key follows the stop button, locked while the recording runs; the tray menu's stop
// is the user's way out with the window hidden: it stops the sound and offers the recording.
TEST_F(Recording, TheTraysStopEndsARecordingAndOffersItAtOnceButTheLockedStopKeyDoesNot) {
  ASSERT_TRUE(PlayStation());
  ASSERT_TRUE(RecordMoreThan(20000));
  ASSERT_FALSE(Form1->sBitBtn3->Enabled());
  dialog->Answer = Wide(folder_.file("Запись"));
  SendMessageW(Form1->Handle(), WM_HOTKEY, hkStop, 0);
  EXPECT_EQ(dialog->Shown, 0);
  EXPECT_TRUE(Player.RecordingActive());

  Form1->Image5->OnClick(Form1->Image5);
  const DWORD recorded = SharedAudio.ChannelHandle;
  audio::ChannelState underDialog = audio::ChannelState::Playing;
  dialog->WhileShown = [&] { underDialog = audio::channelState(recorded); };
  ASSERT_TRUE(player_test::ChooseFromTrayMenu(player_test::kTrayStop));
  ASSERT_TRUE(WaitFor([&] { return dialog->Shown == 1; }, 3000));
  EXPECT_EQ(underDialog, audio::ChannelState::Stopped);
  EXPECT_FALSE(Player.RecordingActive());
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_EQ(label->Caption(), "Запись остановлена");
  EXPECT_EQ(Application.Title(), "Запись остановлена");
  EXPECT_TRUE(Form1->sBitBtn2->Enabled());
  ExpectSaved(folder_.file("Запись.mp3"), 20000);

  // Stopped, nothing plays: nothing to record, and the record button's handler records none.
  EXPECT_FALSE(Form1->sBitBtn1->Enabled());
  Press();
  EXPECT_FALSE(Player.RecordingActive());
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_EQ(label->Caption(), "Запись остановлена");
  EndPlayerQuietly();
}

// The recording offered while the window is hidden in the tray, in the system's own save
// dialog: the dialog goes over the hidden window (not ownerless in the screen's corner), and
// nothing given under it changes what it offers: the hot keys of record, play, a random station
// and stop refuse as they do under any box, the tray menu's settings and exit are greyed and
// refuse. The program closed under it by the system saves nothing unasked and keeps the
// recording.
TEST_F(Recording, UnderTheSaveDialogOfAHiddenWindowNothingChangesTheRecordingOffered) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});  // the system's dialog, not the stand-in
  Form1->HotKeys.Register();
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  ASSERT_TRUE(RecordMoreThan(20000));
  Form1->Image5->OnClick(Form1->Image5);
  const HWND window = Form1->Handle();
  struct {
    HWND owner = nullptr;
    RECT place{};
    uintmax_t offered = 0, afterKeys = 0;
    bool recordingUnder = true, exitOffered = true, settingsOffered = true, closedByItem = true;
  } seen;
  bool closed = false;
  TTimer look(nullptr);
  look.SetInterval(50);
  look.OnTimer = [&](TObject*) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box) return;
    if (closed) {  // the dialog outlives the close: the user cancels it
      look.SetEnabled(false);
      PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    look.SetEnabled(false);
    seen.owner = GetWindow(box, GW_OWNER);
    GetWindowRect(box, &seen.place);
    seen.offered = SizeOf(Temp());
    for (WORD key : {VK_F11, VK_F10, VK_F4, VK_F12, VK_F11}) {
      player_test::PressHotKey(key);
      player_test::PumpUntil([] { return false; }, 150);
    }
    seen.recordingUnder = Player.RecordingActive() || Player.RecorderState() != rsIdle;
    Form1->PopupMenu1->OnPopup(Form1->PopupMenu1);
    seen.exitOffered = Form1->N4->Enabled();
    seen.settingsOffered = Form1->N9->Enabled();
    Form1->N4->OnClick(Form1->N4);
    seen.closedByItem = Application.Terminated();
    player_test::PumpUntil([] { return false; }, 300);
    seen.afterKeys = SizeOf(Temp());
    // The system closes the program (its session ends, another program asks it to).
    closed = true;
    look.SetEnabled(true);
    PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
  };
  look.SetEnabled(true);
  ASSERT_TRUE(player_test::ChooseFromTrayMenu(player_test::kTrayStop));
  ASSERT_TRUE(WaitFor([&] { return closed; }, 20000));
  RunToEnd();
  look.SetEnabled(false);

  EXPECT_EQ(seen.owner, window);
  EXPECT_TRUE(seen.place.left != 0 || seen.place.top != 0) << "the dialog sits in the corner";
  EXPECT_FALSE(seen.recordingUnder);
  EXPECT_FALSE(seen.exitOffered);
  EXPECT_FALSE(seen.settingsOffered);
  EXPECT_FALSE(seen.closedByItem);
  EXPECT_GT(seen.offered, 20000u);
  EXPECT_EQ(seen.afterKeys, seen.offered);
  EXPECT_EQ(SizeOf(Temp()), seen.offered) << "the recording offered is not kept";
  for (const auto& entry : fs::directory_iterator(PathOf(folder_.name())))
    EXPECT_NE(entry.path().extension(), ".mp3") << entry.path().filename() << " saved unasked";
}

// A recording ended by a stop (the stop button and its key are locked while it records; another
// station or closing stops it so) with the song history on: the history keeps the songs
// heard before it and after it, read from the file the player wrote; the window's word that the
// recording ended, which the label shows while the save dialog is up (when the history's timer
// ticks in the dialog's loop) and after it, is no song.
TEST_F(Recording, TheHistoryKeepsTheSongsAroundARecordingButNotItsEnd) {
  history_test::UserTimeFormat hoursMinutesSeconds;
  StartRecorder({{ToneUrl("live.mp3"), "Тест"}});
  Form1->Timer3->SetEnabled(false);  // ticked here, at the moments that matter
  const std::string log = folder_.file("radiolog.txt");
  const std::vector<std::string> before = player_test::ReadLines(log);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  auto tick = [] { Form1->Timer3->OnTimer(Form1->Timer3); };
  std::vector<std::string> heard = {label->Caption()};
  tick();
  ASSERT_TRUE(RecordMoreThan(8000));
  tick();
  dialog->WhileShown = [&] {
    EXPECT_EQ(label->Caption(), "Запись остановлена");
    tick();
  };
  dialog->Answer.reset();
  Player.Stop();
  dialog->WhileShown = nullptr;
  ASSERT_EQ(dialog->Shown, 1);
  EXPECT_FALSE(Player.RecordingActive());
  ASSERT_EQ(label->Caption(), "Запись остановлена");
  tick();

  statuses.clear();
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  heard.push_back(label->Caption());
  tick();
  EndPlayerQuietly();

  const std::vector<std::string> lines = player_test::ReadLines(log);
  ASSERT_EQ(lines.size(), before.size() + heard.size());
  for (size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(lines[before.size() + i].substr(8), " | Тест" + std::string(27, ' ') + " | " + heard[i]);
  for (const std::string& line : lines) EXPECT_EQ(line.find("Запись"), std::string::npos) << line;
}

// The dialog refuses a name holding "\/:*?"<>|" (or takes a part before "\" or "/" for a
// folder): the proposed name leaves them out.
TEST_F(Recording, TheProposedNameLeavesOutWhatNoFileNameHolds) {
  EXPECT_EQ(OfferedNameFor("AC/DC: Back? \"In\" <Black>*|\\ - 0:00"), "ACDC Back In Black");
}

// A recording with no title yet (none came, or the station sends none) is offered under its
// station's name, never under an empty one. The dialog opens in the program folder, then where
// this run last saved a recording: never where the system last saved for any program.
TEST_F(Recording, TheNameOfferedIsNeverEmptyAndTheFolderIsWhereThisRunLastSaved) {
  EXPECT_TRUE(PlayStation("live.mp3", "Тест: радио"));
  Player.ShowStatus("");
  ASSERT_TRUE(RecordMoreThan(8000));
  const std::string elsewhere = folder_.file("Записи");
  fs::create_directory(PathOf(elsewhere));
  dialog->Answer = Wide(elsewhere + "\\первая");
  Press();
  ASSERT_EQ(dialog->Shown, 1);
  EXPECT_EQ(dialog->OfferedName, "Тест радио");
  EXPECT_EQ(dialog->OfferedFolder, folder_.name());
  ExpectSaved(elsewhere + "\\первая.mp3", 8000);
  ASSERT_TRUE(WaitFor([&] { return Player.StreamPlays(); }));
  ASSERT_TRUE(RecordMoreThan(8000));
  dialog->Answer.reset();
  Press();
  ASSERT_EQ(dialog->Shown, 2);
  EXPECT_EQ(dialog->OfferedFolder, elsewhere + "\\");
  EndPlayerQuietly();
}

// The line of a recorded station goes silent for a while: the label shows the stall's buffer
// after the recording's prefix, the task bar with it, so that the user still sees a recording
// runs; the title comes back after the prefix when the sound does.
TEST_F(Recording, AStallDuringARecordingKeepsTheRecordingsPrefix) {
  ASSERT_TRUE(PlayStation("pause/150000.mp3?pause=6"));
  const std::string title = label->Caption();
  ASSERT_TRUE(RecordMoreThan(8000));
  ASSERT_EQ(label->Caption(), "Идёт запись: " + title);
  ASSERT_TRUE(WaitFor([&] { return label->Caption() != "Идёт запись: " + title; }, 30000));
  EXPECT_TRUE(label->Caption().starts_with("Идёт запись: Буферизация... ")) << label->Caption();
  EXPECT_EQ(Application.Title(), label->Caption());
  EXPECT_TRUE(WaitFor([&] { return label->Caption() == "Идёт запись: " + title; }, 30000))
      << label->Caption();
  dialog->Answer.reset();
  Press();
  EndPlayerQuietly();
}

// Some stations send titles of hundreds of characters: the system's save dialog takes no file
// name that long (under Wine it crashes the player), so the proposed name is its beginning.
TEST_F(Recording, AVeryLongTitleIsProposedCutToAFileNamesLength) {
  std::string title;
  while (title.size() < 600) title += "Очень длинное название ";
  EXPECT_EQ(OfferedNameFor(title), title.substr(0, 120));
}

// Closing the window while a recording runs must not drop it without a word: the save
// dialog comes first, as the record button's stop brings it.
TEST_F(Recording, ClosingWhileRecordingOffersToSaveTheRecording) {
  ASSERT_TRUE(PlayStation());
  Player.ShowStatus("Группа - Песня");
  ASSERT_TRUE(RecordMoreThan(20000));

  dialog->Answer = Wide(folder_.file("Запись"));
  Form1->Image4->OnClick(Form1->Image4);  // the close picture
  EXPECT_EQ(dialog->Shown, 1);
  EXPECT_EQ(dialog->OfferedName, "Группа - Песня");
  EXPECT_FALSE(Player.RecordingActive());
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  ExpectSaved(folder_.file("Запись.mp3"), 20000);
  RunToEnd();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Recording, ArmedBeforeTheStationConnectsItHoldsExactlyWhatTheServerSent) {
  // The server closes after 30000 bytes of sound: the recording waits for the station's
  // reconnect to go on, and the user stops and saves it meanwhile.
  StartRecorder({{ToneUrl("drop/30000.mp3"), "Обрыв"}});
  // Armed for the station's first download (the button offers recording only once a stream
  // plays): the recording then holds the server's bytes from the first.
  TRecorderTestAccess::Recorder().Arm();
  TRecorderTestAccess::SetRecordingActive(true);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsIdle; }));
  EXPECT_TRUE(Player.RecordingActive());

  dialog->Answer = Wide(folder_.file("drop"));
  Press();
  EXPECT_FALSE(Player.RecordingActive());
  std::string loop = StreamLoop();
  while (loop.size() < 30000) loop += loop;
  EXPECT_TRUE(ReadBytes(folder_.file("drop.mp3")) == loop.substr(0, 30000));
  EndPlayerQuietly();
}

// Play asked for while a recording runs connects the station anew: the recording ends there,
// told and offered at once, and the new stream plays unrecorded.
TEST_F(Recording, AStationConnectedAgainMeanwhileKeepsPlayingAndIsNotRecorded) {
  ASSERT_TRUE(PlayStation());
  ASSERT_TRUE(RecordMoreThan(8000));

  // The play button, its key and the tray menu's play are locked while recording: the connect
  // is the player's own, as play asks for it.
  const DWORD recorded = SharedAudio.ChannelHandle;
  statuses.clear();
  dialog->Answer = Wide(folder_.file("first"));
  Player.Connect();
  EXPECT_EQ(dialog->Shown, 1);
  EXPECT_FALSE(Player.RecordingActive());
  EXPECT_TRUE(IsStretchOfLoop(ReadBytes(folder_.file("first.mp3")), StreamLoop()));
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  efir::test::pumpFor(500);
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_FALSE(fs::exists(PathOf(Temp())));
  EXPECT_NE(SharedAudio.ChannelHandle, recorded);
  EXPECT_NE(audio::channelState(SharedAudio.ChannelHandle), audio::ChannelState::Stopped);
  EXPECT_NE(BASS_StreamGetFilePosition(SharedAudio.ChannelHandle, audio::PositionDownload),
            ~std::uint64_t{0});
  EndPlayerQuietly();
}

// Clicks the cell in column `col` of station N's row of the station list, as a user does.
void ClickListRow(int col, int N) {
  TDataGrid* list = Form1->DataGrid3;
  for (int row = 0; row < list->RowCount(); ++row) {
    if (list->GetCellText(0, row) != std::to_wstring(N)) continue;
    RECT cell{};
    list->GetCellRect(col, row, cell);
    efir::test::clickMouse(list->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    efir::test::pumpFor(100);
    return;
  }
  FAIL() << "no list row for station " << N;
}

// What the save dialog met: the recorded channel's and the current channel's state, what the
// media-player control was told last, the status, and the sound that reached the output
// over a second of the dialog.
struct UnderDialog {
  audio::ChannelState recorded, current;
  std::string mediaPlayer, status;
  double heard;

  // Reads it while the dialog shows; `secondsPlayed` tells the sound that reached the output.
  void Read(DWORD recordedChannel, const efir::FakeMediaPlayer& player, TRxLabel& label,
            const std::function<double()>& secondsPlayed) {
    recorded = audio::channelState(recordedChannel);
    current = audio::channelState(SharedAudio.ChannelHandle);
    mediaPlayer = player.Calls().empty() ? "" : player.Calls().back();
    status = label.Caption();
    const double before = secondsPlayed();
    Sleep(1000);
    heard = secondsPlayed() - before;
  }

  // Everything was stopped and silent, and the status said why.
  void ExpectSilence() const {
    EXPECT_EQ(recorded, audio::ChannelState::Stopped);
    EXPECT_EQ(current, audio::ChannelState::Stopped);
    EXPECT_EQ(mediaPlayer, "stop");
    EXPECT_EQ(status, "Запись остановлена");
    EXPECT_LT(heard, 0.2);
  }
};

// Whatever ends a recording while its station plays (the stop hot key, play from the tray's
// menu) stops the sound first: nothing is heard while the save dialog shows, a cancelled
// dialog keeps the recording's file, and the station then plays, unrecorded. Another station
// is not chosen meanwhile: the list's "Слушать" refuses it, as the tiles do.
TEST_F(Recording, EndedByAnotherChoiceTheRecordingIsOfferedInSilence) {
  player_test::WriteLines(folder_.file("Stations.txt"), {"1|Тест|поп", "2|Другая|поп"});
  StartRecorder({{ToneUrl("live.mp3"), "Тест"}, {KiloToneUrl("live.mp3"), "Другая"}});
  SetForegroundWindow(Form1->Handle());
  Form1->Image10->OnClick(Form1->Image10);
  // The list's first press after start-up plays nothing (its sort flag starts set).
  ClickListRow(0, 1);

  UnderDialog under{};
  DWORD recorded = 0;
  dialog->WhileShown = [&] { under.Read(recorded, *mediaPlayer, *label, [&] { return SecondsPlayed(); }); };

  struct Way {
    const char* name;
    std::function<void()> end;
    const char* playsAfter;  // the station then, none after a stop
  };
  const Way ways[] = {
      // The stop and play buttons, their keys and menu items may be locked while it records
      // (hotkeys_test): the player's own stop and connect, which they run.
      {"a stop", [] { Player.Stop(); }, nullptr},
      {"a connect again", [] { Player.Connect(); }, "Тест"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    statuses.clear();
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
    fs::remove(PathOf(Temp()));  // the file the last way kept
    ASSERT_TRUE(RecordMoreThan(8000));
    recorded = SharedAudio.ChannelHandle;
    mediaPlayer->ClearCalls();
    dialog->Shown = 0;
    dialog->Answer.reset();
    ClickListRow(2, 2);
    EXPECT_EQ(dialog->Shown, 0);
    EXPECT_TRUE(Player.RecordingActive());
    EXPECT_EQ(Form1->RxLabel6->Caption(), "Тест");
    EXPECT_EQ(SharedAudio.ChannelHandle, recorded);
    way.end();
    ASSERT_EQ(dialog->Shown, 1);
    under.ExpectSilence();

    EXPECT_FALSE(Player.RecordingActive());
    const std::string kept = ReadBytes(Temp());
    EXPECT_GT(kept.size(), 8000u);
    EXPECT_TRUE(IsStretchOfLoop(kept, StreamLoop()));
    if (!way.playsAfter) {
      efir::test::pumpFor(500);
      EXPECT_EQ(audio::channelState(SharedAudio.ChannelHandle), audio::ChannelState::Stopped);
      continue;
    }
    EXPECT_EQ(Form1->RxLabel6->Caption(), way.playsAfter);
    statuses.clear();
    ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
    EXPECT_NE(SharedAudio.ChannelHandle, recorded);
    EXPECT_TRUE(WaitFor([] {
      return audio::channelState(SharedAudio.ChannelHandle) == audio::ChannelState::Playing;
    }));
    efir::test::pumpFor(500);
    EXPECT_EQ(ReadBytes(Temp()), kept) << "the station chosen is not recorded";
  }
  dialog->WhileShown = nullptr;
  EndPlayerQuietly();
}

// The first `size` bytes of the looped fixture: what a server closing after `size` sends on
// every connection.
std::string LoopPrefix(const std::string& fixture, size_t size) {
  const std::string loop = ReadBytes(efir::test::fixturePath(fixture));
  std::string bytes;
  while (bytes.size() < size) bytes += loop;
  return bytes.substr(0, size);
}

std::uint64_t LittleEndian(const std::string& bytes, size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Where an ASF file's header puts things: its file properties object, the data object's own
// header and the packets after it, and their size.
struct AsfLayout {
  size_t properties = 0, data = 0, packetsStart = 0, packetBytes = 0;
};
AsfLayout LayoutOf(const std::string& asf) {
  AsfLayout layout;
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  layout.properties = asf.find(id);
  layout.data = static_cast<size_t>(LittleEndian(asf, 16, 8));
  layout.packetsStart = layout.data + 50;
  if (layout.properties < layout.data) layout.packetBytes = static_cast<size_t>(LittleEndian(asf, layout.properties + 92, 4));
  return layout;
}

// What the project's own decoder makes of a WMA file: its sound at 44.1 kHz.
playback_test::Sound DecodedWma(const std::string& file) {
  audio::FfmpegDecoder decoder(audio::FfmpegDecoder::Container::Asf, 44100);
  decoder.feed(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  decoder.endOfInput();
  std::vector<float> samples;
  decoder.readAll(samples);
  playback_test::Sound sound;
  for (float sample : samples) sound.samples.push_back(static_cast<std::int16_t>(std::lround(sample * 32767)));
  return sound;
}

// The median of a measure over the quarter seconds of the sound: a reconnect's pause or a
// loop's turn moves it little.
double MedianOfQuarters(const playback_test::Sound& sound, double (*measure)(const playback_test::Sound&, double)) {
  std::vector<double> values;
  for (double t = 0.25; t + 0.5 < sound.Seconds(); t += 0.25) values.push_back(measure(sound, t));
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}
double QuarterLevel(const playback_test::Sound& sound, double t) { return sound.Level(t, t + 0.25); }
double QuarterPitch(const playback_test::Sound& sound, double t) { return sound.Frequency(t, t + 0.25); }

// A WMA recording as a strict reader walks it: the stream's header stating the recording's own
// counts and time, then packets at the stated size, each beginning with the error correction
// flags the stream's packets begin with and each one of the stream's packets; and its sound,
// the tone, lasts as long as the header says. Gives the packets as their numbers in the stream.
std::vector<size_t> WalkedWmaRecording(const std::string& saved, const std::string& asf) {
  const AsfLayout layout = LayoutOf(asf);
  const size_t start = layout.packetsStart, packet = layout.packetBytes;
  EXPECT_GT(packet, 0u);
  EXPECT_GT(saved.size(), start);
  if (packet == 0 || saved.size() <= start) return {};
  EXPECT_EQ((saved.size() - start) % packet, 0u) << "a torn packet at the end";
  const size_t count = (saved.size() - start) / packet;
  const size_t p = layout.properties, data = layout.data;
  EXPECT_EQ(LittleEndian(saved, p + 40, 8), saved.size()) << "the file's bytes";
  EXPECT_EQ(LittleEndian(saved, p + 56, 8), count) << "its packets";
  EXPECT_EQ(LittleEndian(saved, data + 16, 8), 50 + count * packet) << "the data object's bytes";
  EXPECT_EQ(LittleEndian(saved, data + 40, 8), count) << "its packets";
  const std::uint64_t preroll = LittleEndian(asf, p + 80, 8);
  const std::uint64_t sendTicks = LittleEndian(saved, p + 72, 8);
  EXPECT_EQ(LittleEndian(saved, p + 64, 8), sendTicks + preroll * 10000) << "the play time";
  // The rest of the header is the stream's.
  std::string header = saved.substr(0, start), streamHeader = asf.substr(0, start);
  for (std::string* h : {&header, &streamHeader})
    for (size_t at : {p + 40, p + 56, p + 64, p + 72, data + 16, data + 40}) h->replace(at, 8, 8, '\0');
  EXPECT_EQ(header, streamHeader);

  std::vector<size_t> numbers;
  size_t runs = 0;
  for (size_t i = 0; i < count; ++i) {
    const std::string bytes = saved.substr(start + i * packet, packet);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x82\x00\x00", 3)) << "packet " << i;
    size_t number = 0;
    while (start + (number + 1) * packet <= asf.size() && asf.compare(start + number * packet, packet, bytes) != 0)
      ++number;
    EXPECT_LE(start + (number + 1) * packet, asf.size()) << "packet " << i << " is none of the stream's";
    if (numbers.empty() || number != numbers.back() + 1) ++runs;
    numbers.push_back(number);
  }
  // Each run of a connection loses at most a frame at its ends.
  const playback_test::Sound sound = DecodedWma(saved);
  EXPECT_NEAR(sound.Seconds(), static_cast<double>(sendTicks) / 1e7, 0.1 * static_cast<double>(runs));
  EXPECT_NEAR(MedianOfQuarters(sound, QuarterPitch), 440, 440 * 0.02);
  return numbers;
}

// The numbers from..to-1.
std::vector<size_t> Numbers(size_t from, size_t to) {
  std::vector<size_t> numbers;
  for (size_t n = from; n < to; ++n) numbers.push_back(n);
  return numbers;
}

// Servers that close every few seconds: the recording goes on in its file across the player's
// own reconnect, its bytes those the server sent before the drop and after it (MP3 and AAC from
// the new connection's first byte; WMA, whose header the file holds, from its first packet);
// the label says recording, then connecting, then recording again, and the title follows it.
TEST_F(Recording, ARecordingGoesOnAcrossTheStationsOwnReconnect) {
  struct Case {
    const char* path;
    const char* fixture;
    size_t sent;  // bytes a connection sends
  } cases[] = {
      {"drop/24000.mp3", "stream.mp3", 24000},
      {"drop/24000.aac", "tone.aac", 24000},
      {"live.wma", "tone.wma", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    statuses.clear();
    ASSERT_TRUE(PlayStation(c.path, "Обрыв"));
    Press();
    EXPECT_TRUE(label->Caption().starts_with("Идёт запись: ")) << label->Caption();
    EXPECT_EQ(Application.Title(), label->Caption());
    const size_t recordingFrom = statuses.size();
    ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
    // The recorded download has ended: the file holds what came before the drop, until the
    // reconnect goes on in it.
    ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsIdle; }));
    const uintmax_t beforeDrop = SizeOf(Temp());
    EXPECT_GT(beforeDrop, 4000u);
    EXPECT_TRUE(Player.RecordingActive());
    ASSERT_TRUE(WaitFor([&] { return Count(ssConnecting) == 2; }));
    ASSERT_TRUE(WaitFor([&] { return SizeOf(Temp()) > beforeDrop + 8000; }));
    ASSERT_TRUE(WaitFor([&] { return statuses.back().code == ssTitle; }));
    EXPECT_TRUE(label->Caption().starts_with("Идёт запись: ")) << label->Caption();
    EXPECT_EQ(Count(ssConnectFailed), 0);
    EXPECT_FALSE(Form1->sBitBtn2->Enabled());

    dialog->Answer = Wide(folder_.file("recorded"));
    Press();
    EXPECT_EQ(dialog->Shown, 1);
    const std::string saved = ReadBytes(folder_.file("recorded.mp3"));
    fs::remove(PathOf(folder_.file("recorded.mp3")));
    const std::string before = saved.substr(0, beforeDrop), after = saved.substr(beforeDrop);
    if (c.sent > 0) {
      const std::string connection = LoopPrefix(c.fixture, c.sent);
      EXPECT_TRUE(connection.ends_with(before)) << "what the first connection sent last";
      EXPECT_TRUE(connection.starts_with(after)) << "what the second sent first";
    } else {
      // The first connection's packets, to its last, then the second's from its first.
      const std::string asf = ReadBytes(efir::test::fixturePath(c.fixture));
      const AsfLayout layout = LayoutOf(asf);
      ASSERT_GT(before.size(), layout.packetsStart);
      const size_t first = (before.size() - layout.packetsStart) / layout.packetBytes;
      const size_t total = (asf.size() - layout.packetsStart) / layout.packetBytes;
      std::vector<size_t> expected = Numbers(total - first, total), second = Numbers(0, after.size() / layout.packetBytes);
      expected.insert(expected.end(), second.begin(), second.end());
      EXPECT_EQ(WalkedWmaRecording(saved, asf), expected);
    }
    std::vector<playback_test::Shown> shownSince(statuses.begin() + static_cast<std::ptrdiff_t>(recordingFrom),
                                                statuses.end());
    // Every status the reconnect shows stands after the recording's prefix.
    std::vector<std::string> steps;
    const std::string prefix = "Идёт запись: ";
    for (const playback_test::Shown& s : shownSince) {
      EXPECT_EQ(s.title, s.status);
      EXPECT_TRUE(s.status.starts_with(prefix)) << s.status;
      const std::string shown = s.status.substr(std::min(prefix.size(), s.status.size()));
      std::string step = shown.substr(0, shown.find(' '));
      if (step != "Подключение..." && step != "Буферизация...") step = "title";
      if (steps.empty() || steps.back() != step) steps.push_back(step);
    }
    while (!steps.empty() && steps.front() == "title") steps.erase(steps.begin());  // before the drop
    EXPECT_EQ(steps, (std::vector<std::string>{"Подключение...", "Буферизация...", "title"}));
    EndPlayerQuietly();
  }
}

// WMA stations whose packets come far faster than they play (the sound device taking them as
// fast), or at the pace of their sound while their send times state a clock twice as fast: the
// recording states the time of the sound it holds, as its decoder finds it in the file.
TEST_F(Recording, AWmaRecordingStatesTheTimeOfItsSoundHoweverItsPacketsCame) {
  const std::string asf = ReadBytes(efir::test::fixturePath("tone.wma"));
  const AsfLayout layout = LayoutOf(asf);
  ASSERT_GT(layout.packetBytes, 0u);
  const struct {
    const char* what;
    const char* path;
    bool unpaced;    // the sound taken as fast as it comes: the server alone sets the pace
    size_t packets;  // recorded at least: each holds about 0.37 s
  } cases[] = {
      {"forty times real time", "forged/340.wma?speed=40", true, 200},
      {"a clock twice as fast", "forged/60.wma?clock=2", false, 10},
      // Each line ends after 16 packets: the recording goes on across two reconnects, each
      // connection's clock starting again from nought.
      {"a clock three times as fast, closing every 16 packets", "forged/16.wma?clock=3", false, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetEnvironmentVariableA("EFIR_AUDIO_WAV_UNPACED", c.unpaced ? "1" : nullptr);
    statuses.clear();  // the title this station shows, not the last one's
    ASSERT_TRUE(PlayStation(c.path, "Ложь"));
    ASSERT_TRUE(RecordMoreThan(layout.packetsStart + c.packets * layout.packetBytes));
    dialog->Answer = Wide(folder_.file("forged"));
    Press();
    const std::string saved = ReadBytes(folder_.file("forged.mp3"));
    fs::remove(PathOf(folder_.file("forged.mp3")));
    ASSERT_GT(saved.size(), layout.packetsStart);
    const double stated = static_cast<double>(LittleEndian(saved, layout.properties + 72, 8)) / 1e7;
    const double decoded = DecodedWma(saved).Seconds();
    EXPECT_GT(decoded, 0.3 * static_cast<double>(c.packets));
    EXPECT_NEAR(stated, decoded, decoded * 0.03);
    EndPlayerQuietly();
  }
  SetEnvironmentVariableA("EFIR_AUDIO_WAV_UNPACED", nullptr);
}

// A WMA server that closes in the middle of a packet, connection after connection: each time
// the file keeps the packets that came whole, and the next connection's go on after them, from
// its first; so every packet stands where the packet size puts it, and the header states them.
TEST_F(Recording, AWmaRecordingAcrossDropsInTheMiddleOfAPacketKeepsWholePackets) {
  const std::string asf = ReadBytes(efir::test::fixturePath("tone.wma"));
  const AsfLayout layout = LayoutOf(asf);
  ASSERT_GT(layout.packetBytes, 1749u);
  const size_t sent = layout.packetsStart + 3 * layout.packetBytes + 1749;  // three packets and part of one
  StartRecorder({{ToneUrl("drop/" + std::to_string(sent) + ".wma"), "Обрыв"}});
  // Armed for the station's first download, as the button arms it once a stream plays.
  TRecorderTestAccess::Recorder().Arm();
  TRecorderTestAccess::SetRecordingActive(true);
  SelectStation(1);
  // The first connection's end: its whole packets, stated as nothing final yet (a broadcast's),
  // as the recording goes on.
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsIdle; }));
  EXPECT_TRUE(Player.RecordingActive());
  const std::string between = ReadBytes(Temp());
  const asf_test::Reading read = asf_test::Read(between);
  EXPECT_EQ(read.fault, "");
  EXPECT_TRUE(read.broadcast);
  EXPECT_EQ(between.size(), layout.packetsStart + 3 * layout.packetBytes);
  EXPECT_EQ(between.substr(layout.packetsStart), asf.substr(layout.packetsStart, 3 * layout.packetBytes));
  // Two drops, and the third connection's first packet whole.
  ASSERT_TRUE(WaitFor([&] {
    return Count(ssConnecting) >= 3 && Player.RecorderState() == rsWriting &&
           SizeOf(Temp()) >= layout.packetsStart + 7 * layout.packetBytes;
  }));
  EXPECT_EQ(Count(ssConnecting), 3);
  dialog->Answer = Wide(folder_.file("joined"));
  Press();
  ASSERT_EQ(dialog->Shown, 1);
  const std::vector<size_t> packets = WalkedWmaRecording(ReadBytes(folder_.file("joined.mp3")), asf);
  ASSERT_GE(packets.size(), 7u);
  std::vector<size_t> expected = {0, 1, 2, 0, 1, 2};
  for (size_t n = 0; n < packets.size() - 6; ++n) expected.push_back(n);
  EXPECT_EQ(packets, expected);
  EndPlayerQuietly();
}

// Where a recording cannot go on (the reconnect fails; the new stream's bytes cannot join the
// file), it ends there: the window says so at once, offers what was recorded, and the record
// button starts a new recording once a stream plays again (none after the failed reconnect).
TEST_F(Recording, ARecordingThatCannotGoOnEndsToldAndOffered) {
  // The WMA server closes in the middle of its seventh packet: the recording keeps six.
  const std::string asf = ReadBytes(efir::test::fixturePath("tone.wma"));
  const AsfLayout layout = LayoutOf(asf);
  const std::string tornWma = "drop/" + std::to_string(layout.packetsStart + 6 * layout.packetBytes + 1749) + ".wma";
  struct Case {
    std::string path;
    std::string nextAddress;  // where the station's reconnect goes
    bool plays;               // whether the station plays on
  } cases[] = {
      {"drop/24000.mp3", "http://127.0.0.1:1/dead.mp3", false},
      {tornWma, ToneUrl("live.mp3"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    statuses.clear();
    ASSERT_TRUE(PlayStation(c.path, "Обрыв"));
    ASSERT_TRUE(RecordMoreThan(4000));
    Player.RenameCurrentStation(c.nextAddress, Player.StationName());
    dialog->Answer = Wide(folder_.file("recorded"));
    ASSERT_TRUE(WaitFor([&] { return dialog->Shown == 1; }));
    EXPECT_FALSE(Player.RecordingActive());
    EXPECT_EQ(Player.RecorderState(), rsIdle);
    // Said at once; a station that plays on goes on to buffer its new stream.
    EXPECT_NE(std::find(label->Captions.begin(), label->Captions.end(), "Запись остановлена"), label->Captions.end());
    EXPECT_EQ(Application.Title(), label->Caption());
    const std::string saved = ReadBytes(folder_.file("recorded.mp3"));
    fs::remove(PathOf(folder_.file("recorded.mp3")));
    EXPECT_GT(saved.size(), 4000u);
    if (c.path.ends_with(".wma")) {
      const std::vector<size_t> packets = WalkedWmaRecording(saved, asf);
      ASSERT_FALSE(packets.empty());
      EXPECT_EQ(packets, Numbers(packets.front(), 6));
    }
    EXPECT_FALSE(fs::exists(PathOf(Temp())));
    if (c.plays) {
      ASSERT_TRUE(WaitFor([&] { return statuses.back().code == ssTitle; }));
      EXPECT_EQ(label->Caption(), "Artist - \"Song\"");
      EXPECT_FALSE(fs::exists(PathOf(Temp()))) << "the new stream is not recorded";
    }
    EXPECT_TRUE(Form1->sBitBtn2->Enabled());
    EXPECT_EQ(Form1->sBitBtn1->Enabled(), c.plays);
    Press();
    EXPECT_EQ(Player.RecordingActive(), c.plays);
    dialog->Answer.reset();
    if (c.plays) Press();
    EndPlayerQuietly();
  }
}

// The proxy of proxy.txt carries the station, then answers no more (nothing listens at its
// port when the station's server drops the line and the player connects again): the status
// names the proxy, after the recording's prefix while a recording runs; the recording, which
// cannot go on, is told ended and offered.
TEST_F(Recording, AProxyThatDiesMidPlayIsNamedAndTheRecordingOffered) {
  const std::string liveProxy = "127.0.0.1:" + std::string(std::getenv("EFIR_STREAM_PORT"));
  for (bool recording : {false, true}) {
    SCOPED_TRACE(recording ? "recording" : "playing");
    player_test::WriteLines(folder_.file("proxy.txt"), {liveProxy});
    statuses.clear();
    ASSERT_TRUE(PlayStation("drop/24000.mp3", "Через прокси"));
    if (recording) {
      ASSERT_TRUE(RecordMoreThan(4000));
    }
    label->Captions.clear();
    BASS_SetConfigPtr(audio::ConfigNetProxy, "127.0.0.1:1");
    dialog->Answer = Wide(folder_.file("recorded"));
    ASSERT_TRUE(WaitFor([&] { return Count(ssConnectFailed) == 1; }));
    const std::string told = std::string(recording ? "Идёт запись: " : "") + "Нет сигнала: прокси не отвечает";
    EXPECT_NE(std::find(label->Captions.begin(), label->Captions.end(), told), label->Captions.end())
        << testing::PrintToString(label->Captions);
    for (const std::string& caption : label->Captions) {
      if (recording && caption != "Запись остановлена") {
        EXPECT_TRUE(caption.starts_with("Идёт запись: ")) << caption;
      }
    }
    if (recording) {
      ASSERT_TRUE(WaitFor([&] { return dialog->Shown == 1; }));
      EXPECT_GT(SizeOf(folder_.file("recorded.mp3")), 4000u);
      EXPECT_FALSE(Player.RecordingActive());
    } else {
      EXPECT_EQ(label->Caption(), told);
      EXPECT_EQ(Application.Title(), told);
    }
    EXPECT_TRUE(Form1->sBitBtn2->Enabled());
    EndPlayerQuietly();
    BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
    fs::remove(PathOf(folder_.file("recorded.mp3")));
  }
  fs::remove(PathOf(folder_.file("proxy.txt")));
}

TEST_F(Recording, CancelOrAFailedCopyKeepsTheRecording) {
  ASSERT_TRUE(PlayStation());
  ASSERT_TRUE(RecordMoreThan(8000));
  dialog->Answer.reset();
  statuses.clear();
  Press();
  EXPECT_EQ(dialog->Shown, 1);
  EXPECT_FALSE(Player.RecordingActive());
  EXPECT_TRUE(IsStretchOfLoop(ReadBytes(Temp()), StreamLoop()));

  // A folder that does not exist: reported, and the recording stays.
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  Press();
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  ASSERT_TRUE(WaitFor([&] { return SizeOf(Temp()) > 8000; }));
  dialog->Answer = Wide(folder_.file("no such folder\\x"));
  Press();
  ASSERT_EQ(shown.size(), 1u);
  const std::string told = "Запись не сохранена в файл " + folder_.file("no such folder\\x.mp3");
  EXPECT_TRUE(shown[0].starts_with(told + ". ")) << shown[0];
  EXPECT_TRUE(IsStretchOfLoop(ReadBytes(Temp()), StreamLoop()));
  shown.clear();
  EndPlayerQuietly();
}

// The save dialog answers in Unicode: a folder and a name Windows-1251 cannot hold take the
// recording all the same, and nothing stays behind.
TEST_F(Recording, ARecordingIsSavedIntoAFolderAndANameOutsideTheCodePage) {
  const fs::path folder = PathOf(folder_.name()) / L"\u7535\u53F0\U0001F3B5";
  fs::create_directory(folder);
  ASSERT_TRUE(PlayStation());
  ASSERT_TRUE(RecordMoreThan(8000));
  dialog->Answer = (folder / L"\u5F55\u97F3 \u263A").wstring();
  Press();
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_FALSE(fs::exists(PathOf(Temp())));
  std::ifstream in(folder / L"\u5F55\u97F3 \u263A.mp3", std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_GT(saved.size(), 8000u);
  EXPECT_TRUE(IsStretchOfLoop(saved, StreamLoop()));
  in.close();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A folder outside the code page that is not there: told, and no file made anywhere. The
  // station connects again after the save: record is offered once it plays.
  ASSERT_TRUE(WaitFor([&] { return Form1->sBitBtn1->Enabled(); }));
  ASSERT_TRUE(RecordMoreThan(8000));
  dialog->Answer = (folder / L"\u65E0" / L"x").wstring();
  Press();
  ASSERT_EQ(shown.size(), 1u);
  const std::string told = "Запись не сохранена в файл " + efir::text::toAnsi(*dialog->Answer + L".mp3");
  EXPECT_TRUE(shown[0].starts_with(told + ". ")) << shown[0];
  EXPECT_TRUE(IsStretchOfLoop(ReadBytes(Temp()), StreamLoop()));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  shown.clear();
  EndPlayerQuietly();
}

TEST_F(Recording, NothingRecordedOffersNothingToSave) {
  // A recording armed on a stream that then stops before its first block (the stream stopped
  // under it): the stopped stream's last download call starts nothing, and an older
  // recording's file is not offered under the new name.
  ASSERT_TRUE(PlayStation());
  Form1->sBitBtn3->OnClick(Form1->sBitBtn3);
  player_test::WriteLines(Temp(), {"older"});
  TRecorderTestAccess::Recorder().Arm();
  TRecorderTestAccess::SetRecordingActive(true);
  efir::test::pumpFor(300);
  EXPECT_EQ(Player.RecorderState(), rsArmed);
  statuses.clear();
  Press();
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_EQ(dialog->Shown, 0);
  EXPECT_EQ(ReadBytes(Temp()), "older\r\n");
  // The station plays again all the same.
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  EndPlayerQuietly();
}

TEST_F(Recording, AacAndWmaStationsPlayThroughTheBandsShowTheirTitleAndRecordFilesThatPlay) {
  struct Case {
    const char* path;
    const char* fixture;  // what the server sends: in a loop, or once for WMA
    std::string title;
  } cases[] = {
      {"live.mp3?metaint=1000", "stream.mp3", "Artist - \"Song\""},  // the level to match
      {"live.aac?metaint=1000", "tone.aac", "Artist - \"Song\""},
      {"live.wma", "tone.wma", "Группа - Песня"},  // from the file's own tags
  };
  // Every band at -15 dB: the sound is the tone through the player's equalizer, which
  // lowers it at 440 Hz too (to about two thirds).
  std::array<int, 10> bands;
  bands.fill(30);
  std::vector<double> levels;
  for (const Case& c : cases) {
    statuses.clear();
    StartRecorder({{ToneUrl(c.path), "Станция"}}, 100, 1, bands);
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] {
      return std::any_of(statuses.begin(), statuses.end(),
                         [&](const playback_test::Shown& s) { return s.code == ssTitle && s.status == c.title; });
    })) << c.path;

    Press();
    ASSERT_TRUE(WaitFor([&] { return SizeOf(Temp()) > 12000; })) << c.path;
    dialog->Answer = Wide(folder_.file("recorded"));
    Press();
    // Under the name the user gave and ".mp3", whatever they are: MP3 and AAC as the station's
    // own bytes; WMA with the stream's header first, so that it plays.
    const std::string saved = ReadBytes(folder_.file("recorded.mp3"));
    const std::string sent = ReadBytes(efir::test::fixturePath(c.fixture));
    // A WMA recording keeps its whole packets only: up to one less than its file held.
    EXPECT_GT(saved.size(), 8000u) << c.path;
    if (std::string_view(c.path).ends_with(".wma")) {
      const std::vector<size_t> packets = WalkedWmaRecording(saved, sent);
      ASSERT_FALSE(packets.empty());
      EXPECT_GT(packets.front(), 0u) << "the recording started with the stream";
      EXPECT_EQ(packets, Numbers(packets.front(), packets.front() + packets.size()));
      EXPECT_GT(DecodedWma(saved).Seconds(), 1.0);
    } else {
      EXPECT_TRUE(IsStretchOfLoop(saved, sent)) << c.path;
    }
    fs::remove(PathOf(folder_.file("recorded.mp3")));

    ASSERT_TRUE(WaitFor([&] { return statuses.back().code == ssTitle; })) << c.path;
    efir::test::pumpFor(1000);
    playback_test::Sound sound = EndPlayer();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_NEAR(MedianOfQuarters(sound, QuarterPitch), 440, 440 * 0.02) << c.path;
    levels.push_back(MedianOfQuarters(sound, QuarterLevel));
  }
  EXPECT_LT(levels[0], 0.8 * 12000 / std::sqrt(2.0));
  EXPECT_NEAR(levels[1], levels[0], levels[0] * 0.1);
  EXPECT_NEAR(levels[2], levels[0], levels[0] * 0.1);
}

// Served at real time and played as a sound device plays them, AAC and WMA stations keep their
// title on the status label while the sound goes on, and a recording keeps its label: no
// buffering shows while nothing stalls. The WMA station sends its four seconds once.
TEST_F(Recording, AacAndWmaStationsAtRealTimeKeepTheirTitleAndTheRecordingItsLabel) {
  for (const char* path : {"live.aac?metaint=1000", "live.wma"}) {
    SCOPED_TRACE(path);
    statuses.clear();
    ASSERT_TRUE(PlayStation(path, "Станция"));
    const size_t playing = label->Captions.size() - 1;
    efir::test::pumpFor(1500);
    const size_t recording = label->Captions.size();
    Press();
    // Until the server closes and the station connects again, or for three seconds.
    efir::test::pumpFor(3000, [&] { return Count(ssConnecting) > 1; });
    const std::vector<std::string> captions = label->Captions;
    dialog->Answer.reset();
    Press();
    EndPlayer();
    const auto first = captions.begin() + static_cast<std::ptrdiff_t>(playing);
    const auto ended = std::find(first, captions.end(), "Подключение...");
    ASSERT_GT(ended - first, static_cast<std::ptrdiff_t>(recording - playing));
    for (auto caption = first; caption != ended; ++caption) {
      EXPECT_FALSE(caption->starts_with("Буферизация")) << *caption;
      if (caption - captions.begin() >= static_cast<std::ptrdiff_t>(recording)) {
        EXPECT_TRUE(caption->starts_with("Идёт запись: ")) << *caption;
      }
    }
  }
}

// Recording needs a stream that plays: while a station connects (a server that never answers),
// while it fills its buffer (a line that stays silent) and once its connect has failed, the
// record button takes no clicks, and neither its key nor its handler arms a recording; the
// label goes on saying what the station does. Once the next station plays, a click on the
// button records it under its title, and the next click offers it under that name.
TEST_F(Recording, RecordIsOfferedOnlyWhileAStreamPlays) {
  auto silent = std::make_unique<efir::test::SilentServer>();
  ASSERT_TRUE(silent->ok());
  StartRecorder({{silent->url("live.mp3"), "Молчание"},
                 {ToneUrl("stall/3000.mp3"), "Тишина"},
                 {"http://127.0.0.1:1/dead.mp3", "Нет такой"},
                 {ToneUrl("live.mp3"), "Тест"}});
  const struct {
    int station;
    const char* shows;
  } cases[] = {{1, "Подключение..."}, {2, "Буферизация... "}, {3, "Нет сигнала"}};
  for (const auto& c : cases) {
    SelectStation(c.station);
    ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with(c.shows); })) << c.station;
    EXPECT_FALSE(Form1->sBitBtn1->Enabled()) << c.station;
    SendMessageW(Form1->Handle(), WM_HOTKEY, hkRecord, 0);
    Press();
    EXPECT_FALSE(Player.RecordingActive()) << c.station;
    EXPECT_EQ(Player.RecorderState(), rsIdle) << c.station;
    EXPECT_TRUE(label->Caption().starts_with(c.shows)) << label->Caption();
  }

  SelectStation(4);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  ASSERT_TRUE(Form1->sBitBtn1->Enabled());
  SetForegroundWindow(Form1->Handle());
  const POINT button = Form1->sBitBtn1->ClientToScreen(
      {Form1->sBitBtn1->Width() / 2, Form1->sBitBtn1->Height() / 2});
  efir::test::clickMouse(button);
  ASSERT_TRUE(WaitFor([&] { return Player.RecordingActive(); }, 2000));
  EXPECT_EQ(label->Caption(), "Идёт запись: Artist - \"Song\"");
  ASSERT_TRUE(WaitFor([&] { return SizeOf(Temp()) > 8000; }));
  dialog->Answer.reset();
  efir::test::clickMouse(button);
  ASSERT_TRUE(WaitFor([&] { return dialog->Shown == 1; }, 3000));
  EXPECT_EQ(dialog->OfferedName, "Artist - Song");
  EndPlayerQuietly();
}

// A stall's buffer covers the title for a while: a recording started then is named after the
// title, and its label shows the title after its prefix, not the buffer.
TEST_F(Recording, ARecordingStartedDuringAStallTakesTheTitleNotTheBuffer) {
  StartRecorder({{ToneUrl("stall/40000.mp3?speed=4&metaint=1000"), "Тишина"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return label->Caption() == "Artist - \"Song\""; }));
  ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with("Буферизация... "); }, 10000))
      << label->Caption();
  // What the label showed last before the stall covered it.
  auto before = std::find_if(label->Captions.rbegin(), label->Captions.rend(),
                             [](const std::string& c) { return !c.starts_with("Буферизация"); });
  ASSERT_NE(before, label->Captions.rend());
  const std::string title = *before;
  ASSERT_TRUE(Form1->sBitBtn1->Enabled());
  SendMessageW(Form1->Handle(), WM_HOTKEY, hkRecord, 0);
  ASSERT_TRUE(Player.RecordingActive());
  EXPECT_EQ(label->Caption(), "Идёт запись: " + title);
  std::string named = title;
  std::erase(named, '"');
  // No title to name it after: the station's name.
  EXPECT_EQ(Player.RecordingTitle(), named.empty() ? "Тишина" : named);
  EndPlayerQuietly();
}

TEST_F(Recording, TheMediaPlayerModeIsNotRecorded) {
  StartRecorder({{"http://radio.example/stream.asx", "Через плеер", "1"}});
  SelectStation(1);
  EXPECT_EQ(AnswerMessageBox([&] { Press(); }), "Отключите режим WMP.");
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_FALSE(Player.RecordingActive());
  EndPlayerQuietly();
}

}  // namespace
