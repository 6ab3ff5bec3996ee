/*
 * Holds the one shared player state and the methods that switch its views, scroll positions and
 * favourite-adding flag, and reset it all at start-up; status text reaches the window through the
 * optional OnStatusText callback.
 */
#include "player/player_state.h"

#include <utility>

#include "player/shared_audio.h"
#include "player/station_status.h"

TPlayerState Player;

// The recording's end on a download's thread reaches the window as a message: the window's
// work belongs to the GUI thread.
TPlayerState::TPlayerState()
    : Recorder([] {
        // Posted rather than sent, and only once the main window handle is set; before that, the
        // end is not reported.
        if (HWND window = SharedAudio.MainWindow) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
      }) {}

void TPlayerState::Raise(const std::function<void()>& event) {
  if (event) event();
}

// StatusText is stored before the callback runs, so a handler that reads it sees the new text.
void TPlayerState::ShowStatus(const std::string& text) {
  StatusText = text;
  if (OnStatusText) OnStatusText(text);
}

void TPlayerState::ShowAllStations() {
  Views.AllStationsViewActive = true;
  Views.FavouritesViewActive = false;
  Favourites.FavouritesShown = 0;
}

void TPlayerState::ShowFavourites() {
  Views.FavouritesViewActive = true;
  Views.FavouritesScrollPos = 0;
  Views.AllStationsViewActive = false;
  Favourites.FavouritesShown = 1;
}

// When tiles show (TileMode true), the list shows and the all-stations view goes inactive; the
// next call reverses all three.
void TPlayerState::SwitchTilesAndList() {
  const bool showList = Views.TileMode;
  Views.TileMode = !showList;
  Views.ListShown = showList;
  Views.AllStationsViewActive = !showList;
}

void TPlayerState::ArmFavouriteAdding(bool armed) { Views.AddFavouriteMode = armed; }

// Returns the armed flag and clears it, so one arming is taken once.
bool TPlayerState::TakeFavouriteAdding() { return std::exchange(Views.AddFavouriteMode, false); }

void TPlayerState::SetListSorting(bool sorting) { Views.ListSorting = sorting; }

void TPlayerState::SetAllStationsScroll(int position) { Views.AllStationsScrollPos = position; }
void TPlayerState::SetFavouritesScroll(int position) { Views.FavouritesScrollPos = position; }
void TPlayerState::SetListScroll(int position) { Views.ListScrollPos = position; }

void TPlayerState::BeginStartup() {
  Station.Name = kSlogan;
  Reminder.ReminderPanelOpen = false;
  Reminder.ReminderArmed = false;
  Views.AllStationsScrollPos = Views.FavouritesScrollPos = Views.ListScrollPos = 0;
  Views.AllStationsViewActive = true;
  Views.FavouritesViewActive = false;
  Views.ListShown = false;
  Views.TileMode = true;
  Views.ListSorting = true;
  Recorder.RecorderState = rsIdle;
  Settings.check_updates = 0;
  Settings.autorun = 0;
  Settings.open_last = false;
  Settings.LastStation = 0;
  Sound.Muted = false;
  Favourites.CurrentIsFavourite = 1;
  Favourites.FavouritesShown = 0;
}
