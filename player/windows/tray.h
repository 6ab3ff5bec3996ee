// The main window's place in the notification area: the window hides to a tray icon and comes
// back from it. The icon names the station; under the mouse it names what plays as well. The
// window owns one as `Tray`; its picture, Esc and the icon reach it through the window's
// bindings, the tray menu's first item and Ctrl+Shift+F5 through the player's commands
// (commands.h).
//
//   Form1->Tray.HideToTray();   // the window goes, the icon comes
//   Form1->Tray.ComeBack();     // the window comes, the icon goes
#pragma once

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TTrayControlSet {
  TRxTrayIcon*& RxTrayIcon1;
};

class TTray : public TFormPart<TTrayControlSet> {
 public:
  using TFormPart::TFormPart;

  void HideToTray();
  // Esc hides the window as its picture does; other keys do nothing here.
  void HideOnEscape(char key);
  void ComeBack();
  // A click on the icon shows the window and keeps the icon.
  void ShowFromIcon();
  // The icon's hint names the station; under the mouse, what plays as well.
  void ShowStationHint();
  void ShowStatusHint();
  // The tray icon shows: the window is hidden, or was shown by a click on the icon, which
  // keeps it.
  bool InTray() const;
};
