// The global hot keys: Ctrl+Shift with ten function keys drive the player from any program.
// The main window owns them as `HotKeys`: they are registered on it at start-up when the
// `hotkeys` setting is on, and released when it closes; each press reaches the window as
// WM_HOTKEY with the key's number, which the window hands to Run: it runs its command of the
// player's (commands.h), which the menus and buttons give too.
//
//   Form1->HotKeys.Register();          // a key another program holds is reported, not fatal
//   Form1->HotKeys.Run(hkCopyTitle);    // what Ctrl+Shift+F1 does
#pragma once

#include <windows.h>

#include "player/windows/form_part.h"

class TPlayerCommands;

// The hot keys' numbers (the WM_HOTKEY identifiers); hkStationOffline has no key of its own
// and is run by a menu item.
enum THotKey : WPARAM {
  hkPlay = 1,          // F10
  hkRecord,            // F11
  hkStop,              // F12
  hkVolumeDown,        // F8
  hkVolumeUp,          // F9
  hkTray,              // F5: to the tray and back
  hkCopyTitle,         // F1
  hkShareTitle,        // F2
  hkNothing,           // F3
  hkRandomStation,     // F4
  hkStationOffline,
};

class THotKeys : public TFormPart<> {
 public:
  THotKeys(TForm& window, TPlayerCommands& commands)
      : TFormPart(window), commands_(commands) {}

  // Registers the ten keys with Ctrl+Shift on the window; each key that cannot be had
  // (another program holds it) is named in one notice, and the others are still tried.
  void Register();
  void Release();
  // Runs the command of the hot key `id` where a hot key can run it (TPlayerCommands::CanRun):
  // the play, record and stop keys as their buttons take clicks, the volume keys always. An
  // unknown id does nothing.
  void Run(WPARAM id);

 private:
  TPlayerCommands& commands_;
};
