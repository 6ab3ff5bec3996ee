#include "player/windows/tray.h"

#include "player/windows/main_window.h"

void TTray::HideToTray() {
  form_.Hide();
  ShowStationHint();
  form_.RxTrayIcon1->SetActive(true);
}

void TTray::HideOnEscape(char key) {
  if (key == VK_ESCAPE) HideToTray();
}

void TTray::ComeBack() {
  form_.Show();
  form_.RxTrayIcon1->SetActive(false);
}

void TTray::ShowFromIcon() { form_.Show(); }

void TTray::ShowStationHint() { form_.RxTrayIcon1->SetHint(Player.StationName()); }

void TTray::ShowStatusHint() {
  form_.RxTrayIcon1->SetHint(Player.StationName() + '\n' + Player.StatusText());
}

void TTray::Toggle() {
  if (form_.RxTrayIcon1->Active())
    ComeBack();
  else if (form_.Playback.CanRun(form_.Image5))
    HideToTray();
}
