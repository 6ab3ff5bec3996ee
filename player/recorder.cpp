// The record button: records the raw stream of the station that plays through the audio
// library into the temporary file (recorder_download.h), and when stopped connects the station
// again and offers to save the recording as an MP3 file.
#include "player/main_window.h"

#include <string>
#include <string_view>

#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "player/message_box.h"
#include "player/playback.h"
#include "player/recorder_download.h"

namespace {

constexpr char kRecordingPrefix[] = "Идёт запись: ";
constexpr char kRecordingEnded[] = "Запись остановлена";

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

void StartRecording() {
  ArmRecording();
  LockPlaybackUi();
  Player.Recorder.RecordingActive = true;
  Player.Recorder.Title = CleanedTitle(Player.StatusText);
  Player.ShowStatus(kRecordingPrefix + Player.StatusText);
}

// The temporary file goes only once its copy is made: a failed copy is reported, leaves no
// file of its own behind, and the recording stays for another try. The target is the user's
// choice in Unicode: a folder or name outside the code page is written by its short form.
void SaveRecording(const std::wstring& target) {
  bool made = false;
  const std::string named = efir::AnsiPathToWrite(target, made);
  if (!named.empty() && efir::CopyFile(TempRecordingPath(), named, false)) {
    efir::DeleteFile(TempRecordingPath());
    return;
  }
  const DWORD error = GetLastError();
  if (made) efir::DeleteFile(named);
  SetLastError(error);
  efir::RaiseLastIOError("Запись не сохранена в файл " + efir::text::toAnsi(target));
}

// Ends the recording and stops the station; whether anything was recorded.
bool EndRecordingAndStop() {
  Player.Recorder.RecordingActive = false;
  UnlockPlaybackUi();
  Player.Stop();
  // Closed here rather than by the freed stream's last download call, which comes later on
  // its own thread: the copy below needs the whole file, and the station connected again
  // must not be recorded.
  return EndRecording();
}

void OfferToSaveRecording(TForm1& form) {
  form.SaveDialog1->SetFilter("MP3 files (*.mp3)|*.mp3");
  form.SaveDialog1->SetFileName(Player.Recorder.Title);
  if (form.SaveDialog1->Execute()) SaveRecording(form.SaveDialog1->WideFileName() + L".mp3");
}

void StopRecording(TForm1& form) {
  const bool recorded = EndRecordingAndStop();
  Player.Connect();
  form.Timer2->SetEnabled(true);
  // Nothing downloaded: the temporary file, if any, is an older recording's.
  if (recorded) OfferToSaveRecording(form);
}

}  // namespace

void TForm1::sBitBtn1Click(TObject*) {
  if (Player.Station.ConnectionMode == TConnectionMode::MediaPlayer) {
    ShowMessage(Handle(), "Отключите режим WMP.");
    return;
  }
  // A recording whose download ended by itself is still the user's to stop and save.
  if (Player.Recorder.RecordingActive)
    StopRecording(*this);
  else
    StartRecording();
}

// Record pressed while a station connects arms the recording for the connect's download: when
// the connect fails there is none, and the next station the user picks must not be recorded
// without asking. A recording that waited to go on after a reconnect ends with what it holds.
void TForm1::DropArmedRecording() {
  if (!Player.Recorder.RecordingActive) return;
  if (DisarmRecording())
    Player.Recorder.RecordingActive = false;
  else
    EndRecordingUnasked();
}

// A recording that ends without the record button (its station stopped, switched or lost, a
// stream it cannot go on with, a file it cannot write): the window says so at once, the
// button starts a recording again, and what was recorded is offered as the button's stop
// offers it.
void TForm1::EndRecordingUnasked() {
  if (!Player.Recorder.RecordingActive) return;
  Player.Recorder.RecordingActive = false;
  const bool recorded = EndRecording();
  UnlockPlaybackUi();
  Player.ShowStatus(kRecordingEnded);
  if (recorded) OfferToSaveRecording(*this);
}

// However the window closes, a running recording is not dropped without a word: the user is
// offered to save it as the record button's stop offers, and the station is not connected
// again.
void TForm1::FinishRecordingOnClose() {
  if (!Player.Recorder.RecordingActive) return;
  if (EndRecordingAndStop()) OfferToSaveRecording(*this);
}
