// Opening a station's stream in the audio-library mode: each connect starts one stream-open
// thread, which opens the stream, reports its progress to the main window (station_status.h),
// waits for the pre-buffer, installs the title and end callbacks and the effects, and starts
// the sound. The audio library's callbacks live here too.
//
//   StartStreamThread({address, equalizerOn, bands, 0, &recorder});   // GUI thread: a connect
//   ...
//   StopStreamThreads();     // GUI thread, before the audio library is freed
//
// Connects never overlap: a new connect takes over at once, and its thread waits until the
// earlier one has stopped at its next step (freeing what it opened) before it touches the
// current stream. An earlier connect still opening its stream is aborted there and then, so
// neither the next connect nor the program's end waits for a silent server. The window
// handle, the stream, its volume, the effect handles and the recording (which guards itself)
// are the only state the threads share with the GUI thread; the settings they need are
// copied into the request.
#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <string>

#include "player/streams/recorder.h"
#include "player/streams/stream_effects.h"


// What a stream-open thread needs of the settings, taken when the connect starts.
struct TStreamRequest {
  std::string Address;
  bool Equalizer = false;  // apply Bands
  std::array<int, kBandCount> Bands{};
  // How long to wait before connecting; a later connect ends the wait at once.
  DWORD PauseMs = 0;
  // Takes every block of the stream's download (the audio library's thread): the player's
  // recording, which outlives the stream.
  TRecorder* Recorder = nullptr;
};

void StartStreamThread(const TStreamRequest& request);
// The running connect stops at its next step, freeing what it opened, and at once when it is
// opening its stream (stop, another station).
void CancelStreamThreads();
// Stops every stream-open thread and waits until they have ended, handling the messages they
// send the GUI thread meanwhile (which the main window then ignores).
void StopStreamThreads();
bool StreamThreadsStopping();
// Whether a connect has started since the last cancel (a stop, another connect, closing): a
// status a stopped connect's thread was already sending as it was stopped is not the
// station's state.
bool ConnectOpen();
// Whether the connect numbered `connect` (a failure's report carries its number) is the
// latest: a failure a later connect has overtaken is no longer the station's state.
bool IsLatestConnect(LPARAM connect);

// Thread procedure of a connect; takes ownership of its request.
DWORD WINAPI OpenStreamThread(void* request);

// Frees the stream, or the whole audio library, while no title is being read from it.
void FreeStream(DWORD handle);
void FreeAudioLibrary();

// Sends the current stream's title to the main window, when it has one; whether it had.
bool PostStreamTitle();

// The audio library's callbacks (its own threads).
void CALLBACK MetaSyncProc(DWORD sync, DWORD channel, DWORD data, void* user);
void CALLBACK EndSyncProc(DWORD sync, DWORD channel, DWORD data, void* user);
// `user` is the request's recorder.
void CALLBACK StreamDownloadProc(const void* buffer, DWORD length, void* user);
