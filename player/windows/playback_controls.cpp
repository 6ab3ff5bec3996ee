#include "player/windows/playback_controls.h"

#include "audio/audio.h"
#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/core/text_utils.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/streams/player_folder.h"
#include "player/streams/shared_audio.h"
#include "player/windows/commands.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"

void TPlaybackControls::ShowPlayAndStop() {
  controls_.sBitBtn2->SetEnabled(commands_.CanRun(TCommand::Play, TCommandPlace::Button));
  controls_.sBitBtn3->SetEnabled(commands_.CanRun(TCommand::Stop, TCommandPlace::Button));
}

void TPlaybackControls::OfferRecording() {
  controls_.sBitBtn1->SetEnabled(commands_.CanRun(TCommand::Record, TCommandPlace::Button));
}

// The dialog opens where this run last saved a recording, at first in the program folder: the
// system would open where it last saved for any program of the same name (another copy of the
// player in another folder), and the file would land there unseen.
void TPlaybackControls::OfferToSaveRecording() {
  TSaveDialog& dialog = *controls_.SaveDialog1;
  dialog.SetFilter("MP3 files (*.mp3)|*.mp3");
  dialog.SetFileName((saveFolder_.empty() ? PlayerFolder() : saveFolder_) +
                     Player.RecordingTitle());
  // The program closing under the dialog (the system's close, the session's end) may end it
  // as if confirmed: the recording stays where it is, never saved unasked.
  if (!dialog.Execute() || closing_ || Application.Terminated()) return;
  saveFolder_ = efir::ExtractFilePath(dialog.FileName());
  Player.SaveRecording(dialog.WideFileName() + L".mp3");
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

void TPlaybackControls::ShowVolume() {
  controls_.sTrackBar1->SetPosition(Player.Volume());
  controls_.RxLabel5->SetCaption(std::to_string(Player.Volume()));
}

void TPlaybackControls::ShowMute() {
  const bool muted = Player.Muted();
  controls_.Image2->Picture().LoadFromFile(PlayerFolder() + (muted ? "voloff.png" : "vol.png"));
  controls_.Image2->SetHint(MuteHint());
}

std::string TPlaybackControls::MuteHint() const {
  return Player.Muted() ? "Включить звук" : "Выключить звук";
}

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

void TPlaybackControls::FollowConnectWhile() {
  controls_.Timer2->SetEnabled(Player.ConnectWhileRuns());
}

void TPlaybackControls::ResetAudio() {
  Player.ShowStatus(SharedAudio.ConnectFailedAtProxy.exchange(false) ? status_text::kNoSignalProxy
                                                                     : status_text::kNoSignal);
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
