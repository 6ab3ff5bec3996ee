// A media-player control made the first time it is needed: creating the system's control
// loads its libraries and costs a start-up that most runs never use (few stations play
// through it). Until then, stopping it does nothing (a control that was never given an
// address plays nothing) and the volume is kept and handed to the control when it is made;
// every other call makes the control first.
//
//   efir::LazyMediaPlayer player([host] { return std::make_unique<MediaPlayerControl>(host); });
//   player.SetVolume(25);          // kept
//   player.SetURL(address);        // makes the control, which takes volume 25, then the address
//
// A control that cannot be made raises what the factory raises, from the call that needed
// it; the next call that needs it tries again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mediaplayer/media_player.h"

namespace efir {

class LazyMediaPlayer : public IMediaPlayer {
 public:
  using Factory = std::function<std::unique_ptr<IMediaPlayer>()>;
  explicit LazyMediaPlayer(Factory factory);

  void SetURL(const std::string& url) override;
  void Play() override;
  void Stop() override;
  void SetVolume(int volume) override;
  int Volume() override;
  int PlayState() override;
  std::string Status() override;

 private:
  IMediaPlayer& Control();

  Factory factory_;
  std::unique_ptr<IMediaPlayer> control_;
  std::optional<int> volume_;  // set before the control was made
};

}  // namespace efir
