// Whether the screen shows a text as the system itself draws it in that font: the ink a
// control's text leaves on the screen (where the screen with the text differs from the same
// place without it) set against the ink of DrawTextW's drawing of the text in the same font.
// Letters that come out spaced otherwise, or characters drawn as "?", leave other ink.
//
//   const TextInk shown = inkBetween(withText, withoutText);
//   const TextInk drawn = systemTextInk(font, L"中文☺", {width, height}, DT_WORDBREAK);
//   EXPECT_LE(inkMismatch(shown, drawn), 0.1);
//   EXPECT_EQ(shown.Width(), drawn.Width());
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "tests/support/capture.h"

namespace efir::test {

struct TextInk {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;  // rows top-down
  RECT bounds{};          // the inked pixels' bounding box; empty when there are none

  bool at(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
  int Width() const { return bounds.right - bounds.left; }
  int Height() const { return bounds.bottom - bounds.top; }
  int Count() const;
};

// The pixels where the two pictures of one place differ by more than half the largest
// difference between them: the ink of what `with` shows and `without` does not. Pictures of
// different sizes have no ink.
TextInk inkBetween(const Image& with, const Image& without);
// The ink of the text as DrawTextW draws it in `font` with `format`, black on white, in a box
// of `size` at the top left.
TextInk systemTextInk(HFONT font, std::wstring_view text, SIZE size, UINT format);
// The same drawn in `colour` over the picture `under` (the place without the text): the
// reference for smoothed letters, whose edge pixels, and so their ink, depend on the colours.
TextInk systemTextInkOver(const Image& under, HFONT font, COLORREF colour, std::wstring_view text, UINT format);
// The ink of the text as ExtTextOutW writes it in `font`, which may run at an angle, black on
// white, from the middle of a box that holds it whichever way it runs.
TextInk systemTextOutInk(HFONT font, std::wstring_view text);
// The share of the reference's ink that the two inks do not have in common (pixels inked in one
// and not the other, counted over both), their bounding boxes laid top-left on top-left; 1
// when either has none.
double inkMismatch(const TextInk& shown, const TextInk& reference);

}  // namespace efir::test
