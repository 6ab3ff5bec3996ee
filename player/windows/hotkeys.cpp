/*
 * Registers the ten Ctrl+Shift function keys on the main window from one table, releases them from
 * the same table, and turns each WM_HOTKEY number into a player command. The table drives
 * registering and releasing. HotKeyCommand is the only map from a number to a command, so a key
 * registered here does something only if it also has a case there.
 */
#include "player/windows/hotkeys.h"

#include <optional>
#include <string>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "player/windows/commands.h"

namespace {

// One row of the table: the WM_HOTKEY number, the virtual key pressed with Ctrl+Shift, and the
// key's name as the refusal notice shows it.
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

// hkNothing (F3) has a key row but no case, so its press does nothing. hkStationOffline has a case
// but no key row, so only code that passes its number reaches it.
std::optional<TCommand> HotKeyCommand(WPARAM id) {
  switch (id) {
    case hkPlay: return TCommand::Play;
    case hkRecord: return TCommand::Record;
    case hkStop: return TCommand::Stop;
    case hkVolumeDown: return TCommand::VolumeDown;
    case hkVolumeUp: return TCommand::VolumeUp;
    case hkTray: return TCommand::ShowOrHide;
    case hkCopyTitle: return TCommand::CopyTitle;
    case hkShareTitle: return TCommand::ShareTitle;
    case hkRandomStation: return TCommand::RandomStation;
    case hkStationOffline: return TCommand::StationOffline;
    default: return std::nullopt;  // F3 and unknown numbers
  }
}

}  // namespace

// The keys not had are told in one notice: the player goes on with the others.
void THotKeys::Register() {
  std::string refused;
  int count = 0;
  for (const THotKeyBinding& hotKey : kHotKeys) {
    if (RegisterHotKey(window_.Handle(), static_cast<int>(hotKey.id), MOD_CONTROL | MOD_SHIFT,
                       hotKey.key))
      continue;
    // count is tested before it is incremented, so only the first refused name has no leading
    // comma. For example, if F1 and F4 are held elsewhere, refused becomes "Ctrl+Shift+F1,
    // Ctrl+Shift+F4" and count is 2.
    refused += std::string(count++ == 0 ? "" : ", ") + "Ctrl+Shift+" + hotKey.name;
  }
  // The notice's wording follows the count, singular for one key and plural for several; when no
  // key is refused, no notice is shown.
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
  if (const std::optional<TCommand> command = HotKeyCommand(id))
    commands_.Run(*command, TCommandPlace::HotKey);
}
