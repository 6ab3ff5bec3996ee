// The editor's own lit looks end with their state however it ends: the list window's add and
// done buttons and its delete confirmation box, lit under the mouse, and the mouse jumping onto
// another program's window, the station's edit window coming by the Enter key while the mouse
// is over them, the window minimized while a button is held down. Each is read from the screen
// against its own look before it was ever lit.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_window.h"
#include "editor/list_window.h"
#include "editor/tests/editor_fixture.h"
#include "skin/forms/tests/other_program.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace {

POINT CentreOf(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT Away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = efir::test::kHangMs) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    Application.ProcessMessages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

bool editWindowShown = false;

class EditorLitLooks : public editor_test::EditorTest {
 protected:
  struct Target {
    const char* name;
    std::function<TWinControl*()> control;
  };

  void StartEditor() {
    Start();
    RECT window;
    GetWindowRect(Form1->Handle(), &window);
    const int left = window.right + 20 < GetSystemMetrics(SM_CXSCREEN) - 160 ? window.right + 20 : 8;
    other = std::make_unique<efir::test::OtherProgramsWindow>(RECT{left, 8, left + 150, 78});
    SetForegroundWindow(Form1->Handle());
    MoveMouse(Away());
  }
  void TearDown() override {
    other.reset();
    EditorTest::TearDown();
  }
  static void MoveMouse(POINT p) {
    efir::test::moveMouse(p);
    PumpUntil([] { return false; }, 150);
  }
  static std::vector<Target> Targets() {
    return {{"the add button", [] { return static_cast<TWinControl*>(Form1->sBitBtn2); }},
            {"the done button", [] { return static_cast<TWinControl*>(Form1->sBitBtn1); }},
            {"the delete confirmation box", [] { return static_cast<TWinControl*>(Form1->sCheckBox1); }}};
  }
  static efir::test::Image Look(const Target& t) { return efir::test::captureScreenOf(t.control()->Handle()); }
  // Lights `t` with the mouse; false (with a failure) if it shows no lit look.
  static bool Light(const Target& t, const efir::test::Image& normal) {
    MoveMouse(Away());
    MoveMouse(CentreOf(t.control()->Handle()));
    if (PumpUntil([&] { return efir::test::differingPixels(Look(t), normal) != 0; })) return true;
    ADD_FAILURE() << t.name << ": not lit under the mouse";
    return false;
  }
  static void ExpectNormal(const Target& t, const efir::test::Image& normal, const std::string& way) {
    auto unlike = [&] { return efir::test::differingPixels(Look(t), normal); };
    EXPECT_TRUE(PumpUntil([&] { return unlike() == 0; })) << t.name << ", " << way << ": " << unlike() << " px lit";
    if (unlike()) efir::test::savePng(Look(t), efir::test::screenshotPath("probe-editor-" + std::string(t.name)));
  }

  std::unique_ptr<efir::test::OtherProgramsWindow> other;
};

TEST_F(EditorLitLooks, AHotLookEndsWhenTheMouseJumpsOntoAnotherProgramsWindow) {
  StartEditor();
  ASSERT_NE(other->window(), nullptr);
  for (const Target& t : Targets()) {
    const efir::test::Image normal = Look(t);
    if (!Light(t, normal)) continue;
    MoveMouse(CentreOf(other->window()));
    ExpectNormal(t, normal, "the mouse onto another program's window");
  }
}

// The keys on the list, the mouse over the target: Enter opens the station's edit window, the
// mouse leaves while it shows, the window is closed.
TEST_F(EditorLitLooks, AHotLookEndsWhenTheEditWindowComesByAKeyUnderTheMouse) {
  StartEditor();
  for (const Target& t : Targets()) {
    const efir::test::Image normal = Look(t);
    Form1->DataGrid1->SetFocus();
    PumpUntil([] { return GetFocus() == Form1->DataGrid1->Handle(); });
    if (!Light(t, normal)) continue;
    editWindowShown = false;
    // Watched from a timer: the window's own modal loop runs it.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      if (!Form2->Modal() || !IsWindowVisible(Form2->Handle())) return;
      KillTimer(nullptr, id);
      editWindowShown = true;
      SetCursorPos(Away().x, Away().y);
      PumpUntil([] { return false; }, 150);
      Form2->SetModalResult(mrCancel);
    });
    const bool& shown = editWindowShown;
    efir::test::pressKey(VK_RETURN);
    PumpUntil([&] { return shown && !IsWindowVisible(Form2->Handle()); });
    ASSERT_TRUE(shown) << "the edit window came";
    ExpectNormal(t, normal, "the edit window by Enter");
  }
}

TEST_F(EditorLitLooks, APressEndsWhenTheWindowIsMinimizedWhileTheButtonIsHeld) {
  StartEditor();
  for (const Target& t : Targets()) {
    const efir::test::Image normal = Look(t);
    if (!Light(t, normal)) continue;
    const POINT at = CentreOf(t.control()->Handle());
    efir::test::dragMouse(at, at, 1, true);
    PumpUntil([] { return false; }, 150);
    ShowWindow(Form1->Handle(), SW_MINIMIZE);
    PumpUntil([] { return IsIconic(Form1->Handle()) != FALSE; });
    efir::test::releaseMouse(Away());
    PumpUntil([] { return false; }, 150);
    ShowWindow(Form1->Handle(), SW_RESTORE);
    SetForegroundWindow(Form1->Handle());
    PumpUntil([] { return !IsIconic(Form1->Handle()); });
    PumpUntil([] { return false; }, 200);
    ExpectNormal(t, normal, "minimized while held, let go away, restored");
  }
}

}  // namespace
