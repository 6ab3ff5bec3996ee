// Links of a standard dialog under the skin, read from the screen.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "skin/forms/controls/static_adapters.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// A link is written in the system's message font, whatever font its window was given, and
// underlined, with its upper-case anchor tags left out: here its window's font is the
// message font made bold, which would write the text wider.
TEST(DialogLink, IsWrittenInTheMessageFontUnderlinedWithoutItsAnchors) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  LOGFONTW bold = metrics.lfMessageFont;
  bold.lfWeight = FW_BOLD;
  HFONT boldFont = CreateFontIndirectW(&bold);
  DialogSkin skin;
  {
    TemplateDialog dialog({{L"SysLink", 0, 4, 4, 150, 14, 1, L"<A>Сайт радио</A>"}}, 160, 30,
                          [&](HWND wnd) { SendMessageW(GetDlgItem(wnd, 1), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), 0); });
    pumpFor(100);
    HWND link = dialog.Item(1);
    ASSERT_NE(link, nullptr);
    ASSERT_NE(dynamic_cast<TacLinkWnd*>(AdapterOfWindow(link)), nullptr);
    RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pumpFor(30);
    const Image shot = captureScreenOf(link);
    int first = shot.width, last = -1, lowest = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.at(x, y) == static_cast<COLORREF>(dlg::Ink)) first = std::min(first, x), last = std::max(last, x), lowest = y;
    ASSERT_GE(last, 0) << "the text is drawn";

    // The same text in the message font, measured.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT message = CreateFontIndirectW(&metrics.lfMessageFont);
    HGDIOBJ old = SelectObject(dc, message);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"Сайт радио", 10, &extent);
    SelectObject(dc, old);
    DeleteObject(message);
    DeleteDC(dc);
    EXPECT_LE(first, 1);
    EXPECT_NEAR(last - first + 1, extent.cx, 1) << "the message font's width, without the tags";
    // The underline: a run of ink as wide as the text on one row.
    int run = 0;
    for (int x = first; x <= last; ++x) run += shot.at(x, lowest) == static_cast<COLORREF>(dlg::Ink);
    EXPECT_GE(run, (last - first + 1) * 9 / 10) << "underlined";
  }
  DeleteObject(boldFont);
}

}  // namespace
}  // namespace efir::test
