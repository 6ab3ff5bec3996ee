// A station file the editor cannot write, copy or delete: the user reads, in Russian, what was
// not done to which station file and the system's reason, whichever command failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/editor_frame.h"
#include "editor/tests/editor_fixture.h"
#include "stations/station_store.h"
#include "tests/support/locked_file.h"

namespace {

using editor_test::EditorTest;
using efir::test::LockedFile;

using FileFailures = EditorTest;

TEST_F(FileFailures, AreToldInRussianWithTheSystemsReason) {
  Start();
  const std::string folder = EditorFolder();
  const std::string chosenLogo = station("4.png").string();
  const std::string chosenJpeg = station("5.jpg").string();
  const struct {
    std::string blocked;
    bool replacedWhole;  // else the file is held open
    std::function<void()> command;
    std::string told;
  } cases[] = {
      {StationFilePath(folder, 2), false,
       [] {
         SelectedStation = 2;
         Form2->sButton2Click(Form2->sButton2);
       },
       "Радиостанция не сохранена: не удалось записать файл " + StationFilePath(folder, 2) +
           ": "},
      {StationLogoPath(folder, 2, ".png"), false,
       [&] {
         SelectedStation = 2;
         ChosenLogoFile = chosenLogo;
         Form2->sButton2Click(Form2->sButton2);
       },
       "Логотип радиостанции не заменён: не удалось скопировать файл " + chosenLogo + " в " +
           StationLogoPath(folder, 2, ".png") + ": "},
      // The new logo is in place, but the old one of another kind cannot go.
      {StationLogoPath(folder, 1, ".png"), false,
       [&] {
         SelectedStation = 1;
         ChosenLogoFile = chosenJpeg;
         Form2->sButton2Click(Form2->sButton2);
       },
       "Прежний логотип радиостанции не удалён: не удалось удалить файл " +
           StationLogoPath(folder, 1, ".png") + ": "},
      {folder + "sc.txt", true, [] { Form1->sBitBtn2Click(Form1->sBitBtn2); },
       "Радиостанция не добавлена: не удалось записать файл " + folder + "sc.txt: "},
      {StationFilePath(folder, 3), false,
       [] {
         Form1->sCheckBox1->SetChecked(false);
         Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 2);
       },
       "Радиостанция не удалена: не удалось скопировать файл " + folder + "nil.txt в " +
           StationFilePath(folder, 3) + ": "},
      // The placeholder is in place, but the station's GIF cannot go.
      {StationLogoPath(folder, 6, ".gif"), false,
       [] {
         Form1->sCheckBox1->SetChecked(false);
         Form1->DataGrid1SelectCell(Form1->DataGrid1, 3, 5);
       },
       "Радиостанция не удалена: не удалось удалить файл " + StationLogoPath(folder, 6, ".gif") +
           ": "},
  };
  for (const auto& c : cases) {
    // The replacement of a file written whole cannot be made where a folder of its name stands.
    const std::filesystem::path replacement = c.blocked + ".new";
    {
      std::optional<LockedFile> lock;
      if (c.replacedWhole)
        std::filesystem::create_directory(replacement);
      else
        ASSERT_TRUE(lock.emplace(c.blocked).Held()) << c.blocked;
      shown.clear();
      efir::Guarded(c.command);
    }
    std::filesystem::remove(replacement);
    ASSERT_EQ(shown.size(), 1u) << c.blocked;
    EXPECT_TRUE(shown[0].starts_with(c.told)) << shown[0];
    EXPECT_EQ(shown[0].find("Cannot "), std::string::npos) << shown[0];
    EXPECT_GT(shown[0].size(), c.told.size() + 2) << "the reason: " << shown[0];
  }
}

}  // namespace
