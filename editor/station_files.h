// The files the editor writes in the program folder: station files (read through
// ReadStationFile of the station store), the slot count `sc.txt`, the copies that add, save
// and reset make, and the old logos that save and reset delete. Every failure raises
// EInOutError (or EConvertError for a slot count that is not a number), so a command stops
// where it failed and the user sees why.
//
//   TStationFile station = ReadStationFile(StationFilePath(EditorFolder(), 3));
//   WriteSlotCount(EditorFolder() + "sc.txt", 8);
#pragma once

#include <string>

#include "stations/station_store.h"

// The first line of the file as a whole number, 0 or more (read by the text files' rules, only
// as far as a count can be). A file missing or not holding such a number raises its error
// worded "Не удалось прочитать число радиостанций из файла <full path>: ..." (the line quoted
// by its beginning: «...» — не число).
int ReadSlotCount(const std::string& path);
// The number's digits and nothing else: the file has no line end.
void WriteSlotCount(const std::string& path, int count);

// Makes the folder when it does not exist yet (its parent must).
void MakeFolderUnlessExists(const std::string& path);

// Copies `from` to `to` when `to` does not exist yet; an existing `to` is kept as it is.
void CopyUnlessExists(const std::string& from, const std::string& to);
// Copies `from` over `to` in one step: a failed or killed copy leaves the old `to` whole.
void CopyReplacing(const std::string& from, const std::string& to);
// Deletes the logos of station N in the program folder of every kind but `kept`, so that the
// one in place is the station's only logo; a logo that cannot go raises EInOutError worded
// "<notDone>: не удалось удалить файл <path>: <reason>".
void DeleteOtherLogos(const std::string& folder, int N, const std::string& kept,
                      const std::string& notDone);
// Whether both paths name one existing file (whatever the spelling of the paths).
bool SameFile(const std::string& a, const std::string& b);
