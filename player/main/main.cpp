// The player's entry: one instance only, the application's title, the seven windows, the
// message loop.
#include <windows.h>

#include <memory>

#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "player/streams/audio_start.h"
#include "player/windows/main_window.h"
#include "player/windows/player_forms.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/provider/skin_hook.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  StartSkinEngine();
  StartWindowSkinning();
  // Held until the process ends: its name tells a second start that the player runs.
  CreateMutexW(nullptr, TRUE, L"efirushkanet");
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    // No window of the player exists yet: the box takes the skin of its windows from a
    // manager of its own.
    std::unique_ptr<TsSkinManager> skin(NewManagerWithBuiltInSkin(nullptr, "EfirNight"));
    MessageBoxW(nullptr, efir::text::fromAnsi("Программа уже запущена!").c_str(),
                efir::text::fromAnsi(kPlayerTitle).c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  BeginAudioStart();
  Application.Initialize();
  Application.SetTitle(kPlayerTitle);
  {
    // What the start could not do is told in one box, in the skin, once the window shows: the
    // folder first, the likely cause of the rest.
    TStartupMessagesHeld held;
    if (const std::wstring warning = efir::ProgramFolderWarning(); !warning.empty())
      Application.ShowException(warning);
    CreatePlayerForms();
  }
  Application.Run();
  StopSkinEngine();
  return 0;
}
