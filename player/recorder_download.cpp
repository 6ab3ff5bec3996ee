#include "player/recorder_download.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "audio/recording_head.h"
#include "framework/core/streams.h"
#include "framework/core/failure_text.h"
#include "player/player_state.h"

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

// Writes the block, less the bytes still to leave out.
void WriteRecorded(const void* buffer, DWORD length) {
  const DWORD skipped = static_cast<DWORD>(std::min<std::uint64_t>(skipLeft, length));
  skipLeft -= skipped;
  if (length > skipped) recording->WriteBuffer(static_cast<const char*>(buffer) + skipped, length - skipped);
}

void CloseRecording() {
  recording.reset();
  recordedThread = 0;
  Player.Recorder.RecorderState = rsIdle;
}

}  // namespace

std::string TempRecordingPath() { return PlayerFolder() + "TmpAudioFile.tmp"; }

void ArmRecording() {
  std::lock_guard hold(recordingLock);
  fileMade = false;
  Player.Recorder.RecorderState = rsArmed;
}

bool EndRecording() {
  std::lock_guard hold(recordingLock);
  CloseRecording();
  return fileMade;
}

bool DisarmRecording() {
  std::lock_guard hold(recordingLock);
  if (Player.Recorder.RecorderState != rsArmed) return false;
  CloseRecording();
  return true;
}

void RecorderDownloadStep(const void* buffer, DWORD length) {
  std::lock_guard hold(recordingLock);
  const DWORD thread = GetCurrentThreadId();
  try {
    if (!buffer) heads.erase(thread);
    if (buffer && length > 0) heads[thread].take(static_cast<const std::uint8_t*>(buffer), length);
    // A download that has ended has nothing more to record.
    if (Player.Recorder.RecorderState == rsArmed && buffer) {
      RaisingAs("Запись не идёт: не удалось создать файл " + TempRecordingPath(), [] {
        recording = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmCreate,
                                                  TFileStream::fmShareExclusive);
      });
      fileMade = true;
      recordedThread = thread;
      Player.Recorder.RecorderState = rsWriting;
      const audio::RecordingStart start = heads[thread].startBefore(length);
      recording->WriteBuffer(start.lead.data(), start.lead.size());
      skipLeft = start.skip;
    }
    if (Player.Recorder.RecorderState != rsWriting || thread != recordedThread) return;
    if (buffer) {
      if (length > 0) WriteRecorded(buffer, length);
      return;
    }
  } catch (...) {
    // Reported once: the blocks that follow are not tried again.
    CloseRecording();
    throw;
  }
  // Whoever ended the download has freed its stream, or the stream ends by itself and its end
  // callback connects again: the current stream may already be another one and is not freed.
  CloseRecording();
}
