// The main window's menus: the station label's menu (the tray icon's too), the status label's
// menu of title commands, and its context menu that adds the station playing to the
// favourites; and the station's QR page. The window owns one as `Menus`; the menus' items and
// the QR picture reach it through the window's handlers. The title commands themselves are
// the hot keys' (web_links.h).
//
//   Form1->Menus.PrepareStationMenu();   // before the menu shows: what can be run now
//   Form1->Menus.AddStationToFavourites();
#pragma once

#include <string>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

class TPlayerCommands;

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TWindowMenuControlSet {
  TRxLabel*& RxLabel7;
  TMenuItem*& N2;
  TMenuItem*& Stop1;
  TMenuItem*& N3;
  TMenuItem*& N9;
  TMenuItem*& N17;
  TMenuItem*& N4;
  TPopupMenu*& PopupMenu2;
  TMenuItem*& N25;
  TMenuItem*& N24;
};

class TWindowMenus : public TFormPart<TWindowMenuControlSet> {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    virtual std::string MuteHint() const = 0;
    virtual void DisarmAdding() = 0;
    virtual void ShowFavouriteState(int station, const char* notFavouriteHint) = 0;
    virtual void ShowTilesHint(const std::wstring& text) = 0;

   protected:
    ~Host() = default;
  };

  TWindowMenus(TForm& window, TWindowMenuControlSet controls, Host& host,
               const TPlayerCommands& commands)
      : TFormPart(window, controls), host_(host), commands_(commands) {}

  // Play and stop are offered as their commands can run from a menu; the mute item and the
  // title follow the player.
  void PrepareStationMenu();
  // The status label's menu of title commands, at the press (the label's coordinates).
  void OpenTitleMenu(int x, int y);
  // The status label looks like a link under the mouse.
  void UnderlineTitle(bool on);
  void PrepareStatusContextMenu();
  void AddStationToFavourites();
  // The QR page of the station playing, or the home page while none is chosen.
  void OpenQrPageOrHome();
  // The QR page of the station playing; nothing while none is chosen.
  void OpenQrPage();

 private:
  Host& host_;
  const TPlayerCommands& commands_;
};
