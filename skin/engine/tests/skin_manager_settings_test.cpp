// The manager's settings for what window skinning will use (glows, extended borders, menus,
// the hook's rules) and how its changes reach the windows: a hue change repaints, turning it
// off empties the cached indexes, a layout's manager announces once without animating, and
// the default manager sets the window-skinning hook through its seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "framework/controls/application.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/skinning_double.h"
#include "skin/engine/tests/state_fixture.h"

namespace efir::test {
namespace {

// A manager of its own carrying the built-in skin, found nowhere else.
void LoadBuiltIn(TsSkinManager& manager, const char* name = "EfirNight") {
  // The directory holds no skins, so the name can only be found among the internal skins. The
  // embedded skin is added before the name is set, because the tests read the loaded skin as soon
  // as the name is set.
  manager.SetSkinDirectory("Z:\\no\\skins\\here");
  AddEmbeddedSkin(manager.InternalSkins(), name);
  manager.SetSkinName(name);
}

// A fresh manager with no owner: glowing follows whether layered windows are available, popups are
// skinned, and the rules combine the standard-forms, standard-dialogs and third-party flags. The
// menu's extra line is off, is 32 wide and has no icon-line skin. The glow setting can then be
// turned off on its own.
TEST(SkinManagerSettings, ANewManagerHasTheDefaultsOfItsSettings) {
  TsSkinManager manager(nullptr);
  EXPECT_EQ(manager.AllowGlowing(), LayeredWindowsAvailable());
  EXPECT_FALSE(manager.ExtendedBorders());
  EXPECT_TRUE(manager.SkinnedPopups());
  EXPECT_EQ(manager.SkinningRules(), srStdForms | srStdDialogs | srThirdParty);
  EXPECT_TRUE(manager.MenuSupport.IcoLineSkin.empty());
  EXPECT_FALSE(manager.MenuSupport.UseExtraLine);
  EXPECT_EQ(manager.MenuSupport.ExtraLineWidth, 32);
  manager.SetAllowGlowing(false);
  EXPECT_FALSE(manager.AllowGlowing());
}

TEST(SkinManagerSettings, ExtendedBordersTakeTheBuiltInShadowsWithTheirMargins) {
  // The engine is started around an inner block, so the manager is destroyed before StopSkinEngine
  // runs.
  ASSERT_TRUE(LayeredWindowsAvailable()) << "extended borders need layered windows";
  StartSkinEngine();
  {
    TsSkinManager manager(nullptr);
    LoadBuiltIn(manager);
    // Margins stay zero while extended borders are off, even with the skin loaded.
    EXPECT_EQ(manager.ExtBorderMargins.left, 0);
    manager.SetExtendedBorders(true);
    EXPECT_TRUE(manager.LoadedSkin.Active);
    const RECT& m = manager.ExtBorderMargins;
    // With the built-in skin, turning extended borders on sets the margins to 11, 7, 11 and 11 for
    // left, top, right and bottom.
    EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}), (std::vector<LONG>{11, 7, 11, 11}));
    ASSERT_TRUE(manager.ShadowActive && manager.ShadowInactive);
    // Both shadows are 32-bit pictures, so they carry alpha. The active one is 64 pixels wide.
    EXPECT_EQ(manager.ShadowActive->Width(), 64);
    EXPECT_EQ(manager.ShadowActive->PixelFormat(), pf32bit);
    // Compared at pixel (5, 32), the active shadow's alpha is higher than the inactive one's.
    EXPECT_GT(AlphaAt(*manager.ShadowActive, 5, 32), AlphaAt(*manager.ShadowInactive, 5, 32)) << "active is darker";
    // Called again with true, the same skin gives margins one pixel larger on every side: 12, 8,
    // 12, 12.
    PrepareExtendedBorders(manager, true);
    EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}), (std::vector<LONG>{12, 8, 12, 12}));
    // Turning the setting off zeroes all four margins, read through the same reference m.
    manager.SetExtendedBorders(false);
    EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}), (std::vector<LONG>(4, 0)));
  }
  StopSkinEngine();
}

// Builds an EXBORDER mask by hand and points the fixed index at it. For both border modes it then
// checks that the shadows are cut from the mask's two states. It also checks that the margins come
// from the mask's widths and the skin's FormOffset.
TEST(SkinManagerSettings, AnExBorderPictureGivesTheShadowsItsStatesAndItsOwnMargins) {
  TsSkinManager manager(nullptr);
  LoadBuiltIn(manager);
  manager.SetExtendedBorders(true);
  TsMaskData& mask = manager.Masks.emplace_back();
  // The mask belongs to section GLOBALINFO and property EXBORDER, and points back to its manager.
  mask.SectionName = "GLOBALINFO", mask.PropertyName = "EXBORDER", mask.Manager = &manager;
  mask.Image = Solid(40, 20, pf24bit, clRed);  // two states of 20 x 20: red, then blue
  // Paints x from 20 to 39 blue, so the first 20-pixel state stays red and the second is blue.
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) Put(*mask.Image, x, y, clBlue);
  // R covers the whole 40 x 20 picture, and ImageCount 2 splits it into two states 20 pixels wide.
  mask.R = {0, 0, 40, 20}, mask.ImageCount = 2, mask.MaskType = 0;
  mask.WL = 9, mask.WT = 7, mask.WR = 9, mask.WB = 10;
  // The index of the mask just appended, the last one in Masks.
  manager.FixedIndexes.MaskExBorder = static_cast<int>(manager.Masks.size()) - 1;
  for (int mode : {0, 1}) {
    manager.LoadedSkin.BorderMode = mode;
    manager.LoadedSkin.FormOffset = 4;
    PrepareExtendedBorders(manager, false);
    const RECT& m = manager.ExtBorderMargins;
    // In mode 0 each margin is the mask's width less FormOffset: 9 - 4 = 5, 7 - 4 = 3, 9 - 4 = 5
    // and 10 - 4 = 6. In mode 1 all four margins are FormOffset, 4.
    std::vector<LONG> expected = mode == 0 ? std::vector<LONG>{5, 3, 5, 6} : std::vector<LONG>(4, 4);
    EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}), expected) << "BorderMode " << mode;
    // Each shadow is one state wide, 20 pixels, not the whole 40-pixel picture.
    ASSERT_EQ(manager.ShadowActive->Width(), 20);
    // The alpha byte is masked off so only the colour is compared. The inactive shadow takes the
    // first state (red) and the active one the second (blue).
    EXPECT_EQ(At(*manager.ShadowInactive, 3, 3) & 0xFFFFFF, clRed);
    EXPECT_EQ(At(*manager.ShadowActive, 3, 3) & 0xFFFFFF, clBlue);
  }
}

// A window layout that names its skin and then turns extended borders on, as a form's
// layout may set them in either order.
class LayoutWithBorders : public TComponent {
 public:
  // SetLoading puts the layout in its loading state before the manager is made with the layout as
  // owner. The skin name and the border setting are therefore both given while loading.
  LayoutWithBorders() : TComponent(nullptr) {
    SetLoading();
    Manager = new TsSkinManager(this);
    LoadBuiltIn(*Manager);
    Manager->SetExtendedBorders(true);
  }
  TsSkinManager* Manager;
};

// The manager set up at run time is the reference. Once efir::Construct returns the layout
// complete, its manager must have the same margins and shadow width, which shows the borders were
// applied to the skin that was read.
TEST(SkinManagerSettings, ALayoutsSkinHasTheBordersTurnedOnAfterItWasReadWhenComplete) {
  ASSERT_TRUE(LayeredWindowsAvailable()) << "extended borders need layered windows";
  StartSkinEngine();
  {
    TsSkinManager atRunTime(nullptr);  // the same skin and setting, set up at run time
    LoadBuiltIn(atRunTime);
    atRunTime.SetExtendedBorders(true);
    LayoutWithBorders* layout = efir::Construct<LayoutWithBorders>();
    const RECT &m = layout->Manager->ExtBorderMargins, &twin = atRunTime.ExtBorderMargins;
    EXPECT_TRUE(layout->Manager->LoadedSkin.Active);
    EXPECT_EQ((std::vector<LONG>{m.left, m.top, m.right, m.bottom}),
              (std::vector<LONG>{twin.left, twin.top, twin.right, twin.bottom}));
    // Nonzero, so the equality above is not merely two sets of zero margins.
    EXPECT_GT(m.left, 0);
    // Checked without returning, so that the engine is stopped for the tests after this one.
    const bool shadows = layout->Manager->ShadowActive && atRunTime.ShadowActive;
    EXPECT_TRUE(shadows);
    // The guard keeps the width check from dereferencing a missing shadow.
    if (shadows) {
      EXPECT_EQ(layout->Manager->ShadowActive->Width(), atRunTime.ShadowActive->Width());
    }
    // The layout owns its manager. atRunTime ends with the block, before the engine stops.
    layout->Free();
  }
  StopSkinEngine();
}

// A form of the test that counts the skin commands its controls hear; the test's forms are
// not the application's, so the form is reached through the skinned-forms registry.
class ManagerBroadcastTest : public SkinStateTest {
 protected:
  // The base fixture makes the form first, so it can be registered here. TearDown unregisters it
  // before the base tears the form down.
  void SetUp() override {
    SkinStateTest::SetUp();
    RegisterSkinnedForm(form);
  }
  void TearDown() override {
    UnregisterSkinnedForm(form);
    SkinStateTest::TearDown();
  }
  // Keeps only the recorded subcommands equal to sub, so the size of the result counts how often
  // the control heard that command.
  std::vector<WORD> Heard(Skinned<TCustomControl>* c, WORD sub) {
    std::vector<WORD> out;
    std::copy_if(c->Commands.begin(), c->Commands.end(), std::back_inserter(out), [&](WORD w) { return w == sub; });
    return out;
  }
};

// Binds a panel to a separate manager, changes that manager's hue, then turns the manager off.
TEST_F(ManagerBroadcastTest, AHueChangeRepaintsAndTurningOffEmptiesTheIndexes) {
  auto* box = Place(form, "PANEL");
  TsSkinManager own(nullptr);
  LoadBuiltIn(own);
  box->SkinData->SetSkinManager(&own);
  // Cleared after binding, so that only the hue change's commands are counted.
  box->Commands.clear();
  own.SetHueOffset(120);
  EXPECT_EQ(Heard(box, SKC_REFRESH).size(), 1u) << "a hue change refreshes every window";
  EXPECT_GE(own.FixedIndexes.IdxGlobalInfo, 0);
  // Turning the manager off resets both the global-info index and the checked-box mask index to
  // -1.
  own.SetActive(false);
  EXPECT_EQ(own.FixedIndexes.IdxGlobalInfo, -1);
  EXPECT_EQ(own.FixedIndexes.MaskBoxChecked, -1);
  // Unbinds the panel before own is destroyed at the end of the test body, since the panel stays
  // on the fixture's form until TearDown.
  box->SkinData->SetSkinManager(nullptr);
}

// A window layout whose manager is read with it and announced once it is complete.
class LayoutWithManager : public TComponent {
 public:
  // Like LayoutWithBorders, but only the skin name is given while loading.
  LayoutWithManager() : TComponent(nullptr) {
    SetLoading();
    Manager = new TsSkinManager(this);
    LoadBuiltIn(*Manager);
  }
  TsSkinManager* Manager;
};

// Completing the layout reaches the panel as exactly one new-skin command, with no stop-animation
// or refresh command. The loaded skin also sets the menu's icon-line skin, which a new manager
// leaves empty.
TEST_F(ManagerBroadcastTest, ALayoutsManagerAnnouncesItsSkinOnceWithoutAnimating) {
  auto* box = Place(form, "PANEL");
  LayoutWithManager* layout = efir::Construct<LayoutWithManager>();
  EXPECT_EQ(Heard(box, SKC_NEWSKIN).size(), 1u);
  EXPECT_TRUE(Heard(box, SKC_STOPANIMATION).empty());
  EXPECT_TRUE(Heard(box, SKC_REFRESH).empty());
  EXPECT_EQ(layout->Manager->MenuSupport.IcoLineSkin, "ICOLINE");
  layout->Free();
}

// RecordingSkinning records what the window-skinning seam receives. A manager that is not the
// default never installs the hook. The fixture's manager installs it once, even with its skin name
// set twice, and removes it once when turned off.
TEST_F(ManagerBroadcastTest, OnlyTheDefaultManagerSetsTheHookOnceAndRemovesItWithItsSkin) {
  RecordingSkinning skinning;
  TsSkinManager other(nullptr);
  LoadBuiltIn(other);
  EXPECT_EQ(skinning.Count("install"), 0) << "not the default manager";
  EXPECT_FALSE(other.HookInstalled);
  manager.SetSkinDirectory("Z:\\no\\skins\\here");
  AddEmbeddedSkin(manager.InternalSkins(), "EfirNight");
  manager.SetSkinName("EfirNight");
  // Set a second time: the menus' border width is reset again, but the hook is not installed
  // again.
  manager.SetSkinName("EfirNight");
  EXPECT_EQ(skinning.Count("install"), 1);
  // The seam records which manager installed the hook.
  EXPECT_EQ(skinning.Hooked, &manager);
  EXPECT_TRUE(manager.HookInstalled);
  EXPECT_GE(skinning.Count("menu border"), 2) << "each new skin resets the menus' border width";
  // ProviderSends counts broadcasts that reached the hook's windows.
  EXPECT_GT(skinning.ProviderSends, 0) << "the hook's windows hear the broadcasts";
  manager.SetActive(false);
  EXPECT_EQ(skinning.Count("remove"), 1);
  EXPECT_FALSE(manager.HookInstalled);
}

// MainWindowHook returns true for a message it handled, and false to let the application handle
// it.
TEST_F(ManagerBroadcastTest, TheMainWindowHookHandlesThemesAndPopupsOnlyWithSkinnedPopups) {
  RecordingSkinning skinning;
  TMessage theme{WM_THEMECHANGED, 0, 0, 0};
  EXPECT_TRUE(MainWindowHook(manager, theme));
  // The item's LParam, 1234, is passed on as the shown item. A zero LParam is still handled but
  // reaches no item, so the item-shown count stays at 1.
  TMessage item{WM_ACPOPUPITEMSHOWN, 0, 1234, 0}, none{WM_ACPOPUPITEMSHOWN, 0, 0, 0};
  EXPECT_TRUE(MainWindowHook(manager, item));
  EXPECT_EQ(skinning.ItemShown, 1234);
  EXPECT_TRUE(MainWindowHook(manager, none)) << "handled also without an item";
  EXPECT_EQ(skinning.Count("item shown"), 1);
  TMessage popup{WM_ACPOPUPWINDOWSHOWN, 0, 0, 0};
  EXPECT_TRUE(MainWindowHook(manager, popup));
  TMessage activate{CM_ACTIVATE, 0, 0, 0}, other{WM_USER, 0, 0, 0};
  EXPECT_FALSE(MainWindowHook(manager, activate)) << "the application goes on";
  EXPECT_FALSE(MainWindowHook(manager, other));
  // With skinned popups off, theme and popup-item messages are no longer handled.
  manager.SetSkinnedPopups(false);
  EXPECT_FALSE(MainWindowHook(manager, theme));
  EXPECT_FALSE(MainWindowHook(manager, item));
  manager.SetSkinnedPopups(true);
  // Turning skinned popups back on is recorded once as menus active.
  EXPECT_EQ(skinning.Count("menus active"), 1);
}

TEST_F(ManagerBroadcastTest, LockingStopsRedrawOnlyOnFormsWhoseProviderBelongsToTheManager) {
  RecordingSkinning skinning;
  // The first lock runs before the form has a provider of this manager, so its style is left as it
  // is.
  LockSkinnedForms(manager);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_NE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE, 0) << "not this manager's form: untouched";
  // Now the form's provider belongs to this manager: locking clears the visible bit, and unlocking
  // with repaint sets it again.
  skinning.ProviderForm = form, skinning.ProviderOf = &manager;
  LockSkinnedForms(manager);
  EXPECT_EQ(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE, 0) << "WM_SETREDRAW 0 hides the style bit";
  UnlockSkinnedForms(manager, true);
  EXPECT_NE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_EQ(skinning.Count("unlock, repaint"), 1) << "window skinning unlocks the provider's form";
}

// An MDI child whose provider belongs to the manager is neither locked nor unlocked on its own.
// Afterwards, a refresh over the fixture's form records lock, then unlock with repaint, then
// redraw of providers, in that order.
TEST_F(ManagerBroadcastTest, AnMdiChildIsLeftToItsFrameAndTheRefreshEndsWithTheAdaptedWindows) {
  RecordingSkinning skinning;
  auto* frame = efir::Construct<TForm>(&Application);
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  auto* child = efir::Construct<TForm>(frame);
  child->SetFormStyle(fsMDIChild);
  child->Show();
  ASSERT_TRUE(IsWindowVisible(child->Handle()));
  // Registered so that the lock walk reaches the child.
  RegisterSkinnedForm(child);
  skinning.ProviderForm = child, skinning.ProviderOf = &manager;
  LockSkinnedForms(manager);
  EXPECT_EQ(skinning.Count("lock"), 0) << "an MDI child is never locked on its own";
  EXPECT_NE(GetWindowLongPtrW(child->Handle(), GWL_STYLE) & WS_VISIBLE, 0);
  UnlockSkinnedForms(manager, true);
  EXPECT_EQ(skinning.Count("unlock, repaint"), 0);
  // Unregistered before its frame, which owns it, is freed.
  UnregisterSkinnedForm(child);
  frame->Free();

  skinning.ProviderForm = form;
  // Cleared so that only the refresh's calls are compared.
  skinning.Calls.clear();
  BroadcastRefresh(manager);
  EXPECT_EQ(skinning.Calls, (std::vector<std::string>{"lock", "unlock, repaint", "redraw providers"}))
      << "the adapted windows are redrawn last, with the forms' redraw back";
}

// A form that counts the graphic repaints it is asked for.
class RepaintCountingForm : public TForm {
 public:
  using TForm::TForm;
  // Counts each skin command whose subcommand is SKC_REPAINTGRAPHICS, then lets the form handle
  // the message as usual.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == SM_ALPHACMD && SkinSubCommand(Message.WParam) == SKC_REPAINTGRAPHICS) ++Repaints;
    TForm::WndProc(Message);
  }
  int Repaints = 0;
};

TEST_F(ManagerBroadcastTest, TheActivatedProgramRepaintsTheGraphicsOfEveryForm) {
  // One form of the application's and one another form owns: both are the screen's.
  auto* own = efir::Construct<RepaintCountingForm>(&Application);
  auto* owned = efir::Construct<RepaintCountingForm>(own);
  // Both forms get handles so that they can receive messages.
  own->HandleNeeded();
  owned->HandleNeeded();
  TMessage activate{CM_ACTIVATE, 0, 0, 0};
  // Activation is left to the application (false), yet each form, the owned one too, gets exactly
  // one graphics repaint.
  EXPECT_FALSE(MainWindowHook(manager, activate));
  EXPECT_EQ(own->Repaints, 1);
  EXPECT_EQ(owned->Repaints, 1);
  // Only own is freed; owned was made with own as its owner.
  own->Free();
}

// A receiver that fails in the middle of a skin change.
class FailingReceiver : public TGraphicControl {
 public:
  // Throws on the skin command whose subcommand is failOn and leaves every other message to the
  // base control.
  FailingReceiver(TComponent* owner, WORD failOn) : TGraphicControl(owner), failOn_(failOn) {}
  void WndProc(TMessage& Message) override {
    if (Message.Msg == SM_ALPHACMD && SkinSubCommand(Message.WParam) == failOn_) throw std::runtime_error("receiver");
    TGraphicControl::WndProc(Message);
  }

 private:
  WORD failOn_;
};

// With the skin-change animation on, three broadcasts are made to fail at a receiver on the
// fixture's form. Each must throw, yet leave the form's redraw back on, the animation flag cleared
// and the provider's form unlocked at least once.
TEST_F(ManagerBroadcastTest, AFailingReceiverLeavesNoFormWithRedrawOff) {
  RecordingSkinning skinning;
  skinning.ProviderForm = form, skinning.ProviderOf = &manager;
  manager.AnimEffects.SkinChanging.Active = true;
  // The third entry runs BroadcastNewSkin again, but fails at the refresh command it also sends.
  const struct {
    const char* Change;
    WORD FailOn;
    void (*Run)(TsSkinManager&);
  } changes[] = {
      {"refresh", SKC_REFRESH, [](TsSkinManager& m) { BroadcastRefresh(m); }},
      {"new skin", SKC_NEWSKIN, [](TsSkinManager& m) { BroadcastNewSkin(m, true); }},
      {"new skin's refresh", SKC_REFRESH, [](TsSkinManager& m) { BroadcastNewSkin(m, true); }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Change);
    // A fresh receiver for each case, parented to the form so the broadcast reaches it. It is
    // freed at the end of the case, so the next case meets only its own.
    auto* receiver = new FailingReceiver(form, change.FailOn);
    receiver->SetParent(form);
    skinning.Calls.clear();
    EXPECT_THROW(change.Run(manager), std::runtime_error);
    // The visible style bit is the redraw state that locking clears.
    EXPECT_NE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_VISIBLE, 0) << "redraw is back on";
    EXPECT_FALSE(SkinChangeAnimating);
    EXPECT_GE(skinning.Count("unlock, repaint"), 1);
    receiver->Free();
  }
}

}  // namespace
}  // namespace efir::test
