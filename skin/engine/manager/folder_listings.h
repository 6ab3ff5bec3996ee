// The folders a skin's picture names lie in, each listed once for a source, so that a name is
// found by its name on the disk without asking the system about it: under Wine a name in
// another letter case than the disk's costs a walk of the folder, an absent folder or file a
// walk of the folder above it, and a file's identity a round trip to the mount manager.
//
//   efir::skin::ExpectNames(source, plainNames);       // before any name is looked for
//   auto found = efir::skin::FindOnDisk(source, path, plain);   // plain: picture_names.h
//   if (!found) ...          // the listings say the disk holds no such file: a missing picture
//   open(found->Path);       // known as "F" + found->Plain
//
// A folder that holds one name of the skin's text alone is not listed (the one open it would
// spare costs the system less than the listing); a folder the system would not list leaves its
// names as spelled; one listed past the bounds (SetListingBoundsForTests) lists nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// Tells the source the plain spellings (picture_names.h) of every picture name its text gives,
// before any is looked for: how many lie in each folder.
void ExpectNames(const TSkinSource& source, const std::set<std::string>& plainNames);

// Where a file is on the disk, as the listings found it: the path to open, and its plain
// spelling with its name as the disk has it (the name it is known by, whatever the text
// spelled).
struct OnDisk {
  std::string Path;
  std::string Plain;
};

// The file at `path` (`plain` its plain spelling), reached from the skin's folder down through
// the listings above it and found in its own folder's listing when that is worth one; as
// spelled where nothing is listed. Nothing when a listing says the disk lacks it or holds a
// folder there, which is then asked nothing more.
std::optional<OnDisk> FindOnDisk(const TSkinSource& source, const std::string& path, const std::string& plain);

// Every folder a skin's readers asked the system to list in this process.
int64_t SkinFolderListings();

// Sets the bounds on what one source lists of the folders its names lie in, over them all:
// the entries (65 536 files and folders, "." and ".." not counted) and the bytes of their names
// (4 MiB, a name and its short name each once); a folder listed past either lists nothing.
// Gives the bounds it replaces.
std::pair<int64_t, int64_t> SetListingBoundsForTests(int64_t entries, int64_t bytes);

}  // namespace efir::skin
