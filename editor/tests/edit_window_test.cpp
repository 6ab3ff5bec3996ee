// The edit window: opening a station, saving its file, and replacing its logo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <vector>

#include "editor/tests/editor_fixture.h"
#include "framework/controls/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/graphics/picture_png.h"
#include "stations/station_logo.h"
#include "tests/support/caption_ink.h"
#include "tests/support/capture.h"
#include "tests/support/locked_file.h"
#include "tests/support/paths.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/window.h"

namespace {

using editor_test::EditorTest;
using editor_test::ReadBytes;
using editor_test::SameJpeg;
using editor_test::WriteBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The open dialog without its window: answers with a file, or cancels when it has none.
class TAnsweringDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  std::string answer;
  std::wstring wideAnswer;  // a path the code page cannot hold, in place of `answer`

 protected:
  bool Run(OPENFILENAMEW& dialog) override {
    if (answer.empty() && wideAnswer.empty()) return false;
    std::wstring name = wideAnswer.empty() ? efir::text::fromAnsi(answer) : wideAnswer;
    name.copy(dialog.lpstrFile, name.size());
    dialog.lpstrFile[name.size()] = L'\0';
    return true;
  }
};

class EditWindow : public EditorTest {
 protected:
  // Opens the row's station in the edit window, runs `inside` there, then closes it.
  void Edit(int row, const std::function<void()>& inside) {
    bool opened = false;
    WhenModal(Form2, [&] {
      opened = true;
      try {
        inside();
      } catch (...) {
        Press(Form2->sButton1);
        throw;
      }
      Press(Form2->sButton1);
    });
    Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, row);
    EXPECT_TRUE(opened);
  }

  // Saves the row's station with `logo` chosen.
  void SaveWithLogo(int row, const std::filesystem::path& logo) {
    Edit(row, [&] {
      ChosenLogoFile = logo.string();
      Press(Form2->sButton2);
    });
  }
};

TEST_F(EditWindow, OpeningShowsTheStationAndItsConnectionMode) {
  WriteBytes(station("play5.txt"), "http://five\r\nПятая\r\n1\r\n");
  WriteBytes(station("play6.txt"), "http://six\r\nШестая\r\nx\r\n");
  struct Case {
    int row;
    bool before;
    bool after;
    const char* url;
  };
  const Case cases[] = {
      {1, true, false, "http://stream.example.com:8000/moonjazz"},  // "0"
      {3, true, false, "http://example.org/listen/chill"},          // no third line
      {4, false, true, "http://five"},                              // "1"
      {5, false, false, "http://six"},                              // other text: as it was
      {5, true, true, "http://six"},
  };
  Start();
  for (const Case& c : cases) {
    Form2->sCheckBox1->SetChecked(c.before);
    ChosenLogoFile = "left from before";
    Edit(c.row, [&] {
      EXPECT_EQ(SelectedStation, c.row + 1);
      EXPECT_EQ(Form2->sEdit1->Text(), Name(c.row));
      EXPECT_EQ(Form2->sEdit2->Text(), c.url);
      EXPECT_EQ(Form2->sCheckBox1->Checked(), c.after) << c.row;
      EXPECT_EQ(ChosenLogoFile, "");
      EXPECT_EQ(Form2->Image4->Picture().Width(), 90);
    });
  }
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(EditWindow, ChoosingALogoPreviewsItAndKeepsItsPathUntilTheSave) {
  WriteBytes(folder_ / "broken.png", "no picture");
  Start();
  auto* dialog = new TAnsweringDialog(Form2);
  Form2->OpenDialog1 = dialog;
  struct Case {
    std::string answer;
    TControl* clicked;
    std::string chosen;  // ChosenLogoFile afterwards
    bool previewChanged;
    bool fails;
  };
  const std::string png = station("4.png").string();
  const Case cases[] = {
      {png, Form2->sButton3, png, true, false},
      {png, Form2->Image4, png, true, false},  // a click on the preview chooses too
      {"", Form2->sButton3, "", false, false},  // cancelled
      {(folder_ / "broken.png").string(), Form2->sButton3, "", false, true},
  };
  for (const Case& c : cases) {
    dialog->answer = c.answer;
    Edit(1, [&] {
      ChosenLogoFile = "left from before";
      const TGraphic* before = Form2->Image4->Picture().Graphic();
      bool failed = false;
      try {
        c.clicked->Click();
      } catch (const EPictureError&) {
        failed = true;
      }
      EXPECT_EQ(failed, c.fails) << c.answer;
      EXPECT_EQ(dialog->Filter(), "Графические файлы|*.jpg;*.png;*.gif");
      EXPECT_EQ(ChosenLogoFile, c.chosen) << c.answer;
      EXPECT_EQ(Form2->Image4->Picture().Graphic() != before, c.previewChanged) << c.answer;
    });
  }
}

// A logo chosen in a folder whose name the code page cannot hold is taken as any other.
TEST_F(EditWindow, ALogoFromAFolderOutsideTheCodePageIsTaken) {
  const std::filesystem::path odd = folder_ / L"\u7535\u53F0\U0001F3B5";
  std::filesystem::create_directories(odd);
  std::filesystem::copy_file(station("4.png"), odd / "logo.png");
  Start();
  auto* dialog = new TAnsweringDialog(Form2);
  Form2->OpenDialog1 = dialog;
  dialog->wideAnswer = (odd / "logo.png").wstring();
  Edit(1, [&] {
    Form2->sButton3->Click();
    Press(Form2->sButton2);
  });
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_THAT(Entries(2), ElementsAre("2.png", "play2.txt"));
  EXPECT_EQ(ReadBytes(station("2.png")), ReadBytes(odd / "logo.png"));
}

// The preview shows only what a save will make the logo. A file the station cannot take is
// refused when it is chosen, in Russian, and so is a picture too large for a logo (the
// preview used to decode any picture whole, then the save refused it); after a refused or
// cancelled choice the preview shows the station's own logo again, not the earlier choice
// that the save no longer applies.
TEST_F(EditWindow, TheLogoPreviewShowsWhatTheSaveWillKeep) {
  WriteBytes(folder_ / "wide.jpg", efir::test::JpegBytes(kMaxLogoSide + 1, 8));
  const std::string half = ReadBytes(station("7.jpg"));
  WriteBytes(folder_ / "cut.jpg", half.substr(0, half.size() / 2));
  WriteBytes(folder_ / "logo.bmp", ReadBytes(station("1.png")));
  Start();
  auto* dialog = new TAnsweringDialog(Form2);
  Form2->OpenDialog1 = dialog;
  const std::string cases[] = {"wide.jpg", "cut.jpg", "logo.bmp", "missing.png", ""};
  for (const std::string& name : cases) {
    const std::string path = name.empty() ? "" : (folder_ / name).string();
    Edit(1, [&] {
      dialog->answer = station("4.png").string();
      Press(Form2->sButton3);
      ASSERT_EQ(ChosenLogoFile, dialog->answer);
      dialog->answer = path;
      std::string message;
      try {
        Form2->sButton3->Click();
      } catch (const EPictureError& e) {
        message = e.Message();
      }
      if (name.empty()) {
        EXPECT_EQ(message, "");
      } else {
        EXPECT_EQ(message.rfind("Файл \"" + path + "\" не подходит для логотипа", 0), 0u)
            << message;
      }
      EXPECT_EQ(ChosenLogoFile, "") << name;
      EXPECT_TRUE(SameJpeg(Form2->Image4->Picture().Graphic(), station("2.jpg"))) << name;
      Press(Form2->sButton2);
    });
    EXPECT_THAT(Entries(2), ElementsAre("2.jpg", "play2.txt")) << name;
    EXPECT_TRUE(SameJpeg(Picture(0, 1), station("2.jpg"))) << name;
  }
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(EditWindow, AStationWithoutItsFileDoesNotOpen) {
  Start();
  std::filesystem::remove(station("play2.txt"));
  EXPECT_THROW(Form1->DataGrid1SelectCell(Form1->DataGrid1, 2, 1), EInOutError);
  EXPECT_FALSE(Form2->Visible());
}

TEST_F(EditWindow, SaveWritesTheStationFileAndTheListedName) {
  Start();
  for (bool wmp : {true, false}) {
    Edit(1, [&] {
      Form2->sEdit1->SetText("Новое имя");
      Form2->sEdit2->SetText("http://new.example/stream");
      Form2->sCheckBox1->SetChecked(wmp);
      Press(Form2->sButton2);
      EXPECT_TRUE(Form2->Modal());  // the window stays open
    });
    EXPECT_EQ(ReadBytes(station("play2.txt")),
              std::string("http://new.example/stream\r\nНовое имя\r\n") + (wmp ? "1" : "0") +
                  "\r\n");
    EXPECT_EQ(Name(1), "Новое имя");
    // The logo stays as it was.
    EXPECT_THAT(Entries(2), ElementsAre("2.jpg", "play2.txt"));
  }
  EXPECT_THAT(shown, IsEmpty());
}

// Blanks round a stream address (a pasted one often brings a trailing blank) make an address
// the player's stream library refuses as malformed: the station would never play. They are
// left out of the saved address, and the field shows what was saved; the name is kept as typed.
TEST_F(EditWindow, SaveLeavesBlanksRoundTheAddressOut) {
  struct Case {
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"  http://a.example/live  ", "http://a.example/live"},
      {"\thttp://b.example:8000/x y\t ", "http://b.example:8000/x y"},
      {"   ", ""},
      {"http://c.example/", "http://c.example/"},
  };
  Start();
  for (const Case& c : cases) {
    Edit(1, [&] {
      Form2->sEdit1->SetText(" Имя ");
      Form2->sEdit2->SetText(c.typed);
      Press(Form2->sButton2);
      EXPECT_EQ(Form2->sEdit2->Text(), c.saved);
    });
    EXPECT_EQ(ReadBytes(station("play2.txt")), std::string(c.saved) + "\r\n Имя \r\n0\r\n");
  }
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(EditWindow, SaveMakesTheChosenPictureTheStationsOnlyLogo) {
  struct Case {
    std::filesystem::path chosen;
    const char* madeFrom;   // the demo logo the test copies to `chosen` first, if any
    const char* logo;       // the station's logo file afterwards
    const char* extension;
    bool png;               // shown through a PNG picture, else a JPEG one
  };
  const Case cases[] = {
      {station("4.png"), nullptr, "2.png", ".png", true},
      // Kept under the spelling the store reads.
      {folder_ / "Chosen.PNG", "1.png", "2.png", ".png", true},
      {station("3.gif"), nullptr, "2.gif", ".gif", false},
      // A file of the station itself stays, whichever of them is chosen.
      {station("2.jpg"), nullptr, "2.jpg", ".jpg", false},
      {station("2.png"), "4.png", "2.png", ".png", true},
  };
  for (const Case& c : cases) {
    Fresh();
    if (c.madeFrom) std::filesystem::copy_file(station(c.madeFrom), c.chosen);
    const std::string chosenBytes = ReadBytes(c.chosen);
    Start();
    SaveWithLogo(1, c.chosen);
    EXPECT_THAT(shown, IsEmpty()) << c.logo;
    EXPECT_THAT(Entries(2), ElementsAre(c.logo, "play2.txt")) << c.chosen;
    EXPECT_EQ(ReadBytes(station(c.logo)), chosenBytes) << c.chosen;
    EXPECT_EQ(ReadBytes(c.chosen), chosenBytes) << c.chosen;
    EXPECT_EQ(LogoExtensions[2], c.extension);
    if (c.png)
      EXPECT_NE(dynamic_cast<TPngImage*>(Picture(0, 1)), nullptr) << c.chosen;
    else
      EXPECT_NE(dynamic_cast<TJPEGImage*>(Picture(0, 1)), nullptr) << c.chosen;
    // The next opening previews the new logo.
    Edit(1, [&] { EXPECT_EQ(Form2->Image4->Picture().Width(), 90); });
    Stop();
  }
}

TEST_F(EditWindow, AnOldLogoThatCannotGoLeavesTheNewOneSavedAndShown) {
  Start();
  Edit(0, [&] {
    efir::test::LockedFile lock(station("1.png").string());
    ASSERT_TRUE(lock.Held());
    Form2->sEdit1->SetText("Новое имя");
    ChosenLogoFile = station("5.jpg").string();
    Press(Form2->sButton2);
  });
  ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
  EXPECT_THAT(Entries(1), ElementsAre("1.jpg", "1.png", "play1.txt"));
  EXPECT_EQ(ReadBytes(station("1.jpg")), ReadBytes(station("5.jpg")));
  EXPECT_EQ(LogoExtensions[1], ".jpg");
  EXPECT_TRUE(SameJpeg(Picture(0, 0), station("5.jpg")));
  EXPECT_EQ(Name(0), "Новое имя");
  EXPECT_EQ(ReadStationFile(StationFilePath(EditorFolder(), 1)).Name, "Новое имя");

  // Once the file is free, the next save removes it.
  SaveWithLogo(0, station("5.jpg"));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_THAT(Entries(1), ElementsAre("1.jpg", "play1.txt"));
}

// A save stopped at any of its writes, as a kill would stop it, leaves every file whole: the
// station's old file or its new one, its old logo or its new one, never a part; and the
// next start reads the folder as ever, the stopped write's temporary file left beside.
TEST_F(EditWindow, ASaveStoppedAtEachWriteLeavesEveryFileWhole) {
  for (int stopAt = 0;; ++stopAt) {
    SCOPED_TRACE(stopAt);
    Fresh();
    const std::string oldStation = ReadBytes(station("play2.txt"));
    const std::string oldLogo = ReadBytes(station("2.jpg"));
    const std::string newLogo = ReadBytes(station("4.png"));
    Start();
    int writes = 0;
    efir::SafeWriteInterruption = [&](const std::string&) {
      if (writes++ == stopAt) throw EInOutError("stopped");
    };
    Edit(1, [&] {
      Form2->sEdit1->SetText("Новое имя");
      ChosenLogoFile = station("4.png").string();
      Press(Form2->sButton2);
    });
    efir::SafeWriteInterruption = nullptr;
    Stop();
    if (writes <= stopAt) break;  // the save went through: every write has been stopped once
    const std::string stationNow = ReadBytes(station("play2.txt"));
    const bool renamed = stationNow != oldStation;
    if (renamed) {
      EXPECT_EQ(ReadStationFile(station("play2.txt").string()).Name, "Новое имя");
    }
    const bool oldLogoThere = std::filesystem::exists(station("2.jpg"));
    const bool newLogoThere = std::filesystem::exists(station("2.png"));
    EXPECT_TRUE(oldLogoThere || newLogoThere);
    if (oldLogoThere) {
      EXPECT_EQ(ReadBytes(station("2.jpg")), oldLogo);
    }
    if (newLogoThere) {
      EXPECT_EQ(ReadBytes(station("2.png")), newLogo);
    }

    shown.clear();
    Start();
    EXPECT_THAT(shown, IsEmpty());
    EXPECT_EQ(Name(1), renamed ? "Новое имя" : ReadStationFile(station("play2.txt").string()).Name);
    EXPECT_EQ(Rows(), 7);
    Stop();
  }
}

// The edit window with the user's keys: Tab walks its fields, check box and buttons and comes
// round; what is typed after it lands in the field it reached; Enter saves, Esc closes.
TEST_F(EditWindow, TabWalksTheWindowAndEnterSavesAndEscCloses) {
  Start();
  bool closedByEsc = false;
  Edit(1, [&] {
    SetForegroundWindow(Form2->Handle());
    Form2->sEdit1->SetFocus();
    auto press = [](WORD key, bool shift = false) {
      efir::test::pressKey(key, shift);
      efir::test::pumpFor(60);
    };
    auto focused = [] { return efir::FindControl(GetFocus()); };
    ASSERT_EQ(focused(), Form2->sEdit1);
    const std::vector<TWinControl*> order = {Form2->sEdit2,   Form2->sCheckBox1, Form2->sButton2,
                                             Form2->sButton1, Form2->sButton3,   Form2->sEdit1};
    for (TWinControl* next : order) {
      press(VK_TAB);
      EXPECT_EQ(focused(), next) << (focused() ? focused()->Name() : "none");
    }
    press(VK_TAB, true);
    EXPECT_EQ(focused(), Form2->sButton3);
    Form2->sEdit1->SetFocus();
    Form2->sEdit2->SetText("");
    press(VK_TAB);
    press('Z');
    EXPECT_EQ(Form2->sEdit2->Text(), "z");
    press(VK_RETURN);
    EXPECT_EQ(ReadStationFile(station("play2.txt").string()).Url, "z") << "Enter saved";
    press(VK_ESCAPE);
    closedByEsc = Form2->ModalResult() == mrCancel;
  });
  EXPECT_TRUE(closedByEsc);
  EXPECT_THAT(shown, IsEmpty());
}

// A name typed with characters a station file cannot keep is saved only once the user, told
// which as they were typed in a box of the editor's, agrees; "No" goes back to the window with
// nothing written, "Yes" saves them as "?" (not as look-alikes: "☺" is no "O").
TEST_F(EditWindow, SavingTextTheFileCannotKeepAsksFirst) {
  Start();
  const std::string before = ReadBytes(station("play2.txt"));
  const std::wstring typed = L"Тест \u4E2D\u6587\u263A";
  Edit(1, [&] {
    SetForegroundWindow(Form2->Handle());
    Form2->sEdit1->SetFocus();
    SendMessageW(Form2->sEdit1->Handle(), EM_SETSEL, 0, -1);
    efir::test::typeText(typed);
    efir::test::pumpUntil([&] { return Form2->sEdit1->WideText() == typed; }, 2000);
    ASSERT_EQ(efir::text::toUtf8(Form2->sEdit1->WideText()), efir::text::toUtf8(typed));
    auto pressEnter = [] {
      efir::test::pressKey(VK_RETURN);
      efir::test::pumpFor(150);
    };
    std::vector<efir::test::SeenMessageBox> boxes = efir::test::readingMessageBoxes(IDNO, pressEnter);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(efir::text::toAnsi(boxes[0].caption), "ЭфРедактор");
    EXPECT_EQ(boxes[0].icon, IDI_WARNING);
    EXPECT_NE(boxes[0].text.find(L": \u4E2D\u6587\u263A\n"), std::wstring::npos) << efir::text::toUtf8(boxes[0].text);
    // On the screen too: the characters themselves, not "?".
    EXPECT_EQ(boxes[0].textInk.Width(), boxes[0].systemInk.Width());
    EXPECT_LT(efir::test::inkMismatch(boxes[0].textInk, boxes[0].systemInk), 0.1);
    EXPECT_EQ(ReadBytes(station("play2.txt")), before);
    EXPECT_EQ(Form2->ModalResult(), mrNone) << "back in the window";
    boxes = efir::test::seeingMessageBoxes(IDYES, pressEnter);
    EXPECT_EQ(boxes.size(), 1u);
  });
  EXPECT_EQ(ReadStationFile(station("play2.txt").string()).Name, "Тест ???");
  EXPECT_EQ(Name(1), "Тест ???");
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(EditWindow, AFileThatIsNoUsableLogoLeavesTheLogo) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"logo.bmp", ReadBytes(station("1.png"))},
      {"broken.png", "no picture"},
  };
  for (const Case& c : cases) {
    Fresh();
    WriteBytes(folder_ / c.name, c.bytes);
    const std::string logo = ReadBytes(station("2.jpg"));
    Start();
    TGraphic* shownLogo = Picture(0, 1);
    SaveWithLogo(1, folder_ / c.name);
    EXPECT_EQ(shown.size(), 1u) << c.name;
    EXPECT_THAT(Entries(2), ElementsAre("2.jpg", "play2.txt")) << c.name;
    EXPECT_EQ(ReadBytes(station("2.jpg")), logo) << c.name;
    EXPECT_EQ(Picture(0, 1), shownLogo) << c.name;
    EXPECT_EQ(LogoExtensions[2], ".jpg") << c.name;
    Stop();
  }
}

TEST_F(EditWindow, ALogoChosenForOneStationIsNotAppliedToTheNext) {
  Start();
  Edit(0, [&] { ChosenLogoFile = station("3.gif").string(); });
  Edit(1, [&] { Press(Form2->sButton2); });
  EXPECT_THAT(Entries(2), ElementsAre("2.jpg", "play2.txt"));
  EXPECT_THAT(Entries(1), ElementsAre("1.png", "play1.txt"));
}

// What the user sees of each window is what it paints, from the first showing on: a window
// can paint into its own pixels and still show solid black on the screen.
TEST_F(EditWindow, TheScreenShowsEveryWindowAsItPaintsItself) {
  auto settle = [] {
    for (int i = 0; i < 30; ++i) {
      Application.ProcessMessages();
      Sleep(10);
    }
  };
  Start();
  settle();
  EXPECT_LT(efir::test::shareNotOnScreen(Form1->Handle()), 0.05);
  Edit(1, [&] {
    settle();
    efir::test::savePng(efir::test::captureScreenOf(Form2->Handle()), 
                        efir::test::screenshotPath("editor-edit-on-screen"));
    EXPECT_LT(efir::test::shareNotOnScreen(Form2->Handle()), 0.05);
  });
  WhenModal(Form3, [&] {
    settle();
    EXPECT_LT(efir::test::shareNotOnScreen(Form3->Handle()), 0.05);
    Press(Form3->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 0);
}

// The titles of the list and confirm windows show whole, clear of the close symbol.
TEST_F(EditWindow, TitlesShowWholeBesideTheCloseSymbol) {
  auto settle = [] {
    for (int i = 0; i < 10; ++i) {
      Application.ProcessMessages();
      Sleep(10);
    }
  };
  Start();
  const struct {
    const char* window;
    std::function<TsLabel*()> title;
    std::function<TImage*()> close;
  } cases[] = {{"list", [] { return Form1->sLabel1; }, [] { return Form1->Image2; }},
               {"confirm", [] { return Form3->sLabel1; }, [] { return Form3->Image2; }}};
  auto check = [&](const auto& c) {
    settle();
    const RECT box = c.title()->BoundsRect();
    const efir::test::CaptionInk ink = efir::test::ReadCaptionInk(c.title(), settle);
    EXPECT_GT(ink.Width(), 0) << c.window;
    EXPECT_LT(ink.Last, box.right - 2) << c.window << " " << ink.First << ".." << ink.Last;
    EXPECT_LT(ink.Last, c.close()->Left() - 2) << c.window;
  };
  check(cases[0]);
  bool confirmed = false;
  WhenModal(Form3, [&] {
    check(cases[1]);
    confirmed = true;
    Press(Form3->sButton1);
  });
  Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 0);
  EXPECT_TRUE(confirmed);
}

// The window opened on a station shows it on the screen: its name, its address and its logo.
TEST_F(EditWindow, OpensShowingTheStationsNameAddressAndLogo) {
  auto settle = [] {
    for (int i = 0; i < 10; ++i) {
      Application.ProcessMessages();
      Sleep(10);
    }
  };
  Start();
  Edit(1, [&] {
    settle();
    efir::test::saveScreenshot(Form2->Handle(), "editor-edit");
    for (TControl* field : {static_cast<TControl*>(Form2->sEdit1), static_cast<TControl*>(Form2->sEdit2)})
      EXPECT_GT(efir::test::ReadCaptionInk(field, settle).Width(), 20) << field->Caption();
    const POINT origin = Form2->Image4->ClientToScreen({0, 0});
    const efir::test::Image logo = efir::test::captureScreen(
        {origin.x, origin.y, origin.x + Form2->Image4->Width(), origin.y + Form2->Image4->Height()});
    EXPECT_GT(std::set<uint32_t>(logo.pixels.begin(), logo.pixels.end()).size(), 16u);
  });
}

}  // namespace
