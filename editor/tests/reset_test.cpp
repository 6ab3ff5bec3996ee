// Resetting a slot to the placeholder, with and without the confirm window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/tests/editor_fixture.h"
#include "framework/core/exceptions.h"
#include "tests/support/window.h"

namespace {

using editor_test::EditorTest;
using editor_test::ReadBytes;
using editor_test::SameJpeg;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Reset = EditorTest;

TEST_F(Reset, ConfirmedResetMakesTheSlotThePlaceholder) {
  Start();
  TGraphic* editSymbol = Picture(2, 2);
  bool asked = false;
  WhenModal(Form3, [&] {
    asked = true;
    EXPECT_EQ(Form3->sLabel2->Caption(), "Имя радиостанции");
    Press(Form3->sButton2);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(DeleteAnswer);
  EXPECT_THAT(shown, IsEmpty());
  // Station 3's GIF gives way to the placeholder JPEG.
  EXPECT_THAT(Entries(3), ElementsAre("3.jpg", "play3.txt"));
  EXPECT_EQ(ReadBytes(station("3.jpg")), ReadBytes(folder_ / "nil.jpg"));
  EXPECT_EQ(ReadBytes(station("play3.txt")), ReadBytes(folder_ / "nil.txt"));
  EXPECT_EQ(LogoExtensions[3], ".jpg");
  ASSERT_EQ(Rows(), 7);
  EXPECT_EQ(Name(2), "Имя Радиостанции");
  EXPECT_TRUE(SameJpeg(Picture(0, 2), folder_ / "nil.jpg"));
  EXPECT_EQ(Picture(2, 2), editSymbol);

  // Editing it now previews the placeholder.
  WhenModal(Form2, [&] {
    EXPECT_TRUE(SameJpeg(Form2->Image4->Picture().Graphic(), folder_ / "nil.jpg"));
    Press(Form2->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 2);
}

TEST_F(Reset, DeclinedResetChangesNothing) {
  const std::string logo = ReadBytes(station("3.gif"));
  const std::string file = ReadBytes(station("play3.txt"));
  Start();
  TControl* declines[] = {Form3->sButton1, Form3->Image2};
  for (TControl* decline : declines) {
    DeleteAnswer = true;
    WhenModal(Form3, [decline] { decline->Click(); });
    Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2);
    EXPECT_FALSE(DeleteAnswer);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_THAT(Entries(3), ElementsAre("3.gif", "play3.txt"));
    EXPECT_EQ(ReadBytes(station("3.gif")), logo);
    EXPECT_EQ(ReadBytes(station("play3.txt")), file);
    EXPECT_EQ(Name(2), "Волна Рока");
  }
}

TEST_F(Reset, WithoutConfirmationTheSlotIsResetAtOnce) {
  Start();
  Form1->sCheckBox1->SetChecked(false);
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 0);
  EXPECT_FALSE(Form3->Visible());
  EXPECT_THAT(Entries(1), ElementsAre("1.jpg", "play1.txt"));
  EXPECT_EQ(Name(0), "Имя Радиостанции");
  // Selecting the logo or the name does nothing more than select.
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 0, 4);
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 1, 5);
  EXPECT_EQ(SelectedStation, 6);
  EXPECT_THAT(Entries(5), ElementsAre("5.jpg", "play5.txt"));
  EXPECT_THAT(Entries(6), ElementsAre("6.gif", "play6.txt"));
}

TEST_F(Reset, WithoutItsTemplatesTheSlotStaysAsItWas) {
  for (const char* missing : {"nil.jpg", "nil.txt"}) {
    Fresh();
    const std::string file = ReadBytes(station("play1.txt"));
    std::filesystem::remove(folder_ / missing);
    Start();
    Form1->sCheckBox1->SetChecked(false);
    EXPECT_THROW(Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 0), EInOutError) << missing;
    // The slot keeps a logo and its file.
    EXPECT_EQ(Entries(1).size(), 2u) << missing;
    EXPECT_EQ(ReadBytes(station("play1.txt")), file) << missing;
    EXPECT_EQ(Name(0), "Демо-волна Эфирушки") << missing;
    Stop();
  }
}

TEST_F(Reset, AResetThatFailsPartWayLeavesTheTableNamingTheLogoOnDisk) {
  std::filesystem::remove(folder_ / "nil.txt");
  Start();
  Form1->sCheckBox1->SetChecked(false);
  // Station 3's GIF has given way to the placeholder when the station file cannot follow.
  EXPECT_THROW(Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2), EInOutError);
  EXPECT_THAT(Entries(3), ElementsAre("3.jpg", "play3.txt"));
  EXPECT_EQ(LogoExtensions[3], ".jpg");
  EXPECT_TRUE(SameJpeg(Picture(0, 2), folder_ / "nil.jpg"));
  EXPECT_EQ(Name(2), "Волна Рока");

  // The edit window opens on what the folder holds.
  bool opened = false;
  WhenModal(Form2, [&] {
    opened = true;
    EXPECT_TRUE(SameJpeg(Form2->Image4->Picture().Graphic(), folder_ / "nil.jpg"));
    Press(Form2->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 2);
  EXPECT_TRUE(opened);
  EXPECT_THAT(shown, IsEmpty());
}

// The edit and reset symbols act on the user's click only. After a click on a row's symbol the
// list's selection stands in that column, and the keys that move it (arrows, pages, Home,
// End) must not open or reset the stations they pass: with the confirmation off, one arrow
// key wiped the next station.
TEST_F(Reset, KeysMoveThroughTheListWithoutOpeningOrResettingStations) {
  struct Case {
    int column;
    bool confirm;
    int windows;  // edit or confirm windows the click itself opens
  };
  const Case cases[] = {{3, false, 0}, {3, true, 1}, {2, false, 1}};
  for (const Case& c : cases) {
    Fresh();
    std::vector<std::string> files;
    for (int N = 2; N <= 7; ++N)
      files.push_back(ReadBytes(station("play" + std::to_string(N) + ".txt")));
    Start();
    Form1->sCheckBox1->SetChecked(c.confirm);
    SetForegroundWindow(Form1->Handle());
    efir::test::pumpFor(100);
    // Whatever window opens is answered "no" or closed, and counted.
    static int opened;
    opened = 0;
    const UINT_PTR closer = SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR, DWORD) {
      const std::pair<TForm*, TWinControl*> windows[] = {{Form3, Form3->sButton1},
                                                          {Form2, Form2->sButton1}};
      for (const auto& [form, no] : windows)
        if (form->Modal()) {
          ++opened;
          Press(no);
        }
    });
    TDataGrid* grid = Form1->DataGrid1;
    RECT cell{};
    grid->GetCellRect(c.column, 0, cell);
    efir::test::clickMouse(
        grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    efir::test::pumpFor(300);
    // A window that opened took the focus; the user brings it back to the list (by Tab).
    SetFocus(grid->Handle());
    for (WORD key : {VK_DOWN, VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_HOME, VK_DOWN}) {
      efir::test::pressKey(key);
      efir::test::pumpFor(100);
    }
    KillTimer(nullptr, closer);
    EXPECT_EQ(opened, c.windows) << c.column << c.confirm;
    EXPECT_EQ(grid->SelectedRow(), 1) << c.column << c.confirm;
    EXPECT_EQ(SelectedStation, 2) << c.column << c.confirm;
    for (int N = 2; N <= 7; ++N) {
      EXPECT_EQ(ReadBytes(station("play" + std::to_string(N) + ".txt")), files[N - 2])
          << N << " " << c.column << c.confirm;
      EXPECT_NE(Name(N - 1), "Имя Радиостанции") << N;
    }
    EXPECT_THAT(shown, IsEmpty());
    Stop();
  }
}

}  // namespace
