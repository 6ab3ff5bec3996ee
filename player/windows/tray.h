// The main window's place in the notification area: the window hides to a tray icon and comes
// back from it. The icon names the station; under the mouse it names what plays as well. The
// window owns one as `Tray`; its picture, Esc, the icon, the tray menu's first item and
// Ctrl+Shift+F5 reach it through the window's handlers.
//
//   Form1->Tray.HideToTray();   // the window goes, the icon comes
//   Form1->Tray.ComeBack();     // the window comes, the icon goes
#pragma once

#include "player/windows/form_part.h"

class TControl;

class TTray : public TFormPart {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    // Whether a click on `control` could happen now (TPlaybackControls::CanRun).
    virtual bool CanRun(TControl* control) const = 0;

   protected:
    ~Host() = default;
  };

  TTray(TForm& window, TMainWindowControls& controls, Host& host)
      : TFormPart(window, controls), host_(host) {}

  void HideToTray();
  // Esc hides the window as its picture does; other keys do nothing here.
  void HideOnEscape(char key);
  void ComeBack();
  // A click on the icon shows the window and keeps the icon.
  void ShowFromIcon();
  // The icon's hint names the station; under the mouse, what plays as well.
  void ShowStationHint();
  void ShowStatusHint();
  // Back from the tray as its menu's first item, which is always there; to the tray as the
  // window's picture, which a modal box over the window holds back.
  void Toggle();

 private:
  Host& host_;
};
