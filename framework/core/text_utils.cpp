/*
 * Converts ANSI text to wide strings so Windows can map case and compare by the user's locale,
 * then converts mapped results back to ANSI. The byte helpers that follow work on the bytes
 * directly: replacing, extracting, trimming, the fixed Cyrillic upper-casing rule and ASCII-only
 * comparison.
 */
#include "framework/core/text_utils.h"

#include <windows.h>

#include <algorithm>

#include "framework/core/text_encoding.h"

namespace efir {
namespace {

// The output buffer is as long as the input, since simple upper or lower mapping keeps the length;
// a failed call returns 0, which leaves an empty result.
std::string mapCase(std::string_view text, DWORD flags) {
  std::wstring wide = text::fromAnsi(text);
  if (wide.empty()) return {};
  std::wstring mapped(wide.size(), L'\0');
  int n = LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.data(), static_cast<int>(wide.size()),
                       mapped.data(), static_cast<int>(mapped.size()));
  mapped.resize(static_cast<size_t>(std::max(n, 0)));
  return text::toAnsi(mapped);
}

// CompareStringW returns 1, 2 or 3 for less, equal or greater, so subtracting CSTR_EQUAL gives -1,
// 0 or 1.
int compare(std::string_view a, std::string_view b, DWORD flags) {
  std::wstring wa = text::fromAnsi(a), wb = text::fromAnsi(b);
  return CompareStringW(LOCALE_USER_DEFAULT, flags, wa.data(), static_cast<int>(wa.size()), wb.data(),
                        static_cast<int>(wb.size())) - CSTR_EQUAL;
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view sub, std::string_view with) {
  if (sub.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  // Each search resumes after the match, so matches never overlap: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (size_t at; (at = text.find(sub, from)) != std::string_view::npos; from = at + sub.size()) {
    out += text.substr(from, at - from);
    out += with;
  }
  out += text.substr(from);
  return out;
}

std::string ExtractBetween(std::string_view start, std::string_view stop, std::string_view text) {
  size_t at = text.find(start);
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + start.size());
  size_t end = rest.find(stop);
  return end == std::string_view::npos ? std::string() : std::string(rest.substr(0, end));
}

std::string UpperCaseCyr(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    // For example, 97 ("a") becomes 65, and 224 becomes 192.
    if ((b >= 97 && b <= 122) || b >= 224) c = static_cast<char>(b - 32);
  }
  return out;
}

std::string Trim(std::string_view text) {
  // The unsigned cast keeps bytes 128 and above from counting as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string AnsiUpperCase(std::string_view text) { return mapCase(text, LCMAP_UPPERCASE); }
std::string AnsiLowerCase(std::string_view text) { return mapCase(text, LCMAP_LOWERCASE); }
int AnsiCompareText(std::string_view a, std::string_view b) { return compare(a, b, NORM_IGNORECASE); }
int AnsiCompareStr(std::string_view a, std::string_view b) { return compare(a, b, 0); }

bool SameText(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  // The sizes are compared first, so std::equal never reads past the end of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace efir
