#include "player/streams/character_references.h"

#include <cstdint>
#include <utility>

namespace {

// -1 when `digit` is none of the base's.
int DigitValue(wchar_t digit, int base) {
  int value = -1;
  if (digit >= L'0' && digit <= L'9') value = digit - L'0';
  if (digit >= L'a' && digit <= L'f') value = digit - L'a' + 10;
  if (digit >= L'A' && digit <= L'F') value = digit - L'A' + 10;
  return value < base ? value : -1;
}

// The character a reference's body ("#1047", "#x417", "amp") stands for; 0 for none.
char32_t ReferencedCharacter(std::wstring_view body) {
  static constexpr std::pair<std::wstring_view, char32_t> kNamed[] = {
      {L"amp", U'&'}, {L"lt", U'<'}, {L"gt", U'>'}, {L"quot", U'"'}, {L"apos", U'\''}};
  for (const auto& [name, character] : kNamed)
    if (body == name) return character;
  if (body.size() < 2 || body[0] != L'#') return 0;
  const bool hex = body[1] == L'x' || body[1] == L'X';
  const std::wstring_view digits = body.substr(hex ? 2 : 1);
  // Past seven digits no number is a character.
  if (digits.empty() || digits.size() > 7) return 0;
  std::uint32_t code = 0;
  for (wchar_t digit : digits) {
    const int value = DigitValue(digit, hex ? 16 : 10);
    if (value < 0) return 0;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code == 0 || surrogate || code > 0x10FFFF ? 0 : static_cast<char32_t>(code);
}

void AppendCharacter(std::wstring& text, char32_t character) {
  if (character < 0x10000) {
    text += static_cast<wchar_t>(character);
    return;
  }
  character -= 0x10000;
  text += static_cast<wchar_t>(0xD800 + (character >> 10));
  text += static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
}

}  // namespace

std::wstring DecodeCharacterReferences(std::wstring_view text) {
  constexpr size_t kLongestBody = 9;  // "#x" and seven digits, or a name
  std::wstring decoded;
  decoded.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t amp = text.find(L'&', at);
    decoded.append(text.substr(at, amp - at));
    if (amp == std::wstring_view::npos) break;
    // Only as far as the longest body may reach: a text of "&" without ";" is read once.
    const size_t end = text.substr(amp + 1, kLongestBody + 1).find(L';');
    const char32_t character =
        end != std::wstring_view::npos ? ReferencedCharacter(text.substr(amp + 1, end)) : 0;
    if (character == 0) {
      decoded += L'&';
      at = amp + 1;
      continue;
    }
    AppendCharacter(decoded, character);
    at = amp + end + 2;
  }
  return decoded;
}
