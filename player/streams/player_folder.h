// Where the player keeps its files: the program folder (config.txt, favs.txt, Stations\, the
// recording's temporary file), or the folder a test gives it instead.
//
//   PlayerFolder() + "config.txt"
#pragma once

#include <string>

// The player's program folder, ending in '\'.
std::string PlayerFolder();
// For tests: the program folder to use instead of the executable's ("" restores it).
void SetPlayerFolderForTests(const std::string& folder);
