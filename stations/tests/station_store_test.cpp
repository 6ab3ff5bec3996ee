/*
 * Tests the station store's helpers without touching real program folders, except for one scratch
 * station file. The helpers covered are: scanning a folder's file names into a count and
 * per-station logo extensions, telling from the numbers in the names whether any station lies past
 * kMaxStations, the tile-extension rule, reading and writing station files and their paths,
 * reading UTF-8-marked station files, and taking names from catalogue lines. Most tests run a
 * table of cases through one function.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/exceptions.h"
#include "stations/station_store.h"

namespace {

// Text as UTF-8 bytes (the sources' other literals are Windows-1251).
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(StationStore, FolderScanCountsEntriesAndRecordsLogoExtensions) {
  // Each case holds the file names handed to the scan, the count it must return (1 for an empty
  // list), and the stations whose recorded logo extension is checked, with "" meaning none was
  // recorded.
  struct Case {
    std::vector<std::string> names;
    int count;
    std::vector<std::pair<int, std::string>> logos;
  };
  const Case cases[] = {
      {{"play1.txt", "1.jpg", "play2.txt", "2.png"}, 3, {{1, ".jpg"}, {2, ".png"}}},
      // A stray name beginning with "p" is counted but not parsed: station 3 has no logo.
      {{"play1.txt", "1.jpg", "play2.txt", "2.png", "photo.jpg"}, 4, {{1, ".jpg"}, {3, ""}}},
      // Recorded as found; the tile rule decides it gets no tile.
      {{"play5.txt", "5.JPG"}, 2, {{5, ".JPG"}}},
      {{}, 1, {}},
      // The files the system makes in a folder of pictures are not stations, nor counted.
      {{"play1.txt", "Thumbs.db", "1.jpg", "desktop.ini", "thumbs.db", "DESKTOP.INI"}, 2, {{1, ".jpg"}}},
      // Nor are the temporary files of writes killed midway.
      {{"play1.txt", "play1.txt.new", "1.jpg", "1.png.new"}, 2, {{1, ".jpg"}}},
      // Numbers outside the table are counted and skipped, never written out of bounds.
      {{"0.jpg", "1001.png", "-3.gif", "play1.txt", "1.gif"}, 4, {{1, ".gif"}, {1000, ""}}},
  };
  // A fresh table for each case, so no extension recorded by one case can leak into the next.
  for (const Case& c : cases) {
    TLogoExtensions logos;
    EXPECT_EQ(ScanStationNames(c.names, logos), c.count) << c.names.size();
    for (const auto& [station, extension] : c.logos) EXPECT_EQ(logos[station], extension);
  }
}

// A stray name that does not parse as a number throws EConvertError with the conversion's message.
// Whatever the scan recorded before that name, here station 1's ".jpg", stays in the table.
TEST(StationStore, StrayNameThatIsNotANumberStopsTheScan) {
  TLogoExtensions logos;
  try {
    ScanStationNames({"play1.txt", "1.jpg", "readme"}, logos);
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'readme' — неверное целое число");
  }
  EXPECT_EQ(logos[1], ".jpg");
}

// The full folder has kMaxStations entries of each kind, so counting entries would make the folder
// with an extra "7.png" look overfull. Only a number in a name can put a station past the limit.
// As the cases state it, 1000 is within the limit, 1001 is past it, and leading zeros are dropped
// before comparing. Names ending in ".new" and names that are no station's are ignored, even when
// their digits are past the limit.
TEST(StationStore, AStationPastTheLimitIsToldByTheNumbersInTheNamesNotByTheirCount) {
  std::vector<std::string> full;
  for (int N = 1; N <= kMaxStations; ++N) {
    full.push_back("play" + std::to_string(N) + ".txt");
    full.push_back(std::to_string(N) + ".jpg");
  }
  std::vector<std::string> oldLogoBeside = full;
  oldLogoBeside.push_back("7.png");
  const struct {
    const char* what;
    std::vector<std::string> names;
    bool past;
  } cases[] = {
      {"a full folder", full, false},
      {"an old logo beside a new one", oldLogoBeside, false},
      {"a logo past the limit", {"play1.txt", "1.jpg", "1001.png"}, true},
      {"a station file past the limit", {"play1001.txt"}, true},
      {"a number too long for an int", {"99999999999999999999.gif"}, true},
      {"leading zeros", {"0001000.jpg", "play01000.txt"}, false},
      {"leading zeros past the limit", {"0001001.jpg"}, true},
      {"names that are no station's", {"photo2000.jpg", "Thumbs.db", "desktop.ini"}, false},
      {"a write killed midway past the limit", {"play1001.txt.new", "1001.jpg.new"}, false},
  };
  for (const auto& [what, names, past] : cases)
    EXPECT_EQ(NamesStationPastLimit(names), past) << what;
}

// The check is exact and case-sensitive, so a ".JPG" that the scan records still makes no tile.
TEST(StationStore, OnlyLowerCaseLogoExtensionsMakeTiles) {
  EXPECT_TRUE(IsTileExtension(".jpg"));
  EXPECT_TRUE(IsTileExtension(".gif"));
  EXPECT_TRUE(IsTileExtension(".png"));
  EXPECT_FALSE(IsTileExtension(".JPG"));
  EXPECT_FALSE(IsTileExtension(".jpeg"));
  EXPECT_FALSE(IsTileExtension(""));
}

// A two-line file gets Mode "0", and a third line is taken as the mode as it stands. Paths join
// the program folder, which ends in a backslash, with "Stations\" and either play<N>.txt or <N>
// plus the logo's extension.
TEST(StationStore, StationFileLinesAndMode) {
  TStationFile two = ParseStationFile({"http://radio/a", "Радио А"});
  EXPECT_EQ(two.Url, "http://radio/a");
  EXPECT_EQ(two.Name, "Радио А");
  EXPECT_EQ(two.Mode, "0");
  EXPECT_EQ(ParseStationFile({"u", "n", "1"}).Mode, "1");
  EXPECT_EQ(FormatStationFile({"u", "n", "1"}), (std::vector<std::string>{"u", "n", "1"}));
  EXPECT_EQ(StationFilePath("C:\\P\\", 12), "C:\\P\\Stations\\play12.txt");
  EXPECT_EQ(StationLogoPath("C:\\P\\", 3, ".png"), "C:\\P\\Stations\\3.png");
}

// A file starting with the UTF-8 mark EF BB BF is decoded from UTF-8, and the expected literals
// are Windows-1251. Lines may end in CRLF or LF, and a file holding only the mark gives empty
// fields and Mode "0". Unmarked bytes come back unchanged, so the unmarked UTF-8 name reads as its
// raw bytes.
TEST(StationStore, AStationFileMarkedAsUtf8IsReadAsUtf8) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    std::string bytes;
    std::string url, name, mode;
  };
  const Case cases[] = {
      {mark + "http://radio/a\r\n" + Utf8(u8"Радио Ёлка") + "\r\n1\r\n", "http://radio/a",
       "Радио Ёлка", "1"},
      {mark + "http://radio/b\n" + Utf8(u8"Би-би") + "\n", "http://radio/b", "Би-би", "0"},
      {mark, "", "", "0"},
      // Unmarked bytes are Windows-1251 as they stand, even where they would read as UTF-8.
      {"http://radio/c\r\nРадио\r\n0\r\n", "http://radio/c", "Радио", "0"},
      {"http://radio/d\r\n" + Utf8(u8"Поп") + "\r\n", "http://radio/d", Utf8(u8"Поп"), "0"},
  };
  const std::filesystem::path path = std::filesystem::absolute("play1.txt");
  for (const Case& c : cases) {
    // Each case overwrites the same file in binary mode, so the bytes on disk are exactly the
    // case's bytes.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const TStationFile station = ReadStationFile(path.string());
    EXPECT_EQ(station.Url, c.url) << c.bytes;
    EXPECT_EQ(station.Name, c.name) << c.bytes;
    EXPECT_EQ(station.Mode, c.mode) << c.bytes;
  }
  std::filesystem::remove(path);
  // Once the file is removed, reading it throws EInOutError rather than giving an empty station.
  EXPECT_THROW(ReadStationFile(path.string()), EInOutError);
}

TEST(StationStore, CatalogueLineNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"1|Радио Рок|http://x|Москва", "Радио Рок"},
      {"a#b|name|rest", "b#name"},
      {"|Только имя|", "Только имя"},
      {"no bars at all", ""},
      {"one|bar", ""},
  };
  // A line with fewer than two bars gives an empty name.
  for (const auto& [line, name] : cases) EXPECT_EQ(CatalogueStationName(line), name) << line;
}

}  // namespace
