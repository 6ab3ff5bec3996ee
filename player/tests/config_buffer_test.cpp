// The buffer's seconds in config.txt: only what the settings' slider offers is read.
#include <gtest/gtest.h>

#include "player/model/config_file.h"

namespace {

std::vector<std::string> LinesWithBuffer(const std::string& buffer) {
  return {"check_updates", "0", "open_last", "0", "start_volume", "40", "last_number", "-1",
          "autorun", "0", "buffer", buffer, "equalizer", "1", "help", "0", "Coordinates", "120",
          "80", "log", "0", "hotkeys", "1"};
}

// Out of range is a bad value as a word is: reported, and from there on the start's values
// stay (the buffer its default), so no setting can have the network buffer take gigabytes.
TEST(ConfigBuffer, OnlyTheSlidersSecondsAreRead) {
  const struct {
    const char* value;
    const char* error;  // "" when read
    int buffer;         // milliseconds
  } cases[] = {
      {"0", "", 0},
      {"99", "", 99000},
      {"3", "", 3000},
      {"100", "'100' — неверный размер буфера в секундах", 3000},
      {"-1", "'-1' — неверный размер буфера в секундах", 3000},
      {"2147484", "'2147484' — неверный размер буфера в секундах", 3000},  // its milliseconds would overflow
      {"-2147483648", "'-2147483648' — неверный размер буфера в секундах", 3000},
  };
  for (const auto& c : cases) {
    TPlayerConfig config = StartupConfig();
    EXPECT_EQ(ParseConfig(LinesWithBuffer(c.value), config), c.error) << c.value;
    EXPECT_EQ(config.buffer, c.buffer) << c.value;
    EXPECT_EQ(config.equalizer, *c.error ? 0 : 1) << c.value;  // the value after it
    if (!*c.error) {
      EXPECT_EQ(FormatConfig(config)[11], c.value);
    }
  }
}

}  // namespace
