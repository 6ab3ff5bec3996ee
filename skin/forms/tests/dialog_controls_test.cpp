// The small common controls of standard dialogs under the synthetic skin: which adapter each
// gets, and what the size grip, the up-down control, the tool bar, a nested pane and a panel
// show, read back by pixels, with the controls still doing their work.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <vector>
#include <cstdlib>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "framework/graphics/gdi.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/controls/edit_wnd.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/controls/pane_adapters.h"
#include "skin/forms/controls/static_adapters.h"
#include "skin/forms/controls/tab_adapters.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/controls/toolbar_adapter.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

using efir::test::Rgb;

// Channels of the two colours differ by at most `tolerance`.
bool Near(COLORREF a, COLORREF b, int tolerance = 2) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

COLORREF Mix(TColor a, TColor b, double shareOfA) {
  auto channel = [&](int shift) {
    return static_cast<int>(((a >> shift) & 0xFF) * shareOfA + ((b >> shift) & 0xFF) * (1 - shareOfA) + 0.5);
  };
  return RGB(channel(0), channel(8), channel(16));
}

enum : WORD { kToolBar = 10, kSpin = 20, kBuddy = 21, kGrip = 30, kPane = 40, kPanel = 50, kVertBar = 60 };
enum : int { kImageButton = 101, kPlainButton = 102, kDisabledButton = 103 };
constexpr TColor kImage = 0x00C0C0;

const wchar_t* PanelClass() {
  static const ATOM atom = [] {
    WNDCLASSW c{};
    c.lpfnWndProc = DefWindowProcW;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"TPanel";
    return RegisterClassW(&c);
  }();
  (void)atom;
  return L"TPanel";
}

void FillToolBar(HWND bar) {
  SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  auto picture = NewBitmap24(16, 16);
  FillRectSolid(picture->Canvas().Handle(), {0, 0, 16, 16}, kImage);
  HBITMAP solid = CreateCompatibleBitmap(picture->Canvas().Handle(), 16, 16);
  {
    efir::gdi::MemoryDC dc(picture->Canvas().Handle());
    efir::gdi::Selection selected(dc, solid);
    BitBlt(dc, 0, 0, 16, 16, picture->Canvas().Handle(), 0, 0, SRCCOPY);
  }
  ImageList_Add(images, solid, nullptr);
  DeleteObject(solid);
  SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  TBBUTTON buttons[] = {{0, kImageButton, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
                        {0, 0, 0, BTNS_SEP, {}, 0, 0},
                        {I_IMAGENONE, kPlainButton, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
                        {I_IMAGENONE, kDisabledButton, 0, BTNS_BUTTON, {}, 0, 0}};
  SendMessageW(bar, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
  SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(30, 26));
}

class DialogControlsTest : public ::testing::Test {
 protected:
  DialogControlsTest()
      : skin(ControlSkinExtras()),
        dialog({{L"ToolbarWindow32", TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 4, 4, 140, 20, kToolBar},
                {L"EDIT", WS_BORDER | ES_NUMBER, 4, 30, 50, 16, kBuddy},
                {L"msctls_updown32", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 54, 30, 12, 16, kSpin},
                {L"#32770", 0, 4, 54, 60, 30, kPane},
                {PanelClass(), 0, 70, 54, 60, 30, kPanel},
                {L"SCROLLBAR", SBS_VERT, 150, 30, 10, 50, kVertBar},
                {L"SCROLLBAR", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 186, 106, 14, 14, kGrip}},
               200, 120, [](HWND wnd) {
                 FillToolBar(GetDlgItem(wnd, kToolBar));
                 SendDlgItemMessageW(wnd, kSpin, UDM_SETRANGE32, 0, 100);
                 SendDlgItemMessageW(wnd, kSpin, UDM_SETPOS32, 0, 50);
               }) {
    pumpFor(100);
  }

  template <class Adapter>
  Adapter* AdapterOf(WORD id) {
    return dynamic_cast<Adapter*>(AdapterOfWindow(dialog.Item(id)));
  }
  Image Shot(WORD id) {
    RedrawWindow(dialog.Item(id), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    return captureWindow(dialog.Item(id));
  }
  POINT OnScreen(WORD id, POINT inWindow) {
    RECT r;
    GetWindowRect(dialog.Item(id), &r);
    return {r.left + inWindow.x, r.top + inWindow.y};
  }
  void MoveCursor(WORD id, POINT inWindow) {
    const POINT p = OnScreen(id, inWindow);
    SetCursorPos(p.x, p.y);
    pumpFor(100);
  }

  DialogSkin skin;
  TemplateDialog dialog;
};

TEST_F(DialogControlsTest, EachControlGetsTheAdapterOfItsKind) {
  ASSERT_NE(AdapterOfWindow(dialog.Wnd()), nullptr) << "the dialog is skinned";
  EXPECT_NE(AdapterOf<TacToolBarWnd>(kToolBar), nullptr);
  ASSERT_NE(AdapterOf<TacSpinWnd>(kSpin), nullptr);
  EXPECT_EQ(AdapterOf<TacSpinWnd>(kSpin)->ButtonInset, 2);
  EXPECT_NE(AdapterOf<TacSizerWnd>(kGrip), nullptr);
  EXPECT_NE(AdapterOf<TacTransPanelWnd>(kPane), nullptr);
  EXPECT_NE(AdapterOf<TacDlgPanelWnd>(kPanel), nullptr);
  EXPECT_EQ(AdapterOf<TacSizerWnd>(kVertBar), nullptr) << "a real scroll bar is no size grip";
  saveScreenshot(dialog.Wnd(), "skinned_dialog_controls");
}

// A skin without a grip picture leaves the dialog's own face in the corner, not an empty
// (black) square.
TEST(SizeGripWithoutPicture, ShowsTheDialogBehindIt) {
  DialogSkin skin;
  TemplateDialog dialog({{L"SCROLLBAR", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 186, 106, 14, 14, kGrip}}, 200, 120,
                        [](HWND) {});
  pumpFor(100);
  HWND grip = dialog.Item(kGrip);
  ASSERT_NE(dynamic_cast<TacSizerWnd*>(AdapterOfWindow(grip)), nullptr);
  RedrawWindow(grip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  const Image shown = captureWindow(grip);
  for (POINT p : {POINT{0, 0}, POINT{shown.width / 2, shown.height / 2}, POINT{shown.width - 1, shown.height - 1}})
    EXPECT_EQ(shown.at(p.x, p.y), Rgb(dlg::Face)) << p.x << "," << p.y;
}

TEST_F(DialogControlsTest, SizeGripShowsTheGripImageOverTheDialogAndAlwaysSizes) {
  const Image grip = Shot(kGrip);
  EXPECT_EQ(grip.at(grip.width - 1, grip.height - 1), Rgb(ctl::Grip));
  EXPECT_EQ(grip.at(grip.width - ctl::GripSize, grip.height - ctl::GripSize), Rgb(ctl::Grip));
  EXPECT_EQ(grip.at(0, 0), Rgb(dlg::Face)) << "the dialog's background round the grip";
  HWND wnd = dialog.Item(kGrip);
  for (POINT p : {POINT{0, 0}, POINT{grip.width - 1, grip.height - 1}}) {
    const POINT s = OnScreen(kGrip, p);
    EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)), HTBOTTOMRIGHT);
  }
}

TEST_F(DialogControlsTest, SpinHalvesFollowTheCursorAndClicksStillStepTheBuddy) {
  TacSpinWnd* spin = AdapterOf<TacSpinWnd>(kSpin);
  ASSERT_NE(spin, nullptr);
  spin->ReadWindowPlacement();
  RECT up, down;
  spin->ButtonRects(up, down);
  EXPECT_EQ(up.left, 2);
  // A face pixel just inside each half's rim, and the middle of each arrow.
  const POINT upFace{up.left + ctl::RimWidth, up.top + ctl::RimWidth};
  const POINT downFace{down.left + ctl::RimWidth, down.bottom - ctl::RimWidth - 1};
  const POINT upArrow{(up.left + up.right) / 2, (up.top + up.bottom) / 2};
  HWND buddy = dialog.Item(kBuddy);
  auto buddyText = [&] { return WindowTextWide(buddy); };
  MoveCursor(kBuddy, {2, 2});
  Image shot = Shot(kSpin);
  EXPECT_EQ(shot.at(upFace.x, upFace.y), Rgb(dlg::ButtonFace[0])) << "BUTTON stands in for SPEEDBUTTON_SMALL";
  EXPECT_EQ(shot.at(downFace.x, downFace.y), Rgb(dlg::ButtonFace[0]));
  EXPECT_EQ(shot.at(upArrow.x, upArrow.y), Rgb(ctl::Glyph[0]));

  MoveCursor(kSpin, upArrow);
  shot = Shot(kSpin);
  EXPECT_EQ(shot.at(upFace.x, upFace.y), Rgb(dlg::ButtonFace[1])) << "the up half is hot";
  EXPECT_EQ(shot.at(upArrow.x, upArrow.y), Rgb(ctl::Glyph[1]));
  EXPECT_EQ(shot.at(downFace.x, downFace.y), Rgb(dlg::ButtonFace[0]));

  HWND wnd = dialog.Item(kSpin);
  EXPECT_EQ(buddyText(), L"50");
  PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(upArrow.x, upArrow.y));
  pumpFor(50);
  EXPECT_EQ(captureWindow(wnd).at(upFace.x, upFace.y), Rgb(dlg::ButtonFace[2])) << "pressed while held";
  PostMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(upArrow.x, upArrow.y));
  pumpFor(50);
  EXPECT_EQ(buddyText(), L"51");
  const POINT downArrow{(down.left + down.right) / 2, (down.top + down.bottom) / 2};
  PostMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(downArrow.x, downArrow.y));
  PostMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(downArrow.x, downArrow.y));
  pumpFor(50);
  EXPECT_EQ(buddyText(), L"50");
}

// A bar's picture painted anew with the mouse away from it, and where its plain button lies.
struct BarPicture {
  RECT Button;
  Image Shot;
};
BarPicture PaintedPlainButton(HWND bar) {
  RECT r{};
  SendMessageW(bar, TB_GETRECT, kPlainButton, reinterpret_cast<LPARAM>(&r));
  SetCursorPos(0, 0);
  pumpFor(50);
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  return {r, captureWindow(bar)};
}

// A caption too wide for its button goes on two lines: the first, the words that fit,
// centred; the rest below it from the left edge.
TEST(ToolBarCaption, TheRestOfATwoLineCaptionStartsAtTheLeftUnderTheCentredFirstLine) {
  constexpr int kWidth = 70, kHeight = 44;
  DialogSkin skin(ControlSkinExtras());
  TemplateDialog dialog({{L"ToolbarWindow32", TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 4, 4,
                          120, 40, kToolBar}},
                        200, 120, [](HWND wnd) {
                          HWND bar = GetDlgItem(wnd, kToolBar);
                          SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
                          SendMessageW(bar, TB_SETBUTTONWIDTH, 0, MAKELPARAM(kWidth, kWidth));
                          TBBUTTON button{I_IMAGENONE, kPlainButton, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0,
                                          reinterpret_cast<INT_PTR>(L"WWWWW WWWW")};
                          SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
                          SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(kWidth, kHeight));
                        });
  pumpFor(100);
  HWND bar = dialog.Item(kToolBar);
  ASSERT_NE(dynamic_cast<TacToolBarWnd*>(AdapterOfWindow(bar)), nullptr);
  const auto [r, shot] = PaintedPlainButton(bar);
  saveScreenshot(bar, "tool_bar_two_line_caption");
  // Ink: anything but the button's face inside its rim; its rows fall into two lines.
  std::vector<int> firstInk;  // per row, the leftmost ink column (-1 for none)
  for (int y = r.top + ctl::RimWidth; y < r.bottom - ctl::RimWidth; ++y) {
    int first = -1;
    for (int x = r.left + ctl::RimWidth; x < r.right - ctl::RimWidth && first < 0; ++x)
      if (shot.at(x, y) != Rgb(ctl::Tool[0])) first = x - r.left;
    firstInk.push_back(first);
  }
  std::vector<int> lines;  // the leftmost ink of each run of inked rows
  for (size_t i = 0; i < firstInk.size(); ++i) {
    if (firstInk[i] < 0) continue;
    if (i == 0 || firstInk[i - 1] < 0) lines.push_back(firstInk[i]);
    else lines.back() = std::min(lines.back(), firstInk[i]);
  }
  ASSERT_EQ(lines.size(), 2u) << "two lines";
  EXPECT_GT(lines[0], 6) << "the first line centred";
  EXPECT_LT(lines[1], 6) << "the second from the left edge";
}

// A skin without TOOLBUTTON paints no face on the buttons: they show the bar behind them,
// not some other control's face.
TEST(ToolBarWithoutToolButtons, ButtonsShowTheBarBehindThem) {
  DialogSkin skin;  // BUTTON, but no TOOLBUTTON
  TemplateDialog dialog({{L"ToolbarWindow32", TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN, 4, 4,
                          140, 20, kToolBar}},
                        200, 120, [](HWND wnd) {
                          HWND bar = GetDlgItem(wnd, kToolBar);
                          SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
                          TBBUTTON button{I_IMAGENONE, kPlainButton, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
                          SendMessageW(bar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
                          SendMessageW(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(30, 26));
                        });
  pumpFor(100);
  HWND bar = dialog.Item(kToolBar);
  ASSERT_NE(dynamic_cast<TacToolBarWnd*>(AdapterOfWindow(bar)), nullptr);
  const auto [r, shot] = PaintedPlainButton(bar);
  const COLORREF behind = shot.at(shot.width - 2, shot.height / 2);
  EXPECT_EQ(behind, Rgb(dlg::Face)) << "the bar lets the dialog show through";
  for (POINT p : {POINT{r.left + 1, r.top + 1}, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}})
    EXPECT_EQ(shot.at(p.x, p.y), behind) << p.x << "," << p.y;
}

// A bar with the divider line above it and no sunken edge: its adapter takes over the whole
// non-client paint, so the divider's band is painted from the bar's section too (left alone
// it would keep whatever was on the screen there).
TEST(ToolBarDivider, TheBandAboveABarWithoutAClientEdgeShowsTheBarsSection) {
  constexpr TColor kBar = 0x2080C0;
  SkinExtras extras = ControlSkinExtras();
  extras.Sections += "[BAR]\r\nCOLOR=" + Hex(kBar) + "\r\nHOTCOLOR=" + Hex(kBar) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) +
                     "\r\n";
  DialogSkin skin(extras);
  TemplateDialog dialog({{L"ToolbarWindow32", TBSTYLE_FLAT | TBSTYLE_WRAPABLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 4, 4,
                          140, 20, kToolBar}},
                        200, 120, [](HWND wnd) { FillToolBar(GetDlgItem(wnd, kToolBar)); });
  pumpFor(100);
  HWND bar = dialog.Item(kToolBar);
  ASSERT_NE(dynamic_cast<TacToolBarWnd*>(AdapterOfWindow(bar)), nullptr);
  ASSERT_FALSE(GetWindowLongPtrW(bar, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  RECT client;
  ClientRectInWindowCoords(bar, client);
  ASSERT_GT(client.top, 0) << "the divider takes a band above the client area";
  RECT r;
  GetWindowRect(bar, &r);
  // Something else paints over the band first; the bar's own frame paint must cover it.
  HDC dc = GetWindowDC(bar);
  FillRectSolid(dc, {0, 0, r.right - r.left, client.top}, 0xFF00FF);
  ReleaseDC(bar, dc);
  SetCursorPos(0, 0);
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(50);
  const Image shot = captureScreen({r.left, r.top, r.right, r.top + client.top});
  for (int x : {1, shot.width / 2, shot.width - 2})
    EXPECT_EQ(shot.at(x, 0), Rgb(kBar)) << x;
}

TEST_F(DialogControlsTest, ToolBarButtonsShowTheirLooksImagesAndSeparators) {
  HWND bar = dialog.Item(kToolBar);
  auto rect = [&](int command) {
    RECT r{};
    SendMessageW(bar, TB_GETRECT, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&r));
    return r;
  };
  const RECT image = rect(kImageButton), plain = rect(kPlainButton), disabled = rect(kDisabledButton);
  RECT separator{};
  SendMessageW(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&separator));
  auto face = [](const RECT& r) { return POINT{r.left + ctl::RimWidth, r.bottom - ctl::RimWidth - 1}; };
  MoveCursor(kBuddy, {2, 2});
  Image shot = Shot(kToolBar);
  EXPECT_EQ(shot.at(image.left, image.top), Rgb(ctl::Rim[0])) << "a normal button's rim";
  EXPECT_EQ(shot.at(face(image).x, face(image).y), Rgb(ctl::Tool[0]));
  EXPECT_EQ(shot.at((image.left + image.right) / 2, image.top + 4 + 8), Rgb(kImage)) << "image 0 is drawn";
  EXPECT_EQ(shot.at((separator.left + separator.right) / 2, (separator.top + separator.bottom) / 2), Rgb(dlg::Face))
      << "no DIVIDER in the skin: the separator shows the bar's background";
  EXPECT_TRUE(Near(shot.at(face(disabled).x, face(disabled).y), Mix(dlg::Face, ctl::Tool[0], 0.6)))
      << "a disabled button is blended with the background";

  MoveCursor(kToolBar, {(plain.left + plain.right) / 2, (plain.top + plain.bottom) / 2});
  shot = Shot(kToolBar);
  EXPECT_EQ(shot.at(plain.left, plain.top), Rgb(ctl::Rim[1])) << "hot under the cursor";
  EXPECT_EQ(shot.at(face(plain).x, face(plain).y), Rgb(ctl::Tool[1]));
  EXPECT_EQ(shot.at(image.left, image.top), Rgb(ctl::Rim[0]));

  SendMessageW(bar, TB_PRESSBUTTON, kImageButton, TRUE);
  shot = Shot(kToolBar);
  EXPECT_EQ(shot.at(image.left, image.top), Rgb(ctl::Rim[2])) << "pressed";
  EXPECT_EQ(shot.at((image.left + image.right) / 2 + 1, image.top + 4 + 1), Rgb(kImage)) << "the image moved by one";
  SendMessageW(bar, TB_PRESSBUTTON, kImageButton, FALSE);
}

TEST_F(DialogControlsTest, NestedPaneAndPanelShowTheSkin) {
  const Image pane = Shot(kPane);
  EXPECT_EQ(pane.at(pane.width / 2, pane.height / 2), Rgb(dlg::Face)) << "the pane is see-through";
  const Image panel = Shot(kPanel);
  EXPECT_EQ(panel.at(panel.width / 2, panel.height / 2), Rgb(ctl::Group)) << "a panel other than TPanel: GROUPBOX";
  EXPECT_EQ(panel.at(0, panel.height / 2), Rgb(ctl::Rim[0]));
}

// A standard dialog's group box: its frame from the skin, its caption on the dialog, and the
// dialog itself showing inside it (the box leaves its inside to the dialog's painting).
TEST(DialogGroupBox, ShowsTheSkinsFrameAndCaptionWithTheDialogInside) {
  constexpr WORD kBox = 70;
  DialogSkin skin(ControlSkinExtras());
  TemplateDialog dialog({{L"BUTTON", BS_GROUPBOX, 10, 10, 120, 70, kBox, L"Группа"}}, 150, 100);
  pumpFor(100);
  HWND box = dialog.Item(kBox);
  ASSERT_NE(dynamic_cast<TacGroupBoxWnd*>(AdapterOfWindow(box)), nullptr);
  RedrawWindow(dialog.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  const Image shot = captureScreenOf(box);
  EXPECT_EQ(shot.at(0, shot.height / 2), Rgb(ctl::Rim[0])) << "the frame's left edge";
  EXPECT_EQ(shot.at(shot.width - 1, shot.height / 2), Rgb(ctl::Rim[0])) << "its right edge";
  EXPECT_EQ(shot.at(shot.width / 2, shot.height - 1), Rgb(ctl::Rim[0])) << "its bottom edge";
  EXPECT_EQ(shot.at(shot.width / 2, shot.height / 2), Rgb(dlg::Face)) << "the dialog inside";
  int ink = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < shot.width; ++x) ink += shot.at(x, y) == Rgb(dlg::Ink);
  EXPECT_GT(ink, 20) << "the caption in the skin's ink";
}

// Which adapter, and which section, each kind of child of a standard dialog gets, by its class
// and its style.
TEST(DialogChildTable, EachChildGetsTheAdapterAndSectionItsClassAndStyleGive) {
  DialogSkin skin(ControlSkinExtras());
  struct Row {
    const wchar_t* Class;
    DWORD Style;
    const std::type_info* Adapter;  // nullptr: left as it is
    const char* Section;
  };
  const Row rows[] = {
      {L"STATIC", SS_LEFT, &typeid(TacStaticWnd), "CHECKBOX"},
      {L"STATIC", SS_LEFTNOWORDWRAP, &typeid(TacStaticWnd), "CHECKBOX"},
      {L"STATIC", SS_ICON, &typeid(TacIconWnd), "CHECKBOX"},
      {L"STATIC", SS_BITMAP, &typeid(TacIconWnd), "CHECKBOX"},
      {L"STATIC", SS_BLACKFRAME, nullptr, ""},
      {L"STATIC", SS_ETCHEDHORZ, nullptr, ""},
      {L"STATIC", SS_GRAYRECT, nullptr, ""},
      {L"BUTTON", BS_PUSHBUTTON, &typeid(TacBtnWnd), "BUTTON"},
      {L"BUTTON", BS_DEFPUSHBUTTON, &typeid(TacBtnWnd), "BUTTON"},
      {L"BUTTON", BS_USERBUTTON, &typeid(TacBtnWnd), "BUTTON"},
      {L"BUTTON", BS_AUTOCHECKBOX, &typeid(TacCheckBoxWnd), "CHECKBOX"},
      {L"BUTTON", BS_AUTORADIOBUTTON, &typeid(TacCheckBoxWnd), "CHECKBOX"},
      {L"BUTTON", BS_AUTO3STATE, &typeid(TacCheckBoxWnd), "CHECKBOX"},
      {L"BUTTON", 0x0E /* command link */, &typeid(TacCheckBoxWnd), "CHECKBOX"},
      {L"BUTTON", BS_GROUPBOX, &typeid(TacGroupBoxWnd), "GROUPBOX"},
      {L"BUTTON", 0x0F /* default command link */, &typeid(TacGroupBoxWnd), "GROUPBOX"},
      {L"BUTTON", BS_OWNERDRAW, nullptr, ""},
      {L"ToolbarWindow32", TBSTYLE_WRAPABLE | CCS_NORESIZE, &typeid(TacToolBarWnd), "BAR"},
      {L"ToolbarWindow32", TBSTYLE_FLAT | CCS_NORESIZE, &typeid(TacToolBarWnd), "CHECKBOX"},
      {L"LISTBOX", WS_BORDER, &typeid(TacEditWnd), "EDIT"},
      {L"SysListView32", WS_BORDER, &typeid(TacListViewWnd), "EDIT"},
      {L"SysTreeView32", WS_BORDER, &typeid(TacTreeViewWnd), "EDIT"},
      {L"SysTabControl32", 0, &typeid(TacTabControlWnd), "PAGECONTROL"},
      {L"SysTabControl32", TCS_OWNERDRAWFIXED, nullptr, ""},
      {L"msctls_updown32", 0, &typeid(TacSpinWnd), "BUTTON"},  // the skin has no SPEEDBUTTON_SMALL
  };
  std::vector<TemplateItem> items;
  WORD id = 100;
  for (const Row& r : rows) {
    // Small items a row apart; the tool bars keep their place.
    const short y = static_cast<short>(2 + (id - 100) * 4);
    items.push_back({r.Class, r.Style, 2, y, 60, 4, id++, L"x"});
  }
  TemplateDialog dialog(items, 80, static_cast<short>(8 + items.size() * 4));
  pumpFor(100);
  ASSERT_NE(AdapterOfWindow(dialog.Wnd()), nullptr) << "the dialog is skinned";
  id = 100;
  for (const Row& r : rows) {
    const HWND child = dialog.Item(id++);
    SCOPED_TRACE(std::to_string(id - 1) + " style 0x" + std::to_string(r.Style));
    ASSERT_NE(child, nullptr);
    TacMainWnd* adapter = AdapterOfWindow(child);
    if (!r.Adapter) {
      EXPECT_EQ(adapter, nullptr);
      continue;
    }
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(std::type_index(typeid(*adapter)), std::type_index(*r.Adapter));
    EXPECT_EQ(adapter->SkinData->SkinSection(), r.Section);
  }
}

// A maximized dialog's maximize button restores: made hot by the mouse it keeps the restore
// picture (without glowing the frame itself shows a button's looks).
TEST(DialogTitleButtons, AMaximizedDialogsMaximizeButtonKeepsTheRestorePictureWhenHot) {
  constexpr TColor kMax = 0x30C030, kNorm = 0xC03030;
  auto picture = [](TColor colour) {  // three 14-pixel looks over a mask row that shows them
    return BmpBytes(42, 28, [colour](int, int y) -> uint32_t { return y < 14 ? static_cast<uint32_t>(colour) : 0; });
  };
  SkinExtras extras;
  extras.Global = "BICONMAX=!MAX.BMP!3!1!2\r\nSICONMAX=!MAX.BMP!3!1!2\r\nBICONNORM=!NORM.BMP!3!1!2\r\n";
  extras.Files = {{"MAX.BMP", picture(kMax)}, {"NORM.BMP", picture(kNorm)}};
  DialogSkin skin(extras);
  skin.manager->SetAllowGlowing(false);
  TemplateDialog dialog({}, 200, 120, [](HWND wnd) {
    SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_MAXIMIZEBOX | WS_MINIMIZEBOX);
  });
  pumpFor(100);
  ShowWindow(dialog.Wnd(), SW_MAXIMIZE);
  pumpFor(150);
  auto* adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog.Wnd()));
  ASSERT_NE(adapter, nullptr);
  ASSERT_TRUE(IsZoomed(dialog.Wnd()));
  const RECT r = adapter->ButtonMax.Rect;
  ASSERT_GT(r.right, r.left);
  const POINT inWindow{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  EXPECT_EQ(captureWindow(dialog.Wnd()).at(inWindow.x, inWindow.y), Rgb(kNorm));
  RECT window;
  GetWindowRect(dialog.Wnd(), &window);
  SetCursorPos(window.left + inWindow.x, window.top + inWindow.y);
  pumpFor(150);
  EXPECT_EQ(adapter->ButtonMax.State, 1) << "hot";
  EXPECT_EQ(captureWindow(dialog.Wnd()).at(inWindow.x, inWindow.y), Rgb(kNorm)) << "still the restore picture";
}

// A sizable dialog takes the big title-button pictures; a fixed one (as a message box) the
// small ones the skin has.
TEST(DialogTitleButtons, ASizableDialogShowsTheBigCloseButton) {
  constexpr TColor kBig = 0x20B0B0;
  SkinExtras extras;
  extras.Global = "BICONCLOSE=!BIG.BMP!3!1!2\r\n";
  extras.Files = {{"BIG.BMP", BmpBytes(54, 36, [](int, int y) -> uint32_t { return y < 18 ? kBig : 0; })}};
  DialogSkin skin(extras);
  skin.manager->SetAllowGlowing(false);
  for (const bool sizable : {true, false}) {
    SCOPED_TRACE(sizable ? "sizable" : "fixed");
    TemplateDialog dialog({}, 200, 120, [sizable](HWND wnd) {
      if (sizable) SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_THICKFRAME);
    });
    pumpFor(100);
    auto* adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog.Wnd()));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->FrameKind, sizable ? 3 : 0);
    RedrawWindow(dialog.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(30);
    const RECT close = adapter->ButtonClose.Rect;
    EXPECT_EQ(close.right - close.left, sizable ? 18 : 14);
    EXPECT_EQ(captureWindow(dialog.Wnd()).at((close.left + close.right) / 2, (close.top + close.bottom) / 2),
              Rgb(sizable ? kBig : dlg::Close[0]));
  }
}

// A maximized dialog lets the mouse through its outer edge (two columns and rows at the top
// left, four at the bottom right), where its frame lies off the screen's work area.
TEST(DialogTitleButtons, AMaximizedDialogLetsTheMouseThroughItsOuterEdge) {
  DialogSkin skin;
  TemplateDialog dialog({}, 200, 120, [](HWND wnd) {
    SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_MAXIMIZEBOX);
  });
  pumpFor(100);
  ASSERT_NE(AdapterOfWindow(dialog.Wnd()), nullptr);
  ShowWindow(dialog.Wnd(), SW_MAXIMIZE);
  pumpFor(150);
  ASSERT_TRUE(IsZoomed(dialog.Wnd()));
  RECT w;
  GetWindowRect(dialog.Wnd(), &w);
  const int width = w.right - w.left, height = w.bottom - w.top, x = width / 2, y = height / 2;
  const struct {
    int X, Y;
    bool Through;
  } points[] = {{0, y, true},          {1, y, true},          {2, y, false},         {width - 4, y, true},
                {width - 5, y, false}, {x, height - 4, true}, {x, height - 5, false}, {x, height - 1, true}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
    const LRESULT hit = SendMessageW(dialog.Wnd(), WM_NCHITTEST, 0, MAKELPARAM(w.left + p.X, w.top + p.Y));
    EXPECT_EQ(hit == HTTRANSPARENT, p.Through) << hit;
  }
}

// Move commands a window is sent while a hook watches.
int g_moveCommands = 0;
LRESULT CALLBACK CountMoveCommands(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_SYSCOMMAND && (sent->wParam & 0xFFF0) == SC_MOVE) ++g_moveCommands;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A maximized dialog is not moved by its caption: the user's click there starts no move, and
// the dialog stays maximized.
TEST(DialogTitleButtons, AClickOnAMaximizedDialogsCaptionStartsNoMove) {
  DialogSkin skin;
  TemplateDialog dialog({}, 200, 120, [](HWND wnd) {
    SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_MAXIMIZEBOX);
  });
  pumpFor(100);
  auto* adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog.Wnd()));
  ASSERT_NE(adapter, nullptr);
  ShowWindow(dialog.Wnd(), SW_MAXIMIZE);
  pumpFor(150);
  ASSERT_TRUE(IsZoomed(dialog.Wnd()));
  RECT w;
  GetWindowRect(dialog.Wnd(), &w);
  const POINT caption{w.left + (adapter->ButtonClose.Rect.left - 40),
                      w.top + FrameTopBorderWidth(dialog.Wnd(), nullptr, true) + adapter->CaptionHeight(true) / 2};
  ASSERT_EQ(SendMessageW(dialog.Wnd(), WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  g_moveCommands = 0;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMoveCommands, nullptr, GetCurrentThreadId());
  clickMouse(caption);
  pumpFor(100);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_moveCommands, 0);
  EXPECT_TRUE(IsZoomed(dialog.Wnd()));
}

// The dialog's caption lies on the skin's CAPTION plate; a caption too long for its room fills
// it and stops short of the title buttons.
TEST(DialogCaption, TheCaptionLiesOnThePlateAndALongOneStopsShortOfTheButtons) {
  constexpr TColor kPlate = 0x20A0A0;
  SkinExtras extras;
  extras.Sections = "[CAPTION]\r\nCOLOR=" + Hex(kPlate) + "\r\nHOTCOLOR=" + Hex(kPlate) + "\r\nFONTCOLOR=" +
                    Hex(dlg::Ink) + "\r\nHOTFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
  DialogSkin skin(extras);
  TemplateDialog dialog({}, 160, 80);
  pumpFor(100);
  auto* adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog.Wnd()));
  ASSERT_NE(adapter, nullptr);
  const RECT close = adapter->ButtonClose.Rect;
  const int rows = close.bottom + 2;
  // The caption's ink between the frame and the close button: its columns and its middle row.
  struct Ink {
    int Left = INT_MAX, Right = -1, Top = INT_MAX, Bottom = -1;
  };
  auto inkOf = [&](const Image& shot) {
    Ink ink;
    for (int y = 0; y < rows; ++y)
      for (int x = dlg::RimWidth; x < close.left; ++x)
        if (shot.at(x, y) == Rgb(dlg::Ink)) ink = {std::min(ink.Left, x), std::max(ink.Right, x), std::min(ink.Top, y),
                                                   std::max(ink.Bottom, y)};
    return ink;
  };
  const Image shown = captureWindow(dialog.Wnd());
  const Ink ink = inkOf(shown);
  ASSERT_LT(ink.Left, ink.Right) << "the caption is written";
  const int middle = (ink.Top + ink.Bottom) / 2;
  EXPECT_EQ(shown.at(ink.Left - 2, middle), Rgb(kPlate)) << "the plate left of the text";
  EXPECT_EQ(shown.at(ink.Right + 2, middle), Rgb(kPlate)) << "the plate right of the text";
  EXPECT_EQ(shown.at((ink.Right + close.left) / 2 + 6, middle), Rgb(dlg::TitleActive)) << "the band beyond it";

  SetWindowTextW(dialog.Wnd(), std::wstring(80, L'W').c_str());
  RedrawWindow(dialog.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(50);
  const Ink cut = inkOf(captureWindow(dialog.Wnd()));
  EXPECT_LT(cut.Right, close.left - 4) << "short of the buttons";
  EXPECT_GT(cut.Right, close.left - 40) << "the text fills its room";
}

// A dialog procedure in front that answers the region message with its wParam.
WNDPROC g_beforeRefusal = nullptr;
LRESULT CALLBACK RefuseRegion(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == 0xBC4D && wParam == 0x41A2) return 0x41A2;
  return CallWindowProcW(g_beforeRefusal, wnd, msg, wParam, lParam);
}

// A dialog that refuses the region keeps its rectangle; another gets the skin's cut corners.
TEST(DialogRegion, ADialogThatRefusesTheRegionStaysRectangular) {
  DialogSkin skin;
  for (const bool refuses : {true, false}) {
    SCOPED_TRACE(refuses ? "refuses" : "takes it");
    TemplateDialog dialog({}, 200, 120, [refuses](HWND wnd) {
      if (refuses)
        g_beforeRefusal = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RefuseRegion)));
    });
    pumpFor(100);
    ASSERT_NE(AdapterOfWindow(dialog.Wnd()), nullptr);
    RedrawWindow(dialog.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(30);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(dialog.Wnd(), region);
    EXPECT_EQ(kind == ERROR, refuses);
    if (!refuses) {
      EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the corner is cut";
    }
    DeleteObject(region);
  }
}

// After the message the system sends when a dialog's children may have been replaced, a child
// added since the dialog was adapted has its adapter too.
TEST(DialogChildTable, ChildrenAddedLaterAreAdaptedAfterTheReadaptMessage) {
  DialogSkin skin;
  TemplateDialog dialog({}, 200, 120);
  pumpFor(100);
  ASSERT_NE(AdapterOfWindow(dialog.Wnd()), nullptr);
  HWND late = CreateWindowExW(0, L"BUTTON", L"Позже", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 100, 20,
                              dialog.Wnd(), reinterpret_cast<HMENU>(77), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(AdapterOfWindow(late), nullptr) << "not yet";
  SendMessageW(dialog.Wnd(), 0x52E, 0, 0);
  EXPECT_NE(dynamic_cast<TacCheckBoxWnd*>(AdapterOfWindow(late)), nullptr);
}

// A 200 x 120 dialog on the dialog skin with extended borders, shown by the test, and its
// adapter, which has a border window.
class DialogBorderWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ShadowPngActive) StartSkinEngine();
    skin.emplace();
    skin->manager->SetExtendedBorders(true);
  }

  // `init` runs on the dialog's window before it shows.
  void ShowDialog(std::function<void(HWND)> init = {}) {
    dialog.emplace(std::vector<TemplateItem>{}, 200, 120, std::move(init));
    pumpFor(100);
    adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog->Wnd()));
    ASSERT_NE(adapter, nullptr);
    ASSERT_NE(adapter->BorderForm, nullptr);
  }

  std::optional<DialogSkin> skin;
  std::optional<TemplateDialog> dialog;
  TacDialogWnd* adapter = nullptr;
};

// The command that repaints the skinned windows' graphics brings a dialog's border window
// round the dialog again.
TEST_F(DialogBorderWindow, TheRepaintGraphicsCommandBringsTheBorderWindowRoundTheDialog) {
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  auto rectOf = [](HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    return r;
  };
  HWND border = adapter->BorderForm->Window();
  RECT expected = rectOf(border);
  const RECT d = rectOf(dialog->Wnd());
  adapter->BorderForm->Updating = true;  // the dialog moves while its border window holds still
  SetWindowPos(dialog->Wnd(), nullptr, d.left + 30, d.top + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  adapter->BorderForm->Updating = false;
  RECT now = rectOf(border);
  ASSERT_TRUE(EqualRect(&now, &expected));
  SendSkinCommandToWindow(dialog->Wnd(), SKC_REPAINTGRAPHICS, 0);
  OffsetRect(&expected, 30, 20);
  now = rectOf(border);
  EXPECT_TRUE(EqualRect(&now, &expected)) << now.left << "," << now.top;
}

// A maximized dialog's top border lies above the screen: with a border window its title
// buttons come down by half that border, and its border window shows them there.
TEST_F(DialogBorderWindow, AMaximizedDialogsTitleButtonsComeDownByHalfItsHiddenBorder) {
  skin->manager->SetAllowGlowing(false);
  ASSERT_NO_FATAL_FAILURE(ShowDialog([](HWND wnd) {
    SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_MAXIMIZEBOX);
  }));
  const int normalTop = adapter->ButtonClose.Rect.top;
  const int border = FrameBorderWidth(dialog->Wnd(), adapter->BorderFormInfo(), false);
  ASSERT_GT(border, 1);
  ShowWindow(dialog->Wnd(), SW_MAXIMIZE);
  pumpFor(150);
  ASSERT_TRUE(IsZoomed(dialog->Wnd()));
  RedrawWindow(dialog->Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(80);
  const RECT close = adapter->ButtonClose.Rect;
  EXPECT_EQ(close.top, normalTop + border / 2);
  // The border window's picture (a layered window's pixels do not read back from the screen
  // here): the button whole at its new place.
  HDC picture = adapter->SkinData->CacheBitmap->Canvas().Handle();
  EXPECT_EQ(GetPixel(picture, (close.left + close.right) / 2, close.top + 1), Rgb(dlg::Close[0])) << "top row";
  EXPECT_EQ(GetPixel(picture, (close.left + close.right) / 2, close.bottom - 2), Rgb(dlg::Close[0])) << "bottom row";
  EXPECT_EQ(adapter->BorderForm->LastAlpha, 255) << "and shown";
}

// The border window, hidden meanwhile, comes back with the dialog's next frame paint.
TEST_F(DialogBorderWindow, AHiddenBorderWindowComesBackWithTheFramePaint) {
  ASSERT_NO_FATAL_FAILURE(ShowDialog());
  HWND border = adapter->BorderForm->Window();
  ShowWindow(border, SW_HIDE);
  ASSERT_FALSE(IsWindowVisible(border));
  adapter->BorderForm->LastAlpha = -1;
  SendMessageW(dialog->Wnd(), WM_NCPAINT, 1, 0);
  pumpFor(50);
  EXPECT_TRUE(IsWindowVisible(border));
  EXPECT_EQ(adapter->BorderForm->LastAlpha, 255) << "its picture pushed again";
  const RECT close = adapter->ButtonClose.Rect;
  EXPECT_EQ(GetPixel(adapter->SkinData->CacheBitmap->Canvas().Handle(), (close.left + close.right) / 2,
                     (close.top + close.bottom) / 2),
            Rgb(dlg::Close[0]))
      << "the frame in it";
  // The whole frame is opaque in the pushed picture, its last column and row too.
  TBitmap& cache = *adapter->SkinData->CacheBitmap;
  const RECT m = skin->manager->ExtBorderMargins;
  auto alpha = [&](int x, int y) { return static_cast<const uint8_t*>(cache.ScanLine(y))[x * 4 + 3]; };
  EXPECT_EQ(alpha(cache.Width() - m.right - 1, cache.Height() / 2), 255) << "the frame's last column";
  EXPECT_EQ(alpha(cache.Width() / 2, cache.Height() - m.bottom - 1), 255) << "the frame's last row";
}

// A dialog icon that can no longer be drawn (freed by its owner) gives way to the stock
// application icon: the caption keeps a mark where the window menu opens.
TEST(DialogTitle, AnIconThatCannotBeDrawnGivesWayToTheStockIcon) {
  DialogSkin skin;
  HICON gone = CopyIcon(LoadIconW(nullptr, IDI_WARNING));
  TemplateDialog dialog({}, 200, 120, [gone](HWND wnd) {
    SendMessageW(wnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(gone));
  });
  pumpFor(100);
  auto* adapter = dynamic_cast<TacDialogWnd*>(AdapterOfWindow(dialog.Wnd()));
  ASSERT_NE(adapter, nullptr);
  ASSERT_EQ(adapter->IconHandle, gone);
  DestroyIcon(gone);
  adapter->SkinData->BackgroundChanged = true;
  RedrawWindow(dialog.Wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(50);
  const RECT icon = adapter->IconRect();
  const Image shot = captureWindow(dialog.Wnd());
  int marked = 0;
  for (int y = icon.top; y < icon.bottom; ++y)
    for (int x = icon.left; x < icon.right; ++x) marked += shot.at(x, y) != Rgb(dlg::TitleActive);
  EXPECT_GT(marked, 20) << "an icon stands in the caption";
}

TEST(ToolButtonCaption, SplitsAtTheLastSpaceThatFitsAndKeepsOneWordWhole) {
  const auto tenPerLetter = [](const std::wstring& s) { return static_cast<int>(s.size()) * 10; };
  const struct {
    const wchar_t* Caption;
    int Width;
    const wchar_t* First;
    const wchar_t* Second;
  } cases[] = {
      {L"Рабочий стол", 200, L"Рабочий стол", L""},
      {L"Мой компьютер", 60, L"Мой", L"компьютер"},
      {L"a b c d", 35, L"a b", L"c d"},
      {L"Документы", 10, L"Документы", L""},
      {L"Длинное слово", 20, L"Длинное", L"слово"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.Caption)));
    const auto [first, second] = SplitToolButtonCaption(c.Caption, tenPerLetter, c.Width);
    EXPECT_EQ(first, c.First);
    EXPECT_EQ(second, c.Second);
  }
}

// A dialog's text keeps the alignment its style asks for: centred and right-aligned texts
// drawn at the left would read as a layout fault.
TEST(DialogStaticText, KeepsTheAlignmentOfItsStyle) {
  DialogSkin skin;
  TemplateDialog dialog({{L"STATIC", SS_LEFT, 4, 4, 150, 10, 1, L"Текст"},
                         {L"STATIC", SS_CENTER, 4, 20, 150, 10, 2, L"Текст"},
                         {L"STATIC", SS_RIGHT, 4, 36, 150, 10, 3, L"Текст"}},
                        160, 60);
  pumpFor(100);
  ASSERT_NE(dynamic_cast<TacStaticWnd*>(AdapterOfWindow(dialog.Item(1))), nullptr);
  // The columns holding the text's pixels, from the screen.
  auto inked = [&](WORD id) {
    RedrawWindow(dialog.Item(id), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pumpFor(30);
    const Image shot = captureScreenOf(dialog.Item(id));
    int first = shot.width, last = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.at(x, y) == Rgb(dlg::Ink)) first = std::min(first, x), last = std::max(last, x);
    return std::pair{first, shot.width - 1 - last};
  };
  const auto [leftMargin, leftRest] = inked(1);
  const auto [centreLeft, centreRight] = inked(2);
  const auto [rightLeft, rightMargin] = inked(3);
  ASSERT_GE(leftRest, 0) << "the text is drawn";
  EXPECT_LE(leftMargin, 2);
  EXPECT_GT(rightLeft, leftRest / 2) << "the right-aligned text ends at the right";
  EXPECT_NEAR(rightMargin, leftMargin + (leftRest - rightLeft), 2) << "the same text, moved right";
  EXPECT_NEAR(centreLeft, (leftMargin + rightLeft) / 2, 2) << "halfway between the two";
  EXPECT_NEAR(centreRight, (leftRest + rightMargin) / 2, 2);
}

// A text that asks for no prefix shows its '&' (read as a prefix it would vanish and mark the
// next letter); a text that asks for no word wrap stays on its one line up to the right edge
// (wrapped, the words after the first break would fall below the window and never show).
TEST(DialogStaticText, ShowsItsAmpersandAndStaysOnOneLineWhenItsStyleSaysSo) {
  DialogSkin skin;
  TemplateDialog dialog({{L"STATIC", SS_LEFT | SS_NOPREFIX, 4, 4, 150, 10, 1, L"WW&WW"},
                         {L"STATIC", SS_LEFT, 4, 20, 150, 10, 2, L"WW&&WW"},
                         {L"STATIC", SS_LEFTNOWORDWRAP, 4, 36, 40, 10, 3, L"WWW WWW WWW WWW"}},
                        160, 60);
  pumpFor(100);
  ASSERT_NE(dynamic_cast<TacStaticWnd*>(AdapterOfWindow(dialog.Item(1))), nullptr);
  // The first and last columns holding the text's pixels, and the window's width.
  struct Ink {
    int First = INT_MAX, Last = -1, Width = 0;
  };
  auto inked = [&](WORD id) {
    RedrawWindow(dialog.Item(id), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    pumpFor(30);
    const Image shot = captureScreenOf(dialog.Item(id));
    Ink ink;
    ink.Width = shot.width;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.at(x, y) == Rgb(dlg::Ink)) ink.First = std::min(ink.First, x), ink.Last = std::max(ink.Last, x);
    return ink;
  };
  const Ink noPrefix = inked(1), doubled = inked(2), oneLine = inked(3);
  ASSERT_GE(doubled.Last, 0) << "the text is drawn";
  EXPECT_EQ(noPrefix.First, doubled.First);
  EXPECT_EQ(noPrefix.Last, doubled.Last) << "the same text as a doubled '&' shows";
  ASSERT_GE(oneLine.Last, 0);
  EXPECT_GE(oneLine.Last, oneLine.Width - 4) << "the line runs on to the right edge";
}

}  // namespace
}  // namespace efir::test
