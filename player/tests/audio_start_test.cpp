// The audio library's start beside the window thread: begun before the windows are made, the
// player plays as when the main window starts the library itself, and a sound output that
// cannot be opened still ends the program at start-up, either way.
#include <gtest/gtest.h>

#include "player/streams/audio_start.h"
#include "player/tests/playback_fixture.h"

namespace {

using playback_test::PlaybackTest;
using playback_test::ToneUrl;
using player_test::PlayerTest;

using AudioStart = PlaybackTest;

TEST_F(AudioStart, BegunBeforeTheWindowsThePlayerPlays) {
  BeginAudioStart();
  StartPlayer({{ToneUrl("live.mp3"), "Тест"}});
  SelectStation(1);
  ASSERT_TRUE(WaitFor([&] { return HasTitle(); }));
  efir::test::pumpFor(1000);
  EXPECT_GT(EndPlayer().Seconds(), 0.3);
}

using AudioStartFailure = PlayerTest;

TEST_F(AudioStartFailure, AnOutputThatCannotOpenEndsTheProgramAtStart) {
  // A sound file in a folder that does not exist cannot be opened.
  SetEnvironmentVariableA("EFIR_AUDIO_WAV", folder_.file("missing\\output.wav").c_str());
  for (const bool begunEarly : {true, false}) {
    if (begunEarly) BeginAudioStart();
    Start();
    EXPECT_TRUE(Application.Terminated()) << begunEarly;
    EXPECT_EQ(Form1->RxLabel7->Caption(), "Нет сигнала") << begunEarly;
    RunToEnd();
  }
  SetEnvironmentVariableA("EFIR_AUDIO_WAV", nullptr);
}

}  // namespace
