#include "player/windows/playback_controls.h"

#include "audio/audio.h"
#include "framework/controls/application.h"
#include "framework/core/text_utils.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/streams/player_folder.h"
#include "player/streams/shared_audio.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"

void TPlaybackControls::SetEnabled(bool enabled) {
  controls_.sBitBtn2->SetEnabled(enabled);
  controls_.sBitBtn3->SetEnabled(enabled);
  // A station clicked while another connects ends that connect and plays (connects never
  // overlap: the stream thread's own rule); only a recording keeps the tiles to its station.
  host_.AcceptTileClicks(enabled || Player.RecorderState() == rsIdle);
}

// The hot keys click the play, stop and record buttons: they ask this first, so that none
// does what the disabled button would not (no station chosen, a connect or a recording under
// way, a modal box over the window); a click comes only from an enabled button.
bool TPlaybackControls::CanRun(TControl* button) const {
  return button->Enabled() && IsWindowEnabled(window_.Handle());
}

// The menus' play and stop stay with the user while the buttons are locked: the window may be
// hidden in the tray, and the sound and a recording must always be stoppable from there.
void TPlaybackControls::PlayFromMenu() {
  if (Player.StationChosen()) Play();
}

void TPlaybackControls::StopFromMenu() {
  if (Player.StationChosen()) Stop();
}

void TPlaybackControls::PlayCommand() {
  if (CanRun(controls_.sBitBtn2)) Play();
}

void TPlaybackControls::StopCommand() {
  if (CanRun(controls_.sBitBtn3)) Stop();
}

void TPlaybackControls::RecordCommand() {
  if (CanRun(controls_.sBitBtn1)) ToggleRecording();
}

void TPlaybackControls::Play() { Player.Connect(); }
// A recording armed for a download that has not come yet goes with the sound; once nothing
// connects or records, nothing keeps the controls locked either.
void TPlaybackControls::Stop() {
  Player.Stop();
  Player.DropArmedRecording();
  if (!Player.RecordingActive()) Unlock();
}
void TPlaybackControls::ToggleRecording() { Player.ToggleRecording(); }

void TPlaybackControls::EnableButtons() {
  controls_.sBitBtn2->SetEnabled(true);
  controls_.sBitBtn3->SetEnabled(true);
  OfferRecording();
}

// Recording needs a stream that plays, and a running recording needs its stop; a station of
// the media-player mode takes the press to be told it cannot record.
void TPlaybackControls::OfferRecording() {
  const bool offered =
      Player.StationChosen() &&
      (Player.RecordingActive() || Player.StreamPlays() ||
       Player.ConnectionMode() == TConnectionMode::MediaPlayer);
  controls_.sBitBtn1->SetEnabled(offered);
}

void TPlaybackControls::OfferToSaveRecording() {
  TSaveDialog& dialog = *controls_.SaveDialog1;
  dialog.SetFilter("MP3 files (*.mp3)|*.mp3");
  dialog.SetFileName(Player.RecordingTitle());
  if (dialog.Execute()) Player.SaveRecording(dialog.WideFileName() + L".mp3");
}

void TPlaybackControls::RefuseRecording() {
  ShowMessage(window_.Handle(), "Отключите режим WMP.");
}

// The slider also moves when the volume changes otherwise (ShowVolume): it then already
// stands where the volume is.
void TPlaybackControls::FollowVolumeSlider() {
  const int position = controls_.sTrackBar1->Position();
  if (position != Player.Volume()) Player.SetVolume(position);
}

void TPlaybackControls::EndMuteForSlider() { Player.EndMute(); }
void TPlaybackControls::ToggleMute() { Player.ToggleMute(); }

void TPlaybackControls::ShowVolume() {
  controls_.sTrackBar1->SetPosition(Player.Volume());
  controls_.RxLabel5->SetCaption(std::to_string(Player.Volume()));
}

void TPlaybackControls::ShowMute() {
  const bool muted = Player.Muted();
  controls_.Image2->Picture().LoadFromFile(PlayerFolder() + (muted ? "voloff.png" : "vol.png"));
  controls_.Image2->SetHint(muted ? "Включить звук" : "Выключить звук");
}

std::string TPlaybackControls::MuteHint() const { return controls_.Image2->Hint(); }

void TPlaybackControls::ShowMediaPlayerStatus() {
  efir::IMediaPlayer& mediaPlayer = *controls_.WindowsMediaPlayer1;
  if (mediaPlayer.PlayState() == efir::kPlayStateStopped) return;
  const std::string status = mediaPlayer.Status();
  Player.ShowStatus(status);
  // A bit-rate report ("...: 128 Кбит/с") shows only the rate.
  if (status.find("/с") == std::string::npos) return;
  const std::string rate = efir::ExtractBetween(": ", "/с", status) + "/с";
  host_.ShowBitRate(rate);
  Player.ShowStatus(rate);
}

void TPlaybackControls::Lock() { SetEnabled(false); }
void TPlaybackControls::Unlock() { SetEnabled(true); }

void TPlaybackControls::LockForConnect() {
  UnlockLater();
  Lock();
}

void TPlaybackControls::UnlockLater() { controls_.Timer2->SetEnabled(true); }

void TPlaybackControls::UnlockAfterConnect() {
  // A recording waiting to go on after its station's reconnect runs all the same.
  if (Player.RecorderState() == rsIdle && !Player.RecordingActive()) Unlock();
  controls_.Timer2->SetEnabled(false);
}

void TPlaybackControls::FollowRecording() {
  if (Player.RecordingActive())
    Lock();
  else
    Unlock();
  OfferRecording();
}

void TPlaybackControls::ResetAudio() {
  Player.ShowStatus(status_text::kNoSignal);
  BASS_ChannelStop(SharedAudio.ChannelHandle);
  Player.MediaPlayer()->Stop();
  FreeAudioLibrary();
  SharedAudio.MainWindow = window_.Handle();
  if (!BASS_Init(-1, 44100, 0, SharedAudio.MainWindow, nullptr)) {
    Application.Terminate();
    return;
  }
  // The library keeps its other options across the new start; the next connect plays at once.
  BASS_SetConfig(audio::ConfigNetPlaylist, 1);
  BASS_SetConfig(audio::ConfigNetPrebuffer, 0);
}
