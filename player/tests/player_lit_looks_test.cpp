// The player's own lit looks end with their state however it ends: the record and stop
// buttons, lit under the mouse, and the mouse jumping onto another program's window, the
// reminder's box coming by the window's clock while the mouse is over them, the window sent to
// the tray by the hot key under the mouse, the window minimized while a button is held down.
// Each is read from the screen against its own look before it was ever lit.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/convert.h"
#include "player/tests/player_fixture.h"
#include "player/windows/hotkeys.h"
#include "player/windows/main_window.h"
#include "skin/forms/tests/program_lit_looks.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using namespace efir::test;
using player_test::PumpUntil;

// The message box this thread shows is answered once `whileShown` has run in it.
std::function<void()> whileBoxShown;
int boxesAnswered = 0;
void AnswerTheBoxWhenItShows() {
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = shownThreadWindow(L"#32770");
    if (!box) return;
    KillTimer(nullptr, id);
    if (whileBoxShown) whileBoxShown();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ++boxesAnswered;
  });
}

class PlayerLitLooks : public player_test::FakeMediaPlayerTest {
 protected:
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
    other = OtherProgramBeside(Form1->Handle());
    SetForegroundWindow(Form1->Handle());
    MoveMouseTo(AwayCorner());
    PumpUntil([] { return false; }, 300);
  }
  void TearDown() override {
    other.reset();
    FakeMediaPlayerTest::TearDown();
  }

  static std::vector<LitLookTarget> Targets() {
    return {
        {"the record button", [] { return Form1->sBitBtn1->Handle(); }},
        {"the stop button", [] { return Form1->sBitBtn3->Handle(); }},
    };
  }

  std::unique_ptr<OtherProgramsWindow> other;
  double now = efir::EncodeTime(7, 4, 50, 0);
};

TEST_F(PlayerLitLooks, AHotLookEndsWhenTheMouseJumpsOntoAnotherProgramsWindow) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  ASSERT_NE(other->window(), nullptr);
  for (const LitLookTarget& t : Targets()) {
    const Image normal = captureScreenOf(t.window());
    if (!LightUnderMouse(t, normal)) continue;
    MoveMouseTo(CentreOf(other->window()));
    ExpectLookBack(t, normal, "the mouse onto another program's window", "player");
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
  for (const LitLookTarget& t : Targets()) {
    const Image normal = captureScreenOf(t.window());
    if (!LightUnderMouse(t, normal)) continue;
    // The clock's own tick finds the time; the mouse leaves while its box shows.
    whileBoxShown = [] { SetCursorPos(AwayCorner().x, AwayCorner().y); };
    const int before = boxesAnswered;
    AnswerTheBoxWhenItShows();
    now = efir::EncodeTime(hour, minute, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return boxesAnswered > before; })) << "the reminder's box";
    PumpUntil([] { return !shownThreadWindow(L"#32770"); });
    ExpectLookBack(t, normal, "the reminder's box by the clock", "player");
    // The next alarm a minute later.
    now = efir::EncodeTime(hour, minute, 30, 0);
    Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);
    ++minute;
  }
}

TEST_F(PlayerLitLooks, AHotLookEndsWhenTheHotKeySendsTheWindowToTheTrayUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  for (const LitLookTarget& t : Targets()) {
    const Image normal = captureScreenOf(t.window());
    if (!LightUnderMouse(t, normal)) continue;
    // The hot key as the system gives it to the window (its registration is the hot keys' tests').
    SendMessageW(Form1->Handle(), WM_HOTKEY, hkTray, 0);
    ASSERT_TRUE(PumpUntil([] { return !IsWindowVisible(Form1->Handle()); })) << "to the tray by the hot key";
    MoveMouseTo(AwayCorner());
    SendMessageW(Form1->Handle(), WM_HOTKEY, hkTray, 0);
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Form1->Handle()) != FALSE; })) << "back by the hot key";
    PumpUntil([] { return false; }, 200);
    ExpectLookBack(t, normal, "to the tray and back, the mouse away", "player");
  }
}

TEST_F(PlayerLitLooks, APressEndsWhenTheWindowIsMinimizedWhileTheButtonIsHeld) {
  ASSERT_NO_FATAL_FAILURE(StartPlayer());
  for (const LitLookTarget& t : Targets()) {
    const Image normal = captureScreenOf(t.window());
    if (!LightUnderMouse(t, normal)) continue;
    HoldWhileMinimized(t, Form1->Handle());
    ExpectLookBack(t, normal, "minimized while held, let go away, restored", "player");
  }
}

}  // namespace
