// A form's skinned controls through skins switched, removed and set again while it shows, on
// a form without a skin provider: each control must look as the same control made fresh under
// the skin then in use, with nothing of an earlier skin left on it.
#include <gtest/gtest.h>

#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/every_control_form.h"

namespace efir::test {
namespace {

class RunTimeSkinTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    manager.SetSkinDirectory("Z:\\no\\skins\\here");
    for (const char* name : {"EfirNight", "EfirDusk", "EfirForest", "EfirGraphite"})
      AddEmbeddedSkin(manager.InternalSkins(), name);
    manager.SetSkinName("EfirNight");
    ASSERT_TRUE(manager.LoadedSkin.Active);
    ASSERT_EQ(TsSkinManager::DefaultManager(), &manager);
    ASSERT_TRUE(manager.AnimEffects.SkinChanging.Active) << "the change animates, as in the programs";
  }

  // The controls of `shown` against those of a form made now, beside it.
  static std::string DifferingFromFresh(const EveryControlForm& shown, const std::string& shot) {
    EveryControlForm fresh(1);
    return ControlsDiffering(shown, fresh, shot);
  }

  TsSkinManager manager{nullptr};
};

TEST_F(RunTimeSkinTest, EveryControlTakesEachStoredSkinSwitchedAtRunTime) {
  EveryControlForm shown;
  // The four in a row, then out of order.
  const char* order[] = {"EfirDusk",     "EfirForest", "EfirGraphite", "EfirNight",
                         "EfirGraphite", "EfirDusk",   "EfirNight",    "EfirForest"};
  for (const char* name : order) {
    SCOPED_TRACE(name);
    manager.SetSkinName(name);
    pumpFor(100);
    EXPECT_EQ(DifferingFromFresh(shown, std::string("run_time_skin_") + name), "");
  }
}

TEST_F(RunTimeSkinTest, ASkinRemovedAndSetAgainLeavesNothingBehind) {
  EveryControlForm shown;
  auto* track = shown.Find<TsTrackBar>();
  const LRESULT ticks = SendMessageW(track->Handle(), TBM_GETNUMTICS, 0, 0);
  ASSERT_EQ(ticks, 101);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    manager.SetActive(false);
    pumpFor(100);
    EXPECT_EQ(SendMessageW(track->Handle(), TBM_GETNUMTICS, 0, 0), ticks) << "the track bar's window made again";
    EXPECT_EQ(DifferingFromFresh(shown, "run_time_skin_removed"), "");
    manager.SetActive(true);
    pumpFor(100);
    EXPECT_EQ(DifferingFromFresh(shown, "run_time_skin_set_again"), "");
  }
}

}  // namespace
}  // namespace efir::test
