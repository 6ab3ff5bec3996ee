// The main window's side of the station status: the status label, the playback controls'
// lock and the application's title follow what the stream-open thread and the audio
// library's callbacks report (station_status.h).
#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "player/main_window.h"
#include "player/message_box.h"
#include "player/playback.h"
#include "player/station_status.h"

namespace {

void ShowRecordingText(const std::string& text) {
  const std::string caption = "Идёт запись: " + DisplayedTitle(text);
  if (Player.StatusText != caption) Player.ShowStatus(caption);
}

void ShowTitle(const std::string& raw) {
  Player.ShowStatus(DisplayedTitle(raw));
  UnlockPlaybackUi();
  // Servers put their own notices into the title field; they are not song titles.
  if (Player.StatusText.find("status") != std::string::npos) Player.ShowStatus("");
}

// The task bar follows the status label, or the station name while the label is empty.
void ShowApplicationTitle() {
  const std::string& status = Player.StatusText;
  Application.SetTitle(status.empty() ? Player.Station.Name : status);
}

const char* TextOf(LPARAM value) { return value ? reinterpret_cast<const char*>(value) : ""; }

// Returns whether the application title follows.
bool HandleStationStatus(TForm1& form, WPARAM code, LPARAM value) {
  switch (code) {
    case ssConnecting:
      Player.ShowStatus("Подключение...");
      form.Timer2->SetEnabled(true);
      LockPlaybackUi();
      return true;
    case ssConnectFailed:
      Player.ShowStatus("Остановлено");
      ResetAudio("");
      form.DropArmedRecording();
      UnlockPlaybackUi();
      return true;
    case ssBuffering:
      Player.ShowStatus(efir::Format("Буферизация... %d%%", static_cast<int>(value)));
      LockPlaybackUi();
      return true;
    case ssShowText:
      ShowMessage(form.Handle(), TextOf(value));
      if (Player.Recorder.RecorderState == rsIdle) UnlockPlaybackUi();
      return true;
    case ssRecordingText:
      if (Player.Recorder.RecorderState == rsWriting) {
        ShowRecordingText(TextOf(value));
        return true;
      }
      if (Player.Recorder.RecorderState == rsIdle) UnlockPlaybackUi();
      return false;
    case ssTitle:
      switch (Player.Recorder.RecorderState.load()) {
        case rsWriting:
          ShowRecordingText(TextOf(value));
          return true;
        case rsArmed:  // the recording takes the title it started with
          return false;
        default:
          ShowTitle(TextOf(value));
          return true;
      }
    default:
      return false;
  }
}

}  // namespace

void TForm1::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (Message.Msg == WM_HOTKEY) {
    WMHotKey(Message);
    return;
  }
  if (Message.Msg == WM_STATION_RECONNECT) {
    ReconnectEndedStream(static_cast<DWORD>(Message.WParam));
    return;
  }
  if (Message.Msg != WM_STATION_STATUS || StreamThreadsStopping()) return;
  if (HandleStationStatus(*this, Message.WParam, Message.LParam)) ShowApplicationTitle();
}
