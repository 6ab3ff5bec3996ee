#include "player/windows/status_line.h"

#include "framework/controls/application.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/streams/station_status.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"

namespace {

const char* TextOf(LPARAM value) { return value ? reinterpret_cast<const char*>(value) : ""; }

}  // namespace

void TStatusLine::ShowStationName() { controls_.RxLabel6->SetCaption(Player.StationName()); }

void TStatusLine::ShowBitRate(const std::string& rate) { controls_.RxLabel6->SetHint(rate); }

void TStatusLine::ShowStatusText(const std::string& text) {
  controls_.RxLabel7->SetCaption(text);
  ShowApplicationTitle();
}

// Whatever sets the label (a status, a stall, a recording) sets the task bar with it.
void TStatusLine::ShowApplicationTitle() {
  if (!Player.StationChosen() ||
      Player.ConnectionMode() != TConnectionMode::AudioLibrary)
    return;
  const std::string& status = Player.StatusText();
  Application.SetTitle(status.empty() ? Player.StationName() : status);
}

void TStatusLine::ShowStationTitle() { Application.SetTitle(Player.StationName()); }

void TStatusLine::ShowRecordingText(const std::string& text) {
  const std::string caption = status_text::kRecordingPrefix + DisplayedTitle(text);
  if (Player.StatusText() != caption) Player.ShowStatus(caption);
}

void TStatusLine::ShowTitle(const std::string& raw) {
  Player.ShowStatus(DisplayedTitle(raw));
  host_.UnlockPlayback();
  // Servers put their own notices into the title field; they are not song titles.
  if (Player.StatusText().find("status") != std::string::npos) Player.ShowStatus("");
}

void TStatusLine::FollowStationStatus(WPARAM code, LPARAM value) {
  // Once stopped, the station shows it is; a connect's report on its way meanwhile would say
  // it still connects, and a title read just before the stream was freed would offer to
  // record a stream that is gone.
  if ((code == ssConnecting || code == ssBuffering || code == ssTitle) && !ConnectOpen()) return;
  switch (code) {
    case ssConnecting:
      Player.ShowStatus(status_text::kConnecting);
      host_.LockPlaybackForConnect();
      return;
    case ssConnectFailed:
      // Overtaken by a later connect (a click meanwhile): that one is the station's state
      // now, and the reset would only cover it.
      if (!IsLatestConnect(value)) return;
      Player.ShowStatus(status_text::kStopped);
      host_.ResetAudio();
      Player.DropArmedRecording();
      host_.UnlockPlayback();
      return;
    case ssBuffering:
      Player.ShowStatus(status_text::Buffering(static_cast<int>(value)));
      host_.LockPlaybackWhileConnecting();
      return;
    case ssShowText:
      ShowMessage(window_.Handle(), TextOf(value));
      if (Player.RecorderState() == rsIdle) host_.UnlockPlayback();
      return;
    case ssRecordingText:
      if (Player.RecorderState() == rsWriting) {
        ShowRecordingText(TextOf(value));
        return;
      }
      if (Player.RecorderState() == rsIdle) host_.UnlockPlayback();
      return;
    case ssTitle:
      Player.NoteStreamPlays();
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

// Until the pause is over nothing connects, and a click on play connects at once; a
// recording keeps the controls to its station.
void TStatusLine::FollowReconnect(WPARAM stream) {
  if (ReconnectEndedStream(static_cast<DWORD>(stream)) == 0) return;
  Player.ShowStatus(status_text::kNoSignal);
  if (!Player.RecordingActive()) host_.UnlockPlayback();
}
