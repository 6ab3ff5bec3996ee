// The player's own lit looks end with their state however it ends: the record and stop
// buttons, lit under the mouse, and the mouse jumping onto another program's window, the
// reminder's box coming by the window's clock while the mouse is over them, the window sent to
// the tray by the hot key under the mouse, the window minimized while a button is held down.
// Each is read from the screen against its own look before it was ever lit.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "framework/core/convert.h"
#include "player/tests/player_fixture.h"
#include "player/windows/hotkeys.h"
#include "player/windows/main_window.h"
#include "skin/forms/tests/other_program.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace {

using player_test::PumpUntil;

POINT CentreOf(HWND wnd) {
  RECT r;
  GetWindowRect(wnd, &r);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT Away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

// The message box this thread shows is answered once `whileShown` has run in it.
std::function<void()> whileBoxShown;
int boxesAnswered = 0;
void AnswerTheBoxWhenItShows() {
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box) return;
    KillTimer(nullptr, id);
    if (whileBoxShown) whileBoxShown();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ++boxesAnswered;
  });
}

class PlayerLitLooks : public player_test::FakeMediaPlayerTest {
 protected:
  struct Target {
    const char* name;
    std::function<HWND()> window;   // the window whose picture is compared
    std::function<POINT()> over;    // where the mouse lights it
  };

  void StartPlayer() { ASSERT_NO_FATAL_FAILURE(StartPlayerOnce()); }
  void StartPlayerOnce() {
    // A station of the media-player mode plays through the fake control from the start: play,
    // stop and record are offered.
    player_test::WriteLines(folder_.file("Stations\\play2.txt"), {"http://127.0.0.1:9/two", "Станция 2", "1"});
    player_test::WriteLines(Config(), player_test::ConfigLines(0, 1, 40, 2, 120, 80));
    Start();
    ASSERT_TRUE(PumpUntil([] { return Form1->sBitBtn1->Enabled() && Form1->sBitBtn3->Enabled(); }));
    // The clock's time is the test's, for the reminder's box.
    Form1->RxClock1->OnGetTime = [this](TObject*, double& time) { time = now; };
    RECT window;
    GetWindowRect(Form1->Handle(), &window);
    const int left = window.right + 20 < GetSystemMetrics(SM_CXSCREEN) - 160 ? window.right + 20 : 8;
    other = std::make_unique<efir::test::OtherProgramsWindow>(RECT{left, 8, left + 150, 78});
    SetForegroundWindow(Form1->Handle());
    moveMouse(Away());
    PumpUntil([] { return false; }, 300);
  }
  void TearDown() override {
    other.reset();
    FakeMediaPlayerTest::TearDown();
  }

  static void moveMouse(POINT p) {
    efir::test::moveMouse(p);
    PumpUntil([] { return false; }, 100);
  }

  std::vector<Target> Targets() {
    return {
        {"the record button", [] { return Form1->sBitBtn1->Handle(); }, [] { return CentreOf(Form1->sBitBtn1->Handle()); }},
        {"the stop button", [] { return Form1->sBitBtn3->Handle(); }, [] { return CentreOf(Form1->sBitBtn3->Handle()); }},
    };
  }

  // Lights `t` with the mouse and checks it shows lit; false (with a failure) if it does not.
  bool Light(const Target& t, const efir::test::Image& normal) {
    moveMouse(Away());
    moveMouse(t.over());
    if (!PumpUntil([&] { return efir::test::differingPixels(efir::test::captureScreenOf(t.window()), normal) != 0; })) {
      ADD_FAILURE() << t.name << ": not lit under the mouse; the main window "
                    << (GetForegroundWindow() == Form1->Handle() ? "in front" : "behind");
      return false;
    }
    return true;
  }
  void ExpectNormal(const Target& t, const efir::test::Image& normal, const std::string& way) {
    auto unlike = [&] { return efir::test::differingPixels(efir::test::captureScreenOf(t.window()), normal); };
    EXPECT_TRUE(PumpUntil([&] { return unlike() == 0; })) << t.name << ", " << way << ": " << unlike() << " px lit";
    if (unlike())
      efir::test::savePng(efir::test::captureScreenOf(t.window()), efir::test::screenshotPath("probe-player-" + std::string(t.name)));
  }

  std::unique_ptr<efir::test::OtherProgramsWindow> other;
  double now = efir::EncodeTime(7, 4, 50, 0);
};

TEST_F(PlayerLitLooks, AHotLookEndsWhenTheMouseJumpsOntoAnotherProgramsWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  ASSERT_NE(other->window(), nullptr);
  for (const Target& t : Targets()) {
    const efir::test::Image normal = efir::test::captureScreenOf(t.window());
    if (!Light(t, normal)) continue;
    moveMouse(CentreOf(other->window()));
    ExpectNormal(t, normal, "the mouse onto another program's window");
  }
}

TEST_F(PlayerLitLooks, AHotLookEndsWhenTheReminderBoxComesByTheClockUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  Form1->Image9->OnClick(Form1->Image9);                    // the panel open, at 07:04:50
  Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);  // 07:05:00
  Form1->sEdit5->SetText("Проверить почту");
  Form1->Image13->OnClick(Form1->Image13);  // armed
  PumpUntil([] { return false; }, 200);
  int hour = 7, minute = 5;
  for (const Target& t : Targets()) {
    const efir::test::Image normal = efir::test::captureScreenOf(t.window());
    if (!Light(t, normal)) continue;
    // The clock's own tick finds the time; the mouse leaves while its box shows.
    whileBoxShown = [] { SetCursorPos(Away().x, Away().y); };
    const int before = boxesAnswered;
    AnswerTheBoxWhenItShows();
    now = efir::EncodeTime(hour, minute, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return boxesAnswered > before; })) << "the reminder's box";
    PumpUntil([] { return !efir::test::shownThreadWindow(L"#32770"); });
    ExpectNormal(t, normal, "the reminder's box by the clock");
    // The next alarm a minute later.
    now = efir::EncodeTime(hour, minute, 30, 0);
    Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);
    ++minute;
  }
}

TEST_F(PlayerLitLooks, AHotLookEndsWhenTheHotKeySendsTheWindowToTheTrayUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  for (const Target& t : Targets()) {
    const efir::test::Image normal = efir::test::captureScreenOf(t.window());
    if (!Light(t, normal)) continue;
    // The hot key as the system gives it to the window (its registration is the hot keys' tests').
    SendMessageW(Form1->Handle(), WM_HOTKEY, hkTray, 0);
    ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(Form1->Handle()); })) << "to the tray by the hot key";
    moveMouse(Away());
    SendMessageW(Form1->Handle(), WM_HOTKEY, hkTray, 0);
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Form1->Handle()) != FALSE; })) << "back by the hot key";
    PumpUntil([] { return false; }, 200);
    ExpectNormal(t, normal, "to the tray and back, the mouse away");
  }
}

TEST_F(PlayerLitLooks, APressEndsWhenTheWindowIsMinimizedWhileTheButtonIsHeld) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  for (const Target& t : Targets()) {
    const efir::test::Image normal = efir::test::captureScreenOf(t.window());
    if (!Light(t, normal)) continue;
    const POINT at = t.over();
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
