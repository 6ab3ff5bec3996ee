#include "player/streams/recorder.h"

#include <algorithm>
#include <exception>

#include "framework/core/failure_text.h"
#include "framework/core/streams.h"
#include "player/streams/player_folder.h"

namespace {

// Others may read the recording while it is written (its header states nothing final until
// its close); only one writes it.
std::unique_ptr<TFileStream> MakeFile() {
  std::unique_ptr<TFileStream> file;
  RaisingAs("Запись не идёт: не удалось создать файл " + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmCreate,
                                         TFileStream::fmShareDenyWrite);
  });
  return file;
}

std::unique_ptr<TFileStream> OpenFile(const std::string& failure) {
  std::unique_ptr<TFileStream> file;
  RaisingAs(failure + TempRecordingPath(), [&] {
    file = std::make_unique<TFileStream>(TempRecordingPath(), TFileStream::fmOpenReadWrite,
                                         TFileStream::fmShareDenyWrite);
  });
  return file;
}

// The recorded download's last packet may have come only in part: the next download's packets
// go on after the last whole one, where the stream's packet size puts them.
std::unique_ptr<TFileStream> OpenFileToGoOn(const audio::PacketTally& tally) {
  const std::string failure = "Запись прервана: не удалось открыть файл ";
  std::unique_ptr<TFileStream> file = OpenFile(failure);
  RaisingAs(failure + TempRecordingPath(), [&] {
    file->SetSize(static_cast<std::int64_t>(tally.fileBytes()));
    file->Seek(0, soEnd);
  });
  return file;
}

// Wherever a recording ends, or stops until a reconnect goes on with it, an ASF one keeps its
// whole packets only (audio/recording_head.h); at its end its header states them. The recorded
// bytes are written already: a file that cannot be tidied keeps them as they are rather than
// lose the recording.
void CutFile(TFileStream& file, const audio::RecordingHead& head, audio::PacketTally& tally,
             bool ends) {
  // Not even the header yet.
  if (!head.cutsAtPackets() || tally.fileBytes() < head.packetsStart()) return;
  try {
    tally.cut(head);
    file.SetSize(static_cast<std::int64_t>(tally.fileBytes()));
    if (!ends) return;
    const std::string header = head.headerFor(tally.packets(), tally.milliseconds());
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
  if (length > skipped) Append(static_cast<const char*>(buffer) + skipped, length - skipped);
}

// Appends to the file and tells the tally. The header's bytes go in as the header of a
// recording still written: those written before the header was known to be one are restated
// once it is.
void TRecorder::Append(const char* bytes, std::size_t size) {
  const audio::RecordingHead& head = heads_[recordedThread_];
  const std::uint64_t at = tally_.fileBytes();
  if (head.cutsAtPackets() && at < head.packetsStart()) {
    const std::string header = head.headerWhileRecording();
    if (at > 0 && !headerStated_) {
      file_->Seek(0, soBeginning);
      file_->WriteBuffer(header.data(), static_cast<std::size_t>(at));
    }
    headerStated_ = true;
    const std::size_t inHeader =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, head.packetsStart() - at));
    file_->WriteBuffer(header.data() + at, inHeader);
    tally_.wrote(head, reinterpret_cast<const std::uint8_t*>(bytes), inHeader);
    bytes += inHeader;
    size -= inHeader;
  }
  file_->WriteBuffer(bytes, size);
  tally_.wrote(head, reinterpret_cast<const std::uint8_t*>(bytes), size);
}

// The file closed, cut at its last whole packet; at the recording's end (`ends`) its header
// states what it holds, its file opened again for that when a reconnect was awaited.
void TRecorder::Close(bool ends) {
  std::unique_ptr<TFileStream> file = std::move(file_);
  const auto head = heads_.find(recordedThread_);
  const audio::RecordingHead& recorded = file && head != heads_.end() ? head->second : endedHead_;
  if (ends && unfinished_ && !file) {
    try {
      file = OpenFile("Запись не закрыта: не удалось открыть файл ");
    } catch (const std::exception&) {
    }
  }
  if (file) CutFile(*file, recorded, tally_, ends);
  if (ends) unfinished_ = false;
  recordedThread_ = 0;
  continuing_ = false;
  state_ = rsIdle;
}

// An armed recording starts its file with this block (less what the stream's head leaves out).
void TRecorder::StartFile(DWORD thread, DWORD length) {
  file_ = MakeFile();
  fileMade_ = unfinished_ = true;
  tally_ = {};
  headerStated_ = false;
  recordedThread_ = thread;
  state_ = rsWriting;
  const audio::RecordingStart start = heads_[thread].startBefore(length);
  Append(start.lead.data(), start.lead.size());
  skipLeft_ = start.skip;
}

// A recording armed to go on: with this download from where it joins the file, once its head
// tells; ended when it cannot join.
void TRecorder::GoOnInFile(DWORD thread, DWORD length) {
  const audio::Join join = heads_[thread].joinAfter(endedHead_, length);
  if (join.kind == audio::Join::Wait) return;
  if (join.kind == audio::Join::Refused) {
    Close(true);
    endedByItself_();
    return;
  }
  tally_.cut(endedHead_);
  file_ = OpenFileToGoOn(tally_);
  continuing_ = false;
  recordedThread_ = thread;
  state_ = rsWriting;
  Append(join.lead.data(), join.lead.size());
  skipLeft_ = join.skip;
}

void TRecorder::BeginIdle() {
  std::lock_guard hold(lock_);
  state_ = rsIdle;
}

void TRecorder::Arm() {
  std::lock_guard hold(lock_);
  fileMade_ = false;
  continuing_ = false;
  state_ = rsArmed;
}

bool TRecorder::MadeItsFile() {
  std::lock_guard hold(lock_);
  return fileMade_;
}

void TRecorder::Continue() {
  std::lock_guard hold(lock_);
  // Still armed (nothing came yet): the next download starts the file all the same.
  if (state_ != rsIdle || !fileMade_) return;
  continuing_ = true;
  state_ = rsArmed;
}

bool TRecorder::End() {
  std::lock_guard hold(lock_);
  Close(true);
  return fileMade_;
}

bool TRecorder::Disarm() {
  std::lock_guard hold(lock_);
  if (state_ != rsArmed || fileMade_) return false;
  Close(true);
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
    if (state_ == rsArmed && !continuing_) StartFile(thread, length);
    if (state_ == rsArmed && length > 0 && continuing_) GoOnInFile(thread, length);
    if (state_ == rsWriting && thread == recordedThread_ && length > 0)
      WriteRecorded(buffer, length);
  } catch (...) {
    // Reported once: the blocks that follow are not tried again, and the window ends it.
    Close(true);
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
    if (state_ == rsWriting) Close(false);
  }
  heads_.erase(thread);
}
