// The player's settings file `config.txt`: 23 lines of keys and values in a fixed order, as
// the player writes it. A file edited by hand is read by its keys: each value is the line
// after its key ("Coordinates" has two), wherever the pair stands and whatever lines are
// missing or were added around it.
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
  // The file's last_number when its open_last could not be read: no station opens, yet the
  // number is written back until one is chosen (a bad open_last costs only itself).
  int KeptLastNumber = -1;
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
// The most lines holding text that a hand-edited file is read for: the 23 and the user's notes.
constexpr size_t kMostConfigLines = 256;
// The range of "buffer" in the file: the settings' buffer slider's.
constexpr int kLeastBufferSeconds = 0, kMostBufferSeconds = 99;
// The range of "Coordinates": where the system can place a window.
constexpr int kLeastCoordinate = -32768, kMostCoordinate = 32767;

// The values a file is read over: those the start itself sets (no update check, no autorun,
// no last station to open, none chosen yet), the first-run defaults for the rest. A value the
// file does not hold well keeps its value from here alone.
TPlayerConfig StartupConfig();

// The next line of a settings file, read only as far as a known line can be: a longer one is
// given as its beginning and "...", which is no number. False at the file's end. equalizer.txt,
// the presets and favs.txt are read with it too.
bool ReadSettingLine(TTextFile& file, std::string& line);

// The file's lines that hold more than blanks (a blank line holds no key and no value, as an
// editor that doubles line ends leaves them), each read by ReadSettingLine, up to
// kMostConfigLines of them. EInOutError when the file cannot be read.
std::vector<std::string> ReadConfigLines(const std::string& path);

// Reads each value of the lines into `config` on its own, by its key (the first line that is
// the key, blanks and the letters' case aside). A value that is missing (no key, or another
// key where it should be), not a number or out of its range keeps what `config` held, and the
// others are still read. Returns, for each such value in the file's layout order, its name
// and why, in the user's words ("start_volume («abc» — не число)", "help («7» — не число от 0
// до 1)"); empty when all were read. `last_number` becomes -1 unless `open_last` is on; when
// `open_last` itself is bad, the number is kept to be written back (KeptLastNumber).
std::vector<std::string> ParseConfig(const std::vector<std::string>& lines,
                                     TPlayerConfig& config);

// Why `text` is not a value from `least` to `most` in the user's words, as a notice names it
// ("«abc» — не число", "«31» — не число от 0 до 30"; `unit` is put before the range:
// "секунд "); empty when it is one, which is then in `value`.
std::string ValueFault(const std::string& text, int least, int most, int& value,
                       const char* unit = "");

// The 23 lines of the file for these settings.
std::vector<std::string> FormatConfig(const TPlayerConfig& config);
