#include "player/player_state.h"

#include "framework/core/files.h"
#include "player/station_status.h"

TPlayerState Player;

namespace {

std::string testFolder;

}  // namespace

std::string PlayerFolder() {
  return testFolder.empty() ? efir::ProgramFolder() : testFolder;
}

// The recording's end on a download's thread reaches the window as a message: the window's
// work belongs to the GUI thread.
TPlayerState::TPlayerState()
    : Recorder([this] {
        if (HWND window = MainWindowHandle) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
      }) {}

void TPlayerState::Raise(const std::function<void()>& event) {
  if (event) event();
}

void TPlayerState::ShowStatus(const std::string& text) {
  StatusText = text;
  if (OnStatusText) OnStatusText(text);
}

void SetPlayerFolderForTests(const std::string& folder) { testFolder = folder; }
