// The editor's entry. Several editors may run at once: each writes every change at once.
#include <windows.h>

#include "editor/editor_forms.h"
#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/provider/skin_hook.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The skin engine's start-up also initialises OLE for the editor's whole run.
  StartSkinEngine();
  StartWindowSkinning();
  Application.Initialize();
  {
    // Told in one box with the start-up's other notices once the window shows, and before
    // them: it is their likely cause.
    TStartupMessagesHeld held;
    if (const std::wstring warning = efir::ProgramFolderWarning(); !warning.empty())
      Application.ShowException(warning);
    CreateEditorForms();
  }
  Application.Run();
  StopSkinEngine();
  return 0;
}
