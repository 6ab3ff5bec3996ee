// The ICY metadata splitter, header lines and playlists, on bytes made here.
#include <gtest/gtest.h>

#include "audio/icy_parser.h"
#include "audio/playlist.h"

namespace {

using audio::IcySplitter;

// The length byte counts 16-byte units, and the text is padded with NULs to fill them:
// "StreamTitle='One';" has 18 bytes, giving 2 units and 14 NULs, 33 bytes in all.
std::string metaBlock(const std::string& text) {
  std::size_t units = (text.size() + 15) / 16;
  std::string block(1, static_cast<char>(units));
  return block + text + std::string(units * 16 - text.size(), '\0');
}

TEST(IcySplitter, SeparatesAudioAndTitlesWhateverThePieces) {
  // Interval 5: audio, a title, audio, an empty block, audio, a title with bytes >= 0x80.
  const std::string title1 = "StreamTitle='One';", title2 = "StreamTitle='\xC0\xE1';";
  // With interval 5, a length byte follows every 5 audio bytes; the lone '\0' is an empty block,
  // which must give no title, and the closing "dd" is shorter than an interval.
  const std::string wire = "aaaaa" + metaBlock(title1) + "bbbbb" + std::string(1, '\0') + "ccccc" +
                           metaBlock(title2) + "dd";
  // A piece of 1 splits every length byte and title apart from its neighbours, 7 and 16 cut across
  // blocks, and 1000 feeds the whole wire in one call.
  for (std::size_t piece : {1u, 2u, 7u, 16u, 1000u}) {
    IcySplitter split(5);
    std::string audio;
    std::vector<std::string> titles;
    for (std::size_t at = 0; at < wire.size(); at += piece) {
      std::string part = wire.substr(at, piece);
      split.feed(reinterpret_cast<const std::uint8_t*>(part.data()), part.size(),
                 [&](const std::uint8_t* d, std::size_t n) { audio.append(reinterpret_cast<const char*>(d), n); },
                 [&](std::string t) { titles.push_back(t); });
    }
    EXPECT_EQ(audio, "aaaaabbbbbcccccdd") << piece;
    // The titles come back without their NUL padding, and the bytes at or above 0x80 are kept as
    // they are.
    EXPECT_EQ(titles, (std::vector<std::string>{title1, title2})) << piece;
  }
}

TEST(IcySplitter, WithoutAnIntervalEverythingIsAudio) {
  // Interval 0 means no metadata, so a leading byte of 3 that would read as a block's length stays
  // audio.
  IcySplitter split(0);
  std::string audio;
  const std::string wire = std::string("\x03StreamTitle", 12);
  split.feed(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size(),
             [&](const std::uint8_t* d, std::size_t n) { audio.append(reinterpret_cast<const char*>(d), n); },
             [&](std::string) { ADD_FAILURE(); });
  EXPECT_EQ(audio, wire);
}

TEST(HeaderValue, MatchesTheNameInAnyCaseAndTrimsTheValue) {
  // The name matches in any case, the value loses its spaces and '\r', a longer name is no match,
  // and a line without a colon gives nothing.
  EXPECT_EQ(audio::headerValue("icy-metaint: 8192", "icy-metaint"), "8192");
  EXPECT_EQ(audio::headerValue("ICY-MetaInt:16000  \r", "icy-metaint"), "16000");
  EXPECT_EQ(audio::headerValue("icy-metaintx: 1", "icy-metaint"), std::nullopt);
  EXPECT_EQ(audio::headerValue("Content-Type audio/mpeg", "Content-Type"), std::nullopt);
}

TEST(Playlist, ListsTheStreamAddressesOfPlsAndM3u) {
  // Only the FileN lines are kept, in order; the Title, Length and other lines are skipped.
  const char* pls =
      "[playlist]\r\nNumberOfEntries=2\r\nFile1=http://a.example/1\r\nTitle1=One\r\n"
      "File2=https://b.example:8000/live\r\nLength1=-1\r\nVersion=2\r\n";
  EXPECT_EQ(audio::playlistEntries(pls),
            (std::vector<std::string>{"http://a.example/1", "https://b.example:8000/live"}));
  // Comments, blank lines and a relative name are skipped; the scheme matches in any case, and the
  // address keeps its case.
  const char* m3u = "#EXTM3U\n#EXTINF:-1,Radio\nhttp://a.example/stream.mp3\n\nrelative.mp3\nHTTP://C.EXAMPLE/x\n";
  EXPECT_EQ(audio::playlistEntries(m3u),
            (std::vector<std::string>{"http://a.example/stream.mp3", "HTTP://C.EXAMPLE/x"}));
  // Saved by a Windows editor as UTF-8, a list begins with the byte order mark.
  EXPECT_EQ(audio::playlistEntries("\xEF\xBB\xBFhttp://a.example/1\r\n"),
            (std::vector<std::string>{"http://a.example/1"}));
}

// The content type, the address's extension (even with a query, in any case) or the start of the
// body, with or without a byte order mark, can each mark a playlist; an audio type overrides a
// .m3u address.
TEST(Playlist, IsRecognisedByTypeAddressOrContent) {
  struct Case {
    const char* url;
    const char* type;
    const char* body;
    bool playlist;
  } cases[] = {
      {"http://h/listen", "audio/x-scpls", "", true},
      {"http://h/listen", "audio/x-mpegurl; charset=utf-8", "", true},
      {"http://h/playlist/radio.m3u?station=5", "", "", true},
      {"http://h/radio.PLS", "text/plain", "", true},
      {"http://h/listen", "text/plain", "[playlist]\nFile1=http://x/", true},
      {"http://h/listen", "", "#EXTM3U\n", true},
      {"http://h/listen", "", "\xEF\xBB\xBF#EXTM3U\n", true},
      {"http://h/listen", "text/plain", "\xEF\xBB\xBF[playlist]\r\n", true},
      {"http://h/radio.m3u", "audio/mpeg", "", false},  // the server knows better
      {"http://h/live", "audio/mpeg", "\xFF\xFB", false},
  };
  for (const Case& c : cases) EXPECT_EQ(audio::isPlaylist(c.url, c.type, c.body), c.playlist) << c.url << " " << c.type;
}

}  // namespace
