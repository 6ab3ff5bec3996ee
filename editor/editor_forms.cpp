#include "editor/editor_forms.h"

#include "editor/confirm_window.h"
#include "editor/edit_window.h"
#include "editor/list_window.h"
#include "framework/controls/application.h"

void CreateEditorForms() {
  // What the windows' making could not do is told in one box once the list window shows.
  TStartupMessagesHeld held;
  // Every box of the editor is titled with its name, as its windows are.
  Application.SetTitle("ЭфРедактор");
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
  // A save shows in the list at once.
  Form2->OnNameSaved = [](int N, const std::string& name) { Form1->ShowStationName(N, name); };
  Form2->OnLogoSaved = [](int N, std::unique_ptr<TGraphic> logo, const std::string& path,
                          const std::string& extension) {
    Form1->ShowStationLogo(N, std::move(logo), path, extension);
  };
}
