// The recording file, shared by the record button (GUI thread) and the stream's download
// callback (the audio library's thread of each stream). An armed recording makes the
// temporary file with the next block of a running download and from then on appends that
// stream's blocks; the end of that download, or the stop of the recording, closes it. A
// recording of an ASF stream begins with the stream's header and its next whole packet, so
// that the file plays (audio/recording_head.h); MP3 and AAC are the stream's bytes exactly.
//
//   ArmRecording();                          // GUI thread: the recording starts
//   RecorderDownloadStep(buffer, length);    // download callback, every call
//   bool made = EndRecording();              // GUI thread: stopped; the file is closed
//
// A download that ends by itself leaves the file closed and whole; the station's reconnect
// then arms the recording to go on in it with the next download, from where that joins
// (audio/recording_head.h), or to end there, which the window is told (WM_RECORDING_ENDED).
//
//   ContinueRecording();                     // GUI thread: the ended stream's reconnect
//
// RecorderState (main_window.h) says where it stands; it changes only under this module's lock.
#pragma once

#include <windows.h>

#include <string>

// The recording's temporary file in the program folder.
std::string TempRecordingPath();

// The next block of a download starts the file anew.
void ArmRecording();
// Closes the file now, whatever the download does later, and leaves the recorder idle; true
// when this recording made its file.
bool EndRecording();

// Whether the recording armed last has made its file (and so holds what was recorded).
bool RecordingMadeItsFile();

// After the recorded download has ended by itself: the next download goes on in the file.
void ContinueRecording();

// Ends an armed recording that has not made its file yet; whether there was one.
bool DisarmRecording();

// buffer and length as the download callback gets them: a header block has length 0, and no
// buffer means the download has ended. Raises when the file cannot be made or written; the
// recording has then ended.
void RecorderDownloadStep(const void* buffer, DWORD length);
