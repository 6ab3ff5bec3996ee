#include "editor/editor_forms.h"

#include "editor/confirm_window.h"
#include "editor/edit_window.h"
#include "editor/list_window.h"
#include "framework/controls/application.h"

void CreateEditorForms() {
  // Every box of the editor is titled with its name, as its windows are.
  Application.SetTitle("ЭфРедактор");
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Application.CreateForm(Form3);
}
