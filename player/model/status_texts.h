// The texts the player itself puts into the status label where a track title goes, in one
// place: whoever shows a status takes it from here, and the song history keeps every one of
// them out of radiolog.txt but kNoSignal (a failed connect is worth a line of the history).
// A new status belongs here, or the history logs it as a song.
//
//   Player.ShowStatus(status_text::kConnecting);
//   Player.ShowStatus(status_text::Buffering(40));    // "Буферизация... 40%"
//   if (status_text::IsPlayerStatus(caption)) ...     // no title
#pragma once

#include <string>
#include <string_view>

namespace status_text {

// Until the first status comes.
inline constexpr char kVersionTitle[] = "Эфирушка Плюс 23.10";
inline constexpr char kConnecting[] = "Подключение...";
// A connect failed; kNoSignal follows at once.
inline constexpr char kStopped[] = "Остановлено";
inline constexpr char kNoSignal[] = "Нет сигнала";
// In its place when the connect failed because the proxy of proxy.txt could not be reached:
// every station would read kNoSignal, and nothing would tell the user why.
inline constexpr char kNoSignalProxy[] = "Нет сигнала: прокси не отвечает";
// A recording ended by anything but the record command.
inline constexpr char kRecordingEnded[] = "Запись остановлена";
// Stands before the title while a recording runs: the title stays a title.
inline constexpr char kRecordingPrefix[] = "Идёт запись: ";

// The share of the network buffer held while a stream fills it, or while a stall empties it.
std::string Buffering(int percent);

// Whether `text` is one of the statuses above, the buffer's at any percent, after the
// recording's prefix or not.
bool IsPlayerStatus(std::string_view text);
// Whether `text` is a failed connect's status (kNoSignal, or kNoSignalProxy).
bool IsNoSignal(std::string_view text);
// Whether `text` tells of a connect under way: kConnecting or the buffer's percent, after the
// recording's prefix or not.
bool IsConnectProgress(std::string_view text);

}  // namespace status_text
