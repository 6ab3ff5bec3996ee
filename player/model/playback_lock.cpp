// The playback lock and the stream's reports it follows (player_state.h): the status text a
// report brings, and when the play and stop buttons and the station choice are held.
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/streams/station_status.h"
#include "player/streams/stream_thread.h"

namespace {

const char* ReportedText(LPARAM value) {
  return value ? reinterpret_cast<const char*>(value) : "";
}

}  // namespace

void TPlayerState::SetPlaybackLock(bool locked) {
  lock_.Locked = locked;
  // A station chosen while another connects ends that connect and plays (connects never
  // overlap: the stream thread's own rule); only a recording keeps the choice to its station.
  lock_.ChoiceHeld = locked && RecorderState() != rsIdle;
  Raise(OnPlaybackLockChanged);
}

void TPlayerState::LockPlayback() { SetPlaybackLock(true); }
void TPlayerState::UnlockPlayback() { SetPlaybackLock(false); }

// The choice is left as it is: a recording keeps it until it ends (FollowRecordingLock).
void TPlayerState::ReleasePlayAndStop() {
  lock_.Locked = false;
  Raise(OnPlaybackLockChanged);
}

// A recording armed for a download that has not come yet goes with the sound; once nothing
// connects or records, nothing keeps the buttons locked either.
void TPlayerState::StopPlayback() {
  Stop();
  DropArmedRecording();
  if (!RecordingActive()) UnlockPlayback();
}

void TPlayerState::StartConnectWhile() {
  lock_.ConnectWhile = true;
  Raise(OnConnectWhileChanged);
}

void TPlayerState::EndConnectWhile() {
  // A recording waiting to go on after its station's reconnect runs all the same.
  if (RecorderState() == rsIdle && !RecordingActive()) UnlockPlayback();
  lock_.ConnectWhile = false;
  Raise(OnConnectWhileChanged);
}

void TPlayerState::FollowRecordingLock() { SetPlaybackLock(RecordingActive()); }

void TPlayerState::ShowRecordingText(const std::string& text) {
  const std::string caption = status_text::kRecordingPrefix + DisplayedTitle(text);
  if (StatusText() != caption) ShowStatus(caption);
}

void TPlayerState::ShowStreamTitle(const std::string& raw) {
  ShowStatus(DisplayedTitle(raw));
  UnlockPlayback();
  // Servers put their own notices into the title field; they are not song titles.
  if (StatusText().find("status") != std::string::npos) ShowStatus("");
}

void TPlayerState::FollowStationStatus(WPARAM code, LPARAM value) {
  if (StreamThreadsStopping()) return;
  // Once stopped, the station shows it is; a connect's report on its way meanwhile would say
  // it still connects, and a title read just before the stream was freed would offer to
  // record a stream that is gone.
  if ((code == ssConnecting || code == ssBuffering || code == ssTitle) && !ConnectOpen()) return;
  switch (code) {
    case ssConnecting:
      // Locked now, and released a while later whatever the connect reports.
      ShowStatus(status_text::kConnecting);
      StartConnectWhile();
      LockPlayback();
      return;
    case ssConnectFailed:
      // Overtaken by a later connect (a click meanwhile): that one is the station's state
      // now, and the reset would only cover it.
      if (!IsLatestConnect(value)) return;
      ShowStatus(status_text::kStopped);
      Raise(OnConnectFailed);
      DropArmedRecording();
      UnlockPlayback();
      return;
    case ssBuffering:
      ShowStatus(status_text::Buffering(static_cast<int>(value)));
      // Only within the connect's while: a stream that stalls for good must not keep its stop
      // from the button and its key.
      if (lock_.ConnectWhile) LockPlayback();
      return;
    case ssShowText:
      Raise(OnStreamNotice, std::string(ReportedText(value)));
      if (RecorderState() == rsIdle) UnlockPlayback();
      return;
    case ssRecordingText:
      if (RecorderState() == rsWriting) {
        ShowRecordingText(ReportedText(value));
        return;
      }
      if (RecorderState() == rsIdle) UnlockPlayback();
      return;
    case ssTitle:
      FollowTitleReport(ReportedText(value));
      return;
    default:
      return;
  }
}

void TPlayerState::FollowTitleReport(const std::string& raw) {
  NoteStreamPlays();
  switch (RecorderState()) {
    case rsWriting:
      ShowRecordingText(raw);
      return;
    case rsArmed:  // the recording takes the title it started with
      return;
    default:
      ShowStreamTitle(raw);
      return;
  }
}

// Until the pause is over nothing connects, and a click on play connects at once; a
// recording keeps the buttons to its station.
void TPlayerState::FollowReconnect(WPARAM stream) {
  if (ReconnectEndedStream(static_cast<DWORD>(stream)) == 0) return;
  ShowStatus(status_text::kNoSignal);
  if (!RecordingActive()) UnlockPlayback();
}
