/*
 * Checks the engine's start-up constants against the system's horizontal scroll-bar metric and the
 * blended disabled look, then the third-party kind names against their list positions.
 */
#include "skin/engine/controls/skin_constants.h"

#include <gtest/gtest.h>

#include "skin/engine/data/skin_anim_effects.h"
#include "skin/engine/manager/skin_third_party.h"

namespace {

TEST(EngineConstants, StartUpTakesTheSystemsScrollBarSizeAndTheBlendedLook) {
  EXPECT_EQ(DefaultScrollBarWidth, GetSystemMetrics(SM_CXHSCROLL));
  EXPECT_EQ(SysScrollArrowWidth, GetSystemMetrics(SM_CXHSCROLL));
  EXPECT_EQ(SharedDisabledKind, dkBlended);
  // The kind names follow the lists' order.
  EXPECT_STREQ(ThirdPartyKindNames[ThirdButtons], "Button");
  EXPECT_STREQ(ThirdPartyKindNames[ThirdSpeedButton], "SpeedButton");
  EXPECT_FALSE(ThirdPartyControlHandled(nullptr));
  // Has answers only for events given at construction: aeMouseUp is left out, so it is not a
  // member.
  const TacAnimatEvents events{aeMouseEnter, aeGlobalDef};
  EXPECT_TRUE(events.Has(aeGlobalDef));
  EXPECT_FALSE(events.Has(aeMouseUp));
}

}  // namespace
