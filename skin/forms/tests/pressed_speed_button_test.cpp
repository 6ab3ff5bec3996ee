// The framework's speed button under the skin's painter: a press ends, without a click, when
// another window takes the mouse while the button is held; a click still clicks. Read from the
// screen after the real mouse, against the button's own look before it was ever pressed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/controls/forms.h"
#include "framework/controls/speed_button.h"
#include "framework/tests/ui_fixture.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// A form holding one speed button and its never-pressed twin, skinned (drawn in the tool
// button's frame, whose rim tells the normal, hot and pressed looks apart) or not. Another form
// of the program lies apart.
class PressedSpeedButton : public UiTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SkinExtras extras = ControlSkinExtras();
    extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
    extras.Sections += "[SPEEDBUTTON]\r\nCOLOR=" + Hex(ctl::Tool[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Tool[1]) +
                       "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nBORDERSMASK=!TOOLBUTTON.BMP!3!0!0!3!3!3!3\r\n";
    skin = std::make_unique<DialogSkin>(extras);
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(60, 60, 200, 120);
    button = efir::Place(new TSpeedButton(form), form, 20, 20, 60, 30);
    twin = efir::Place(new TSpeedButton(form), form, 110, 20, 60, 30);
    button->OnClick = [this](TObject*) { ++clicks; };
    if (GetParam()) {
      TsSkinProvider* provider = ShowWithControlAdapter(form);
      for (TSpeedButton* b : {button, twin}) provider->ControlAdapter()->AddGraphicControl(b);
    } else {
      skin->manager->SetActive(false);
      form->Show();
    }
    elsewhere = ShowFormInFront(600, 60, 120, 80);
    SetForegroundWindow(form->Handle());
    pumpFor(100);
  }
  void TearDown() override {
    elsewhere->Free();
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }

  POINT Over(const TSpeedButton* b) const { return form->ClientToScreen({b->Left() + b->Width() / 2, b->Top() + b->Height() / 2}); }
  POINT Over() const { return Over(button); }
  Image Look(const TSpeedButton* b) const {
    const POINT origin = form->ClientToScreen({b->Left(), b->Top()});
    return captureScreen({origin.x, origin.y, origin.x + b->Width(), origin.y + b->Height()});
  }
  Image Look() const { return Look(button); }
  bool Becomes(const Image& look) const { return pumpUntil([&] { return differingPixels(Look(), look) == 0; }); }
  // How the look on the screen stands against both references, and the button's state.
  std::string Against(const Image& normal, const Image& hovered) const {
    const Image now = Look();
    return std::to_string(differingPixels(now, normal)) + " px unlike its normal look, " +
           std::to_string(differingPixels(now, hovered)) + " px unlike its hot look, state " + std::to_string(button->State());
  }
  static POINT Away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }
  // The twin's look with the mouse over it, or away.
  Image TwinLook(bool over) {
    moveMouse(over ? Over(twin) : Away());
    pumpFor(150);
    return Look(twin);
  }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TForm* elsewhere = nullptr;
  TSpeedButton* button = nullptr;
  TSpeedButton* twin = nullptr;
  int clicks = 0;
};

// Held over the button, then the mouse taken by another form of the program or by a modal box:
// the press ends at once, without a click, while the mouse button is still held; let go away
// from it, the button looks as its never-pressed twin, away and under the mouse. A plain click
// first: the release ends the press itself (which also tells the form its capture changed),
// and the click still comes.
TEST_P(PressedSpeedButton, APressEndsWithoutAClickWhenAnotherWindowTakesTheMouse) {
  const Image normal = TwinLook(false), hovered = TwinLook(true);
  moveMouse(Away());
  ASSERT_TRUE(Becomes(normal)) << "never pressed, it looks as its twin: " << Against(normal, hovered);
  moveMouse(Over());
  ASSERT_TRUE(Becomes(hovered)) << "under the mouse: " << Against(normal, hovered);

  clickMouse(Over());
  EXPECT_TRUE(pumpUntil([&] { return clicks == 1; })) << "a click clicks";
  EXPECT_TRUE(Becomes(hovered)) << "after a click: " << Against(normal, hovered);
  EXPECT_EQ(button->State(), bsUp);

  const struct {
    const char* name;
    std::function<void()> take;
    bool readable;  // the look can be read while the button is still held
  } ways[] = {
      {"another form of the program", [&] { SetCapture(elsewhere->Handle()); }, true},
      {"a modal box", [&] { answeringMessageBoxes(IDOK, [&] { MessageBoxW(form->Handle(), L"Эфир", L"Эфир", MB_OK); }); },
       false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    clicks = 0;
    moveMouse(Over());
    Becomes(hovered);
    dragMouse(Over(), Over(), 1, true);
    if (!pumpUntil([&] { return button->State() == bsDown && differingPixels(Look(), hovered) != 0; })) {
      ADD_FAILURE() << "not pressed first";
      releaseMouse(Over());
      continue;
    }
    way.take();
    EXPECT_TRUE(pumpUntil([&] { return button->State() == bsUp; })) << "the press ended";
    if (way.readable) {
      EXPECT_TRUE(pumpUntil([&] {
        const Image now = Look();
        return differingPixels(now, hovered) == 0 || differingPixels(now, normal) == 0;
      })) << "still drawn pressed while the button is held: " << Against(normal, hovered);
    }
    releaseMouse(Away());
    if (GetCapture() == elsewhere->Handle()) ReleaseCapture();
    EXPECT_TRUE(Becomes(normal)) << "let go away from it: " << Against(normal, hovered);
    moveMouse(Over());
    EXPECT_TRUE(Becomes(hovered)) << "pointed at again: " << Against(normal, hovered);
    EXPECT_EQ(clicks, 0);
    moveMouse(Away());
  }
}

INSTANTIATE_TEST_SUITE_P(SkinnedOrNot, PressedSpeedButton, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Skinned" : "NotSkinned"; });

}  // namespace
}  // namespace efir::test
