#include "player/streams/recorder.h"

#include <algorithm>
#include <array>
#include <exception>

#include "framework/core/failure_text.h"
#include "framework/core/streams.h"
#include "player/streams/player_folder.h"

namespace {

std::unique_ptr<TFileStream> MakeFile() {
  std::unique_ptr<TFileStream> file;
  RaisingAs("Запись не идёт: не удалось создать файл " + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmCreate,
                                         TFileStream::fmShareExclusive);
  });
  return file;
}

// The recorded download's last packet may have come only in part: the next download's packets
// go on after the last whole one, where the stream's packet size puts them.
std::unique_ptr<TFileStream> OpenFileToGoOn(const audio::RecordingHead& recorded) {
  std::unique_ptr<TFileStream> file;
  RaisingAs("Запись прервана: не удалось открыть файл " + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmOpenReadWrite,
                                         TFileStream::fmShareExclusive);
    file->SetSize(static_cast<std::int64_t>(recorded.wholeBytes(static_cast<std::uint64_t>(file->Size()))));
    file->Seek(0, soEnd);
  });
  return file;
}

// Wherever a recording ends, or stops until a reconnect goes on with it, an ASF one keeps its
// whole packets only, and its header states them (audio/recording_head.h); `joins` are where
// the downloads after the first went on in the file. The recorded bytes are written already: a
// file that cannot be tidied keeps them as they are rather than lose the recording.
void FinishFile(TFileStream& file, const audio::RecordingHead& head, const std::vector<std::uint64_t>& joins) {
  if (!head.cutsAtPackets()) return;
  try {
    const std::uint64_t kept = head.wholeBytes(static_cast<std::uint64_t>(file.Size()));
    if (kept < head.packetsStart()) return;  // not even the header yet
    file.SetSize(static_cast<std::int64_t>(kept));
    // The payload parsing information that tells a packet's time is a few dozen bytes at most.
    std::array<std::uint8_t, 64> first;
    const std::size_t leading = static_cast<std::size_t>(std::min<std::uint64_t>(first.size(), head.packetBytes()));
    audio::PlayTime time;
    for (std::uint64_t at = head.packetsStart(); at < kept; at += head.packetBytes()) {
      file.Seek(static_cast<std::int64_t>(at), soBeginning);
      file.ReadBuffer(first.data(), leading);
      time.add(first.data(), leading, std::find(joins.begin(), joins.end(), at) != joins.end());
    }
    const std::string header =
        head.headerFor((kept - head.packetsStart()) / head.packetBytes(), time.milliseconds());
    file.Seek(0, soBeginning);
    file.WriteBuffer(header.data(), header.size());
  } catch (const std::exception&) {
  }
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
  const std::unique_ptr<TFileStream> file = std::move(file_);
  const auto head = heads_.find(recordedThread_);
  if (file && head != heads_.end()) FinishFile(*file, head->second, joins_);
  recordedThread_ = 0;
  continuing_ = false;
  RecorderState = rsIdle;
}

// An armed recording starts its file with this block (less what the stream's head leaves out).
void TRecorder::StartFile(DWORD thread, DWORD length) {
  file_ = MakeFile();
  fileMade_ = true;
  joins_.clear();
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
  file_ = OpenFileToGoOn(endedHead_);
  joins_.push_back(static_cast<std::uint64_t>(file_->Size()));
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
    if (!buffer) {
      DownloadEnded(thread);
      return;
    }
    if (length > 0) heads_[thread].take(static_cast<const std::uint8_t*>(buffer), length);
    // A header block has no audio to tell a join by.
    if (RecorderState == rsArmed && !continuing_) StartFile(thread, length);
    if (RecorderState == rsArmed && length > 0 && continuing_) GoOnInFile(thread, length);
    if (RecorderState == rsWriting && thread == recordedThread_ && length > 0) WriteRecorded(buffer, length);
  } catch (...) {
    // Reported once: the blocks that follow are not tried again, and the window ends it.
    Close();
    endedByItself_();
    throw;
  }
}

// A download that has ended has nothing more to record. Whoever ended the recorded one has
// freed its stream and ends the recording, or the stream ends by itself and its end callback
// connects again, where the recording goes on (Continue): the current stream may already be
// another one and is not freed.
void TRecorder::DownloadEnded(DWORD thread) {
  if (thread == recordedThread_) {
    endedHead_ = heads_[thread];
    if (RecorderState == rsWriting) Close();
  }
  heads_.erase(thread);
}
