// The title buttons and the mouse of a skinned sizeable form, driven by the messages the
// system sends: a button turns hot and pressed in the skin's colours and acts only when
// released on it, the caption's double click maximizes and restores, the icon's closes, and
// a right click on the caption opens the skinned system menu. Glowing is off: the buttons
// change at once. The buttons lie where the test puts them; the frame image's strip behind
// them is saved as the caption painting saves it.
#include <gtest/gtest.h>

#include "framework/graphics/bitmap.h"
#include "framework/core/messages.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/skin_fixtures.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/provider_test_access.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/menu_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using efir::test::UiTest;

// kTitleForm and kFormActive become the FORM section's COLOR and HOTCOLOR, and kTitleGlobal fills
// both colours of GLOBALINFO. kInk is every font colour written by WriteTitleSkin.
constexpr TColor kTitleForm = 0x406040, kFormActive = 0x00A0C0, kTitleGlobal = 0x303030, kInk = 0x00FFFF;
// Side of one cell of a button picture, and also the width and height of each button rect that
// LayOutButtons sets.
constexpr int kCell = 14;
// Normal, hot, pressed.
constexpr TColor kClose[3] = {0x0000FF, 0x00FF00, 0xFF0000};
// kMax and kMin use the same normal, hot, pressed order as kClose. All nine colours differ, so one
// pixel read by Shown tells both which button and which state is drawn.
constexpr TColor kMax[3] = {0x000080, 0x008000, 0x800000};
constexpr TColor kMin[3] = {0x008080, 0x808000, 0x800080};

// Builds a 42 x 28 bitmap, 3 cells across and 2 down. In the rows with y below kCell, column x
// takes cells[x / kCell]: x 0 to 13 is normal, 14 to 27 hot, 28 to 41 pressed. Every other pixel
// is 0.
std::string ButtonPicture(const TColor (&cells)[3]) {
  return efir::test::BmpBytes(3 * kCell, 2 * kCell, [&](int x, int y) -> uint32_t {
    return y < kCell ? static_cast<uint32_t>(cells[x / kCell]) : 0;
  });
}

// Writes the skin folder Titles, holding Options.dat and the three pictures. It returns the folder
// above it, which SetUp passes to SetSkinDirectory before choosing Titles by SetSkinName.
std::string WriteTitleSkin() {
  auto colours = [](TColor fill, TColor hot) {
    return "COLOR=" + efir::test::Hex(fill) + "\r\nHOTCOLOR=" + efir::test::Hex(hot) +
           "\r\nFONTCOLOR=" + efir::test::Hex(kInk) + "\r\nHOTFONTCOLOR=" + efir::test::Hex(kInk) + "\r\n";
  };
  // GLOBALINFO names the three button pictures and FORM the caption colours; MENUITEM gives the
  // colours of menu items.
  const std::string options = "[GLOBALINFO]\r\n" + colours(kTitleGlobal, kTitleGlobal) +
                              "BICONCLOSE=!CLOSE.BMP!3!1!2\r\nBICONMAX=!MAX.BMP!3!1!2\r\nBICONMIN=!MIN.BMP!3!1!2\r\n" +
                              "[FORM]\r\n" + colours(kTitleForm, kFormActive) + "[MENUITEM]\r\n" +
                              colours(0x303030, 0x006000);
  const std::string dir = efir::GetCurrentDir() + "\\title_skins";
  efir::test::ScratchFolder scratch("title_skins");
  efir::test::WriteSkinFolder(dir + "\\Titles", {{"Options.dat", options},
                                                 {"CLOSE.BMP", ButtonPicture(kClose)},
                                                 {"MAX.BMP", ButtonPicture(kMax)},
                                                 {"MIN.BMP", ButtonPicture(kMin)}});
  return dir;
}


// Each test gets a fresh skin manager, a skinned 320 x 240 sizeable form and its provider, with
// the buttons already laid out and painted normal.
class TitleButtons : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(WriteTitleSkin());
    manager->SetSkinName("Titles");
    manager->SetAllowGlowing(false);
    // If the skin written above failed to load, every later check would run on an unskinned form,
    // so the test stops here.
    ASSERT_TRUE(manager->Active());
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(120, 120, 320, 240);
    // caNone keeps the form open. closes therefore counts every close request, and the same form
    // stays valid for the rest of the test and for TearDown.
    form->OnClose = [this](TObject*, TCloseAction& action) {
      ++closes;
      action = caNone;
    };
    form->Show();
    SetForegroundWindow(form->Handle());
    // Lets the messages from showing the form run, so that ProviderOfForm and the frame image see
    // a shown form.
    efir::test::pumpFor(50);
    provider = ProviderOfForm(form);
    ASSERT_NE(provider, nullptr);
    // Runs last because it overwrites whatever rects the provider gave the buttons while the form
    // was shown.
    LayOutButtons();
  }
  void TearDown() override {
    // Runs in the reverse of SetUp's order: the form is freed first, then the skin is turned off
    // and the manager destroyed. Each step is guarded, because a failed ASSERT in SetUp can leave
    // form or manager unset.
    if (form) form->Free();
    if (manager) manager->SetActive(false);
    manager.reset();
    UiTest::TearDown();
  }

  // Close, maximize and minimize from the right of the caption band, painted normal on the
  // strip saved behind them.
  void LayOutButtons() {
    provider->FormSkinData()->BackgroundChanged = true;
    // Rebuilds CacheBitmap, the frame image that the rects below are measured from and painted
    // into.
    provider->BuildFormFrameImage();
    const int b = FrameBorderWidth(form->Handle(), nullptr, true);
    // The close button's right edge lies 2 pixels inside the border, and each next button moves
    // kCell + 2 to the left. For an image 320 wide with b = 4, this gives close {300,5,314,19},
    // maximize {284,5,298,19} and minimize {268,5,282,19}.
    int right = provider->FormSkinData()->CacheBitmap->Width() - b - 2;
    for (TitleButtonData* button : {&provider->FormCaptionButtons().ButtonClose, &provider->FormCaptionButtons().ButtonMax, &provider->FormCaptionButtons().ButtonMin}) {
      button->Rect = {right - kCell, b + 1, right, b + 1 + kCell};
      right -= kCell + 2;
    }
    // The strip must be saved after the rects are set, because its width comes from
    // ButtonMin.Rect.left. It must also be saved before painting, so that it holds the background
    // and not the pictures.
    SaveStrip();
    for (int code : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) provider->FormCaptionButtons().PaintTitleButton(code);
  }
  // The strip behind the buttons, saved as the caption painting saves it: from one column
  // left of its width from the image's right edge.
  void SaveStrip() {
    TBitmap& image = *provider->FormSkinData()->CacheBitmap;
    const int b = FrameBorderWidth(form->Handle(), nullptr, true);
    // The strip reaches from the image's right edge to 60 pixels left of the minimize button: an
    // image 320 wide with minimize at 268 gives 112. Its height is the border plus the system
    // caption height.
    const int bgWidth = image.Width() - provider->FormCaptionButtons().ButtonMin.Rect.left + 60, bgHeight = b + GetSystemMetrics(SM_CYCAPTION);
    TsSkinProviderTestAccess::SaveTitleButtonsStrip(*provider, bgWidth, bgHeight);
  }

  // Frame points are relative to the window rect's top-left corner, which includes the border, not
  // to the client area.
  POINT OnScreen(POINT framePoint) const {
    RECT r;
    GetWindowRect(form->Handle(), &r);
    return {r.left + framePoint.x, r.top + framePoint.y};
  }
  // The WM_NC* mouse messages carry screen coordinates in lParam, so the frame point is converted
  // first. The result is returned, which for WM_NCHITTEST is the hit code.
  LRESULT Send(UINT msg, WPARAM wParam, POINT framePoint) const {
    const POINT p = OnScreen(framePoint);
    return SendMessageW(form->Handle(), msg, wParam, MAKELPARAM(p.x, p.y));
  }
  // What the window shows at the button's centre.
  COLORREF Shown(const TitleButtonData& button) const {
    // Button rects are frame coordinates, and this reads the captured window image at the rect's
    // centre.
    const POINT c = efir::test::centre(button.Rect);
    return efir::test::captureWindow(form->Handle()).at(c.x, c.y);
  }
  // Half the form's width and 4 pixels below the buttons' top. This is a caption point well left
  // of the buttons, which LayOutButtons packs at the right.
  POINT CaptionPoint() const { return {form->Width() / 2, provider->FormCaptionButtons().ButtonClose.Rect.top + 4}; }

  std::unique_ptr<TsSkinManager> manager;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  int closes = 0;
};

TEST_F(TitleButtons, CloseTurnsHotThenPressedAndClosesWhenReleasedOnIt) {
  const POINT close = efir::test::centre(provider->FormCaptionButtons().ButtonClose.Rect);
  // A hit test alone turns the close button hot and repaints it. The maximize button beside it
  // stays normal.
  EXPECT_EQ(Send(WM_NCHITTEST, 0, close), HTCLOSE);
  EXPECT_EQ(provider->FormCaptionButtons().HotButton(), HTCLOSE);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[1]);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonMax), kMax[0]);

  // The press only changes the picture; the form closes only on release.
  Send(WM_NCLBUTTONDOWN, HTCLOSE, close);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[2]);
  EXPECT_EQ(closes, 0);

  // A release on the pressed button requests one close, and the button goes back to normal until
  // the next hit test.
  Send(WM_NCLBUTTONUP, HTCLOSE, close);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[0]);
  EXPECT_EQ(Send(WM_NCHITTEST, 0, close), HTCLOSE) << "the button turns hot again";
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[1]);
  efir::test::saveScreenshot(form->Handle(), "title_buttons_hot_close");
}

// The mouse leaving the form, as the system or the framework tells it, turns a hot button
// normal on the screen.
TEST_F(TitleButtons, TheMouseLeavingTheFormTurnsTheHotButtonNormal) {
  const POINT close = efir::test::centre(provider->FormCaptionButtons().ButtonClose.Rect);
  // Each pass first makes close hot through a hit test. Perform then delivers the leave message
  // straight to the form, without the queue.
  for (UINT leave : {static_cast<UINT>(WM_MOUSELEAVE), static_cast<UINT>(WM_NCMOUSELEAVE), CM_MOUSELEAVE}) {
    SCOPED_TRACE(leave);
    ASSERT_EQ(Send(WM_NCHITTEST, 0, close), HTCLOSE);
    ASSERT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[1]);
    form->Perform(leave, 0, 0);
    EXPECT_EQ(provider->FormCaptionButtons().HotButton(), 0);
    EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[0]);
  }
}

TEST_F(TitleButtons, PressLeaveAndReleaseDoesNothing) {
  const POINT close = efir::test::centre(provider->FormCaptionButtons().ButtonClose.Rect);
  // Both releases follow a hit test on the caption that drops the press. So even an up message
  // claiming HTCLOSE must not close.
  for (WPARAM releasedOn : {static_cast<WPARAM>(HTCAPTION), static_cast<WPARAM>(HTCLOSE)}) {
    Send(WM_NCHITTEST, 0, close);
    Send(WM_NCLBUTTONDOWN, HTCLOSE, close);
    EXPECT_EQ(Send(WM_NCHITTEST, 0, CaptionPoint()), HTCAPTION);
    // The button is still held, but once the mouse is off it, it shows the normal picture, not the
    // pressed one.
    EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonClose), kClose[0]) << "leaving makes it normal";
    Send(WM_NCLBUTTONUP, releasedOn, CaptionPoint());
    EXPECT_EQ(closes, 0) << releasedOn;
  }
  // A release without a press does nothing either.
  Send(WM_NCHITTEST, 0, close);
  // The hit test before it makes close hot but does not press it.
  Send(WM_NCLBUTTONUP, HTCLOSE, close);
  EXPECT_EQ(closes, 0);
}

TEST_F(TitleButtons, MaximizeButtonAndCaptionDoubleClickToggleTheWindow) {
  const POINT max = efir::test::centre(provider->FormCaptionButtons().ButtonMax.Rect);
  EXPECT_EQ(Send(WM_NCHITTEST, 0, max), HTMAXBUTTON);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonMax), kMax[1]);
  Send(WM_NCLBUTTONDOWN, HTMAXBUTTON, max);
  EXPECT_EQ(Shown(provider->FormCaptionButtons().ButtonMax), kMax[2]);
  Send(WM_NCLBUTTONUP, HTMAXBUTTON, max);
  // After the click acts, no button stays hot, because the window has changed size under the
  // mouse.
  EXPECT_TRUE(IsZoomed(form->Handle()));
  EXPECT_EQ(provider->FormCaptionButtons().HotButton(), 0);

  // Double clicks with HTCAPTION toggle maximized and restored whatever the point; a hit code for
  // the bottom border changes nothing.
  Send(WM_NCLBUTTONDBLCLK, HTCAPTION, {100, 8});
  EXPECT_FALSE(IsZoomed(form->Handle())) << "a double click restores";
  Send(WM_NCLBUTTONDBLCLK, HTCAPTION, CaptionPoint());
  EXPECT_TRUE(IsZoomed(form->Handle())) << "and maximizes";
  Send(WM_NCLBUTTONDBLCLK, HTCAPTION, {100, 8});
  EXPECT_FALSE(IsZoomed(form->Handle()));
  Send(WM_NCLBUTTONDBLCLK, HTBOTTOM, {100, form->Height() - 1});
  EXPECT_FALSE(IsZoomed(form->Handle())) << "elsewhere on the frame nothing happens";
  EXPECT_EQ(closes, 0);
  Send(WM_NCLBUTTONDBLCLK, HTSYSMENU, {8, 8});
  // The icon's double click requests a close, which OnClose counts and cancels.
  EXPECT_EQ(closes, 1) << "a double click on the icon closes";
}

TEST_F(TitleButtons, RightClickOnTheCaptionOpensTheSkinnedSystemMenu) {
  // The timer callback is a lambda without captures, so it can convert to a TIMERPROC. Static
  // locals are the only way it can pass results back to the test.
  static HWND popup;
  static bool ownerDrawn;
  static int items, ticks;
  popup = nullptr;
  ownerDrawn = false;
  items = ticks = 0;
  // The thread timer fires every 60 ms inside the menu's modal loop. Once a visible popup is
  // found, it records the item count and whether item 0 is owner drawn, then calls EndMenu so that
  // the Send below returns. After 30 ticks with no popup, about 1.8 s, it ends the wait anyway.
  UINT_PTR timer = SetTimer(nullptr, 0, 60, [](HWND, UINT, UINT_PTR, DWORD) {
    popup = efir::test::VisiblePopupWindow();
    if (!popup) {
      if (++ticks > 30) EndMenu();
      return;
    }
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    items = menu ? GetMenuItemCount(menu) : 0;
    MENUITEMINFOW info{sizeof info, MIIM_FTYPE};
    ownerDrawn = menu && GetMenuItemInfoW(menu, 0, TRUE, &info) && (info.fType & MFT_OWNERDRAW);
    EndMenu();
  });
  // The menu loop runs inside one of these two Sends, and the timer ends it.
  EXPECT_EQ(Send(WM_NCRBUTTONDOWN, HTCAPTION, CaptionPoint()), 0);
  Send(WM_NCRBUTTONUP, HTCAPTION, CaptionPoint());
  KillTimer(nullptr, timer);
  ASSERT_NE(popup, nullptr) << "a popup menu appeared";
  EXPECT_TRUE(ownerDrawn) << "its items are drawn by the skin";
  ASSERT_NE(provider->FormCaptionButtons().SystemMenu(), nullptr);
  int shown = 0;
  // Only the Visible items of the skin's system menu are counted. The popup must hold exactly that
  // many, so hidden items are left out of it.
  for (int i = 0; i < provider->FormCaptionButtons().SystemMenu()->Items()->Count(); ++i) shown += provider->FormCaptionButtons().SystemMenu()->Items()->Items(i)->Visible();
  EXPECT_EQ(items, shown);
  EXPECT_EQ(closes, 0);
}

TEST_F(TitleButtons, ARepaintedButtonStandsOnTheSavedStripColumnForColumn) {
  // Every column of the frame image's top a colour of its own, saved as the strip.
  TBitmap& image = *provider->FormSkinData()->CacheBitmap;
  HDC dc = image.Canvas().Handle();
  // Each column gets its own colour: red is x & 0xFF and green is (x * 7) & 0xFF. For example, x =
  // 3 gives RGB(3, 21, 0x40), so a shift of even one column shows.
  for (int x = 0; x < image.Width(); ++x)
    for (int y = 0; y < 40; ++y) SetPixel(dc, x, y, RGB(x & 0xFF, (x * 7) & 0xFF, 0x40));
  SaveStrip();
  // A button without a picture: only its background is restored.
  TitleButtonData& help = provider->FormCaptionButtons().ButtonHelp;
  // The help button is placed 30 pixels left of minimize, and with ImageIndex -1 it has no picture
  // to draw.
  help.Rect = provider->FormCaptionButtons().ButtonMin.Rect;
  OffsetRect(&help.Rect, -30, 0);
  help.ImageIndex = -1;
  const RECT r = help.Rect;
  // Blacks out 21 columns from the rect's left, more than its 14-pixel width. Every one of them
  // must come back in the saved strip's colour.
  for (int x = r.left; x < r.left + 21; ++x)
    for (int y = r.top; y < r.bottom; ++y) SetPixel(dc, x, y, 0);
  provider->FormCaptionButtons().PaintTitleButton(HTHELP);
  for (int x = r.left; x < r.left + 21; ++x)
    ASSERT_EQ(GetPixel(dc, x, r.top + 2), RGB(x & 0xFF, (x * 7) & 0xFF, 0x40)) << "column " << x;
}

}  // namespace

namespace {

// The rmBorder drag driven by the messages of a press, moves and a release.
class BorderDrag : public TitleButtons {
 protected:
  void SetUp() override {
    TitleButtons::SetUp();
    // rmBorder makes the border and caption drags run through the messages sent below. MinWidth
    // 200 is the floor the left-border test must reach.
    provider->SetResizeMode(rmBorder);
    form->Constraints().MinWidth = 200;
  }
  void TearDown() override {
    // Releases the mouse even when an assertion has ended a test in the middle of a drag.
    ReleaseCapture();
    TitleButtons::TearDown();
  }
  void MoveTo(POINT screen) const {
    // WM_MOUSEMOVE and WM_LBUTTONUP carry client coordinates, and MK_LBUTTON marks the button as
    // held during the drag.
    POINT p = screen;
    ScreenToClient(form->Handle(), &p);
    SendMessageW(form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
  void ReleaseAt(POINT screen) const {
    POINT p = screen;
    ScreenToClient(form->Handle(), &p);
    SendMessageW(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  RECT Bounds() const {
    RECT r;
    GetWindowRect(form->Handle(), &r);
    return r;
  }
};

TEST_F(BorderDrag, TheLeftBorderSizesTheFormButNeverBelowItsMinimumWidth) {
  const RECT before = Bounds();
  const POINT press = OnScreen({1, 100});
  EXPECT_EQ(Send(WM_NCHITTEST, 0, {1, 100}), HTLEFT);
  Send(WM_NCLBUTTONDOWN, HTLEFT, {1, 100});
  EXPECT_EQ(GetCapture(), form->Handle()) << "the drag takes the mouse";
  MoveTo(press);
  // The left edge goes 30 out, then 250 in from the press. The form is 320 wide, so 70 would
  // remain; the width stops at 200 and the right edge stays put.
  MoveTo({press.x - 30, press.y});
  MoveTo({press.x + 250, press.y});
  ReleaseAt({press.x + 250, press.y});
  const RECT after = Bounds();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.right - after.left, 200);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(BorderDrag, TheCaptionMovesTheFormAndTheSizeCommandWithoutAMoveKeepsIt) {
  const RECT before = Bounds();
  const POINT press = OnScreen(CaptionPoint());
  Send(WM_NCLBUTTONDOWN, HTCAPTION, CaptionPoint());
  MoveTo({press.x + 10, press.y + 5});
  MoveTo({press.x + 30, press.y + 20});
  // Only the final offset counts: the form moves by 30 and 20, and its size is unchanged.
  ReleaseAt({press.x + 30, press.y + 20});
  RECT after = Bounds();
  EXPECT_EQ(after.left, before.left + 30);
  EXPECT_EQ(after.top, before.top + 20);
  EXPECT_EQ(after.right - after.left, before.right - before.left);

  // The Size command starts a drag without a press. Releasing at once, with no move, must leave
  // the bounds alone and give up the mouse.
  SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_SIZE, 0);
  ReleaseAt(press);
  const RECT same = Bounds();
  EXPECT_TRUE(EqualRect(&same, &after)) << "released without a move";
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
