#include <gtest/gtest.h>

#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"

namespace efir {
namespace {

TEST(TextUtilsTest, ReplaceAllReplacesLeftToRightWithoutOverlap) {
  struct Case {
    const char *text, *sub, *with, *expected;
  };
  const Case cases[] = {
      {"a\\/b\\/c", "\\/", "/", "a/b/c"},
      {"aaa", "aa", "b", "ba"},
      {"&laquo;Радио&raquo;", "&laquo;", "", "Радио&raquo;"},
      {"abc", "", "x", "abc"},
      {"abc", "x", "y", "abc"},
      {"xx", "x", "xx", "xxxx"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.sub, c.with), c.expected) << c.text;
}

TEST(TextUtilsTest, ExtractBetweenTakesTheFirstStartAndTheNextStop) {
  struct Case {
    const char *start, *stop, *text, *expected;
  };
  const Case cases[] = {
      {"/stream/", ".mp3@", "http://h/stream/42.mp3@x.mp3@", "42"},
      {"'", "'", "servertime: '123' and '456'", "123"},
      {"<a>", "</a>", "<a>no end", ""},
      {"<a>", "</a>", "no start</a>", ""},
      {"a", "a", "aa", ""},
      {"", "|", "name|rest", "name"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractBetween(c.start, c.stop, c.text), c.expected) << c.text;
}

TEST(TextUtilsTest, UpperCaseCyrMovesOnlyTheTwoLetterRanges) {
  EXPECT_EQ(UpperCaseCyr("abz Радио-1 ёЁ{}`"), "ABZ РАДИО-1 ёЁ{}`");
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string upper = UpperCaseCyr(all);
  for (int b = 0; b < 256; ++b) {
    bool lowered = (b >= 97 && b <= 122) || b >= 224;
    EXPECT_EQ(static_cast<unsigned char>(upper[static_cast<size_t>(b)]), lowered ? b - 32 : b) << b;
  }
}

TEST(TextUtilsTest, LocaleCaseCoversEveryCyrillicLetter) {
  EXPECT_EQ(AnsiUpperCase("ёлка abc"), "ЁЛКА ABC");
  EXPECT_EQ(AnsiLowerCase("ЁЛКА ABC"), "ёлка abc");
  EXPECT_EQ(AnsiCompareText("ёлка", "ЁЛКА"), 0);
  EXPECT_LT(AnsiCompareText("абв", "Бег"), 0);
  EXPECT_NE(AnsiCompareStr("абв", "АБВ"), 0);
  EXPECT_EQ(AnsiCompareStr("абв", "абв"), 0);
}

// Names in files and code: only "A".."Z" fold, whatever the user's locale.
TEST(TextUtilsTest, SameTextFoldsOnlyLatinLetters) {
  const struct {
    const char *a, *b;
    bool same;
  } cases[] = {
      {"GlobalInfo", "GLOBALINFO", true}, {"", "", true},          {"a", "ab", false},
      {"[x]", "[X]", true},               {"ёлка", "ЁЛКА", false}, {"co-op", "coop", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

}  // namespace
// What Windows-1251 cannot keep: each character once, a character beyond the basic plane
// whole, and no letter the code page only approximates (é is not "e").
TEST(TextEncodingTest, NotInAnsiNamesWhatTheCodePageCannotKeep) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Радио Ёлка №1 «Хиты» — €", L""},
      {L"Радио \u4E2D\u6587 \u263A \u4E2D", L"\u4E2D\u6587\u263A"},
      {L"a\U0001F3B5b\U0001F3B5", L"\U0001F3B5"},
      {L"Café", L"é"},
      {L"", L""},
  };
  for (const auto& [text, lost] : cases) EXPECT_EQ(text::notInAnsi(text), lost) << text::toUtf8(text);
}

// Into 1251 every character the code page lacks shows as lost ("?"), never as a look-alike
// that passes for what was typed or sent: "☺" is not "O", "é" not "e". What 1251 holds is kept.
TEST(TextEncodingTest, ToAnsiMarksWhatTheCodePageLacksInsteadOfGuessing) {
  const std::pair<const wchar_t*, const char*> cases[] = {
      {L"Радио Ёлка №1 «Хиты» — €", "Радио Ёлка №1 «Хиты» — €"},
      {L"Тест \u4E2D\u6587\u263A", "Тест ???"},
      {L"Café Ø \u0141\u00F6", "Caf? ? ??"},
      {L"", ""},
  };
  for (const auto& [text, ansi] : cases) EXPECT_EQ(text::toAnsi(text), ansi) << text::toUtf8(text);
  // A title sent as UTF-8 goes through the same conversion.
  EXPECT_EQ(text::utf8ToAnsi("Artist \xE2\x98\xBA - Song"), "Artist ? - Song");
}

}  // namespace efir
