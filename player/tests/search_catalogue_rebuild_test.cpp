// The catalogue rebuild: the station blocks read from the portal's page, the station folder
// rebuilt from a canned page and its logos on the loopback server, and pages that must leave
// the folder alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "grid/control/data_grid.h"
#include "player/tests/player_fixture.h"
#include "player/windows/catalogue_rebuild.h"
#include "player/windows/main_window.h"
#include "tests/support/paths.h"

namespace {

using player_test::PlayerTest;
using player_test::ReadLines;

// The expected results show the shape of ids: the block linking kPlaylist + "=101" yields the id
// "=101".
const std::string kPlaylist = std::string(kPlaylistHost) + "/playlist/radio.m3u?station";

// One station block: three nested divs, then a link around an image whose alt text is the
// station's name.
std::string Block(const std::string& link, const std::string& logo, const std::string& name) {
  return "<div class=\"station\"><div class=\"card\"><div class=\"logo\"><a href=\"" + link +
         "\"><img src=\"" + logo + "\" alt=\"" + name + "\"></a></div></div></div>\n";
}

// The portal's home page: a station in the menu and one in the footer, which are not the
// catalogue, and between them the catalogue with a block that links elsewhere.
const std::string kPage =
    "<html><body><div id=\"menu\">" + Block(kPlaylist + "=900", "/logos/a.png", "Меню") +
    "</div><h3>Радиостанции</h3>\n" +
    Block(kPlaylist + "=101", "/logos/a.png", "&laquo;Утро&raquo; FM") +
    Block(kPlaylist + "=102", "/logos/b.jpg", "Rad&#1110;o Ночь") +
    Block("http://elsewhere.example/listen?station=5", "/logos/x.png", "Чужая") +
    Block(kPlaylist + "=103", "/logos/c.gif", "Гиф") +
    Block(kPlaylist + "=104", "/logos/empty.png", "Пустое лого") +
    "<div id=\"footer\">" + Block(kPlaylist + "=901", "/logos/a.png", "Подвал") +
    "</div></body></html>";

TEST(CatalogueHtml, TakesTheStationBlocksOfThePortalsPlaylists) {
  // The names keep their entities, the foreign link's block is dropped, and the menu's block lies
  // before the "<h3>" cut.
  const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
      {"=101", "/logos/a.png", "&laquo;Утро&raquo; FM"},
      {"=102", "/logos/b.jpg", "Rad&#1110;o Ночь"},
      {"=103", "/logos/c.gif", "Гиф"},
      {"=104", "/logos/empty.png", "Пустое лого"}};
  // The blocks as they stand, and with a last block the page cuts short.
  const std::string part = kPage.substr(kPage.find("<h3>"));
  // Both texts give the same result: the block cut short at the end adds no entry.
  for (const std::string& html : {part, part + "<div class=\"station\"><a href=\"" + kPlaylist +
                                             "=105\"><img src=\"/d.png\" alt=\"Обрыв\">"}) {
    std::vector<std::tuple<std::string, std::string, std::string>> found;
    for (const TCatalogueEntry& e : ParseCatalogueHtml(html)) found.push_back({e.Id, e.Logo, e.Name});
    // The footer's block is the caller's to cut off; here it is still part of the text.
    ASSERT_EQ(found.size(), expected.size() + 1);
    // Drops the footer's block, the last one in the text.
    found.pop_back();
    EXPECT_EQ(found, expected);
  }
  EXPECT_TRUE(ParseCatalogueHtml("").empty());
  // A station div with no link in it gives no entry.
  EXPECT_TRUE(ParseCatalogueHtml("<div class=\"station\"></div></div></div>").empty());

  EXPECT_EQ(CleanStationName("&laquo;Утро&raquo; FM"), "Утро FM");
  // Named quote entities are dropped and the numeric entity becomes "i".
  EXPECT_EQ(CleanStationName("Rad&#1110;o &#1110;&#1110;"), "Radio ii");
}

class CatalogueRebuild : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The site's folder is named after the test's temporary folder, so every run gets a folder of
    // its own under the loopback server's root.
    site_ = std::filesystem::path(efir::test::fixturePath("www")) / ("portal-" + folder_.path().filename().string());
    // Clears anything left there by an earlier run.
    std::filesystem::remove_all(site_);
    std::filesystem::create_directories(site_ / "logos");
    const std::filesystem::path logos = efir::test::sourceDir() + "/assets/program/Stations";
    // Real logos from the program's assets, renamed to the paths that kPage links.
    std::filesystem::copy_file(logos / "1.png", site_ / "logos" / "a.png");
    std::filesystem::copy_file(logos / "2.jpg", site_ / "logos" / "b.jpg");
    std::filesystem::copy_file(logos / "3.gif", site_ / "logos" / "c.gif");
    // A zero-byte logo, which the rebuild must still list.
    std::ofstream(site_ / "logos" / "empty.png", std::ios::binary);
    // The portal points at the loopback site before Start, so the player rebuilds from it.
    SetCataloguePortalForTests(efir::test::httpUrl(site_.filename().string()));
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
  }
  void TearDown() override {
    // Reset before the base TearDown, so the next test starts with no portal set.
    SetCataloguePortalForTests("");
    PlayerTest::TearDown();
    std::error_code ignored;
    // With an error_code, a folder that cannot be removed does not throw during teardown.
    std::filesystem::remove_all(site_, ignored);
  }

  // The portal's home page, sent as UTF-8.
  void Serve(const std::string& page) {
    // Binary, so the converted bytes are written exactly as they are.
    std::ofstream(site_ / "index.html", std::ios::binary) << efir::text::ansiToUtf8(page);
  }

  std::set<std::string> StationFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "Stations"))
      names.insert(entry.path().filename().string());
    return names;
  }

  std::filesystem::path site_;
};

TEST_F(CatalogueRebuild, ReplacesTheStationFolderWithThePortalsStationsAndLogos) {
  Serve(kPage);
  Form1->Button1->Click();

  // The four stations are numbered 1 to 4 in page order. Each logo takes its station's number; the
  // empty logo is kept as 4.txt.
  EXPECT_EQ(StationFiles(), (std::set<std::string>{"play1.txt", "play2.txt", "play3.txt",
                                                   "play4.txt", "1.png", "2.jpg", "3.gif",
                                                   "4.txt"}));
  const std::string stations = folder_.name() + "Stations\\";
  // Line one is the playlist link, line two the cleaned name.
  EXPECT_EQ(ReadLines(stations + "play1.txt"),
            (std::vector<std::string>{kPlaylist + "=101", "Утро FM"}));
  EXPECT_EQ(ReadLines(stations + "play2.txt"),
            (std::vector<std::string>{kPlaylist + "=102", "Radio Ночь"}));
  EXPECT_EQ(ReadLines(stations + "play4.txt"),
            (std::vector<std::string>{kPlaylist + "=104", "Пустое лого"}));
  // The logos are whole copies of what the portal holds.
  EXPECT_EQ(std::filesystem::file_size(folder_.path() / "Stations" / "2.jpg"),
            std::filesystem::file_size(site_ / "logos" / "b.jpg"));

  EXPECT_EQ(Player.StationCount(), 5);
  // The empty logo's station is recorded with ".txt".
  for (const auto& [n, extension] :
       {std::pair{1, ".png"}, {2, ".jpg"}, {3, ".gif"}, {4, ".txt"}})
    EXPECT_EQ(Player.LogoExtension(n), extension) << n;
  // The tiles show the three stations with a logo; the empty logo is listed to fetch again.
  TDataGrid* tiles = Form1->DataGrid1;
  ASSERT_EQ(tiles->RowCount(), 1);
  for (int column = 0; column < 3; ++column)
    EXPECT_NE(tiles->GetCell(column, 0)->CellObject, nullptr) << column;
  // The fourth station, whose logo is empty, has no tile picture.
  EXPECT_EQ(tiles->GetCell(3, 0)->CellObject, nullptr);
  const std::string portal = CataloguePortal();
  EXPECT_EQ(Form1->Memo1->Lines().Count(), 5);
  // The empty logo's full address on the portal is the last memo line, to be fetched again.
  EXPECT_EQ(Form1->Memo1->Lines()[4], portal + "/logos/empty.png");
  EXPECT_TRUE(shown.empty());
}

TEST_F(CatalogueRebuild, APageWithoutStationsLeavesTheFolderAndTilesAsTheyWere) {
  // The folder as Start left it, for comparison after each refused page.
  const std::set<std::string> before = StationFiles();
  const std::string catalogue = kPage.substr(kPage.find("<h3>"));
  const std::tuple<std::string, std::string> pages[] = {
      {"no page", ""},
      {"no catalogue heading", "<html><body>" + Block(kPlaylist + "=1", "/a.png", "A") + "</body>"},
      {"no footer", kPage.substr(0, kPage.find("<div id=\"footer\">"))},
      {"blocks cut short", "<h3>Радиостанции</h3>" + efir::ReplaceAll(catalogue, "</div></div></div>", "</div>")},
      {"only foreign links", "<h3>Радиостанции</h3>" +
                                 Block("http://elsewhere.example/?station=1", "/a.png", "A") +
                                 "<div id=\"footer\"></div>"}};
  for (const auto& [what, page] : pages) {
    SCOPED_TRACE(what);
    // Removed first, so that the "no page" case serves no index at all.
    std::filesystem::remove(site_ / "index.html");
    if (!page.empty()) Serve(page);
    try {
      // The handler is called directly, so its exception reaches the test.
      Form1->Button1->OnClick(Form1);
      ADD_FAILURE() << "nothing reported";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "На странице портала нет ни одной радиостанции");
    }
    // The folder, the two tile rows and the eight stations stay as they were at the start.
    EXPECT_EQ(StationFiles(), before);
    EXPECT_EQ(Form1->DataGrid1->RowCount(), 2);
    EXPECT_EQ(Player.StationCount(), 8);
  }
}

}  // namespace
