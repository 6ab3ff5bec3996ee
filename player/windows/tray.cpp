/*
 * Hides the main window to a tray icon and brings it back, keeping the icon's hint on the station.
 * Whether the icon is active is the tray state that InTray reports.
 */
#include "player/windows/tray.h"

#include "player/model/player_state.h"
#include "player/windows/main_window_controls.h"

void TTray::HideToTray() {
  window_.Hide();
  ShowStationHint();
  controls_.RxTrayIcon1->SetActive(true);
}

void TTray::HideOnEscape(char key) {
  if (key == VK_ESCAPE) HideToTray();
}

void TTray::ComeBack() {
  window_.Show();
  controls_.RxTrayIcon1->SetActive(false);
}

void TTray::ShowFromIcon() { window_.Show(); }

void TTray::ShowStationHint() { controls_.RxTrayIcon1->SetHint(Player.StationName()); }

// The hint has two lines: the station name, then the status text.
void TTray::ShowStatusHint() {
  controls_.RxTrayIcon1->SetHint(Player.StationName() + '\n' + Player.StatusText());
}

bool TTray::InTray() const { return controls_.RxTrayIcon1->Active(); }
