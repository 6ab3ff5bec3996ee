#include "player/station_status.h"

#include <cctype>
#include <cstdint>
#include <string_view>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/text_encoding.h"
#include "player/main_window.h"
#include "player/message_box.h"
#include "player/playback.h"

namespace {

constexpr std::string_view kTitleField = "StreamTitle=";

// Whether a metadata field ("Name='") begins at `at`.
bool FieldBeginsAt(std::string_view text, size_t at) {
  size_t name = at;
  while (name < text.size() && (std::isalnum(static_cast<unsigned char>(text[name])) || text[name] == '_'))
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

// Servers that take a title through a web form send it with the form's character references
// ("&#1047;&#1072;..."). Decoded in one pass, so that "&amp;#1047;" stays "&#1047;"; a
// reference that stands for no character stays as sent.
std::wstring DecodeCharacterReferences(std::wstring_view text) {
  constexpr size_t kLongestBody = 9;  // "#x" and seven digits, or a name
  std::wstring decoded;
  decoded.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t amp = text.find(L'&', at);
    decoded.append(text.substr(at, amp - at));
    if (amp == std::wstring_view::npos) break;
    const size_t end = text.find(L';', amp + 1);
    const char32_t character = end != std::wstring_view::npos && end - amp - 1 <= kLongestBody
                                   ? ReferencedCharacter(text.substr(amp + 1, end - amp - 1))
                                   : 0;
    if (character == 0) {
      decoded += L'&';
      at = amp + 1;
      continue;
    }
    AppendCharacter(decoded, character);
    at = end + 1;
  }
  return decoded;
}

void ShowRecordingText(TForm1& form, const std::string& text) {
  const std::string caption = "Идёт запись: " + text;
  if (form.RxLabel7->Caption() != caption) form.RxLabel7->SetCaption(caption);
}

void ShowTitle(TForm1& form, const std::string& raw) {
  form.RxLabel7->SetCaption(DisplayedTitle(raw));
  UnlockPlaybackUi();
  // Servers put their own notices into the title field; they are not song titles.
  if (form.RxLabel7->Caption().find("status") != std::string::npos) form.RxLabel7->SetCaption("");
}

// The task bar follows the status label, or the station name while the label is empty.
void ShowApplicationTitle(TForm1& form) {
  const std::string& status = form.RxLabel7->Caption();
  Application.SetTitle(status.empty() ? form.RxLabel6->Caption() : status);
}

const char* TextOf(LPARAM value) { return value ? reinterpret_cast<const char*>(value) : ""; }

// Returns whether the application title follows.
bool HandleStationStatus(TForm1& form, WPARAM code, LPARAM value) {
  switch (code) {
    case ssConnecting:
      form.RxLabel7->SetCaption("Подключение...");
      form.Timer2->SetEnabled(true);
      LockPlaybackUi();
      return true;
    case ssConnectFailed:
      form.RxLabel7->SetCaption("Остановлено");
      ResetAudio("");
      form.DropArmedRecording();
      UnlockPlaybackUi();
      return true;
    case ssBuffering:
      form.RxLabel7->SetCaption(efir::Format("Буферизация... %d%%", static_cast<int>(value)));
      LockPlaybackUi();
      return true;
    case ssShowText:
      ShowMessage(form.Handle(), TextOf(value));
      if (RecorderState == rsIdle) UnlockPlaybackUi();
      return true;
    case ssRecordingText:
      if (RecorderState == rsWriting) {
        ShowRecordingText(form, TextOf(value));
        return true;
      }
      if (RecorderState == rsIdle) UnlockPlaybackUi();
      return false;
    case ssTitle:
      switch (RecorderState.load()) {
        case rsWriting:
          ShowRecordingText(form, TextOf(value));
          return true;
        case rsArmed:  // the recording takes the title it started with
          return false;
        default:
          ShowTitle(form, TextOf(value));
          return true;
      }
    default:
      return false;
  }
}

}  // namespace

void SendStationStatus(TStationStatus code, LPARAM value) {
  if (HWND window = MainWindowHandle) SendMessageA(window, WM_STATION_STATUS, code, value);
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

void TForm1::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (Message.Msg == WM_HOTKEY) {
    WMHotKey(Message);
    return;
  }
  if (Message.Msg == WM_STATION_RECONNECT) {
    ReconnectEndedStream(static_cast<DWORD>(Message.WParam));
    return;
  }
  if (Message.Msg != WM_STATION_STATUS || StreamThreadsStopping()) return;
  if (HandleStationStatus(*this, Message.WParam, Message.LParam)) ShowApplicationTitle(*this);
}
