// Numbers to text: the float forms and the Format routine, with the settings' separators.
#include "framework/core/convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "framework/core/exceptions.h"

namespace efir {
namespace {

// The decimal digits of a finite value: value = 0.d1d2d3... * 10^(exponent + 1), with d1 not
// zero unless the value is zero.
struct Digits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Forty decimals show any exact half within a double's seventeen digits, so that rounding
// below decides halves correctly.
Digits exactDigits(double value) {
  char text[80];
  std::snprintf(text, sizeof text, "%.40e", value);
  Digits d;
  const char* p = text;
  if (*p == '-') d.negative = true, ++p;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  return d;
}

// Keeps `keep` significant digits, rounding halves away from zero as people expect of
// shown numbers; keep <= 0 leaves 0 or a single 1 at the next higher place.
void roundDigits(Digits& d, int keep) {
  if (keep < 0 || (keep == 0 && d.digits[0] < '5')) {
    d.digits = "0";
    d.exponent = 0;
    return;
  }
  if (keep == 0) {
    d.digits = "1";
    d.exponent += 1;
    return;
  }
  if (d.digits.size() <= static_cast<size_t>(keep)) return;
  bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  for (size_t i = d.digits.size(); up && i-- > 0;) {
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      up = false;
    }
  }
  if (up) {
    d.digits.insert(0, 1, '1');
    d.digits.pop_back();
    d.exponent += 1;
  }
}

std::string nonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// The shortest of fixed and scientific notation, as with %G.
std::string generalForm(double value, int precision) {
  if (!std::isfinite(value)) return nonFinite(value);
  if (value == 0) return "0";
  Digits d = exactDigits(value);
  roundDigits(d, precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const char point = FormatSettings().DecimalSeparator;
  std::string out = d.negative ? "-" : "";
  if (d.exponent < -4 || d.exponent >= precision) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += point + d.digits.substr(1);
    out += 'E' + std::to_string(d.exponent);
  } else if (d.exponent < 0) {
    out += '0';
    out += point;
    out += std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  } else {
    size_t whole = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() < whole) d.digits.append(whole - d.digits.size(), '0');
    out += d.digits.substr(0, whole);
    if (d.digits.size() > whole) out += point + d.digits.substr(whole);
  }
  return out;
}

// Fixed notation with '.' as the point; the caller puts in the settings' separators.
std::string fixedForm(double value, int decimals, int precision) {
  if (!std::isfinite(value)) return nonFinite(value);
  decimals = std::clamp(decimals, 0, 40);
  precision = std::clamp(precision, 1, 17);
  Digits d = exactDigits(value);
  // One rounding, at whichever comes first: the last significant digit or the last decimal.
  roundDigits(d, std::min(precision, d.exponent + 1 + decimals));
  std::string whole, fraction;
  if (d.exponent < 0) {
    whole = "0";
    fraction = std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  } else {
    whole = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(d.exponent) + 1));
    whole.append(static_cast<size_t>(d.exponent) + 1 - whole.size(), '0');
    if (d.digits.size() > whole.size()) fraction = d.digits.substr(whole.size());
  }
  fraction.resize(static_cast<size_t>(decimals), '0');
  bool zero = (whole + fraction).find_first_not_of('0') == std::string::npos;
  // A value that rounds to zero shows no sign.
  return (d.negative && !zero ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
}

// Puts in the settings' decimal separator and, when asked, the thousands separator.
std::string localise(std::string fixed, bool groupThousands) {
  const TFormatSettings& settings = FormatSettings();
  size_t point = fixed.find('.');
  if (point != std::string::npos) fixed[point] = settings.DecimalSeparator;
  if (groupThousands && settings.ThousandSeparator != '\0') {
    size_t end = point == std::string::npos ? fixed.size() : point;
    size_t begin = fixed[0] == '-' ? 1 : 0;
    for (size_t i = end; i > begin + 3; i -= 3) fixed.insert(i - 3, 1, settings.ThousandSeparator);
  }
  return fixed;
}

std::string hexForm(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

// Reads one %-conversion and produces its text.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const FormatArg> args) : format_(format), args_(args) {}

  std::string run() {
    std::string out;
    for (size_t i = 0; i < format_.size();) {
      char c = format_[i++];
      if (c != '%') {
        out += c;
        continue;
      }
      pos_ = i;
      out += conversion();
      i = pos_;
    }
    return out;
  }

 private:
  [[noreturn]] void fail() const {
    throw EConvertError("Format '" + std::string(format_) + "' invalid or incompatible with argument");
  }

  const FormatArg& next() {
    if (argIndex_ >= args_.size()) fail();
    return args_[argIndex_++];
  }

  char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

  // A number, or '*' taking it from the arguments; -1 when absent.
  int count() {
    if (peek() == '*') {
      ++pos_;
      const FormatArg& arg = next();
      if (arg.kind() != FormatArg::Kind::Integer && arg.kind() != FormatArg::Kind::Unsigned) fail();
      return static_cast<int>(std::clamp<int64_t>(arg.integer(), -1, 1000));
    }
    if (peek() < '0' || peek() > '9') return -1;
    int n = 0;
    while (peek() >= '0' && peek() <= '9') n = std::min(n * 10 + (format_[pos_++] - '0'), 1000);
    return n;
  }

  std::string conversion() {
    if (peek() == '%') {
      ++pos_;
      return "%";
    }
    bool left = false, zero = false;
    for (;; ++pos_) {
      if (peek() == '-') left = true;
      else if (peek() == '0') zero = true;
      else break;
    }
    int width = count();
    int precision = -1;
    if (peek() == '.') {
      ++pos_;
      precision = std::max(count(), 0);
    }
    if (pos_ >= format_.size()) fail();
    char type = format_[pos_++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type + 32);
    std::string text = convert(type, precision);
    if (width > static_cast<int>(text.size())) {
      size_t pad = static_cast<size_t>(width) - text.size();
      if (left) text.append(pad, ' ');
      else if (zero && type != 's' && type != 'p') text.insert(text[0] == '-' ? 1 : 0, pad, '0');
      else text.insert(0, pad, ' ');
    }
    return text;
  }

  std::string convert(char type, int precision) {
    const FormatArg& arg = next();
    const bool integral = arg.kind() == FormatArg::Kind::Integer || arg.kind() == FormatArg::Kind::Unsigned;
    const bool numeric = integral || arg.kind() == FormatArg::Kind::Float;
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        if (!integral) fail();
        std::string digits;
        bool negative = false;
        if (arg.kind() == FormatArg::Kind::Unsigned) {
          uint64_t u = static_cast<uint64_t>(arg.integer());
          digits = type == 'x' ? hexForm(u) : std::to_string(u);
        } else if (type == 'd') {
          int64_t v = arg.integer();
          negative = v < 0;
          digits = std::to_string(v);
          if (negative) digits.erase(0, 1);
        } else {
          // A negative 32-bit number shows as its unsigned 32-bit pattern.
          int64_t v = arg.integer();
          uint64_t u = v < 0 && v >= INT32_MIN ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
          digits = type == 'x' ? hexForm(u) : std::to_string(u);
        }
        if (precision > static_cast<int>(digits.size()))
          digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
        return (negative ? "-" : "") + digits;
      }
      case 'f':
      case 'n':
        if (!numeric) fail();
        return localise(fixedForm(arg.number(), precision < 0 ? 2 : precision, 17), type == 'n');
      case 'g':
        if (!numeric) fail();
        return generalForm(arg.number(), precision <= 0 ? 15 : std::min(precision, 17));
      case 'e': {
        if (!numeric) fail();
        double v = arg.number();
        if (!std::isfinite(v)) return nonFinite(v);
        char text[64];
        std::snprintf(text, sizeof text, "%.*E", std::clamp(precision < 0 ? 15 : precision, 1, 17) - 1, v);
        return localise(text, false);
      }
      case 's': {
        if (arg.kind() != FormatArg::Kind::Text) fail();
        std::string_view s = arg.text();
        if (precision >= 0 && static_cast<size_t>(precision) < s.size()) s = s.substr(0, static_cast<size_t>(precision));
        return std::string(s);
      }
      case 'p': {
        if (arg.kind() != FormatArg::Kind::Pointer) fail();
        std::string digits = hexForm(reinterpret_cast<uintptr_t>(arg.pointer()));
        return std::string(2 * sizeof(void*) - digits.size(), '0') + digits;
      }
      default:
        fail();
    }
  }

  std::string_view format_;
  std::span<const FormatArg> args_;
  size_t argIndex_ = 0;
  size_t pos_ = 0;
};

// One section of a number format, read: its digit places and what they ask for.
struct NumberFormat {
  std::string_view text;
  int wholePlaces = 0;      // '0' and '#' before the point
  int wholeZeros = 0;       // places from the first '0' before the point up to it
  int fractionPlaces = 0;   // '0' and '#' after the point
  int fractionZeros = 0;    // places after the point up to its last '0'
  bool grouped = false;
  bool scientific = false;
  int exponentZeros = 0;
};

bool isDigitPlace(char c) { return c == '0' || c == '#'; }

// Whether an exponent ("E+", "E-", "e+", "e-") begins at `at`.
bool exponentAt(std::string_view text, size_t at) {
  return (text[at] == 'E' || text[at] == 'e') && at + 1 < text.size() &&
         (text[at + 1] == '+' || text[at + 1] == '-');
}

// The end of the quoted text that begins at `at` (past its closing quote, or the end).
size_t quotedEnd(std::string_view text, size_t at) {
  const size_t close = text.find(text[at], at + 1);
  return close == std::string_view::npos ? text.size() : close + 1;
}

std::vector<std::string_view> formatSections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  for (size_t i = 0; i < format.size();) {
    if (format[i] == '\'' || format[i] == '"') {
      i = quotedEnd(format, i);
    } else if (format[i] == ';') {
      sections.push_back(format.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

NumberFormat readNumberFormat(std::string_view text) {
  NumberFormat f;
  f.text = text;
  bool afterPoint = false;
  int firstWholeZero = -1;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      i = quotedEnd(text, i);
      continue;
    }
    if (!f.scientific && exponentAt(text, i)) {
      f.scientific = true;
      for (i += 2; i < text.size() && text[i] == '0'; ++i) ++f.exponentZeros;
      continue;
    }
    if (isDigitPlace(c) && !f.scientific) {
      if (afterPoint) {
        ++f.fractionPlaces;
        if (c == '0') f.fractionZeros = f.fractionPlaces;
      } else {
        if (c == '0' && firstWholeZero < 0) firstWholeZero = f.wholePlaces;
        ++f.wholePlaces;
      }
    } else if (c == '.' && !f.scientific) {
      afterPoint = true;
    } else if (c == ',') {
      f.grouped = true;
    }
    ++i;
  }
  if (firstWholeZero >= 0) f.wholeZeros = f.wholePlaces - firstWholeZero;
  return f;
}

// The digits a section shows of a value (its size only), before and after the point, and the
// exponent for a scientific one.
struct ShownNumber {
  std::string whole, fraction;
  int exponent = 0;
  bool zero() const { return (whole + fraction).find_first_not_of('0') == std::string::npos; }
};

ShownNumber shownDigits(const NumberFormat& f, double magnitude) {
  ShownNumber n;
  if (f.scientific) {
    const int wholePlaces = std::max(f.wholePlaces, 1);
    Digits d = exactDigits(magnitude);
    if (magnitude == 0) d = {false, "0", 0};
    roundDigits(d, std::min(wholePlaces + f.fractionPlaces, 17));
    d.digits.resize(static_cast<size_t>(wholePlaces + f.fractionPlaces), '0');
    n.whole = d.digits.substr(0, static_cast<size_t>(wholePlaces));
    n.fraction = d.digits.substr(static_cast<size_t>(wholePlaces));
    n.exponent = magnitude == 0 ? 0 : d.exponent - (wholePlaces - 1);
  } else {
    const std::string fixed = fixedForm(magnitude, f.fractionPlaces, 15);
    const size_t point = fixed.find('.');
    n.whole = fixed.substr(0, point);
    if (point != std::string::npos) n.fraction = fixed.substr(point + 1);
  }
  n.whole.erase(0, std::min(n.whole.find_first_not_of('0'), n.whole.size()));
  if (static_cast<int>(n.whole.size()) < f.wholeZeros)
    n.whole.insert(0, static_cast<size_t>(f.wholeZeros) - n.whole.size(), '0');
  while (static_cast<int>(n.fraction.size()) > f.fractionZeros && n.fraction.back() == '0')
    n.fraction.pop_back();
  return n;
}

// The section's text with the digits in their places: the whole digits right-aligned on the
// places before the point (those beyond the places go with the first one), the fraction's
// left-aligned after it.
std::string layOut(const NumberFormat& f, const ShownNumber& n, bool minus) {
  const TFormatSettings& settings = FormatSettings();
  const std::string_view text = f.text;
  std::string out;
  const int wholeCount = static_cast<int>(n.whole.size());
  int wholePlace = 0, nextWhole = 0;
  size_t nextFraction = 0;
  bool afterPoint = false, exponentDone = false;
  // Before the first digit, wherever the number begins.
  auto putMinus = [&] {
    if (std::exchange(minus, false)) out += '-';
  };
  auto putWholeDigit = [&] {
    out += n.whole[static_cast<size_t>(nextWhole)];
    ++nextWhole;
    const int left = wholeCount - nextWhole;
    if (f.grouped && left > 0 && left % 3 == 0) out += settings.ThousandSeparator;
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'' || c == '"') {
      const size_t close = text.find(c, i + 1);
      out += text.substr(i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
      i = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    if (!exponentDone && f.scientific && exponentAt(text, i)) {
      exponentDone = true;
      out += c;
      if (n.exponent < 0) out += '-';
      else if (text[i + 1] == '+') out += '+';
      std::string digits = std::to_string(std::abs(n.exponent));
      if (static_cast<int>(digits.size()) < f.exponentZeros)
        digits.insert(0, static_cast<size_t>(f.exponentZeros) - digits.size(), '0');
      out += digits;
      for (i += 2; i < text.size() && text[i] == '0'; ++i) {
      }
      continue;
    }
    if (isDigitPlace(c) && !exponentDone) {
      putMinus();
      if (afterPoint) {
        if (nextFraction < n.fraction.size()) out += n.fraction[nextFraction++];
      } else {
        // The places left after this one take the last digits; this one takes the rest.
        const int placesAfter = f.wholePlaces - wholePlace - 1;
        while (nextWhole < wholeCount - placesAfter) putWholeDigit();
        ++wholePlace;
      }
    } else if (c == '.' && !afterPoint && !exponentDone) {
      afterPoint = true;
      // The places before the point all passed: no digit is left behind.
      putMinus();
      while (nextWhole < wholeCount) putWholeDigit();
      if (!n.fraction.empty()) out += settings.DecimalSeparator;
    } else if (c != ',') {
      out += c;
    }
    ++i;
  }
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  const std::vector<std::string_view> sections = formatSections(format);
  auto section = [&](size_t index) {
    return index < sections.size() && !sections[index].empty() ? sections[index] : sections[0];
  };
  const bool ownNegative = value < 0 && sections.size() > 1 && !sections[1].empty();
  NumberFormat f = readNumberFormat(value < 0 ? section(1) : section(0));
  ShownNumber n = shownDigits(f, std::fabs(value));
  // What shows as nought is nought: the zero section, and no minus.
  if (n.zero() && sections.size() > 2 && !sections[2].empty()) {
    f = readNumberFormat(sections[2]);
    n = shownDigits(f, 0);
    return layOut(f, n, false);
  }
  // The minus goes before the first digit or the point; a format with neither shows none.
  return layOut(f, n, value < 0 && !ownNegative && !n.zero());
}

std::string FloatToStr(double value) { return generalForm(value, 15); }

std::string FloatToStrFixed(double value, int digits, int precision) {
  return localise(fixedForm(value, digits, precision), false);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
  return Formatter(format, args).run();
}

}  // namespace efir
