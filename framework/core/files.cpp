#include "framework/core/files.h"

#include "framework/core/file_handle.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"

namespace efir {
namespace {

DWORD attributesOf(const std::string& path) {
  return GetFileAttributesW(text::fromAnsi(path).c_str());
}

// A wide text from a buffer-filling call that answers with the length it needs.
template <class Call>
std::wstring fetchWide(Call call) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = call(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The temporary file a safe write of `path` goes through. It is named after the target: a
// crash leaves one such file at most, and folder scans that pass over the target's name
// pattern pass over it too.
constexpr std::string_view kTemporarySuffix = ".new";
std::string temporaryPathOf(const std::string& path) { return path + std::string(kTemporarySuffix); }

size_t nameStart(std::string_view path) {
  size_t slash = path.find_last_of("\\/:");
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

bool FileExists(const std::string& path) {
  DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
  DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& path) { return ::DeleteFileW(text::fromAnsi(path).c_str()); }

bool RenameFile(const std::string& from, const std::string& to) {
  return MoveFileW(text::fromAnsi(from).c_str(), text::fromAnsi(to).c_str());
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  return ::CopyFileW(text::fromAnsi(from).c_str(), text::fromAnsi(to).c_str(), failIfExists);
}

std::vector<TSearchRec> FindFiles(const std::string& pattern) {
  std::vector<TSearchRec> entries;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(text::fromAnsi(pattern).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_NO_MORE_FILES)
      return entries;
    RaiseLastIOError("Не удаётся просмотреть \"" + pattern + "\"");
  }
  do {
    TSearchRec entry;
    entry.Name = text::toAnsi(data.cFileName);
    entry.Attr = data.dwFileAttributes;
    entry.Size = static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return entries;
}

std::string ExtractFilePath(std::string_view path) { return std::string(path.substr(0, nameStart(path))); }

std::string ExtractFileName(std::string_view path) { return std::string(path.substr(nameStart(path))); }

std::string ExtractFileExt(std::string_view path) {
  std::string_view name = path.substr(nameStart(path));
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string AnsiPath(const std::wstring& path) {
  if (text::notInAnsi(path).empty()) return text::toAnsi(path);
  std::wstring shortPath = fetchWide([&](wchar_t* b, DWORD n) { return GetShortPathNameW(path.c_str(), b, n); });
  if (!shortPath.empty() && text::notInAnsi(shortPath).empty()) return text::toAnsi(shortPath);
  return {};
}

std::string AnsiPathToWrite(const std::wstring& path, bool& made) {
  made = false;
  if (std::string named = AnsiPath(path); !named.empty()) return named;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A file that exists yet has no short form: its name is what cannot serve.
    if (GetLastError() == ERROR_FILE_EXISTS) SetLastError(ERROR_INVALID_NAME);
    return {};
  }
  CloseHandle(file);
  if (std::string named = AnsiPath(path); !named.empty()) {
    made = true;
    return named;
  }
  ::DeleteFileW(path.c_str());
  SetLastError(ERROR_INVALID_NAME);
  return {};
}

namespace {

std::wstring wideProgramFolder() {
  std::wstring path = fetchWide([](wchar_t* b, DWORD n) { return GetModuleFileNameW(nullptr, b, n); });
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::string ProgramFolder() {
  const std::wstring folder = wideProgramFolder();
  const std::string named = AnsiPath(folder);
  return named.empty() ? text::toAnsi(folder) : named;
}

std::wstring ProgramFolderWarning() {
  const std::wstring folder = wideProgramFolder();
  if (!AnsiPath(folder).empty()) return {};
  return text::fromAnsi("Программа не может открыть свои файлы в папке ") + folder +
         text::fromAnsi(": в её пути есть символы, которых нет в кодировке Windows-1251, а короткого "
                        "имени у неё нет. Перенесите программу в папку с другим именем.");
}

std::string GetCurrentDir() {
  const std::wstring current = fetchWide([](wchar_t* b, DWORD n) { return GetCurrentDirectoryW(n, b); });
  const std::string named = AnsiPath(current);
  return named.empty() ? text::toAnsi(current) : named;
}

namespace {

// Replacing a file by a rename takes no notice of its read-only mark (and drops it): such a
// file is refused as a plain write would refuse it.
void RefuseReadOnly(const std::string& path) {
  const DWORD attributes = attributesOf(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    RaiseLastIOError("Не удаётся записать файл \"" + path + "\"");
  }
}

// Fills the temporary file of `path` with `fill`, makes it durable and puts it in place of
// `path`, under the name `named`. A failure removes the temporary file; an interruption leaves
// it, as a kill would. A rename onto a short form would name the file by it: `named` is the
// long one.
template <class Fill>
void ReplaceThroughTemporary(const std::string& path, const std::wstring& named, Fill&& fill) {
  RefuseReadOnly(path);
  const std::string tempPath = temporaryPathOf(path);
  try {
    fill(tempPath);
    FileHandle file = FileHandle::Open(tempPath, GENERIC_WRITE, 0, OPEN_EXISTING);
    if (!FlushFileBuffers(file.Get())) RaiseLastIOError("Не удаётся записать файл \"" + tempPath + "\"");
  } catch (...) {
    DeleteFile(tempPath);
    throw;
  }
  if (SafeWriteInterruption) SafeWriteInterruption(path);
  if (!MoveFileExW(text::fromAnsi(tempPath).c_str(), named.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFile(tempPath);
    SetLastError(error);
    RaiseLastIOError("Не удаётся заменить файл \"" + path + "\"");
  }
}

}  // namespace

std::function<void(const std::string& path)> SafeWriteInterruption;

void WriteFileSafely(const std::string& path, std::string_view content) {
  ReplaceThroughTemporary(path, text::fromAnsi(path), [&](const std::string& tempPath) {
    FileHandle file = FileHandle::Open(tempPath, GENERIC_WRITE, 0, CREATE_ALWAYS);
    file.Write(content.data(), content.size(), tempPath);
  });
}

void CopyFileSafely(const std::string& from, const std::string& to) {
  CopyFileSafely(from, to, text::fromAnsi(to));
}

void CopyFileSafely(const std::string& from, const std::string& to, const std::wstring& named) {
  ReplaceThroughTemporary(to, named, [&](const std::string& tempPath) {
    if (!CopyFile(from, tempPath, false))
      RaiseLastIOError("Не удаётся скопировать \"" + from + "\" в \"" + to + "\"");
    // The copy takes the source's marks; a read-only one would refuse the flush and every
    // later change of the copy.
    const DWORD attributes = attributesOf(tempPath);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesW(text::fromAnsi(tempPath).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  });
}

bool IsUnfinishedWrite(std::string_view name) { return name.ends_with(kTemporarySuffix); }

void RemoveUnfinishedWrite(const std::string& path) { DeleteFile(temporaryPathOf(path)); }

}  // namespace efir
