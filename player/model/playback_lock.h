// What the player's commands read of the stream's course (player_state.h: PlaybackLocked,
// MayChooseStation, ConnectWhileRuns): whether the play and stop buttons refuse while a
// station connects or a recording runs, whether a recording holds the station choice, and
// whether the while after a connect's start runs, within which a buffering stream locks the
// buttons again. The stream's reports and the recording's course change it, through the
// operations of playback_lock.cpp; the windows show it through the model's events.
#pragma once

struct TPlaybackLock {
  bool Locked = false;
  // Decided when the lock is taken: a lock taken while the recorder is armed or writing holds
  // the choice until the lock is released, however the recorder goes on meanwhile.
  bool ChoiceHeld = false;
  bool ConnectWhile = false;
};
