/*
 * Implements FileHandle: Open turns the 1251 path into a wide one for CreateFileW, and every other
 * call works on the held handle, raising EInOutError through RaiseLastIOError with the path in its
 * words when the system refuses. Moves hand the handle over through Release, which leaves the
 * source at INVALID_HANDLE_VALUE, so the source's destructor closes nothing.
 */
#include "framework/core/file_handle.h"

#include <algorithm>

#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"

namespace efir {
namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Without this check a self-move would close the handle, then take back an empty one.
  if (this != &other) {
    Close();
    handle_ = other.Release();
  }
  return *this;
}

FileHandle FileHandle::Open(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE h = CreateFileW(text::fromAnsi(path).c_str(), access, share, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // The words follow the disposition: CREATE_ALWAYS and CREATE_NEW say "создать", every other
    // disposition says "открыть".
    bool creates = disposition == CREATE_ALWAYS || disposition == CREATE_NEW;
    RaiseLastIOError((creates ? "Не удаётся создать файл " : "Не удаётся открыть файл ") + quoted(path));
  }
  return FileHandle(h);
}

HANDLE FileHandle::Release() {
  HANDLE h = handle_;
  handle_ = INVALID_HANDLE_VALUE;
  return h;
}

void FileHandle::Close() {
  if (IsOpen()) CloseHandle(Release());
}

size_t FileHandle::Read(void* buffer, size_t count, const std::string& path) {
  size_t total = 0;
  while (total < count) {
    // ReadFile takes a DWORD count, so the read goes in pieces of at most 1 GiB (2^30 bytes); 3
    // GiB takes three calls.
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - total, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle_, static_cast<char*>(buffer) + total, chunk, &got, nullptr))
      RaiseLastIOError("Не удаётся прочитать файл " + quoted(path));
    // Zero bytes read means the end of the file, so the total can be less than count; the caller
    // compares them.
    if (got == 0) break;
    total += got;
  }
  return total;
}

void FileHandle::Write(const void* buffer, size_t count, const std::string& path) {
  size_t total = 0;
  while (total < count) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - total, 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle_, static_cast<const char*>(buffer) + total, chunk, &put, nullptr))
      RaiseLastIOError("Не удаётся записать файл " + quoted(path));
    // A write that succeeds with zero bytes would loop forever; ERROR_WRITE_FAULT gives the raised
    // message a system reason.
    if (put == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      RaiseLastIOError("Не удаётся записать файл " + quoted(path));
    }
    total += put;
  }
}

int64_t FileHandle::Seek(int64_t offset, DWORD method, const std::string& path) {
  LARGE_INTEGER distance, position;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(handle_, distance, &position, method))
    RaiseLastIOError("Не удаётся перейти к месту в файле " + quoted(path));
  // The new position, counted from the file's start whatever the method.
  return position.QuadPart;
}

int64_t FileHandle::Size(const std::string& path) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(handle_, &size)) RaiseLastIOError("Не удаётся прочитать файл " + quoted(path));
  return size.QuadPart;
}

void FileHandle::Truncate(const std::string& path) {
  if (!SetEndOfFile(handle_)) RaiseLastIOError("Не удаётся записать файл " + quoted(path));
}

}  // namespace efir
