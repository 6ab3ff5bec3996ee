/*
 * Updates the main window's status controls from Player: the station name label and its hint, the
 * status label, the task-bar title, and stream notices shown in a message box. ShowStatusText sets
 * the label first and then the title, so the two change together.
 */
#include "player/windows/status_line.h"

#include "framework/controls/application.h"
#include "player/model/player_state.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"

void TStatusLine::ShowStationName() { controls_.RxLabel6->SetCaption(Player.StationName()); }

void TStatusLine::ShowBitRate(const std::string& rate) { controls_.RxLabel6->SetHint(rate); }

void TStatusLine::ShowStatusText(const std::string& text) {
  controls_.RxLabel7->SetCaption(text);
  ShowApplicationTitle();
}

// Whatever sets the label (a status, a stall, a recording) sets the task bar with it.
void TStatusLine::ShowApplicationTitle() {
  // The title follows the status only for a chosen station the audio library plays; otherwise the
  // title is left as it is.
  if (!Player.StationChosen() ||
      Player.ConnectionMode() != TConnectionMode::AudioLibrary)
    return;
  const std::string& status = Player.StatusText();
  // An empty status shows the station name instead.
  Application.SetTitle(status.empty() ? Player.StationName() : status);
}

void TStatusLine::ShowStationTitle() { Application.SetTitle(Player.StationName()); }

void TStatusLine::ShowStreamNotice(const std::string& text) {
  ShowMessage(window_.Handle(), text);
}
