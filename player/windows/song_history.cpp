// The status line's song history `radiolog.txt` and clock label (status_line.h), kept by the
// main window's one-second timer: each new track title of the status text
// (`Player.StatusText`) becomes one line "time | station | title" of the file; the label
// shows "Сейчас: " and the time of day.

#include <string_view>

#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "framework/core/text_utils.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/streams/player_folder.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/status_line.h"
#include "player/windows/web_pages.h"

namespace {

constexpr size_t kStationWidth = 31;

std::string HistoryPath() { return PlayerFolder() + "radiolog.txt"; }

// Marks the status label adds around titles, and a recording's prefix.
std::string CleanTitle(std::string caption) {
  for (const char* noise : {" - 0:00", "_", "&", status_text::kRecordingPrefix})
    caption = efir::ReplaceAll(caption, noise, "");
  return caption;
}

// The player's own statuses are known (status_texts.h), and only a failed connect's is logged.
// What the media-player control reports ("Подключение к мультимедиа...", "Буферизация: 50%",
// errors) is told by these fragments.
bool IsTrackTitle(std::string_view title) {
  if (title.empty() || title == " ") return false;
  if (status_text::IsPlayerStatus(title)) return status_text::IsNoSignal(title);
  for (std::string_view status : {"одключение", "становлено", "шибка", "уферизация", "фирушка"})
    if (title.find(status) != std::string_view::npos) return false;
  return true;
}

// Puts ':' between the parts of a time while it lives; the process gets its own separator back.
class ColonTimeSeparator {
 public:
  ColonTimeSeparator() : saved_(efir::FormatSettings().TimeSeparator) {
    efir::FormatSettings().TimeSeparator = ':';
  }
  ~ColonTimeSeparator() { efir::FormatSettings().TimeSeparator = saved_; }
  ColonTimeSeparator(const ColonTimeSeparator&) = delete;
  ColonTimeSeparator& operator=(const ColonTimeSeparator&) = delete;

 private:
  char saved_;
};

// A control byte inside a title would break the file's one-line-per-title layout (CR, LF) or
// hide the rest of the file from readers (0x1A).
std::string OneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return text;
}

std::string HistoryLine(const std::string& time, std::string station, const std::string& title) {
  if (station.size() < kStationWidth) station.resize(kStationWidth, ' ');
  return OneLine(time + " | " + station + " | " + title);
}

// The line goes to the file's end in one write; a history file deleted meanwhile is made again.
void AppendHistoryLine(const std::string& line) {
  RaisingAs("История композиций не записана: не удалось записать файл radiolog.txt", [&] {
    TTextFile file;
    if (efir::FileExists(HistoryPath()))
      file.Append(HistoryPath());
    else
      file.Rewrite(HistoryPath());
    file.WriteLine(line);
    file.Close();
  });
}

}  // namespace

std::string TStatusLine::TimeText(double time) const {
  ColonTimeSeparator colon;
  return efir::FormatDateTime(timeFormat_, time);
}

void TStatusLine::LogTitle(double now) {
  const std::string title = CleanTitle(Player.StatusText());
  if (title == lastTitle_) return;
  // Taken before the write, so that a file that cannot be written is reported once per title.
  lastTitle_ = title;
  if (!IsTrackTitle(title) || Player.RecordingActive()) return;
  AppendHistoryLine(HistoryLine(TimeText(now), Player.StationName(), title));
}

void TStatusLine::StartSongHistory() { timeFormat_ = efir::FormatSettings().LongTimeFormat; }

void TStatusLine::Tick() {
  const double now = controls_.RxClock1->CurrentTime();
  // The clock first: a history that cannot be written must not stop it.
  controls_.sLabel5->SetCaption("Сейчас: " + TimeText(now));
  Player.WatchStall();
  // A stall only covers the title for a while: the title it gives back is no new song.
  if (Player.LogsSongs() && !Player.StallShows()) LogTitle(now);
}

void TStatusLine::OpenSongHistory() { OpenWebPage(HistoryPath()); }
