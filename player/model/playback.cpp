#include "player/model/playback.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "audio/audio.h"
#include "framework/controls/application.h"
#include "framework/controls/controls.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_utils.h"
#include "mediaplayer/lazy_media_player.h"
#include "mediaplayer/media_player_control.h"
#include "player/model/equalizer.h"
#include "player/model/favourites.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/model/address_resolvers.h"
#include "player/streams/shared_audio.h"

namespace {

constexpr DWORD kPlaybackBufferMs = 500;
constexpr DWORD kNetTimeoutMs = 17000;
constexpr DWORD kUpdateThreads = 4;
constexpr DWORD kFullPrebuffer = 100;
// A stream that ends sooner after its connect began is connected again only after a pause:
// the first, doubled each time, up to the longest. A server that answers and closes at once
// would otherwise be asked several times a second for as long as the player runs.
constexpr ULONGLONG kPlayedAWhileMs = 5000;
constexpr DWORD kFirstPauseMs = 1000;
constexpr DWORD kLongestPauseMs = 30000;

std::function<std::unique_ptr<efir::IMediaPlayer>()> mediaPlayerFactory;

// The sound of both players at `position` (0..100).
void SetPlayersVolume(efir::IMediaPlayer& mediaPlayer, int position) {
  mediaPlayer.SetVolume(position);
  BASS_ChannelSetAttribute(SharedAudio.ChannelHandle, audio::AttribVolume, position / 100.0f);
}

void SoundOn(TSoundState& sound) {
  sound.Muted = false;
  SharedAudio.VolumePosition = sound.Volume;
}

TConnectionMode ConnectionModeOf(const std::string& mode) {
  if (mode == "0") return TConnectionMode::AudioLibrary;
  if (mode == "1") return TConnectionMode::MediaPlayer;
  return TConnectionMode::Other;
}

// The address the media-player control plays: special addresses are resolved first.
std::string MediaPlayerAddress(const std::string& address) {
  if (address.ends_with('$')) return ResolveStationServiceUrl(address);
  if (address.ends_with('@')) return ResolveFlvPortalUrl(address);
  return address;
}

// A control that cannot play the address costs its station only: the station shows that it
// has no signal, as a failed connect of the audio library does.
void PlayInMediaPlayer(TPlayerState& player) {
  try {
    player.MediaPlayer()->SetURL(MediaPlayerAddress(player.StationUrl()));
    player.MediaPlayer()->Play();
  } catch (const EAutomationError&) {
    player.ShowStatus(status_text::kNoSignal);
  }
}

}  // namespace

void TPlayerState::PlayStation(int N) {
  // Read first: a station file that cannot be read leaves the playing station playing.
  TakeStation(ReadStationFile(StationFilePath(PlayerFolder(), N)));
  Raise(OnStationChanged);
  StartStation();
}

void TPlayerState::ChooseStation(int N) {
  // Read first: a station file that cannot be read leaves the playing station playing and
  // the last station as it was.
  const TStationFile station = ReadStationFile(StationFilePath(PlayerFolder(), N));
  const bool favourite = IsFavourite(N);
  TakeStation(station);
  settings_.LastStation = N;
  favourites_.CurrentIsFavourite = favourite;
  Raise(OnStationChanged);
  StartStation();
}

void TPlayerState::TakeStation(const TStationFile& station) {
  Stop();
  const bool wasMuted = sound_.Muted;
  SoundOn(sound_);
  if (wasMuted) Raise(OnMuteChanged);
  station_.CurrentUrl = station.Url;
  station_.ConnectionMode = ConnectionModeOf(station.Mode);
  station_.Name = station.Name;
  station_.Chosen = true;
}

void TPlayerState::StartStation() {
  ShowStatus("");
  if (station_.ConnectionMode == TConnectionMode::AudioLibrary) {
    Connect();
  } else if (station_.ConnectionMode == TConnectionMode::MediaPlayer) {
    PlayInMediaPlayer(*this);
    Raise(OnMediaPlayerTitle);
  }
}

// A recording armed before anything came (record pressed while nothing plays) waits for the
// stream connected now, as the record button's arming does; one with its file ends as Stop
// ends it, and the station connects once its offer is answered.
void TPlayerState::Connect() {
  if (recorder_.RecordingActive && recorder_.MadeItsFile()) Stop();
  if (station_.ConnectionMode == TConnectionMode::MediaPlayer) {
    PlayInMediaPlayer(*this);
    return;
  }
  reconnects_.NextMs = kFirstPauseMs;
  OpenStream(0);
}

DWORD TPlayerState::ReconnectEnded() {
  DWORD pause = 0;
  if (GetTickCount64() - reconnects_.ConnectedAt < kPlayedAWhileMs) {
    pause = std::max(reconnects_.NextMs, kFirstPauseMs);
    reconnects_.NextMs = std::min(pause * 2, kLongestPauseMs);
  } else {
    reconnects_.NextMs = kFirstPauseMs;
  }
  if (recorder_.RecordingActive) recorder_.Continue();
  OpenStream(pause);
  return pause;
}

void TPlayerState::OpenStream(DWORD pauseMs) {
  if (IsPortalApiAddress(station_.CurrentUrl))
    station_.CurrentUrl = ResolvePortalApiUrl(station_.CurrentUrl);
  if (!sound_.Muted) SharedAudio.VolumePosition = sound_.Volume;
  reconnects_.ConnectedAt = GetTickCount64() + pauseMs;
  SetStreamPlays(false);
  StartStreamThread(
      {station_.CurrentUrl, settings_.equalizer == 1, sound_.EqualizerBands, pauseMs, &recorder_});
}

// The sound stops before the recording it ends is offered: the old station is not heard under
// the save dialog, nor the one chosen next, which connects once the dialog is answered.
void TPlayerState::Stop() {
  const bool endsRecording = recorder_.RecordingActive && recorder_.MadeItsFile();
  mediaPlayer_->Stop();
  CancelStreamThreads();
  BASS_ChannelStop(SharedAudio.ChannelHandle);
  FreeStream(SharedAudio.ChannelHandle);
  SetStreamPlays(false);
  // Nothing connects any more; a title stays as it was when the sound stopped.
  if (status_text::IsConnectProgress(statusText_)) ShowStatus(status_text::kStopped);
  if (endsRecording) EndRecordingUnasked();
}

void TPlayerState::NoteStreamPlays() { SetStreamPlays(true); }

void TPlayerState::SetStreamPlays(bool plays) {
  if (streamPlays_ == plays) return;
  streamPlays_ = plays;
  Raise(OnStreamPlaysChanged);
}

// The label's text from before a stall is what the stall covers for a while.
std::string TPlayerState::ShownTitle() const {
  std::string text = StallShows() ? *stall_.CaptionBeforeStall : statusText_;
  if (text.starts_with(status_text::kRecordingPrefix))
    text.erase(0, std::string_view(status_text::kRecordingPrefix).size());
  return status_text::IsPlayerStatus(text) ? std::string() : text;
}

void TPlayerState::ToggleMute() {
  if (sound_.Muted) {
    SetPlayersVolume(*mediaPlayer_, sound_.VolumeBeforeMute);
    SoundOn(sound_);
  } else {
    sound_.VolumeBeforeMute = sound_.Volume;
    SetPlayersVolume(*mediaPlayer_, 0);
    // A stream that connects meanwhile (a reconnect) starts silent too.
    SharedAudio.VolumePosition = 0;
    sound_.Muted = true;
  }
  Raise(OnMuteChanged);
}

void TPlayerState::SetVolume(int position) {
  sound_.Volume = position;
  // Moving the slider up switches the sound on again, and the mute picture says so.
  const bool endsMute = position > 0 && sound_.Muted;
  if (!sound_.Muted || endsMute) SoundOn(sound_);
  SetPlayersVolume(*mediaPlayer_, position);
  Raise(OnVolumeChanged);
  if (endsMute) Raise(OnMuteChanged);
}

void TPlayerState::StepVolume(int step) {
  const int position = std::clamp(sound_.Volume + step, 0, 100);
  if (position != sound_.Volume) SetVolume(position);
}

// Only the state that is heard may say "sound on", or the next click on the speaker would
// switch the sound on instead of off.
void TPlayerState::EndMute() {
  if (!sound_.Muted) return;
  SetPlayersVolume(*mediaPlayer_, sound_.Volume);
  SoundOn(sound_);
  Raise(OnMuteChanged);
}

void SelectStation(int N) { Player.PlayStation(N); }

DWORD ReconnectEndedStream(DWORD channel) {
  if (channel == 0 || channel != SharedAudio.ChannelHandle) return 0;
  return Player.ReconnectEnded();
}

void ApplyNetConfig() {
  BASS_SetConfig(audio::ConfigNetPlaylist, 1);
  BASS_SetConfig(audio::ConfigPlaybackBuffer, kPlaybackBufferMs);
  BASS_SetConfig(audio::ConfigNetBuffer, static_cast<DWORD>(Player.Settings().buffer));
  BASS_SetConfig(audio::ConfigNetPrebuffer, kFullPrebuffer);
  BASS_SetConfig(audio::ConfigNetTimeout, kNetTimeoutMs);
  BASS_SetConfig(audio::ConfigUpdateThreads, kUpdateThreads);
}

void ApplyNetTexts() {
  if (Player.Proxy()[0] != '.') BASS_SetConfigPtr(audio::ConfigNetProxy, Player.Proxy());
  BASS_SetConfigPtr(audio::ConfigNetAgent, Player.UserAgent());
}

void InstallEqualizerFx() {
  PublishEffects(CreateEffects(SharedAudio.ChannelHandle, kStartupBands));
}

void ShutDownAudio() {
  StopStreamThreads();
  BASS_RecordFree();
  FreeAudioLibrary();
}

// The system's control is made when a station of the media-player mode first plays: its
// libraries cost the start of every run, and most never play such a station.
std::unique_ptr<efir::IMediaPlayer> CreateMediaPlayer(TWinControl* host) {
  if (mediaPlayerFactory) return mediaPlayerFactory();
  return std::make_unique<efir::LazyMediaPlayer>([host]() -> std::unique_ptr<efir::IMediaPlayer> {
    auto control = std::make_unique<efir::MediaPlayerControl>(host->Handle());
    control->OnEventError = [](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (...) {
        Application.HandleException();
      }
    };
    return control;
  });
}

void SetMediaPlayerFactoryForTests(std::function<std::unique_ptr<efir::IMediaPlayer>()> factory) {
  mediaPlayerFactory = std::move(factory);
}

bool TPlayerState::StallShows() const {
  return stall_.CaptionBeforeStall && statusText_ == stall_.StallCaption;
}

void TPlayerState::WatchStall() {
  TStallWatch& watch = stall_;
  const bool showing = StallShows();
  const DWORD channel = SharedAudio.ChannelHandle;
  const std::uint64_t played = BASS_ChannelGetPosition(channel, audio::PositionPlayed);
  const std::uint64_t download = BASS_StreamGetFilePosition(channel, audio::PositionDownload);
  const std::uint64_t current = BASS_StreamGetFilePosition(channel, audio::PositionCurrent);
  const std::uint64_t end = BASS_StreamGetFilePosition(channel, audio::PositionEnd);
  const bool silent = audio::channelState(channel) != audio::ChannelState::Stopped &&
                      channel == watch.Channel && played == watch.Played &&
                      end != static_cast<std::uint64_t>(-1) && end != 0;
  if (!silent)
    watch.CurrentWhenSilent.reset();
  else if (!watch.CurrentWhenSilent)
    watch.CurrentWhenSilent = watch.Current;
  // No sound since the last look, and no data came either (the line is silent), or the decoder
  // has taken half a buffer since the sound stopped and made nothing of it. A sound device that
  // takes the sound faster than it comes waits silent too while the buffer fills again: the
  // data comes, and the decoder takes none of it meanwhile.
  const bool stalled =
      silent && (download == watch.Download || current - *watch.CurrentWhenSilent >= end / 2);
  watch.Channel = channel;
  watch.Played = played;
  watch.Download = download;
  watch.Current = current;
  if (!stalled) {
    if (showing) ShowStatus(*watch.CaptionBeforeStall);
    watch.CaptionBeforeStall.reset();
    return;
  }
  const std::uint64_t held = download - current;
  if (!showing) watch.CaptionBeforeStall = statusText_;
  ShowStatus(
      status_text::Buffering(static_cast<int>(std::min<std::uint64_t>(held * 100 / end, 100))));
  watch.StallCaption = statusText_;
}
