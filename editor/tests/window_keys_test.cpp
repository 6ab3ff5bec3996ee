// The edit and confirm windows under the user's keys: each time one opens the keys stand in
// its first field (the edit window in the station's name; the confirm window on "no", since a
// deletion cannot be taken back) with the focus mark on the screen, however the last showing
// ended; Enter presses the default button and Esc the cancel button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "editor/tests/editor_fixture.h"
#include "stations/station_store.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using editor_test::EditorTest;
using ::testing::IsEmpty;

class WindowKeys : public EditorTest {
 protected:
  static TWinControl* Focused() { return efir::FindControl(GetFocus()); }
  static void Press(WORD key, bool shift = false) {
    efir::test::pressKey(key, shift);
    efir::test::pumpFor(120);
  }
  // What the screen shows over `control` and two pixels round it, where a mark may lie,
  // without the blinking caret of an edit.
  static efir::test::Image ScreenRound(TWinControl* control) {
    return efir::test::captureScreenRound(control->Handle(), 2);
  }
  // The pixels of `control` that its focus changes on the screen: read while it has the keys,
  // and again once Tab has moved them on, then Shift+Tab brings them back.
  static int MarkPixels(TWinControl* control) {
    efir::test::pumpFor(150);
    const efir::test::Image marked = ScreenRound(control);
    Press(VK_TAB);
    const int changed = efir::test::differingPixels(marked, ScreenRound(control));
    Press(VK_TAB, true);
    return changed;
  }
  // Opens the edit window on row `row` as a click on its edit symbol does and runs `inside`
  // there; `inside` closes it.
  static void Open(int row, const std::function<void()>& inside) {
    bool opened = false;
    WhenModal(Form2, [&] {
      opened = true;
      efir::test::pumpFor(100);
      inside();
    });
    Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, row);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Form2->Visible());
  }
};

// Opened, the name has the keys and what is typed lands there; closed by a click on "ОК" and
// opened again it starts in the name once more (it used to start on "ОК": typing reached no
// field and Enter closed it); Enter saves, Esc closes.
TEST_F(WindowKeys, TheEditWindowStartsInTheNameEachTimeItOpens) {
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  Open(1, [&] {
    ASSERT_EQ(Focused(), Form2->sEdit1);
    EXPECT_GT(MarkPixels(Form2->sEdit1), 4) << "the name shows it has the keys";
    ASSERT_EQ(Focused(), Form2->sEdit1);
    Form2->sEdit1->SetText("");
    efir::test::typeText(L"Волна");
    efir::test::pumpFor(100);
    EXPECT_EQ(Form2->sEdit1->Text(), "Волна");
    efir::test::clickMouse(efir::test::centre([] {
      RECT r{};
      GetWindowRect(Form2->sButton1->Handle(), &r);
      return r;
    }()));
    efir::test::pumpFor(150);
  });
  Open(1, [&] {
    EXPECT_EQ(Focused(), Form2->sEdit1) << "not on the button that closed it";
    Form2->sEdit1->SetText("");
    efir::test::typeText(L"Море");
    Press(VK_RETURN);
    EXPECT_TRUE(Form2->Visible()) << "Enter saves, and the window stays";
    EXPECT_EQ(ReadStationFile(station("play2.txt").string()).Name, "Море");
    Press(VK_ESCAPE);
  });
  EXPECT_EQ(Form2->ModalResult(), mrCancel);
  EXPECT_THAT(shown, IsEmpty());
}

// The confirm window starts on "УДАЛИТЬ" with its mark showing; Esc answers no, even from the
// other button, and the next showing starts on "УДАЛИТЬ" again, where Enter deletes (it used
// to do nothing).
TEST_F(WindowKeys, TheConfirmWindowStartsOnNoAndAnswersEnterAndEsc) {
  const std::string file = ReadBytes(station("play3.txt"));
  Start();
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(100);
  // Each round: the keys pressed in the window, whether the station is deleted.
  struct Round {
    std::vector<WORD> keys;
    bool deletes;
  };
  const Round rounds[] = {
      {{VK_RETURN}, false},          // Enter at once keeps the station
      {{VK_ESCAPE}, false},          // so does Esc
      {{VK_TAB, VK_ESCAPE}, false},  // Esc on "УДАЛИТЬ" too
      {{VK_TAB, VK_RETURN}, true},   // Enter on "УДАЛИТЬ" deletes, as its click does
  };
  for (const Round& round : rounds) {
    bool asked = false;
    WhenModal(Form3, [&] {
      asked = true;
      efir::test::pumpFor(100);
      ASSERT_EQ(Focused(), Form3->sButton1) << "not on the button the keys were left on";
      EXPECT_GT(MarkPixels(Form3->sButton1), 4) << "the button shows it has the keys";
      for (WORD key : round.keys) Press(key);
    });
    DeleteAnswer = !round.deletes;
    Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2);
    ASSERT_TRUE(asked);
    EXPECT_EQ(DeleteAnswer, round.deletes);
    if (!round.deletes) {
      EXPECT_EQ(ReadBytes(station("play3.txt")), file) << "nothing deleted";
    }
  }
  EXPECT_EQ(ReadBytes(station("play3.txt")), ReadBytes(folder_ / "nil.txt")) << "Enter deleted";
  EXPECT_THAT(shown, IsEmpty());
}

}  // namespace
