// The player's settings file `config.txt`: 23 lines of keys and values in a fixed order.
//
//   TPlayerConfig config = StartupConfig();     // TPlayerConfig{}: the defaults of a first run
//   std::vector<std::string> bad = ParseConfig(ReadConfigLines(path), config);
//   std::vector<std::string> lines = FormatConfig(config);
#pragma once

#include <string>
#include <vector>

class TTextFile;

struct TPlayerConfig {
  int check_updates = 1;
  bool open_last = false;
  int start_volume = 25;
  int LastStation = -1;   // -1 none, 0 nothing selected yet, else a station number
  int autorun = 0;
  int buffer = 3000;      // milliseconds; the file holds seconds
  int equalizer = 0;
  int help = 0;
  int Left = -1;          // the main window's position; start-up puts the window's own
  int Top = -1;           // here before reading, so a first run keeps the layout's place
  int log = 1;
  int hotkeys = 0;
};

constexpr int kConfigLines = 23;
// The longest a known line can be: a key, or a number with room for blanks around it.
constexpr size_t kLongestConfigLine = 64;
// The range of "buffer" in the file: the settings' buffer slider's.
constexpr int kLeastBufferSeconds = 0, kMostBufferSeconds = 99;

// The values a file is read over: those the start itself sets (no update check, no autorun,
// no last station to open, none chosen yet), the first-run defaults for the rest. A value the
// file does not hold well keeps its value from here alone.
TPlayerConfig StartupConfig();

// The next line of a settings file, read only as far as a known line can be: a longer one is
// given as its beginning and "...", which is no number, and the next read starts at the next
// line (ended by LF or CR LF alike). equalizer.txt and the presets are read with it too.
std::string ReadSettingLine(TTextFile& file);

// The file's first kConfigLines lines, each read by ReadSettingLine. EInOutError when the file
// cannot be read.
std::vector<std::string> ReadConfigLines(const std::string& path);

// Reads each value of the lines into `config` on its own; key lines are not examined. A value
// that is missing, not a number or (buffer) out of its range keeps what `config` held, and the
// values after it are still read. Returns, for each such value, its name and why, in the
// user's words ("start_volume («abc» — не число)"); empty when all were read.
// `last_number` becomes -1 unless `open_last` is on.
std::vector<std::string> ParseConfig(const std::vector<std::string>& lines,
                                     TPlayerConfig& config);

// The 23 lines of the file for these settings.
std::vector<std::string> FormatConfig(const TPlayerConfig& config);
