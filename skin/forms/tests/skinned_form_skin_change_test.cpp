// A form's skinned controls through skins switched, removed and set again while it shows, with
// window skinning on as in the programs (the form has its skin provider): each control must
// look as the same control made fresh under the skin then in use, the cut corners of the
// buttons included.
#include <gtest/gtest.h>

#include <memory>

#include "framework/tests/ui_fixture.h"
#include "skin/engine/tests/every_control_form.h"
#include "skin/forms/provider/skin_hook.h"

namespace efir::test {
namespace {

class SkinnedFormSkinChange : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    UseStoredSkins(*manager);
  }
  void TearDown() override {
    manager->SetActive(false);
    manager.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<TsSkinManager> manager;
};

TEST_F(SkinnedFormSkinChange, EveryControlTakesEachStoredSkinSwitchedAtRunTime) {
  {
    EveryControlForm shown;
    ASSERT_EQ(SendSkinCommandToWindow(shown.Form()->Handle(), SKC_ISSKINNED), 1) << "the form has its provider";
  }
  ExpectEachStoredSkinTakenAtRunTime(*manager, "skinned_form_skin");
}

TEST_F(SkinnedFormSkinChange, EveryControlTakesEachStoredSkinSwitchedWithoutAnimation) {
  manager->AnimEffects.SkinChanging.Active = false;
  ExpectEachStoredSkinTakenAtRunTime(*manager, "skinned_form_skin_unanimated");
}

TEST_F(SkinnedFormSkinChange, ASkinRemovedAndSetAgainLeavesNothingBehind) {
  ExpectNothingLeftByRemovalAndSettingAgain(*manager, "skinned_form_skin");
}

}  // namespace
}  // namespace efir::test
