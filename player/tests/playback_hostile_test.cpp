// Forged streams from the loopback station played by the player: its resident memory stays
// within a few megabytes of a plain stream's, however much the station sends, and the stream
// goes on being decoded.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include "audio/audio.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/streams/shared_audio.h"
#include "player/streams/stream_thread.h"
#include "player/tests/playback_fixture.h"

namespace {

using playback_test::PlaybackTest;
using playback_test::ToneUrl;

constexpr std::uint64_t kSent = 6 << 20;        // audio bytes each stream is played for
constexpr std::size_t kFewMegabytes = 5 << 20;  // the tag bound (2 MiB) and the heap's moods

std::size_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

class PlayerHostile : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    // Hundreds of seconds of sound a stream: heard in the audio library's own tests, not
    // written here.
    SetEnvironmentVariableA("EFIR_AUDIO_WAV", "NUL");
    UnpacedSound();
  }

  // Plays station `n` until the server has sent kSent audio bytes; how much of them the stream
  // has decoded.
  std::uint64_t PlayThrough(int n) {
    const DWORD previous = SharedAudio.ChannelHandle;
    SelectStation(n);
    std::uint64_t decoded = 0;
    WaitFor(
        [&] {
          DWORD channel = SharedAudio.ChannelHandle;
          if (!channel || channel == previous) return false;
          decoded = BASS_StreamGetFilePosition(channel, audio::PositionCurrent);
          std::uint64_t downloaded = BASS_StreamGetFilePosition(channel, audio::PositionDownload);
          return downloaded != ~std::uint64_t{0} && downloaded >= kSent;
        },
        120000);
    return decoded;
  }
};

TEST_F(PlayerHostile, ForgedStreamsHoldTheMemoryOfAPlainOne) {
  // Two thousand times real time: minutes of a station in a fraction of a second.
  const char* const paths[] = {"live.mp3", "hostile/bitrate.mp3", "hostile/tag.mp3", "hostile/titles.mp3"};
  std::vector<playback_test::Station> stations;
  for (const char* path : paths) stations.push_back({ToneUrl(std::string(path) + "?speed=2000"), path});
  StartPlayer(stations);
  // A full network buffer holds the download back until the sound has taken some of it, and
  // the download looks again a poll later: with the one second the tests play with, the
  // megabytes came a second of sound, and a poll's wait, at a time. Half a minute's buffer is a
  // few hundred KB (a forged rate's twice the plain one's), well inside the margin below.
  Player.SetBufferMs(30000);
  ApplyNetConfig();

  ASSERT_GE(PlayThrough(1), kSent / 2) << paths[0];
  const std::size_t plain = ResidentBytes();
  for (int n = 2; n <= 4; ++n) {
    std::uint64_t decoded = PlayThrough(n);
    EXPECT_LE(ResidentBytes(), plain + kFewMegabytes)
        << paths[n - 1] << ": " << (ResidentBytes() - plain) / 1024 << " KB above the plain stream";
    // The tag's header holds up to its bound of what follows, then the rest decodes.
    EXPECT_GE(decoded, kSent / 4) << paths[n - 1];
  }
  EndPlayer();
}

}  // namespace
