/*
 * Tests a player that makes its underlying control only when first needed, through a factory it is
 * given. Each test builds a LazyOverFake, whose factory counts the controls made and keeps the
 * last fake, whose Calls() log shows what reached it. The tests check that volume and stop before
 * an address make nothing, that questions do make a control, that status changes are passed on,
 * and that a failed make throws and is tried again.
 */
#include "mediaplayer/lazy_media_player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "mediaplayer/fake_media_player.h"

namespace {

// A lazy player over fakes; `made` counts the controls made, `control` is the last one.
struct LazyOverFake {
  int made = 0;
  efir::FakeMediaPlayer* control = nullptr;
  bool failing = false;
  // Throws before counting, so `made` counts only controls actually returned.
  efir::LazyMediaPlayer player{[this]() -> std::unique_ptr<efir::IMediaPlayer> {
    if (failing) throw std::runtime_error("no control");
    ++made;
    auto fake = std::make_unique<efir::FakeMediaPlayer>();
    control = fake.get();
    return fake;
  }};
};

TEST(LazyMediaPlayer, IsMadeByTheFirstAddressWithTheVolumeSetBefore) {
  LazyOverFake lazy;
  lazy.player.Stop();
  lazy.player.SetVolume(40);
  lazy.player.SetVolume(30);
  EXPECT_EQ(lazy.player.Volume(), 30);
  EXPECT_EQ(lazy.made, 0);

  // The first address makes the control: the expected log gives it the last volume, 30, before the
  // address, and the earlier Stop never.
  lazy.player.SetURL("http://127.0.0.1/a");
  lazy.player.Play();
  lazy.player.Stop();
  lazy.player.SetVolume(20);
  EXPECT_EQ(lazy.made, 1);
  EXPECT_EQ(lazy.control->Calls(), (std::vector<std::string>{"volume 30", "URL http://127.0.0.1/a",
                                                            "play", "stop", "volume 20"}));
  EXPECT_EQ(lazy.player.Volume(), 20);
}

TEST(LazyMediaPlayer, QuestionsWithoutAKeptAnswerAskAControl) {
  LazyOverFake lazy;
  // No volume was set, so 50 is the fake's own default.
  EXPECT_EQ(lazy.player.Volume(), 50);  // the control's own
  EXPECT_EQ(lazy.made, 1);
  EXPECT_TRUE(lazy.control->Calls().empty());

  LazyOverFake asked;
  EXPECT_EQ(asked.player.Status(), "");
  EXPECT_EQ(asked.player.PlayState(), 0);
  EXPECT_EQ(asked.made, 1);
}

TEST(LazyMediaPlayer, RaisesTheControlsStatusChanges) {
  LazyOverFake lazy;
  std::vector<std::string> seen;
  lazy.player.OnStatusChange = [&] { seen.push_back(lazy.player.Status()); };
  lazy.player.SetURL("http://127.0.0.1/a");
  lazy.control->ChangeStatus(3, "Воспроизведение");
  lazy.control->ChangeStatus(1, "Остановлено");
  EXPECT_EQ(seen, (std::vector<std::string>{"Воспроизведение", "Остановлено"}));
}

TEST(LazyMediaPlayer, AControlThatCannotBeMadeFailsTheCallAndIsTriedAgain) {
  LazyOverFake lazy;
  lazy.player.SetVolume(30);
  lazy.failing = true;
  EXPECT_THROW(lazy.player.SetURL("http://127.0.0.1/a"), std::runtime_error);
  EXPECT_THROW(lazy.player.Play(), std::runtime_error);
  // With no control made, Stop neither throws nor makes one.
  lazy.player.Stop();  // still nothing to stop
  lazy.failing = false;
  lazy.player.SetURL("http://127.0.0.1/b");
  EXPECT_EQ(lazy.made, 1);
  EXPECT_EQ(lazy.control->Calls(), (std::vector<std::string>{"volume 30", "URL http://127.0.0.1/b"}));
}

}  // namespace
