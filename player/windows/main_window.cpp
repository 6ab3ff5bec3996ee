// The main window's start-up and shut-down: what it reads and starts as it is created, how it
// follows the player's state, and what it saves and releases as it closes.
#include "player/windows/main_window.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"
#include "grid/control/data_grid.h"
#include "player/windows/app_keys.h"
#include "player/streams/audio_start.h"
#include "audio/audio.h"
#include "player/model/equalizer.h"
#include "player/model/proxy_file.h"
#include "framework/core/failure_text.h"
#include "player/windows/layout.h"
#include "player/windows/message_box.h"
#include "player/model/playback.h"
#include "player/streams/shared_audio.h"
#include "player/streams/station_status.h"
#include "stations/station_logo.h"

TForm1* Form1 = nullptr;


namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US) AppleWebKit/534.10 (KHTML, like Gecko) "
    "Chrome/8.0.552.215 Safari/534.10";


// A start-up step that fails costs only itself: the user is told what was not done (once
// the window shows, see FormCreate), and the steps after it still run. A file the step
// refuses is a notice, as every refusal the player goes on from is (StartupStep); a file it
// cannot make is a failure (StartupWrite).
template <class F>
void RunStartupStep(void (TApplication::*tell)(const std::string&), const std::string& what,
                    F&& body) {
  try {
    body();
  } catch (const Exception& e) {
    (Application.*tell)(FailureText(what, e));
  } catch (...) {
    Application.HandleException();
  }
}

template <class F>
void StartupStep(const std::string& refusal, F&& body) {
  RunStartupStep(&TApplication::ShowNotice, refusal, std::forward<F>(body));
}

template <class F>
void StartupWrite(const std::string& failure, F&& body) {
  RunStartupStep(&TApplication::ShowException, failure, std::forward<F>(body));
}

// The settings as `config.txt` holds them; a missing file gives the first-run defaults.
// Each value the file does not hold well keeps its start-up value alone and is named to the
// user; the rest are read, so that a close writes back what the user chose.
TPlayerConfig ReadConfigFile(int left, int top) {
  const std::string path = PlayerFolder() + "config.txt";
  const bool exists = efir::FileExists(path);
  TPlayerConfig config = exists ? StartupConfig() : TPlayerConfig{};
  config.Left = left;
  config.Top = top;
  if (!exists) return config;
  std::vector<std::string> bad;
  StartupStep("Не удалось прочитать настройки из файла config.txt, все взяты по умолчанию",
              [&] { bad = ParseConfig(ReadConfigLines(path), config); });
  if (!bad.empty())
    Application.ShowNotice(
        BadValuesText("Не удалось прочитать настройки из файла config.txt, непрочитанные взяты "
                      "по умолчанию",
                      bad));
  return config;
}

// The start volume, and the slider, its label and the stream with it.
void ShowStartVolume() {
  Player.SetVolume(std::clamp(Player.StartVolume(), 0, 100));
  BASS_ChannelSetAttribute(SharedAudio.ChannelHandle, audio::AttribVolume,
                           Player.Volume() / 100.0f);
}

}  // namespace

// Every step that reads a file is reported and passed over when it fails: the steps after it
// still run, so that the window is usable and a later close writes the settings it shows.
void TForm1::FormCreate(TObject*) {
  TStartupMessagesHeld held;
  Player.BeginStartup();
  IdHTTP2.FollowRedirects = true;
  ResetLogoReport();

  BASS_PluginLoad((PlayerFolder() + "bass_aac.dll").c_str(), 0);
  BASS_PluginLoad((PlayerFolder() + "basswma.dll").c_str(), 0);
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  // The folder scan cannot parse this name.
  if (efir::FileExists(PlayerFolder() + "Stations\\thumbs.db"))
    efir::DeleteFile(PlayerFolder() + "Stations\\thumbs.db");
  // A write the last run was killed in left its temporary file; the file itself is whole.
  for (const char* name : {"favs.txt", "config.txt", "equalizer.txt"})
    efir::RemoveUnfinishedWrite(PlayerFolder() + name);
  StartupStep("Не удалось убрать копию записи, прерванную при прошлом запуске",
              [] { RemoveUnfinishedRecordingCopy(); });
  StartupWrite("Не удалось создать файл истории композиций radiolog.txt", [] {
    if (!efir::FileExists(PlayerFolder() + "radiolog.txt")) {
      TTextFile log;
      log.Rewrite(PlayerFolder() + "radiolog.txt");
      log.Close();
    }
  });

  Player.SetProxy(".");
  StartupStep("Не удалось прочитать настройки прокси из файла proxy.txt, радио подключается "
              "без прокси",
              [] {
                std::string fault;
                Player.SetProxy(ReadProxySetting(fault));
                if (!fault.empty())
                  Application.ShowNotice("Прокси из файла proxy.txt не подходит, радио "
                                         "подключается без прокси: " + fault + ".");
              });
  Player.SetUserAgent(kUserAgent);

  StartupStep("Не удалось прочитать папку радиостанций Stations",
              [this] { StationViews.ScanStationFolder(); });
  StationViews.ColourTileGrid();

  SharedAudio.MainWindow = Handle();
  if (!FinishAudioStart(SharedAudio.MainWindow)) {
    Playback.ResetAudio();
    Application.Terminate();
    return;
  }
  // Before the last station connects: its stream takes the bands when the connect starts.
  // Without the file (a first run) the bands are flat, as the settings' defaults are.
  Player.FlattenEqualizer();
  if (efir::FileExists(PlayerFolder() + "equalizer.txt"))
    StartupStep("Не удалось прочитать настройки эквалайзера из файла equalizer.txt, полосы "
                "эквалайзера выставлены ровно",
                [] {
                  if (const auto bad = LoadEqualizerFile("equalizer.txt"); !bad.empty())
                    Application.ShowNotice(BadValuesText(
                        "Не удалось прочитать настройки эквалайзера из файла equalizer.txt, "
                        "непрочитанные полосы выставлены ровно",
                        bad));
                });
  StartupStep("Не удалось включить последнюю радиостанцию",
              [this] { Frame.StartWith(ReadConfigFile(Left(), Top())); });
  if (Player.HotKeysOn()) HotKeys.Register();
  ApplyNetConfig();
  InstallEqualizerFx();

  ShowStartVolume();
  ApplyNetTexts();
  StartupStep("Не удалось прочитать список радиостанций из файла Stations.txt",
              [this] { StationViews.FillStationList(); });
}


std::string ReadProxySetting(std::string& fault) {
  fault.clear();
  // From the program folder: started by the autostart value, the player runs in another
  // current folder.
  if (!efir::FileExists(PlayerFolder() + "proxy.txt")) return ".";
  return ReadProxyFile(PlayerFolder() + "proxy.txt", fault);
}

void TForm1::FollowPlayerState() {
  Player.AttachControls(WindowsMediaPlayer1.get(), &IdHTTP1, &IdHTTP2);
  Player.OnStationChanged = [this] {
    Status.ShowStationName();
    Playback.OfferRecording();
  };
  Player.OnStreamPlaysChanged = [this] { Playback.OfferRecording(); };
  Player.OnMediaPlayerTitle = [this] { Status.ShowStationTitle(); };
  Player.OnStatusText = [this](const std::string& text) { Status.ShowStatusText(text); };
  // A recording keeps the lock while it runs; once the user stops it, the lock is released a
  // while after the station's connect, as after any connect.
  Player.OnRecordingChanged = [this] {
    Player.FollowRecordingLock();
    Playback.OfferRecording();
  };
  Player.OnRecordingStopped = [] { Player.StartConnectWhile(); };
  Player.OnPlaybackLockChanged = [this] {
    Playback.ShowPlayAndStop();
    StationViews.ShowStationChoice();
  };
  Player.OnConnectWhileChanged = [this] { Playback.FollowConnectWhile(); };
  Player.OnConnectFailed = [this] { Playback.ResetAudio(); };
  Player.OnStreamNotice = [this](const std::string& text) { Status.ShowStreamNotice(text); };
  Player.OnRecordingToSave = [this] { Playback.OfferToSaveRecording(); };
  Player.OnRecordingRefused = [this] { Playback.RefuseRecording(); };
  Player.ShowStatus(status_text::kVersionTitle);
  Player.OnVolumeChanged = [this] { Playback.ShowVolume(); };
  Player.OnMuteChanged = [this] { Playback.ShowMute(); };
  Player.OnFavouriteChanged = [this](int N) { StationViews.FollowFavourite(N); };
  Player.OnSettingsLoaded = [this] { UpdateCheck.FollowSettings(); };
}

void TForm1::FormActivate(TObject*) {
  Application.OnMessage = [this](MSG& Msg, bool& Handled) { AppMessage(Msg, Handled); };
}

void TForm1::AppMessage(MSG& Msg, bool& Handled) {
  const std::optional<int> step = VolumeKeyStep(Msg);
  if (!step) return;
  Player.StepVolume(*step);
  Handled = true;
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  efir::Guarded([] { Player.FinishRecordingOnClose(); });
  Playback.NoteClosing();
  HotKeys.Release();
}

void TForm1::FormDestroy(TObject*) {
  // The hook calls into this window: it must not outlive it.
  Application.OnMessage = nullptr;
  ShutDownAudio();
}

void TForm1::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (Message.Msg == WM_HOTKEY) {
    HotKeys.Run(Message.WParam);
    return;
  }
  if (Message.Msg == WM_STATION_RECONNECT) {
    Player.FollowReconnect(Message.WParam);
    return;
  }
  if (Message.Msg == WM_RECORDING_ENDED) {
    Player.EndRecordingUnasked();
    return;
  }
  if (Message.Msg == WM_STATION_STATUS) Player.FollowStationStatus(Message.WParam, Message.LParam);
}
