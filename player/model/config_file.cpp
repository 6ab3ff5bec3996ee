#include "player/model/config_file.h"

#include <functional>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_file.h"

namespace {

// One value of the file: its key, the line of its value (1-based), the name the user reads
// when it is bad, how it is read and how it is written.
struct Field {
  const char* key;
  int line;
  const char* name;
  std::function<void(TPlayerConfig&, int)> read;
  std::function<int(const TPlayerConfig&)> write;
};

// The seconds the settings' buffer slider offers; any other number is as bad a value as a
// word: seconds beyond them would have the audio library hold gigabytes and never play.
int BufferSeconds(int value) {
  if (value < kLeastBufferSeconds || value > kMostBufferSeconds)
    throw EConvertError("«" + efir::IntToStr(value) + "» — не число секунд от " +
                        efir::IntToStr(kLeastBufferSeconds) + " до " +
                        efir::IntToStr(kMostBufferSeconds));
  return value;
}

const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {"check_updates", 2, "check_updates",
       [](TPlayerConfig& c, int v) { c.check_updates = v == 0 ? 0 : 1; },
       [](const TPlayerConfig& c) { return c.check_updates == 1 ? 1 : 0; }},
      {"open_last", 4, "open_last", [](TPlayerConfig& c, int v) { c.open_last = v != 0; },
       [](const TPlayerConfig& c) { return c.open_last ? 1 : 0; }},
      {"start_volume", 6, "start_volume", [](TPlayerConfig& c, int v) { c.start_volume = v; },
       [](const TPlayerConfig& c) { return c.start_volume; }},
      {"last_number", 8, "last_number",
       [](TPlayerConfig& c, int v) { c.LastStation = c.open_last ? v : -1; },
       [](const TPlayerConfig& c) { return c.LastStation; }},
      {"autorun", 10, "autorun", [](TPlayerConfig& c, int v) { c.autorun = v != 0 ? 1 : 0; },
       [](const TPlayerConfig& c) { return c.autorun == 1 ? 1 : 0; }},
      {"buffer", 12, "buffer", [](TPlayerConfig& c, int v) { c.buffer = BufferSeconds(v) * 1000; },
       [](const TPlayerConfig& c) { return c.buffer / 1000; }},
      {"equalizer", 14, "equalizer", [](TPlayerConfig& c, int v) { c.equalizer = v; },
       [](const TPlayerConfig& c) { return c.equalizer; }},
      {"help", 16, "help", [](TPlayerConfig& c, int v) { c.help = v; },
       [](const TPlayerConfig& c) { return c.help; }},
      {"Coordinates", 18, "Coordinates, левый край", [](TPlayerConfig& c, int v) { c.Left = v; },
       [](const TPlayerConfig& c) { return c.Left; }},
      {nullptr, 19, "Coordinates, верхний край", [](TPlayerConfig& c, int v) { c.Top = v; },
       [](const TPlayerConfig& c) { return c.Top; }},
      {"log", 21, "log", [](TPlayerConfig& c, int v) { c.log = v; },
       [](const TPlayerConfig& c) { return c.log; }},
      {"hotkeys", 23, "hotkeys", [](TPlayerConfig& c, int v) { c.hotkeys = v; },
       [](const TPlayerConfig& c) { return c.hotkeys; }},
  };
  return fields;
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

std::string ReadSettingLine(TTextFile& file) {
  // Byte by byte: only the line's end tells where the next line begins, whichever end it has
  // and wherever the cut falls.
  std::string line;
  bool cut = false;
  while (!file.Eof()) {
    const char c = file.ReadChar();
    if (c == '\n') break;
    if (c == '\r') continue;
    if (line.size() < kLongestConfigLine)
      line += c;
    else
      cut = true;
  }
  if (cut) line += "...";
  return line;
}

std::vector<std::string> ReadConfigLines(const std::string& path) {
  std::vector<std::string> lines;
  TTextFile file;
  file.Reset(path);
  while (!file.Eof() && lines.size() < kConfigLines) lines.push_back(ReadSettingLine(file));
  file.Close();
  return lines;
}

std::vector<std::string> ParseConfig(const std::vector<std::string>& lines,
                                     TPlayerConfig& config) {
  std::vector<std::string> bad;
  for (const Field& field : Fields()) {
    const size_t index = static_cast<size_t>(field.line - 1);
    if (index >= lines.size()) {
      bad.push_back(std::string(field.name) + " (нет значения)");
      continue;
    }
    const std::string& value = lines[index];
    int number = 0;
    if (!efir::TryStrToInt(value, number)) {
      bad.push_back(std::string(field.name) + " («" + value + "» — не число)");
      continue;
    }
    try {
      field.read(config, number);
    } catch (const EConvertError& e) {
      bad.push_back(std::string(field.name) + " (" + e.Message() + ")");
    }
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
