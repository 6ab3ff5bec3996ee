#include "player/streams/station_status.h"

#include <cctype>
#include <string_view>

#include "framework/core/convert.h"
#include "framework/core/text_encoding.h"
#include "player/streams/character_references.h"
#include "player/streams/shared_audio.h"

namespace {

constexpr std::string_view kTitleField = "StreamTitle=";

// Whether a metadata field ("Name='") begins at `at`.
bool FieldBeginsAt(std::string_view text, size_t at) {
  size_t name = at;
  while (name < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[name])) || text[name] == '_'))
    ++name;
  return name > at && std::isalpha(static_cast<unsigned char>(text[at])) &&
         text.substr(name, 2) == "='";
}

// The ";" that ends the field holding the ";" at `first`: the first one from there that the
// text's end or the next field follows. A title may hold ";" and quotes of its own; the text
// is only split where nothing but the end or another field can follow. Without such a ";"
// the field ends at `first`.
size_t FieldEnd(std::string_view tags, size_t first) {
  for (size_t semicolon = first; semicolon != std::string_view::npos;
       semicolon = tags.find(';', semicolon + 1)) {
    size_t next = tags.find_first_not_of(" \t\r\n", semicolon + 1);
    if (next == std::string_view::npos || FieldBeginsAt(tags, next)) return semicolon;
  }
  return first;
}

// Strictly: text that is not UTF-8 gives nothing, so that a Windows-1251 title stays as sent.
std::wstring StrictUtf8(const std::string& bytes) {
  if (bytes.empty()) return {};
  int size = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), n);
  return wide;
}

// Whether a field begins at `at`: at the text's start, or after a ";" and blanks.
bool AtFieldStart(std::string_view text, size_t at) {
  size_t before = at == 0 ? std::string_view::npos : text.find_last_not_of(" \t\r\n", at - 1);
  return before == std::string_view::npos || text[before] == ';';
}

// Where the title field begins, wherever it stands among the fields.
size_t TitleFieldAt(std::string_view tags) {
  for (size_t at = tags.find(kTitleField); at != std::string_view::npos;
       at = tags.find(kTitleField, at + 1))
    if (AtFieldStart(tags, at)) return at;
  return std::string_view::npos;
}

}  // namespace

void SendStationStatus(TStationStatus code, LPARAM value) {
  if (HWND window = SharedAudio.MainWindow) SendMessageA(window, WM_STATION_STATUS, code, value);
}

void SendStationStatus(TStationStatus code, const std::string& text) {
  SendStationStatus(code, reinterpret_cast<LPARAM>(text.c_str()));
}

std::optional<std::string> StreamTitleOf(const std::string& tags) {
  size_t field = TitleFieldAt(tags);
  if (field == std::string::npos) return std::nullopt;
  size_t start = field + kTitleField.size() + 1;  // past the opening quote
  size_t first = tags.find(';', field);
  if (first == std::string::npos || first < start + 1) return std::string();
  size_t end = FieldEnd(tags, first);
  // The character before the ";" is taken for the closing quote.
  return tags.substr(start, end - 1 - start);
}

std::string DisplayedTitle(const std::string& raw) {
  std::wstring text = StrictUtf8(raw);
  if (text.empty()) {
    if (raw.find('&') == std::string::npos) return raw;
    text = efir::text::fromAnsi(raw);
  }
  return efir::text::toAnsi(DecodeCharacterReferences(text));
}
