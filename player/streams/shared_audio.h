// What the stream-open threads and the audio library's callbacks share with the GUI thread,
// beside the player's model (player_state.h), which only the GUI thread touches: the current
// window that hears the streams' status, the current stream, the volume a new stream starts at
// and the current stream's effects. There is one, `SharedAudio`; each field is atomic, so any
// thread reads and writes it as it is.
//
//   BASS_ChannelStop(SharedAudio.ChannelHandle);
//   if (HWND window = SharedAudio.MainWindow)
//     PostMessageW(window, WM_STATION_RECONNECT, channel, 0);
#pragma once

#include <windows.h>

#include <array>
#include <atomic>

#include "player/streams/stream_effects.h"

struct TSharedAudio {
  // The main window, which the stream threads and the recording's download side report to
  // (none before it has been made).
  std::atomic<HWND> MainWindow{nullptr};
  // The current stream of the audio library (0 = none).
  std::atomic<DWORD> ChannelHandle{0};
  // The volume a new stream starts at (0..100): the slider's position, or 0 while muted.
  std::atomic<int> VolumePosition{0};
  // The current stream's effects (0 where the audio library refused), for the settings dialog.
  std::array<std::atomic<DWORD>, kBandCount> EqualizerFx{};
  std::atomic<DWORD> ReverbFx{0};
  std::atomic<bool> EffectsInstalled{false};
  // The failed connect being reported could not reach the proxy; the reset that follows tells
  // the user so, and takes it back.
  std::atomic<bool> ConnectFailedAtProxy{false};
};
extern TSharedAudio SharedAudio;

// Makes the current stream's effects the ones the settings dialog changes.
void PublishEffects(const TEffectHandles& effects);
