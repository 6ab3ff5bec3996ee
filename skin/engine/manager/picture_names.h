// A skin's picture names as the file system reads them: the one spelling every way of writing
// a name comes to, and whether it can name a file of the skin at all. Nothing here asks the
// disk; the listings (folder_listings.h) and the reads (picture_reading.h) take it from here.
//
//   auto [path, plain] = efir::skin::PicturePath(source, ".\\sub/../A.BMP. ");
//   if (plain.empty()) ...   // no file of the skin can be named so: a missing picture
//
// In a skin folder "a.bmp", ".\A.BMP", "X\..\A.BMP", "./A.BMP" and "A.BMP. ." are one plain
// spelling, "...\A.BMP" in upper case (every letter's, Cyrillic too); a name through a device
// (CON, NUL, COM1, ...), naming a folder, or longer than the system opens for a program has
// none.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// The letters of a name in upper case as the file system compares them: Latin at once, any
// other (Cyrillic, and whatever else the code page holds) by the system's case mapping. A key
// only (UTF-8 past Latin), one that keeps every letter apart.
std::string FoldedCase(std::string_view text);

// The path as the file system reads it, once, before anything asks the disk: both slashes one
// separator, "." steps dropped, a step back taking the step before it (the system does so
// before it looks for a folder) but never a root's (a drive's, or a share's server and share
// name, past which the system stays where it is), a folder step's last dot and the last
// step's trailing dots and blanks dropped. Empty for a path naming a folder.
std::string Normalised(std::string_view path);

// The normalised path with every letter in upper case: the key a file is known by. Empty for
// a path that cannot name a file: one through a device or naming a folder. Other spellings of
// one file (short names, links) are found by the file's identity (file_identity.h).
std::string PlainSpelling(std::string_view path);

// Whether a path in its plain spelling is longer than the system opens for a program
// (MAX_PATH, with its terminating zero).
bool PastMaxPath(const std::string& plain);

// The path a folder skin's picture name gives, and its plain spelling; both empty when the
// name can name no file of the skin, or none the system opens for a program (a path past
// MAX_PATH). A name with ":" is a path of its own only as a local drive's full path ("C:\..."),
// and never in the program's overlay (InSkinFolderOnly); any other is taken from the skin's
// folder as the system takes it, one that climbs out of it too ("..\Shared\A.BMP"); with no
// folder (a stored skin) it names nothing.
std::pair<std::string, std::string> PicturePath(const TSkinSource& source, const std::string& name);

// Whether the name can name an entry of a folder by itself, as a skin's name names its folder
// or packed file in the skins' folder: no separator, colon or wildcard, not a step of dots,
// no device of the system (CON, NUL, COM1, ...).
bool NamesFolderEntry(std::string_view name);

// Whether the system opens the file at this full path for a program: a path through no device
// whose plain spelling is shorter than the longest path (MAX_PATH, its terminating zero
// counted). A skin's text or packed file past it is no file, as a picture's is.
bool OpensForProgram(const std::string& path);

}  // namespace efir::skin
