// A form's skinned controls through skins switched, removed and set again while it shows, on
// a form without a skin provider: each control must look as the same control made fresh under
// the skin then in use, with nothing of an earlier skin left on it.
#include <gtest/gtest.h>

#include "framework/tests/ui_fixture.h"
#include "skin/engine/tests/every_control_form.h"

namespace efir::test {
namespace {

class RunTimeSkinTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UseStoredSkins(manager);
  }
  TsSkinManager manager{nullptr};
};

TEST_F(RunTimeSkinTest, EveryControlTakesEachStoredSkinSwitchedAtRunTime) {
  ExpectEachStoredSkinTakenAtRunTime(manager, "run_time_skin");
}

TEST_F(RunTimeSkinTest, EveryControlTakesEachStoredSkinSwitchedWithoutAnimation) {
  manager.AnimEffects.SkinChanging.Active = false;
  ExpectEachStoredSkinTakenAtRunTime(manager, "run_time_skin_unanimated");
}

TEST_F(RunTimeSkinTest, ASkinRemovedAndSetAgainLeavesNothingBehind) {
  ExpectNothingLeftByRemovalAndSettingAgain(manager, "run_time_skin");
}

}  // namespace
}  // namespace efir::test
