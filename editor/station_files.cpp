#include "editor/station_files.h"

#include <windows.h>

#include <vector>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/core/file_handle.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"

namespace {

// The longest line a count can be: its digits with room for blanks around them.
constexpr size_t kLongestSlotCountLine = 64;

// The file's identity: its volume and its index on that volume; false when it cannot be opened.
bool FileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  try {
    efir::FileHandle file = efir::FileHandle::Open(
        path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        OPEN_EXISTING);
    return GetFileInformationByHandle(file.Get(), &info) != 0;
  } catch (const EInOutError&) {
    return false;
  }
}

// Deletes the file; a file that is not there is no failure.
void DeleteUnlessMissing(const std::string& path) {
  if (efir::DeleteFile(path)) return;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
  SetLastError(error);
  efir::RaiseLastIOError("Не удаётся удалить \"" + path + "\"");
}

// The path as the system opens it, relative to the current folder; the path itself when the
// system cannot say.
std::string FullPath(const std::string& path) {
  const std::wstring wide = efir::text::fromAnsi(path);
  std::vector<wchar_t> full(MAX_PATH);
  DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return path;
  return efir::text::toAnsi(std::wstring(full.data(), length));
}

}  // namespace

int ReadSlotCount(const std::string& path) {
  // Named by its whole path, however it was given: the start reads it from the current
  // folder, "Добавить" from the program folder, and the user must see which one failed.
  int count = 0;
  RaisingAs("Не удалось прочитать число радиостанций из файла " + FullPath(path), [&] {
    TTextFile file;
    file.Reset(path);
    std::string line = file.ReadLine(kLongestSlotCountLine);
    // A longer line is no count, whatever its beginning reads as.
    if (file.LineCut()) line += "...";
    file.Close();
    count = efir::StrToInt(line);
    if (count < 0) throw EConvertError("'" + line + "' — меньше нуля");
  });
  return count;
}

void WriteSlotCount(const std::string& path, int count) {
  efir::WriteFileSafely(path, efir::IntToStr(count));
}

void MakeFolderUnlessExists(const std::string& path) {
  if (efir::DirectoryExists(path)) return;
  if (!CreateDirectoryW(efir::text::fromAnsi(path).c_str(), nullptr))
    efir::RaiseLastIOError("Не удаётся создать папку \"" + path + "\"");
}

void CopyUnlessExists(const std::string& from, const std::string& to) {
  if (!efir::FileExists(to)) efir::CopyFileSafely(from, to);
}

void CopyReplacing(const std::string& from, const std::string& to) { efir::CopyFileSafely(from, to); }

void DeleteOtherLogos(const std::string& folder, int N, const std::string& kept,
                      const std::string& notDone) {
  for (const char* kind : {".jpg", ".gif", ".png"}) {
    const std::string old = StationLogoPath(folder, N, kind);
    if (kept != kind)
      RaisingAs(notDone + ": не удалось удалить файл " + old, [&] { DeleteUnlessMissing(old); });
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION infoA{}, infoB{};
  return FileIdentity(a, infoA) && FileIdentity(b, infoB) &&
         infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
         infoA.nFileIndexHigh == infoB.nFileIndexHigh &&
         infoA.nFileIndexLow == infoB.nFileIndexLow;
}
