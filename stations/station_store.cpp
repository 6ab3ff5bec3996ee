/*
 * Turns the station folder's entry names and station files into what they mean. The scan records
 * each logo's extension by station number in a bounded table and derives the station count. The
 * limit check reads the number in each name digit by digit, clamped. Station files are read and
 * written as three lines. ReadStationFile and WriteStationFile are the only functions here that
 * touch the disk.
 */
#include "stations/station_store.h"

#include <algorithm>
#include <string_view>

#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"
#include "framework/core/text_utils.h"

namespace {


// Files the system makes in a folder of pictures (thumbnails, the folder's look): a user
// seldom sees them, and they are no station's.
bool IsSystemsOwnFile(const std::string& name) {
  return efir::AnsiCompareText(name, "thumbs.db") == 0 ||
         efir::AnsiCompareText(name, "desktop.ini") == 0;
}

}  // namespace

const std::string& TLogoExtensions::operator[](int station) const {
  static const std::string none;
  // Out-of-range numbers get a static empty string instead of an index; slot 0 of the table is
  // never used.
  if (station < 1 || station > kMaxStations) return none;
  return extensions_[static_cast<size_t>(station)];
}

void TLogoExtensions::Set(int station, const std::string& extension) {
  if (station < 1 || station > kMaxStations) return;
  extensions_[static_cast<size_t>(station)] = extension;
}

void TLogoExtensions::Clear() { extensions_.fill({}); }

int ScanStationNames(const std::vector<std::string>& names, TLogoExtensions& extensions) {
  // Counts every name not skipped: six entries (three text files, three logos) end at 7, returning
  // 7 / 2 + 1 = 4.
  int counter = 1;
  for (const std::string& name : names) {
    // A write killed midway leaves its temporary file beside the station's: no station either.
    if (IsSystemsOwnFile(name) || efir::IsUnfinishedWrite(name)) continue;
    if (name.empty() || name[0] != 'p') {
      // The extension runs from the last dot: "12.png" gives ".png"; ReplaceAll then strips it,
      // leaving "12".
      size_t dot = name.rfind('.');
      std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
      std::string number = extension.empty() ? name : efir::ReplaceAll(name, extension, "");
      extensions.Set(efir::StrToInt(number), extension);
    }
    ++counter;
  }
  return counter / 2 + 1;
}

bool NamesStationPastLimit(const std::vector<std::string>& names) {
  for (std::string_view name : names) {
    // As the scan: a write killed midway names no station.
    if (efir::IsUnfinishedWrite(name)) continue;
    // "play" must be tested before "p", or every station file would be skipped.
    if (name.starts_with("play"))
      name.remove_prefix(4);
    else if (name.starts_with("p"))
      continue;
    // Leading zeros and long numbers alike, without overflowing.
    int number = 0;
    for (size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
      number = std::min(number * 10 + (name[i] - '0'), kMaxStations + 1);
    if (number > kMaxStations) return true;
  }
  return false;
}

bool IsTileExtension(const std::string& extension) {
  return extension == ".jpg" || extension == ".gif" || extension == ".png";
}

TStationFile ParseStationFile(const std::vector<std::string>& lines) {
  TStationFile station;
  // Absent lines keep the struct's defaults, so Mode stays "0".
  if (lines.size() > 0) station.Url = lines[0];
  if (lines.size() > 1) station.Name = lines[1];
  if (lines.size() > 2) station.Mode = lines[2];
  return station;
}

TStationFile ReadStationFile(const std::string& path) {
  TTextFile file;
  file.Reset(path);
  std::vector<std::string> lines;
  while (!file.Eof() && lines.size() < 3) lines.push_back(file.ReadLine(kLongestStationLine));
  file.Close();
  return ParseStationFile(lines);
}

std::vector<std::string> FormatStationFile(const TStationFile& station) {
  return {station.Url, station.Name, station.Mode};
}

void WriteStationFile(const std::string& path, const TStationFile& station) {
  std::string content;
  // Every line, the last included, ends in CRLF.
  for (const std::string& line : FormatStationFile(station)) content += line + "\r\n";
  efir::WriteFileSafely(path, content);
}

std::string StationFilePath(const std::string& programFolder, int station) {
  // programFolder is joined as given, so it must already end in a backslash.
  return programFolder + "Stations\\play" + std::to_string(station) + ".txt";
}

std::string StationLogoPath(const std::string& programFolder, int station,
                            const std::string& extension) {
  return programFolder + "Stations\\" + std::to_string(station) + extension;
}

std::string CatalogueStationName(std::string line) {
  size_t bar = line.find('|');
  if (bar == std::string::npos) return {};
  // The first '#' is then either an earlier one or the former bar: "x#y|z|w" becomes "x#y#z|w" and
  // yields "y#z".
  line[bar] = '#';
  size_t start = line.find('#') + 1;
  size_t stop = line.find('|', start);
  if (stop == std::string::npos) return {};
  return line.substr(start, stop - start);
}
