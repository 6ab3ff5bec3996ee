// Files and folders by their Windows-1251 paths: tests, delete, rename, copy, path parts, folder
// listing, the program's folder, the current folder, and whole-file writes and copies that
// never leave the file empty or half-written (every file of the program folder).
//
//   if (efir::FileExists(folder + "favs.txt")) ...
//   for (const TSearchRec& e : efir::FindFiles(folder + "Stations\\*.*")) ...
//   efir::WriteFileSafely(folder + "config.txt", text);
//
// DeleteFile, RenameFile and CopyFile answer with success, as the callers decide what a
// failure means; FindFiles and WriteFileSafely raise EInOutError.
#pragma once

// The Win32 macros DeleteFile and CopyFile rename these functions alike everywhere.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One entry of a folder listing.
struct TSearchRec {
  std::string Name;    // the name alone, without the folder
  DWORD Attr = 0;      // FILE_ATTRIBUTE_* bits
  int64_t Size = 0;
};

namespace efir {

bool FileExists(const std::string& path);       // an existing file, not a folder
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);  // fails when `to` exists
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// Every entry the pattern matches (files, hidden and system files, folders, and "." and ".."
// as the system lists them), in the system's order; empty when nothing matches or the folder
// is missing.
std::vector<TSearchRec> FindFiles(const std::string& pattern);

// Parts of a path: the folder up to and including the last '\\', '/' or ':'; the name after
// it; the extension from the name's last '.' on, dot included, as spelled (empty when none).
std::string ExtractFilePath(std::string_view path);
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);

// The programs name files in Windows-1251. A folder whose name holds other characters
// (电台🎵) is named by its short form, which the file system makes of plain characters:
// AnsiPath gives the path itself when the code page keeps it, else that short form, else
// (no short names on that volume) an empty text.
std::string AnsiPath(const std::wstring& path);
// The name to write a file by whose path the user chose in Unicode (a save dialog's), which
// may not exist yet: AnsiPath's. Only an existing file has a short form, so a path that needs
// one and names no file gets its file made first, empty, by its wide name; `made` says so,
// for the caller to remove it should the write fail. Empty when no name serves (nothing made,
// and the last error says why).
std::string AnsiPathToWrite(const std::wstring& path, bool& made);
// The running program's folder, ending in '\', named as AnsiPath names it (as the system
// spells it, with its lost characters, when it cannot be named).
std::string ProgramFolder();
// Empty when ProgramFolder names the folder; else the words that tell the user, once at the
// start, that the program cannot work there.
std::wstring ProgramFolderWarning();
std::string GetCurrentDir();                     // without a trailing '\' (except at a root)

// Writes the whole file through a temporary file beside it (the name + ".new") that then
// replaces it: a crash or failure leaves either the old or the new content, never a part.
// A read-only file is not written (EInOutError, access denied), as a plain write would refuse.
void WriteFileSafely(const std::string& path, std::string_view content);
// Copies `from` over `to` the same way: `to` is the old file or the whole copy, never a part.
void CopyFileSafely(const std::string& from, const std::string& to);
// The same for a target the code page cannot name: `to` is its name as AnsiPathToWrite gives
// it (perhaps its short form), `named` the name the copy takes.
void CopyFileSafely(const std::string& from, const std::string& to, const std::wstring& named);
// Removes the temporary file a safe write of `path` leaves when the process is killed in the
// middle; nothing happens when there is none.
void RemoveUnfinishedWrite(const std::string& path);
// Whether a folder entry's name is such a leftover temporary file (folder scans pass over it).
bool IsUnfinishedWrite(std::string_view name);

// For tests: called with the target once a safe write's temporary file is complete, before
// it replaces the target. What it raises ends the write there, as a kill would: the target
// stays as it was and the temporary file stays beside it.
extern std::function<void(const std::string& path)> SafeWriteInterruption;

}  // namespace efir
