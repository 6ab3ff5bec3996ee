// The main window's tray icon, its menus and the commands on the track title and the
// product site's pages: hiding to the notification area and coming back, the station-label
// and tray menu, the status label's two menus.
#include <string>

#include "grid/control/data_grid.h"
#include "player/model/favourites.h"
#include "player/windows/hotkeys.h"
#include "player/windows/main_window.h"
#include "player/windows/views.h"
#include "player/windows/web_links.h"
#include "player/windows/web_pages.h"

namespace {

// The station the status label's context menu names and adds to the favourites: the one
// playing (0 while none is chosen).
int MenuStation() { return Player.Settings().LastStation >= 1 ? Player.Settings().LastStation : 0; }

bool StationChosen() { return Player.Station().Chosen(); }

void SetUnderline(TRxLabel* label, bool on) {
  TFontStyles style = label->Font().Style();
  label->Font().SetStyle(on ? style | fsUnderline : style & ~fsUnderline);
}

}  // namespace

// --- Tray ---------------------------------------------------------------------------------

void TForm1::Image5Click(TObject*) {
  Hide();
  RxTrayIcon1->SetHint(Player.Station().Name);
  RxTrayIcon1->SetActive(true);
}

void TForm1::FormKeyPress(TObject* Sender, char& Key) {
  if (Key == VK_ESCAPE) Image5Click(Sender);
}

void TForm1::N1Click(TObject*) {
  Show();
  RxTrayIcon1->SetActive(false);
}

void TForm1::RxTrayIcon1Click(TObject*, TMouseButton, TShiftState, int, int) { Show(); }

void TForm1::RxTrayIcon1MouseMove(TObject*, TShiftState, int, int) {
  RxTrayIcon1->SetHint(Player.Station().Name + '\n' + Player.StatusText());
}

// --- Menus --------------------------------------------------------------------------------

void TForm1::PopupMenu1Popup(TObject*) {
  // Play and stop are offered as their buttons are (their commands check it again).
  N2->SetEnabled(CanRun(sBitBtn2));
  Stop1->SetEnabled(CanRun(sBitBtn3));
  N3->SetCaption(Image2->Hint());
  const std::string& title = Player.StatusText();
  N17->SetCaption(title.empty() ? "Название композиции" : title);
}

void TForm1::RxLabel7MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  POINT at = RxLabel7->ClientToScreen({X, Y});
  PopupMenu2->Popup(at.x, at.y);
}

void TForm1::RxLabel7MouseEnter(TObject*) { SetUnderline(RxLabel7, true); }

void TForm1::RxLabel7MouseLeave(TObject*) { SetUnderline(RxLabel7, false); }

void TForm1::PopupMenu4Popup(TObject*) {
  Player.ArmFavouriteAdding(false);
  const int station = MenuStation();
  N25->SetCaption(station ? StationName(station) : "");
  N24->SetEnabled(station != 0);
}

void TForm1::N24Click(TObject*) {
  const int station = MenuStation();
  if (!station) return;
  if (!IsFavourite(station)) Player.AddFavourite(station);
  // The star shows the current station's state, which this has just changed.
  StationViews.ShowFavouriteState(station, "Добавить в избранное");
  DataGrid1->ShowHintAt(0, 0, L"Добавлено в избранное");
}

// --- Title and pages ----------------------------------------------------------------------

void TForm1::N16Click(TObject*) { RunHotKeyCommand(hkCopyTitle); }
void TForm1::N19Click(TObject*) { RunHotKeyCommand(hkCopyTitle); }
void TForm1::N21Click(TObject*) { RunHotKeyCommand(hkShareTitle); }
void TForm1::N22Click(TObject*) { RunHotKeyCommand(hkShareTitle); }
void TForm1::N15Click(TObject*) { RunHotKeyCommand(hkNothing); }
void TForm1::N27Click(TObject*) { RunHotKeyCommand(hkStationOffline); }

void TForm1::N7Click(TObject*) { OpenWebPage(FaqAddress()); }

// The station playing, not what the station dialog last held: at start-up the last station
// plays before the dialog has ever been filled, and its fields would name no station.
void TForm1::QR1Click(TObject*) {
  if (StationChosen())
    OpenWebPage(StationQrAddress(Player.Station().Name, Player.Station().CurrentUrl));
  else
    OpenWebPage(HomeAddress());
}

void TForm1::QR2Click(TObject* Sender) {
  if (StationChosen()) QR1Click(Sender);
}

void TForm1::Image14Click(TObject* Sender) {
  if (StationChosen()) QR1Click(Sender);
}
