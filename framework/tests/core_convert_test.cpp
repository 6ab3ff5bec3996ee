/*
 * Tests the conversion and formatting routines against exact texts under pinned settings.
 * SettingsTest sets the separators and formats in SetUp and puts the process-wide settings back in
 * TearDown, so a test may change them freely. Most tests run a table of cases through one loop,
 * and messageOf turns an EConvertError into its message so the wording can be compared. The locale
 * test and the edit-mask test stand outside the fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "framework/core/convert.h"
#include "framework/controls/edit_mask.h"
#include "framework/core/exceptions.h"

namespace efir {
namespace {

// Pins the process-wide settings for a test and puts the previous ones back afterwards.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // saved_ is copied before any field changes; TearDown assigns it back even when an expectation
    // fails.
    saved_ = FormatSettings();
    TFormatSettings& s = FormatSettings();
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.DateSeparator = '.';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongTimeFormat = "hh:nn:ss";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
  }
  void TearDown() override { FormatSettings() = saved_; }
  void useSeparator(char c) { FormatSettings().DecimalSeparator = c; }

 private:
  TFormatSettings saved_;
};

// A call that returns yields "(no error)", which no expected message equals; an exception of
// another type escapes and fails the test.
std::string messageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

using ConvertTest = SettingsTest;

TEST_F(ConvertTest, BadTextRaisesTheExactMessage) {
  struct Case {
    char separator;
    std::function<void()> call;
    const char* message;
  };
  // Each case sets its own separator, so "12,5" is refused under '.' and "12.5" under ','.
  // 2147483648 is one past INT_MAX and the 64-bit text one past INT64_MAX; hex and "inf", which
  // C's strtod reads, are refused too.
  const Case cases[] = {
      {'.', [] { StrToInt("4x"); }, "'4x' — неверное целое число"},
      {'.', [] { StrToInt(""); }, "'' — неверное целое число"},
      {'.', [] { StrToInt("2147483648"); }, "'2147483648' — неверное целое число"},
      {'.', [] { StrToInt("1.5"); }, "'1.5' — неверное целое число"},
      {'.', [] { StrToInt64("9223372036854775808"); }, "'9223372036854775808' — неверное целое число"},
      {'.', [] { StrToFloat("12,5"); }, "'12,5' — неверное дробное число"},
      {',', [] { StrToFloat("12.5"); }, "'12.5' — неверное дробное число"},
      {',', [] { StrToFloat(","); }, "',' — неверное дробное число"},
      {'.', [] { StrToFloat(""); }, "'' — неверное дробное число"},
      {'.', [] { StrToFloat("abc"); }, "'abc' — неверное дробное число"},
      {'.', [] { StrToFloat("1e"); }, "'1e' — неверное дробное число"},
      {'.', [] { StrToFloat("0x10"); }, "'0x10' — неверное дробное число"},
      {'.', [] { StrToFloat("inf"); }, "'inf' — неверное дробное число"},
      {'.', [] { StrToBool("yes"); }, "'yes' — неверное логическое значение"},
      {'.', [] { StrToDateTime("31.02.2024"); }, "'31.02.2024' — неверные дата и время"},
      {'.', [] { StrToDateTime("25:00"); }, "'25:00' — неверные дата и время"},
      {'.', [] { StrToDateTime("x"); }, "'x' — неверные дата и время"},
      {'.', [] { StringToGUID("5"); }, "'5' — неверный GUID"},
      {'.', [] { StringToGUID("{01234567-89AB-CDEF-0123-456789ABCDEG}"); },
       "'{01234567-89AB-CDEF-0123-456789ABCDEG}' — неверный GUID"},
  };
  for (const Case& c : cases) {
    useSeparator(c.separator);
    EXPECT_EQ(messageOf(c.call), c.message);
  }
}

TEST_F(ConvertTest, GoodTextConverts) {
  // Spaces around the number and a leading plus are allowed, and INT_MIN and INT64_MIN parse
  // although their magnitudes exceed the largest positive value.
  EXPECT_EQ(StrToInt(" -42 "), -42);
  EXPECT_EQ(StrToInt("+7"), 7);
  EXPECT_EQ(StrToInt("-2147483648"), INT_MIN);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToIntDef("x", 9), 9);
  EXPECT_EQ(StrToIntDef("12", 9), 12);
  int parsed = 5;
  // A failed TryStrToInt leaves parsed as it was: 5 survives both the empty and the "4x" text.
  EXPECT_FALSE(TryStrToInt("", parsed));
  EXPECT_FALSE(TryStrToInt("4x", parsed));
  EXPECT_EQ(parsed, 5);
  EXPECT_TRUE(TryStrToInt(" 12 ", parsed));
  EXPECT_EQ(parsed, 12);
  EXPECT_DOUBLE_EQ(StrToFloat(" 12.5 "), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloat("-.5e2"), -50);
  useSeparator(',');
  EXPECT_DOUBLE_EQ(StrToFloat("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(StrToFloat("3"), 3);
  EXPECT_TRUE(StrToBool("TRUE"));
  EXPECT_FALSE(StrToBool("false"));
  EXPECT_TRUE(StrToBool("1"));
  EXPECT_FALSE(StrToBool("0"));
}

// At most fifteen significant digits show, so 0.1 + 0.2 prints as 0.3 and 0.9999999999999999 as 1;
// 999999999999999.9 rounds up to 1E15 while 123456789012345 stays plain. 0.00001 turns to exponent
// form, -0.0001 does not, and exponent form carries no separator.
TEST_F(ConvertTest, FloatTextUsesTheSettingsAndFifteenDigits) {
  struct Case {
    double value;
    const char* dot;
    const char* comma;
  };
  const Case cases[] = {
      {12.5, "12.5", "12,5"},
      {12, "12", "12"},
      {0.1 + 0.2, "0.3", "0,3"},
      {-0.0001, "-0.0001", "-0,0001"},
      {0.00001, "1E-5", "1E-5"},
      {1e15, "1E15", "1E15"},
      {123456789012345.0, "123456789012345", "123456789012345"},
      {1.0 / 3, "0.333333333333333", "0,333333333333333"},
      {-0.0, "0", "0"},
      {0.9999999999999999, "1", "1"},
      {999999999999999.9, "1E15", "1E15"},
  };
  for (const Case& c : cases) {
    useSeparator('.');
    EXPECT_EQ(FloatToStr(c.value), c.dot);
    useSeparator(',');
    EXPECT_EQ(FloatToStr(c.value), c.comma);
  }
}

// The second argument is the decimals shown and the third the significant digits:
// 0.123456789012345 rounds to ten digits, 0.1234567890, then pads to fifteen decimals. A negative
// value that rounds to zero loses its minus, and 9.996 carries into a new digit.
TEST_F(ConvertTest, FixedTextRoundsToPrecisionThenPadsDecimals) {
  EXPECT_EQ(FloatToStrFixed(2.5, 2), "2.50");
  EXPECT_EQ(FloatToStrFixed(0.123456789012345, 15, 10), "0.123456789000000");
  EXPECT_EQ(FloatToStrFixed(-0.0004, 2), "0.00");
  EXPECT_EQ(FloatToStrFixed(1234.5678, 0), "1235");
  EXPECT_EQ(FloatToStrFixed(2.5, 0), "3");          // halves away from zero
  EXPECT_EQ(FloatToStrFixed(-0.125, 2), "-0.13");
  EXPECT_EQ(FloatToStrFixed(0.005, 2), "0.01");
  EXPECT_EQ(FloatToStrFixed(9.996, 2), "10.00");
  EXPECT_EQ(FloatToStrFixed(0.1449999999999999, 2), "0.14");  // rounded once, not twice
  EXPECT_EQ(FloatToStrFixed(1e20, 1), "100000000000000000000.0");
  useSeparator(',');
  EXPECT_EQ(FloatToStrFixed(3, 2), "3,00");
}

// An empty negative section, as in "0.0;;'ноль'", falls back to the positive one and keeps the
// minus: -2 shows as -2.0.
TEST_F(ConvertTest, FormatFloatLaysTheNumberOutByTheFormat) {
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      // Digit places, the point and grouping; halves away from zero, as every shown number.
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 3.5, "4"},
      {"0.00", 3, "3.00"},
      {"#.##", 0.5, ".5"},
      {"#", 0, ""},
      {"#,##0", 1234567, "1,234,567"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"0.0#", -1.256, "-1.26"},
      {"000", 7, "007"},
      {"0.0", -0.01, "0.0"},
      {".00", -0.5, "-.50"},
      // No digit places: the point still shows the number, and its sign; no point, no number.
      {".", -1, "-1"},
      {".", 1, "1"},
      {"'none'", -1, "none"},
      // Text where it stands, quoted or not; a quoted text keeps its own digits and signs.
      {"0 kbit", 64, "64 kbit"},
      {"000-000", 123456, "123-456"},
      {"'#'0' шт.'", 12, "#12 шт."},
      {"\"0.0;\"0", 5, "0.0;5"},
      // Exponents.
      {"0.00E+00", 1234.5, "1.23E+03"},
      {"0.00E+00", 0.000123, "1.23E-04"},
      {"0.0E-0", 1234.5, "1.2E3"},
      {"00.0e+0", 1234.5, "12.3e+2"},
      {"0.00E+00", 0, "0.00E+00"},
      // Sections: positive; negative without its minus; zero, also for what rounds to it.
      {"0.0;(0.0);'ноль'", 2.25, "2.3"},
      {"0.0;(0.0);'ноль'", -2.25, "(2.3)"},
      {"0.0;(0.0);'ноль'", 0, "ноль"},
      {"0.0;(0.0);'ноль'", -0.01, "ноль"},
      {"0.0;;'ноль'", -2, "-2.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
  useSeparator(',');
  EXPECT_EQ(FormatFloat("0.00", 3), "3,00");
}

// %f without precision shows two decimals, %n groups thousands by ThousandSeparator, and %x, %X
// and %u read -1 as its 32-bit pattern; %03d pads after the sign and %* takes the width from the
// next argument. 0.25 to one decimal gives 0,3.
TEST_F(ConvertTest, FormatFollowsTheSettings) {
  EXPECT_EQ(Format("%d%%", 25), "25%");
  EXPECT_EQ(Format("%2.2d:%2.2d:%2.2d", 1, 1, 1), "01:01:01");
  EXPECT_EQ(Format("%.1f %%", 12.34), "12.3 %");
  EXPECT_EQ(Format("%f", 1.0), "1.00");
  EXPECT_EQ(Format("%.2n b", 1023.0), "1,023.00 b");
  EXPECT_EQ(Format("%.2n", -1234567.0), "-1,234,567.00");
  EXPECT_EQ(Format("%s=%5s|%-3d|%03d", std::string("a"), "b", 7, -7), "a=    b|7  |-07");
  EXPECT_EQ(Format("%x %X", 255, -1), "FF FFFFFFFF");
  EXPECT_EQ(Format("%u", -1), "4294967295");
  EXPECT_EQ(Format("%*d", 4, 5), "   5");
  useSeparator(',');
  EXPECT_EQ(Format("%.1f", 0.25), "0,3");
  FormatSettings().ThousandSeparator = ' ';
  EXPECT_EQ(Format("%.2n Kb", 2048.5), "2 048,50 Kb");
}

// The message quotes the whole format, not the failing specifier, whether an argument is missing,
// of the wrong kind, or the conversion letter is unknown.
TEST_F(ConvertTest, FormatRaisesOnMissingOrUnsuitableArguments) {
  const char* kMessage = "Format '%d %d' invalid or incompatible with argument";
  EXPECT_EQ(messageOf([] { Format("%d %d", 1); }), kMessage);
  EXPECT_EQ(messageOf([] { Format("%d", "x"); }), "Format '%d' invalid or incompatible with argument");
  EXPECT_EQ(messageOf([] { Format("%s", 3); }), "Format '%s' invalid or incompatible with argument");
  EXPECT_EQ(messageOf([] { Format("%q", 3); }), "Format '%q' invalid or incompatible with argument");
}

// Round takes halves to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), clamps values past
// the int range to INT_MAX or INT_MIN, and gives 0 for NaN; Trunc cuts toward zero and clamps the
// same way.
TEST_F(ConvertTest, RoundsHalvesToEvenAndClamps) {
  const std::pair<double, int> cases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5000001, 2}, {-0.4, 0},
      {3e9, INT_MAX}, {-3e9, INT_MIN}, {NAN, 0},
  };
  for (auto [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(1e12), INT_MAX);
}

TEST_F(ConvertTest, DayNumbersEncodeAndDecode) {
  // Day numbers count from 1899-12-30 as day 0, so 1970-01-01 is 25569. 45657.75 is 2024-12-31 at
  // 18:00; adding 1.5 / 86400 of a day gives 18:00:01.500, packed as 180001500.
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1970, 1, 1), 25569);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  int y, m, d, h, n, s, z;
  DecodeDate(45657.75, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20241231);
  DecodeTime(45657.75 + 1.5 / 86400, h, n, s, z);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 180001500);
  // For a negative day number the whole part, -1, picks the day: 1899-12-29.
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  // A fraction a hair below midnight stays in its day.
  DecodeTime(1 - 1e-12, h, n, s, z);
  EXPECT_EQ(h, 23);
  double now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_EQ(Date(), std::trunc(Now()));
}

TEST_F(ConvertTest, DateTimeTextFollowsTheSettings) {
  double t = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 42);
  EXPECT_EQ(DateTimeToStr(t), "07.03.2024 09:05:03");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 7)), "07.03.2024");
  // Single letters show no leading zero, quoted text is copied, and "mm" after an hour means
  // minutes.
  EXPECT_EQ(FormatDateTime("d/m/yy h:mm 'at' hh", t), "7.3.24 9:05 at 09");
  // A ':' in a format prints as TimeSeparator, so "mm:ss.zzz" gives 05_03.042.
  FormatSettings().TimeSeparator = '_';
  EXPECT_EQ(FormatDateTime("mm:ss.zzz", t), "05_03.042");
  // With ampm, hour 0 shows as 12 AM and hour 13 as 1 PM.
  FormatSettings().LongTimeFormat = "h:nn:ss ampm";
  EXPECT_EQ(TimeToStr(EncodeTime(0, 30, 0, 0)), "12_30_00 AM");
  EXPECT_EQ(TimeToStr(EncodeTime(13, 5, 0, 0)), "1_05_00 PM");
}

TEST_F(ConvertTest, DateTimeTextReadsBack) {
  // Reading follows ShortDateFormat's order and DateSeparator, accepts a one-digit day and month,
  // gives a time-only text day 0, and adds twelve hours for PM.
  EXPECT_DOUBLE_EQ(StrToDateTime("07.03.2024 09:05:03"),
                   EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("7.3.2024"), EncodeDate(2024, 3, 7));
  EXPECT_DOUBLE_EQ(StrToDateTime("13:30"), EncodeTime(13, 30, 0, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("1:30 PM"), EncodeTime(13, 30, 0, 0));
  FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  FormatSettings().DateSeparator = '-';
  EXPECT_DOUBLE_EQ(StrToDateTime("2024-03-07"), EncodeDate(2024, 3, 7));
  // The round trip is exact because the time has no milliseconds, which DateTimeToStr does not
  // print.
  double t = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(t)), t);
}

TEST_F(ConvertTest, GuidTextRoundTrips) {
  const char* text = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  GUID g = StringToGUID(text);
  // Hex digits parse in either case and print upper case; Data1 holds the first group and Data4[7]
  // the last byte.
  EXPECT_EQ(g.Data1, 0x01234567u);
  EXPECT_EQ(g.Data4[7], 0xEF);
  EXPECT_EQ(GUIDToString(g), text);
  EXPECT_EQ(GUIDToString(StringToGUID("{01234567-89ab-cdef-0123-456789abcdef}")), text);
}

TEST_F(ConvertTest, RandomRepeatsForASeedAndStaysInRange) {
  // The same seed gives the same fifty values; the count check fails only if all fifty are equal,
  // which a generator stuck on one value would show.
  RandSeed(1234);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random(1000));
  RandSeed(1234);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(1000), first[static_cast<size_t>(i)]);
  for (int v : first) EXPECT_TRUE(v >= 0 && v < 1000);
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 50);
  Randomize();
  for (int i = 0; i < 1000; ++i) {
    int v = Random(3);
    EXPECT_TRUE(v >= 0 && v < 3);
  }
  EXPECT_EQ(Random(0), 0);
}

TEST(FormatSettingsTest, LoadsTheUserLocale) {
  // The test rig runs under a Russian user locale.
  TFormatSettings saved = FormatSettings();
  LoadLocaleFormatSettings();
  const TFormatSettings& s = FormatSettings();
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.DateSeparator, '.');
  EXPECT_EQ(s.TimeSeparator, ':');
  // The hour's leading zero differs between systems.
  std::string text = DateTimeToStr(EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 0));
  EXPECT_EQ(text.substr(0, 11), "07.03.2024 ");
  EXPECT_EQ(text.substr(text.size() - 6), ":05:03");
  FormatSettings() = saved;
}

}  // namespace
}  // namespace efir

// After the first ';' a 1 means the value holds the literals (the dots of "01.02.2024" sit in the
// literal places and show as '/'), a 0 that it does not; the last field is the blank for a missing
// character, so "49512" leaves five places as '_'. '>' upper-cases and '\\' makes N a literal.
TEST(EditMask, ValuesAreLaidOutByThePattern) {
  struct Case {
    const char* mask;
    const char* value;
    const char* shown;
  } cases[] = {
      {"(999) 000-00-00;0;_", "4951234567", "(495) 123-45-67"},
      {"(999) 000-00-00;0;_", "49512", "(495) 12_-__-__"},
      {"!99/99/0000;1;_", "01.02.2024", "01/02/2024"},
      {">LL-000;0; ", "ab12", "AB-12 "},
      {"\\N 000;0;*", "7", "N 7**"},
      {"000", "12", "12_"},  // no fields: literals saved, "_" for a missing character
  };
  for (const Case& c : cases)
    EXPECT_EQ(efir::FormatMaskText(c.mask, c.value), c.shown) << c.mask << " " << c.value;
}
