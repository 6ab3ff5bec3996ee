/*
 * Reads a whole picture file into memory and passes its bytes to the subclass's LoadFromMemory,
 * rethrowing decode errors with the file name prepended.
 */
#include "framework/graphics/graphics.h"

#include "framework/core/exceptions.h"
#include "framework/graphics/gdi.h"
#include "framework/core/text_encoding.h"

#include <vector>

namespace {

// Closes the file on every exit from readWholeFile, including exits by throw.
struct FileHandle {
  HANDLE handle;
  ~FileHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

std::vector<char> readWholeFile(const std::string& fileName) {
  FileHandle file{CreateFileW(efir::text::fromAnsi(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  LARGE_INTEGER size{};
  // A failed open and a failed size query raise the same error.
  if (file.handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(file.handle, &size))
    throw EPictureError("Не удаётся открыть файл картинки \"" + fileName + "\"");
  // Pictures are small; a size that does not fit a buffer is not a picture.
  if (size.QuadPart > 0x7FFFFFFF) throw EPictureError("Picture file \"" + fileName + "\" is too large");
  // The size is capped at 0x7FFFFFFF, so the buffer length fits the DWORD that ReadFile takes.
  std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  // An empty file skips ReadFile and yields an empty buffer. A short read counts as a failure.
  if (!bytes.empty() && (!ReadFile(file.handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read,
                                   nullptr) || read != bytes.size()))
    throw EPictureError("Не удаётся прочитать файл картинки \"" + fileName + "\"");
  return bytes;
}

}  // namespace

void TGraphic::LoadFromFile(const std::string& fileName) {
  const std::vector<char> bytes = readWholeFile(fileName);
  try {
    LoadFromMemory(bytes.data(), bytes.size());
  } catch (const EPictureError& e) {
    throw EPictureError("Picture file \"" + fileName + "\": " + e.Message());
  }
}
