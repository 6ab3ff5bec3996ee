// Which activated framework forms the window-skinning hook skins: plain forms follow the
// standard-forms rule, message forms the standard-dialogs rule.
#include <gtest/gtest.h>

#include "framework/controls/forms.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// Adds nothing to TForm; only its type differs, and the cases expect that alone to switch which
// rule decides skinning.
class TMessageForm : public TForm {
 public:
  using TForm::TForm;
};

class HookRules : public UiTest {};

TEST_F(HookRules, MessageFormsFollowTheDialogRuleOtherFormsTheFormRule) {
  struct Case {
    const char* Name;
    TacSkinningRules Rules;
    bool MessageForm;
    bool Skinned;
  };
  // Each rule skins one kind only: the two crossed cases expect no skin, so neither rule covers
  // the other kind.
  const Case cases[] = {
      {"a form under the form rule", srStdForms, false, true},
      {"a form under the dialog rule only", srStdDialogs, false, false},
      {"a message form under the dialog rule", srStdDialogs, true, true},
      {"a message form under the form rule only", srStdForms, true, false},
  };
  DialogSkin skin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // One skin serves all cases, so the rule is set anew before each form's window is made.
    skin.manager->SetSkinningRules(c.Rules);
    TForm* form = c.MessageForm ? static_cast<TForm*>(efir::Construct<TMessageForm>(nullptr))
                                : efir::Construct<TForm>(nullptr);
    form->SetBounds(100, 100, 200, 120);
    // The window is made without being shown, and the hook is asked about its handle directly.
    form->HandleNeeded();
    EXPECT_EQ(SkinActivatedWindow(form->Handle()), c.Skinned);
    form->Free();
    // Lets the freed form's window messages run out before the next case.
    pumpFor(20);
  }
}

}  // namespace
}  // namespace efir::test
