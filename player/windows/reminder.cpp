#include "player/windows/reminder.h"

#include <mmsystem.h>

#include <string>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/paint/item_paint.h"
#include "widgets/rx_spin_button.h"

namespace {

constexpr int kPanelOpenHeight = 520;
// Closed, the window ends at the panel's top line; it starts a pixel taller, as laid out.
constexpr int kPanelClosedHeight = 390;
constexpr int kTopHour = 23;
constexpr int kTopMinute = 59;  // and second

// The skin's section for the spin buttons: the up-down one, else the button one (-1 without
// either).
int SpinSection(TsSkinManager* manager) {
  for (const char* name : {"UPDOWNBTN", "BUTTON"}) {
    int index = SectionIndexByName(manager, name);
    if (SectionIndexValid(manager, index)) return index;
  }
  return -1;
}

// The default arrow in the section's text colour.
std::unique_ptr<TBitmap> SkinnedArrow(bool up, TColor color) {
  auto glyph = efir::spin::DefaultGlyph(up);
  for (int y = 0; y < glyph->Height(); ++y)
    for (int x = 0; x < glyph->Width(); ++x)
      if (glyph->Canvas().Pixels(x, y) == clBlack) glyph->Canvas().SetPixels(x, y, color);
  return glyph;
}

// One press of a time field's spin button, `top` being its largest value: up from the top
// wraps to 0, down from 0 to the top. The field always shows two digits afterwards.
void StepField(TsEdit& field, int top, bool up) {
  int value = efir::StrToInt(field.Text());
  if (up)
    value = value >= top || value < 0 ? 0 : value + 1;
  else
    value = value <= 0 || value > top ? top : value - 1;
  field.SetText(efir::Format("%.2d", value));
}

}  // namespace

// The clock's alarm follows the three fields. A time that is no time of day is refused whole,
// so the alarm never keeps a part of it.
void TReminderPanel::SetAlarmFromFields() {
  const int hour = efir::StrToInt(controls_.sEdit2->Text());
  const int minute = efir::StrToInt(controls_.sEdit3->Text());
  const int second = efir::StrToInt(controls_.sEdit4->Text());
  if (hour < 0 || hour > kTopHour || minute < 0 || minute > kTopMinute || second < 0 ||
      second > kTopMinute)
    throw EConvertError(efir::Format("''%d:%d:%d'' — неверное время", hour, minute, second));
  controls_.RxClock1->SetAlarmHour(static_cast<uint8_t>(hour));
  controls_.RxClock1->SetAlarmMinute(static_cast<uint8_t>(minute));
  controls_.RxClock1->SetAlarmSecond(static_cast<uint8_t>(second));
}

void TReminderPanel::Step(TsEdit& field, int top, bool up) {
  StepField(field, top, up);
  SetAlarmFromFields();
}

void TReminderPanel::ToggleOpen() {
  Player.ToggleReminderPanel();
  window_.SetHeight(Player.ReminderPanelOpen() ? kPanelOpenHeight : kPanelClosedHeight);
  window_.Repaint();
  // The fields start at the time now until a reminder is armed, and again after it is
  // disarmed.
  if (controls_.sCheckBox1->Checked()) return;
  int hour, minute, second, msec;
  efir::DecodeTime(controls_.RxClock1->CurrentTime(), hour, minute, second, msec);
  controls_.sCheckBox1->SetChecked(true);
  controls_.sEdit2->SetText(efir::IntToStr(hour));
  controls_.sEdit3->SetText(efir::IntToStr(minute));
  controls_.sEdit4->SetText("00");
  SetAlarmFromFields();
}

void TReminderPanel::StepHour(bool up) { Step(*controls_.sEdit2, kTopHour, up); }
void TReminderPanel::StepMinute(bool up) { Step(*controls_.sEdit3, kTopMinute, up); }
void TReminderPanel::StepSecond(bool up) { Step(*controls_.sEdit4, kTopMinute, up); }

void TReminderPanel::ToggleArmed() {
  Player.ToggleReminderArmed();
  const bool armed = Player.ReminderArmed();
  controls_.RxClock1->SetAlarmEnabled(armed);
  controls_.sCheckBox1->SetChecked(armed);
  // Last: a picture missing from the program folder is reported, the reminder works all the
  // same.
  controls_.Image13->Picture().LoadFromFile(PlayerFolder() + (armed ? "fav.png" : "notfav.png"));
}

void TReminderPanel::RaiseAlarm() {
  const std::string text =
      "!" + std::string(27, ' ') + controls_.sEdit5->Text() + std::string(26, ' ') + "!";
  const TPlaySoundCall play = playSound_ ? playSound_ : &PlaySoundA;
  if (controls_.sCheckBox2->Checked()) play("systemexclamation", nullptr, SND_ASYNC);
  ShowMessage(text);
}

void TReminderPanel::ApplySkin() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  const int section = SpinSection(manager);
  if (section < 0) return;
  const TColor ink = manager->GeneralData[static_cast<size_t>(section)].FontColor[0];
  const TColor behind = window_.Color();
  auto up = SkinnedArrow(true, ink), down = SkinnedArrow(false, ink);
  for (TRxSpinButton* spin :
       {controls_.RxSpinButton1, controls_.RxSpinButton2, controls_.RxSpinButton3}) {
    spin->SetUpGlyph(up.get());
    spin->SetDownGlyph(down.get());
    spin->SetFacePainter([behind](TBitmap& face, int state) {
      RenderItemBySectionName(&face, "UPDOWNBTN", "BUTTON", state, nullptr,
                              {0, 0, face.Width(), face.Height()}, behind, nullptr);
    });
  }
}
