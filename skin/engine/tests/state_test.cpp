/*
 * Tests the per-control skin state kept in TsCommonData against the fixture's hand-made sections.
 * The cases are how a control kind picks its section, what setting a section resolves and tells
 * the owner, how edits take colours, and when a provider or panel is plain or keeps its own cache.
 * Others are when the background follows the parent, when the cache is rebuilt, how updating waits
 * on the parent, and how focus and mouse make a control hot. Controls come from the fixture's
 * Place, which clears recorded commands, so each check sees only what follows.
 */
#include <gtest/gtest.h>

#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/tests/provider_stand_in.h"
#include "skin/engine/tests/state_fixture.h"

namespace efir::test {
namespace {

using Box = Skinned<TCustomControl>;

// A class of its own, so that a kind with no default section falls back to this class name,
// TSKINPROBE.
class TSkinProbe : public Box {
 public:
  using Box::Box;
};

TEST_F(SkinStateTest, TheControlKindNamesTheSection) {
  const struct {
    int Kind;
    const char* Section;
  } kinds[] = {
      {ckEdit, "EDIT"}, {ckButton, "BUTTON"}, {ckBitBtn, "BUTTON"}, {ckCheckBox, "CHECKBOX"},
      {ckTrackBar, "TRACKBAR"}, {ckAdapted, "EDIT"}, {14, "COMBOBOX"}, {52, "PANEL_LOW"},
      {0, "TSKINPROBE"}, {ckScrollBar, "TSKINPROBE"},  // no default: the class name
  };
  // Kinds 14 and 52 are given by number and expected to map to COMBOBOX and PANEL_LOW. For
  // sections the fixture lacks, the index need only equal what the name lookup gives.
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Kind);
    auto* c = Place<TSkinProbe>(form, nullptr, {0, 0, 10, 10}, k.Kind);
    c->SkinData->ApplySkinColors();
    EXPECT_EQ(c->SkinData->SkinSection(), k.Section);
    EXPECT_EQ(c->SkinData->SectionIndex, Section(k.Section));
  }
}

TEST_F(SkinStateTest, WritingTheSectionFindsItsIndexesAndTellsTheOwner) {
  // The lowercase name is stored upper case, and both the section index and its BORDERSMASK index
  // are resolved.
  auto* c = Place(form, "button");
  EXPECT_EQ(c->SkinData->SkinSection(), "BUTTON");
  EXPECT_EQ(c->SkinData->SectionIndex, Section("BUTTON"));
  EXPECT_EQ(c->SkinData->BorderMaskIndex, MaskIndexExact(&manager, "BUTTON", "BORDERSMASK"));

  c->SkinData->BackgroundChanged = false;
  c->SkinData->SetSkinSection("button");  // differs from the stored "BUTTON": found again
  EXPECT_TRUE(c->SkinData->BackgroundChanged);
  // The change also marks the background changed and sends exactly one SKC_REFRESH to the owner.
  EXPECT_EQ(c->Commands, std::vector<WORD>{SKC_REFRESH});

  c->Commands.clear();
  // An empty name is stored as UNKNOWN with both indexes -1, and the owner receives SKC_REMOVESKIN
  // in place of a refresh.
  c->SkinData->SetSkinSection("");
  EXPECT_EQ(c->SkinData->SkinSection(), "UNKNOWN");
  EXPECT_EQ(c->SkinData->SectionIndex, -1);
  EXPECT_EQ(c->SkinData->BorderMaskIndex, -1);
  EXPECT_EQ(c->Commands, std::vector<WORD>{SKC_REMOVESKIN});
  EXPECT_TRUE(c->SkinData->Updating);  // the owner's handler took the removal
  c->SkinData->SetSkinSection("Кнопка");  // a skin's own names may be Russian
  // Upper-casing covers Cyrillic letters as well.
  EXPECT_EQ(c->SkinData->SkinSection(), "КНОПКА");

  // The default manager is never kept as the control's own.
  c->SkinData->SetSkinManager(&manager);
  EXPECT_EQ(c->SkinData->OwnSkinManager, nullptr);
  EXPECT_EQ(c->SkinData->SkinManager(), &manager);
}

TEST_F(SkinStateTest, EditsTakeTheSectionColoursUnlessKeptCustom) {
  auto* edit = Place<Skinned<TEdit>>(form, nullptr, {10, 10, 100, 30}, ckEdit);
  // The colour comes from the EDIT section, 0x0A0B0C, and the font colour is the fixture's
  // 0xF0E0D0.
  edit->SkinData->ApplySkinColors();
  EXPECT_EQ(edit->Color(), 0x0A0B0C);
  EXPECT_EQ(edit->Font().Color(), 0xF0E0D0);

  edit->SkinData->SetCustomColor(true);
  edit->SetColor(clWhite);
  TMessage remove{SM_ALPHACMD, MakeSkinWParam(SKC_REMOVESKIN), reinterpret_cast<LPARAM>(&manager)};
  // With the custom colour kept, removing the skin leaves the control's own white. The font colour
  // still goes back to clWindowText.
  edit->WndProc(remove);
  EXPECT_EQ(edit->Color(), clWhite);          // custom colour kept
  EXPECT_EQ(edit->Font().Color(), clWindowText);
}

TEST_F(SkinStateTest, AFormsProviderIsAPlainContainerUnlessItsSectionNeedsAnImage) {
  const struct {
    const char* Section;
    bool Plain;
  } cases[] = {{"PANEL", true}, {"THICK31", false}, {"GRAD", false}, {"HALF", false}, {"GLASS", false}};
  // For a provider only PANEL, with no border, gradient or transparency, is plain: THICK31 has a
  // border, GRAD a gradient, HALF and GLASS transparency. In every row, bit 1 of SkinState and
  // CacheReusable are opposite.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Section);
    TsSkinProvider provider(nullptr);
    TsCommonData data(&provider, false);
    data.SetSkinSection(c.Section);
    EXPECT_EQ(data.SkinState & 1, c.Plain ? 1 : 0);
    EXPECT_EQ(data.CacheReusable(), !c.Plain);
  }
  TComponent other(nullptr);
  TsCommonData data(&other, false);
  data.SetSkinSection("PANEL");
  EXPECT_EQ(data.SkinState, 0) << "no other owner without a control";
}

TEST_F(SkinStateTest, ThePanelCacheModeFollowsItsBorderAndTransparency) {
  const struct {
    const char* Section;
    bool OwnCache;
  } cases[] = {
      {"PANEL", false}, {"THIN30", false}, {"THICK31", true}, {"GRAD", true}, {"HALF", true},
      {"GLASS", true},  // see-through, on a parent that keeps a cache of its own
  };
  // The children sit on a GRAD panel, whose background varies. Border widths decide by their sum:
  // THIN30 (15 + 15 = 30) stays plain, while THICK31 (16 + 15 = 31) needs its own cache.
  auto* parent = Place<Skinned<TPanel>>(form, "GRAD", {0, 0, 200, 150});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Section);
    auto* panel = Place<Skinned<TPanel>>(parent, c.Section);
    EXPECT_EQ(panel->SkinData->NeedsOwnCache(), c.OwnCache);
    EXPECT_EQ(panel->SkinData->SkinState & 1, c.OwnCache ? 0 : 1);
  }
  auto* plain = Place<Skinned<TPanel>>(form, "PANEL", {0, 0, 200, 150});
  // The same GLASS section on a plain PANEL parent needs no cache of its own, unlike on the
  // gradient.
  EXPECT_FALSE(Place<Skinned<TPanel>>(plain, "GLASS")->SkinData->NeedsOwnCache());
  EXPECT_FALSE(plain->SkinData->CacheReusable()) << "a plain container that is not hot";
  // SkinChangeAnimating is shared state, set back to false so later checks and tests see the
  // default.
  SkinChangeAnimating = true;
  EXPECT_TRUE(plain->SkinData->CacheReusable()) << "a skin change animates: every image counts";
  SkinChangeAnimating = false;
  // A plain control is never a cacheless container.
  EXPECT_EQ(Place(parent, "PANEL")->SkinData->SkinState, 0);
}

// Whether a move must rebuild the image: a see-through or disabled control over a parent whose
// background varies, and any control whose window is still being made.
TEST_F(SkinStateTest, TheBackgroundFollowsTheParentWhenItCanVary) {
  auto* varying = Place<Skinned<TPanel>>(form, "GRAD", {0, 0, 200, 150});
  auto* plain = Place<Skinned<TPanel>>(form, "PANEL", {0, 0, 200, 150});
  const struct {
    const char* Section;
    TWinControl* Parent;
    bool Enabled, Creating, Follows;
  } rows[] = {
      {"GLASS", varying, true, false, true},    {"GLASS", plain, true, false, false},
      {"BUTTON", varying, true, false, false},  {"BUTTON", varying, false, false, true},
      {"BUTTON", plain, true, true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Section) + (row.Parent == plain ? " on a plain parent" : " on a gradient") +
                 (row.Enabled ? "" : ", disabled") + (row.Creating ? ", being made" : ""));
    auto* box = Place(row.Parent, row.Section);
    box->SetEnabled(row.Enabled);
    if (row.Creating) box->SetControlState(box->ControlState() | csCreating);
    EXPECT_EQ(box->SkinData->BackgroundFollowsParent(), row.Follows);
    // csCreating is cleared again so the box does not stay marked as being made after its row.
    box->SetControlState(box->ControlState() & ~static_cast<TControlState>(csCreating));
  }
}

TEST_F(SkinStateTest, TheCacheIsRebuiltOnlyWhenTheBackgroundChanged) {
  auto* box = Place<CachedBox>(form, "BUTTON", {10, 10, 60, 40});
  // Two repaints rebuild once, because the first paint clears BackgroundChanged and the second
  // finds it false.
  box->Repaint();
  box->Repaint();
  EXPECT_EQ(box->Rebuilds, 1);
  // The cache width follows the bounds, 60 - 10 = 50, in 24-bit format.
  EXPECT_EQ(box->SkinData->CacheBitmap->Width(), 50);
  EXPECT_EQ(box->SkinData->CacheBitmap->PixelFormat(), pf24bit);

  // SKC_SETBGCHANGED sets the flag again, so the next paint rebuilds.
  SendSkinCommandToControl(box, SKC_SETBGCHANGED);
  box->Repaint();
  EXPECT_EQ(box->Rebuilds, 2);

  box->SetBounds(10, 10, 80, 40);  // WM_SIZE marks it
  box->Repaint();
  EXPECT_EQ(box->Rebuilds, 3);
  // SetBounds took 80 as the width, and the rebuilt cache matches it.
  EXPECT_EQ(box->SkinData->CacheBitmap->Width(), 80);

  box->Hide();
  EXPECT_EQ(box->SkinData->CacheBitmap->Width(), 0);  // a hidden control keeps no image
  box->Show();
  // Showing again marks the background changed, so the next paint rebuilds the image the hide
  // freed.
  EXPECT_TRUE(box->SkinData->BackgroundChanged);
}

TEST_F(SkinStateTest, UpdatingWaitsForTheParent) {
  auto* panel = Place<Skinned<TPanel>>(form, "GRAD", {0, 0, 200, 150});
  auto* child = Place(panel, "BUTTON");
  auto* orphan = new Box(form, 0);
  orphan->SkinData->SetSkinSection("BUTTON");

  EXPECT_TRUE(orphan->SkinData->IsUpdating());  // nothing to ask: wait
  EXPECT_TRUE(child->SkinData->IsUpdating());   // the panel has not painted yet
  // Once the parent counts as painted, its flag is false and the child no longer waits.
  panel->SkinData->BackgroundChanged = false;
  EXPECT_FALSE(child->SkinData->IsUpdating());
  // Updating is set through a sub-command with 0 sent to the control, then with 1 through WndProc
  // directly. FinishUpdate clears it and sends SKC_UPDATEFINISHED to the owner.
  SendSkinCommandToControl(child, SKC_SETUPDATING, 0);
  TMessage set{SM_ALPHACMD, MakeSkinWParam(SKC_SETUPDATING, 1), 0};
  child->WndProc(set);
  EXPECT_TRUE(child->SkinData->IsUpdating());
  child->SkinData->FinishUpdate();
  EXPECT_FALSE(child->SkinData->IsUpdating());
  EXPECT_EQ(child->Commands.back(), SKC_UPDATEFINISHED);
  orphan->Free();
}

TEST_F(SkinStateTest, HotStateFromFocusAndMouse) {
  auto* button = Place(form, "BUTTON", {10, 10, 60, 40}, ckButton);
  auto* panel = Place(form, "PANEL", {70, 10, 120, 40}, 51);  // a kind the mouse never makes hot
  for (Box* c : {button, panel}) {
    c->SetTabStop(true);
    // CM_MOUSEENTER sets MouseOver on the button but leaves the kind-51 panel untouched.
    c->Perform(CM_MOUSEENTER);
  }
  EXPECT_TRUE(button->SkinData->MouseOver);
  EXPECT_TRUE(button->SkinData->HotState());
  EXPECT_FALSE(panel->SkinData->MouseOver);
  EXPECT_FALSE(panel->SkinData->HotState());

  panel->SetFocus();
  EXPECT_TRUE(panel->SkinData->HasFocus);
  EXPECT_TRUE(panel->SkinData->HotState());  // focus counts whatever the kind
  button->SetFocus();
  // Focus moving to the button clears the panel's HasFocus.
  EXPECT_FALSE(panel->SkinData->HasFocus);

  // Disabling clears both mouse-over and focus, so the button is no longer hot.
  button->SetEnabled(false);
  EXPECT_FALSE(button->SkinData->MouseOver);
  EXPECT_FALSE(button->SkinData->HasFocus);
  EXPECT_FALSE(button->SkinData->HotState());

  // This button never gets SetTabStop, and a WM_SETFOCUS sent straight to it does not set
  // HasFocus.
  auto* untabbed = Place(form, "BUTTON", {130, 10, 180, 40}, ckButton);
  untabbed->Perform(WM_SETFOCUS);
  EXPECT_FALSE(untabbed->SkinData->HasFocus);  // cannot take focus this way
}

}  // namespace
}  // namespace efir::test
