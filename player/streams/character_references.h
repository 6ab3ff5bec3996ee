// Character references in text that went through a web form: servers that take a track title
// that way send "&#1047;&#1072;..." for what the user typed.
//
//   std::wstring text = DecodeCharacterReferences(L"Rock &amp; Roll &#8470;1");
//   // text is L"Rock & Roll №1"
//
// Numeric references ("&#1047;", "&#x417;") and the five XML names ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;") stand for their characters, in one pass: "&amp;#1047;" gives "&#1047;".
// Anything else after a "&" (other names, no ";", a number that is no character) stays as sent.
#pragma once

#include <string>
#include <string_view>

std::wstring DecodeCharacterReferences(std::wstring_view text);
