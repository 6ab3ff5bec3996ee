/*
 * Gives the program folder, or a test's folder instead until the test sets it empty.
 */
#include "player/streams/player_folder.h"

#include "framework/core/files.h"

namespace {

std::string testFolder;

}  // namespace

std::string PlayerFolder() {
  return testFolder.empty() ? efir::ProgramFolder() : testFolder;
}

void SetPlayerFolderForTests(const std::string& folder) { testFolder = folder; }
