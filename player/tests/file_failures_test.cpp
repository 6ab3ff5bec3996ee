// A file the player cannot write: the user reads, in Russian, what was not saved and the
// system's reason, whichever command wrote it.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "framework/controls/application.h"
#include "player/model/favourites.h"
#include "player/tests/player_fixture.h"
#include "player/windows/main_window.h"
#include "player/windows/settings_dialog.h"
#include "player/windows/station_dialog.h"
#include "tests/support/locked_file.h"

namespace {

using efir::test::LockedFile;
using player_test::ConfigLines;
using player_test::PlayerTest;
using player_test::WriteLines;

using FileFailures = PlayerTest;

TEST_F(FileFailures, AreToldInRussianWithTheSystemsReason) {
  WriteLines(Config(), ConfigLines(0, 0, 40, -1));
  Start();
  player_test::ChangeSettings([](TPlayerConfig& settings) { settings.LastStation = 1; });
  const struct {
    const char* blocked;
    bool replacedWhole;  // else the file is held open
    std::function<void()> command;
    std::string told;
  } cases[] = {
      // First: OK in the settings dialog takes the history setting from its unopened box.
      {"radiolog.txt", false,
       [] {
         Player.ShowStatus("Группа - Песня");
         Form1->Timer3->OnTimer(Form1->Timer3);
       },
       "История композиций не записана: не удалось записать файл radiolog.txt: "},
      {"favs.txt", true, [] { Player.AddFavourite(1); },
       "Избранное не сохранено: не удалось записать файл favs.txt: "},
      {"config.txt", true, [] { Form2->sBitBtn1Click(Form2->sBitBtn1); },
       "Настройки не сохранены: не удалось записать файл config.txt: "},
      {"equalizer.txt", true, [] { Form2->sBitBtn1Click(Form2->sBitBtn1); },
       "Эквалайзер не сохранён: не удалось записать файл equalizer.txt: "},
      {"Stations\\play1.txt", false, [] { Form3->sButton1Click(Form3->sButton1); },
       "Радиостанция не сохранена: не удалось записать файл " +
           folder_.file("Stations\\play1.txt") + ": "},
  };
  for (const auto& c : cases) {
    const std::string path = folder_.file(c.blocked);
    // The replacement of a file written whole cannot be made where a folder of its name stands.
    const std::filesystem::path replacement = path + ".new";
    {
      std::optional<LockedFile> lock;
      if (c.replacedWhole)
        std::filesystem::create_directory(replacement);
      else
        ASSERT_TRUE(lock.emplace(path).Held()) << c.blocked;
      shown.clear();
      efir::Guarded(c.command);
    }
    std::filesystem::remove(replacement);
    ASSERT_EQ(shown.size(), 1u) << c.blocked;
    EXPECT_TRUE(shown[0].starts_with(c.told)) << shown[0];
    EXPECT_GT(shown[0].size(), c.told.size() + 2) << "the reason: " << shown[0];
  }
}

}  // namespace
