// Text helpers over Windows-1251 bytes: the player's shared replace, extract and Cyrillic
// upper-casing routines, and the locale's case mapping and case-blind comparison.
//
//   std::string id = efir::ExtractBetween("/stream/", ".mp3@", address);
//   std::string key = efir::UpperCaseCyr(filter);        // fixed byte rule, as stored texts expect
//   std::string shown = efir::AnsiUpperCase(text);       // the user's locale
#pragma once

#include <string>
#include <string_view>

namespace efir {

// Every non-overlapping occurrence of `sub`, searched left to right, replaced by `with`
// (an empty `with` deletes; an empty `sub` changes nothing).
std::string ReplaceAll(std::string_view text, std::string_view sub, std::string_view with);

// "a".."z" raised to "A".."Z"; every other byte stays: for names stored in files, which must
// not depend on the user's locale.
inline char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

// Whether `part` occurs in `text`, byte for byte.
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text after the first `start` up to the next `stop`; empty when either is missing.
std::string ExtractBetween(std::string_view start, std::string_view stop, std::string_view text);

// Bytes 97..122 ("a".."z") and 224..255 ("а".."я") lowered by 32; every other byte, "ё"
// included, stays.
std::string UpperCaseCyr(std::string_view text);

// The text without its leading and trailing blanks and control characters (bytes 0..32).
std::string Trim(std::string_view text);

// Case mapping and comparison by the user's locale (all Cyrillic letters included).
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
int AnsiCompareText(std::string_view a, std::string_view b);  // blind to case; <0, 0 or >0
int AnsiCompareStr(std::string_view a, std::string_view b);   // with case; <0, 0 or >0

// Equal but for the case of "A".."Z": for names stored in files and code (keys, sections,
// property names), which must not depend on the user's locale.
bool SameText(std::string_view a, std::string_view b);

}  // namespace efir
