/*
 * Checks the start-up defaults of a new TsSkinManager: its four form animations and its button
 * events, the third-party class lists, and the command-line check that shows the version banner.
 * The third-party lists fall back to their defaults when emptied and round-trip through
 * StoreThirdLists. Each test builds its own manager with no owner, so nothing carries over between
 * them.
 */
#include <gtest/gtest.h>

#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"

namespace {

TEST(StartupTest, ANewManagersAnimationSettings) {
  TsSkinManager manager(nullptr);
  const TacAnimEffects& a = manager.AnimEffects;
  // Each row ties an animation to the time a fresh manager must hold. Only skin changing has a
  // nonzero time (100), yet all four animations are expected to be active.
  const struct {
    const char* What;
    const TacFormAnimation& Animation;
    uint16_t Time;
  } rows[] = {
      {"skin changing", a.SkinChanging, 100},
      {"form show", a.FormShow, 0},
      {"dialog show", a.DialogShow, 0},
      {"page change", a.PageChange, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.What);
    EXPECT_TRUE(r.Animation.Active);
    EXPECT_EQ(r.Animation.Time, r.Time);
  }
  // All four mouse events are expected in the button event set. The next line checks that Has
  // tests membership and not just non-emptiness: a set holding only beMouseUp must not report
  // beMouseDown.
  for (TacBtnEvent e : {beMouseEnter, beMouseLeave, beMouseDown, beMouseUp}) EXPECT_TRUE(a.Buttons.Events.Has(e));
  EXPECT_FALSE((TacBtnEvents{beMouseUp}.Has(beMouseDown)));
}

TEST(StartupTest, ThirdPartyListsTakeTheirDefaultsWhenEmpty) {
  TsSkinManager manager(nullptr);
  EXPECT_EQ(manager.ThirdLists[ThirdButtons].Count(), 1);
  EXPECT_EQ(manager.ThirdLists[ThirdButtons][0], "TButton");
  EXPECT_EQ(manager.ThirdParty.Third(ThirdEdits), " ");

  // Emptying the buttons list and calling UpdateThirdLists brings back its default, so it reads
  // TButton again. Meanwhile a two-line text gives two entries, with index 1 the second class.
  manager.ThirdParty.SetThird(ThirdButtons, "");               // a layout that empties it
  manager.ThirdParty.SetThird(ThirdPanels, "TPanel\r\nTMyPanel");
  UpdateThirdLists(manager, false);
  EXPECT_EQ(manager.ThirdParty.Third(ThirdButtons), "TButton");
  EXPECT_EQ(manager.ThirdLists[ThirdPanels].Count(), 2);
  EXPECT_EQ(manager.ThirdLists[ThirdPanels][1], "TMyPanel");

  // The list is set with a bare LF, but StoreThirdLists writes it back as text joined with CR LF.
  manager.ThirdLists[ThirdGrids].SetText("TGridA\nTGridB");
  StoreThirdLists(manager);
  EXPECT_EQ(manager.ThirdParty.Third(ThirdGrids), "TGridA\r\nTGridB");
  // With true, UpdateThirdLists is expected to reset the panels list, whose text then reads back
  // as the single-space default the edits list showed.
  UpdateThirdLists(manager, true);
  EXPECT_EQ(manager.ThirdParty.Third(ThirdPanels), " ");

  // Indexes just outside the range, -1 and ThirdPartyCount, are ignored on write and read back
  // empty.
  for (int outside : {-1, ThirdPartyCount}) {
    manager.ThirdParty.SetThird(outside, "TWhatever");
    EXPECT_EQ(manager.ThirdParty.Third(outside), "");
  }
}

TEST(StartupTest, TheVersionBannerShowsOnceWhenAskedInAnyCase) {
  // The banner is expected exactly once when any parameter equals /skinver in any letter case,
  // even if it is given twice. A parameter without the slash, or a different one, shows nothing.
  // The result is true exactly when the banner showed.
  const struct {
    std::vector<std::string> Params;
    int Shown;
  } rows[] = {
      {{}, 0},
      {{"/skin", "skinver"}, 0},
      {{"/SKINVER"}, 1},
      {{"x", "/SkinVer", "/skinver"}, 1},
  };
  for (const auto& r : rows) {
    std::vector<std::string> shown;
    bool result = ShowVersionBannerIfAsked(r.Params, [&](const std::string& text) { shown.push_back(text); });
    EXPECT_EQ(static_cast<int>(shown.size()), r.Shown);
    EXPECT_EQ(result, r.Shown == 1);
    if (!shown.empty()) {
      EXPECT_EQ(shown[0], "Skin engine v6.48");
    }
  }
}

}  // namespace
