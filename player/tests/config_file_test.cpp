#include <gtest/gtest.h>

#include "player/model/config_file.h"

namespace {

std::vector<std::string> SampleLines() {
  return {"check_updates", "0", "open_last", "1", "start_volume", "40", "last_number", "17",
          "autorun", "1", "buffer", "5", "equalizer", "1", "help", "0", "Coordinates", "120",
          "80", "log", "0", "hotkeys", "1"};
}

TEST(ConfigFile, ReadsEveryValueAndWritesTheSameLayoutBack) {
  TPlayerConfig config;
  EXPECT_EQ(ParseConfig(SampleLines(), config), "");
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

// A file read over the start-up values keeps them from its first bad value on: the update
// check, the autorun and the last station stay off (a broken file must not switch them on);
// values the start does not set keep the first-run defaults.
TEST(ConfigFile, BrokenOrShortFileReportsTheFirstBadValueAndKeepsStartUpValuesAfterIt) {
  auto broken = SampleLines();
  broken[11] = "пять";
  TPlayerConfig config = StartupConfig();
  EXPECT_EQ(ParseConfig(broken, config), "'пять' — неверное целое число");
  EXPECT_EQ(config.LastStation, 17);     // read before the bad line
  EXPECT_EQ(config.autorun, 1);
  EXPECT_EQ(config.buffer, 3000);        // default from there on
  EXPECT_EQ(config.hotkeys, 0);

  const struct {
    size_t lines;
    int check_updates;
    bool open_last;
    int LastStation, autorun, start_volume;
  } cases[] = {
      {0, 0, false, 0, 0, 25},   // empty: nothing read
      {1, 0, false, 0, 0, 25},   // broken at the first value
      {4, 0, true, 0, 0, 25},    // cut after open_last
      {8, 0, true, 17, 0, 40},   // cut after last_number
  };
  const auto all = SampleLines();
  for (const auto& c : cases) {
    std::vector<std::string> lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.lines));
    TPlayerConfig cut = StartupConfig();
    EXPECT_NE(ParseConfig(lines, cut), "") << c.lines;
    EXPECT_EQ(cut.check_updates, c.check_updates) << c.lines;
    EXPECT_EQ(cut.open_last, c.open_last) << c.lines;
    EXPECT_EQ(cut.LastStation, c.LastStation) << c.lines;
    EXPECT_EQ(cut.autorun, c.autorun) << c.lines;
    EXPECT_EQ(cut.start_volume, c.start_volume) << c.lines;
  }
}

}  // namespace
