// A connect as the main window shows it: connecting, the pre-buffer's percents and the track
// title, each title case of the stream's metadata and stations that send none, a dead address,
// a dropped stream, connects that overlap, a connect to a server that never answers left for
// another station (clicked on a tile or a list row) or stopped, and a title too long for the
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "audio/audio.h"
#include "grid/columns/column_kinds.h"
#include "player/windows/hotkeys.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "grid/control/data_grid.h"
#include "net/http_client.h"
#include "player/streams/shared_audio.h"
#include "player/tests/hotkeys_fixture.h"
#include "player/tests/playback_fixture.h"
#include "player/tests/recorder_test_access.h"
#include "tests/support/silent_server.h"
#include "tests/support/window.h"

namespace {

using playback_test::PlaybackTest;
using playback_test::ToneUrl;

using Playback = PlaybackTest;

TEST_F(Playback, ConnectShowsConnectingThenBufferingThenTheTitle) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));

  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses.front().code, ssConnecting);
  EXPECT_EQ(statuses.front().status, "Подключение...");
  EXPECT_EQ(statuses.front().title, "Подключение...");
  EXPECT_FALSE(statuses.front().playEnabled);
  int last = -1;
  for (size_t i = 1; i + 1 < statuses.size(); ++i) {
    const auto& s = statuses[i];
    ASSERT_EQ(s.code, ssBuffering) << i;
    int percent = 0;
    ASSERT_EQ(std::sscanf(s.status.c_str(), "Буферизация... %d%%", &percent), 1) << s.status;
    EXPECT_GE(percent, last);
    last = percent;
    EXPECT_EQ(s.title, s.status);
    EXPECT_FALSE(s.playEnabled);
  }
  EXPECT_GT(last, 75);
  EXPECT_EQ(statuses.back().code, ssTitle);
  EXPECT_EQ(statuses.back().status, "Artist - \"Song\"");
  EXPECT_EQ(statuses.back().title, "Artist - \"Song\"");
  EXPECT_TRUE(statuses.back().playEnabled);
  EXPECT_TRUE(Form1->NxGraphicColumn1->Enabled());
  EXPECT_TRUE(Form1->NxGraphicColumn10->Enabled());
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Playback, TitlesShowAsTheirMetadataCasesSay) {
  // The server sends, in turn: quotes then a StreamUrl; a title holding ";" and quotes; a UTF-8
  // and a Windows-1251 title; a title with the word "status".
  StartPlayer({{ToneUrl("live.mp3?metaint=1000&speed=4"), "Тест"}});
  SelectStation(1);
  const std::string station = "Тест";
  struct Case {
    std::string status;
    std::string title;
  };
  const Case expected[] = {
      {"Artist - \"Song\"", "Artist - \"Song\""},
      {"Artist - Song; two 'quoted'", "Artist - Song; two 'quoted'"},
      {"Группа - Песня", "Группа - Песня"},  // from either encoding
      {"", station},
  };
  auto seen = [&](const Case& c) {
    for (const auto& s : statuses)
      if (s.code == ssTitle && s.status == c.status && s.title == c.title) return true;
    return false;
  };
  // The song history takes the title as the status label shows it.
  ASSERT_TRUE(WaitFor([&] { return label->Caption() == expected[1].status; }));
  Form1->Timer3->OnTimer(Form1->Timer3);
  ASSERT_TRUE(WaitFor([&] { return std::all_of(std::begin(expected), std::end(expected), seen); }))
      << statuses.size();
  // Nothing else: the UTF-8 title never shows undecoded, the Windows-1251 one never garbled.
  for (const auto& s : statuses) {
    if (s.code != ssTitle) continue;
    EXPECT_TRUE(std::any_of(std::begin(expected), std::end(expected),
                            [&](const Case& c) { return c.status == s.status; }))
        << s.status;
  }
  EndPlayer();
  const auto log = player_test::ReadLines(folder_.file("radiolog.txt"));
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.ends_with(" | " + expected[1].status);
  }));
}

// Titles as some servers send them, through the window and into the song history: character
// references decoded, the title field after another field; and stations that send no title,
// which show what an empty title shows once the sound plays, not their buffering.
TEST_F(Playback, TitlesShowAsServersSendThem) {
  const std::string station = "Станция";
  struct Case {
    const char* path;
    std::string status;
  } cases[] = {
      {"live.mp3?metaint=1000&speed=4&titles=references", "Звезда & \"Луна\" №1 &#1047; &copy;"},
      {"live.mp3?metaint=1000&speed=4&titles=url-first", "After the address"},
      {"live.mp3?metaint=0&speed=4", ""},  // no metadata in the stream
      {"http.mp3?chunked=1&speed=4", ""},
      {"live.mp3?metaint=1000&speed=4&titles=untitled", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    statuses.clear();
    StartPlayer({{ToneUrl(c.path), station}});
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] {
      return !statuses.empty() && statuses.back().code == ssTitle && statuses.back().status == c.status;
    })) << label->Caption();
    EXPECT_EQ(statuses.back().title, c.status.empty() ? station : c.status);
    EXPECT_TRUE(statuses.back().playEnabled);
    efir::test::pumpFor(1500);
    EXPECT_EQ(label->Caption(), c.status) << "while the sound plays";
    Form1->Timer3->OnTimer(Form1->Timer3);
    EndPlayer();
    EXPECT_TRUE(shown.empty()) << shown.front();
    if (c.status.empty()) continue;
    // The history leaves out "&", as it does from any title.
    const std::string logged = efir::ReplaceAll(c.status, "&", "");
    const auto log = player_test::ReadLines(folder_.file("radiolog.txt"));
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
      return line.ends_with(" | " + logged);
    })) << logged;
  }
}

TEST_F(Playback, DeadAddressEndsInNoSignalAndTheNextConnectPlaysWithTheSettings) {
  StartPlayer({{"http://127.0.0.1:1/dead.mp3", "Нет такой"}, {ToneUrl("agent.mp3"), "Агент"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnectFailed) > 0; }));
  EXPECT_EQ(label->Captions,
            (std::vector<std::string>{"Подключение...", "Остановлено", "Нет сигнала"}));
  EXPECT_EQ(statuses.back().title, "Нет сигнала");
  EXPECT_TRUE(statuses.back().playEnabled);

  // The audio library was started anew with the player's network settings: the next station
  // plays, and its server saw the player's user agent (whose ";"s the title keeps).
  SelectStation(2);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  EXPECT_EQ(statuses.back().status,
            "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US) AppleWebKit/534.10 (KHTML, like Gecko) "
            "Chrome/8.0.552.215 Safari/534.10");
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// proxy.txt names a proxy nothing answers at: every station fails, and the status says it is
// the proxy rather than the station; the next station reads so too, and the song history logs
// it as the failed connect it is. A proxy that answers (the loopback station serves requests
// for absolute addresses) and refuses a station, or the tunnel to a secure one, leaves the
// station's plain "Нет сигнала". A proxy whose name resolves nowhere is one that cannot answer.
TEST_F(Playback, AProxyThatDoesNotAnswerIsNamedInTheStatus) {
  const std::string port = std::getenv("EFIR_STREAM_PORT");
  const std::string liveProxy = "127.0.0.1:" + port;
  const std::string noProxy = "Нет сигнала: прокси не отвечает";
  const struct {
    std::string proxy;
    std::string station;  // the first; the second the loopback station has not
    std::string status;   // of every station
  } cases[] = {{"127.0.0.1:1", ToneUrl("live.mp3"), noProxy},
               {"proxy.invalid:3128", ToneUrl("live.mp3"), noProxy},
               {liveProxy, ToneUrl("no-such-path.mp3"), "Нет сигнала"},
               {liveProxy, "https://127.0.0.1:" + port + "/live.mp3", "Нет сигнала"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proxy + " " + c.station);
    player_test::WriteLines(folder_.file("proxy.txt"), {c.proxy});
    StartPlayer({{c.station, "Первая"}, {ToneUrl("also-none.mp3"), "Вторая"}});
    Form1->Timer3->SetEnabled(false);
    const std::vector<std::string> logBefore = player_test::ReadLines(folder_.file("radiolog.txt"));
    for (int station : {1, 2}) {
      label->Captions.clear();
      const int failed = Count(ssConnectFailed);
      SelectStation(station);
      ASSERT_TRUE(WaitFor([&] { return Count(ssConnectFailed) > failed; }));
      std::erase(label->Captions, "");  // the choice of a station empties the label first
      EXPECT_EQ(label->Captions, (std::vector<std::string>{"Подключение...", "Остановлено", c.status}));
      EXPECT_EQ(statuses.back().title, c.status);
      EXPECT_TRUE(statuses.back().playEnabled);
    }
    Form1->Timer3->OnTimer(Form1->Timer3);
    EndPlayer();
    EXPECT_TRUE(shown.empty()) << shown.front();
    const std::vector<std::string> log = player_test::ReadLines(folder_.file("radiolog.txt"));
    ASSERT_EQ(log.size(), logBefore.size() + 1);
    EXPECT_TRUE(log.back().ends_with(" | Вторая" + std::string(25, ' ') + " | " + c.status)) << log.back();
    std::filesystem::remove(folder_.file("proxy.txt"));
  }
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
}

// A proxy's password may hold any printable character but the blank, '@' and ':' among them:
// the proxy's server is what follows the last '@'. The station's own name resolves nowhere, so
// only the proxy (the loopback station, which serves absolute addresses and titles them with
// the login it was given) can carry it.
TEST_F(Playback, AProxysPasswordMayHoldAnAtSign) {
  const std::string port = std::getenv("EFIR_STREAM_PORT");
  const struct {
    std::string proxy, login;
  } cases[] = {{"user:p@ss@127.0.0.1:" + port, "user:p@ss"}, {"http://us:pa:s@s@127.0.0.1:" + port, "us:pa:s@s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proxy);
    player_test::WriteLines(folder_.file("proxy.txt"), {c.proxy});
    statuses.clear();
    StartPlayer({{"http://radio.invalid:8000/live.mp3", "Через прокси"}});
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] { return HasTitle() || Count(ssConnectFailed) > 0; }));
    EXPECT_EQ(label->Caption(), "via proxy as " + c.login);
    EndPlayer();
    EXPECT_TRUE(shown.empty()) << shown.front();
    std::filesystem::remove(folder_.file("proxy.txt"));
  }
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
}

// A click on the play button gives it the focus, and the connect that follows disables it:
// the volume keys must go on reaching the player all the same.
TEST_F(Playback, VolumeKeysGoOnWorkingAfterAClickOnThePlayButton) {
  StartPlayer({{"http://127.0.0.1:1/dead.mp3", "Нет такой"}}, 40);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnectFailed) == 1; }));
  SetForegroundWindow(Form1->Handle());
  ASSERT_TRUE(player_test::PumpUntil([] { return Form1->sBitBtn2->Enabled(); }));
  efir::test::clickMouse(Form1->sBitBtn2->ClientToScreen({18, 14}));
  ASSERT_TRUE(player_test::PumpUntil([&] { return Count(ssConnectFailed) == 2; }, 20000));
  ASSERT_EQ(Form1->sTrackBar1->Position(), 40);

  efir::test::pressKey(VK_UP);
  EXPECT_TRUE(player_test::PumpUntil([] { return Form1->sTrackBar1->Position() == 41; }));
  efir::test::pressKey(VK_DOWN, true);
  EXPECT_TRUE(player_test::PumpUntil([] { return Form1->sTrackBar1->Position() == 31; }));
  EXPECT_EQ(Form1->RxLabel5->Caption(), "31");
}

TEST_F(Playback, DroppedStreamConnectsAgain) {
  StartPlayer({{ToneUrl("drop/24000.mp3?speed=4"), "Обрыв"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnecting) >= 2 && statuses.back().code == ssTitle; }))
      << statuses.size();
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// How many requests the stream server has had for `path`.
int Served(const std::string& path) {
  efir::HttpClient http;
  return std::stoi(http.Get(ToneUrl("served/" + path)));
}

// A server that sends a few KB and closes: the player asks it again after a pause that grows
// with each such stream (a second, doubled each time), not several times a second; while it
// waits the label says there is no signal, the title follows, and a click on play connects at
// once.
TEST_F(Playback, AServerThatClosesAtOnceIsAskedAgainAfterLongerAndLongerPauses) {
  const std::string path = "drop/4000.mp3";
  StartPlayer({{ToneUrl(path), "Обрыв"}});
  const int before = Served(path);
  SelectStation(1);
  efir::test::pumpFor(8000);
  // Half a second of sound a stream: at once again would be a dozen requests; with the pauses
  // at 0 s, after 1 s, 2 s and 4 s more.
  const int asked = Served(path) - before;
  EXPECT_GE(asked, 2);
  EXPECT_LE(asked, 5);
  for (const playback_test::Shown& s : statuses) EXPECT_EQ(s.title, s.status);

  // Within a pause of 8 s the user clicks play: it connects now, and the pauses begin anew.
  ASSERT_TRUE(WaitFor([&] { return Player.NextReconnectPauseMs() >= 16000; }));
  EXPECT_EQ(label->Caption(), "Нет сигнала");
  EXPECT_EQ(Application.Title(), "Нет сигнала");
  ASSERT_TRUE(Form1->sBitBtn2->Enabled());
  const int waiting = Served(path);
  SetForegroundWindow(Form1->Handle());
  efir::test::clickMouse(Form1->sBitBtn2->ClientToScreen({18, 14}));
  EXPECT_TRUE(WaitFor([&] { return Served(path) > waiting; }, 4000));
  EXPECT_LE(Player.NextReconnectPauseMs(), 2000u);
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A WMA whose sound stops while its server goes on sending (bytes its decoder makes nothing
// of) shows as a stall: the label shows the buffer, the title follows; silent for the network
// time-out (here 3 s), it is connected again as a silent line is.
TEST_F(Playback, AStreamWhoseDataGivesNoSoundShowsAStallAndConnectsAgain) {
  const std::string path = "hostile/silent.wma";
  StartPlayer({{ToneUrl(path), "Тишина"}});
  BASS_SetConfig(audio::ConfigNetTimeout, 3000);
  const int before = Served(path);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  EXPECT_EQ(label->Caption(), "Группа - Песня");
  EXPECT_EQ(Application.Title(), "Группа - Песня");
  ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with("Буферизация... "); }, 15000))
      << label->Caption();
  EXPECT_EQ(Application.Title(), label->Caption());
  EXPECT_EQ(Count(ssConnecting), 1);
  EXPECT_EQ(Served(path) - before, 1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnecting) == 2; }, 15000));
  EXPECT_TRUE(WaitFor([&] { return Served(path) - before == 2; }, 5000));
  ASSERT_TRUE(WaitFor([&] { return statuses.back().code == ssTitle; }));
  EXPECT_EQ(label->Caption(), "Группа - Песня");
  EXPECT_EQ(Application.Title(), "Группа - Песня");
  EndPlayer();
  BASS_SetConfig(audio::ConfigNetTimeout, 17000);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// Runs `action` when the next failed connect reaches the main window, before the window
// handles it: a click the user makes just then.
class OnFailure {
 public:
  explicit OnFailure(std::function<void()> action) {
    action_ = std::move(action);
    before_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Form1->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Hook)));
  }

 private:
  static LRESULT CALLBACK Hook(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_STATION_STATUS && wp == ssConnectFailed && action_) std::exchange(action_, nullptr)();
    return CallWindowProcW(before_, window, msg, wp, lp);
  }
  static inline std::function<void()> action_;
  static inline WNDPROC before_ = nullptr;
};

// The server was down and is back: a click on play while the failure of the connect before it
// is on its way to the window wins. The overtaken failure shows nothing and resets nothing; the
// station plays.
TEST_F(Playback, AClickWhileAFailedConnectIsReportedWins) {
  StartPlayer({{"http://127.0.0.1:1/dead.mp3", "Сервер"}});
  size_t clicked = 0;
  OnFailure click([&] {
    Player.RenameCurrentStation(ToneUrl("live.mp3"), Player.StationName());
    clicked = label->Captions.size();
    Player.Connect();  // what the play button does
  });
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  ASSERT_GT(clicked, 0u);
  const std::vector<std::string> after(label->Captions.begin() + static_cast<std::ptrdiff_t>(clicked),
                                       label->Captions.end());
  for (const std::string& caption : after) {
    EXPECT_NE(caption, "Остановлено");
    EXPECT_NE(caption, "Нет сигнала");
  }
  EXPECT_EQ(label->Caption(), "Artist - \"Song\"");
  efir::test::pumpFor(500);
  EXPECT_NE(audio::channelState(SharedAudio.ChannelHandle), audio::ChannelState::Stopped);
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// Streams the audio library holds open, found among the numbers it has given out so far.
int LiveStreams() {
  int live = 0;
  for (DWORD h = 1; h < SharedAudio.ChannelHandle + 64; ++h)
    live += BASS_StreamGetFilePosition(h, audio::PositionDownload) != static_cast<std::uint64_t>(-1);
  return live;
}

TEST_F(Playback, ConnectsWhileBufferingLeaveOneStreamPlaying) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssBuffering) > 0; }));
  // Connected again twice while it buffers (the buttons, their keys and menu items are locked
  // meanwhile; the connect is the player's, as the end-of-stream reconnect runs it).
  Player.Connect();
  Player.Connect();
  ASSERT_TRUE(WaitFor([&] { return HasTitle() && Count(ssConnecting) >= 2; }));
  efir::test::pumpFor(300);
  EXPECT_EQ(LiveStreams(), 1);
  EXPECT_NE(audio::channelState(SharedAudio.ChannelHandle), audio::ChannelState::Stopped);
  EXPECT_TRUE(Form1->sBitBtn2->Enabled());
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Playback, StopEndsAConnectInProgressAndThePlayingStream) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssBuffering) > 0; }));
  Player.Stop();  // the buttons, their keys and menu items are locked meanwhile
  efir::test::pumpFor(1500);
  EXPECT_FALSE(HasTitle());
  EXPECT_EQ(LiveStreams(), 0);

  Form1->sBitBtn2->OnClick(Form1->sBitBtn2);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  int connects = Count(ssConnecting);
  Form1->sBitBtn3->OnClick(Form1->sBitBtn3);
  efir::test::pumpFor(1000);
  EXPECT_EQ(LiveStreams(), 0);
  EXPECT_EQ(Count(ssConnecting), connects);  // a stopped stream does not connect again
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The stop key does what the locked stop button does: nothing; the station goes on to play.
TEST_F(Playback, TheStopHotKeyLeavesAConnectWhileTheButtonsAreLocked) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssBuffering) > 0; }));
  ASSERT_FALSE(Form1->sBitBtn3->Enabled());
  SendMessageW(Form1->Handle(), WM_HOTKEY, hkStop, 0);
  EXPECT_TRUE(WaitFor([&] { return HasTitle(); }));
  EXPECT_EQ(LiveStreams(), 1);
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A connect that does not end by itself (a server that never answers, a line that never fills
// the buffer), stopped from the tray's menu while the buttons are locked: the label says the
// station is stopped, and nothing comes after it (no failure, no title); play takes clicks
// again, record has nothing to record.
TEST_F(Playback, TheTraysStopEndsAConnectThatHangsAndTheLabelSaysStopped) {
  efir::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  StartPlayer({{silent.url("live.mp3"), "Молчание"}, {ToneUrl("stall/3000.mp3"), "Тишина"}});
  Form1->Image5->OnClick(Form1->Image5);
  const struct {
    int station;
    const char* shows;
  } cases[] = {{1, "Подключение..."}, {2, "Буферизация... "}};
  for (const auto& c : cases) {
    SelectStation(c.station);
    ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with(c.shows); })) << c.station;
    ASSERT_FALSE(Form1->sBitBtn3->Enabled());
    ASSERT_TRUE(player_test::ChooseFromTrayMenu(player_test::kTrayStop));
    EXPECT_TRUE(WaitFor([&] { return label->Caption() == "Остановлено"; }, 3000))
        << label->Caption();
    statuses.clear();
    EXPECT_EQ(Application.Title(), "Остановлено");
    EXPECT_TRUE(Form1->sBitBtn2->Enabled() && Form1->sBitBtn3->Enabled()) << c.station;
    EXPECT_FALSE(Form1->sBitBtn1->Enabled()) << c.station;
    efir::test::pumpFor(1500);
    EXPECT_EQ(label->Caption(), "Остановлено") << c.station;
    // A report already on its way as the stop came is passed over.
    for (const playback_test::Shown& s : statuses) {
      EXPECT_EQ(s.status, "Остановлено") << s.code;
    }
    EXPECT_EQ(LiveStreams(), 0);
  }
  EXPECT_TRUE(WaitFor([&] { return silent.closedConnections() == silent.connections(); }, 5000));
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A line that never fills the buffer keeps reporting it; once the while a connect keeps the
// controls locked is over, those reports do not lock them again: the stop button and its key
// end the connect as the tray's stop does.
TEST_F(Playback, AStalledBufferingIsStoppedByTheButtonAndItsKey) {
  StartPlayer({{ToneUrl("stall/3000.mp3"), "Тишина"}});
  Form1->HotKeys.Register();
  const std::function<void()> stops[] = {
      [] {
        efir::test::clickMouse(Form1->sBitBtn3->ClientToScreen(
            {Form1->sBitBtn3->ClientWidth() / 2, Form1->sBitBtn3->ClientHeight() / 2}));
      },
      [] { player_test::PressHotKey(VK_F12); }};
  for (size_t way = 0; way < std::size(stops); ++way) {
    SetForegroundWindow(Form1->Handle());
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with("Буферизация... "); })) << way;
    ASSERT_TRUE(WaitFor([&] { return Form1->sBitBtn3->Enabled(); }, 15000)) << way;
    const int reports = Count(ssBuffering);
    ASSERT_TRUE(WaitFor([&] { return Count(ssBuffering) > reports + 2; })) << way;
    EXPECT_TRUE(Form1->sBitBtn3->Enabled()) << way;
    EXPECT_TRUE(label->Caption().starts_with("Буферизация... ")) << way;
    stops[way]();
    EXPECT_TRUE(WaitFor([&] { return label->Caption() == "Остановлено"; }, 3000))
        << way << ": " << label->Caption();
    EXPECT_TRUE(WaitFor([&] { return LiveStreams() == 0; }, 3000)) << way;
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A title the stream's thread read just before the stop freed the stream (its first, or a
// new one from the stream) comes to the window after the stop: the station stays stopped,
// with nothing to record and no title after its last.
TEST_F(Playback, ATitleOnItsWayAsTheStopComesIsPassedOver) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle() && Form1->sBitBtn1->Enabled(); }));
  ASSERT_TRUE(Form1->sBitBtn3->Enabled());
  efir::test::clickMouse(Form1->sBitBtn3->ClientToScreen(
      {Form1->sBitBtn3->ClientWidth() / 2, Form1->sBitBtn3->ClientHeight() / 2}));
  ASSERT_TRUE(WaitFor([&] { return !Form1->sBitBtn1->Enabled(); }));
  const std::string shownBefore = label->Caption();
  const std::string late = "Поздний - Заголовок";
  // Sent from another thread, as the stream's thread sends it: it waits for the window.
  std::atomic<bool> sent{false};
  std::thread sender([&] {
    SendMessageA(Form1->Handle(), WM_STATION_STATUS, ssTitle,
                 reinterpret_cast<LPARAM>(late.c_str()));
    sent = true;
  });
  const bool delivered = WaitFor([&] { return sent.load(); }, 5000);
  sender.join();
  ASSERT_TRUE(delivered);
  efir::test::pumpFor(300);
  EXPECT_EQ(label->Caption(), shownBefore);
  EXPECT_FALSE(Form1->sBitBtn1->Enabled()) << "record offered with no stream";
  efir::test::clickMouse(Form1->sBitBtn1->ClientToScreen(
      {Form1->sBitBtn1->ClientWidth() / 2, Form1->sBitBtn1->ClientHeight() / 2}));
  efir::test::pumpFor(300);
  EXPECT_EQ(Player.RecorderState(), rsIdle);
  EXPECT_EQ(LiveStreams(), 0);
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Playback, AnArmedRecordingTakesTheDownloadUntilTheStreamIsStopped) {
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  const std::string file = folder_.file("TmpAudioFile.tmp");
  TRecorderTestAccess::SetRecorderState(rsArmed);
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsWriting; }));
  auto size = [&] {
    std::error_code error;
    auto bytes = std::filesystem::file_size(file, error);
    return error ? 0 : bytes;
  };
  ASSERT_TRUE(WaitFor([&] { return size() > 8000; }));
  // A title while recording shows after the recording's prefix.
  ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with("Идёт запись: "); }));

  Form1->sBitBtn3->OnClick(Form1->sBitBtn3);
  ASSERT_TRUE(WaitFor([&] { return Player.RecorderState() == rsIdle; }));
  // Closed: it opens for writing, and it grows no more.
  auto kept = size();
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(handle, INVALID_HANDLE_VALUE);
  CloseHandle(handle);
  efir::test::pumpFor(500);
  EXPECT_EQ(size(), kept);
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// After a failed connect the library starts anew and keeps the options in force: a direct
// connection chosen since the proxy was given stays direct.
TEST_F(Playback, TheResetAfterAFailedConnectKeepsTheOptionsInForce) {
  player_test::WriteLines(folder_.file("proxy.txt"),
                          {"127.0.0.1:" + std::string(std::getenv("EFIR_STREAM_PORT"))});
  StartPlayer({{"http://127.0.0.1:1/dead.mp3", "Нет такой"}, {ToneUrl("live.mp3?speed=4"), "Тест"}});
  Form1->cbDirectConnectionClick(Form1);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssConnectFailed) > 0; }));
  SelectStation(2);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  EXPECT_EQ(statuses.back().status, "Artist - \"Song\"") << "the stream came through no proxy";
  EndPlayer();
  BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// When the library cannot start again after a failed connect, the program ends.
TEST_F(Playback, AResetThatCannotStartTheLibraryEndsTheProgram) {
  StartPlayer({{"http://127.0.0.1:1/dead.mp3", "Нет такой"}});
  const std::string nowhere = folder_.file("no such folder\\output.wav");
  SetEnvironmentVariableA("EFIR_AUDIO_WAV", nowhere.c_str());
  SelectStation(1);
  // The loop of the program sees the end, as its own loop would.
  ASSERT_TRUE(player_test::PumpUntil([] { return Application.Terminated(); }, 20000));
  EXPECT_EQ(label->Caption(), "Нет сигнала");
  RunToEnd();
}

TEST_F(Playback, ClosingWhileAConnectWaitsForItsBufferEndsTheProgram) {
  // The line stays open but goes silent: the buffer never fills.
  StartPlayer({{ToneUrl("stall/3000.mp3"), "Тишина"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssBuffering) > 0; }));
  // While nothing arrives the wait looks again only now and then: a loop that polled the
  // buffer every few milliseconds would report it a hundred times a second.
  efir::test::pumpFor(500);
  const int looks = Count(ssBuffering);
  efir::test::pumpFor(1000);
  EXPECT_LE(Count(ssBuffering) - looks, 10);
  EndPlayer();
  EXPECT_EQ(Count(ssTitle), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Playback, AStreamThatRunsDryShowsItsBufferWhileItWaits) {
  // Enough to start playing and to bring a title, then an open line that stays silent.
  StartPlayer({{ToneUrl("stall/40000.mp3?speed=4"), "Тишина"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  const int connectBuffering = Count(ssBuffering);
  // Within the stall: well before the time-out ends the stream and it connects again.
  ASSERT_TRUE(WaitFor([&] { return label->Caption().starts_with("Буферизация... "); }, 10000))
      << label->Caption();
  EXPECT_EQ(Count(ssConnecting), 1);
  EXPECT_EQ(Count(ssBuffering), connectBuffering) << "the connect's buffering is over";
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Playback, LeavingAStationWhoseServerNeverAnswersEndsItsConnectAtOnce) {
  efir::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  StartPlayer({{silent.url("live.mp3"), "Молчание"}, {ToneUrl("live.mp3?speed=4"), "Тест"}});
  // Left alone, the connect would wait on the silent server for the whole 17 s time-out. Each
  // of these must end it within a second (the bounds below are generous) and show no failure.
  struct Way {
    const char* name;
    std::function<void()> leave;
    bool nextPlays;
  };
  const Way ways[] = {
      {"another station", [] { SelectStation(2); }, true},
      {"stop", [] { Player.Stop(); }, false},
  };
  for (const auto& [way, leave, nextPlays] : ways) {
    SCOPED_TRACE(way);
    const int connections = silent.connections();
    SelectStation(1);
    ASSERT_TRUE(WaitFor([&] { return silent.connections() > connections; }));
    ASSERT_TRUE(WaitFor([&] { return label->Caption() == "Подключение..."; }));
    statuses.clear();
    leave();
    EXPECT_TRUE(WaitFor([&] { return silent.closedConnections() == silent.connections(); }, 5000));
    if (nextPlays) {
      EXPECT_TRUE(WaitFor([&] { return HasTitle(); }, 5000));
      EXPECT_EQ(Form1->RxLabel6->Caption(), "Тест");
      EXPECT_EQ(LiveStreams(), 1);
    } else {
      efir::test::pumpFor(300);
      EXPECT_EQ(LiveStreams(), 0);
    }
    EXPECT_EQ(Count(ssConnectFailed), 0);
    EXPECT_NE(label->Caption(), "Нет сигнала");
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// Station 1 hangs, station 2 plays: a click on station 2, on its tile or its list row, while
// station 1 connects ends that connect at once and plays station 2, also as the last of a
// burst of clicks on both.
TEST_F(Playback, AStationClickedWhileAnotherConnectsPlays) {
  efir::test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  player_test::WriteLines(folder_.file("Stations.txt"), {"1|Молчание|поп", "2|Тест|поп"});
  StartPlayer({{silent.url("live.mp3"), "Молчание"}, {ToneUrl("live.mp3?speed=4"), "Тест"}});
  SetForegroundWindow(Form1->Handle());
  auto click = [](TDataGrid* grid, int col, int row) {
    RECT cell{};
    grid->GetCellRect(col, row, cell);
    efir::test::clickMouse(grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    efir::test::pumpFor(100);
  };
  auto clickStation = [&](bool list, int N) {
    if (!list) return click(Form1->DataGrid1, N - 1, 0);
    TDataGrid* grid = Form1->DataGrid3;
    for (int row = 0; row < grid->RowCount(); ++row)
      if (grid->GetCellText(0, row) == std::to_wstring(N)) return click(grid, 2, row);
    FAIL() << "no list row for station " << N;
  };
  struct Way {
    const char* name;
    bool list;
    int clicks;  // on station 2, 1, 2, ...
  };
  const Way ways[] = {{"a tile", false, 1}, {"a list row", true, 1}, {"a burst on the tiles", false, 9}};
  for (const auto& [way, list, clicks] : ways) {
    SCOPED_TRACE(way);
    if (list != Player.ListShown()) {
      Form1->Image10->OnClick(Form1->Image10);
      // The list's first press after start-up plays nothing (its sort flag starts set): the
      // press on a number clears it.
      if (list) click(Form1->DataGrid3, 0, 0);
    }
    const int connections = silent.connections();
    clickStation(list, 1);
    ASSERT_TRUE(WaitFor([&] { return silent.connections() > connections; }));
    ASSERT_TRUE(WaitFor([&] { return label->Caption() == "Подключение..."; }));
    statuses.clear();
    for (int click = 0; click < clicks; ++click) clickStation(list, click % 2 == 0 ? 2 : 1);
    EXPECT_TRUE(WaitFor([&] { return HasTitle(); }, 5000));
    EXPECT_EQ(Form1->RxLabel6->Caption(), "Тест");
    EXPECT_EQ(label->Caption(), "Artist - \"Song\"");
    EXPECT_TRUE(WaitFor([&] { return silent.closedConnections() == silent.connections(); }, 5000));
    EXPECT_EQ(LiveStreams(), 1);
    EXPECT_EQ(Count(ssConnectFailed), 0);
    Form1->Stop1->OnClick(Form1->Stop1);
  }
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The title ends in "..." before the favourites star: the rightmost marks the label leaves on
// the screen are dots on the line's foot, not letters cut at the edge, and none reach the star.
TEST_F(Playback, ALongTitleEndsInAnEllipsisBeforeTheStar) {
  StartPlayer({{ToneUrl("live.mp3?metaint=1000&speed=4&titles=long"), "Длинная"}});
  Form1->RxLabel7 = windowLabel;
  Player.ShowStatus("");
  const RECT box = windowLabel->BoundsRect();
  const int star = Form1->Image3->Left();
  const RECT area{box.left, box.top, star + Form1->Image3->Width(), box.bottom};
  auto shot = [&] {
    const efir::test::Image screen = player_test::OnScreen(Form1);
    std::vector<COLORREF> part;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) part.push_back(screen.at(x, y));
    return part;
  };
  const std::vector<COLORREF> empty = shot();
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return windowLabel->Caption().starts_with("ЭФИРЭФИР"); }));
  const std::vector<COLORREF> titled = shot();
  efir::test::saveScreenshot(Form1->Handle(), "player-long-title");
  // Where the text marks the screen: its rightmost column, and the rows of the letters.
  const int width = area.right - area.left, height = area.bottom - area.top;
  auto marked = [&](int x, int y) { return titled[y * width + x] != empty[y * width + x]; };
  int right = -1, letterTop = height, foot = -1;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (marked(x, y)) {
        right = std::max(right, x);
        letterTop = std::min(letterTop, y);
        foot = std::max(foot, y);
      }
  ASSERT_GT(right, 3);
  EXPECT_LT(area.left + right, star);
  int endTop = height;
  for (int x = right - 3; x <= right; ++x)
    for (int y = 0; y < height; ++y)
      if (marked(x, y)) endTop = std::min(endTop, y);
  // The last marks are dots: well under half a capital letter's height.
  EXPECT_LT(foot - endTop, (foot - letterTop) / 2) << "the line ends in a cut letter";
  EndPlayer();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST(StreamTitle, IsCutFromTheMetadataText) {
  struct Case {
    std::string tags;
    std::optional<std::string> title;
  };
  const Case cases[] = {
      {"StreamTitle='A - B';StreamUrl='http://x/';", "A - B"},
      {"StreamTitle='';", ""},
      {"StreamUrl='x';StreamTitle='A';", "A"},  // the title field after another one
      {"StreamUrl='http://x/?StreamTitle=B';StreamTitle='A';", "A"},  // not inside a value
      {"StreamUrl='http://x/?StreamTitle=B';", std::nullopt},
      {"StreamTitle='A'", ""},                 // no ";" at all
      {"StreamUrl='x';", std::nullopt},
      {"StreamTitle='Rock'n'Roll';", "Rock'n'Roll"},
      {"StreamTitle='A';  \r\n", "A"},  // blanks after the last field
      // A ";" inside the title: the field ends where only the end or the next field follows.
      {"StreamTitle='Artist - Song; two 'quoted'';", "Artist - Song; two 'quoted'"},
      {"StreamTitle='One; Two';", "One; Two"},
      {"StreamTitle='It's; fine';StreamUrl='http://x/a;b';", "It's; fine"},
      {"StreamTitle='A'; B';", "A'; B"},
      {"StreamTitle='A;B;C'; StreamUrl='u';", "A;B;C"},
      {"StreamTitle='AB;StreamUrl='u';", "A"},  // no closing quote: the next field still ends it
      {"StreamTitle='A; B", ""},                // no end at all: cut at the first ";"
  };
  for (const Case& c : cases) EXPECT_EQ(StreamTitleOf(c.tags), c.title) << c.tags;
}

TEST(StreamTitle, ShowsCharacterReferencesAsTheirCharacters) {
  struct Case {
    std::string raw;
    std::string shown;
  };
  const Case cases[] = {
      {"&#1047;&#1074;&#x435;&#X437;&#1076;&#1072;", "Звезда"},
      {"Rock &amp; Roll &lt;live&gt; &quot;A&quot; &apos;B&apos;", "Rock & Roll <live> \"A\" 'B'"},
      {"&amp;#1047;", "&#1047;"},  // decoded once
      {"\xD0\x93 &#1088;", "Г р"},  // references in a UTF-8 title
      {"\xC3 &#1088;", "Г р"},  // and in a Windows-1251 one
      {"&#8470; &#x2116;", "№ №"},
      // Outside Windows-1251: shown as the program shows such characters anywhere.
      {"&#x4E2D;&#128512;", efir::text::toAnsi(L"\x4E2D\xD83D\xDE00")},
      // Each as "?", never as a look-alike: "☺" is no "O", "é" no "e".
      {"Artist \xE2\x98\xBA &#233; - Song", "Artist ? ? - Song"},
      // Not references: left as sent.
      {"&copy; &nbsp; & ; &; &#; &#x; &#12a; &#0; &#xD800; &#1114112; &#99999999; &#1047",
       "&copy; &nbsp; & ; &; &#; &#x; &#12a; &#0; &#xD800; &#1114112; &#99999999; &#1047"},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayedTitle(c.raw), c.shown) << c.raw;
}

}  // namespace
