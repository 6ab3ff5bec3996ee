// The player's recording operations (player_state.h): the record command records the raw
// stream of the station the audio library plays into the temporary file (recorder.h), and
// its stop connects the station again and offers what was recorded for saving as an MP3 file.
#include "player/model/player_state.h"
#include "player/model/status_texts.h"

#include <string>
#include <string_view>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/streams.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"

namespace {

using status_text::kRecordingPrefix;

// A title may hold characters no file name can ("AC/DC", "Группа: Песня"): the dialog would
// refuse the name, or take a part of it for a folder, so they are left out.
std::string CleanedTitle(std::string caption) {
  for (const char* noise : {kRecordingPrefix, " - 0:00", "_", "&", "&&"})
    caption = efir::ReplaceAll(caption, noise, "");
  constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";
  std::erase_if(caption, [&](char c) { return kNotInFileNames.find(c) != kNotInFileNames.npos; });
  // Some stations send titles of hundreds of characters: the save dialog takes no file name
  // that long (under Wine it even crashes), so the name is the title's beginning.
  constexpr size_t kNameLimit = 120;
  if (caption.size() > kNameLimit) caption.resize(kNameLimit);
  return caption;
}

// Names, while the recording's copy is made, the file the copy goes to: a copy killed in the
// middle leaves its temporary file beside the user's (efir::CopyFileSafely), and only this
// tells the next start where. Its last byte is a line end: a note cut short names nothing.
std::string CopyNotePath() { return TempRecordingPath() + ".target"; }

void NoteCopyTarget(const std::string& target) {
  TFileStream note(CopyNotePath(), TFileStream::fmCreate);
  const std::string text = target + "\n";
  note.WriteBuffer(text.data(), text.size());
}

// The name a recording is offered under: its title, else its station's name; never an empty
// name, which the dialog would take for no choice at all.
std::string RecordingName(const std::string& title, const std::string& station) {
  if (std::string name = CleanedTitle(title); !name.empty()) return name;
  if (std::string name = CleanedTitle(station); !name.empty()) return name;
  return "Запись";
}

}  // namespace

void RemoveUnfinishedRecordingCopy() {
  const std::string notePath = CopyNotePath();
  if (!efir::FileExists(notePath)) return;
  std::string target;
  {
    TFileStream note(notePath, TFileStream::fmOpenRead);
    // A path, no more: anything longer is no note of ours.
    constexpr int64_t kLongestNote = 32768;
    if (note.Size() <= kLongestNote) {
      target.resize(static_cast<size_t>(note.Size()));
      note.ReadBuffer(target.data(), target.size());
    }
  }
  if (target.size() > 1 && target.back() == '\n') {
    target.pop_back();
    efir::RemoveUnfinishedWrite(target);
  }
  efir::DeleteFile(notePath);
}

void TPlayerState::ToggleRecording() {
  if (station_.ConnectionMode == TConnectionMode::MediaPlayer) {
    Raise(OnRecordingRefused);
    return;
  }
  // A recording whose download ended by itself is still the user's to stop and save.
  if (recorder_.RecordingActive)
    StopRecording();
  else if (streamPlays_)  // while a station connects or after it failed there is nothing yet
    StartRecording();
}

// The recording is named after the title that plays, never after a status (a stall's buffer
// covering the title, say); with none the name is empty and the label shows the prefix alone.
void TPlayerState::StartRecording() {
  const std::string title = ShownTitle();
  recorder_.Arm();
  recorder_.RecordingActive = true;
  recorder_.Title = RecordingName(title, station_.Name);
  Raise(OnRecordingChanged);
  ShowStatus(kRecordingPrefix + title);
}

bool TPlayerState::EndRecordingAndStop() {
  recorder_.RecordingActive = false;
  DropRecordingPrefix();
  Raise(OnRecordingChanged);
  Stop();
  // Closed here rather than by the freed stream's last download call, which comes later on
  // its own thread: the copy needs the whole file, and the station connected again must not
  // be recorded.
  return recorder_.End();
}

void TPlayerState::StopRecording() {
  const bool recorded = EndRecordingAndStop();
  Connect();
  Raise(OnRecordingStopped);
  // Nothing downloaded: the temporary file, if any, is an older recording's.
  if (recorded) Raise(OnRecordingToSave);
}

// Record pressed while a station connects arms the recording for the connect's download.
void TPlayerState::DropArmedRecording() {
  if (!recorder_.RecordingActive) return;
  if (!recorder_.Disarm()) {
    EndRecordingUnasked();
    return;
  }
  recorder_.RecordingActive = false;
  DropRecordingPrefix();
  Raise(OnRecordingChanged);
}

// Until the next status comes (the station's connect again, say) the label would go on saying
// that a recording runs.
void TPlayerState::DropRecordingPrefix() {
  const std::string_view prefix = kRecordingPrefix;
  if (statusText_.starts_with(prefix)) ShowStatus(statusText_.substr(prefix.size()));
}

// The record command starts a recording again, and what was recorded is offered as its stop
// offers it.
void TPlayerState::EndRecordingUnasked() {
  if (!recorder_.RecordingActive) return;
  recorder_.RecordingActive = false;
  const bool recorded = recorder_.End();
  Raise(OnRecordingChanged);
  ShowStatus(status_text::kRecordingEnded);
  if (recorded) Raise(OnRecordingToSave);
}

// However the window closes, a running recording is not dropped without a word.
void TPlayerState::FinishRecordingOnClose() {
  if (!recorder_.RecordingActive) return;
  if (EndRecordingAndStop()) Raise(OnRecordingToSave);
}

// The temporary file goes only once its copy is made. The copy is put in place whole: one cut
// short would be a file whose header states more than it holds. A folder or name outside the
// code page is written by its short form.
void TPlayerState::SaveRecording(const std::wstring& target) {
  bool made = false;
  const std::string named = efir::AnsiPathToWrite(target, made);
  DWORD error = GetLastError();
  if (!named.empty()) {
    try {
      NoteCopyTarget(named);
      efir::CopyFileSafely(TempRecordingPath(), named, target);
      efir::DeleteFile(CopyNotePath());
      efir::DeleteFile(TempRecordingPath());
      return;
    } catch (const EInOutError& failure) {
      error = static_cast<DWORD>(failure.ErrorCode());
      efir::DeleteFile(CopyNotePath());
    }
  }
  if (made) efir::DeleteFile(named);
  SetLastError(error);
  efir::RaiseLastIOError("Запись не сохранена в файл " + efir::text::toAnsi(target));
}
