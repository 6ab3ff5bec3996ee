#include "player/model/config_file.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "framework/core/text_file.h"
#include "stations/station_store.h"

namespace {

// One value of the file: its key (none for the value on the line after the one before, the
// Top of "Coordinates"), the name the user reads when it is bad, its range, how it is read
// and how it is written.
struct Field {
  const char* key;
  const char* name;
  int least, most;
  const char* unit;
  std::function<void(TPlayerConfig&, int)> read;
  std::function<int(const TPlayerConfig&)> write;
};

// Every flag is 0 or 1, every number has the range its control offers: a value beyond it would
// be kept and written back as if the user had chosen it (the buffer's seconds beyond the
// slider would have the audio library hold gigabytes and never play).
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"check_updates", "check_updates", 0, 1, "",
       [](TPlayerConfig& c, int v) { c.check_updates = v; },
       [](const TPlayerConfig& c) { return c.check_updates == 1 ? 1 : 0; }},
      {"open_last", "open_last", 0, 1, "", [](TPlayerConfig& c, int v) { c.open_last = v != 0; },
       [](const TPlayerConfig& c) { return c.open_last ? 1 : 0; }},
      {"start_volume", "start_volume", 0, 100, "",
       [](TPlayerConfig& c, int v) { c.start_volume = v; },
       [](const TPlayerConfig& c) { return c.start_volume; }},
      {"last_number", "last_number", -1, kMaxStations, "",
       [](TPlayerConfig& c, int v) { c.LastStation = c.open_last ? v : -1; },
       [](const TPlayerConfig& c) {
         return c.LastStation < 1 && c.KeptLastNumber >= 1 ? c.KeptLastNumber : c.LastStation;
       }},
      {"autorun", "autorun", 0, 1, "", [](TPlayerConfig& c, int v) { c.autorun = v; },
       [](const TPlayerConfig& c) { return c.autorun == 1 ? 1 : 0; }},
      {"buffer", "buffer", kLeastBufferSeconds, kMostBufferSeconds, "секунд ",
       [](TPlayerConfig& c, int v) { c.buffer = v * 1000; },
       [](const TPlayerConfig& c) { return c.buffer / 1000; }},
      {"equalizer", "equalizer", 0, 1, "", [](TPlayerConfig& c, int v) { c.equalizer = v; },
       [](const TPlayerConfig& c) { return c.equalizer; }},
      {"help", "help", 0, 1, "", [](TPlayerConfig& c, int v) { c.help = v; },
       [](const TPlayerConfig& c) { return c.help; }},
      {"Coordinates", "Coordinates, левый край", kLeastCoordinate, kMostCoordinate, "",
       [](TPlayerConfig& c, int v) { c.Left = v; }, [](const TPlayerConfig& c) { return c.Left; }},
      {nullptr, "Coordinates, верхний край", kLeastCoordinate, kMostCoordinate, "",
       [](TPlayerConfig& c, int v) { c.Top = v; }, [](const TPlayerConfig& c) { return c.Top; }},
      {"log", "log", 0, 1, "", [](TPlayerConfig& c, int v) { c.log = v; },
       [](const TPlayerConfig& c) { return c.log; }},
      {"hotkeys", "hotkeys", 0, 1, "", [](TPlayerConfig& c, int v) { c.hotkeys = v; },
       [](const TPlayerConfig& c) { return c.hotkeys; }},
  };
  return fields;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The line is the key, blanks around it and the letters' case aside; or, when `noted`, the key
// followed by a note of the user's ("buffer — секунды").
bool IsKeyLine(std::string_view line, std::string_view key, bool noted = false) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (noted && line.size() > key.size() && !IsWordCharacter(line[key.size()]))
    line = line.substr(0, key.size());
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(line.begin(), line.end(), key.begin(), key.end(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

bool IsAnyKeyLine(std::string_view line) {
  return std::any_of(Fields().begin(), Fields().end(),
                     [&](const Field& f) { return f.key && IsKeyLine(line, f.key); });
}

// The index of the line of the field's value; the lines' count when the file holds none. The
// key alone on its line is looked for first: a note that begins with a key's word ("buffer in
// seconds:") must not take the place of the key below it.
size_t ValueLine(const std::vector<std::string>& lines, const Field& field, size_t previous) {
  size_t at = lines.size();
  if (!field.key) {
    at = previous < lines.size() ? previous + 1 : lines.size();
  } else {
    for (bool noted : {false, true}) {
      const auto key = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return IsKeyLine(line, field.key, noted);
      });
      if (key == lines.end()) continue;
      at = static_cast<size_t>(key - lines.begin()) + 1;
      break;
    }
  }
  // The next key where a value should be: the value line is missing.
  if (at < lines.size() && IsAnyKeyLine(lines[at])) return lines.size();
  return std::min(at, lines.size());
}

}  // namespace

TPlayerConfig StartupConfig() {
  TPlayerConfig config;
  config.check_updates = 0;
  config.autorun = 0;
  config.open_last = false;
  config.LastStation = 0;
  return config;
}

bool ReadSettingLine(TTextFile& file, std::string& line) {
  if (file.Eof()) {
    line.clear();
    return false;
  }
  line = file.ReadLine(kLongestConfigLine);
  if (file.LineCut()) line += "...";
  return true;
}

std::vector<std::string> ReadConfigLines(const std::string& path) {
  std::vector<std::string> lines;
  TTextFile file;
  file.Reset(path);
  std::string line;
  while (lines.size() < kMostConfigLines && ReadSettingLine(file, line))
    if (line.find_first_not_of(" \t") != std::string::npos) lines.push_back(line);
  file.Close();
  return lines;
}

std::string ValueFault(const std::string& text, int least, int most, int& value,
                       const char* unit) {
  int number = 0;
  if (!efir::TryStrToInt(text, number)) return QuotedText(text) + " — не число";
  if (number < least || number > most)
    return QuotedText(text) + " — не число " + unit + "от " + efir::IntToStr(least) + " до " +
           efir::IntToStr(most);
  value = number;
  return {};
}

std::vector<std::string> ParseConfig(const std::vector<std::string>& lines,
                                     TPlayerConfig& config) {
  std::vector<std::string> bad;
  size_t previous = lines.size();
  bool openLastRead = false;
  for (const Field& field : Fields()) {
    const size_t at = ValueLine(lines, field, previous);
    previous = at;
    if (at >= lines.size()) {
      bad.push_back(std::string(field.name) + " (нет значения)");
      continue;
    }
    int value = 0;
    const std::string fault = ValueFault(lines[at], field.least, field.most, value, field.unit);
    if (!fault.empty()) {
      bad.push_back(std::string(field.name) + " (" + fault + ")");
      continue;
    }
    field.read(config, value);
    // Read over a bad open_last, which opens nothing: the number still belongs to the user.
    const std::string_view key = field.key ? field.key : "";
    if (key == "last_number" && !openLastRead) config.KeptLastNumber = value;
    if (key == "open_last") openLastRead = true;
  }
  return bad;
}

std::vector<std::string> FormatConfig(const TPlayerConfig& config) {
  std::vector<std::string> lines;
  for (const Field& field : Fields()) {
    if (field.key) lines.emplace_back(field.key);
    lines.push_back(efir::IntToStr(field.write(config)));
  }
  return lines;
}
