#include "player/windows/hotkeys.h"

#include <string>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "grid/control/data_grid.h"
#include "player/model/player_state.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"
#include "player/windows/web_links.h"

namespace {

struct THotKeyBinding {
  THotKey id;
  UINT key;
  const char* name;
};

constexpr THotKeyBinding kHotKeys[] = {
    {hkPlay, VK_F10, "F10"},        {hkRecord, VK_F11, "F11"},
    {hkStop, VK_F12, "F12"},        {hkVolumeDown, VK_F8, "F8"},
    {hkVolumeUp, VK_F9, "F9"},      {hkTray, VK_F5, "F5"},
    {hkCopyTitle, VK_F1, "F1"},     {hkShareTitle, VK_F2, "F2"},
    {hkNothing, VK_F3, "F3"},       {hkRandomStation, VK_F4, "F4"},
};

// The numbers the random key draws from, whatever the number of stations.
constexpr int kRandomStationRange = 505;

}  // namespace

// The keys not had are told in one notice: the player goes on with the others.
void THotKeys::Register() {
  std::string refused;
  int count = 0;
  for (const THotKeyBinding& hotKey : kHotKeys) {
    if (RegisterHotKey(window_.Handle(), static_cast<int>(hotKey.id), MOD_CONTROL | MOD_SHIFT,
                       hotKey.key))
      continue;
    refused += std::string(count++ == 0 ? "" : ", ") + "Ctrl+Shift+" + hotKey.name;
  }
  if (count == 1)
    Application.ShowNotice("Не удалось назначить горячую клавишу " + refused +
                           ": она занята другой программой.");
  else if (count > 1)
    Application.ShowNotice("Не удалось назначить горячие клавиши " + refused +
                           ": они заняты другими программами.");
}

// Every key, whether it was had or not: releasing one never registered does nothing.
void THotKeys::Release() {
  for (const THotKeyBinding& hotKey : kHotKeys)
    UnregisterHotKey(window_.Handle(), static_cast<int>(hotKey.id));
}

void THotKeys::Run(WPARAM id) {
  switch (id) {
    // As their buttons do, and nothing while a button is disabled.
    case hkPlay: host_.PlayCommand(); break;
    case hkRecord: host_.RecordCommand(); break;
    case hkStop: host_.StopCommand(); break;
    case hkVolumeDown: Player.StepVolume(-1); break;
    case hkVolumeUp: Player.StepVolume(+1); break;
    case hkTray: host_.ToggleTray(); break;
    case hkCopyTitle: CopyPlayingTitle(); break;
    case hkShareTitle: SharePlayingTitle(); break;
    case hkRandomStation: PlayRandomStation(); break;
    case hkStationOffline: OpenStationOfflinePage(); break;
    default: break;
  }
}

// Plays through the all-stations tiles' selection, as a click on the station's tile would: a
// drawn number with no station file plays nothing, and nothing plays while the tiles refuse
// clicks (a recording keeps them to its station).
void THotKeys::PlayRandomStation() {
  if (!host_.TakesTileClicks() || !host_.CanRun(controls_.DataGrid1)) return;
  efir::Randomize();
  const int station = efir::Random(kRandomStationRange) + 1;
  host_.SelectStationTile(station);
}
