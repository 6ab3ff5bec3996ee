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
  // Told once the window shows, as the start-up failures are, and before them: it is their
  // likely cause.
  if (const std::wstring warning = efir::ProgramFolderWarning(); !warning.empty())
    Application.QueueCall([warning] {
      MessageBoxW(GetActiveWindow(), warning.c_str(), efir::text::fromAnsi("ЭфРедактор").c_str(),
                  MB_OK | MB_ICONWARNING);
    });
  CreateEditorForms();
  Application.Run();
  StopSkinEngine();
  return 0;
}
