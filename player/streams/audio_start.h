// The audio library's start (opening the sound device, which loads the system's sound
// libraries) runs beside the window thread: the program begins it once it knows it runs alone,
// and the main window's creation takes its result at the step where it starts the library, so
// a device that cannot be opened still ends the program at start-up.
//
//   BeginAudioStart();                       // WinMain, after the single-instance check
//   ...
//   if (!FinishAudioStart(Handle())) ...     // FormCreate: the start begun, or one made now
#pragma once

#include <windows.h>

// Starts the audio library on a thread of its own (default device, 44100 Hz).
void BeginAudioStart();

// Whether the audio library runs: waits for the start BeginAudioStart began, or, when none
// was begun (or it was already taken), starts the library now for `window`.
bool FinishAudioStart(HWND window);
