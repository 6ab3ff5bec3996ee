#include <gtest/gtest.h>

#include <string>

#include "player/streams/character_references.h"

namespace {

TEST(CharacterReferences, StandForTheirCharactersAndAnythingElseStaysAsSent) {
  const struct {
    const wchar_t* text;
    const wchar_t* decoded;
  } cases[] = {
      {L"Rock &amp; Roll &#8470;1", L"Rock & Roll \u21161"},
      {L"&#1047;&#x430;&#X43F;", L"\u0417\u0430\u043F"},
      {L"&lt;&gt;&quot;&apos;", L"<>\"'"},
      {L"&amp;#1047;", L"&#1047;"},                // one pass
      {L"&#x1F600;", L"\U0001F600"},               // beyond 16 bits: a surrogate pair
      {L"&#xD800; &#0; &#x110000;", L"&#xD800; &#0; &#x110000;"},
      {L"&nbsp; & ; &#12a; &#;", L"&nbsp; & ; &#12a; &#;"},
      {L"&#x00000417;", L"&#x00000417;"},          // eight digits: no character's
      {L"&#0001047;", L"\u0417"},                  // seven
      {L"AT&T", L"AT&T"},
      {L"&&amp;", L"&&"},
      {L"&", L"&"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeCharacterReferences(c.text), c.decoded) << c.text;
}

// A title of ampersands with no ";" after them is read once, not once an ampersand: this
// one took hours when each "&" looked for its ";" to the end of the text.
TEST(CharacterReferences, ALongTitleOfAmpersandsIsReadInOnePass) {
  std::wstring title(2'000'000, L'&');
  title += L"&#1047;";
  const std::wstring decoded = DecodeCharacterReferences(title);
  ASSERT_EQ(decoded.size(), 2'000'001u);
  EXPECT_EQ(decoded.back(), L'\u0417');
  EXPECT_EQ(decoded.find_first_not_of(L'&'), 2'000'000u);
}

}  // namespace
