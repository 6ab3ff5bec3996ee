// The player's dialogs under the user's keys and mouse: each time one opens the keys stand in
// its first control (the settings in their first box, the about box in its address field, the
// station dialog in the station's name) with the focus mark on the screen, however the last
// showing ended; Enter presses the default (the about box: closes it) and Esc the cancel.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "player/tests/tab_stops.h"
#include "player/tests/user_script.h"
#include "player/tests/views_fixture.h"
#include "player/windows/about_box.h"
#include "player/windows/settings_dialog.h"
#include "player/windows/station_dialog.h"
#include "player/windows/web_pages.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using player_test::Act;
using player_test::PumpUntil;
using player_test::UserScript;

class DialogKeys : public views_test::ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    SetWebPageOpenerForTests([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    SetWebPageOpenerForTests(nullptr);
    ViewsTest::TearDown();
  }

  static void Settle(int ms = 150) { PumpUntil([] { return false; }, ms); }
  static TWinControl* Focused() { return efir::FindControl(GetFocus()); }
  static void Press(WORD key, bool shift = false) {
    efir::test::pressKey(key, shift);
    Settle(120);
  }
  static POINT Middle(TControl* control) {
    return control->ClientToScreen({control->ClientWidth() / 2, control->ClientHeight() / 2});
  }
  // The pixels round `control` that its focus changes on the screen: read while it has the
  // keys, and again once Tab has moved them on; Shift+Tab brings them back.
  static int MarkPixels(TWinControl* control) {
    Settle();
    const efir::test::Image marked = player_test::ScreenRound(control);
    Press(VK_TAB);
    const int changed = efir::test::differingPixels(marked, player_test::ScreenRound(control));
    Press(VK_TAB, true);
    return changed;
  }
  // Shows the player and puts the mouse where it lights nothing.
  void ShowPlayer() {
    Activate();
    SetForegroundWindow(Form1->Handle());
    efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
    Settle();
  }
  // A click on `opener` shows the modal `dialog`; `inside` runs there and ends it.
  static void ThroughModal(TControl* opener, TForm* dialog, std::function<void()> inside) {
    UserScript script({Act([opener] { efir::test::clickMouse(Middle(opener)); }),
                       [dialog] { return dialog->Modal() && IsWindowVisible(dialog->Handle()); },
                       Act(std::move(inside)), [dialog] { return !dialog->Modal(); }});
    EXPECT_TRUE(script.RunToEnd());
    EXPECT_FALSE(script.Waited());
    EXPECT_FALSE(dialog->Visible());
  }

  std::vector<std::string> opened;  // the web pages the player opened
};

// The settings, opened by the picture, start in their first box with its mark showing; left
// by Esc with the keys on another control, they start in the first box again.
TEST_F(DialogKeys, TheSettingsStartInTheirFirstBoxEachTimeTheyOpen) {
  StartWithStations(3);
  ShowPlayer();
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    efir::test::clickMouse(Middle(Form1->Image7));
    Settle();
    ASSERT_TRUE(Form2->Visible());
    EXPECT_EQ(Focused(), Form2->sCheckBox2);
    EXPECT_GT(MarkPixels(Form2->sCheckBox2), 4) << "the box shows it has the keys";
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_NE(Focused(), Form2->sCheckBox2);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Form2->Visible());
  }
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The about box starts in its address field with the mark showing, once again after Esc
// closed it with the keys on a button; Enter closes it (it used to do nothing) and opens no
// page.
TEST_F(DialogKeys, TheAboutBoxStartsInItsFieldAndEnterClosesIt) {
  StartWithStations(3);
  ShowPlayer();
  TWinControl* focusAtOpen = nullptr;
  int markPixels = 0;
  ThroughModal(Form1->Image6, Form5, [&] {
    Settle();
    focusAtOpen = Focused();
    markPixels = MarkPixels(Form5->sEdit1);
    Press(VK_TAB);
    ASSERT_EQ(Focused(), Form5->sBitBtn1);
    efir::test::pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(focusAtOpen, Form5->sEdit1);
  EXPECT_GT(markPixels, 4) << "the field shows it has the keys";
  ThroughModal(Form1->Image6, Form5, [&] {
    Settle();
    focusAtOpen = Focused();
    efir::test::pressKey(VK_RETURN);
  });
  EXPECT_EQ(focusAtOpen, Form5->sEdit1) << "not on the button the keys were left on";
  EXPECT_TRUE(opened.empty()) << opened.front();
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The station dialog starts in the station's name, where typing lands, with the mark
// showing; closed by a click on "ОК" and opened again it starts there again; Enter saves
// ("Сохранить") and Esc closes.
TEST_F(DialogKeys, TheStationDialogStartsInTheNameEachTimeItOpens) {
  StartWithStations(3);
  ShowPlayer();
  RECT tile{};
  Form1->DataGrid1->GetCellRect(0, 0, tile);
  MapWindowPoints(Form1->DataGrid1->Handle(), nullptr, reinterpret_cast<POINT*>(&tile), 2);
  efir::test::clickMouse(efir::test::centre(tile));
  ASSERT_TRUE(PumpUntil([this] { return PlayedStation() == 1; }));
  efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  Settle();
  TWinControl* focusAtOpen = nullptr;
  int markPixels = 0;
  std::string typed;
  ThroughModal(Form1->Image8, Form3, [&] {
    Settle();
    focusAtOpen = Focused();
    markPixels = MarkPixels(Form3->sEdit1);
    Form3->sEdit1->SetText("");
    efir::test::typeText(L"Волна");
    Settle(100);
    typed = Form3->sEdit1->Text();
    efir::test::clickMouse(Middle(Form3->sButton2));
  });
  EXPECT_EQ(focusAtOpen, Form3->sEdit1);
  EXPECT_GT(markPixels, 4) << "the name shows it has the keys";
  EXPECT_EQ(typed, "Волна");
  std::vector<std::string> saved;
  ThroughModal(Form1->Image8, Form3, [&] {
    Settle();
    focusAtOpen = Focused();
    Form3->sEdit1->SetText("");
    efir::test::typeText(L"Море");
    Press(VK_RETURN);
    saved = player_test::ReadLines(folder_.file("Stations\\play1.txt"));
    efir::test::pressKey(VK_ESCAPE);
  });
  EXPECT_EQ(focusAtOpen, Form3->sEdit1) << "not on the button that closed it";
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1], "Море") << "Enter saved the name";
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
