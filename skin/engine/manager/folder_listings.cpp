#include "skin/engine/manager/folder_listings.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <utility>

#include "framework/core/text_encoding.h"
#include "skin/engine/manager/picture_names.h"

namespace efir::skin {
namespace {

// Counted for tests: every folder a source asked the system to list.
int64_t listings = 0;

// What a source lists, over every folder its names lie in: a skin's folder holds a few dozen
// files, a folder named by a local path a few thousand, their names a few hundred KB. Each
// entry listed costs time, each name kept memory (a folder of long names, about 1 KB an entry):
// an entry is one file or folder ("." and ".." are none), and its names' bytes are those of its
// name and of its short name, each once (kept folded and as on the disk, they take about three
// times that).
int64_t mostListedEntries = 65536;
int64_t mostListedBytes = 4 << 20;

using FolderEntries = std::map<std::string, std::string>;

// The entries of the folder (`plainFolder` as PlainSpelling reads `folder`), listed once for the
// source: each by its plain name, long and short, to its name on the disk, a folder's with a
// separator after it. A folder that is not there, and one listed past a bound, list nothing: no
// real skin's names lie past them, and opening its names as spelled would cost more than the
// listing saved (under Wine an open of a name the disk lacks walks the whole folder). Null for
// a folder the system would not list, whose names are opened as they are spelled.
const FolderEntries* ListFolder(const TSkinSource& source, const std::string& plainFolder, const std::string& folder) {
  auto& folders = source.Decoded.Folders;
  if (auto known = folders.find(plainFolder); known != folders.end()) return known->second ? &*known->second : nullptr;
  std::optional<FolderEntries>& listed = folders[plainFolder];
  FolderEntries entries;
  ++listings;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((text::fromAnsi(folder) + L"\\*").c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) listed.emplace();
    return listed ? &*listed : nullptr;
  }
  bool whole = true;
  do {
    const bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (isFolder && (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0)) continue;  // no entries
    // One entry, by its name and its short name when it has one, each counted once.
    const std::string name = text::toAnsi(data.cFileName);
    const std::string shortName = data.cAlternateFileName[0] != 0 ? text::toAnsi(data.cAlternateFileName) : std::string();
    source.Decoded.ListedBytes += static_cast<int64_t>(name.size() + shortName.size());
    whole = ++source.Decoded.Listed <= mostListedEntries && source.Decoded.ListedBytes <= mostListedBytes;
    if (!whole) break;
    const std::string onDisk = isFolder ? name + "\\" : name;
    entries.emplace(FoldedCase(name), onDisk);
    if (!shortName.empty()) entries.emplace(FoldedCase(shortName), onDisk);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  listed.emplace();
  if (whole) *listed = std::move(entries);
  return &*listed;
}

// Whether the folder holds more than one name of the skin's text, or the source was not told:
// one name alone is opened as spelled, which asks the system less than a listing and an open.
bool WorthListing(const TSkinSource& source, const std::string& plainFolder) {
  const auto told = source.Decoded.NamesInFolders.find(plainFolder);
  return told == source.Decoded.NamesInFolders.end() || told->second > 1;
}

// Where a folder below the skin's folder lies, reached from the skin's folder down, step by step
// through the listings above it, by the names on the disk (`folder` becomes its spelling on the
// disk): false for a step the folder above does not hold as a folder, a folder the disk lacks,
// which is asked nothing (under Wine, asking about one walks the whole folder above it, once per
// name: 4 095 names in absent folders of a skin folder of 20 000 files kept the player from its
// window for over 50 s; a sub-folder spelled in another letter case cost the same walk). The
// skin's folder itself, a folder elsewhere and one under a folder the system would not list
// are left as spelled.
bool FindFolder(const TSkinSource& source, const std::string& plainFolder, std::string& folder) {
  const std::string& skinPath = source.SkinPath;
  std::string walked = skinPath.substr(0, skinPath.find_last_not_of("\\/") + 1);
  const std::string plainSkin = PlainSpelling(walked);
  if (plainSkin.empty() || plainFolder.size() <= plainSkin.size() || plainFolder.compare(0, plainSkin.size(), plainSkin) != 0 ||
      plainFolder[plainSkin.size()] != '\\')
    return true;
  for (size_t at = plainSkin.size(); at < plainFolder.size();) {
    const FolderEntries* entries = ListFolder(source, plainFolder.substr(0, at), walked);
    if (!entries) return true;
    const size_t next = std::min(plainFolder.find('\\', at + 1), plainFolder.size());
    const auto step = entries->find(plainFolder.substr(at + 1, next - at - 1));
    if (step == entries->end() || step->second.back() != '\\') return false;
    walked += "\\" + step->second.substr(0, step->second.size() - 1);
    at = next;
  }
  folder = walked;
  return true;
}

}  // namespace

void ExpectNames(const TSkinSource& source, const std::set<std::string>& plainNames) {
  std::map<std::string, std::set<std::string>> folders;
  for (const std::string& plain : plainNames) {
    const size_t cut = plain.rfind('\\');
    if (cut != std::string::npos) folders[plain.substr(0, cut)].insert(plain);
  }
  for (const auto& [folder, plains] : folders) source.Decoded.NamesInFolders[folder] = static_cast<int>(plains.size());
}

std::optional<OnDisk> FindOnDisk(const TSkinSource& source, const std::string& path, const std::string& plain) {
  const size_t cut = plain.rfind('\\'), pathCut = path.find_last_of("\\/");
  if (cut == std::string::npos || pathCut == std::string::npos) return OnDisk{path, plain};
  const std::string plainFolder = plain.substr(0, cut);
  std::string folder = path.substr(0, pathCut);
  if (!FindFolder(source, plainFolder, folder)) return std::nullopt;
  OnDisk found{folder + "\\" + path.substr(pathCut + 1), plain};
  if (WorthListing(source, plainFolder) || source.Decoded.Folders.count(plainFolder) != 0) {
    if (const FolderEntries* entries = ListFolder(source, plainFolder, folder)) {
      const auto entry = entries->find(plain.substr(cut + 1));
      if (entry == entries->end() || entry->second.back() == '\\') return std::nullopt;  // a folder is no picture
      found.Path = folder + "\\" + entry->second;
      found.Plain = plain.substr(0, cut + 1) + FoldedCase(entry->second);
    }
  }
  return found;
}

int64_t SkinFolderListings() { return listings; }

std::pair<int64_t, int64_t> SetListingBoundsForTests(int64_t entries, int64_t bytes) {
  return {std::exchange(mostListedEntries, entries), std::exchange(mostListedBytes, bytes)};
}

}  // namespace efir::skin
