#include "player/windows/window_frame.h"

#include <windows.h>

#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/registry.h"
#include "framework/core/text_encoding.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/layout.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/settings_dialog.h"

namespace {

constexpr char kAutorunKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kAutorunValueName[] = "Efirushka";
// Where the settings dialog shows: its right edge at the window's left one.
constexpr int kSettingsDialogOffset = 305;

std::string ProgramFile() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return efir::text::toAnsi(std::wstring_view(path, length));
}

}  // namespace

void TWindowFrame::StartWith(const TPlayerConfig& config) {
  Player.LoadSettings(config);
  // A position stored on a screen that is gone (or by hand) would put the borderless window
  // where nobody can reach it.
  layout::PlaceOnWorkArea(window_, Player.WindowLeft(), Player.WindowTop());
  // Station numbers start at 1: a stored 0 means nothing was chosen.
  if (!Player.OpensLastStation() || Player.LastStation() < 1) return;
  // The hint ends in a Latin "e".
  host_.PlayStation(Player.LastStation(), "Добавить в избранноe");
}

void TWindowFrame::SaveSettings(TPlayerConfig config) {
  config.start_volume = Player.Volume();
  config.Left = window_.Left();
  config.Top = window_.Top();
  std::string text;
  for (const std::string& line : FormatConfig(config)) text += line + "\r\n";
  efir::WriteFileSafely(PlayerFolder() + "config.txt", text);
  SetAutorun(config.autorun == 1, kAutorunValueName, ProgramFile());
}

// Settings that cannot be written must not keep the user in the program: they are told, and
// the window closes all the same.
void TWindowFrame::CloseSavingSettings() {
  try {
    SaveSettings(Player.Settings());
  } catch (const Exception& e) {
    Application.ShowException(
        FailureText("Настройки не сохранены: не удалось записать файл config.txt", e));
  }
  window_.Close();
}

void TWindowFrame::ToggleSettingsDialog() {
  Form2->ShowOrHide(window_.Left() - kSettingsDialogOffset, window_.Top());
}

// Only the left button moves the window: the system's move ends when the left button is
// released, so a move begun by another button (the station name's menu button) never ends.
void TWindowFrame::StartDrag(TObject* pressed, TMouseButton button) {
  if (button != mbLeft) return;
  efir::StartMoving(static_cast<TControl*>(pressed));
}

void SetAutorun(bool Enable, const std::string& ValueName, const std::string& Data) {
  TRegistry registry;
  if (!registry.OpenKey(kAutorunKey, false)) return;
  if (Enable)
    registry.WriteString(ValueName, Data);
  else
    registry.DeleteValue(ValueName);
}
