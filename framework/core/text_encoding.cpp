/*
 * Converts between 1251 bytes, UTF-16 and UTF-8 through MultiByteToWideChar and
 * WideCharToMultiByte, each conversion sizing its output with a first call and filling it with a
 * second. notInAnsi converts one character at a time to learn which ones 1251 cannot hold.
 */
#include "framework/core/text_encoding.h"

#include <windows.h>

namespace efir::text {
namespace {

constexpr UINT kAnsi = 1251;

std::wstring widen(UINT codePage, std::string_view bytes) {
  // Empty input returns at once, since the Win32 calls refuse a zero length.
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

// Into 1251 without best fit: a character the code page lacks becomes "?", never a look-alike
// ("☺" is not "O", "ö" not "o"), so that what was lost shows as lost.
std::string narrow(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  // WC_NO_BEST_FIT_CHARS is not accepted with CP_UTF8, where every character has a form anyway, so
  // only 1251 gets it.
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  int n = WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr,
                              0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring fromAnsi(std::string_view cp1251) { return widen(kAnsi, cp1251); }
std::string toAnsi(std::wstring_view wide) { return narrow(kAnsi, wide); }
std::wstring notInAnsi(std::wstring_view wide) {
  std::wstring lost;
  for (size_t i = 0; i < wide.size();) {
    // A high surrogate followed by a low one is tested as one character; an unpaired surrogate is
    // tested alone.
    const size_t length = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]) ? 2 : 1;
    const std::wstring_view character = wide.substr(i, length);
    i += length;
    BOOL replaced = FALSE;
    char bytes[8];
    const int n = WideCharToMultiByte(kAnsi, WC_NO_BEST_FIT_CHARS, character.data(), static_cast<int>(length), bytes,
                                      sizeof bytes, nullptr, &replaced);
    // Characters 1251 keeps, and ones already listed, are skipped, so a character lost three times
    // is listed once.
    if ((n > 0 && !replaced) || lost.find(character) != std::wstring::npos) continue;
    lost += character;
  }
  return lost;
}

std::wstring fromUtf8(std::string_view utf8) { return widen(CP_UTF8, utf8); }
std::string toUtf8(std::wstring_view wide) { return narrow(CP_UTF8, wide); }
// Goes through UTF-16, so a UTF-8 character that 1251 lacks becomes '?'.
std::string utf8ToAnsi(std::string_view utf8) { return toAnsi(fromUtf8(utf8)); }
std::string ansiToUtf8(std::string_view cp1251) { return toUtf8(fromAnsi(cp1251)); }

}  // namespace efir::text
