// The main window's status: the station name and the status label, which show the player's
// state (the model follows what the stream-open thread and the audio library's callbacks
// report: Player.FollowStationStatus), the stream's notices, the application's title in the
// task bar, the song history `radiolog.txt` and the reminder panel's clock label, both kept by
// the window's one-second timer. The window owns one and binds the model's events to it.
//
//   window.Status.StartSongHistory();   // once the window is built: the user's time format
//   window.Status.Tick();               // every second: the clock, a stall, a new title logged
//   window.Status.OpenSongHistory();    // "История": the file in the program the system opens
#pragma once

#include <windows.h>

#include <string>

#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TStatusLineControlSet {
  TRxLabel*& RxLabel6;
  TRxLabel*& RxLabel7;
  TRxClock*& RxClock1;
  TsLabel*& sLabel5;
};

class TStatusLine : public TFormPart<TStatusLineControlSet> {
 public:
  TStatusLine(TForm& window, TStatusLineControlSet controls) : TFormPart(window, controls) {}

  // The station name label shows the chosen station; its hint, the bit rate the media-player
  // control reports.
  void ShowStationName();
  void ShowBitRate(const std::string& rate);
  // The status label shows `text`, and the task bar follows it (ShowApplicationTitle).
  void ShowStatusText(const std::string& text);
  // The task bar follows the status label, or the station name while the label is empty, for
  // a station the audio library plays. The media-player control's reports stay in the label;
  // the task bar then keeps the station name (ShowStationTitle).
  void ShowApplicationTitle();
  void ShowStationTitle();

  // A message box with the text a station's stream sent.
  void ShowStreamNotice(const std::string& text);

  // The song history takes the user's long time format as it is now, before any download can
  // replace it: the download component changes it for the whole process.
  void StartSongHistory();
  // The clock label shows the time of day; while the setting `log` is on, each new track title
  // of the status text becomes one line "time | station | title" of the history. Times come
  // from the window's clock (`RxClock1->CurrentTime()`), so a test can set them through the
  // clock's OnGetTime.
  void Tick();
  // The shell opens the history file with its program as it opens pages in the browser.
  void OpenSongHistory();

 private:
  // The time of day in the song history's format, for the clock label and the history's lines.
  std::string TimeText(double time) const;
  // A new track title of the status text becomes a line of the history.
  void LogTitle(double now);

  // The user's long time format, kept from before any download could replace it.
  std::string timeFormat_ = "hh:nn:ss";
  // The status label's text as last seen, cleaned; a title is logged only when it changes.
  std::string lastTitle_;
};
