#include "skin/engine/manager/picture_names.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"

namespace efir::skin {
namespace {

// A step the system takes for a device whatever folder it is in: CON, PRN, AUX, NUL, COM1..9
// and LPT1..9, with any extension or colon (and whatever follows it) and blanks before it, and
// the console's own two.
bool IsDeviceName(std::string_view upperStep) {
  if (upperStep == "CONIN$" || upperStep == "CONOUT$") return true;
  std::string_view base = upperStep.substr(0, upperStep.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT") && base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string FoldedCase(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    std::string upper(text);
    for (char& c : upper) c = UpperLatin(c);
    return upper;
  }
  std::wstring wide = text::fromAnsi(text);
  if (!wide.empty()) CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return text::toUtf8(wide);  // a key only, and one that keeps every letter apart
}

std::string Normalised(std::string_view path) {
  size_t lead = 0;  // a share's or a root's separators are kept as they are
  while (lead < path.size() && (path[lead] == '\\' || path[lead] == '/')) ++lead;
  std::vector<std::string_view> steps;
  for (size_t at = lead; at <= path.size();) {
    size_t next = path.find_first_of("\\/", at);
    if (next == std::string_view::npos) next = path.size();
    std::string_view step = path.substr(at, next - at);
    const bool last = next == path.size();
    if (last && (step == "." || step == "..")) return {};  // a folder
    if (step != "." && step != "..") {
      if (last)
        while (!step.empty() && (step.back() == '.' || step.back() == ' ')) step.remove_suffix(1);
      else if (!step.empty() && step.back() == '.')
        step.remove_suffix(1);
      // The folder itself, or a step of dots the system takes as a name no folder has.
      if ((last && step.empty()) || step == "." || step == "..") return {};
    }
    if (step == "..") {
      // The steps of the root, which a step back does not take: a share's server and name, a
      // drive; a rooted path stays at its root, a relative one keeps the step.
      const bool drive = !steps.empty() && Contains(steps[0], ":");
      const size_t root = lead >= 2 ? 2 : drive ? 1 : 0;
      if (steps.size() > root && steps.back() != "..")
        steps.pop_back();
      else if (lead == 0 && !drive)
        steps.push_back(step);
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = next + 1;
  }
  if (steps.empty()) return {};
  std::string normal(lead, '\\');
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) normal += '\\';
    normal += steps[i];
  }
  return normal;
}

std::string PlainSpelling(std::string_view path) {
  std::string plain = FoldedCase(Normalised(path));
  const size_t lead = plain.find_first_not_of('\\');
  if (lead == std::string::npos) return {};
  for (size_t at = lead; at < plain.size();) {
    const size_t next = std::min(plain.find('\\', at), plain.size());
    if (IsDeviceName(std::string_view(plain).substr(at, next - at))) return {};
    at = next + 1;
  }
  return plain;
}

// Such a name is no file for the player on Windows, and under Wine, which opens it, a chain of
// folders as deep as a text line allows cost a listing a step, each longer than the last (1 000
// names 1 900 folders deep kept the player from its window past 20 s).
bool PastMaxPath(const std::string& plain) {
  // A folded key holds other letters than Latin in UTF-8: count characters, not bytes.
  const auto characters = std::count_if(plain.begin(), plain.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return characters >= MAX_PATH;
}

// Not taken as a path of its own: a drive's current folder ("C:A.BMP"), a file's stream
// ("A.BMP:S"), the namespaces of shares and of the system ("\\host\...", "\\?\C:\..."), and any
// name in the program's overlay, which names files of the skin's folder only. A climb out of
// the skin's folder (skins of one folder sharing pictures) stops at the root of the folder's
// drive or share.
std::pair<std::string, std::string> PicturePath(const TSkinSource& source, const std::string& name) {
  if (Contains(name, ":")) {
    const char drive = UpperLatin(name.empty() ? '\0' : name[0]);
    if (source.InSkinFolderOnly || name.size() < 4 || drive < 'A' || drive > 'Z' || name[1] != ':' ||
        (name[2] != '\\' && name[2] != '/') || name.find(':', 2) != std::string::npos)
      return {};
    std::string plain = PlainSpelling(name);
    if (PastMaxPath(plain)) return {};
    return {name, std::move(plain)};
  }
  if (source.SkinPath.empty()) return {};
  // Opened as the system reads it: a name's steps back may make it longer than the path it gives.
  std::string path = Normalised(source.SkinPath + name);
  std::string plain = PlainSpelling(path);
  if (plain.empty() || PastMaxPath(plain)) return {};
  return {std::move(path), std::move(plain)};
}

bool NamesFolderEntry(std::string_view name) {
  if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  const std::string plain = PlainSpelling(name);
  return !plain.empty() && plain.find('\\') == std::string::npos;
}

bool OpensForProgram(const std::string& path) {
  const std::string plain = PlainSpelling(path);
  return !plain.empty() && !PastMaxPath(plain);
}

}  // namespace efir::skin
