#include "player/recorder_download.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "audio/recording_head.h"
#include "framework/core/streams.h"
#include "framework/core/failure_text.h"
#include "player/player_state.h"
#include "player/station_status.h"

namespace {

// The end of a stopped stream's download may meet the first blocks of the station connected
// again, each on its stream's own thread.
std::mutex recordingLock;
std::unique_ptr<TFileStream> recording;
// The download thread of the stream being recorded: blocks of any other stream are not part
// of this recording, and the end of another download does not end it.
DWORD recordedThread = 0;
bool fileMade = false;
// What each running download would give a recording to start with, by its thread; and the
// bytes of the recorded stream still to leave out before its first whole packet.
std::map<DWORD, audio::RecordingHead> heads;
std::uint64_t skipLeft = 0;
// The recorded download has ended by itself: what its stream began with, which the download
// of the station's reconnect must fit to go on in the same file; and whether it is armed to.
audio::RecordingHead endedHead;
bool continuing = false;

// Writes the block, less the bytes still to leave out.
void WriteRecorded(const void* buffer, DWORD length) {
  const DWORD skipped = static_cast<DWORD>(std::min<std::uint64_t>(skipLeft, length));
  skipLeft -= skipped;
  if (length > skipped) recording->WriteBuffer(static_cast<const char*>(buffer) + skipped, length - skipped);
}

void CloseRecording() {
  recording.reset();
  recordedThread = 0;
  continuing = false;
  Player.Recorder.RecorderState = rsIdle;
}

// The window learns at once of a recording that ended without its asking.
void TellRecordingEnded() {
  if (HWND window = Player.MainWindowHandle) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
}

void MakeFile() {
  RaisingAs("Запись не идёт: не удалось создать файл " + TempRecordingPath(), [] {
    recording = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmCreate,
                                              TFileStream::fmShareExclusive);
  });
}

void OpenFileToGoOn() {
  RaisingAs("Запись прервана: не удалось открыть файл " + TempRecordingPath(), [] {
    recording = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmOpenWrite,
                                              TFileStream::fmShareExclusive);
    recording->Seek(0, soEnd);
  });
}

// An armed recording starts its file with this block (less what the stream's head leaves out).
void StartFile(DWORD thread, DWORD length) {
  MakeFile();
  fileMade = true;
  recordedThread = thread;
  Player.Recorder.RecorderState = rsWriting;
  const audio::RecordingStart start = heads[thread].startBefore(length);
  recording->WriteBuffer(start.lead.data(), start.lead.size());
  skipLeft = start.skip;
}

// A recording armed to go on: with this download from where it joins the file, once its head
// tells; ended when it cannot join.
void GoOnInFile(DWORD thread, DWORD length) {
  const audio::Join join = heads[thread].joinAfter(endedHead, length);
  if (join.kind == audio::Join::Wait) return;
  if (join.kind == audio::Join::Refused) {
    CloseRecording();
    TellRecordingEnded();
    return;
  }
  OpenFileToGoOn();
  continuing = false;
  recordedThread = thread;
  Player.Recorder.RecorderState = rsWriting;
  recording->WriteBuffer(join.lead.data(), join.lead.size());
  skipLeft = join.skip;
}

}  // namespace

std::string TempRecordingPath() { return PlayerFolder() + "TmpAudioFile.tmp"; }

void ArmRecording() {
  std::lock_guard hold(recordingLock);
  fileMade = false;
  continuing = false;
  Player.Recorder.RecorderState = rsArmed;
}

bool RecordingMadeItsFile() {
  std::lock_guard hold(recordingLock);
  return fileMade;
}

void ContinueRecording() {
  std::lock_guard hold(recordingLock);
  // Still armed (nothing came yet): the next download starts the file all the same.
  if (Player.Recorder.RecorderState != rsIdle || !fileMade) return;
  continuing = true;
  Player.Recorder.RecorderState = rsArmed;
}

bool EndRecording() {
  std::lock_guard hold(recordingLock);
  CloseRecording();
  return fileMade;
}

bool DisarmRecording() {
  std::lock_guard hold(recordingLock);
  if (Player.Recorder.RecorderState != rsArmed || fileMade) return false;
  CloseRecording();
  return true;
}

void RecorderDownloadStep(const void* buffer, DWORD length) {
  std::lock_guard hold(recordingLock);
  const DWORD thread = GetCurrentThreadId();
  try {
    if (!buffer && thread == recordedThread) endedHead = heads[thread];
    if (!buffer) heads.erase(thread);
    if (buffer && length > 0) heads[thread].take(static_cast<const std::uint8_t*>(buffer), length);
    // A download that has ended has nothing more to record; a header block has no audio to
    // tell a join by.
    if (Player.Recorder.RecorderState == rsArmed && buffer && !continuing) StartFile(thread, length);
    if (Player.Recorder.RecorderState == rsArmed && buffer && length > 0 && continuing)
      GoOnInFile(thread, length);
    if (Player.Recorder.RecorderState != rsWriting || thread != recordedThread) return;
    if (buffer) {
      if (length > 0) WriteRecorded(buffer, length);
      return;
    }
  } catch (...) {
    // Reported once: the blocks that follow are not tried again, and the window ends it.
    CloseRecording();
    TellRecordingEnded();
    throw;
  }
  // Whoever ended the download has freed its stream and ends the recording, or the stream
  // ends by itself and its end callback connects again, where the recording goes on
  // (ContinueRecording): the current stream may already be another one and is not freed.
  CloseRecording();
}
