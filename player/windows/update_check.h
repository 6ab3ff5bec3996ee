// The version check: ten seconds after start-up, when the settings ask for it, the player
// fetches the product site's version file and shows the update notice when the site offers a
// newer version than this one. The check is a courtesy: a site that cannot be reached or
// answers with anything but a version number shows nothing and reports nothing. The main
// window owns the check as `UpdateCheck`; its timer Timer1 runs it, started when the settings
// are read (TForm1::FollowPlayerState).
//
//   Player.OnSettingsLoaded = [this] { UpdateCheck.FollowSettings(); };
//   Form1->UpdateCheck.CheckOnce();   // what the timer does: runs once
#pragma once

#include <string>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

// This program's version as the version file counts them.
inline constexpr int kPlayerVersion = 85;

// Whether the version file's body names a newer version than this one. Blanks and line ends
// around the number are allowed; a body that is not a whole number names none.
bool NewerVersionOffered(const std::string& Body);

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TUpdateCheckControlSet {
  efir::HttpClient& IdHTTP1;
  TTimer*& Timer1;
};

class TUpdateCheck : public TFormPart<TUpdateCheckControlSet> {
 public:
  using TFormPart::TFormPart;

  // The settings were read: the timer runs when they ask for the check (ChecksForUpdates).
  void FollowSettings();
  // Stops the timer, asks the site and shows the update notice for a newer version.
  void CheckOnce();
};
