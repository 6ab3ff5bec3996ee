#include "player/recording.h"

#include <algorithm>

#include "framework/core/failure_text.h"
#include "framework/core/streams.h"
#include "player/player_state.h"

namespace {

std::unique_ptr<TFileStream> MakeFile() {
  std::unique_ptr<TFileStream> file;
  RaisingAs("Запись не идёт: не удалось создать файл " + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmCreate,
                                         TFileStream::fmShareExclusive);
  });
  return file;
}

std::unique_ptr<TFileStream> OpenFileToGoOn() {
  std::unique_ptr<TFileStream> file;
  RaisingAs("Запись прервана: не удалось открыть файл " + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmOpenWrite,
                                         TFileStream::fmShareExclusive);
    file->Seek(0, soEnd);
  });
  return file;
}

}  // namespace

std::string TempRecordingPath() { return PlayerFolder() + "TmpAudioFile.tmp"; }

TRecorder::TRecorder(std::function<void()> endedByItself)
    : endedByItself_(std::move(endedByItself)) {}

TRecorder::~TRecorder() = default;

// Writes the block, less the bytes still to leave out.
void TRecorder::WriteRecorded(const void* buffer, DWORD length) {
  const DWORD skipped = static_cast<DWORD>(std::min<std::uint64_t>(skipLeft_, length));
  skipLeft_ -= skipped;
  if (length > skipped) file_->WriteBuffer(static_cast<const char*>(buffer) + skipped, length - skipped);
}

void TRecorder::Close() {
  file_.reset();
  recordedThread_ = 0;
  continuing_ = false;
  RecorderState = rsIdle;
}

// An armed recording starts its file with this block (less what the stream's head leaves out).
void TRecorder::StartFile(DWORD thread, DWORD length) {
  file_ = MakeFile();
  fileMade_ = true;
  recordedThread_ = thread;
  RecorderState = rsWriting;
  const audio::RecordingStart start = heads_[thread].startBefore(length);
  file_->WriteBuffer(start.lead.data(), start.lead.size());
  skipLeft_ = start.skip;
}

// A recording armed to go on: with this download from where it joins the file, once its head
// tells; ended when it cannot join.
void TRecorder::GoOnInFile(DWORD thread, DWORD length) {
  const audio::Join join = heads_[thread].joinAfter(endedHead_, length);
  if (join.kind == audio::Join::Wait) return;
  if (join.kind == audio::Join::Refused) {
    Close();
    endedByItself_();
    return;
  }
  file_ = OpenFileToGoOn();
  continuing_ = false;
  recordedThread_ = thread;
  RecorderState = rsWriting;
  file_->WriteBuffer(join.lead.data(), join.lead.size());
  skipLeft_ = join.skip;
}

void TRecorder::Arm() {
  std::lock_guard hold(lock_);
  fileMade_ = false;
  continuing_ = false;
  RecorderState = rsArmed;
}

bool TRecorder::MadeItsFile() {
  std::lock_guard hold(lock_);
  return fileMade_;
}

void TRecorder::Continue() {
  std::lock_guard hold(lock_);
  // Still armed (nothing came yet): the next download starts the file all the same.
  if (RecorderState != rsIdle || !fileMade_) return;
  continuing_ = true;
  RecorderState = rsArmed;
}

bool TRecorder::End() {
  std::lock_guard hold(lock_);
  Close();
  return fileMade_;
}

bool TRecorder::Disarm() {
  std::lock_guard hold(lock_);
  if (RecorderState != rsArmed || fileMade_) return false;
  Close();
  return true;
}

void TRecorder::DownloadStep(const void* buffer, DWORD length) {
  std::lock_guard hold(lock_);
  const DWORD thread = GetCurrentThreadId();
  try {
    if (!buffer && thread == recordedThread_) endedHead_ = heads_[thread];
    if (!buffer) heads_.erase(thread);
    if (buffer && length > 0) heads_[thread].take(static_cast<const std::uint8_t*>(buffer), length);
    // A download that has ended has nothing more to record; a header block has no audio to
    // tell a join by.
    if (RecorderState == rsArmed && buffer && !continuing_) StartFile(thread, length);
    if (RecorderState == rsArmed && buffer && length > 0 && continuing_) GoOnInFile(thread, length);
    if (RecorderState != rsWriting || thread != recordedThread_) return;
    if (buffer) {
      if (length > 0) WriteRecorded(buffer, length);
      return;
    }
  } catch (...) {
    // Reported once: the blocks that follow are not tried again, and the window ends it.
    Close();
    endedByItself_();
    throw;
  }
  // Whoever ended the download has freed its stream and ends the recording, or the stream
  // ends by itself and its end callback connects again, where the recording goes on
  // (Continue): the current stream may already be another one and is not freed.
  Close();
}
