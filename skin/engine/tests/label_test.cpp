// The skinned labels and the bound label: the text colour and background each case shows on
// the screen under the synthetic skin, the framework's label without a skin, and where a
// bound label puts its caption.
#include <gtest/gtest.h>

#include <string>

#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/controls/bound_label.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/s_label.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/control_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using namespace efir::test;

// Form colour behind every label. The skinned table expects it wherever no section is painted, and
// the disabled case mixes it into the text colour.
constexpr TColor kFormColor = 0x303030;

class LabelTest : public UiTest {
 protected:
  // Each call builds a new 200x60 form and overwrites `form`, so later captures and PixelsOf
  // always read the newest form. The 30 ms pump lets the label paint before anything is captured.
  template <class Label>
  Label* NewLabel() {
    form = NewForm(200, 60);
    form->SetColor(kFormColor);
    auto* label = new Label(form);
    label->SetParent(form);
    label->SetBounds(10, 10, 150, 30);
    label->Font().SetSize(16);
    label->Font().SetStyle(fsBold);
    label->SetCaption("ЖЖЖ");
    pumpFor(30);
    return label;
  }
  // How many pixels of the label's area show `color` on the screen.
  int PixelsOf(TControl* label, TColor color) {
    // The label is parented directly to the form, so its Left/Top/Width/Height index the window
    // capture without any offset.
    const Image screen = captureWindow(form->Handle());
    int count = 0;
    for (int y = label->Top(); y < label->Top() + label->Height(); ++y)
      for (int x = label->Left(); x < label->Left() + label->Width(); ++x)
        if (static_cast<TColor>(screen.at(x, y)) == color) ++count;
    return count;
  }
  TForm* form = nullptr;
};

TEST_F(LabelTest, UnskinnedItPaintsAsTheFrameworksLabel) {
  // Precondition for the whole test: with a default manager present, TsLabel would paint skinned
  // and could not match TLabel.
  ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr);
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    TsLabel* ours = NewLabel<TsLabel>();
    ours->SetEnabled(enabled);
    pumpFor(30);
    // This capture is taken of the TsLabel's form. The next NewLabel makes a second form holding a
    // plain TLabel, set up the same way, and the two captures must match pixel for pixel.
    const Image a = captureWindow(form->Handle());
    NewLabel<TLabel>()->SetEnabled(enabled);
    pumpFor(30);
    EXPECT_EQ(a.pixels, captureWindow(form->Handle()).pixels);
  }
}

class SkinnedLabelTest : public LabelTest {
 protected:
  void SetUp() override {
    LabelTest::SetUp();
    // Every skinned test starts with the synthetic skin loaded into its own manager. The test's
    // expected colours come from the `synth` constants of that skin.
    UseSkin(manager, WriteSyntheticSkin(), "Synth");
  }
  TsSkinManager manager{nullptr};
};

// Text colour and background for each case, read from the screen.
TEST_F(SkinnedLabelTest, EachCaseShowsItsColours) {
  struct Row {
    const char* Case;
    void (*Arrange)(TsLabel*);
    TColor Text;
    TColor Background;  // inside a section's frame
  };
  // Arrange alters a fresh label before it is repainted. For example, the disabled row expects
  // MixColors of the ink and the form colour at 0.4 rather than either colour alone.
  const Row rows[] = {
      {"on an unskinned form: GLOBALINFO's font", [](TsLabel*) {}, synth::Ink, kFormColor},
      {"section behind", [](TsLabel* l) { l->SetSkinSection("BUTTON"); }, synth::ButtonInk, synth::Face[0]},
      {"disabled", [](TsLabel* l) { l->SetEnabled(false); }, MixColors(synth::Ink, kFormColor, 0.4), kFormColor},
      {"own colour kept",
       [](TsLabel* l) {
         l->SetUseSkinColor(false);
         l->Font().SetColor(0x0000FF);
       },
       0x0000FF, kFormColor},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Case);
    TsLabel* label = NewLabel<TsLabel>();
    row.Arrange(label);
    label->Invalidate();
    pumpFor(30);
    // The text counts as present when more than ten label pixels exactly match the expected
    // colour. This is a threshold, so glyph shapes and sizes don't matter.
    EXPECT_GT(PixelsOf(label, row.Text), 10);
    // The pixel 4 px in from the label's top-left corner is read as the background, section face
    // or form colour.
    EXPECT_EQ(captureWindow(form->Handle()).at(label->Left() + 4, label->Top() + 4), row.Background);
  }
}

TEST_F(SkinnedLabelTest, ARemovedSkinGivesTheTextTheWindowColourUnlessItKeptItsOwn) {
  for (bool useSkinColor : {true, false}) {
    SCOPED_TRACE(useSkinColor);
    TsLabel* label = NewLabel<TsLabel>();
    label->SetUseSkinColor(useSkinColor);
    label->Font().SetColor(0x0000FF);
    label->Repaint();
    // The remove-skin command is sent straight to the label, with the manager's address in LPARAM.
    // A label using skin colours falls back to clWindowText, while one that kept its own stays
    // 0x0000FF.
    label->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_REMOVESKIN), reinterpret_cast<LPARAM>(&manager));
    EXPECT_EQ(label->Font().Color(), useSkinColor ? clWindowText : static_cast<TColor>(0x0000FF));
  }
}

class BoundLabelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TForm* form = NewForm(300, 200);
    // The edit sits at 120,100, size 100x21, which leaves room for the label both to its left and
    // above it.
    edit = efir::Place(new TEdit(form), form, 120, 100, 100, 21);
    edit->SetName("Edit1");
    // `data` is declared before `bound`, so members are destroyed in reverse order: the bound
    // label goes first, while the common data it was built over still exists.
    data = std::make_unique<TsCommonData>(edit, false);
    bound = std::make_unique<TsBoundLabel>(*data);
  }
  TEdit* edit = nullptr;
  std::unique_ptr<TsCommonData> data;
  std::unique_ptr<TsBoundLabel> bound;
};

TEST_F(BoundLabelTest, ANamelessCaptionShowsTheControlsName) {
  bound->SetActive(true);
  TsEditLabel* label = bound->TheLabel();
  ASSERT_NE(label, nullptr);
  // With no caption set, the label is named after the control plus "Label" and shows the control's
  // name as its caption.
  EXPECT_EQ(label->Name(), "Edit1Label");
  EXPECT_EQ(label->Caption(), "Edit1");
  EXPECT_EQ(label->Parent(), edit->Parent());
}

TEST_F(BoundLabelTest, EachLayoutPlacesTheLabel) {
  bound->SetCaption("Адрес");
  bound->SetActive(true);
  TsEditLabel* l = bound->TheLabel();
  struct Row {
    TsCaptionLayout Layout;
    int Indent;
  };
  for (const Row& row : {Row{sclLeft, 0}, Row{sclLeft, 5}, Row{sclTopLeft, 2}, Row{sclTopCenter, 0}, Row{sclTopRight, 0}}) {
    SCOPED_TRACE(testing::Message() << row.Layout << " indent " << row.Indent);
    bound->SetLayout(row.Layout);
    bound->SetIndent(row.Indent);
    bound->AlignLabel();
    if (row.Layout == sclLeft) {
      // For example, a 15 px high label gets top 100 + (21 - 15) / 2 - 1 = 102.
      EXPECT_EQ(l->Left() + l->Width(), edit->Left() - 4 - row.Indent);
      EXPECT_EQ(l->Top(), edit->Top() + (edit->Height() - l->Height()) / 2 - 1);
      continue;
    }
    // In the top layouts the label's bottom edge sits `Indent` pixels above the edit. A 40 px wide
    // label in sclTopCenter gets left 120 + (100 - 40) / 2 = 150.
    EXPECT_EQ(l->Top() + l->Height(), edit->Top() - row.Indent);
    const int expectedLeft = row.Layout == sclTopLeft     ? edit->Left()
                             : row.Layout == sclTopCenter ? edit->Left() + (edit->Width() - l->Width()) / 2
                                                          : edit->Left() + edit->Width() - l->Width();
    EXPECT_EQ(l->Left(), expectedLeft);
  }
}

TEST_F(BoundLabelTest, MaxWidthWrapsAndIsAtLeastAsHighAsTheControl) {
  bound->SetCaption("Очень длинная подпись поля");
  bound->SetMaxWidth(50);
  bound->SetActive(true);
  TsEditLabel* l = bound->TheLabel();
  // MaxWidth fixes the width at 50 and turns on word wrap. The wrapped label must be at least as
  // tall as the edit's 21 px.
  EXPECT_EQ(l->Width(), 50);
  EXPECT_TRUE(l->WordWrap());
  EXPECT_GE(l->Height(), edit->Height());
}

TEST_F(BoundLabelTest, UseSkinColorReachesOnlyALabelThatExists) {
  // Before activation there is no label, so the setter changes nothing and the getter still
  // reports true.
  bound->SetUseSkinColor(false);
  EXPECT_TRUE(bound->UseSkinColor());
  bound->SetActive(true);
  bound->SetUseSkinColor(false);
  EXPECT_FALSE(bound->UseSkinColor());
}

TEST_F(BoundLabelTest, ALabelFreedElsewhereLeavesTheBoundLabelInactive) {
  bound->SetActive(true);
  // The label is freed through itself, not through `bound`. The bound label must notice this,
  // clear its pointer and turn inactive.
  bound->TheLabel()->Free();
  EXPECT_FALSE(bound->Active());
  EXPECT_EQ(bound->TheLabel(), nullptr);
  bound->SetActive(true);  // made anew
  EXPECT_NE(bound->TheLabel(), nullptr);
  bound.reset();  // frees its label once
}

}  // namespace
