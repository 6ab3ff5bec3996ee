#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/core/failure_text.h"
#include "framework/core/text_file.h"
#include "player/model/config_file.h"
#include "player/model/equalizer.h"
#include "player/model/proxy_file.h"
#include "player/tests/player_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using player_test::ConfigBytes;
using player_test::Joined;
using player_test::WriteBytes;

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

// Every number has its control's range and every flag is 0 or 1: a value past it is named
// with the range and keeps what it is read over, alone; the ends of each range are read.
TEST(ConfigFile, AValuePastItsRangeIsNamedAndKeepsItsDefaultAlone) {
  const struct {
    size_t line;  // 0-based index of the value
    const char* text;
    const char* named;  // "" when read
  } cases[] = {
      {1, "7", "check_updates («7» — не число от 0 до 1)"},
      {3, "-1", "open_last («-1» — не число от 0 до 1)"},
      {5, "101", "start_volume («101» — не число от 0 до 100)"},
      {5, "-1", "start_volume («-1» — не число от 0 до 100)"},
      {5, "100", ""},
      {7, "1001", "last_number («1001» — не число от -1 до 1000)"},
      {7, "-2", "last_number («-2» — не число от -1 до 1000)"},
      {7, "1000", ""},
      {9, "-2", "autorun («-2» — не число от 0 до 1)"},
      {13, "2", "equalizer («2» — не число от 0 до 1)"},
      {15, "7", "help («7» — не число от 0 до 1)"},
      {17, "40000", "Coordinates, левый край («40000» — не число от -32768 до 32767)"},
      {18, "-2147483648", "Coordinates, верхний край («-2147483648» — не число от -32768 до 32767)"},
      {18, "-32768", ""},
      {20, "-5", "log («-5» — не число от 0 до 1)"},
      {22, "2", "hotkeys («2» — не число от 0 до 1)"},
      {22, "0", ""},
  };
  const auto all = SampleLines();
  const TPlayerConfig defaults = StartupConfig();
  for (const auto& c : cases) {
    auto lines = all;
    lines[c.line] = c.text;
    TPlayerConfig config = StartupConfig();
    const auto bad = ParseConfig(lines, config);
    auto expected = lines;
    if (*c.named) {
      EXPECT_THAT(bad, ElementsAre(c.named));
      expected[c.line] = FormatConfig(defaults)[c.line];
      // With open_last unknown no station opens, yet the file's number is written back.
    } else {
      EXPECT_THAT(bad, IsEmpty()) << c.text;
    }
    EXPECT_EQ(FormatConfig(config), expected) << c.text;
  }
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
      {3, "x", "open_last («x» — не число)"},  // last_number still written back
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
  EXPECT_EQ(FormatConfig(twoBad)[7], "17") << "the number the user stored";
  twoBad.LastStation = 3;  // a station chosen since
  EXPECT_EQ(FormatConfig(twoBad)[7], "3");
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

std::string WrittenBack(const TPlayerConfig& config) { return Joined(FormatConfig(config), "\r\n"); }

// The user's values in config.txt's lines: check_updates 1, open_last 1, start_volume 40,
// last_number 17, autorun 0, buffer 5, equalizer 1, help 0, Coordinates 440 110, log 0,
// hotkeys 1.
const std::vector<std::string> kGivenConfig = {"check_updates", "1", "open_last", "1", "start_volume",
                                               "40", "last_number", "17", "autorun", "0", "buffer",
                                               "5", "equalizer", "1", "help", "0", "Coordinates",
                                               "440", "110", "log", "0", "hotkeys", "1"};

// Those values as the player writes them back.
std::string KeptConfig() { return ConfigBytes({"1", "1", "40", "17", "0", "5", "1", "0", "440", "110", "0", "1"}); }

// The given lines but those at the indices `gone`.
std::vector<std::string> GivenWithout(const std::vector<size_t>& gone) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < kGivenConfig.size(); ++i)
    if (std::find(gone.begin(), gone.end(), i) == gone.end()) lines.push_back(kGivenConfig[i]);
  return lines;
}

// A shape of config.txt: its bytes, what the player writes back after reading them, and the
// settings it names as unread.
struct ConfigShape {
  const char* what;
  std::string bytes;
  std::string written;
  std::vector<std::string> named;
};

// The given file with other line ends, with and without the UTF-8 mark: read whole.
std::vector<ConfigShape> LineEndShapes() {
  const auto& given = kGivenConfig;
  const std::string kept = KeptConfig();
  const std::string mark = "\xEF\xBB\xBF";
  return {
      {"CR LF", Joined(given, "\r\n"), kept, {}},
      {"LF", Joined(given, "\n"), kept, {}},
      {"CR alone", Joined(given, "\r"), kept, {}},
      {"the UTF-8 mark", mark + Joined(given, "\r\n"), kept, {}},
      {"the mark and CR alone", mark + Joined(given, "\r"), kept, {}},
      {"doubled line ends", Joined(given, "\r\r\n"), kept, {}},
      {"no last line end", Joined(given, "\r\n").substr(0, Joined(given, "\r\n").size() - 2), kept, {}},
  };
}

// The given file with lines missing: what has no value is named and takes the start's value.
std::vector<ConfigShape> MissingLineShapes() {
  const auto without = GivenWithout;
  return {
      // The first key gone: its value stands alone and the start's value (no update check)
      // is taken; every other value is still its own.
      {"the first line missing", Joined(without({0}), "\r\n"),
       ConfigBytes({"0", "1", "40", "17", "0", "5", "1", "0", "440", "110", "0", "1"}),
       {"check_updates (нет значения)"}},
      {"a value missing", Joined(without({11}), "\r\n"),
       ConfigBytes({"1", "1", "40", "17", "0", "3", "1", "0", "440", "110", "0", "1"}),
       {"buffer (нет значения)"}},
      {"a key missing", Joined(without({21}), "\n"),
       ConfigBytes({"1", "1", "40", "17", "0", "5", "1", "0", "440", "110", "0", "0"}),
       {"hotkeys (нет значения)"}},
      {"the position missing", Joined(without({17, 18}), "\n"),
       ConfigBytes({"1", "1", "40", "17", "0", "5", "1", "0", "-1", "-1", "0", "1"}),
       {"Coordinates, левый край (нет значения)", "Coordinates, верхний край (нет значения)"}},
  };
}

// The given values with lines moved, added, spaced, noted, or past their ranges.
std::vector<ConfigShape> RearrangedShapes() {
  const auto& given = kGivenConfig;
  const std::string kept = KeptConfig();
  return {
      {"pairs moved",
       "hotkeys\r\n1\r\nCoordinates\r\n440\r\n110\r\nbuffer\r\n5\r\ncheck_updates\r\n1\r\n"
       "log\r\n0\r\nopen_last\r\n1\r\nlast_number\r\n17\r\nstart_volume\r\n40\r\n"
       "equalizer\r\n1\r\nhelp\r\n0\r\nautorun\r\n0\r\n",
       kept, {}},
      {"lines added",
       "; my settings\r\n\r\n" + Joined(given, "\r\n") +
           "note: louder at night\r\nvolume\r\n99\r\n",
       kept, {}},
      {"keys spaced and in capitals",
       "  CHECK_UPDATES \n1\nOpen_Last\n1\n\tstart_volume\n 40 \nlast_number\n17\nautorun\n0\n"
       "buffer\n5\nequalizer\n1\nhelp\n0\ncoordinates\n440\n110\nlog\n0\nhotkeys\n1\n",
       kept, {}},
      // A note after a key on its line keeps it the key; a note that begins with a key's word
      // does not take the place of the key below it.
      {"notes by the keys",
       "check_updates — проверять обновления\r\n1\r\nopen_last: 1 = да\r\n1\r\n"
       "buffer in seconds\r\nstart_volume\r\n40\r\nlast_number\r\n17\r\nautorun\r\n0\r\n"
       "buffer\r\n5\r\nequalizer\r\n1\r\nhelp\r\n0\r\nCoordinates (left, top)\r\n440\r\n110\r\n"
       "log\r\n0\r\nhotkeys\r\n1\r\n",
       kept, {}},
      // Flags of 7, -5 and 2 are no flags: each named and off, alone.
      {"values past their ranges",
       Joined({"check_updates", "1", "open_last", "1", "start_volume", "40", "last_number", "17",
               "autorun", "0", "buffer", "5", "equalizer", "1", "help", "7", "Coordinates", "440",
               "110", "log", "-5", "hotkeys", "2"},
              "\r\n"),
       ConfigBytes({"1", "1", "40", "17", "0", "5", "1", "0", "440", "110", "1", "0"}),
       {"help («7» — не число от 0 до 1)", "log («-5» — не число от 0 до 1)",
        "hotkeys («2» — не число от 0 до 1)"}},
      {"a note of megabytes after a key",
       Joined({"check_updates", "1", "open_last", "1", "start_volume", "40", "last_number", "17",
               "autorun", "0", "buffer " + std::string(size_t{8} << 20, '.'), "buffer", "5",
               "equalizer", "1", "help", "0", "Coordinates", "440", "110", "log", "0",
               "hotkeys", "1"},
              "\r"),
       kept, {}},
  };
}

std::vector<ConfigShape> EveryConfigShape() {
  std::vector<ConfigShape> shapes;
  for (auto part : {LineEndShapes, MissingLineShapes, RearrangedShapes})
    for (ConfigShape& shape : part()) shapes.push_back(std::move(shape));
  return shapes;
}

// config.txt as a user's editor may leave it: whatever its line ends, with or without the
// UTF-8 mark, with lines missing, moved or added, a value is read where its key says, and
// what is written back is the file's good values in the player's layout, byte for byte.
TEST(ConfigFile, EveryShapeOfTheFileIsReadByItsKeys) {
  const std::filesystem::path path = std::filesystem::absolute("config_shapes.txt");
  for (const auto& c : EveryConfigShape()) {
    WriteBytes(path.string(), c.bytes);
    TPlayerConfig config = StartupConfig();
    config.Left = config.Top = -1;
    EXPECT_EQ(ParseConfig(ReadConfigLines(path.string()), config), c.named) << c.what;
    EXPECT_EQ(WrittenBack(config), c.written) << c.what;
  }
  std::filesystem::remove(path);
}

// equalizer.txt and the presets, in the same shapes: each band is the file's own, however the
// lines end; a band past 0..30 (down to the lowest number, whose gain 15 - value would
// overflow) is named and flat alone.
TEST(EqualizerFile, EveryShapeOfABandFileIsReadBandByBand) {
  const std::vector<std::string> bands = {"20", "18", "16", "17", "14", "12", "10", "15", "15", "15"};
  const TEqualizerValues values = {20, 18, 16, 17, 14, 12, 10, 15, 15, 15};
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    const char* what;
    std::string bytes;
    TEqualizerValues read;
    std::vector<std::string> named;
  } cases[] = {
      {"CR LF", Joined(bands, "\r\n"), values, {}},
      {"LF", Joined(bands, "\n"), values, {}},
      {"CR alone", Joined(bands, "\r"), values, {}},
      {"the UTF-8 mark", mark + Joined(bands, "\r\n"), values, {}},
      {"the mark and CR alone", mark + Joined(bands, "\r"), values, {}},
      // A line emptied is a band without its value: the bands after it keep their places.
      {"a band emptied", Joined({"20", "18", "", "17", "14", "12", "10", "15", "15", "15"}, "\r"),
       {20, 18, 15, 17, 14, 12, 10, 15, 15, 15}, {"полоса 3 («» — не число)"}},
      {"cut short", Joined({"20", "18", "16", "17", "14"}, "\r\n"),
       {20, 18, 16, 17, 14, 15, 15, 15, 15, 15}, {"полосы 6–10 (нет значения)"}},
      {"past the range",
       Joined({"1000", "-1", "31", "-2147483648", "0", "30", "abc", "15", "2147483647", "15"}, "\n"),
       {15, 15, 15, 15, 0, 30, 15, 15, 15, 15},
       {"полоса 1 («1000» — не число от 0 до 30)", "полоса 2 («-1» — не число от 0 до 30)",
        "полоса 3 («31» — не число от 0 до 30)",
        "полоса 4 («-2147483648» — не число от 0 до 30)", "полоса 7 («abc» — не число)",
        "полоса 9 («2147483647» — не число от 0 до 30)"}},
      {"a band of megabytes",
       Joined({"20", "18", std::string(size_t{8} << 20, '7'), "17", "14", "12", "10", "15", "15", "15"}, "\r"),
       {20, 18, 15, 17, 14, 12, 10, 15, 15, 15},
       {"полоса 3 («" + std::string(kLongestQuote, '7') + "...» — не число)"}},
  };
  const std::filesystem::path path = std::filesystem::absolute("equalizer_shapes.txt");
  for (const auto& c : cases) {
    WriteBytes(path.string(), c.bytes);
    std::vector<std::string> bad;
    EXPECT_EQ(ReadEqualizerFile(path.string(), bad), c.read) << c.what;
    EXPECT_EQ(bad, c.named) << c.what;
  }
  std::filesystem::remove(path);
}

// proxy.txt's first line in every shape: taken as the proxy when the audio library can use it,
// "." (none) with the reason when not, and "." without one when the user said none.
TEST(ProxyFile, TheFirstLineIsTheProxyOrNamed) {
  const std::string notAddress = " — не адрес вида сервер:порт";
  const struct {
    std::string bytes;
    std::string proxy;
    std::string fault;
  } cases[] = {
      {"proxy.local:3128", "proxy.local:3128", ""},
      {"proxy.local:3128\r\n.\r\n", "proxy.local:3128", ""},
      {"proxy.local:3128\rsecond", "proxy.local:3128", ""},
      {"\xEF\xBB\xBF" "10.0.0.1:8080\n", "10.0.0.1:8080", ""},
      {"  user:p@ss@proxy.local:3128\t\r\n", "user:p@ss@proxy.local:3128", ""},
      {"http://proxy.local:3128", "http://proxy.local:3128", ""},
      {"[::1]:3128", "[::1]:3128", ""},
      {".proxy.local:3128", ".", ""},
      {"", ".", ""},
      {"\r\nproxy.local:3128", ".", ""},
      {"proxy.local", ".", "«proxy.local»" + notAddress},
      {"proxy.local:", ".", "«proxy.local:»" + notAddress},
      {"proxy.local:65536", ".", "«proxy.local:65536»" + notAddress},
      {"proxy.local:0", ".", "«proxy.local:0»" + notAddress},
      {"proxy local:3128", ".", "«proxy local:3128»" + notAddress},
      {"прокси:3128", ".", "«прокси:3128»" + notAddress},
      {std::string(199, 'a') + ":1", ".", "«" + std::string(kLongestQuote, 'a') + "...» — длиннее 199 знаков"},
      {std::string(190, 'a') + ":3128", std::string(190, 'a') + ":3128", ""},
  };
  const std::filesystem::path path = std::filesystem::absolute("proxy_shapes.txt");
  for (const auto& c : cases) {
    WriteBytes(path.string(), c.bytes);
    std::string fault = "unset";
    EXPECT_EQ(ReadProxyFile(path.string(), fault), c.proxy) << c.bytes;
    EXPECT_EQ(fault, c.fault) << c.bytes;
  }
  std::filesystem::remove(path);
}

}  // namespace
