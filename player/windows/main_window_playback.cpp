// The main window's playback controls: the play, stop, record and volume handlers, which call
// the player's operations (player_state.h), the recording's save dialog, the controls' lock
// while a station connects and the audio library's reset after a failed connect.
#include "audio/audio.h"
#include "framework/controls/application.h"
#include "framework/core/text_utils.h"
#include "grid/columns/column_kinds.h"
#include "player/model/playback.h"
#include "player/model/status_texts.h"
#include "player/streams/shared_audio.h"
#include "player/windows/main_window.h"

namespace {

void SetPlaybackUiEnabled(bool enabled) {
  TForm1& form = *Form1;
  form.sBitBtn2->SetEnabled(enabled);
  form.sBitBtn3->SetEnabled(enabled);
  // A station clicked while another connects ends that connect and plays (connects never
  // overlap: the stream thread's own rule); only a recording keeps the tiles to its station.
  const bool tilesEnabled = enabled || Player.RecorderState() == rsIdle;
  for (TNxGraphicColumn* column :
       {form.NxGraphicColumn1, form.NxGraphicColumn2, form.NxGraphicColumn3, form.NxGraphicColumn4,
        form.NxGraphicColumn5, form.NxGraphicColumn6, form.NxGraphicColumn7, form.NxGraphicColumn8,
        form.NxGraphicColumn9, form.NxGraphicColumn10})
    column->SetEnabled(tilesEnabled);
}

}  // namespace

// The play, stop and record commands reach the player from their buttons, the tray menu and
// the hot keys. The ways in other than the button ask it, so none does what the disabled
// button would not (no station chosen, a connect or a recording under way, a modal box over
// the window); a click comes only from an enabled button.
bool TForm1::CanRun(TControl* button) { return button->Enabled() && IsWindowEnabled(Handle()); }

void TForm1::PlayCommand() {
  if (CanRun(sBitBtn2)) Player.Connect();
}

void TForm1::StopCommand() {
  if (CanRun(sBitBtn3)) Player.Stop();
}

void TForm1::RecordCommand() {
  if (CanRun(sBitBtn1)) Player.ToggleRecording();
}

void TForm1::Button3Click(TObject*) { Player.Connect(); }
void TForm1::sBitBtn2Click(TObject*) { Player.Connect(); }
void TForm1::N2Click(TObject*) { PlayCommand(); }
void TForm1::sBitBtn3Click(TObject*) { Player.Stop(); }
void TForm1::Stop1Click(TObject*) { StopCommand(); }
void TForm1::sBitBtn1Click(TObject*) { Player.ToggleRecording(); }

void TForm1::OfferToSaveRecording() {
  SaveDialog1->SetFilter("MP3 files (*.mp3)|*.mp3");
  SaveDialog1->SetFileName(Player.RecordingTitle());
  if (SaveDialog1->Execute()) Player.SaveRecording(SaveDialog1->WideFileName() + L".mp3");
}

// The slider also moves when the volume changes otherwise (OnVolumeChanged): it then already
// stands where the volume is.
void TForm1::sTrackBar1Change(TObject*) {
  if (sTrackBar1->Position() != Player.Sound().Volume) Player.SetVolume(sTrackBar1->Position());
}

// The drag that follows then changes the level.
void TForm1::sTrackBar1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Player.EndMute();
}

void TForm1::Image2Click(TObject*) { Player.ToggleMute(); }
void TForm1::N3Click(TObject*) { Player.ToggleMute(); }

void TForm1::WindowsMediaPlayer1StatusChange(TObject*) {
  if (WindowsMediaPlayer1->PlayState() == efir::kPlayStateStopped) return;
  const std::string status = WindowsMediaPlayer1->Status();
  Player.ShowStatus(status);
  // A bit-rate report ("...: 128 Кбит/с") shows only the rate.
  if (status.find("/с") == std::string::npos) return;
  const std::string rate = efir::ExtractBetween(": ", "/с", status) + "/с";
  RxLabel6->SetHint(rate);
  Player.ShowStatus(rate);
}

void LockPlaybackUi() { SetPlaybackUiEnabled(false); }
void UnlockPlaybackUi() { SetPlaybackUiEnabled(true); }

void TForm1::Timer2Timer(TObject*) {
  // A recording waiting to go on after its station's reconnect runs all the same.
  if (Player.RecorderState() == rsIdle && !Player.RecordingActive()) UnlockPlaybackUi();
  Timer2->SetEnabled(false);
}

void ResetAudio(const std::string&) {
  Player.ShowStatus(status_text::kNoSignal);
  BASS_ChannelStop(SharedAudio.ChannelHandle);
  Player.MediaPlayer()->Stop();
  FreeAudioLibrary();
  SharedAudio.MainWindow = Form1->Handle();
  if (!BASS_Init(-1, 44100, 0, SharedAudio.MainWindow, nullptr)) {
    Application.Terminate();
    return;
  }
  // The library keeps its other options across the new start; the next connect plays at once.
  BASS_SetConfig(audio::ConfigNetPlaylist, 1);
  BASS_SetConfig(audio::ConfigNetPrebuffer, 0);
}
