#include "player/player_state.h"

#include "player/shared_audio.h"
#include "player/station_status.h"

TPlayerState Player;

// The recording's end on a download's thread reaches the window as a message: the window's
// work belongs to the GUI thread.
TPlayerState::TPlayerState()
    : Recorder([] {
        if (HWND window = SharedAudio.MainWindow) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
      }) {}

void TPlayerState::Raise(const std::function<void()>& event) {
  if (event) event();
}

void TPlayerState::ShowStatus(const std::string& text) {
  StatusText = text;
  if (OnStatusText) OnStatusText(text);
}
