/*
 * LazyMediaPlayer defers the real control to Control(), which calls the factory on first need,
 * routes the new control's status changes to this object's StatusChanged, and passes on any volume
 * kept in volume_. Until then, Stop does nothing and SetVolume and Volume use the kept value.
 */
#include "mediaplayer/lazy_media_player.h"

#include <utility>

namespace efir {

LazyMediaPlayer::LazyMediaPlayer(Factory factory) : factory_(std::move(factory)) {}

IMediaPlayer& LazyMediaPlayer::Control() {
  if (control_) return *control_;
  // If the factory or SetVolume throws, control_ is still empty, so the next call that needs the
  // control calls the factory again.
  std::unique_ptr<IMediaPlayer> control = factory_();
  control->OnStatusChange = [this] { StatusChanged(); };
  if (volume_) control->SetVolume(*volume_);
  control_ = std::move(control);
  return *control_;
}

void LazyMediaPlayer::SetURL(const std::string& url) { Control().SetURL(url); }

void LazyMediaPlayer::Play() { Control().Play(); }

void LazyMediaPlayer::Stop() {
  if (control_) control_->Stop();
}

void LazyMediaPlayer::SetVolume(int volume) {
  if (control_)
    control_->SetVolume(volume);
  else
    volume_ = volume;
}

int LazyMediaPlayer::Volume() {
  if (!control_ && volume_) return *volume_;
  return Control().Volume();
}

int LazyMediaPlayer::PlayState() { return Control().PlayState(); }

std::string LazyMediaPlayer::Status() { return Control().Status(); }

}  // namespace efir
