/*
 * Turns a Win32 error code into the system's own text in 1251, and raises EInOutError with the
 * caller's words, that text and the code.
 */
#include "framework/core/io_error.h"

#include <windows.h>

#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"

namespace efir {

std::string SystemErrorMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", n);
  LocalFree(buffer);
  // Trailing line breaks and blanks go so the text ends a sentence; no text at all gives "System
  // error <code>".
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
    text.pop_back();
  if (text.empty()) return "System error " + std::to_string(code);
  return text::toAnsi(text);
}

void RaiseLastIOError(const std::string& what) {
  DWORD code = GetLastError();
  throw EInOutError(what + ". " + SystemErrorMessage(code), static_cast<int>(code));
}

}  // namespace efir
