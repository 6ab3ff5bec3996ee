// The recording: where the record button's recording stands, and its temporary file, which the
// stream's download callback (the audio library's thread of each stream) writes while the GUI
// thread starts and stops it. The player's model owns one and hands it to each stream's
// download callback (stream_thread.h). An armed recording makes the temporary file with the
// next block of a running download and from then on appends that stream's blocks; the end of that
// download, or the stop of the recording, closes it. A recording of an ASF stream begins with
// the stream's header and its next whole packet, so that the file plays; its header states
// nothing final while it is written, so that a file cut by a crash reads up to its last whole
// packet; wherever it stops it keeps whole packets only, and at its end its header states them,
// from what was written rather than read back (audio/recording_head.h). MP3 and AAC are the
// stream's bytes exactly. Others may read the file while it is written.
//
//   recorder.Arm();                          // GUI thread: the recording starts
//   recorder.DownloadStep(buffer, length);   // download callback, every call
//   bool made = recorder.End();              // GUI thread: stopped; the file is closed
//
// A download that ends by itself leaves the file closed and whole; the station's reconnect
// then arms the recording to go on in it with the next download, from where that joins
// (audio/recording_head.h: an ASF one after its last whole packet), or to end there, which the
// owner learns through the call it gave the recorder (on the download's thread).
//
//   recorder.Continue();                     // GUI thread: the ended stream's reconnect
//
// RecorderState() says where it stands; it changes only under the recorder's lock.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "audio/recording_head.h"

class TFileStream;

enum TRecorderState { rsIdle, rsArmed, rsWriting };

class TRecorder {
 public:
  // `endedByItself` is called on a download's thread, under the recorder's lock, when the
  // recording ends without the GUI thread asking (a stream it cannot go on with, a file it
  // cannot write): it only posts.
  explicit TRecorder(std::function<void()> endedByItself);
  ~TRecorder();
  TRecorder(const TRecorder&) = delete;
  TRecorder& operator=(const TRecorder&) = delete;

  // Read on any thread; written by the download callback as well.
  TRecorderState RecorderState() const { return state_; }
  // GUI thread: from the start of a recording until the user stops it.
  bool RecordingActive = false;
  // GUI thread: the track title when the recording started, cleaned: the name the save dialog
  // proposes.
  std::string Title;

  // A new main window: nothing is recorded, whatever a window before it left.
  void BeginIdle();
  // The next block of a download starts the file anew.
  void Arm();
  // Closes the file now, whatever the download does later, and leaves the recorder idle; true
  // when this recording made its file.
  bool End();
  // Whether the recording armed last has made its file (and so holds what was recorded).
  bool MadeItsFile();
  // After the recorded download has ended by itself: the next download goes on in the file.
  void Continue();
  // Ends an armed recording that has not made its file yet; whether there was one.
  bool Disarm();

  // buffer and length as the download callback gets them: a header block has length 0, and
  // no buffer means the download has ended. Raises when the file cannot be made or written;
  // the recording has then ended.
  void DownloadStep(const void* buffer, DWORD length);

 private:
  void WriteRecorded(const void* buffer, DWORD length);
  void Append(const char* bytes, std::size_t size);
  // Closes the file, whole, and leaves the recorder idle; `ends`: the recording ends here.
  void Close(bool ends);
  void DownloadEnded(DWORD thread);
  void StartFile(DWORD thread, DWORD length);
  void GoOnInFile(DWORD thread, DWORD length);

  // The tests set a state a real run passes through only on its way (recorder_test_access.h).
  friend struct TRecorderTestAccess;

  const std::function<void()> endedByItself_;
  // Changed under lock_ only; read without it.
  std::atomic<TRecorderState> state_{rsIdle};
  // The end of a stopped stream's download may meet the first blocks of the station connected
  // again, each on its stream's own thread.
  std::mutex lock_;
  std::unique_ptr<TFileStream> file_;
  // The download thread of the stream being recorded: blocks of any other stream are not part
  // of this recording, and the end of another download does not end it.
  DWORD recordedThread_ = 0;
  bool fileMade_ = false;
  // What each running download would give a recording to start with, by its thread; and the
  // bytes of the recorded stream still to leave out before its first whole packet.
  std::map<DWORD, audio::RecordingHead> heads_;
  std::uint64_t skipLeft_ = 0;
  // What the file holds, and whether its header's bytes are the header of a recording still
  // written; whether the recording's close is yet to state them.
  audio::PacketTally tally_;
  bool headerStated_ = false;
  bool unfinished_ = false;
  // The recorded download has ended by itself: what its stream began with, which the download
  // of the station's reconnect must fit to go on in the same file; and whether it is armed to.
  audio::RecordingHead endedHead_;
  bool continuing_ = false;
};

// The recording's temporary file in the program folder.
std::string TempRecordingPath();
