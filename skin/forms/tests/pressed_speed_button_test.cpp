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

// A skinned form holding one speed button, drawn by the skin in the tool button's frame: its
// rim tells the normal, hot and pressed looks apart. Another form of the program lies apart.
class PressedSpeedButton : public UiTest {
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
    button->OnClick = [this](TObject*) { ++clicks; };
    ShowWithControlAdapter(form)->ControlAdapter()->AddGraphicControl(button);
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

  POINT Over() const { return form->ClientToScreen({button->Left() + button->Width() / 2, button->Top() + button->Height() / 2}); }
  Image Look() const {
    const POINT origin = form->ClientToScreen({button->Left(), button->Top()});
    return captureScreen({origin.x, origin.y, origin.x + button->Width(), origin.y + button->Height()});
  }
  bool Becomes(const Image& look) const { return pumpUntil([&] { return differingPixels(Look(), look) == 0; }); }
  // How the look on the screen stands against both references, and the button's state.
  std::string Against(const Image& normal, const Image& hovered) const {
    const Image now = Look();
    return std::to_string(differingPixels(now, normal)) + " px unlike its normal look, " +
           std::to_string(differingPixels(now, hovered)) + " px unlike its hot look, state " + std::to_string(button->State());
  }
  static POINT Away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TForm* elsewhere = nullptr;
  TSpeedButton* button = nullptr;
  int clicks = 0;
};

// Held over the button, then the mouse taken by another form of the program or by a modal box:
// the press ends at once, without a click, while the mouse button is still held. A plain click
// first: the release ends the press itself (which also tells the form its capture changed),
// and the click still comes.
TEST_F(PressedSpeedButton, APressEndsWithoutAClickWhenAnotherWindowTakesTheMouse) {
  moveMouse(Away());
  pumpFor(150);
  const Image normal = Look();
  moveMouse(Over());
  ASSERT_TRUE(pumpUntil([&] { return differingPixels(Look(), normal) != 0; })) << "hot under the mouse";
  pumpFor(150);
  const Image hovered = Look();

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
    pumpFor(100);
    EXPECT_EQ(clicks, 0);
    moveMouse(Away());
  }
}

}  // namespace
}  // namespace efir::test
