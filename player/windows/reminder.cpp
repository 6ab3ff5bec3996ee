#include "player/windows/reminder.h"

#include <mmsystem.h>

#include <string>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "player/windows/main_window.h"
#include "player/windows/message_box.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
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
  TForm1& form = form_;
  const int hour = efir::StrToInt(form.sEdit2->Text());
  const int minute = efir::StrToInt(form.sEdit3->Text());
  const int second = efir::StrToInt(form.sEdit4->Text());
  if (hour < 0 || hour > kTopHour || minute < 0 || minute > kTopMinute || second < 0 ||
      second > kTopMinute)
    throw EConvertError(efir::Format("''%d:%d:%d'' — неверное время", hour, minute, second));
  form.RxClock1->SetAlarmHour(static_cast<uint8_t>(hour));
  form.RxClock1->SetAlarmMinute(static_cast<uint8_t>(minute));
  form.RxClock1->SetAlarmSecond(static_cast<uint8_t>(second));
}

void TReminderPanel::Step(TsEdit& field, int top, bool up) {
  StepField(field, top, up);
  SetAlarmFromFields();
}

void TReminderPanel::ToggleOpen() {
  TForm1& form = form_;
  Player.ToggleReminderPanel();
  form.SetHeight(Player.ReminderPanelOpen() ? kPanelOpenHeight : kPanelClosedHeight);
  form.Repaint();
  // The fields start at the time now until a reminder is armed, and again after it is
  // disarmed.
  if (form.sCheckBox1->Checked()) return;
  int hour, minute, second, msec;
  efir::DecodeTime(form.RxClock1->CurrentTime(), hour, minute, second, msec);
  form.sCheckBox1->SetChecked(true);
  form.sEdit2->SetText(efir::IntToStr(hour));
  form.sEdit3->SetText(efir::IntToStr(minute));
  form.sEdit4->SetText("00");
  SetAlarmFromFields();
}

void TReminderPanel::StepHour(bool up) { Step(*form_.sEdit2, kTopHour, up); }
void TReminderPanel::StepMinute(bool up) { Step(*form_.sEdit3, kTopMinute, up); }
void TReminderPanel::StepSecond(bool up) { Step(*form_.sEdit4, kTopMinute, up); }

void TReminderPanel::ToggleArmed() {
  TForm1& form = form_;
  Player.ToggleReminderArmed();
  const bool armed = Player.ReminderArmed();
  form.RxClock1->SetAlarmEnabled(armed);
  form.sCheckBox1->SetChecked(armed);
  // Last: a picture missing from the program folder is reported, the reminder works all the
  // same.
  form.Image13->Picture().LoadFromFile(PlayerFolder() + (armed ? "fav.png" : "notfav.png"));
}

void TReminderPanel::RaiseAlarm() {
  TForm1& form = form_;
  const std::string text =
      "!" + std::string(27, ' ') + form.sEdit5->Text() + std::string(26, ' ') + "!";
  const TPlaySoundCall play = playSound_ ? playSound_ : &PlaySoundA;
  if (form.sCheckBox2->Checked()) play("systemexclamation", nullptr, SND_ASYNC);
  ShowMessage(text);
}

void TReminderPanel::ApplySkin() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  const int section = SpinSection(manager);
  if (section < 0) return;
  const TColor ink = manager->GeneralData[static_cast<size_t>(section)].FontColor[0];
  TForm1& form = form_;
  const TColor behind = form.Color();
  auto up = SkinnedArrow(true, ink), down = SkinnedArrow(false, ink);
  for (TRxSpinButton* spin : {form.RxSpinButton1, form.RxSpinButton2, form.RxSpinButton3}) {
    spin->SetUpGlyph(up.get());
    spin->SetDownGlyph(down.get());
    spin->SetFacePainter([behind](TBitmap& face, int state) {
      RenderItemBySectionName(&face, "UPDOWNBTN", "BUTTON", state, nullptr,
                              {0, 0, face.Width(), face.Height()}, behind, nullptr);
    });
  }
}
