// What the tests reach inside the player's recording: the recorder itself, whose file the
// recording tests drive block by block as a download would, and the states a real run passes
// through only on its way (a recording that writes, one armed, the user's recording running),
// set at once. The player's model and the recorder name this struct their friend; nothing
// outside the tests uses it. The recorder's state is set under its lock, as its own steps set
// it, since a download's thread may be reading it meanwhile.
//
//   TRecorderTestAccess::Recorder().Arm();
//   TRecorderTestAccess::SetRecorderState(rsWriting);
//   TRecorderTestAccess::SetRecordingActive(false);
#pragma once

#include <mutex>

#include "player/model/player_state.h"
#include "player/streams/recorder.h"

struct TRecorderTestAccess {
  static TRecorder& Recorder() { return Player.recorder_; }
  static void SetRecorderState(TRecorderState state) {
    std::lock_guard hold(Player.recorder_.lock_);
    Player.recorder_.state_ = state;
  }
  static void SetRecordingActive(bool active) { Player.recorder_.RecordingActive = active; }
};
