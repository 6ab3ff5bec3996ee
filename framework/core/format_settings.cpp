// The process-wide format settings, read from the user's locale.
#include "framework/core/convert.h"

#include <windows.h>

#include "framework/core/text_encoding.h"

namespace efir {
namespace {

std::string localeText(LCTYPE item) {
  wchar_t buffer[100];
  int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, static_cast<int>(std::size(buffer)));
  // GetLocaleInfoW counts the closing null, hence n - 1 characters; 0 (failure) or 1 (an empty
  // value) gives an empty text.
  return n > 1 ? text::toAnsi(std::wstring_view(buffer, static_cast<size_t>(n - 1))) : std::string();
}

char localeChar(LCTYPE item, char fallback) {
  std::string text = localeText(item);
  // Only a one-character separator is taken; an empty or longer one leaves the default.
  return text.size() == 1 ? text[0] : fallback;
}

// A locale picture in our format language: the locale's separator becomes the placeholder
// that follows the settings, "tt" becomes "ampm", and quoted text stays literal.
std::string fromLocalePicture(const std::string& picture, char separator, char placeholder) {
  std::string out;
  for (size_t i = 0; i < picture.size(); ++i) {
    char c = picture[i];
    if (c == '\'') {
      size_t end = picture.find('\'', i + 1);
      // An unclosed quote runs to the picture's end, all of it kept literal.
      if (end == std::string::npos) end = picture.size() - 1;
      out += picture.substr(i, end - i + 1);
      i = end;
    } else if (c == separator) {
      out += placeholder;
    } else if (c == 't') {
      // Both "t" and "tt" become "ampm"; with the date separator '.', "dd.MM.yyyy tt" turns into
      // "dd/MM/yyyy ampm".
      if (i + 1 < picture.size() && picture[i + 1] == 't') ++i;
      out += "ampm";
    } else {
      out += c;
    }
  }
  return out;
}

TFormatSettings fromUserLocale() {
  TFormatSettings s;
  s.DecimalSeparator = localeChar(LOCALE_SDECIMAL, s.DecimalSeparator);
  s.ThousandSeparator = localeChar(LOCALE_STHOUSAND, s.ThousandSeparator);
  s.DateSeparator = localeChar(LOCALE_SDATE, s.DateSeparator);
  s.TimeSeparator = localeChar(LOCALE_STIME, s.TimeSeparator);
  std::string shortDate = localeText(LOCALE_SSHORTDATE);
  if (!shortDate.empty()) s.ShortDateFormat = fromLocalePicture(shortDate, s.DateSeparator, '/');
  std::string longTime = localeText(LOCALE_STIMEFORMAT);
  if (!longTime.empty()) s.LongTimeFormat = fromLocalePicture(longTime, s.TimeSeparator, ':');
  s.TimeAMString = localeText(LOCALE_S1159);
  s.TimePMString = localeText(LOCALE_S2359);
  return s;
}

}  // namespace

TFormatSettings& FormatSettings() {
  // Read from the locale once, on the first call; a later change of the locale shows only after
  // LoadLocaleFormatSettings.
  static TFormatSettings settings = fromUserLocale();
  return settings;
}

// Assigns into the same static object, so references taken earlier see the new values.
void LoadLocaleFormatSettings() { FormatSettings() = fromUserLocale(); }

}  // namespace efir
