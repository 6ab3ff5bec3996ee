// What the common window procedure does with the mouse, menus and themes: the hovered
// control becomes the manager's mouse-over window and shows its section's glow, leaving
// releases the glows, a control that goes takes its glow with it, a context menu goes to the
// skinned menus, and an unskinned control lets the theme message through.
#include <gtest/gtest.h>

#include "framework/controls/forms.h"
#include "framework/controls/menus.h"
#include "tests/support/window.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/skinning_double.h"
#include "skin/engine/tests/state_fixture.h"

namespace efir::test {
namespace {

using Box = Skinned<TCustomControl>;

// Adds a GLOWING section with one glow mask to the state fixture's skin, so that hovering a
// control placed with that section makes a glow window appear.
class ControlMouseTest : public SkinStateTest {
 protected:
  void SetUp() override {
    SkinStateTest::SetUp();
    TsGeneralData& s = manager.GeneralData.emplace_back();
    s.SectionName = "GLOWING";
    s.GlowCount = 1;
    TsMaskData& m = manager.Masks.emplace_back();
    // The mask belongs to GLOWING as its GLOW0 property. It is a 12-pixel solid blue picture with
    // 4-pixel borders on every side, matching GlowCount 1 above.
    m.SectionName = "GLOWING", m.PropertyName = "GLOW0", m.ImgType = itisaGlow, m.Manager = &manager;
    m.R = {0, 0, 12, 12}, m.ImageCount = 1, m.WL = m.WT = m.WR = m.WB = 4, m.StretchMode = 4;
    m.Image = Solid(12, 12, pf32bit, clBlue, 255);
  }
  void TearDown() override {
    // Glow windows are not children of the test's form, so they are released here; otherwise a
    // glow from one test would still be found by AGlowShows in the next.
    ReleaseAllGlows();
    SkinStateTest::TearDown();
  }
  // Finds any top-level window of the glow class, not the glow of one given control, so each test
  // must leave showing only the glow it checks.
  static bool AGlowShows() { return FindWindowW(GlowWindowClass, nullptr) != nullptr; }
};

// A control in an MDI child of a stay-on-top main form glows on top, as its main form is.
TEST_F(ControlMouseTest, AGlowInAnMdiChildStaysOnTopWithTheMainForm) {
  // Glows are layered windows; without them no glow window can be found, so the test stops here.
  ASSERT_TRUE(LayeredWindowsAvailable());
  auto* frame = efir::Construct<TForm>(&Application);
  frame->SetFormStyle(fsMDIForm);
  frame->SetBounds(100, 100, 400, 300);
  frame->Show();
  auto* child = efir::Construct<TForm>(frame);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(0, 0, 200, 150);
  child->Show();
  // Pumping messages lets both MDI forms finish showing before a control is placed in the child.
  pumpFor(30);
  auto* box = Place(child, "GLOWING", {10, 10, 60, 40});
  for (bool onTop : {false, true}) {
    SCOPED_TRACE(onTop ? "main form on top" : "main form not on top");
    // Both states are tried in turn, so the glow's topmost style has to follow the main form's
    // state at each hover, not only the first.
    SetWindowPos(frame->Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    box->Perform(CM_MOUSEENTER, 0, 0);
    const HWND glow = FindWindowW(GlowWindowClass, nullptr);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ((GetWindowLongPtrW(glow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop);
    // Leaving releases this glow, so the next pass checks a newly shown one.
    box->Perform(CM_MOUSELEAVE, 0, 0);
  }
  SetWindowPos(frame->Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  frame->Free();
}

TEST_F(ControlMouseTest, TheHoveredControlBecomesTheMouseOverWindowAndShowsItsGlowUntilTheMouseLeaves) {
  ASSERT_TRUE(LayeredWindowsAvailable());
  auto* first = Place(form, "PANEL", {10, 10, 60, 40});
  auto* second = Place(form, "GLOWING", {80, 10, 140, 40});
  first->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(manager.HotWindow, first->Handle());
  EXPECT_FALSE(AGlowShows()) << "its section has no glow";
  // Cleared so that only the commands caused by hovering the second control are compared.
  first->Commands.clear();
  second->Perform(CM_MOUSEENTER, 0, 0);
  EXPECT_EQ(manager.HotWindow, second->Handle());
  // Moving the hover to another control sends the former hot control exactly one SKC_MOUSELEAVE.
  EXPECT_EQ(first->Commands, std::vector<WORD>{SKC_MOUSELEAVE});
  EXPECT_NE(second->SkinData->GlowIndex, -1);
  EXPECT_TRUE(AGlowShows());
  second->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(AGlowShows());

  second->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_TRUE(AGlowShows());
  // While glowing is not allowed, UpdateGlow leaves the shown glow as it is. Once allowed again,
  // the same call with true removes the shown glow and sets GlowIndex back to -1.
  manager.SetAllowGlowing(false);
  second->SkinData->UpdateGlow(true, nullptr);
  EXPECT_TRUE(AGlowShows()) << "not allowed: nothing changes";
  manager.SetAllowGlowing(true);
  second->SkinData->UpdateGlow(true, nullptr);
  EXPECT_FALSE(AGlowShows()) << "toggled off";
  EXPECT_EQ(second->SkinData->GlowIndex, -1);
}

TEST_F(ControlMouseTest, AControlThatGoesOrMovesTakesItsGlowWithIt) {
  auto* box = Place(form, "GLOWING", {80, 10, 140, 40});
  box->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_TRUE(AGlowShows());
  box->SetEnabled(false);
  EXPECT_FALSE(AGlowShows()) << "disabled";
  box->SetEnabled(true);
  // Disabling took the glow away, so the mouse has to enter again to show it before the freeing
  // case.
  box->Perform(CM_MOUSEENTER, 0, 0);
  ASSERT_TRUE(AGlowShows());
  box->Free();
  EXPECT_FALSE(AGlowShows()) << "freed";
}

TEST_F(ControlMouseTest, AContextMenuGoesToTheSkinnedMenusAndThemesPassUnskinnedControls) {
  RecordingSkinning skinning;
  auto* box = Place(form, "PANEL");
  auto* menu = new TPopupMenu(form);
  box->SetPopupMenu(menu);
  // A position of (-1, -1) is what a keyboard-invoked context menu carries; the recording skinning
  // double then holds the popup menu and notes it as active.
  box->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box->Handle()), MAKELPARAM(-1, -1));
  EXPECT_EQ(skinning.Menu, menu);
  EXPECT_TRUE(skinning.MenuActive);

  box->Reached.clear();
  SendMessageW(box->Handle(), WM_UPDATEUISTATE, 0, 0);
  EXPECT_FALSE(box->ReachedOwnHandling(WM_UPDATEUISTATE)) << "skinned: consumed";
  // A section the skin lacks leaves the control unskinned, so WM_UPDATEUISTATE reaches its own
  // handling.
  auto* plain = Place(form, "NO SUCH SECTION");
  SendMessageW(plain->Handle(), WM_UPDATEUISTATE, 0, 0);
  EXPECT_TRUE(plain->ReachedOwnHandling(WM_UPDATEUISTATE));
}

}  // namespace
}  // namespace efir::test
