// Tab controls, tool bars and status bars under a synthetic skin, read back from the screen:
// a tab control of a dialog template with its page frame and tabs, one without tabs, and a
// framework tool bar and status bar adapted on a form through the ThirdParty lists; and the
// item texts those adapters and the list header's draw themselves.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/status_bar.h"
#include "framework/controls/tab_controls.h"
#include "framework/tests/ui_fixture.h"
#include "framework/controls/tool_bar.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/controls/framework_toolbar_adapter.h"
#include "skin/forms/controls/speed_button_handler.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/controls/status_bar_adapter.h"
#include "skin/forms/controls/tab_adapters.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/adapters/window_adapter.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/text_ink.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

constexpr TColor kPageRim = 0x2080F0, kPageFace = 0x503010;
constexpr TColor kTab[3] = {0x10A0A0, 0xA010A0, 0xA0A010};  // normal, hot, selected
constexpr TColor kBar = 0x406080, kStatus = 0x804020, kDivider = 0x00F0F0;
constexpr TColor kSpeed[3] = {0x602000, 0x206000, 0x002060}, kGlyph = 0x00C0FF;

using efir::test::Rgb;

// Builds on ControlSkinExtras with four bitmaps and the form, page control, tab, tool bar, status
// bar, divider and speed button sections that the tests below read their colours back from.
SkinExtras TabBarSkinExtras() {
  SkinExtras extras = ControlSkinExtras();
  // Gives a section the same colour normal and hot and dlg::Ink as both font colours, so hovering
  // never changes a pixel the tests sample, and text always comes out in dlg::Ink, which the tab
  // expansion test looks for.
  auto colours = [](TColor fill) {
    return "COLOR=" + Hex(fill) + "\r\nHOTCOLOR=" + Hex(fill) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) +
           "\r\nHOTFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
  };
  // All three entries are the same, so whichever entry the page frame is drawn from, it shows
  // kPageRim around kPageFace.
  const TColor pageRims[3] = {kPageRim, kPageRim, kPageRim}, pageFaces[3] = {kPageFace, kPageFace, kPageFace};
  extras.Files.push_back({"PAGE.BMP", FrameStrip(pageRims, pageFaces)});
  // Tabs use the shared rims with one face colour per entry of kTab, which is how the tests tell a
  // selected tab from an unselected one.
  extras.Files.push_back({"TAB.BMP", FrameStrip(ctl::Rim, kTab)});
  extras.Files.push_back({"DIVIDER.BMP", BmpBytes(9, 9, kDivider)});
  extras.Files.push_back({"SPEED.BMP", FrameStrip(ctl::Rim, kSpeed)});
  // The section names are the ones the adapters look up; each BORDERSMASK names a bitmap added
  // above.
  extras.Sections += "[FORM]\r\n" + colours(dlg::Face) + "[PAGECONTROL]\r\n" + colours(kPageFace) + "BORDERSMASK=!PAGE.BMP!3!0!0!3!3!3!3\r\n" +
                     "[TABTOP]\r\n" + colours(kTab[0]) + "BORDERSMASK=!TAB.BMP!3!0!0!3!3!3!3\r\n" +
                     "[TOOLBAR]\r\n" + colours(kBar) + "[STATUSBAR]\r\n" + colours(kStatus) +
                     "[DIVIDER]\r\n" + colours(kDivider) + "BORDERSMASK=!DIVIDER.BMP!1!0!0!1!1!1!1\r\n" +
                     "[SPEEDBUTTON]\r\n" + colours(kSpeed[0]) + "BORDERSMASK=!SPEED.BMP!3!0!0!3!3!3!3\r\n";
  return extras;
}

// The pixel the screen shows at a point of the window.
COLORREF OnScreen(HWND wnd, POINT inWindow) {
  RECT r;
  GetWindowRect(wnd, &r);
  // The one-pixel rectangle starts at the window rectangle, so the point counts from the window's
  // outer corner, frame included, not from the client area; see InBar.
  return captureScreen({r.left + inWindow.x, r.top + inWindow.y, r.left + inWindow.x + 1, r.top + inWindow.y + 1}).at(0, 0);
}

void Redraw(HWND wnd) {
  // Repaints the window, its frame and every child at once; the pump afterwards lets anything
  // painted through posted messages reach the screen before a capture.
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  pumpFor(50);
}

// Dialog item ids of the tab control that gets tabs and of the one left without any.
enum : WORD { kTabs = 10, kNoTabs = 11 };

void AddTabs(HWND tabs) {
  for (const wchar_t* caption : {L"One", L"Two", L"Three"}) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption);
    // Inserting at the current count appends, so the tabs end up as One, Two, Three at indices 0,
    // 1 and 2.
    SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
  }
  // Selecting the middle tab puts the selected one beside an unselected one, tab 0, which the test
  // samples as the other tab.
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
}

TEST(SkinnedTabControl, PageFrameTabsAndTheSelectedTabOverTheOthers) {
  DialogSkin skin(TabBarSkinExtras());
  // The dialog callback fills only kTabs; the small kNoTabs control stays empty and must show the
  // see-through section.
  TemplateDialog dialog({{L"SysTabControl32", 0, 4, 4, 150, 80, kTabs}, {L"SysTabControl32", 0, 160, 4, 36, 30, kNoTabs}},
                        200, 120, [](HWND wnd) { AddTabs(GetDlgItem(wnd, kTabs)); });
  pumpFor(100);
  HWND tabs = dialog.Item(kTabs);
  // The cast checks that the skin attached the tab adapter class rather than some other adapter.
  auto* adapter = dynamic_cast<TacTabControlWnd*>(AdapterOfWindow(tabs));
  ASSERT_NE(adapter, nullptr);
  ASSERT_NE(dynamic_cast<TacTabControlWnd*>(AdapterOfWindow(dialog.Item(kNoTabs))), nullptr);
  Redraw(dialog.Wnd());
  saveScreenshot(dialog.Wnd(), "skinned_tab_control");

  // Reads the control's placement before the rectangles are asked for, as the image test below
  // does as well.
  adapter->ReadWindowPlacement();
  const RECT selected = adapter->TabRect(1), other = adapter->TabRect(0), frame = adapter->PageFrameBounds();
  // Points rim + 1 inside a tab's left and top edges lie on its face; points on the edge itself
  // lie on its rim.
  const int rim = 3;
  EXPECT_EQ(OnScreen(tabs, {selected.left + rim + 1, selected.top + rim + 1}), Rgb(kTab[2])) << "the selected tab";
  // The selected tab's left edge, a few pixels down, shows the rim of the third state, that of a
  // selected tab.
  EXPECT_EQ(OnScreen(tabs, {selected.left, selected.top + 6}), Rgb(ctl::Rim[2]));
  EXPECT_EQ(OnScreen(tabs, {other.left + rim + 1, other.top + rim + 1}), Rgb(kTab[0])) << "an unselected tab";
  EXPECT_EQ(OnScreen(tabs, {frame.left + 1, frame.bottom - 2}), Rgb(kPageRim)) << "the page frame";
  // The middle of the frame, 10 pixels above its bottom, is clear of the rim and shows the page
  // face.
  EXPECT_EQ(OnScreen(tabs, {(frame.left + frame.right) / 2, frame.bottom - 10}), Rgb(kPageFace));
  EXPECT_EQ(OnScreen(tabs, {selected.left + rim + 1, frame.top + 1}), Rgb(ctl::Rim[2]))
      << "the selected tab's edge covers the page frame's";
  // Just inside the right edge of tab 0, one pixel below the frame top, the frame's rim lies on
  // top of the unselected tab.
  EXPECT_EQ(OnScreen(tabs, {other.right - 4, frame.top + 1}), Rgb(kPageRim)) << "the page frame covers other tabs";
  EXPECT_EQ(OnScreen(dialog.Item(kNoTabs), {18, 15}), Rgb(dlg::Face)) << "no tabs: the see-through CHECKBOX section";

  // Only the tab control is redrawn after the selection moves to tab 0, and the tab rectangle is
  // read again because it can change with the selection.
  SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
  Redraw(tabs);
  const RECT now = adapter->TabRect(0);
  EXPECT_EQ(OnScreen(tabs, {now.left + rim + 1, now.top + rim + 1}), Rgb(kTab[2])) << "the selection moved";
}

// Each test gets a fresh borderless form with a tool bar, a status bar, a two-page page control
// and a speed button, shown with a control adapter under the tab and bar skin.
class SkinnedBars : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    skin = std::make_unique<DialogSkin>(TabBarSkinExtras());
    // Enters the framework class names in the skin's ThirdParty lists, which is how these controls
    // receive adapters by class.
    skin->Name(ThirdToolBar, "TToolBar");
    skin->Name(ThirdStatusBar, "TStatusBar");
    skin->Name(ThirdPageControl, "TPageControl");
    form = efir::Construct<TForm>(nullptr);
    // Without a border the form's window and client coordinates coincide, which the speed button
    // test relies on when it samples the form at the button's Left and Top.
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 300, 150);
    toolBar = new TToolBar(form);
    toolBar->SetParent(form);
    toolBar->SetButtonSize(40, 26);
    toolBar->SetHeight(30);
    // A check button can stay down; buttons end up as down 0, plain 1, separator 2 and disabled 3,
    // the indices ButtonRect is called with.
    down = toolBar->AddButton("", -1, tbsCheck);
    plain = toolBar->AddButton("", -1);
    toolBar->AddButton("", -1, tbsSeparator);
    disabled = toolBar->AddButton("", -1);
    statusBar = new TStatusBar(form);
    statusBar->SetParent(form);
    statusBar->SetHeight(22);
    statusBar->AddPanel("", 100);
    statusBar->AddPanel("", 100);
    pages = efir::Place(new TPageControl(form), form, 4, 36, 180, 86);
    for (const char* caption : {"First", "Second"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetPageControl(pages);
      sheet->SetCaption(caption);
    }
    // A 40 by 40 button with a 16 by 16 glyph centres it at (40 - 16) / 2 = 12, so the glyph
    // covers pixels 12 to 27 on each axis.
    speed = efir::Place(new TSpeedButton(form), form, 200, 60, 40, 40);
    speed->Glyph().SetPixelFormat(pf24bit);
    speed->Glyph().SetSize(16, 16);
    speed->Glyph().Canvas().Brush().SetColor(kGlyph);
    speed->Glyph().Canvas().FillRect({0, 0, 16, 16});
    SetPixel(speed->Glyph().Canvas().Handle(), 0, 15, RGB(255, 0, 255));  // the transparent colour
    // The form's windows are created before the button states are set and the form is shown.
    form->HandleNeeded();
    down->SetDown(true);
    disabled->SetEnabled(false);
    // The provider is kept for the speed button test, which reaches the control adapter through
    // it.
    provider = ShowWithControlAdapter(form);
  }
  void TearDown() override {
    // The form and its controls are freed while the skin still exists; the skin goes next, then
    // the base fixture.
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }
  // TB_GETITEMRECT gives the button in client coordinates; if the message fails, the zeroed
  // rectangle is returned.
  RECT ButtonRect(int index) {
    RECT r{};
    SendMessageW(toolBar->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // A point of the bar's client area, as a point of its window.
  POINT InBar(POINT client) {
    RECT c;
    // The client area's offset inside the window, for example the width of any frame, is added so
    // that OnScreen, which counts from the window corner, reaches the right pixel.
    ClientRectInWindowCoords(toolBar->Handle(), c);
    return {client.x + c.left, client.y + c.top};
  }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TSpeedButton* speed = nullptr;
  TPageControl* pages = nullptr;
  TToolBar* toolBar = nullptr;
  TStatusBar* statusBar = nullptr;
  TToolButton *down = nullptr, *plain = nullptr, *disabled = nullptr;
};

TEST_F(SkinnedBars, ToolButtonsTakeTheirLooksAndFollowTheMouse) {
  auto* adapter = dynamic_cast<TacToolBarVCLWnd*>(AdapterOfWindow(toolBar->Handle()));
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->ToolBar, toolBar);
  // Parks the mouse in the screen corner, off the bar, so no button is hot in the first capture.
  SetCursorPos(0, 0);
  pumpFor(50);
  Redraw(form->Handle());
  saveScreenshot(form->Handle(), "skinned_tool_and_status_bar");
  HWND bar = toolBar->Handle();
  const RECT first = ButtonRect(0), second = ButtonRect(1), separator = ButtonRect(2);
  EXPECT_EQ(OnScreen(bar, InBar({first.left + 5, first.top + 5})), Rgb(ctl::Tool[2])) << "a down button is pressed";
  EXPECT_EQ(OnScreen(bar, InBar({second.left + 5, second.top + 5})), Rgb(ctl::Tool[0]));
  EXPECT_EQ(OnScreen(bar, InBar({second.left, second.top})), Rgb(ctl::Rim[0]));
  EXPECT_EQ(OnScreen(bar, InBar({(separator.left + separator.right) / 2, separator.top + 2})), Rgb(kBar))
      << "a separator shows the bar";
  // ButtonAt is given client coordinates, not InBar ones; the middle of a separator must map to no
  // button.
  EXPECT_EQ(adapter->ButtonAt({(separator.left + separator.right) / 2, separator.top + 2}), -1)
      << "a separator is never the hot button";

  RECT window;
  GetWindowRect(bar, &window);
  const POINT middle = InBar({(second.left + second.right) / 2, (second.top + second.bottom) / 2});
  // Screen position is the window's corner plus the window-relative point of the second button's
  // centre.
  SetCursorPos(window.left + middle.x, window.top + middle.y);
  pumpFor(100);
  EXPECT_EQ(adapter->HotIndex, 1);
  EXPECT_EQ(OnScreen(bar, InBar({second.left + 5, second.top + 5})), Rgb(ctl::Tool[1])) << "hot under the mouse";
  const RECT off = ButtonRect(3);
  // Moves to the disabled button at index 3, 5 pixels in from its left, on the same row; the hot
  // index must stay 1, the button left behind.
  SetCursorPos(window.left + InBar({off.left + 5, 0}).x, window.top + middle.y);
  pumpFor(100);
  EXPECT_EQ(adapter->HotIndex, 1) << "a disabled button does not become hot";
}

TEST_F(SkinnedBars, StatusPanelsShowTheSectionWithADividerBetweenThem) {
  auto* adapter = dynamic_cast<TacStatusBarWnd*>(AdapterOfWindow(statusBar->Handle()));
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->StatusBar, statusBar);
  Redraw(form->Handle());
  HWND bar = statusBar->Handle();
  RECT first{}, last{};
  SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&last));
  const int middle = (first.top + first.bottom) / 2;
  EXPECT_EQ(OnScreen(bar, {first.left + 30, middle}), Rgb(kStatus));
  // Three pixels in from the first panel's right edge lies the divider drawn between panels.
  EXPECT_EQ(OnScreen(bar, {first.right - 3, middle}), Rgb(kDivider)) << "a divider after the first panel";
  EXPECT_EQ(OnScreen(bar, {last.right - 8, middle}), Rgb(kStatus)) << "none after the last";

  // Text goes in before the bar switches to its single simple panel; PanelText(-1) reads that
  // simple panel.
  statusBar->SetSimpleText("Simple");
  statusBar->SetSimplePanel(true);
  EXPECT_EQ(adapter->PanelText(-1), L"Simple") << "the simple panel shows the window text";
  Redraw(bar);
  // The point that showed the divider now shows the status colour, since a simple bar has a single
  // panel and so no divider.
  EXPECT_EQ(OnScreen(bar, {first.right - 3, middle}), Rgb(kStatus)) << "one panel over the whole bar";
}

// A tab in a panel's text moves what follows to the next tab stop, as in the bar's own text.
TEST_F(SkinnedBars, ATabInAPanelsTextIsExpanded) {
  // Two equal letters split by a tab: without expansion the letters stand side by side, with it a
  // wide gap opens between them.
  statusBar->SetPanelText(0, "W\tW");
  HWND bar = statusBar->Handle();
  Redraw(bar);
  RECT panel{};
  SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel));
  RECT screen;
  GetWindowRect(bar, &screen);
  // The panel shrunk 3 pixels top and bottom and 6 on the right, which keeps the capture clear of
  // the bar's edges and of the divider 3 pixels from the panel's right.
  const Image shot = captureScreen({screen.left + panel.left, screen.top + panel.top + 3, screen.left + panel.right - 6,
                                    screen.top + panel.bottom - 3});
  std::vector<int> inked;  // the columns with any text pixel
  for (int x = 0; x < shot.width; ++x)
    for (int y = 0; y < shot.height; ++y)
      if (shot.at(x, y) == Rgb(dlg::Ink)) {
        // Only the first ink pixel of a column counts, so each column enters once, in ascending
        // order.
        inked.push_back(x);
        break;
      }
  ASSERT_GE(inked.size(), 2u) << "the two letters are written";
  int widestGap = 0;
  // Inside a letter neighbouring inked columns differ by 1 or so; for columns 2 to 10 and then 40
  // to 48 the widest gap is 40 - 10 = 30, over the limit of 20.
  for (size_t i = 1; i < inked.size(); ++i) widestGap = std::max(widestGap, inked[i] - inked[i - 1]);
  EXPECT_GT(widestGap, 20) << "the second letter stands at the tab stop";
}

// A see-through tool bar over a top-to-bottom gradient: when the form grows taller the bar
// keeps its size, but the gradient under it changes, and the bar shows the new one.
TEST(SeeThroughToolBar, FollowsTheFormsPictureWhenTheFormGrowsTaller) {
  SkinExtras extras = ControlSkinExtras();
  // Two colours written as decimal numbers, followed by the rest of the gradient fields, used for
  // both the normal and the hot form state.
  const std::string gradient = std::to_string(0x200000) + ";" + std::to_string(0x20FFFF) + ";100;0;0";
  // TRANSPARENCY=100 on the tool bar makes it show the form's picture under it instead of kBar.
  extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nHOTCOLOR=" + Hex(dlg::Face) +
                     "\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=" + gradient +
                     "\r\nHOTGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=" + gradient + "\r\n[TOOLBAR]\r\nCOLOR=" +
                     Hex(kBar) + "\r\nHOTCOLOR=" + Hex(kBar) + "\r\nTRANSPARENCY=100\r\nHOTTRANSPARENCY=100\r\n";
  DialogSkin skin(extras);
  skin.Name(ThirdToolBar, "TToolBar");
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 120);
  auto* bar = new TToolBar(form);
  bar->SetParent(form);
  bar->SetHeight(30);
  form->HandleNeeded();
  TsSkinProvider* provider = ShowWithControlAdapter(form);
  ASSERT_NE(dynamic_cast<TacToolBarVCLWnd*>(AdapterOfWindow(bar->Handle())), nullptr);
  // The bar's middle row against the form's picture at the same place (the form has no frame).
  auto matches = [&] {
    Redraw(form->Handle());
    // The provider's cached picture of the form is what the see-through bar must match; a missing
    // cache fails the check rather than crashing it.
    TBitmap* picture = provider->FormSkinData()->CacheBitmap.get();
    if (!picture) return ::testing::AssertionFailure() << "no picture";
    // Ten pixels in from the bar's right end, halfway down; with no form frame the same point
    // serves in the picture, and subtracting the bar's Top turns it into a point of the bar's
    // window.
    const POINT at{bar->Width() - 10, bar->Top() + bar->Height() / 2};
    const COLORREF expected = GetPixel(picture->Canvas().Handle(), at.x, at.y);
    const COLORREF shown = OnScreen(bar->Handle(), {at.x, at.y - bar->Top()});
    if (shown == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << shown << " where the picture has " << expected;
  };
  EXPECT_TRUE(matches()) << "at first";
  const int width = bar->Width(), height = bar->Height();
  // Taller from 120 to 260 pixels, the gradient spreads over more rows, so the colour at the bar's
  // middle row changes while the bar itself stays put.
  form->SetHeight(260);
  pumpFor(100);
  // If the bar's size had changed the second comparison would test something else, so a size
  // change stops the test here.
  ASSERT_EQ(bar->Width(), width);
  ASSERT_EQ(bar->Height(), height);
  EXPECT_TRUE(matches()) << "after the form grew";
  form->Free();
}

TEST_F(SkinnedBars, APageControlsActivePageContinuesThePageFrame) {
  ASSERT_NE(dynamic_cast<TacPageControlWnd*>(AdapterOfWindow(pages->Handle())), nullptr);
  TTabSheet* sheet = pages->ActivePage();
  ASSERT_NE(sheet, nullptr);
  // Besides the page control, its active sheet must have an adapter of its own.
  EXPECT_NE(dynamic_cast<TacPageWnd*>(AdapterOfWindow(sheet->Handle())), nullptr) << "its pages are adapted";
  Redraw(form->Handle());
  // The centre of the active page shows the page face, continuing the page frame's inside.
  EXPECT_EQ(OnScreen(sheet->Handle(), {sheet->Width() / 2, sheet->Height() / 2}), Rgb(kPageFace));
}

TEST_F(SkinnedBars, ATabShowsItsImageFromTheControlsImageList) {
  constexpr TColor kImage = 0x20C0F0;
  constexpr int kSize = 16;
  HIMAGELIST images = SolidImageList(kSize, kImage);
  pages->SetImages(images);
  pages->SetTabImageIndex(0, 0);
  auto* adapter = dynamic_cast<TacPageControlWnd*>(AdapterOfWindow(pages->Handle()));
  ASSERT_NE(adapter, nullptr);
  Redraw(form->Handle());
  saveScreenshot(form->Handle(), "skinned_tab_with_image");
  adapter->ReadWindowPlacement();
  RECT window;
  GetWindowRect(pages->Handle(), &window);
  auto imagePixels = [&](int tab) {
    RECT r = adapter->TabRect(tab);
    OffsetRect(&r, window.left, window.top);
    const Image shot = captureScreen(r);
    // Swaps the lowest and third bytes of the TColor, turning 0x20C0F0 into 0xF0C020, the form the
    // captured pixels are counted in.
    return std::count(shot.pixels.begin(), shot.pixels.end(), (kImage & 0xFF) << 16 | (kImage & 0xFF00) | kImage >> 16);
  };
  // A full image on tab 0 counts 16 × 16 = 256 matching pixels.
  EXPECT_EQ(imagePixels(0), kSize * kSize) << "the whole picture on the tab";
  EXPECT_EQ(imagePixels(1), 0) << "a tab without an image";
  // The list is taken from the control before it is destroyed.
  pages->SetImages(nullptr);
  ImageList_Destroy(images);
}

TEST_F(SkinnedBars, ASpeedButtonGivenToTheControlAdapterPaintsFromTheSkin) {
  ASSERT_NE(provider->ControlAdapter(), nullptr);
  // The list starts empty: the button is skinned only after the explicit AddGraphicControl below.
  EXPECT_TRUE(provider->ControlAdapter()->GraphItems.empty()) << "nothing adds speed buttons by itself";
  provider->ControlAdapter()->AddGraphicControl(speed);
  ASSERT_EQ(provider->ControlAdapter()->GraphItems.size(), 1u);
  // SKC_ISSKINNED answers 1 once the button is in the adapter's list.
  EXPECT_EQ(SendSkinCommandToControl(speed, SKC_ISSKINNED), 1);
  Redraw(form->Handle());
  HWND wnd = form->Handle();
  auto at = [&](int x, int y) { return OnScreen(wnd, {speed->Left() + x, speed->Top() + y}); };
  // Glyph pixels run from 12 to 27, so (12,12) and (27,27) are glyph and (28,28) and (5,5) are
  // face.
  EXPECT_EQ(at(5, 5), Rgb(kSpeed[0]));
  EXPECT_EQ(at(12, 12), Rgb(kGlyph)) << "the glyph centred";
  EXPECT_EQ(at(27, 27), Rgb(kGlyph));
  EXPECT_EQ(at(28, 28), Rgb(kSpeed[0]));

  speed->SetDown(true);
  Redraw(wnd);
  EXPECT_EQ(at(5, 5), Rgb(kSpeed[2])) << "down is pressed";
  // Pressed, the glyph moves to 13 to 28, so (12,12) now shows the pressed face and (28,28) the
  // glyph.
  EXPECT_EQ(at(12, 12), Rgb(kSpeed[2])) << "the glyph moved one pixel right and down";
  EXPECT_EQ(at(28, 28), Rgb(kGlyph));

  // Emptying the list is all it takes for the button to stop answering as skinned.
  provider->ControlAdapter()->GraphItems.clear();
  EXPECT_NE(SendSkinCommandToControl(speed, SKC_ISSKINNED), 1) << "the button's own procedure is back";
}

// The item texts the adapters draw themselves, read on the screen as the dialog came up,
// against the system's own drawing of the same text in the same font (the side tabs' in the
// rotated font they run in): characters outside Windows-1251 are drawn as they are, not as "?".
namespace item_text {

constexpr wchar_t kText[] = L"\u4E2D\u6587\u263A";
// Ids follow one another from 20, one per kind of item the test reads.
enum : WORD { kColumnList = 20, kTopTabs, kBottomTabs, kLeftTabs, kRightTabs, kToolButtons, kSimpleStatus };

RECT ToScreen(HWND wnd, RECT r) {
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

HFONT FontOf(HWND wnd) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  // Controls that answer WM_GETFONT with no font are compared against DEFAULT_GUI_FONT.
  return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void SetTabText(HWND tabs, const wchar_t* text) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(text);
  SendMessageW(tabs, TCM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

RECT TabOnScreen(HWND tabs) {
  RECT r{};
  SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  InflateRect(&r, 2, 2);  // the selected tab stands out over its neighbours
  RECT client;
  GetClientRect(tabs, &client);
  // Growing the tab by 2 pixels could reach past the control; clipping to the client area keeps
  // the capture inside it.
  IntersectRect(&r, &r, &client);
  return ToScreen(tabs, r);
}

void SetColumnText(HWND list, const wchar_t* text) {
  HDITEMW column{};
  column.mask = HDI_TEXT;
  column.pszText = const_cast<wchar_t*>(text);
  SendMessageW(ListView_GetHeader(list), HDM_SETITEMW, 0, reinterpret_cast<LPARAM>(&column));
}

RECT ColumnOnScreen(HWND list) {
  HWND header = ListView_GetHeader(list);
  RECT r{};
  SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  return ToScreen(header, r);
}

void SetButtonText(HWND bar, const wchar_t* text) {
  TBBUTTONINFOW info{};
  info.cbSize = sizeof info;
  info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  info.pszText = const_cast<wchar_t*>(text);
  SendMessageW(bar, TB_SETBUTTONINFOW, 0, reinterpret_cast<LPARAM>(&info));
  // The button size is set again after the text changes so the button keeps its place, which the
  // test asserts.
  SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(80, 26));
}

RECT ButtonOnScreen(HWND bar) {
  RECT r{};
  SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  return ToScreen(bar, r);
}

void SetStatusText(HWND bar, const wchar_t* text) {
  SendMessageW(bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
  // The window text is set too because the adapter's simple panel shows the window text, as the
  // status bar test checks.
  SetWindowTextW(bar, text);
}

RECT StatusOnScreen(HWND bar) {
  RECT r;
  GetClientRect(bar, &r);
  return ToScreen(bar, r);
}

void Fill(HWND dialog) {
  HWND list = GetDlgItem(dialog, kColumnList);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 100;
  column.pszText = const_cast<wchar_t*>(kText);
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (WORD id : {kTopTabs, kBottomTabs, kLeftTabs, kRightTabs}) {
    HWND tabs = GetDlgItem(dialog, id);
    // All four tab controls get fixed 70 by 22 tabs, so emptying the text cannot change a tab's
    // size.
    SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(70, 22));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(kText);
    SendMessageW(tabs, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  HWND bar = GetDlgItem(dialog, kToolButtons);
  // The tool bar needs the TBBUTTON size before buttons are added.
  SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(80, 80));
  // No image; iString carries the text pointer.
  TBBUTTON button{I_IMAGENONE, 1, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(kText)};
  SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
  SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(80, 26));
  HWND status = GetDlgItem(dialog, kSimpleStatus);
  // The status bar becomes simple before its text is set through SB_SIMPLEID.
  SendMessageW(status, SB_SIMPLE, TRUE, 0);
  SetStatusText(status, kText);
}

}  // namespace item_text

TEST(SkinnedItemTexts, AreDrawnAsTheSystemDrawsThemCharactersOutsideWindows1251Too) {
  using namespace item_text;
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);  // nothing is hot
  SkinExtras extras = TabBarSkinExtras();
  // Pages and tabs on every side, as a real skin has them, each like the top ones.
  for (const char* side : {"BOTTOM", "LEFT", "RIGHT"})
    extras.Sections += std::string("[PAGECONTROL") + side + "]\r\nPARENTCLASS=PAGECONTROL\r\n[TAB" + side +
                       "]\r\nPARENTCLASS=TABTOP\r\n";
  DialogSkin skin(extras);
  constexpr DWORD kFixed = TCS_FIXEDWIDTH, kSide = TCS_VERTICAL | TCS_MULTILINE | TCS_FIXEDWIDTH;
  // Keeps the tool bar and status bar at their template places and sizes instead of docking them
  // to an edge of the dialog, and leaves out the divider line.
  constexpr DWORD kFree = CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  TemplateDialog dialog({{L"SysListView32", LVS_REPORT | WS_BORDER, 4, 4, 90, 30, kColumnList},
                         {L"SysTabControl32", kFixed, 100, 4, 90, 30, kTopTabs},
                         {L"SysTabControl32", kFixed | TCS_BOTTOM, 100, 40, 90, 30, kBottomTabs},
                         {L"SysTabControl32", kSide, 4, 40, 40, 70, kLeftTabs},
                         {L"SysTabControl32", kSide | TCS_RIGHT, 50, 40, 40, 70, kRightTabs},
                         {L"ToolbarWindow32", TBSTYLE_FLAT | kFree, 100, 76, 90, 20, kToolButtons},
                         {L"msctls_statusbar32", kFree, 4, 120, 150, 12, kSimpleStatus}},
                        200, 140, Fill);
  pumpFor(100);
  // A status bar of a dialog is not adapted by the dialog; a framework form's is, by its class.
  auto status = AttachAdapter<TacStatusBarWnd>(dialog.Item(kSimpleStatus), nullptr, skin.manager.get(), "", true);
  pumpFor(100);
  saveScreenshot(dialog.Wnd(), "skinned_item_texts");

  const struct Kind {
    const char* Name;
    WORD Id;
    bool Rotated;
    RECT (*Place)(HWND);
    void (*SetText)(HWND, const wchar_t*);
  } kinds[] = {
      {"list header's column", kColumnList, false, ColumnOnScreen, SetColumnText},
      {"top tab", kTopTabs, false, TabOnScreen, SetTabText},
      {"bottom tab", kBottomTabs, false, TabOnScreen, SetTabText},
      {"left tab", kLeftTabs, true, TabOnScreen, SetTabText},
      {"right tab", kRightTabs, true, TabOnScreen, SetTabText},
      {"dialog tool button", kToolButtons, false, ButtonOnScreen, SetButtonText},
      {"simple status bar", kSimpleStatus, false, StatusOnScreen, SetStatusText},
  };
  // Read first, every one as the dialog came up; each then loses its text for a moment to read
  // the place without it.
  std::vector<Image> shown;
  // Every item is captured before any text changes, and shown keeps the same order as kinds.
  for (const Kind& k : kinds) shown.push_back(captureScreen(k.Place(dialog.Item(k.Id))));
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const Kind& k = kinds[i];
    SCOPED_TRACE(k.Name);
    HWND wnd = dialog.Item(k.Id);
    ASSERT_NE(AdapterOfWindow(wnd), nullptr);
    const RECT place = k.Place(wnd);
    // Removing the text for a moment gives the same place without ink; the difference of the two
    // captures is the adapter's text.
    k.SetText(wnd, L"");
    RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpFor(50);
    const RECT again = k.Place(wnd);
    // The two captures must cover the same rectangle, or comparing them pixel by pixel is
    // meaningless.
    ASSERT_TRUE(EqualRect(&place, &again)) << "the item kept its place";
    const TextInk ink = inkBetween(shown[i], captureScreen(place));
    k.SetText(wnd, kText);
    TextInk system;
    if (k.Rotated) {
      LOGFONTW lf{};
      GetObjectW(FontOf(wnd), sizeof lf, &lf);
      // Escapement and orientation are in tenths of a degree: -2700 for left tabs, -900 for right
      // ones, matching the rotated font the side tabs run in.
      lf.lfEscapement = lf.lfOrientation = k.Id == kLeftTabs ? -2700 : -900;
      lf.lfWeight = FW_NORMAL;
      // MS Sans Serif is a bitmap font that cannot be rotated, so Arial is used and only TrueType
      // faces are accepted.
      if (std::wstring(lf.lfFaceName) == L"MS Sans Serif") lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
      lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
      HFONT rotated = CreateFontIndirectW(&lf);
      system = systemTextOutInk(rotated, kText);
      DeleteObject(rotated);
    } else {
      // The flat items' text is laid out by the system in the item's own size, on a single line.
      system = systemTextInk(FontOf(wnd), kText, {place.right - place.left, place.bottom - place.top}, DT_SINGLELINE);
    }
    // If the system drew nothing, the width and height comparisons below would pass on empty ink.
    ASSERT_GT(system.Count(), 0);
    EXPECT_EQ(ink.Width(), system.Width());
    EXPECT_EQ(ink.Height(), system.Height());
    // Fewer than one pixel in ten may differ between the adapter's ink and the system's.
    EXPECT_LT(inkMismatch(ink, system), 0.1);
  }
}

}  // namespace
}  // namespace efir::test
