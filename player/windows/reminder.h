// The reminder below the main window's normal height: a text, a time set with three spin
// buttons, and an arm picture. The window's clock `RxClock1` raises its alarm at that time;
// the player then shows the text in a message box, with the system sound "systemexclamation"
// while "Звук" is checked. The main window owns one and binds the panel's handlers to it.
//
//   window.Reminder.ToggleOpen();       // opens the panel; the first time, at the time now
//   window.Reminder.StepHour(true);     // one hour later ("23" wraps to "00")
//   window.Reminder.ToggleArmed();      // armed
//
// Tests hear the sound through SetPlaySoundForTests instead of the sound device.
#pragma once

#include <windows.h>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

class TsEdit;

// PlaySoundA's signature.
using TPlaySoundCall = BOOL(WINAPI*)(LPCSTR sound, HMODULE module, DWORD flags);

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TReminderControlSet {
  TsEdit*& sEdit5;
  TsEdit*& sEdit2;
  TsEdit*& sEdit3;
  TsEdit*& sEdit4;
  TRxSpinButton*& RxSpinButton1;
  TRxSpinButton*& RxSpinButton2;
  TRxSpinButton*& RxSpinButton3;
  TImage*& Image13;
  TsCheckBox*& sCheckBox2;
  TsCheckBox*& sCheckBox1;
  TRxClock*& RxClock1;
};

class TReminderPanel : public TFormPart<TReminderControlSet> {
 public:
  using TFormPart::TFormPart;

  // Opens or closes the panel. The time fields start at the time now until a reminder is
  // armed, and again after it is disarmed.
  void ToggleOpen();
  // One press of a time field's spin button: up from the top wraps to 0, down from 0 to the
  // top. A time that is no time of day (typed by hand) is refused whole with an error.
  void StepHour(bool up);
  void StepMinute(bool up);
  void StepSecond(bool up);
  void ToggleArmed();
  // The clock's alarm: the text in a message box, with the sound while "Звук" is checked.
  void RaiseAlarm();
  // Gives the spin buttons the active skin's look: faces from its up-down section (else its
  // button section), arrows in its text colour. Once the skin is loaded.
  void ApplySkin();

  // For tests: the call the sound is played with (nullptr restores PlaySoundA).
  void SetPlaySoundForTests(TPlaySoundCall play) { playSound_ = play; }

 private:
  void Step(TsEdit& field, int top, bool up);
  void SetAlarmFromFields();

  TPlaySoundCall playSound_ = nullptr;  // PlaySoundA
};
