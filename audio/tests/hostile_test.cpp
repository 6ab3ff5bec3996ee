// Forged streams, as a station's server may send them, fed to a stream in small pieces as the
// network delivers them: what each costs stays bounded, and the sound around the forged part
// plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "audio/channel.h"
#include "audio/decoder.h"
#include "audio/icy_parser.h"
#include "audio/tests/support.h"
#include "tests/support/paths.h"

namespace {

using audio::StreamFormat;

constexpr std::size_t kSecond = 8000;  // bytes of the looped fixture (64 kbit/s) a second
constexpr std::size_t kDefaultBuffer = 5000 * 128 / 8;  // 5 s at the assumed 128 kbit/s
constexpr std::size_t kSlack = 64 * 1024;  // a piece, a decode step, a frame or two

std::string loop(std::size_t size) { return efir::test::loopedStreamBytes(size); }

// An ID3v2 tag's header stating the most a tag can (256 MB), followed by none of it.
const std::string kHugeTagHeader = std::string("ID3\x04\x00\x00\x7F\x7F\x7F\x7F", 10);

// The audio with a metadata block after every `interval` bytes, each the title `title(i)`.
std::string icyWire(const std::string& audio, std::size_t interval, const std::function<std::string(int)>& title) {
  std::string wire;
  for (std::size_t at = 0, i = 0; at < audio.size(); at += interval, ++i) {
    wire += audio.substr(at, interval);
    std::string text = title(static_cast<int>(i));
    std::size_t units = (text.size() + 15) / 16;
    wire += static_cast<char>(units);
    wire += text + std::string(units * 16 - text.size(), '\0');
  }
  return wire;
}

// The WMA fixture with one field of its wave format (after the stream properties' 78 bytes)
// set to `value`.
std::string wmaWithFormatField(std::size_t field, std::uint16_t value) {
  std::string wma = efir::test::fixtureBytes("tone.wma");
  const std::string streamProperties("\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65", 16);
  std::size_t at = wma.find(streamProperties);
  if (at == std::string::npos) return {};
  wma[at + 78 + field] = static_cast<char>(value & 0xFF);
  wma[at + 78 + field + 1] = static_cast<char>(value >> 8);
  return wma;
}

struct Outcome {
  std::size_t mostHeld = 0;  // the most the stream held after any piece
  std::size_t frames = 0;    // played
  double lastLevel = 0;      // of the last block played, left side
  bool refused = false;
  std::string title;
};

// Feeds the wire as the download does: split into audio and titles, in pieces, rendering as
// the mixer does whenever the stream holds all it wants; then renders what is left.
Outcome play(const std::string& header, const std::string& wire, std::size_t interval, std::size_t piece,
             audio::StreamFormats formats) {
  audio::ChannelSetup setup;
  setup.prebufferPercent = 0;
  setup.formats = formats;
  auto stream = std::make_shared<audio::Channel>(setup);
  audio::Receiver& download = *stream;
  download.headers({"ICY 200 OK", header});
  stream->play();
  Outcome outcome;
  std::vector<float> block(2 * 4096);
  auto render = [&] {
    while (std::size_t n = stream->render(block.data(), 4096)) {
      outcome.frames += n;
      double sum = 0;
      for (std::size_t i = 0; i < n; ++i) sum += double(block[i * 2]) * block[i * 2];
      outcome.lastLevel = std::sqrt(sum / double(n));
    }
  };
  audio::IcySplitter split(interval);
  auto bytes = reinterpret_cast<const std::uint8_t*>(wire.data());
  for (std::size_t at = 0; at < wire.size() && !download.cancelled(); at += piece) {
    split.feed(bytes + at, std::min(piece, wire.size() - at),
               [&](const std::uint8_t* data, std::size_t size) { download.audio(data, size); },
               [&](std::string text) { download.meta(std::move(text)); });
    outcome.mostHeld = std::max(outcome.mostHeld, stream->heldBytes());
    if (!download.wantsMore()) render();
  }
  render();
  outcome.refused = download.cancelled();
  const char* title = stream->tags(audio::TagMeta);
  outcome.title = title ? title : "";
  stream->free();
  return outcome;
}

double seconds(std::size_t frames) { return double(frames) / 44100; }

TEST(HostileStream, CostsWhatTheSoundNeedsAndPlaysTheSoundAroundTheForgedPart) {
  const audio::StreamFormats mp3 = audio::formatBit(StreamFormat::Mp3);
  const audio::StreamFormats wma = mp3 | audio::formatBit(StreamFormat::Wma);
  const std::string titled = "StreamTitle='Artist - Song';";
  auto sameTitle = [&](int) { return titled; };
  // A station that changes its title at every block, each as long as a block can carry.
  auto newTitles = [](int i) {
    std::string text = "StreamTitle='" + std::to_string(i) + "';";
    return text + std::string(4080 - text.size(), ' ');
  };
  const std::size_t turn = efir::test::fixtureBytes("stream.mp3").size();  // whole frames: where a tag may start
  const std::size_t kTagBound = audio::kMostHeldInput + kDefaultBuffer + kSlack;
  struct Case {
    const char* name;
    std::string header;
    std::string wire;
    std::size_t interval;
    audio::StreamFormats formats;
    std::size_t mostHeld;
    double leastSeconds, mostSeconds;  // played
    std::string lastTitle;             // empty: not looked at
  } cases[] = {
      {"a plain stream", "icy-br: 64", icyWire(loop(30 * kSecond), 4000, sameTitle), 4000, mp3,
       5000 * 64 / 8 + kSlack, 29, 31, titled},
      {"a bit rate of 2^32 - 1", "icy-br: 4294967295", icyWire(loop(30 * kSecond), 4000, sameTitle), 4000, mp3,
       kDefaultBuffer + kSlack, 29, 31, titled},
      {"a bit rate of -1", "icy-br: -1", loop(30 * kSecond), 0, mp3, kDefaultBuffer + kSlack, 29, 31, ""},
      {"a bit rate beyond any number", "icy-br: 99999999999999999999999", loop(30 * kSecond), 0, mp3,
       kDefaultBuffer + kSlack, 29, 31, ""},
      // The tag's header holds the library until the bound, then what follows it plays.
      {"a tag stating 256 MB after 4 s", "icy-br: 64",
       loop(4 * turn) + kHugeTagHeader + loop(audio::kMostHeldInput + 40 * kSecond), 0, mp3, kTagBound, 4 + 30,
       4 + 45, ""},
      {"a tag stating 256 MB at the start", "icy-br: 64", kHugeTagHeader + loop(200 * kSecond), 0, mp3,
       64 * 1024 + kSlack, 0, 0, ""},
      {"a new 4 KB title at every block", "icy-br: 64", icyWire(loop(100 * 4000), 4000, newTitles), 4000, mp3,
       5000 * 64 / 8 + 16 * 4096 + kSlack, 49, 51, newTitles(99)},
      {"32 KB of junk before the first frame", "icy-br: 64", std::string(32 * 1024, '\xFF') + loop(10 * kSecond), 0,
       mp3, 64 * 1024 + kSlack, 9, 11, ""},
      // Without the download's end the last packets stay held, as the header's block size says.
      {"WMA", "", efir::test::fixtureBytes("tone.wma"), 0, wma, 1 << 20, 3, 4.5, ""},
      // Every two bytes would decode into a frame: minutes of sound out of the 4 s.
      {"WMA with its block size forged to 2", "", wmaWithFormatField(12, 2), 0, wma, 1 << 20, 0, 2 * 4 + 1, ""},
  };
  for (std::size_t piece : {7u, 4096u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(piece));
      Outcome got = play(c.header, c.wire, c.interval, piece, c.formats);
      EXPECT_LE(got.mostHeld, c.mostHeld);
      EXPECT_GE(seconds(got.frames), c.leastSeconds);
      EXPECT_LE(seconds(got.frames), c.mostSeconds);
      EXPECT_EQ(got.refused, c.mostSeconds == 0);
      if (c.leastSeconds > 0) {
        EXPECT_GT(got.lastLevel, 0.1);  // the tone, to the end
      }
      if (!c.lastTitle.empty()) {
        EXPECT_EQ(got.title, c.lastTitle);
      }
    }
  }
}

// A stream whose data keeps coming while its decoder makes no sound of it ends its download
// once it has been silent for the time-out, as a silent line does; a stopped one waits.
TEST(HostileStream, AStreamThatPlaysNoSoundForTheTimeOutEnds) {
  for (bool playing : {true, false}) {
    SCOPED_TRACE(playing ? "playing" : "stopped");
    audio::ChannelSetup setup;
    setup.prebufferPercent = 0;
    setup.net.timeoutMs = 300;
    auto stream = std::make_shared<audio::Channel>(setup);
    audio::Receiver& download = *stream;
    download.headers({"ICY 200 OK", "icy-br: 64"});
    const std::string sound = loop(kSecond);
    download.audio(reinterpret_cast<const std::uint8_t*>(sound.data()), sound.size());
    if (playing) stream->play();
    std::vector<float> block(2 * 1024);
    std::size_t played = 0;
    while (std::size_t n = stream->render(block.data(), 1024)) played += n;
    EXPECT_EQ(played > 0, playing);
    EXPECT_FALSE(download.cancelled());
    // Zeros: no frame in them, and they keep coming.
    const std::vector<std::uint8_t> zeros(400, 0);
    const bool ended = efir::test::waitUntil([&] {
      download.audio(zeros.data(), zeros.size());
      stream->render(block.data(), 1024);
      return download.cancelled();
    }, playing ? 20000 : 1000);
    EXPECT_EQ(ended, playing);
    stream->free();
  }
}

}  // namespace
