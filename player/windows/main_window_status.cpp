// The main window's side of the station status: the status label, the playback controls'
// lock and the application's title follow what the stream-open thread and the audio
// library's callbacks report (station_status.h).
#include "framework/controls/application.h"
#include "player/model/playback.h"
#include "player/model/status_texts.h"
#include "player/streams/station_status.h"
#include "player/windows/main_window.h"
#include "player/windows/message_box.h"

namespace {

void ShowRecordingText(const std::string& text) {
  const std::string caption = status_text::kRecordingPrefix + DisplayedTitle(text);
  if (Player.StatusText() != caption) Player.ShowStatus(caption);
}

void ShowTitle(const std::string& raw) {
  Player.ShowStatus(DisplayedTitle(raw));
  UnlockPlaybackUi();
  // Servers put their own notices into the title field; they are not song titles.
  if (Player.StatusText().find("status") != std::string::npos) Player.ShowStatus("");
}

const char* TextOf(LPARAM value) { return value ? reinterpret_cast<const char*>(value) : ""; }

void HandleStationStatus(TForm1& form, WPARAM code, LPARAM value) {
  switch (code) {
    case ssConnecting:
      Player.ShowStatus(status_text::kConnecting);
      form.Timer2->SetEnabled(true);
      LockPlaybackUi();
      return;
    case ssConnectFailed:
      // Overtaken by a later connect (a click meanwhile): that one is the station's state
      // now, and the reset would only cover it.
      if (!IsLatestConnect(value)) return;
      Player.ShowStatus(status_text::kStopped);
      ResetAudio("");
      Player.DropArmedRecording();
      UnlockPlaybackUi();
      return;
    case ssBuffering:
      Player.ShowStatus(status_text::Buffering(static_cast<int>(value)));
      LockPlaybackUi();
      return;
    case ssShowText:
      ShowMessage(form.Handle(), TextOf(value));
      if (Player.RecorderState() == rsIdle) UnlockPlaybackUi();
      return;
    case ssRecordingText:
      if (Player.RecorderState() == rsWriting) {
        ShowRecordingText(TextOf(value));
        return;
      }
      if (Player.RecorderState() == rsIdle) UnlockPlaybackUi();
      return;
    case ssTitle:
      switch (Player.RecorderState()) {
        case rsWriting:
          ShowRecordingText(TextOf(value));
          return;
        case rsArmed:  // the recording takes the title it started with
          return;
        default:
          ShowTitle(TextOf(value));
          return;
      }
    default:
      return;
  }
}

}  // namespace

// The task bar follows the status label, or the station name while the label is empty, for a
// station the audio library plays: whatever sets the label (a status, a stall, a recording).
// The media-player control's reports stay in the label; the task bar keeps the station name.
void ShowApplicationTitle() {
  if (!Player.Station().Chosen() || Player.Station().ConnectionMode != TConnectionMode::AudioLibrary) return;
  const std::string& status = Player.StatusText();
  Application.SetTitle(status.empty() ? Player.Station().Name : status);
}

void TForm1::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (Message.Msg == WM_HOTKEY) {
    WMHotKey(Message);
    return;
  }
  if (Message.Msg == WM_STATION_RECONNECT) {
    // Until the pause is over nothing connects, and a click on play connects at once; a
    // recording keeps the controls to its station.
    if (ReconnectEndedStream(static_cast<DWORD>(Message.WParam)) == 0) return;
    Player.ShowStatus(status_text::kNoSignal);
    if (!Player.RecordingActive()) UnlockPlaybackUi();
    return;
  }
  if (Message.Msg == WM_RECORDING_ENDED) {
    Player.EndRecordingUnasked();
    return;
  }
  if (Message.Msg != WM_STATION_STATUS || StreamThreadsStopping()) return;
  HandleStationStatus(*this, Message.WParam, Message.LParam);
}
