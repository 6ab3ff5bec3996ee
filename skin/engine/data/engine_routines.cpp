/*
 * Implements the engine's shared routines: rectangle tests, delimited-word parsing built on a
 * walker that hands out views into the text, string and folder-name edits, the system caption
 * font, a wait that pumps messages, shell file icons, message boxes, in-memory INI reading and a
 * file search. A message box goes through SkinMessageBox, which sets the global dialog position
 * and modal level for the length of the call, then shows the box through the replaceable
 * ShowMessageBoxCall. INI text is parsed once into sections and then read by key. The file search
 * collects every match up front and hands entries out one per call.
 */
#include "skin/engine/data/engine_routines.h"

#include <shellapi.h>

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "framework/controls/application.h"
#include "framework/core/failure_text.h"
#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/exceptions.h"
#include "framework/graphics/picture_icon.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"

namespace efir::skin {

bool RectsOverlap(const RECT& area, const RECT& rect) {
  // Right and bottom edges are exclusive: area {0,0,10,10} and rect {10,0,20,10} touch but share
  // no pixel, since rect.left >= area.right.
  if (rect.left >= rect.right || rect.top >= rect.bottom) return false;
  return !(area.top >= rect.bottom || area.left >= rect.right || rect.left >= area.right || rect.top >= area.bottom);
}

bool RectContainsRect(const RECT& outer, const RECT& inner) {
  // Unlike RectsOverlap, the edges count as inside, so a rectangle contains itself; only the two
  // corners are tested.
  auto inside = [&](LONG x, LONG y) { return x >= outer.left && x <= outer.right && y >= outer.top && y <= outer.bottom; };
  return inside(inner.left, inner.top) && inside(inner.right, inner.bottom);
}

size_t DelimitedWordPos(int n, std::string_view s, std::string_view delimiters) {
  int word = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // A word starts at a non-delimiter that is first or follows a delimiter. For n=2, s=",ab,,cd"
    // and delimiters ",", word 1 starts at index 1 and word 2 at index 5, so the result is 6; n <=
    // 0 never matches and gives 0.
    bool starts = delimiters.find(s[i]) == std::string_view::npos &&
                  (i == 0 || delimiters.find(s[i - 1]) != std::string_view::npos);
    if (starts && ++word == n) return i + 1;
  }
  return 0;
}

std::string ExtractDelimitedWord(int n, std::string_view s, std::string_view delimiters) {
  size_t pos = DelimitedWordPos(n, s, delimiters);
  if (pos == 0) return {};
  // The position is 1-based, hence the -1; when no delimiter follows, find_first_of gives npos and
  // substr takes the rest.
  std::string_view rest = s.substr(pos - 1);
  return std::string(rest.substr(0, rest.find_first_of(delimiters)));
}

int DelimitedWordCount(std::string_view s, std::string_view delimiters) {
  int count = 0;
  DelimitedWordWalk walk(s, delimiters);
  for (std::string_view word; walk.Next(word);) ++count;
  return count;
}

bool DelimitedWordWalk::Next(std::string_view& word) {
  const size_t start = rest_.find_first_not_of(delimiters_);
  // Clearing rest_ keeps every later call returning false.
  if (start == std::string_view::npos) {
    rest_ = {};
    return false;
  }
  rest_.remove_prefix(start);
  // min turns npos, meaning the word runs to the end, into the remaining length.
  const size_t end = std::min(rest_.find_first_of(delimiters_), rest_.size());
  word = rest_.substr(0, end);
  rest_.remove_prefix(end);
  return true;
}

std::vector<std::string_view> DelimitedWords(std::string_view s, std::string_view delimiters, size_t most) {
  std::vector<std::string_view> words;
  DelimitedWordWalk walk(s, delimiters);
  // The count is checked before Next, so the walk stops without taking a word beyond `most`; most
  // == 0 gives an empty list.
  for (std::string_view word; words.size() < most && walk.Next(word);) words.push_back(word);
  return words;
}

std::string DeleteChars(std::string_view s, char ch) {
  std::string result;
  for (char c : s)
    if (c != ch) result += c;
  return result;
}

std::string ReplaceAllSubstr(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string result;
  size_t start = 0;
  // The search resumes in s after the match, never in the output, so a `to` that contains `from`
  // cannot repeat: "aaa" with "aa"→"b" gives "ba".
  for (size_t at; (at = s.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    result.append(s.substr(start, at - start));
    result.append(to);
  }
  result.append(s.substr(start));
  return result;
}

std::string NormalizeDirPath(std::string_view s) {
  std::string path(s);
  if (path.empty() || path.back() == '\\') return path;
  if (path.back() == '/') {
    path.back() = '\\';
    return path;
  }
  // A single character is taken as a drive letter: "c" gives "c:\", "dir" gives "dir\".
  return path + (path.size() == 1 ? ":\\" : "\\");
}

namespace {

// The structure without its last field, the padded border width: the size every system
// version accepts (the longer one is refused before Vista), and the field is not read.
constexpr UINT kOldMetricsSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
static_assert(kOldMetricsSize == 340);

bool CaptionFont(LOGFONTA& font) {
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = kOldMetricsSize;
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return false;
  font = metrics.lfCaptionFont;
  return true;
}

}  // namespace

int CaptionFontHeight() {
  LOGFONTA font;
  return CaptionFont(font) ? font.lfHeight : 0;
}

HFONT CreateCaptionFont() {
  LOGFONTA font;
  return CaptionFont(font) ? CreateFontIndirectA(&font) : nullptr;
}

void DelayWithMessages(DWORD ms) {
  // The unsigned difference stays right when the tick count wraps around; the do-while handles
  // messages once even for ms == 0.
  DWORD start = GetTickCount();
  do Application.ProcessMessages();
  while (GetTickCount() - start < ms);
}

std::unique_ptr<TIcon> LoadShellFileIcon(const std::string& fileName, UINT flags) {
  if (!efir::FileExists(fileName)) return nullptr;
  SHFILEINFOA info{};
  if (!SHGetFileInfoA(fileName.c_str(), 0, &info, sizeof info, flags | SHGFI_ICON) || !info.hIcon) return nullptr;
  auto icon = std::make_unique<TIcon>();
  // The TIcon takes over the shell's icon handle; a zero width counts as no icon.
  icon->SetHandle(info.hIcon);
  return icon->Width() > 0 ? std::move(icon) : nullptr;
}

}  // namespace efir::skin

void MakeCacheSourceInfo(TBitmap* bitmap, int x, int y, CacheSourceInfo& info) {
  info = CacheSourceInfo{bitmap, x, y, 0xFF00FF, true};
}

UINT SkinMessageBoxFlags(TMsgDlgType type, TMsgDlgButtons buttons) {
  // Indexed in TMsgDlgType order, so mtCustom gets no icon.
  static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
  UINT flags = icons[type] | MB_TOPMOST | MB_SETFOREGROUND;
  auto has = [&](TMsgDlgButtons b) { return (buttons & b) != 0; };
  // Button sets are tried in this order: mbOK|mbCancel gives MB_OKCANCEL, and mbYes|mbNo|mbCancel
  // gives MB_YESNOCANCEL; with none of these bits no button flag is added.
  if (has(mbOK))
    flags |= has(mbCancel) ? MB_OKCANCEL : MB_OK;
  else if (has(mbAbort) || has(mbIgnore))
    flags |= MB_ABORTRETRYIGNORE;
  else if (has(mbYes) || has(mbNo))
    flags |= has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (has(mbRetry))
    flags |= MB_RETRYCANCEL;
  if (has(mbHelp)) flags |= MB_HELP;
  return flags;
}

const char* DefaultMessageCaption(TMsgDlgType type) {
  static const char* const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
  return captions[type];
}

// -1 leaves the box where the system puts it.
int DialogPosX = -1, DialogPosY = -1;
int SkinModalLevel = 0;

std::function<int(HWND, const std::string&, const std::string&, UINT)> ShowMessageBoxCall =
    [](HWND owner, const std::string& text, const std::string& caption, UINT flags) {
      return MessageBoxW(owner, BoxText(efir::text::fromAnsi(text)).c_str(), efir::text::fromAnsi(caption).c_str(),
                         flags);
    };

namespace {

// The box's place and the modal state last while it shows, also when it raises.
class MessageBoxScope {
 public:
  MessageBoxScope(int x, int y) {
    DialogPosX = x;
    DialogPosY = y;
    ++SkinModalLevel;
  }
  // The destructor also runs when the box's call throws, so the position and the modal level are
  // always restored.
  ~MessageBoxScope() {
    --SkinModalLevel;
    DialogPosX = DialogPosY = -1;
  }
  MessageBoxScope(const MessageBoxScope&) = delete;
  MessageBoxScope& operator=(const MessageBoxScope&) = delete;
};

}  // namespace

int SkinMessageBox(const char* caption, const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int x,
                   int y) {
  MessageBoxScope scope(x, y);
  HWND owner = Application.BoxOwner();
  // Without a box owner, the application's window owns the box.
  if (!owner) owner = Application.Handle();
  return ShowMessageBoxCall(owner, text, caption ? caption : DefaultMessageCaption(type), SkinMessageBoxFlags(type, buttons));
}

int SkinMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
  return SkinMessageBox(nullptr, text, type, buttons, -1, -1);
}

int ShowSkinWarning(const std::string& text) { return SkinMessageDlg(text, mtWarning, mbOK); }
int ShowSkinError(const std::string& text) { return SkinMessageDlg(text, mtError, mbOK); }

TIniSections ParseIniSections(const std::vector<std::string>& lines) {
  TIniSections sections;
  for (const std::string& line : lines) {
    // Comment lines are skipped inside sections too; "[]" makes a section with an empty name.
    if (line.empty() || line[0] == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      sections.push_back({line.substr(1, line.size() - 2), {}});
    else if (!sections.empty())
      sections.back().Lines.push_back(line);
  }
  return sections;
}

std::string IniSectionsReadString(const TIniSections& sections, std::string_view section, const std::string& fallback,
                                  std::string_view key) {
  // Only the first section with the name is searched; a later one of the same name is never read.
  auto found = std::find_if(sections.begin(), sections.end(), [&](const TIniSection& s) { return efir::SameText(s.Name, section); });
  if (found == sections.end()) return fallback;
  for (const std::string& line : found->Lines) {
    size_t eq = line.find('=');
    // The key is not trimmed: the line "k =1" does not match the key "k".
    if (eq != std::string::npos && efir::SameText(std::string_view(line).substr(0, eq), key)) return line.substr(eq + 1);
  }
  return fallback;
}

int IniSectionsReadInteger(const TIniSections& sections, std::string_view section, int fallback, std::string_view key) {
  std::string value = IniSectionsReadString(sections, section, "", key);
  // "0x1F" gives 31; more than eight hex digits overflow, and from_chars then reports an error,
  // which gives fallback; "0x" alone goes to the decimal parse.
  if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    // Eight digits fill the 32 bits: "0xFFFFFFFF" is -1, as a colour's system bit needs.
    uint32_t result = 0;
    auto [end, ec] = std::from_chars(value.data() + 2, value.data() + value.size(), result, 16);
    return ec == std::errc() && end == value.data() + value.size() ? static_cast<int>(result) : fallback;
  }
  return efir::StrToIntDef(value, fallback);
}

int SkinFindFirst(const std::string& pattern, TSkinSearchRec& rec) {
  rec.Rest.clear();
  try {
    for (const TSearchRec& entry : efir::FindFiles(pattern)) rec.Rest.emplace_back(entry.Name, entry.Attr);
  } catch (const EInOutError&) {
    return ERROR_PATH_NOT_FOUND;
  }
  // Reversed so that pop_back hands the entries out in FindFiles order.
  std::reverse(rec.Rest.begin(), rec.Rest.end());
  return SkinFindNext(rec);
}

int SkinFindNext(TSkinSearchRec& rec) {
  if (rec.Rest.empty()) return ERROR_NO_MORE_FILES;
  // The back entry's name is moved out before pop_back removes it.
  rec.Name = std::move(rec.Rest.back().first);
  rec.Attr = rec.Rest.back().second;
  rec.Rest.pop_back();
  return 0;
}

// Drops the entries not handed out; Name and Attr keep the last entry.
void SkinFindClose(TSkinSearchRec& rec) { rec.Rest.clear(); }
