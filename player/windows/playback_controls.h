// The main window's playback controls: the play, stop and record buttons, the volume slider
// and the mute picture, the controls' lock while a station connects, the media-player
// control's status reports, the recording's save dialog and the audio library's reset after a
// failed connect. The buttons take clicks as the player's commands say they can run
// (commands.h), which ask this part whether it is locked. The window owns one and binds its
// handlers to it; the player's operations (player_state.h) do the work.
//
//   window.Playback.Lock();          // a connect begins
//   window.Playback.Unlock();        // it ended, or failed
#pragma once

#include <string>

#include "player/windows/form_part.h"

class TPlayerCommands;

class TPlaybackControls : public TFormPart {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    virtual void AcceptTileClicks(bool accept) = 0;
    virtual void ShowBitRate(const std::string& rate) = 0;

   protected:
    ~Host() = default;
  };

  TPlaybackControls(TForm& window, TMainWindowControls& controls, Host& host,
                    const TPlayerCommands& commands)
      : TFormPart(window, controls), host_(host), commands_(commands) {}

  // What the play, stop and record buttons run, whoever gives the command (commands.h says
  // when it can run). Stop also drops a recording still waiting for its download, and
  // unlocks the controls when no recording keeps them.
  void Play();
  void Stop();
  void ToggleRecording();
  // A station was chosen: the controls unlock, the record button takes clicks as
  // OfferRecording says.
  void EnableButtons();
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
  // What the mute picture offers, as its hint says it: "Включить звук" or "Выключить звук".
  std::string MuteHint() const;

  // The media-player control reported a new status: it goes to the status label, a bit rate
  // also to the station name's hint.
  void ShowMediaPlayerStatus();

  // The play and stop buttons refuse clicks while a station connects, the tiles too while a
  // recording is armed or running; a tile clicked during a connect ends it and plays.
  void Lock();
  void Unlock();
  bool Locked() const { return locked_; }
  // A connect began: the controls lock now and unlock a while later (UnlockAfterConnect),
  // whatever the connect reports.
  void LockForConnect();
  // The controls unlock a while from now, as after any connect.
  void UnlockLater();
  // Locked again, while that while is not over.
  void LockWhileConnecting();
  // The while is over: the controls unlock unless a recording keeps them.
  void UnlockAfterConnect();
  // A recording began or ended: it keeps the controls while it runs.
  void FollowRecording();

  // After a failed connect: "Нет сигнала", everything stopped, the audio library started
  // anew with the network options in force and no pre-buffer; the program ends when it
  // cannot be.
  void ResetAudio();

 private:
  void SetLocked(bool locked);
  // The play and stop buttons take clicks as their commands can run from a button.
  void ShowPlayAndStop();

  Host& host_;
  const TPlayerCommands& commands_;
  bool locked_ = false;
  // Where the last recording was saved this run.
  std::string saveFolder_;
  bool closing_ = false;
};
