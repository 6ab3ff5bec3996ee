// The reminder panel: opening and closing it, the time fields' first values and their spin
// buttons, arming and disarming, and the alarm raised by the window's clock with its message
// and sound.
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "player/tests/history_fixture.h"
#include "player/tests/player_fixture.h"
#include "player/windows/main_window.h"
#include "player/windows/reminder.h"
#include "tests/support/caption_ink.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using player_test::AnsweringMessageBoxes;
using player_test::PumpUntil;

// One call made to the reminder's sound function. The defaulted == lets a test compare the whole
// list of calls at once, name, module and flags together.
struct SoundCall {
  std::string sound;
  HMODULE module;
  DWORD flags;
  bool operator==(const SoundCall&) const = default;
};
// Global because HearSound is a plain function pointer with no capture. SetUp empties it, so each
// test sees only its own sounds.
std::vector<SoundCall> sounds;

// Takes PlaySoundA's parameters (name, module, flags) and stands in for it. It records the call
// and returns TRUE, so nothing is heard.
BOOL WINAPI HearSound(LPCSTR sound, HMODULE module, DWORD flags) {
  sounds.push_back({sound, module, flags});
  return TRUE;
}

class Reminder : public player_test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Cleared after the base SetUp, since the global vector outlives every test.
    sounds.clear();
  }

  // The player with its clock at `now`.
  void StartAt(int hour, int minute, int second) {
    // Sets `now` before the start, though the clock reads it only once the OnGetTime hook below is
    // in place.
    SetTime(hour, minute, second);
    Start();
    // From here every alarm sound lands in `sounds`.
    Form1->Reminder.SetPlaySoundForTests(&HearSound);
    // The clock's time becomes whatever `now` holds, so SetTime moves the clock. The lambda
    // captures `this` and so lasts only as long as the fixture.
    Form1->RxClock1->OnGetTime = [this](TObject*, double& time) { time = now; };
  }
  void SetTime(int hour, int minute, int second) {
    // Milliseconds are always 0, so a clock set by the tests stands on whole seconds.
    now = efir::EncodeTime(hour, minute, second, 0);
  }

  // Hour, minute and second edits, in that order. They are compared as text because the panel pads
  // some values and not others: "7" but "08".
  static std::vector<std::string> Fields() {
    return {Form1->sEdit2->Text(), Form1->sEdit3->Text(), Form1->sEdit4->Text()};
  }
  // In the same order as Fields, so a test can compare the alarm with the numbers the fields hold.
  static std::vector<int> Alarm() {
    TRxClock* clock = Form1->RxClock1;
    return {clock->AlarmHour(), clock->AlarmMinute(), clock->AlarmSecond()};
  }

  history_test::UserTimeFormat format_;
  double now = 0;
};

TEST_F(Reminder, FirstOpeningTakesTheTimeNowAndClosingKeepsIt) {
  StartAt(7, 5, 30);
  // 391 is the height at the start with the panel closed; opening it makes the window 520.
  EXPECT_EQ(Form1->Height(), 391);
  Form1->Image9->OnClick(Form1->Image9);
  EXPECT_EQ(Form1->Height(), 520);
  // The first opening takes the clock's hour and minute as they stand and sets seconds to "00": at
  // 7:05:30 the fields read "7", "5", "00" and the alarm is 7:05:00.
  EXPECT_EQ(Fields(), (std::vector<std::string>{"7", "5", "00"}));
  EXPECT_EQ(Alarm(), (std::vector<int>{7, 5, 0}));

  Form1->RxSpinButton1->OnTopClick(Form1->RxSpinButton1);
  // A step writes two digits: "7" up gives "08".
  EXPECT_EQ(Fields(), (std::vector<std::string>{"08", "5", "00"}));
  Form1->Image13->OnClick(Form1->Image13);
  // The clock moves to 9:00 while armed, so reopening must not take the time again.
  SetTime(9, 0, 0);
  Form1->Image9->OnClick(Form1->Image9);
  // Closed again, the window is 390, not the 391 it had at the start.
  EXPECT_EQ(Form1->Height(), 390);
  Form1->Image9->OnClick(Form1->Image9);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"08", "5", "00"}));
  EXPECT_EQ(Alarm(), (std::vector<int>{8, 5, 0}));
  EXPECT_TRUE(Form1->RxClock1->AlarmEnabled());
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Reminder, SpinButtonsStepTheFieldsWithWrapAndSetTheAlarm) {
  StartAt(12, 0, 0);
  Form1->Image9->OnClick(Form1->Image9);
  struct Case {
    TRxSpinButton* button;
    bool up;
    const char* before;
    const char* after;
  };
  TRxSpinButton* hours = Form1->RxSpinButton1;
  TRxSpinButton* minutes = Form1->RxSpinButton2;
  TRxSpinButton* seconds = Form1->RxSpinButton3;
  // Hours wrap 23↔00 and minutes and seconds 59↔00. Unpadded text is read as a number: "9" up
  // gives "10", "0" down gives "23".
  const Case cases[] = {
      {hours, true, "7", "08"},     {hours, false, "00", "23"},  {hours, true, "23", "00"},
      {hours, true, "9", "10"},     {hours, false, "10", "09"},  {hours, false, "0", "23"},
      {hours, false, "1", "00"},    {minutes, true, "59", "00"}, {minutes, false, "00", "59"},
      {minutes, true, "09", "10"},  {minutes, false, "30", "29"}, {seconds, true, "00", "01"},
      {seconds, false, "00", "59"}, {seconds, true, "59", "00"},
  };
  for (const Case& c : cases) {
    // The edit that the case's spin button steps.
    TsEdit* field = c.button == hours ? Form1->sEdit2 : c.button == minutes ? Form1->sEdit3
                                                                            : Form1->sEdit4;
    field->SetText(c.before);
    if (c.up)
      c.button->OnTopClick(c.button);
    else
      c.button->OnBottomClick(c.button);
    EXPECT_EQ(field->Text(), c.after) << c.before << (c.up ? " up" : " down");
    std::vector<int> fields;
    // After every step the alarm follows all three fields as numbers, "08" being read as 8.
    for (const std::string& text : Fields()) fields.push_back(efir::StrToInt(text));
    EXPECT_EQ(Alarm(), fields) << c.before << (c.up ? " up" : " down");
  }
}

TEST_F(Reminder, ATimeThatIsNoTimeOfDayIsRefusedWhole) {
  StartAt(7, 5, 0);
  Form1->Image9->OnClick(Form1->Image9);
  // 61 is no minute. Stepping the hour to 8 then builds 8:61:0, which the conversion refuses.
  Form1->sEdit3->SetText("61");
  try {
    Form1->RxSpinButton1->OnTopClick(Form1->RxSpinButton1);
    FAIL() << "no error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "''8:61:0'' — неверное время");
  }
  // The refused time leaves the alarm whole at 7:05:00; not even the stepped hour reaches it.
  EXPECT_EQ(Alarm(), (std::vector<int>{7, 5, 0}));
}

TEST_F(Reminder, ArmingAndDisarming) {
  StartAt(7, 5, 0);
  Form1->Image9->OnClick(Form1->Image9);
  // Image13 toggles the arming; the player's flag, the clock's alarm and the check box all follow
  // it.
  Form1->Image13->OnClick(Form1->Image13);
  EXPECT_TRUE(Player.ReminderArmed());
  EXPECT_TRUE(Form1->RxClock1->AlarmEnabled());
  EXPECT_TRUE(Form1->sCheckBox1->Checked());

  Form1->Image13->OnClick(Form1->Image13);
  EXPECT_FALSE(Player.ReminderArmed());
  EXPECT_FALSE(Form1->RxClock1->AlarmEnabled());
  EXPECT_FALSE(Form1->sCheckBox1->Checked());
  // Disarmed, the panel takes the time now again when it next opens or closes.
  SetTime(10, 20, 0);
  Form1->Image9->OnClick(Form1->Image9);
  EXPECT_EQ(Fields(), (std::vector<std::string>{"10", "20", "00"}));
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(Reminder, TheClockRaisesTheAlarmOnceWithTheTextAndTheSound) {
  StartAt(7, 4, 50);
  Form1->Image9->OnClick(Form1->Image9);
  Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);  // 07:05:00
  Form1->sEdit5->SetText("Проверить почту");
  Form1->Image13->OnClick(Form1->Image13);
  // At 7:04:50 the alarm time of 7:05:00 has not come, so a check raises nothing.
  EXPECT_TRUE(AnsweringMessageBoxes([] { Form1->RxClock1->CheckAlarm(); }).empty());

  // The clock's own ticks find the time.
  SetTime(7, 5, 0);
  const auto texts =
      AnsweringMessageBoxes([] { PumpUntil([] { return !sounds.empty(); }); });
  const std::string text =
      "!" + std::string(27, ' ') + "Проверить почту" + std::string(26, ' ') + "!";
  EXPECT_EQ(texts, std::vector<std::string>{text});
  // One asynchronous call by name, with no module.
  EXPECT_EQ(sounds, (std::vector<SoundCall>{{"systemexclamation", nullptr, SND_ASYNC}}));

  // Later in the same minute, and once it has passed: nothing more.
  const auto later = AnsweringMessageBoxes([this] {
    for (int second : {1, 30, 59}) {
      SetTime(7, 5, second);
      Form1->RxClock1->CheckAlarm();
    }
    SetTime(7, 6, 0);
    Form1->RxClock1->CheckAlarm();
  });
  EXPECT_TRUE(later.empty());
  // Still the single sound from 7:05:00: the rest of that minute and 7:06 raise nothing.
  EXPECT_EQ(sounds.size(), 1u);
  // Firing does not disarm the reminder.
  EXPECT_TRUE(Player.ReminderArmed());
}

TEST_F(Reminder, WithoutSoundOnlyTheMessageShows) {
  StartAt(7, 4, 30);
  Form1->Image9->OnClick(Form1->Image9);
  Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);  // 07:05:00
  // With the sound box cleared, the alarm still shows its message but calls no sound.
  Form1->sCheckBox2->SetChecked(false);
  Form1->Image13->OnClick(Form1->Image13);
  SetTime(7, 5, 0);
  EXPECT_EQ(AnsweringMessageBoxes([] { Form1->RxClock1->CheckAlarm(); }).size(), 1u);
  EXPECT_TRUE(sounds.empty());
}

// The panel opened with a click on its picture shows the sound box's caption whole.
TEST_F(Reminder, TheSoundBoxShowsItsWholeCaption) {
  StartAt(7, 5, 0);
  // The window is brought to the front so that the synthetic click reaches it.
  SetForegroundWindow(Form1->Handle());
  efir::test::clickMouse(Form1->Image9->ClientToScreen({12, 12}));
  // Waits for the height of the open panel, as the real click gives it.
  ASSERT_TRUE(PumpUntil([] { return Form1->Height() == 520; }));
  const RECT box = Form1->sCheckBox2->BoundsRect();
  const efir::test::CaptionInk ink =
      efir::test::ReadCaptionInk(Form1->sCheckBox2, [] { PumpUntil([] { return false; }, 100); });
  EXPECT_GT(ink.Width(), 0);
  // The ink must end more than 2 pixels short of the box's right edge, so the caption is not
  // clipped.
  EXPECT_LT(ink.Last, box.right - 2) << ink.First << ".." << ink.Last;
}

// The spin buttons are graphic controls the skin engine does not adapt: they take the skin's
// look from the player, and the user's clicks still step the time.
TEST_F(Reminder, SpinButtonsShowTheSkinAndStepTheTimeOnAClick) {
  StartAt(7, 5, 0);
  SetForegroundWindow(Form1->Handle());
  efir::test::clickMouse(Form1->Image9->ClientToScreen({12, 12}));
  ASSERT_TRUE(PumpUntil([] { return Form1->Height() == 520; }));
  // Lets the newly opened panel finish painting before it is captured.
  PumpUntil([] { return false; }, 200);
  const COLORREF system = GetSysColor(COLOR_BTNFACE);
  for (TRxSpinButton* spin : {Form1->RxSpinButton1, Form1->RxSpinButton2, Form1->RxSpinButton3}) {
    const POINT corner = Form1->ClientToScreen({spin->Left(), spin->Top()});
    const efir::test::Image face =
        efir::test::captureScreen({corner.x, corner.y, corner.x + spin->Width(), corner.y + spin->Height()});
    int plain = 0;
    // Counts the pixels that have the plain system button colour.
    for (int y = 0; y < face.height; ++y)
      for (int x = 0; x < face.width; ++x) plain += face.at(x, y) == system;
    // Under a tenth of the face may be plain: a 20×30 face allows at most 59 such pixels.
    EXPECT_LT(plain, face.width * face.height / 10) << spin->Name();
  }

  const std::string minutes = Form1->sEdit3->Text();
  // A click near the top of the minutes' button steps 5 up to 6; the one near its bottom below
  // steps back to 5.
  efir::test::clickMouse(Form1->RxSpinButton2->ClientToScreen({3, 3}));
  ASSERT_TRUE(PumpUntil([&] { return Form1->sEdit3->Text() != minutes; }));
  EXPECT_EQ(efir::StrToInt(Form1->sEdit3->Text()), 6);
  efir::test::clickMouse(Form1->RxSpinButton2->ClientToScreen({12, 21}));
  ASSERT_TRUE(PumpUntil([] { return efir::StrToInt(Form1->sEdit3->Text()) == 5; }));
}

// The open panel shows on the screen below the window's usual height: the reminder's text,
// the time it is set for and the clock.
TEST_F(Reminder, TheOpenPanelShowsTheReminderOnTheScreen) {
  StartAt(7, 5, 0);
  // The test ticks the clock itself: the window's own tick, once the test has run a second,
  // would put the clock's caption back while its ink is read without it.
  Form1->Timer3->SetEnabled(false);
  // One tick run by hand, so the clock's caption is in place before the ink is read.
  Form1->Timer3->OnTimer(Form1->Timer3);
  Form1->Image9->OnClick(Form1->Image9);
  Form1->sEdit5->SetText("Проверить почту");
  Form1->RxSpinButton2->OnTopClick(Form1->RxSpinButton2);
  Form1->Image13->OnClick(Form1->Image13);
  Form1->Repaint();
  // Kept as a picture of the panel; nothing is checked against it.
  efir::test::saveScreenshot(Form1->Handle(), "player-reminder-panel");
  auto settle = [] { PumpUntil([] { return false; }, 100); };
  for (TControl* shown : std::initializer_list<TControl*>{Form1->sEdit5, Form1->sEdit2, Form1->sEdit3,
                                                          Form1->sEdit4, Form1->sLabel5}) {
    // Each control sits at or below 390, the closed height, so it lies in the panel's part of the
    // window.
    EXPECT_GE(shown->Top(), 390) << shown->Caption();
    // Some ink means the text is actually drawn, not just set.
    EXPECT_GT(efir::test::ReadCaptionInk(shown, settle).Width(), 0) << shown->Caption();
  }
}

}  // namespace
