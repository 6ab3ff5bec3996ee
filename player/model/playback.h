// Playing the chosen station, through the audio library (mode "0") or the media-player control
// (mode "1"): the player's operations of playback.cpp (player_state.h: play station N,
// connect, stop, mute, volume), the audio library's network options, the equalizer at
// start-up and the media-player control. The main window's playback controls are in
// player/windows/playback_controls.h; the stream-open thread is in stream_thread.h, the status
// message in station_status.h.
//
//   Player.PlayStation(7);         // reads play7.txt, stops what plays, connects
//   Player.Connect();              // connects the current station again
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "mediaplayer/media_player.h"
#include "player/streams/stream_thread.h"

class TWinControl;

// Player.PlayStation(N).
void SelectStation(int N);
// The audio library's network and buffer options.
void ApplyNetConfig();
// The proxy (unless the proxy setting begins with ".") and the user agent, by address.
void ApplyNetTexts();
// The equalizer and reverb effects on whatever stream there is at start-up.
void InstallEqualizerFx();

// The end-of-stream callback's reconnect, handed to the GUI thread: connects the current
// station again (Player.ReconnectEnded) when the stream that ended is still the current one;
// the pause before it connects, in ms.
DWORD ReconnectEndedStream(DWORD channel);

// Shut-down: stops the stream-open threads, then frees the audio library.
void ShutDownAudio();

// The media-player control for the main window, embedded in `host` when a station first
// needs it (efir::LazyMediaPlayer); its event errors go to the application's handler.
std::unique_ptr<efir::IMediaPlayer> CreateMediaPlayer(TWinControl* host);
// For tests: makes CreateMediaPlayer return what `factory` makes (empty restores the control).
void SetMediaPlayerFactoryForTests(std::function<std::unique_ptr<efir::IMediaPlayer>()> factory);
