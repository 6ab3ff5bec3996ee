// The settings dialog: its boxes and sliders from the settings and back, what "OK" and
// "По умолчанию" write, the equalizer's presets and switch on the stream that plays, and the
// buffer's label.
#include <gtest/gtest.h>

#include <windows.h>

#include "audio/audio.h"
#include "framework/core/files.h"
#include "framework/core/registry.h"
#include "framework/core/text_encoding.h"
#include "framework/controls/timer.h"
#include "player/model/equalizer.h"
#include "player/windows/main_window.h"
#include "player/windows/settings_dialog.h"
#include "player/streams/shared_audio.h"
#include "player/streams/stream_effects.h"
#include "player/tests/playback_fixture.h"
#include "player/tests/player_fixture.h"
#include "player/tests/tab_stops.h"
#include "player/tests/user_script.h"
#include "player/windows/web_pages.h"
#include "tests/support/caption_ink.h"
#include "skin/engine/manager/glow.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using player_test::Act;
using player_test::AnsweringMessageBoxes;
using player_test::ConfigLines;
using player_test::PumpUntil;
using player_test::ReadLines;
using player_test::UserScript;
using player_test::WriteLines;

const std::vector<std::string> kFlatLines(10, "15");
const TEqualizerValues kFlat{15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
const TEqualizerValues kRock{10, 12, 17, 19, 16, 12, 10, 9, 9, 9};  // Equalizer\rock.txt

std::vector<std::string> BandLines(const TEqualizerValues& values) {
  std::vector<std::string> lines;
  for (int value : values) lines.push_back(std::to_string(value));
  return lines;
}

class SettingsDialog : public player_test::PlayerTest {
 protected:
  void StartWith(const std::vector<std::string>& config,
                 const std::vector<std::string>& bands = kFlatLines) {
    WriteLines(Config(), config);
    WriteLines(folder_.file("equalizer.txt"), bands);
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
  }

  // The main window's picture "Настройки".
  void Toggle() { Form1->Image7->OnClick(Form1->Image7); }

  // "OK" pressed as the user does; returns the texts of the message boxes it showed.
  std::vector<std::string> PressOk() {
    return AnsweringMessageBoxes(
        [] { SendMessageW(Form2->sBitBtn1->Handle(), BM_CLICK, 0, 0); });
  }

  // Chooses a preset as the user does, through the box's notification.
  void ChoosePreset(const std::string& name) {
    TsComboBox* box = Form2->sComboBox1;
    ASSERT_GE(box->Items().IndexOf(name), 0) << name;
    SendMessageW(box->Handle(), CB_SETCURSEL, static_cast<WPARAM>(box->Items().IndexOf(name)), 0);
    SendMessageW(GetParent(box->Handle()), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box->Handle()));
  }

  std::string Equalizer() const { return folder_.file("equalizer.txt"); }
};

TEST_F(SettingsDialog, OpensOnTheSettingsBesideTheWindowAndTogglesHidden) {
  // check_updates 1, open_last 1 (nothing stored), buffer 5, equalizer 1, help 0, log 1,
  // hotkeys 0, window at 400, 80.
  StartWith(ConfigLines(1, 1, 40, -1, 400, 80), BandLines(kRock));
  TForm2& dialog = *Form2;
  ASSERT_FALSE(dialog.Visible());
  Toggle();
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(dialog.Left(), 400 - 305);
  EXPECT_EQ(dialog.Top(), 80);
  EXPECT_TRUE(dialog.sCheckBox2->Checked());
  EXPECT_TRUE(dialog.sCheckBox1->Checked());
  EXPECT_TRUE(dialog.sCheckBox6->Checked());
  EXPECT_TRUE(dialog.sCheckBox4->Checked());
  EXPECT_FALSE(dialog.sCheckBox5->Checked());
  EXPECT_FALSE(dialog.sCheckBox7->Checked());
  EXPECT_FALSE(dialog.sCheckBox3->Checked());
  EXPECT_EQ(dialog.BandPositions(), kRock);
  EXPECT_EQ(dialog.sTrackBar1->Position(), 5);
  EXPECT_EQ(dialog.RxLabel1->Caption(), "5 сек.");
  EXPECT_FALSE(dialog.sBitBtn1->Enabled());
  EXPECT_TRUE(shown.empty()) << shown.front();

  Toggle();
  EXPECT_FALSE(dialog.Visible());

  // Settings that are off never uncheck a box: it stays as the dialog last had it.
  player_test::ChangeSettings([](TPlayerConfig& settings) {
    settings.check_updates = 0;
    settings.log = 0;
    settings.equalizer = 0;
  });
  Form1->N9->OnClick(Form1->N9);  // the menu item "Настройки..."
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(dialog.sCheckBox2->Checked());
  EXPECT_TRUE(dialog.sCheckBox6->Checked());
  EXPECT_TRUE(dialog.sCheckBox4->Checked());
}

// Tab, pressed as the user presses it, walks every check box, slider and button of the
// dialog once and comes round to where it began (it used to stay on the first box); Enter
// is "OK".
TEST_F(SettingsDialog, TabWalksEveryControlOnceAndEnterIsOk) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  Toggle();
  SetForegroundWindow(Form2->Handle());
  Form2->sCheckBox2->SetFocus();
  PumpUntil([] { return false; }, 60);
  ASSERT_EQ(efir::FindControl(GetFocus()), Form2->sCheckBox2);
  std::vector<TWinControl*> visited;
  for (int press = 0; press < 40; ++press) {
    efir::test::pressKey(VK_TAB);
    PumpUntil([] { return false; }, 40);
    TWinControl* now = efir::FindControl(GetFocus());
    ASSERT_NE(now, nullptr);
    if (now == Form2->sCheckBox2) break;
    EXPECT_EQ(std::count(visited.begin(), visited.end(), now), 0) << now->Name();
    visited.push_back(now);
  }
  EXPECT_EQ(efir::FindControl(GetFocus()), Form2->sCheckBox2) << "round to the first box";
  for (TWinControl* control : std::vector<TWinControl*>{Form2->sCheckBox1, Form2->sCheckBox4, Form2->sTrackBar1,
                                                        Form2->sComboBox1, Form2->sBitBtn2})
    EXPECT_EQ(std::count(visited.begin(), visited.end(), control), 1) << control->Name();

  Form2->sCheckBox5->SetChecked(!Form2->sCheckBox5->Checked());  // a change: OK is enabled
  ASSERT_TRUE(Form2->sBitBtn1->Enabled());
  Form2->sCheckBox2->SetFocus();
  const std::vector<std::string> boxes = AnsweringMessageBoxes([] {
    efir::test::pressKey(VK_RETURN);
    PumpUntil([] { return false; }, 100);
  });
  EXPECT_FALSE(Form2->sBitBtn1->Enabled()) << "Enter applied the settings";
}

// Each Tab stop of the dialog shows the keyboard user that it has the focus, the equalizer's
// switch, which has no caption, and the sliders included.
TEST_F(SettingsDialog, EveryTabStopShowsItsFocus) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  Toggle();
  Form2->sCheckBox5->SetChecked(true);  // a change: "OK" is enabled and a stop too
  const std::vector<player_test::TabStop> stops = player_test::WalkTabStops(Form2->sCheckBox2);
  std::vector<TWinControl*> reached;
  for (const player_test::TabStop& stop : stops) {
    reached.push_back(stop.control);
    EXPECT_TRUE(player_test::ShowsItsFocusOnItsOwnLook(stop)) << stop.control->Name();
  }
  for (TWinControl* control : std::vector<TWinControl*>{Form2->sCheckBox4, Form2->sTrackBar1, Form2->BandSlider(0),
                                                        Form2->sComboBox1, Form2->sBitBtn1, Form2->sBitBtn2})
    EXPECT_NE(std::find(reached.begin(), reached.end(), control), reached.end()) << control->Name();
}

// The pixels of the control's window a shown glow window takes on the screen (a display that
// cannot blend shows the glow's own pixels there, black where it is see-through).
std::vector<bool> UnderTheGlow(HWND control) {
  RECT own{};
  GetWindowRect(control, &own);
  std::vector<bool> under(static_cast<size_t>((own.right - own.left) * (own.bottom - own.top)), false);
  HWND glow = efir::test::shownThreadWindow(GlowWindowClass);
  if (!glow) return under;
  RECT placed{};
  GetWindowRect(glow, &placed);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool shaped = GetWindowRgn(glow, region) != ERROR;
  for (int y = own.top; y < own.bottom; ++y)
    for (int x = own.left; x < own.right; ++x) {
      const POINT p{x, y};
      under[static_cast<size_t>((y - own.top) * (own.right - own.left) + x - own.left)] =
          PtInRect(&placed, p) && (!shaped || PtInRegion(region, x - placed.left, y - placed.top));
    }
  DeleteObject(region);
  return under;
}

// The mouse come to rest on a slider while another control has the focus: the slider shows
// its hot look, which is its normal look (read from the screen before) with the same
// background, the channel where it was and the thumb there still; the halo the skin draws
// round it shows on each (the slider left before took it away from the next) and may lie over
// its edge, never over its channel. The buffer slider was covered whole by its halo's
// see-through middle (black on a display that cannot blend).
TEST_F(SettingsDialog, ASliderUnderTheMouseShowsItsChannelAndThumbOnItsOwnBackground) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  Toggle();
  SetForegroundWindow(Form2->Handle());
  for (TsTrackBar* slider : {Form2->sTrackBar1, Form2->BandSlider(0), Form2->BandSlider(9)}) {
    SCOPED_TRACE(slider == Form2->sTrackBar1 ? "buffer" : "band");
    efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    Form2->sCheckBox2->SetFocus();
    PumpUntil([&] { return !slider->SkinData->MouseOver && !slider->FadeRunning(); });
    PumpUntil([] { return false; }, 100);
    const efir::test::Image normal = efir::test::captureScreenOf(slider->Handle());
    const RECT channel = slider->ChannelRect(), thumb = slider->ThumbRect();
    // Onto the channel's far end from the thumb: hot, not pressed.
    const POINT onto = slider->Orientation() == trVertical
                           ? POINT{(channel.left + channel.right) / 2, thumb.top > slider->Height() / 2 ? 4 : slider->Height() - 4}
                           : POINT{thumb.left > slider->Width() / 2 ? 4 : slider->Width() - 4, (channel.top + channel.bottom) / 2};
    efir::test::moveMouse(slider->ClientToScreen(onto));
    ASSERT_TRUE(PumpUntil([&] { return slider->SkinData->MouseOver && !slider->FadeRunning(); }));
    PumpUntil([] { return false; }, 100);
    const efir::test::Image hot = efir::test::captureScreenOf(slider->Handle());
    EXPECT_NE(efir::test::shownThreadWindow(GlowWindowClass), nullptr) << "the skin's halo, as on every slider";
    const std::vector<bool> glow = UnderTheGlow(slider->Handle());
    const COLORREF ground = normal.at(channel.left - 3, 2);
    int covered = 0, otherwise = 0, thumbInk = 0, hotThumbInk = 0;
    for (int y = 0; y < normal.height; ++y)
      for (int x = 0; x < normal.width; ++x) {
        const POINT p{x, y};
        const bool inThumb = PtInRect(&thumb, p) != 0, underGlow = glow[static_cast<size_t>(y * normal.width + x)];
        if (PtInRect(&channel, p) && underGlow) ++covered;
        // Ground stays ground, and what is drawn on it stays drawn (ticks may take their hot
        // colour, as the thumb does).
        if (!inThumb && !underGlow && (hot.at(x, y) == ground) != (normal.at(x, y) == ground)) ++otherwise;
        if (inThumb && normal.at(x, y) != ground) ++thumbInk;
        if (inThumb && !underGlow && hot.at(x, y) != ground) ++hotThumbInk;
      }
    EXPECT_EQ(covered, 0) << "pixels of the channel under the halo";
    EXPECT_EQ(otherwise, 0) << "pixels outside the thumb unlike the normal look";
    EXPECT_GE(hotThumbInk * 2, thumbInk) << "the thumb shows";
  }
}

// Opened with a click on its picture, the dialog sits left of the main window where there is
// room, and as near to that as keeps it whole on the work area where there is none.
TEST_F(SettingsDialog, OpensWholeOnTheWorkAreaWhereverTheMainWindowIs) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int height = Form2->Height();
  const struct {
    POINT main;
    POINT dialog;
  } cases[] = {{{400, 80}, {95, 80}},
               {{300, 80}, {work.left, 80}},
               {{work.left, work.bottom - 380}, {work.left, work.bottom - height}}};
  for (const auto& c : cases) {
    Form1->SetBounds(c.main.x, c.main.y, Form1->Width(), Form1->Height());
    PumpUntil([] { return false; }, 50);
    efir::test::clickMouse(Form1->Image7->ClientToScreen({12, 12}));
    ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Form2->Handle()) != 0; })) << c.main.x;
    RECT placed{};
    GetWindowRect(Form2->Handle(), &placed);
    EXPECT_EQ(placed.left, c.dialog.x) << c.main.x << "," << c.main.y;
    EXPECT_EQ(placed.top, c.dialog.y) << c.main.x << "," << c.main.y;
    Toggle();
    ASSERT_FALSE(Form2->Visible());
  }
}

TEST_F(SettingsDialog, BufferSliderActsAtOnceAndLabelsItsSeconds) {
  StartWith(ConfigLines(0, 0, 40, -1));
  Toggle();
  const std::tuple<int, int, std::string> cases[] = {
      {12, 12, "12 сек."}, {0, 0, "0 сек."}, {99, 99, "99 сек."}, {150, 99, "99 сек."}};
  for (const auto& [moved, position, label] : cases) {
    Form2->sTrackBar1->SetPosition(moved);
    EXPECT_EQ(Form2->sTrackBar1->Position(), position) << moved;
    EXPECT_EQ(Form2->RxLabel1->Caption(), label) << moved;
    EXPECT_EQ(Player.Settings().buffer, position * 1000) << moved;
  }
  EXPECT_TRUE(Form2->sBitBtn1->Enabled());
}

TEST_F(SettingsDialog, OkWritesTheDialogsSettingsAndTheBands) {
  StartWith(ConfigLines(1, 0, 40, -1, 120, 80));
  Toggle();
  TForm2& dialog = *Form2;
  dialog.sCheckBox2->SetChecked(false);
  EXPECT_EQ(Player.Settings().check_updates, 0);  // at once, before OK
  EXPECT_TRUE(dialog.sBitBtn1->Enabled());
  dialog.sCheckBox1->SetChecked(true);
  dialog.sCheckBox5->SetChecked(true);
  dialog.sCheckBox6->SetChecked(false);
  dialog.sCheckBox7->SetChecked(true);
  dialog.sTrackBar1->SetPosition(8);
  dialog.sCheckBox4->SetChecked(false);
  const TEqualizerValues bands{0, 3, 6, 9, 12, 18, 21, 24, 27, 30};
  for (int band = 0; band < kBandCount; ++band) dialog.BandSlider(band)->SetPosition(bands[band]);
  Form1->sTrackBar1->SetPosition(66);
  Form1->SetBounds(150, 90, Form1->Width(), Form1->Height());

  EXPECT_EQ(PressOk(), std::vector<std::string>{"Перезапустите Эфирушку для применения настроек"});
  EXPECT_TRUE(shown.empty()) << shown.front();
  const std::vector<std::string> expected = {
      "check_updates", "0", "open_last", "1", "start_volume", "66", "last_number", "-1",
      "autorun", "0", "buffer", "8", "equalizer", "0", "help", "1", "Coordinates", "150", "90",
      "log", "0", "hotkeys", "1"};
  EXPECT_EQ(ReadLines(Config()), expected);
  EXPECT_EQ(ReadLines(Equalizer()), BandLines(bands));
  EXPECT_EQ(Player.EqualizerBands(), bands);
  EXPECT_TRUE(Player.OpensLastStation());
  EXPECT_EQ(Player.Settings().help, 1);
  EXPECT_EQ(Player.Settings().log, 0);
  EXPECT_EQ(Player.Settings().hotkeys, 1);
  EXPECT_EQ(Player.Settings().buffer, 8000);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.sBitBtn1->Enabled());
  EXPECT_FALSE(efir::FileExists(Config() + ".new"));
}

TEST_F(SettingsDialog, OkWritesMinusOneWhileNoStationIsChosenAndTheAutostartValue) {
  StartWith(ConfigLines(0, 1, 40, -1));
  const std::string runKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
  const std::tuple<int, bool, std::string> cases[] = {
      {0, true, "-1"}, {-1, false, "-1"}, {3, true, "3"}, {1, false, "1"}};
  for (const auto& [station, autorun, written] : cases) {
    player_test::ChangeSettings([station](TPlayerConfig& settings) { settings.LastStation = station; });
    Toggle();
    Form2->sCheckBox3->SetChecked(autorun);
    EXPECT_EQ(Player.Settings().autorun, autorun ? 1 : 0);
    Form2->sBitBtn1->SetEnabled(true);
    PressOk();
    EXPECT_EQ(ReadLines(Config())[7], written) << station;
    EXPECT_EQ(Player.LastStation(), station);  // the setting itself is left alone
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(runKey, false));
    EXPECT_EQ(registry.ValueExists("Efirushka"), autorun) << station;
  }
}

TEST_F(SettingsDialog, OkThatCannotWriteTheSettingsIsReportedAndGoesNoFurther) {
  const auto config = ConfigLines(1, 0, 40, -1);
  StartWith(config);
  // The settings file's temporary name is taken by a folder.
  std::filesystem::create_directory(Config() + ".new");
  Toggle();
  Form2->BandSlider(0)->SetPosition(3);
  EXPECT_TRUE(PressOk().empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("config.txt"), std::string::npos) << shown[0];
  EXPECT_EQ(ReadLines(Config()), config);
  EXPECT_EQ(ReadLines(Equalizer()), kFlatLines);
  // The slider acted on the sound at once (the next station's too); only the files stay.
  TEqualizerValues moved = kFlat;
  moved[0] = 3;
  EXPECT_EQ(Player.EqualizerBands(), moved);
  EXPECT_TRUE(Form2->Visible());
}

TEST_F(SettingsDialog, DefaultsChangeNothingOnDiskUntilOk) {
  auto config = ConfigLines(0, 1, 40, -1);
  config[9] = "1";   // autorun
  config[15] = "1";  // help
  config[20] = "0";  // log
  config[22] = "1";  // hotkeys
  StartWith(config, BandLines(kRock));
  Toggle();
  Form2->sTrackBar1->SetPosition(9);
  Form2->sBitBtn1->SetEnabled(false);

  Form2->sBitBtn2->Click();
  EXPECT_TRUE(Form2->sBitBtn1->Enabled());
  EXPECT_EQ(Form2->BandPositions(), kFlat);
  EXPECT_EQ(Form2->sTrackBar1->Position(), 3);
  EXPECT_EQ(Form2->RxLabel1->Caption(), "3 сек.");
  EXPECT_TRUE(Form2->sCheckBox7->Checked());  // the hot keys are not the defaults' business
  EXPECT_EQ(Player.Settings().equalizer, 0);           // the switch acted at once
  EXPECT_EQ(ReadLines(Config()), config);
  EXPECT_EQ(ReadLines(Equalizer()), BandLines(kRock));

  PressOk();
  const std::vector<std::string> expected = {
      "check_updates", "1", "open_last", "0", "start_volume", "40", "last_number", "-1",
      "autorun", "0", "buffer", "3", "equalizer", "0", "help", "0", "Coordinates", "120", "80",
      "log", "1", "hotkeys", "1"};
  EXPECT_EQ(ReadLines(Config()), expected);
  EXPECT_EQ(ReadLines(Equalizer()), kFlatLines);
}

TEST_F(SettingsDialog, PresetSetsTheSlidersAndTheBands) {
  StartWith(ConfigLines(0, 0, 40, -1));
  Toggle();
  ChoosePreset("rock");
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(Form2->BandPositions(), kRock);
  EXPECT_EQ(Player.EqualizerBands(), kRock);

  // The item "Эквалайзер" names a file too.
  const TEqualizerValues own{1, 2, 3, 4, 5, 25, 26, 27, 28, 29};
  WriteLines(folder_.name() + "Equalizer\\Эквалайзер.txt", BandLines(own));
  ChoosePreset("Эквалайзер");
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(Form2->BandPositions(), own);
  EXPECT_EQ(Player.EqualizerBands(), own);
}

// The preset box as the user works it: a click on its text opens the list, the arrows walk
// the list while the player's volume stays, Enter takes the preset; "По умолчанию" then
// flattens the sliders and the box names no preset any more.
TEST_F(SettingsDialog, ThePresetBoxOpensWithAClickAndItsListTakesTheArrows) {
  using efir::test::clickMouse;
  using efir::test::pressKey;
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  Toggle();
  SetForegroundWindow(Form2->Handle());
  TsComboBox* box = Form2->sComboBox1;
  const POINT onText = box->ClientToScreen({box->ButtonRect().left / 2, box->Height() / 2});
  auto dropped = [box] { return SendMessageW(box->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
  bool opened = false;
  int volumeWhileOpen = -1;
  player_test::UserScript script({Act([&] { clickMouse(onText); }),
                                  [&] { return opened = dropped(); },
                                  // From "Эквалайзер", the box's text, to "rock".
                                  Act([] { pressKey(VK_UP); }),
                                  Act([] { pressKey(VK_UP); }),
                                  Act([] { pressKey(VK_UP); }),
                                  Act([] { pressKey(VK_DOWN); }),
                                  Act([&] { volumeWhileOpen = Form1->sTrackBar1->Position(); }),
                                  Act([] { pressKey(VK_RETURN); }),
                                  [&] { return !dropped(); }});
  ASSERT_TRUE(script.RunToEnd());
  EXPECT_TRUE(opened);
  EXPECT_FALSE(script.Waited());
  EXPECT_EQ(volumeWhileOpen, 40);
  EXPECT_EQ(Form1->sTrackBar1->Position(), 40);
  EXPECT_EQ(box->Text(), "rock");
  EXPECT_EQ(Form2->BandPositions(), kRock);
  EXPECT_TRUE(shown.empty()) << shown.front();

  clickMouse(Form2->sBitBtn2->ClientToScreen({40, 14}));
  ASSERT_TRUE(PumpUntil([] { return Form2->BandPositions() == kFlat; }));
  EXPECT_EQ(box->Text(), "Эквалайзер");
}

// The bands a preset's file holds, read line by line.
TEqualizerValues PresetFileValues(const std::string& folder, const std::string& preset) {
  TEqualizerValues values{};
  const std::vector<std::string> lines = ReadLines(folder + preset + ".txt");
  for (size_t i = 0; i < values.size() && i < lines.size(); ++i) values[i] = std::stoi(lines[i]);
  return values;
}

bool PresetListDropped(TsComboBox* box) { return SendMessageW(box->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

// Presses the keys from "Эквалайзер", the last item, in the shown dialog's preset list opened
// by a click on the box's text, or in the closed box holding the focus; the sliders set apart
// from every preset first. A typed letter takes its item and closes the list.
void WalkPresetBox(bool open, const std::vector<WORD>& keys) {
  using efir::test::clickMouse;
  using efir::test::pressKey;
  ASSERT_TRUE(IsWindowVisible(Form2->Handle()));
  SetForegroundWindow(Form2->Handle());
  TsComboBox* box = Form2->sComboBox1;
  box->SetItemIndex(box->Items().IndexOf("Эквалайзер"));
  for (int band = 0; band < kBandCount; ++band) Form2->BandSlider(band)->SetPosition(1);
  std::vector<UserScript::Step> steps;
  if (open) {
    const POINT onText = box->ClientToScreen({box->ButtonRect().left / 2, box->Height() / 2});
    steps.push_back(Act([onText] { clickMouse(onText); }));
    steps.push_back([box] { return PresetListDropped(box); });
    // The list shown on the screen, as the user sees it before typing.
    steps.push_back([box] {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      return GetComboBoxInfo(box->Handle(), &info) && IsWindowVisible(info.hwndList);
    });
  } else {
    steps.push_back(Act([box] { box->SetFocus(); }));
  }
  for (WORD key : keys) steps.push_back(Act([key] { pressKey(key); }));
  steps.push_back([box] { return !PresetListDropped(box); });
  UserScript script(std::move(steps));
  // No box: Return went to the list, not to the dialog's OK.
  EXPECT_EQ(AnsweringMessageBoxes([&] { EXPECT_TRUE(script.RunToEnd()); }), std::vector<std::string>{});
}

// The preset box walked by the keys, open or closed: type-ahead, arrows, Home/End and the
// page keys, Return in the open list. Whatever item the box shows at the end, the sliders and
// the bands hold what that item's file holds, as after a click on it; a damaged file is
// refused as a click's is.
TEST_F(SettingsDialog, ThePresetBoxChosenByKeysTakesThePresetItShows) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  const std::string folder = folder_.file("Equalizer\\");
  auto fileValues = [&](const std::string& preset) { return PresetFileValues(folder, preset); };
  TsComboBox* box = Form2->sComboBox1;
  auto walk = [&](bool open, const std::vector<WORD>& keys) {
    Toggle();
    WalkPresetBox(open, keys);
  };
  struct Case {
    const char* what;
    bool open;
    std::vector<WORD> keys;
    const char* shows;
  };
  const Case cases[] = {
      {"type-ahead in the list", true, {'R', 'R'}, "rock"},
      {"type-ahead in the box", false, {'R', 'R'}, "rock"},
      {"Home and Return in the list", true, {VK_HOME, VK_RETURN}, "classical"},
      {"Home, End in the box", false, {VK_HOME, VK_END}, "Эквалайзер"},
      {"a page key and Return in the list", true, {VK_PRIOR, VK_RETURN}, "classical"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walk(c.open, c.keys);
    EXPECT_EQ(box->Text(), c.shows);
    EXPECT_EQ(Form2->BandPositions(), fileValues(c.shows));
    EXPECT_EQ(Player.EqualizerBands(), fileValues(c.shows));
    EXPECT_TRUE(shown.empty()) << shown.front();
    shown.clear();
    Toggle();
  }

  // rock.txt with a bad band: the letters that end on it take its good bands, set the bad one
  // flat and name it, as a click does.
  WriteLines(folder + "rock.txt", {"1", "2", "x", "4", "5", "6", "7", "8", "9", "10"});
  walk(true, {'R', 'R'});
  EXPECT_EQ(box->Text(), "rock");
  EXPECT_EQ(Form2->BandPositions(), (TEqualizerValues{1, 2, 15, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Не удалось прочитать предустановку эквалайзера из файла " + folder +
                          "rock.txt, непрочитанные полосы выставлены ровно: полоса 3 («x» — не "
                          "число).");
  shown.clear();
  Toggle();

  // rock.txt gone: its refusal, as a click gets it; the sliders keep the last preset read
  // (reggae, the first "r"), and the box names it again.
  efir::DeleteFile(folder + "rock.txt");
  walk(true, {'R', 'R'});
  EXPECT_EQ(box->Text(), "reggae");
  EXPECT_EQ(Form2->BandPositions(), fileValues("reggae"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("Не удалось прочитать предустановку эквалайзера из файла " +
                                   folder + "rock.txt, полосы эквалайзера не изменены: "))
      << shown[0];
}

// Esc, pressed as the user presses it, closes the dialog as its close picture does, from
// whichever control has the focus; with the preset list open it closes only the list.
TEST_F(SettingsDialog, EscClosesTheDialogAndFirstAnOpenPresetList) {
  using efir::test::clickMouse;
  using efir::test::pressKey;
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  auto press = [](WORD key) {
    pressKey(key);
    PumpUntil([] { return false; }, 60);
  };
  auto dialogShown = [] { return IsWindowVisible(Form2->Handle()) != FALSE; };
  // Opened with the user's click on "Настройки": nothing of the dialog has been clicked yet.
  clickMouse(Form1->Image7->ClientToScreen({12, 12}));
  ASSERT_TRUE(PumpUntil(dialogShown));
  press(VK_ESCAPE);
  EXPECT_FALSE(dialogShown()) << "Esc on the dialog as it opened";
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));

  for (TWinControl* focus : std::vector<TWinControl*>{Form2->sCheckBox4, Form2->sTrackBar1, Form2->BandSlider(3),
                                                      Form2->sBitBtn2}) {
    SCOPED_TRACE(focus->Name());
    Toggle();
    ASSERT_TRUE(dialogShown());
    SetForegroundWindow(Form2->Handle());
    focus->SetFocus();
    press(VK_ESCAPE);
    EXPECT_FALSE(dialogShown());
  }

  Toggle();
  SetForegroundWindow(Form2->Handle());
  TsComboBox* box = Form2->sComboBox1;
  auto dropped = [box] { return SendMessageW(box->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
  bool opened = false, stayedWithTheListClosed = false;
  player_test::UserScript script({Act([&] { clickMouse(box->ClientToScreen({box->ButtonRect().left / 2, box->Height() / 2})); }),
                                  [&] { return opened = dropped(); },
                                  Act([] { pressKey(VK_ESCAPE); }),
                                  [&] { return !dropped(); },
                                  Act([&] { stayedWithTheListClosed = dialogShown(); })});
  ASSERT_TRUE(script.RunToEnd());
  EXPECT_TRUE(opened);
  EXPECT_TRUE(stayedWithTheListClosed);
  press(VK_ESCAPE);
  EXPECT_FALSE(dialogShown()) << "the next Esc closes the dialog";
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// A preset that cannot be read changes nothing; one with bad bands keeps its good ones, sets
// the bad ones flat and names them. Told as every refusal the player goes on from: what was
// not read, from which file, and why; the information icon's box (shown here through the
// handler's hook).
TEST_F(SettingsDialog, BrokenPresetKeepsItsGoodBandsAndNamesTheBadOnes) {
  StartWith(ConfigLines(0, 0, 40, -1), BandLines(kRock));
  Toggle();
  const std::string folder = folder_.file("Equalizer\\");
  efir::DeleteFile(folder + "ska.txt");
  ChoosePreset("ska");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("Не удалось прочитать предустановку эквалайзера из файла " +
                                   folder + "ska.txt, полосы эквалайзера не изменены: "))
      << shown[0];
  EXPECT_EQ(Player.EqualizerBands(), kRock);
  EXPECT_EQ(Form2->BandPositions(), kRock);
  EXPECT_EQ(Form2->sComboBox1->Text(), "Эквалайзер") << "the box names no refused preset";

  WriteLines(folder + "club.txt", {"1", "2", "3", "4", "5"});
  WriteLines(folder + "pop.txt", {"1", "2", "три", "4", "5", "6", "7", "", "9", "10"});
  WriteLines(folder + "dance.txt", {"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  const std::string told = "Не удалось прочитать предустановку эквалайзера из файла " + folder;
  const struct {
    const char* preset;
    std::string message;
    TEqualizerValues bands;
  } cases[] = {
      {"club",
       told + "club.txt, непрочитанные полосы выставлены ровно: полосы 6–10 (нет значения).",
       {1, 2, 3, 4, 5, 15, 15, 15, 15, 15}},
      {"dance", told + "dance.txt, непрочитанные полосы выставлены ровно: полоса 10 (нет значения).",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 15}},
      {"pop",
       told + "pop.txt, непрочитанные полосы выставлены ровно: полоса 3 («три» — не число), "
              "полоса 8 («» — не число).",
       {1, 2, 15, 4, 5, 6, 7, 15, 9, 10}},
  };
  for (const auto& c : cases) {
    shown.clear();
    ChoosePreset(c.preset);
    ASSERT_EQ(shown.size(), 1u) << c.preset;
    EXPECT_EQ(shown[0], c.message);
    EXPECT_EQ(Player.EqualizerBands(), c.bands) << c.preset;
    EXPECT_EQ(Form2->BandPositions(), c.bands) << c.preset;
    EXPECT_EQ(Form2->sComboBox1->Text(), c.preset);
  }
  Application.ExceptionHook = nullptr;
  const auto boxes = efir::test::seeingMessageBoxes(IDOK, [this] { ChoosePreset("club"); });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].icon, IDI_INFORMATION) << "the dialog goes on";
}

TEST_F(SettingsDialog, HelpButtonOpensTheSitesHelpPage) {
  StartWith(ConfigLines(0, 0, 40, -1));
  std::vector<std::string> opened;
  SetWebPageOpenerForTests([&](const std::string& url) { opened.push_back(url); });
  Form2->sButton3->Click();
  SetWebPageOpenerForTests(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{std::string(kProductSite) + "/help.html"});
}

// The band caption under the ten sliders shows whole, its first "60hz" and its last "16Khz"
// inside its box.
TEST_F(SettingsDialog, TheBandCaptionShowsWhole) {
  StartWith(ConfigLines(0, 0, 40, -1, 400, 80));
  Toggle();
  TsLabel* bands = Form2->sLabel3;
  const efir::test::CaptionInk ink =
      efir::test::ReadCaptionInk(bands, [] { PumpUntil([] { return false; }, 100); });
  EXPECT_GT(ink.Width(), 0);
  EXPECT_GT(ink.First, bands->Left() + 1) << ink.First << ".." << ink.Last;
  EXPECT_LT(ink.Last, bands->Left() + bands->Width() - 2) << ink.First << ".." << ink.Last;
}

// The dialog shows on the screen as it paints itself, with its boxes' captions.
TEST_F(SettingsDialog, ShowsOnTheScreenWithItsCaptions) {
  StartWith(ConfigLines(1, 1, 40, -1, 400, 80), BandLines(kRock));
  Toggle();
  Form2->Repaint();
  efir::test::saveScreenshot(Form2->Handle(), "player-settings-dialog");
  auto settle = [] { PumpUntil([] { return false; }, 100); };
  settle();
  EXPECT_LT(efir::test::shareNotOnScreen(Form2->Handle()), 0.05);
  for (TControl* box : std::initializer_list<TControl*>{Form2->sCheckBox2, Form2->sCheckBox1,
                                                        Form2->sCheckBox5, Form2->sCheckBox6}) {
    EXPECT_GT(efir::test::ReadCaptionInk(box, settle).Width(), 0) << box->Caption();
  }
}

// The equalizer on the stream that plays: band gains read back from the audio library.
class SettingsEqualizer : public playback_test::PlaybackTest {
 protected:
  // Plays the loopback station with the equalizer switched as given and these band values.
  void Play(int equalizer, const TEqualizerValues& bands) {
    StartPlayer({{playback_test::ToneUrl("live.mp3"), "Тон"}}, 10, equalizer, bands);
    SelectStation(1);
    ASSERT_TRUE(WaitFor([] { return SharedAudio.EqualizerFx[kBandCount - 1] != 0; }));
  }

  static std::vector<float> Gains() {
    std::vector<float> gains;
    for (int band = 0; band < kBandCount; ++band) {
      audio::EqualizerParams params{};
      EXPECT_TRUE(BASS_FXGetParameters(SharedAudio.EqualizerFx[band], &params)) << band;
      gains.push_back(params.gain);
    }
    return gains;
  }

  static std::vector<float> GainsOf(const TEqualizerValues& values) {
    std::vector<float> gains;
    for (int value : values) gains.push_back(15.0f - value);
    return gains;
  }
};

TEST_F(SettingsEqualizer, TheStationStartedAtLaunchPlaysWithTheSavedBands) {
  TEqualizerValues bands = kFlat;
  bands[4] = 0;
  StartPlayer({{playback_test::ToneUrl("live.mp3"), "Тон"}}, 10, 1, bands, 1);
  ASSERT_TRUE(WaitFor([] { return SharedAudio.EqualizerFx[kBandCount - 1] != 0; }));
  EXPECT_EQ(Gains(), GainsOf(bands));
}

TEST_F(SettingsEqualizer, SlidersPresetsAndTheSwitchSetTheGainsOfThePlayingStream) {
  TEqualizerValues bands = kFlat;
  bands[2] = 20;
  Play(1, bands);
  EXPECT_EQ(Gains(), GainsOf(bands));
  Form1->Image7->OnClick(Form1->Image7);
  EXPECT_EQ(Form2->BandPositions(), bands);

  // Band 1 to the top of its range: +15 dB at once.
  Form2->sTrackBar2->SetPosition(0);
  bands[0] = 0;
  EXPECT_EQ(Gains(), GainsOf(bands));

  Form2->sCheckBox4->SetChecked(false);
  EXPECT_EQ(Player.Settings().equalizer, 0);
  EXPECT_EQ(Gains(), GainsOf(kFlat));
  // Switched off, the sliders change nothing that plays.
  Form2->sTrackBar11->SetPosition(30);
  bands[9] = 30;
  EXPECT_EQ(Gains(), GainsOf(kFlat));

  Form2->sCheckBox4->SetChecked(true);
  EXPECT_EQ(Player.Settings().equalizer, 1);
  EXPECT_EQ(Gains(), GainsOf(bands));

  // The box is a list: a preset is chosen, never typed.
  Form2->sComboBox1->SetItemIndex(Form2->sComboBox1->Items().IndexOf("rock"));
  Form2->sComboBox1Select(Form2->sComboBox1);
  EXPECT_EQ(Gains(), GainsOf(kRock));
  EXPECT_EQ(Player.EqualizerBands(), kRock);
  EndPlayer();
}

// What the sliders show is what the next station plays with, as a preset's bands are: the
// sound must not jump back to the saved bands when the station changes.
TEST_F(SettingsEqualizer, TheNextStationPlaysWithTheBandsTheSlidersShow) {
  Play(0, kFlat);
  Form1->Image7->OnClick(Form1->Image7);
  Form2->sCheckBox4->SetChecked(true);
  Form2->sTrackBar2->SetPosition(0);
  Form2->sTrackBar6->SetPosition(25);
  TEqualizerValues bands = kFlat;
  bands[0] = 0;
  bands[4] = 25;
  EXPECT_EQ(Gains(), GainsOf(bands));

  const int titles = Count(ssTitle);
  const DWORD reverb = SharedAudio.ReverbFx;
  SelectStation(1);
  // The title comes before the new stream's effects; the reverb is published after its bands.
  ASSERT_TRUE(WaitFor([&] { return Count(ssTitle) > titles && SharedAudio.ReverbFx != reverb; }));
  EXPECT_EQ(Gains(), GainsOf(bands));
  EndPlayer();
}

// With the equalizer off the sliders still show and keep the bands: switched on, the playing
// station and the next one sound alike, from the bands saved or moved meanwhile.
TEST_F(SettingsEqualizer, WhileOffTheSlidersShowAndKeepTheBandsTheSwitchThenPlays) {
  TEqualizerValues saved = kFlat;
  saved[3] = 5;
  Play(0, saved);
  Form1->Image7->OnClick(Form1->Image7);
  EXPECT_EQ(Form2->BandPositions(), saved) << "the saved bands, the switch off";
  Form2->sTrackBar2->SetPosition(0);
  Form2->sCheckBox4->SetChecked(true);
  TEqualizerValues bands = saved;
  bands[0] = 0;
  EXPECT_EQ(Gains(), GainsOf(bands));

  const int titles = Count(ssTitle);
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return Count(ssTitle) > titles; }));
  EXPECT_EQ(Gains(), GainsOf(bands)) << "the next station";
  EndPlayer();
}

}  // namespace
