// The buffer's seconds in config.txt: only what the settings' slider offers is read.
#include <gtest/gtest.h>

#include "player/model/config_file.h"

namespace {

std::vector<std::string> LinesWithBuffer(const std::string& buffer) {
  return {"check_updates", "0", "open_last", "0", "start_volume", "40", "last_number", "-1",
          "autorun", "0", "buffer", buffer, "equalizer", "1", "help", "0", "Coordinates", "120",
          "80", "log", "0", "hotkeys", "1"};
}

// Out of range is a bad value as a word is: named, the buffer keeps its default (so no setting
// can have the network buffer take gigabytes), and the value after it is still read.
TEST(ConfigBuffer, OnlyTheSlidersSecondsAreRead) {
  const struct {
    const char* value;
    const char* error;  // "" when read, else what the user is told
    int buffer;         // milliseconds
  } cases[] = {
      {"0", "", 0},
      {"99", "", 99000},
      {"3", "", 3000},
      {"100", "buffer («100» — не число секунд от 0 до 99)", 3000},
      {"-1", "buffer («-1» — не число секунд от 0 до 99)", 3000},
      {"2147484", "buffer («2147484» — не число секунд от 0 до 99)", 3000},  // its milliseconds would overflow
      {"-2147483648", "buffer («-2147483648» — не число секунд от 0 до 99)", 3000},
  };
  for (const auto& c : cases) {
    TPlayerConfig config = StartupConfig();
    const std::vector<std::string> bad = ParseConfig(LinesWithBuffer(c.value), config);
    EXPECT_EQ(bad, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{})
        << c.value;
    EXPECT_EQ(config.buffer, c.buffer) << c.value;
    EXPECT_EQ(config.equalizer, 1) << c.value;  // the value after it
    if (!*c.error) {
      EXPECT_EQ(FormatConfig(config)[11], c.value);
    }
  }
}

}  // namespace
