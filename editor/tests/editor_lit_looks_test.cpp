// The editor's own lit looks end with their state however it ends: the list window's add and
// done buttons and its delete confirmation box, lit under the mouse, and the mouse jumping onto
// another program's window, the station's edit window coming by the Enter key while the mouse
// is over them, the window minimized while a button is held down. Each is read from the screen
// against its own look before it was ever lit.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "editor/edit_window.h"
#include "editor/list_window.h"
#include "editor/tests/editor_fixture.h"
#include "skin/forms/tests/program_lit_looks.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using namespace efir::test;

bool editWindowShown = false;

class EditorLitLooks : public editor_test::EditorTest {
 protected:
  void StartEditor() {
    Start();
    other = OtherProgramBeside(Form1->Handle());
    SetForegroundWindow(Form1->Handle());
    MoveMouseTo(AwayCorner());
  }
  void TearDown() override {
    other.reset();
    EditorTest::TearDown();
  }
  static std::vector<LitLookTarget> Targets() {
    return {{"the add button", [] { return Form1->sBitBtn2->Handle(); }},
            {"the done button", [] { return Form1->sBitBtn1->Handle(); }},
            {"the delete confirmation box", [] { return Form1->sCheckBox1->Handle(); }}};
  }
  static Image Look(const LitLookTarget& t) { return captureScreenOf(t.window()); }

  std::unique_ptr<OtherProgramsWindow> other;
};

TEST_F(EditorLitLooks, AHotLookEndsWhenTheMouseJumpsOntoAnotherProgramsWindow) {
  StartEditor();
  ASSERT_NE(other->window(), nullptr);
  for (const LitLookTarget& t : Targets()) {
    const Image normal = Look(t);
    if (!LightUnderMouse(t, normal)) continue;
    MoveMouseTo(CentreOf(other->window()));
    ExpectLookBack(t, normal, "the mouse onto another program's window", "editor");
  }
}

// The keys on the list, the mouse over the target: Enter opens the station's edit window, the
// mouse leaves while it shows, the window is closed.
TEST_F(EditorLitLooks, AHotLookEndsWhenTheEditWindowComesByAKeyUnderTheMouse) {
  StartEditor();
  for (const LitLookTarget& t : Targets()) {
    const Image normal = Look(t);
    Form1->DataGrid1->SetFocus();
    PumpApplicationUntil([] { return GetFocus() == Form1->DataGrid1->Handle(); });
    if (!LightUnderMouse(t, normal)) continue;
    editWindowShown = false;
    // Watched from a timer: the window's own modal loop runs it.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      if (!Form2->Modal() || !IsWindowVisible(Form2->Handle())) return;
      KillTimer(nullptr, id);
      editWindowShown = true;
      SetCursorPos(AwayCorner().x, AwayCorner().y);
      PumpApplicationUntil([] { return false; }, 150);
      Form2->SetModalResult(mrCancel);
    });
    const bool& shown = editWindowShown;
    pressKey(VK_RETURN);
    PumpApplicationUntil([&] { return shown && !IsWindowVisible(Form2->Handle()); });
    ASSERT_TRUE(shown) << "the edit window came";
    ExpectLookBack(t, normal, "the edit window by Enter", "editor");
  }
}

TEST_F(EditorLitLooks, APressEndsWhenTheWindowIsMinimizedWhileTheButtonIsHeld) {
  StartEditor();
  for (const LitLookTarget& t : Targets()) {
    const Image normal = Look(t);
    if (!LightUnderMouse(t, normal)) continue;
    HoldWhileMinimized(t, Form1->Handle());
    ExpectLookBack(t, normal, "minimized while held, let go away, restored", "editor");
  }
}

}  // namespace
