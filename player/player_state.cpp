#include "player/player_state.h"

#include "framework/core/files.h"

TPlayerState Player;

namespace {

std::string testFolder;

}  // namespace

std::string PlayerFolder() {
  return testFolder.empty() ? efir::ProgramFolder() : testFolder;
}

void TPlayerState::ShowStatus(const std::string& text) {
  StatusText = text;
  if (OnStatusText) OnStatusText(text);
}

void SetPlayerFolderForTests(const std::string& folder) { testFolder = folder; }
