// The main window's playback controls: the play, stop and record buttons as the player's
// commands say they can run (commands.h), the volume slider and the mute picture, the timer of
// the while after a connect's start, the media-player control's status reports, the
// recording's save dialog and the audio library's reset after a failed connect. What the
// buttons run is the model's (Player.Connect, Player.StopPlayback, Player.ToggleRecording),
// and so is their lock (Player.PlaybackLocked); this part shows it. The window owns one and
// binds the model's events to it.
//
//   window.Playback.ShowPlayAndStop();   // the model's lock changed
//   window.Playback.OfferRecording();    // a stream plays, or a recording began or ended
#pragma once

#include <string>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

class TPlayerCommands;

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TPlaybackControlSet {
  TImage*& Image2;
  TRxLabel*& RxLabel5;
  TSaveDialog*& SaveDialog1;
  TTimer*& Timer2;
  std::unique_ptr<efir::IMediaPlayer>& WindowsMediaPlayer1;
  TsBitBtn*& sBitBtn1;
  TsBitBtn*& sBitBtn2;
  TsBitBtn*& sBitBtn3;
  TsTrackBar*& sTrackBar1;
};

class TPlaybackControls : public TFormPart<TPlaybackControlSet> {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    virtual void ShowBitRate(const std::string& rate) = 0;

   protected:
    ~Host() = default;
  };

  TPlaybackControls(TForm& window, TPlaybackControlSet controls, Host& host,
                    const TPlayerCommands& commands)
      : TFormPart(window, controls), host_(host), commands_(commands) {}

  // The play and stop buttons take clicks as their commands can run from a button
  // (commands.h), which the model's playback lock decides (Player.PlaybackLocked).
  void ShowPlayAndStop();
  // The record button takes clicks as its command can run: while a stream plays or a
  // recording runs (and for a station of the media-player mode, which it refuses).
  void OfferRecording();
  // The save dialog, which proposes the recording's name in the folder of the last save; the
  // file chosen gets ".mp3" added.
  void OfferToSaveRecording();
  // The program closes: a save dialog up meanwhile (the system's close under it) saves nothing,
  // whatever it answers; the recording stays in its temporary file.
  void NoteClosing() { closing_ = true; }
  // The message box telling that the media-player mode cannot record.
  void RefuseRecording();

  // The volume follows the slider; a press on the slider ends a mute first, so that the drag
  // that follows changes the level.
  void FollowVolumeSlider();
  void EndMuteForSlider();
  // The slider, its number and the mute picture show the player's sound.
  void ShowVolume();
  void ShowMute();
  // What the mute picture offers for the player's sound, as its hint says it: "Включить звук"
  // or "Выключить звук".
  std::string MuteHint() const;

  // The media-player control reported a new status: it goes to the status label, a bit rate
  // also to the station name's hint.
  void ShowMediaPlayerStatus();

  // Timer2 keeps the time of the while after a connect's start (Player.ConnectWhileRuns),
  // whose end it tells the model (Player.EndConnectWhile).
  void FollowConnectWhile();

  // After a failed connect: "Нет сигнала", everything stopped, the audio library started
  // anew with the network options in force and no pre-buffer; the program ends when it
  // cannot be.
  void ResetAudio();

 private:
  Host& host_;
  const TPlayerCommands& commands_;
  // Where the last recording was saved this run.
  std::string saveFolder_;
  bool closing_ = false;
};
