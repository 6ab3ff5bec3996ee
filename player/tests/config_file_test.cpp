#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player/model/config_file.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> SampleLines() {
  return {"check_updates", "0", "open_last", "1", "start_volume", "40", "last_number", "17",
          "autorun", "1", "buffer", "5", "equalizer", "1", "help", "0", "Coordinates", "120",
          "80", "log", "0", "hotkeys", "1"};
}

TEST(ConfigFile, ReadsEveryValueAndWritesTheSameLayoutBack) {
  TPlayerConfig config;
  EXPECT_THAT(ParseConfig(SampleLines(), config), IsEmpty());
  EXPECT_EQ(config.check_updates, 0);
  EXPECT_TRUE(config.open_last);
  EXPECT_EQ(config.start_volume, 40);
  EXPECT_EQ(config.LastStation, 17);
  EXPECT_EQ(config.buffer, 5000);
  EXPECT_EQ(config.Left, 120);
  EXPECT_EQ(config.Top, 80);
  EXPECT_EQ(config.hotkeys, 1);
  EXPECT_EQ(FormatConfig(config), SampleLines());
  EXPECT_EQ(FormatConfig(config).size(), static_cast<size_t>(kConfigLines));
}

TEST(ConfigFile, LastStationIsDroppedWhenOpenLastIsOff) {
  auto lines = SampleLines();
  lines[3] = "0";
  TPlayerConfig config;
  ParseConfig(lines, config);
  EXPECT_EQ(config.LastStation, -1);
  EXPECT_EQ(FormatConfig(config)[7], "-1");
}

TEST(ConfigFile, FlagsWriteOneOrZero) {
  auto lines = SampleLines();
  lines[1] = "7";   // any non-zero value turns the check on
  lines[9] = "-2";
  TPlayerConfig config;
  ParseConfig(lines, config);
  EXPECT_EQ(FormatConfig(config)[1], "1");
  EXPECT_EQ(FormatConfig(config)[9], "1");
}

// Each value is read on its own: a bad one keeps the value it is read over (the start's: the
// update check, the autorun and the last station stay off, as a broken file must not switch
// them on; the first-run defaults for the rest) and is named, and every value around it is
// still read. A file cut short names each value it lacks.
TEST(ConfigFile, ABadValueKeepsItsDefaultAloneAndIsNamed) {
  const auto all = SampleLines();
  const struct {
    size_t line;  // 0-based index of the spoiled value
    const char* text;
    const char* named;
  } spoiled[] = {
      {1, "abc", "check_updates («abc» — не число)"},
      {5, "", "start_volume («» — не число)"},
      {11, "пять", "buffer («пять» — не число)"},
      {17, "12x", "Coordinates, левый край («12x» — не число)"},
      {22, "1.0", "hotkeys («1.0» — не число)"},
  };
  const TPlayerConfig defaults = StartupConfig();
  for (const auto& c : spoiled) {
    auto lines = all;
    lines[c.line] = c.text;
    TPlayerConfig config = StartupConfig();
    EXPECT_THAT(ParseConfig(lines, config), ElementsAre(c.named));
    // Only the spoiled line differs from the file given when the settings are written back.
    auto expected = all;
    expected[c.line] = FormatConfig(defaults)[c.line];
    EXPECT_EQ(FormatConfig(config), expected) << c.text;
  }

  TPlayerConfig twoBad = StartupConfig();
  auto lines = all;
  lines[3] = "да";
  lines[20] = "-";
  EXPECT_THAT(ParseConfig(lines, twoBad),
              ElementsAre("open_last («да» — не число)", "log («-» — не число)"));
  EXPECT_FALSE(twoBad.open_last);
  EXPECT_EQ(twoBad.LastStation, -1);  // with open_last unknown, no station opens
  EXPECT_EQ(twoBad.log, 1);
  EXPECT_EQ(twoBad.hotkeys, 1);

  const struct {
    size_t lines;
    size_t missing;
  } cut[] = {{0, 12}, {1, 12}, {4, 10}, {19, 2}, {22, 1}};
  for (const auto& c : cut) {
    std::vector<std::string> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.lines));
    TPlayerConfig config = StartupConfig();
    const auto bad = ParseConfig(part, config);
    ASSERT_EQ(bad.size(), c.missing) << c.lines;
    EXPECT_EQ(bad.back(), "hotkeys (нет значения)") << c.lines;
    EXPECT_EQ(config.hotkeys, defaults.hotkeys) << c.lines;
    if (c.lines >= 19) {
      EXPECT_EQ(config.Top, 80) << c.lines;
    }
  }
}

}  // namespace
