/*
 * Measures wide text through the canvas's device context with the Unicode GDI calls, tests a
 * control's form for being active, and converts the locale's ANSI decimal separator to one wide
 * character.
 */
#include "grid/basics/grid_text.h"

#include <string>

#include "framework/graphics/canvas.h"
#include "framework/controls/controls.h"
#include "framework/core/convert.h"
#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"

namespace grid {

SIZE WideTextExtent(TCanvas& Canvas, std::wstring_view Text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(Canvas.Handle(), Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}

int WideTextWidth(TCanvas& Canvas, std::wstring_view Text) { return WideTextExtent(Canvas, Text).cx; }
int WideTextHeight(TCanvas& Canvas, std::wstring_view Text) { return WideTextExtent(Canvas, Text).cy; }

int TextRectWidth(TCanvas& Canvas, std::wstring_view Text) {
  std::wstring text(Text);  // DrawTextExW wants a writable buffer
  RECT rect{0, 0, 0, 0};
  // A length of -1 tells DrawTextExW the text ends at its null. DT_CALCRECT only measures into
  // rect and draws nothing.
  DrawTextExW(Canvas.Handle(), text.data(), -1, &rect, DT_CALCRECT, nullptr);
  return rect.right - rect.left;
}

bool IsParentFormActive(TControl* Control) {
  TForm* form = Control ? Control->GetParentForm() : nullptr;
  // A null control, or one with no parent form, counts as not active.
  return form && form->Active();
}

wchar_t DecimalSeparator() {
  // The separator is stored as one narrow character and is converted through the ANSI code page.
  // An empty result falls back to '.'.
  const std::wstring separator =
      efir::text::fromAnsi(std::string(1, efir::FormatSettings().DecimalSeparator));
  return separator.empty() ? L'.' : separator[0];
}

}  // namespace grid
