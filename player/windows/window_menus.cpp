#include "player/windows/window_menus.h"

#include <string>

#include "player/model/favourites.h"
#include "player/model/player_state.h"
#include "player/windows/commands.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/views.h"
#include "player/windows/web_links.h"
#include "player/windows/web_pages.h"

namespace {

// The station the status label's context menu names and adds to the favourites: the one
// playing (0 while none is chosen).
int MenuStation() { return Player.LastStation() >= 1 ? Player.LastStation() : 0; }

bool StationChosen() { return Player.StationChosen(); }

}  // namespace

void TWindowMenus::PrepareStationMenu() {
  controls_.N2->SetEnabled(commands_.CanRun(TCommand::Play, TCommandPlace::Menu));
  controls_.Stop1->SetEnabled(commands_.CanRun(TCommand::Stop, TCommandPlace::Menu));
  controls_.N9->SetEnabled(commands_.CanRun(TCommand::Settings, TCommandPlace::Menu));
  controls_.N4->SetEnabled(commands_.CanRun(TCommand::Close, TCommandPlace::Menu));
  controls_.N3->SetCaption(host_.MuteHint());
  const std::string title = Player.ShownTitle();
  controls_.N17->SetCaption(title.empty() ? "Название композиции" : title);
}

void TWindowMenus::OpenTitleMenu(int x, int y) {
  POINT at = controls_.RxLabel7->ClientToScreen({x, y});
  controls_.PopupMenu2->Popup(at.x, at.y);
}

void TWindowMenus::UnderlineTitle(bool on) {
  TFontStyles style = controls_.RxLabel7->Font().Style();
  controls_.RxLabel7->Font().SetStyle(on ? style | fsUnderline : style & ~fsUnderline);
}

void TWindowMenus::PrepareStatusContextMenu() {
  host_.DisarmAdding();
  const int station = MenuStation();
  controls_.N25->SetCaption(station ? StationName(station) : "");
  controls_.N24->SetEnabled(station != 0);
}

void TWindowMenus::AddStationToFavourites() {
  const int station = MenuStation();
  if (!station) return;
  if (!IsFavourite(station)) Player.AddFavourite(station);
  // The star shows the current station's state, which this has just changed.
  host_.ShowFavouriteState(station, "Добавить в избранное");
  host_.ShowTilesHint(L"Добавлено в избранное");
}

// The station playing, not what the station dialog last held: at start-up the last station
// plays before the dialog has ever been filled, and its fields would name no station.
void TWindowMenus::OpenQrPageOrHome() {
  if (StationChosen())
    OpenWebPage(StationQrAddress(Player.StationName(), Player.StationUrl()));
  else
    OpenWebPage(HomeAddress());
}

void TWindowMenus::OpenQrPage() {
  if (StationChosen()) OpenQrPageOrHome();
}
