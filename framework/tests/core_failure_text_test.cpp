#include <gtest/gtest.h>

#include <string>

#include "framework/core/failure_text.h"

namespace {

// A box is as wide as its longest word: a word longer than a box holds is broken across lines,
// after its last folder separator within the length where it has one; a text whose words are
// short is shown as it is.
TEST(BoxTextTest, AWordLongerThanABoxHoldsIsBrokenAfterItsFolder) {
  const std::wstring w64(kLongestBoxWord, L'W');
  const std::wstring folder = L"C:\\" + std::wstring(70, L'Ш') + L"\\";
  const struct {
    const char* what;
    std::wstring text, shown;
  } cases[] = {
      {"short words", L"Не удалось прочитать файл C:\\a\\b.txt.", L"Не удалось прочитать файл C:\\a\\b.txt."},
      {"as long as a box holds", L"x " + w64 + L" y", L"x " + w64 + L" y"},
      {"one longer, no folder", w64 + L"WW", w64 + L"\nWW"},
      {"twice as long and more", w64 + w64 + L"W", w64 + L"\n" + w64 + L"\nW"},
      {"a path", L"из файла " + folder + L"Stations\\2.jpg, вместо",
       L"из файла C:\\\n" + std::wstring(64, L'Ш') + L"\n" + std::wstring(6, L'Ш') + L"\\Stations\\2.jpg, вместо"},
      {"a separator first", L"\\" + w64, L"\\\n" + w64},
      {"lines of their own", w64 + L"\n" + w64 + L"\r\n" + w64, w64 + L"\n" + w64 + L"\r\n" + w64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BoxText(c.text), c.shown);
  }
}

}  // namespace
