// What the text, number and picture columns show for a cell, which typed keys they take,
// and the number masks.
#include <gtest/gtest.h>

#include <string>

#include "grid/columns/column_kinds.h"
#include "grid/tests/fake_grid.h"
#include "grid/tests/pinned_locale.h"

using gridtest::FakeGrid;

TEST(ColumnKinds, DisplayTextRules) {
  // With ',' as the decimal separator, 12.5 shows as 12,5 and the mask's decimals follow it.
  gridtest::PinnedSeparators comma(',');
  struct Case {
    const char* name;
    std::function<TNxCustomColumn*(FakeGrid&)> make;
    std::wstring text;  // the cell's text; its float value for the number column
    double value;
    std::wstring shown;
  };
  // Adds the column to the case's own FakeGrid under a fixed name and applies the case's setup.
  // number below does the same for a number column.
  auto text = [](auto setup) {
    return [setup](FakeGrid& g) {
      auto* c = g.Add<TNxTextColumn>("t");
      setup(*c);
      return c;
    };
  };
  auto number = [](auto setup) {
    return [setup](FakeGrid& g) {
      auto* c = g.Add<TNxNumberColumn>("n");
      setup(*c);
      return c;
    };
  };
  // A password character replaces every shown character, prefix included: "№ " plus "abc" gives
  // five stars. A value of 0, with HideWhenEmpty set and the empty value left as built, shows the
  // empty caption alone, without the prefix. Once the empty value is -1, 0 is shown. A mask adds
  // grouping, the decimal comma and the suffix. Masked, 2.5 rounds up to 3, unlike the cells'
  // integer reads. A negative section puts its literal in place of the minus sign.
  const Case cases[] = {
      {"plain text", text([](auto&) {}), L"Радио", 0, L"Радио"},
      {"prefix and suffix", text([](TNxTextColumn& c) { c.SetTextBefore(L"<"); c.SetTextAfter(L">"); }),
       L"ab", 0, L"<ab>"},
      {"password over prefix", text([](TNxTextColumn& c) { c.SetTextBefore(L"№ "); c.SetPasswordChar(L'*'); }),
       L"abc", 0, L"*****"},
      {"number 7", number([](auto&) {}), {}, 7, L"7"},
      {"number 12,5", number([](auto&) {}), {}, 12.5, L"12,5"},
      {"number with texts", number([](TNxNumberColumn& c) { c.SetTextBefore(L"~"); c.SetTextAfter(L" кбит"); }),
       {}, 128, L"~128 кбит"},
      {"empty hidden", number([](TNxNumberColumn& c) { c.SetHideWhenEmpty(true); c.SetEmptyCaption(L"нет");
                                                      c.SetTextBefore(L"~"); }),
       {}, 0, L"нет"},
      {"not empty", number([](TNxNumberColumn& c) { c.SetHideWhenEmpty(true); c.SetEmptyValue(-1); }),
       {}, 0, L"0"},
      {"mask", number([](TNxNumberColumn& c) { c.SetFormatMask("#,##0.00"); c.SetTextAfter(L" р."); }),
       {}, 1234.5, L"1 234,50 р."},
      // As its spin editor shows it.
      {"mask rounding a half", number([](TNxNumberColumn& c) { c.SetFormatMask("0"); }), {}, 2.5, L"3"},
      {"mask with a literal and a negative section",
       number([](TNxNumberColumn& c) { c.SetFormatMask("0 'кбит';'минус' 0"); }), {}, -64, L"минус 64"},
      {"picture", [](FakeGrid& g) -> TNxCustomColumn* { return g.Add<TNxGraphicColumn>("p"); }, L"logo", 0,
       L"logo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeGrid g;
    TNxCustomColumn* column = c.make(g);
    TCellInfo info;
    // Both fields are filled for every column; the number column shows AsFloat, the others
    // AsString.
    info.AsString = c.text;
    info.AsFloat = c.value;
    std::wstring shown;
    column->GetDrawText(info, shown);
    EXPECT_EQ(shown, c.shown);
    std::wstring hint;
    column->GetHintText(info, hint);
    // In every case the hint matches the drawn text.
    EXPECT_EQ(hint, shown);
  }
}

TEST(ColumnKinds, NewNumberCellShowsTheEmptyCaption) {
  FakeGrid g;
  auto* number = g.Add<TNxNumberColumn>("n");
  number->SetHideWhenEmpty(true);
  number->SetEmptyCaption(L"-");
  // The new row's cell reads as a float the column treats as empty, so a new cell shows the
  // caption.
  g.cells.AddRows(1);
  TCellInfo info;
  info.AsFloat = g.cells.GetCell(0, 0)->GetAsFloat();
  std::wstring shown;
  number->GetDrawText(info, shown);
  EXPECT_EQ(shown, L"-");
}

TEST(ColumnKinds, TypedKeys) {
  gridtest::PinnedSeparators comma(',');
  TNxTextColumn text;
  TNxNumberColumn number;
  TNxGraphicColumn picture;
  struct Case {
    wchar_t key;
    bool text, number, signedNumber, picture;
  };
  // Of these keys, the text column refuses only the space. The number column with eoAllowFloat
  // takes digits and the pinned ',' but not '.'. It takes '-' and '+' only with eoAllowSigns. The
  // picture column takes none.
  for (const Case& c : {Case{L'a', true, false, false, false}, Case{L' ', false, false, false, false},
                        Case{L'5', true, true, true, false}, Case{L'-', true, false, true, false},
                        Case{L'+', true, false, true, false}, Case{L',', true, true, true, false},
                        Case{L'.', true, false, false, false}, Case{L'Ж', true, false, false, false}}) {
    SCOPED_TRACE(std::string(1, char(c.key)));
    // Reset each round, since the check below leaves eoAllowSigns on.
    number.EditOptions = eoAllowFloat;
    EXPECT_EQ(text.IsValidInputChar(c.key), c.text);
    EXPECT_EQ(number.IsValidInputChar(c.key), c.number);
    number.EditOptions = eoAllowFloat | eoAllowSigns;
    EXPECT_EQ(number.IsValidInputChar(c.key), c.signedNumber);
    EXPECT_EQ(picture.IsValidInputChar(c.key), c.picture);
  }
}

TEST(ColumnKinds, ClassSettings) {
  TNxTextColumn text;
  TNxNumberColumn number;
  TNxGraphicColumn picture;
  // Pins the class defaults as raw values, so a change to any of them fails here.
  EXPECT_EQ(text.Options(), 9230);
  EXPECT_EQ(text.ColumnKind(), 8);
  EXPECT_EQ(number.ColumnKind(), 4);
  EXPECT_EQ(picture.ColumnKind(), 5);
  EXPECT_EQ(text.GetCapabilities(), 42);
  EXPECT_EQ(number.GetCapabilities(), 42);
  EXPECT_EQ(picture.GetCapabilities(), 0);
  EXPECT_EQ(number.SortType(), stNumeric);
  EXPECT_EQ(number.DefaultValue(), L"0");
  EXPECT_EQ(number.Alignment(), taRightJustify);
  EXPECT_EQ(picture.Margin(), 4);
  text.SetMultiLine(true);
  // Turning multi-line on leaves doMultiLine as the only display option.
  EXPECT_EQ(text.GetDisplayOptions(), doMultiLine);
}

TEST(ColumnKinds, PictureSettingsRepaintTheWholeColumn) {
  FakeGrid g;
  auto* picture = g.Add<TNxGraphicColumn>("p");
  picture->SetMargin(6);
  picture->SetStretch(true);
  picture->SetBorderWidth(1);  // unchanged
  // Only the two setters that change a value ask for a refresh. A setter given the value it
  // already holds asks for none.
  ASSERT_EQ(g.refreshes.size(), 2u);
  // The refresh covers the whole column, not one cell.
  EXPECT_EQ(g.refreshes[0].kind, cpWhole);
}

TEST(ColumnKinds, NumberButtonReachesItsHandler) {
  TNxNumberColumn number;
  number.DoButtonClick();  // no handler: nothing
  TNxNumberColumn* sender = nullptr;
  // The handler receives the column itself as sender.
  number.OnButtonClick = [&](TNxNumberColumn* s) { sender = s; };
  number.DoButtonClick();
  EXPECT_EQ(sender, &number);
}

