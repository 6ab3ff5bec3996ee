// The global hot keys: Ctrl+Shift with ten function keys drive the player from any program.
// The main window owns them as `HotKeys`: they are registered on it at start-up when the
// `hotkeys` setting is on, and released when it closes; each press reaches TForm1::WMHotKey
// as WM_HOTKEY with the key's number, which runs its command. The menus run some of the same
// commands (the title ones live in web_links.h).
//
//   Form1->HotKeys.Register();          // a key another program holds is reported, not fatal
//   Form1->HotKeys.Run(hkCopyTitle);    // what Ctrl+Shift+F1 does
#pragma once

#include <windows.h>

#include "player/windows/form_part.h"

class TControl;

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

class THotKeys : public TFormPart {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    // The play, stop and record buttons' commands, each as its button would run.
    virtual void PlayCommand() = 0;
    virtual void StopCommand() = 0;
    virtual void RecordCommand() = 0;
    virtual void ToggleTray() = 0;
    // Whether a click on `control` could happen now (TPlaybackControls::CanRun).
    virtual bool CanRun(TControl* control) const = 0;
    virtual bool TakesTileClicks() const = 0;
    virtual void SelectStationTile(int station) = 0;

   protected:
    ~Host() = default;
  };

  THotKeys(TForm& window, TMainWindowControls& controls, Host& host)
      : TFormPart(window, controls), host_(host) {}

  // Registers the ten keys with Ctrl+Shift on the window; each key that cannot be had
  // (another program holds it) is named in one notice, and the others are still tried.
  void Register();
  void Release();
  // Runs the command of the hot key `id`: what its button, picture or menu item does, and
  // the play, record and stop keys nothing while their button could not be clicked
  // (TPlaybackControls::CanRun); the volume keys always. An unknown id does nothing.
  void Run(WPARAM id);

 private:
  void PlayRandomStation();
  Host& host_;
};
