// The main window as a window: its place and the player's settings kept in `config.txt`,
// the drag by its background, the close that saves the settings, and the settings dialog
// opened beside it. The window owns one and binds its handlers to it.
//
//   window.Frame.StartWith(config);        // at start-up: the settings, the place, the station
//   window.Frame.ToggleSettingsDialog();   // the settings picture and menu item
//   window.Frame.CloseSavingSettings();    // the close picture and "Выход"
#pragma once

#include <string>

#include "framework/controls/controls.h"
#include "player/model/config_file.h"
#include "player/windows/form_part.h"

class TWindowFrame : public TFormPart<> {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    // Plays the station as a click on its tile would.
    virtual void PlayStation(int station, const char* notFavouriteHint) = 0;

   protected:
    ~Host() = default;
  };

  TWindowFrame(TForm& window, Host& host)
      : TFormPart(window), host_(host) {}

  // At start-up: the settings read from `config.txt` become the player's, and the window acts
  // on them: the version-check timer, the window position and, with open_last on, the last
  // station.
  void StartWith(const TPlayerConfig& config);
  // Writes `config.txt` with these settings, the volume slider's position and the window's
  // place, then writes or deletes the autostart value as `autorun` says.
  void SaveSettings(TPlayerConfig config);
  // Saves the settings and closes the window; settings that cannot be written are reported,
  // and the window closes all the same.
  void CloseSavingSettings();
  // Shows the settings dialog at the window's left side, or hides it when it shows.
  void ToggleSettingsDialog();
  // A press on the background (or the station name) moves the window: only with the left
  // button, since the system's move ends when the left button is released.
  void StartDrag(TObject* pressed, TMouseButton button);

 private:
  Host& host_;
};

// Writes or deletes the autostart value under the Run key of the current user.
void SetAutorun(bool Enable, const std::string& ValueName, const std::string& Data);
