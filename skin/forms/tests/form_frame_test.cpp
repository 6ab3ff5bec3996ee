// The frame of a bordered skinned form: the title-button layout as tables of numbers, and a
// sizeable form on a synthetic skin whose frame, caption band and title buttons are read
// from the screen, also after a new caption and after deactivation, which the system would
// otherwise repaint in its own look.
#include "skin/forms/provider/skin_provider.h"

#include "framework/graphics/bitmap.h"
#include "framework/controls/main_menu.h"

#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/provider_test_access.h"
#include "skin/forms/frames/title_layout.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using efir::test::UiTest;
namespace dlg = efir::test::dlg;

TEST(TitleLayout, ButtonsRunFromTheRightWithGapsAndUserButtonsEightFurther) {
  struct Case {
    const char* name;
    TitleRowInput input;
    std::vector<TitleSpan> system, user;
  };
  const Case cases[] = {
      {"normal caption: BIRIGHT, frame, BISPACE between",
       {300, 3, 0, 4, 2, {20, 18, 18, 0}, {}},
       {{273, 293}, {253, 271}, {233, 251}, {}},
       {}},
      {"small caption: no gaps",
       {300, 3, 0, 4, 0, {16, 0, 16, 0}, {}},
       {{277, 293}, {}, {261, 277}, {}},
       {}},
      {"no system buttons: user buttons start 8 left of BIRIGHT",
       {300, 3, 0, 4, 2, {}, {21, 0, 21}},
       {},
       {{264, 285}, {}, {241, 262}}},
      {"shadow margin moves the row in",
       {300, 0, 10, 4, 0, {20}, {21}},
       {{266, 286}},
       {{237, 258}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TitleRow row = LayoutTitleRow(c.input);
    ASSERT_EQ(row.System.size(), c.system.size());
    ASSERT_EQ(row.User.size(), c.user.size());
    for (size_t i = 0; i < c.system.size(); ++i) {
      EXPECT_EQ(row.System[i].Left, c.system[i].Left) << "system " << i;
      EXPECT_EQ(row.System[i].Right, c.system[i].Right) << "system " << i;
    }
    for (size_t i = 0; i < c.user.size(); ++i) {
      EXPECT_EQ(row.User[i].Left, c.user[i].Left) << "user " << i;
      EXPECT_EQ(row.User[i].Right, c.user[i].Right) << "user " << i;
    }
  }
  // An invisible user button still takes room from the caption text.
  EXPECT_EQ(TitleButtonsWidth(3, 2, {20, 18}, {21, 21}), 3 + 20 + 18 + 2 + 8 + 2 * (21 + 2));
  EXPECT_EQ(TitleButtonsWidth(5, 2, {}, {}), 5);
}

TEST(TitleLayout, ButtonsAreCentredUnlessBigOnesHangAtTheTop) {
  struct Case {
    const char* name;
    TitleButtonTopMeasures m;
    int top;
  };
  auto measures = [](bool big, int vAlign, bool normal, int height) {
    TitleButtonTopMeasures m;
    m.BigIcon = big;
    m.BIVAlign = vAlign;
    m.HasNormalCaption = normal;
    m.FrameTopBorderWidth = 4;
    m.CaptionHeight = 20;
    m.ButtonHeight = height;
    m.FrameBorderWidth = 4;
    return m;
  };
  TitleButtonTopMeasures maximizedTop = measures(true, 1, true, 18);
  maximizedTop.Maximized = true;
  TitleButtonTopMeasures shadowed = measures(false, 0, false, 14);
  shadowed.ShadowTop = 7;
  const Case cases[] = {
      {"centred", measures(false, 0, false, 14), 5},
      {"centred, low picture on a normal caption", measures(true, 0, true, 14), 7},
      {"big and BIVALIGN 1: at the top", measures(true, 1, true, 18), 0},
      {"small pictures ignore BIVALIGN", measures(false, 1, false, 14), 5},
      {"maximized, hanging: below the frame", maximizedTop, 3},
      {"shadow margin", shadowed, 12},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleButtonTop(c.m), c.top) << c.name;
}

TEST(TitleHint, FadesOnlyAShortHintAndOnlyWhereTheSystemFadesTooltips) {
  struct Case {
    size_t length;
    bool animation, fade, fades;
  };
  const Case cases[] = {{10, true, true, true},   {99, true, true, true},   {100, true, true, false},
                        {10, false, true, false}, {10, true, false, false}, {0, true, true, true}};
  for (const Case& c : cases)
    EXPECT_EQ(TitleHintFades(c.length, c.animation, c.fade), c.fades)
        << c.length << " characters, animation " << c.animation << ", fade " << c.fade;
}

constexpr TColor kAltTitle = 0x8000A0, kMenuLine = 0x206020, kAltLine = 0x606000;

// The dialog skin with a FORM section and big title-button pictures.
efir::test::SkinExtras FormFrameSkin() {
  efir::test::SkinExtras extras;
  extras.Global = "BICONCLOSE=!CLOSE.BMP!3!1!2\r\nBICONMAX=!CLOSE.BMP!3!1!2\r\nBICONMIN=!CLOSE.BMP!3!1!2\r\n"
                  "BISPACE=2\r\nBIRIGHT=3\r\n";
  extras.Sections = "[FORM]\r\nCOLOR=" + efir::test::Hex(dlg::Face) + "\r\nHOTCOLOR=" + efir::test::Hex(dlg::Face) +
                    "\r\nFONTCOLOR=0xFFFFFF\r\nHOTFONTCOLOR=0xFFFFFF\r\nBORDERSMASK=!DLGFRAME.BMP!1!0!0!4!4!4!4\r\n";
  // Sections a form may name for its title and its menu line.
  auto plain = [](const char* name, TColor colour) {
    const std::string c = efir::test::Hex(colour), ink = efir::test::Hex(dlg::Ink);
    return std::string("[") + name + "]\r\nCOLOR=" + c + "\r\nHOTCOLOR=" + c + "\r\nFONTCOLOR=" + ink +
           "\r\nHOTFONTCOLOR=" + ink + "\r\n";
  };
  extras.Sections += plain("ALTTITLE", kAltTitle) + plain("MENULINE", kMenuLine) + plain("ALTLINE", kAltLine);
  return extras;
}

constexpr TColor kBackdrop = 0x00C000;

class FormFrame : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    skin = std::make_unique<efir::test::DialogSkin>(Extras());
    ASSERT_TRUE(skin->manager->Active());
    backdrop = Made(-98, bsNone, 60, 60, 520, 400, kBackdrop);
    form = Made(0, bsSizeable, 100, 100, 400, 260, clWhite);
    form->SetCaption("Frame");
    provider = ProviderOfForm(form);
  }
  void TearDown() override {
    AnimationFrameShown = nullptr;
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->Free();
    skin.reset();
    UiTest::TearDown();
  }

  TForm* Made(intptr_t tag, TFormBorderStyle border, int x, int y, int w, int h, TColor color) {
    auto* f = efir::Construct<TForm>(nullptr);
    f->SetTag(tag);
    f->SetBorderStyle(border);
    f->SetBounds(x, y, w, h);
    f->SetColor(color);
    made.push_back(f);
    f->Show();
    SetForegroundWindow(f->Handle());
    efir::test::pumpFor(80);
    return f;
  }

  virtual efir::test::SkinExtras Extras() const { return FormFrameSkin(); }


  // The caption band between the text and the buttons, in window coordinates.
  POINT CaptionProbe() const { return {form->Width() / 2, GetSystemMetrics(SM_CYFRAME) + 3}; }

  std::unique_ptr<efir::test::DialogSkin> skin;
  std::vector<TForm*> made;
  TForm* backdrop = nullptr;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(FormFrame, FrameCaptionAndButtonsComeFromTheSkinAndTheCornersAreCut) {
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->HasBorder());
  EXPECT_FALSE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU) << "the system draws no buttons";
  const int w = form->Width(), h = form->Height(), frame = GetSystemMetrics(SM_CXFRAME);
  // Close, maximize, minimize from the right: BIRIGHT 3 and the frame, then 14 wide, 2 apart.
  const RECT close = provider->FormCaptionButtons().ButtonClose.Rect, max = provider->FormCaptionButtons().ButtonMax.Rect, min = provider->FormCaptionButtons().ButtonMin.Rect;
  EXPECT_EQ(close.right, w - 3 - frame);
  EXPECT_EQ(close.right - close.left, 14);
  EXPECT_EQ(max.right, close.left - 2);
  EXPECT_EQ(min.right, max.left - 2);
  EXPECT_EQ(close.top, (frame + GetSystemMetrics(SM_CYCAPTION) - 14) / 2 + 2) << "low pictures sit 2 lower";
  EXPECT_EQ(close.bottom - close.top, 14);

  form->Repaint();
  efir::test::pumpFor(80);
  for (const efir::test::Image& image : {efir::test::captureWindow(form->Handle()), efir::test::captureScreenOf(form->Handle())}) {
    EXPECT_EQ(image.at(1, h / 2), dlg::Rim) << "left band";
    EXPECT_EQ(image.at(w - 2, h / 2), dlg::Rim) << "right band";
    EXPECT_EQ(image.at(w / 2, h - 2), dlg::Rim) << "bottom band";
    EXPECT_EQ(image.at(w / 2, h / 2), dlg::Face) << "client";
    const POINT probe = CaptionProbe();
    EXPECT_EQ(image.at(probe.x, probe.y), dlg::TitleActive) << "caption band";
    for (const RECT& button : {close, max, min}) {
      const POINT c = efir::test::centre(button);
      EXPECT_EQ(image.at(c.x, c.y), dlg::Close[0]) << "button at " << button.left;
    }
  }
  const efir::test::Image screen = efir::test::captureScreenOf(form->Handle());
  EXPECT_EQ(screen.at(0, 0), kBackdrop) << "the top-left corner is cut away";
  EXPECT_EQ(screen.at(w - 1, h - 1), kBackdrop) << "the bottom-right corner is cut away";
  EXPECT_EQ(screen.at(2, h / 2), dlg::Rim);
  efir::test::saveScreenshot(form->Handle(), "form_frame_sizeable");
}

TEST_F(FormFrame, NewCaptionAndDeactivationKeepTheSkinnedCaption) {
  ASSERT_NE(provider, nullptr);
  const POINT probe = CaptionProbe();
  form->SetCaption("Another caption");
  efir::test::pumpFor(80);
  EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(probe.x, probe.y), dlg::TitleActive);
  // The text is written in the skin's ink.
  const efir::test::Image image = efir::test::captureScreenOf(form->Handle());
  int ink = 0;
  for (int x = 0; x < form->Width() / 2; ++x)
    for (int y = 0; y < GetSystemMetrics(SM_CYCAPTION); ++y) ink += image.at(x, y) == dlg::Ink;
  EXPECT_GT(ink, 10) << "the caption text is drawn";

  // Another window takes the activation without covering the form.
  TForm* other = Made(-98, bsNone, form->Left() + form->Width() + 20, form->Top(), 80, 80, clWhite);
  SetForegroundWindow(other->Handle());
  efir::test::pumpFor(80);
  EXPECT_FALSE(provider->IsFormActive());
  EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(probe.x, probe.y), dlg::TitleInactive);
  form->SetCaption("While inactive");
  efir::test::pumpFor(80);
  EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(probe.x, probe.y), dlg::TitleInactive);
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(80);
  EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(probe.x, probe.y), dlg::TitleActive);
}

// The frame image's pixels, row by row.
std::vector<uint8_t> FramePixels(const TBitmap& image) {
  const size_t bytes = static_cast<size_t>(image.Width()) * (image.PixelFormat() == pf32bit ? 4 : 3);
  std::vector<uint8_t> pixels;
  for (int y = 0; y < image.Height(); ++y) {
    const auto* row = static_cast<const uint8_t*>(image.ScanLine(y));
    pixels.insert(pixels.end(), row, row + bytes);
  }
  return pixels;
}

// An activation change repaints only the caption over the kept top of the frame image, and
// the picture comes out as a full build of the same state would make it.
TEST_F(FormFrame, AnActivationChangeRepaintsTheCaptionOverTheKeptImageAsAFullBuildDoes) {
  ASSERT_NE(provider, nullptr);
  provider->UserTitleButtons().Add();  // the buttons' strip is saved again from the new caption
  provider->RefreshNonClient();
  efir::test::pumpFor(50);
  ASSERT_NE(provider->FormTitleBar().KeptCaptionImage(), nullptr);
  const POINT probe = CaptionProbe();
  TForm* other = Made(-98, bsNone, form->Left() + form->Width() + 20, form->Top(), 80, 80, clWhite);
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(80);
  for (const bool active : {false, true}) {
    SCOPED_TRACE(active ? "activated again" : "deactivated");
    const int before = provider->FormTitleBar().TitleCacheRepaints();
    SetForegroundWindow(active ? form->Handle() : other->Handle());
    efir::test::pumpFor(80);
    ASSERT_EQ(provider->IsFormActive(), active);
    EXPECT_GE(provider->FormTitleBar().TitleCacheRepaints(), before + 1) << "the caption came from the kept image";
    EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(probe.x, probe.y),
              active ? dlg::TitleActive : dlg::TitleInactive);
    const std::vector<uint8_t> cached = FramePixels(*provider->FormSkinData()->CacheBitmap);
    TsSkinProviderTestAccess::SetTitleOutOfDate(*provider, true);
    provider->FormSkinData()->BackgroundChanged = true;
    const int repaints = provider->FormTitleBar().TitleCacheRepaints();
    provider->BuildFormFrameImage();
    EXPECT_EQ(provider->FormTitleBar().TitleCacheRepaints(), repaints) << "a rebuild of the title builds everything";
    EXPECT_TRUE(cached == FramePixels(*provider->FormSkinData()->CacheBitmap)) << "the same pixels as a full build";
  }
  // A new section for the form may draw another frame: the kept image goes with the old one.
  provider->FormSkinData()->SetSkinSection("DIALOG");
  EXPECT_EQ(provider->FormTitleBar().KeptCaptionImage(), nullptr);
  EXPECT_TRUE(provider->FormSkinData()->BackgroundChanged);
  provider->FormSkinData()->SetSkinSection("FORM");
  provider->BuildFormFrameImage();
  ASSERT_NE(provider->FormTitleBar().KeptCaptionImage(), nullptr) << "kept again at the next full build";
  SendMessageW(form->Handle(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(provider->FormTitleBar().KeptCaptionImage(), nullptr) << "the system's measures may have changed";
}

TEST_F(FormFrame, ADisabledFormShowsItsCaptionPaleUntilEnabledAgain) {
  ASSERT_NE(provider, nullptr);
  // Pixels of the skin's ink in the caption's left half, read from the screen.
  auto captionInk = [&] {
    const efir::test::Image image = efir::test::captureScreenOf(form->Handle());
    int ink = 0;
    for (int x = 0; x < form->Width() / 2; ++x)
      for (int y = 0; y < GetSystemMetrics(SM_CYCAPTION); ++y) ink += image.at(x, y) == dlg::Ink;
    return ink;
  };
  form->SetCaption("A disabled caption");
  efir::test::pumpFor(80);
  const int enabled = captionInk();
  ASSERT_GT(enabled, 10);
  form->SetEnabled(false);
  efir::test::pumpFor(80);
  EXPECT_LT(captionInk(), enabled / 4) << "the frame is painted again with the text pale";
  form->SetEnabled(true);
  efir::test::pumpFor(80);
  EXPECT_EQ(captionInk(), enabled);
}

TEST_F(FormFrame, TheWindowMenuOffersSizeOnlyToASizeableFormAndOtherPopupsAreMeasuredAgain) {
  TForm* fixed = Made(0, bsSingle, 120, 120, 300, 200, clWhite);
  ASSERT_NE(ProviderOfForm(fixed), nullptr);
  const struct {
    const char* name;
    TForm* form;
    bool sizeOffered;
  } cases[] = {{"sizeable", form, true}, {"single border", fixed, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = c.form->Handle();
    HMENU windowMenu = GetSystemMenu(wnd, FALSE);
    ASSERT_NE(windowMenu, nullptr);
    EnableMenuItem(windowMenu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED);
    SendMessageW(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(windowMenu), MAKELPARAM(0, TRUE));
    EXPECT_EQ((GetMenuState(windowMenu, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED) == 0, c.sizeOffered);
  }
  HMENU other = CreatePopupMenu();
  AppendMenuW(other, MF_STRING, 1, L"Item");
  PopupItemsMeasured = true;
  SendMessageW(fixed->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_FALSE(PopupItemsMeasured) << "another popup is measured afresh";
  DestroyMenu(other);
}

TEST_F(FormFrame, UserButtonsLieLeftOfTheSystemButtonsWithTheirGlyphsAndHints) {
  ASSERT_NE(provider, nullptr);
  constexpr TColor kGlyph = 0x20E0E0;
  TsTitleButton& pin = provider->UserTitleButtons().Add();
  EXPECT_EQ(pin.GetDisplayName(), "TsTitleButton");
  pin.Glyph.SetPixelFormat(pf24bit);
  pin.Glyph.SetSize(9, 9);
  RECT all{0, 0, 9, 9};
  pin.Glyph.Canvas().Brush().SetColor(kGlyph);
  pin.Glyph.Canvas().FillRect(all);
  SetPixel(pin.Glyph.Canvas().Handle(), 0, 8, 0xFF00FF);  // the bottom-left pixel is the key
  pin.Hint = "Pin the window";
  TsTitleButton& hidden = provider->UserTitleButtons().Add();
  hidden.SetVisible(false);
  TsTitleButton copy;
  copy.SetVisible(false);
  pin.AssignTo(copy);
  EXPECT_EQ(copy.Hint, pin.Hint);
  EXPECT_FALSE(copy.Visible()) << "Visible is not assigned";

  provider->RefreshNonClient();
  efir::test::pumpFor(50);
  // Without a TITLEBUTTON picture a user button is 21 wide, 8 left of the minimize button.
  EXPECT_EQ(pin.Data.Rect.right, provider->FormCaptionButtons().ButtonMin.Rect.left - 2 - 8);
  EXPECT_EQ(pin.Data.Rect.right - pin.Data.Rect.left, 21);
  EXPECT_EQ(pin.Data.HitCode, 1000);
  EXPECT_EQ(hidden.Data.HitCode, 0) << "an invisible button is not laid out";
  const efir::test::Image screen = efir::test::captureScreenOf(form->Handle());
  const int glyphLeft = pin.Data.Rect.left + (21 - 9) / 2, glyphTop = pin.Data.Rect.top + (14 - 9) / 2;
  EXPECT_EQ(screen.at(glyphLeft + 4, glyphTop + 4), kGlyph);
  EXPECT_EQ(screen.at(glyphLeft, glyphTop + 8), dlg::TitleActive) << "the key colour shows the caption";

  // A hint near the screen's right edge ends at the work area's edge.
  const RECT area = form->MonitorWorkArea();
  SetCursorPos(area.right - 5, area.top + 100);
  provider->FormCaptionButtons().ShowTitleButtonHint(pin);
  ASSERT_TRUE(pin.HintWindow);
  RECT hint;
  GetWindowRect(pin.HintWindow->Handle(), &hint);
  EXPECT_EQ(hint.right, area.right);
  EXPECT_TRUE(IsWindowVisible(pin.HintWindow->Handle()));
  provider->FormCaptionButtons().HideTitleButtonHint(pin);
  EXPECT_FALSE(pin.HintWindow);
}

TEST_F(FormFrame, AUserButtonIsHitPressedAndReleasedLikeTheSystemButtons) {
  ASSERT_NE(provider, nullptr);
  TsTitleButton& pin = provider->UserTitleButtons().Add();
  TsTitleButton& off = provider->UserTitleButtons().Add();
  off.Enabled = false;
  std::vector<std::string> events;
  pin.OnMouseDown = [&](TObject* sender, TMouseButton, TShiftState, int, int) {
    events.push_back(sender == &pin ? "down" : "down from another");
  };
  pin.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back("up"); };
  provider->RefreshNonClient();
  efir::test::pumpFor(50);
  RECT window;
  GetWindowRect(form->Handle(), &window);
  auto send = [&](UINT msg, WPARAM code, const RECT& at) {
    const POINT c{window.left + (at.left + at.right) / 2, window.top + (at.top + at.bottom) / 2};
    return SendMessageW(form->Handle(), msg, code, MAKELPARAM(c.x, c.y));
  };
  EXPECT_EQ(send(WM_NCHITTEST, 0, off.Data.Rect), HTCAPTION) << "a disabled user button is only caption";
  ASSERT_EQ(send(WM_NCHITTEST, 0, pin.Data.Rect), 1000);
  EXPECT_EQ(pin.Data.State, 1) << "hot under the mouse";
  send(WM_NCLBUTTONDOWN, 1000, pin.Data.Rect);
  EXPECT_EQ(pin.Data.State, 2);
  send(WM_NCLBUTTONUP, 1000, pin.Data.Rect);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(pin.Data.State, 0);
  EXPECT_EQ(provider->FormCaptionButtons().HotButton(), 0);
  EXPECT_TRUE(IsWindow(form->Handle())) << "a user button is no close button";

  // Another button pressed while the user button is hot takes its hot look and its hint.
  pin.Hint = "Pin";
  ASSERT_EQ(send(WM_NCHITTEST, 0, pin.Data.Rect), 1000);
  ASSERT_TRUE(pin.HintWindow);
  send(WM_NCLBUTTONDOWN, HTMINBUTTON, provider->FormCaptionButtons().ButtonMin.Rect);
  EXPECT_EQ(pin.Data.State, 0);
  EXPECT_FALSE(pin.HintWindow) << "the hint went with the hot look";
  send(WM_NCLBUTTONUP, HTCAPTION, {CaptionProbe().x, CaptionProbe().y, CaptionProbe().x, CaptionProbe().y});
}

// A skin change fades the form's new look in (not at time 0) and leaves the form visible
// with its frame painted again and its corners cut again, whatever the screen held before.
TEST_F(FormFrame, ASkinChangeFadesTheNewLookInAndRebuildsFrameAndRegion) {
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(skin->manager->AnimEffects.SkinChanging.Active);
  const int w = form->Width(), h = form->Height();
  struct Case {
    uint16_t time;
    size_t frames;
  };
  const Case cases[] = {{80, CrossFadeWeights(80).size()}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    skin->manager->AnimEffects.SkinChanging.Time = c.time;
    // No region and a black left band: only the unlock's rebuild puts these right.
    SetWindowRgn(form->Handle(), nullptr, TRUE);
    efir::test::pumpFor(50);
    TsSkinProviderTestAccess::SetRegionCut(*provider);
    HDC dc = GetWindowDC(form->Handle());
    RECT band{0, 0, 4, h};
    FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(form->Handle(), dc);
    efir::test::pumpFor(30);  // lets the band reach the display
    ASSERT_NE(efir::test::captureScreenOf(form->Handle()).at(1, h / 2), dlg::Rim);

    size_t frames = 0;
    AnimationFrameShown = [&](HWND overlay, int) {
      ++frames;
      EXPECT_TRUE(SkinChangeAnimating);
      EXPECT_TRUE(IsWindowVisible(overlay));
    };
    skin->manager->SetSkinName("Dialogs");
    AnimationFrameShown = nullptr;
    EXPECT_EQ(frames, c.frames);
    EXPECT_FALSE(SkinChangeAnimating);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(FindWindowW(nullptr, L"acOutputWindow"), nullptr);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(form->Handle(), region), ERROR) << "the region is cut again";
    DeleteObject(region);
    efir::test::pumpFor(80);
    const efir::test::Image screen = efir::test::captureScreenOf(form->Handle());
    EXPECT_EQ(screen.at(1, h / 2), dlg::Rim) << "left band painted again";
    EXPECT_EQ(screen.at(w / 2, h - 2), dlg::Rim) << "bottom band";
    EXPECT_EQ(screen.at(CaptionProbe().x, CaptionProbe().y), dlg::TitleActive) << "caption band";
    EXPECT_EQ(screen.at(w / 2, h / 2), dlg::Face) << "client";
    EXPECT_EQ(screen.at(0, 0), kBackdrop) << "the top-left corner is cut away";
  }
}

// Where the caption's ink lies in the caption row of a screen picture of the form.
struct InkSpan {
  int Left = INT_MAX, Right = -1;
};
InkSpan CaptionInk(const efir::test::Image& image, int rowTop, int rows, int left, int right) {
  InkSpan span;
  for (int y = rowTop; y < rowTop + rows; ++y)
    for (int x = left; x < right; ++x)
      if (image.at(x, y) == dlg::Ink) {
        span.Left = std::min(span.Left, x);
        span.Right = std::max(span.Right, x);
      }
  return span;
}

// Whether the pixel is the colour, the ink or a mix of the two, as the edges of smoothed
// letters are: one share of the ink in every channel, give or take the rounding.
bool ColourOrInk(COLORREF pixel, TColor colour) {
  const COLORREF from = static_cast<COLORREF>(colour), to = static_cast<COLORREF>(dlg::Ink);
  auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  int widest = 0;
  for (int shift : {8, 16})
    if (std::abs(channel(to, shift) - channel(from, shift)) > std::abs(channel(to, widest) - channel(from, widest)))
      widest = shift;
  const int span = channel(to, widest) - channel(from, widest);
  if (span == 0) return pixel == from;
  const double share = static_cast<double>(channel(pixel, widest) - channel(from, widest)) / span;
  if (share < 0 || share > 1) return false;
  for (int shift : {0, 8, 16}) {
    const double mixed = channel(from, shift) + share * (channel(to, shift) - channel(from, shift));
    if (std::abs(mixed - channel(pixel, shift)) > 3) return false;
  }
  return true;
}

// Pixels of the rectangle that are neither the colour nor the caption's ink (smoothed edges
// included): what else is drawn there.
int ForeignPixels(const efir::test::Image& image, const RECT& r, TColor colour) {
  int foreign = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) foreign += !ColourOrInk(image.at(x, y), colour);
  return foreign;
}

// The title's section, the caption's alignment, the icon and the menu line's section, changed
// on a shown form, are on the screen at once.
TEST_F(FormFrame, ChangedTitleAndMenuLinePropertiesShowAtOnce) {
  ASSERT_NE(provider, nullptr);
  auto screen = [&] {
    efir::test::pumpFor(80);
    return efir::test::captureScreenOf(form->Handle());
  };
  const POINT probe = CaptionProbe();
  provider->SetTitleSkin("ALTTITLE");
  EXPECT_EQ(screen().at(probe.x, probe.y), kAltTitle) << "the named title section";
  provider->SetTitleSkin("NOSUCHTITLE");
  EXPECT_EQ(screen().at(probe.x, probe.y), dlg::TitleActive) << "a name the skin lacks gives FORMTITLE";
  provider->SetTitleSkin("");

  // The text lies between the icon (which may hold the ink's colour too) and the buttons.
  ASSERT_TRUE(provider->FormTitleBar().TitleIconVisible());
  const RECT icon = provider->FormTitleBar().TitleIconRect();
  const int rowTop = GetSystemMetrics(SM_CYFRAME), rows = GetSystemMetrics(SM_CYCAPTION) - 2;
  const int right = provider->FormCaptionButtons().ButtonMin.Rect.left;
  const InkSpan left = CaptionInk(screen(), rowTop, rows, icon.right, right);
  ASSERT_LT(left.Left, form->Width() / 3) << "left-justified text";
  provider->SetCaptionAlignment(taRightJustify);
  EXPECT_EQ(provider->CaptionAlignment(), taRightJustify);
  const InkSpan atRight = CaptionInk(screen(), rowTop, rows, icon.right, right);
  EXPECT_GT(atRight.Left, form->Width() / 2) << "right-justified text";
  EXPECT_EQ(atRight.Right - atRight.Left, left.Right - left.Left) << "the same text";
  provider->SetCaptionAlignment(taLeftJustify);
  EXPECT_EQ(CaptionInk(screen(), rowTop, rows, icon.right, right).Left, left.Left);

  EXPECT_GT(ForeignPixels(screen(), icon, dlg::TitleActive), 0) << "the icon is drawn";
  provider->SetShowAppIcon(false);
  EXPECT_FALSE(provider->FormTitleBar().TitleIconVisible());
  EXPECT_LT(CaptionInk(screen(), rowTop, rows, 0, right).Left, left.Left) << "the text moves into the icon's place";
  EXPECT_EQ(ForeignPixels(screen(), icon, dlg::TitleActive), 0) << "no icon";
  provider->SetShowAppIcon(true);
  EXPECT_GT(ForeignPixels(screen(), icon, dlg::TitleActive), 0) << "the icon is back";

  auto* menu = new TMainMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("Файл");
  menu->Items()->Add(item);
  form->SetMenu(menu);
  provider->RefreshNonClient();
  RECT itemRect;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), 0, &itemRect));
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const POINT pastItem{itemRect.right + 20 - window.left, (itemRect.top + itemRect.bottom) / 2 - window.top};
  EXPECT_EQ(screen().at(pastItem.x, pastItem.y), kMenuLine);
  provider->SetMenuLineSkin("ALTLINE");
  EXPECT_EQ(screen().at(pastItem.x, pastItem.y), kAltLine) << "the named menu-line section";
  provider->SetMenuLineSkin("");
  EXPECT_EQ(screen().at(pastItem.x, pastItem.y), kMenuLine);
  form->SetMenu(nullptr);
}

// A glyph the program gives the caption's icon is drawn in the icon's place, in the place of the
// form's own icon, once the frame is drawn again.
TEST_F(FormFrame, ATitleIconGlyphTakesTheIconsPlace) {
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->FormTitleBar().TitleIconVisible());
  const RECT icon = provider->FormTitleBar().TitleIconRect();
  constexpr TColor kGlyph = 0x30B030;
  auto glyphPixels = [&] {
    efir::test::pumpFor(80);
    const efir::test::Image shown = efir::test::captureScreenOf(form->Handle());
    int count = 0;
    for (int y = icon.top; y < icon.bottom; ++y)
      for (int x = icon.left; x < icon.right; ++x) count += shown.at(x, y) == kGlyph;
    return count;
  };
  ASSERT_EQ(glyphPixels(), 0) << "the form's own icon";
  TBitmap& glyph = provider->TitleIcon().Glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  const RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(kGlyph);
  FillRect(glyph.Canvas().Handle(), &all, brush);
  DeleteObject(brush);
  provider->RefreshNonClient();
  EXPECT_GT(glyphPixels(), (icon.right - icon.left) * (icon.bottom - icon.top) / 2) << "the glyph in the icon's place";
}

// A tab in the caption is written as a tab stop, as everywhere the skin writes aligned text:
// the text after it stands well to the right of where it would stand without the tab.
TEST_F(FormFrame, ATabInTheCaptionIsWrittenAsATabStop) {
  ASSERT_NE(provider, nullptr);
  const int rowTop = GetSystemMetrics(SM_CYFRAME), rows = GetSystemMetrics(SM_CYCAPTION) - 2;
  const int from = provider->FormTitleBar().TitleIconRect().right, to = provider->FormCaptionButtons().ButtonMin.Rect.left;
  auto span = [&](const char* caption) {
    form->SetCaption(caption);
    efir::test::pumpFor(80);
    const InkSpan ink = CaptionInk(efir::test::captureScreenOf(form->Handle()), rowTop, rows, from, to);
    return ink.Right - ink.Left;
  };
  const int plain = span("AB"), tabbed = span("A\tB");
  ASSERT_GT(plain, 0) << "the caption is written";
  // A tab stop lies eight average characters on, "A" and "B" are two; unexpanded, the tab is
  // one glyph wide.
  EXPECT_GE(tabbed, 3 * plain) << plain << " wide without the tab, " << tabbed << " with it";
}

constexpr TColor kPlate = 0x20A0A0, kBar = 0xA02080, kAdded = 0x00E0E0, kGrip = 0x40C040;
constexpr int kGripSize = 6;

// The form frame's skin with a CAPTION plate under the caption text, a TITLEBAR strip under
// the title buttons and a size-grip picture.
class FrameExtras : public FormFrame {
 protected:
  efir::test::SkinExtras Extras() const override {
    efir::test::SkinExtras extras = FormFrameSkin();
    const std::string form = "[FORM]\r\n";
    extras.Sections.insert(extras.Sections.find(form) + form.size(), "TITLEBAR=!BAR.BMP!3!0!0!8!8!8!8\r\n");
    const std::string plate = efir::test::Hex(kPlate), ink = efir::test::Hex(dlg::Ink);
    extras.Sections += "[CAPTION]\r\nCOLOR=" + plate + "\r\nHOTCOLOR=" + plate + "\r\nFONTCOLOR=" + ink +
                       "\r\nHOTFONTCOLOR=" + ink + "\r\n";
    extras.Files.push_back({"BAR.BMP", efir::test::BmpBytes(72, 24, static_cast<uint32_t>(kBar))});
    extras.Global += "GRIPIMAGE=!GRIP.BMP!1!0!0\r\n";
    extras.Files.push_back({"GRIP.BMP", efir::test::BmpBytes(kGripSize, kGripSize, static_cast<uint32_t>(kGrip))});
    return extras;
  }
};

// The caption text lies on the CAPTION plate, the added title follows it in its own font, and
// the TITLEBAR strip lies under the title buttons, all on the screen.
TEST_F(FrameExtras, TheCaptionPlateTheAddedTitleAndTheTitleBarStripShow) {
  ASSERT_NE(provider, nullptr);
  auto screen = [&] {
    efir::test::pumpFor(80);
    return efir::test::captureScreenOf(form->Handle());
  };
  const int rowTop = GetSystemMetrics(SM_CYFRAME), rows = GetSystemMetrics(SM_CYCAPTION) - 2;
  const RECT icon = provider->FormTitleBar().TitleIconRect();
  const int buttons = provider->FormCaptionButtons().ButtonMin.Rect.left;
  efir::test::Image shown = screen();
  const InkSpan caption = CaptionInk(shown, rowTop, rows, icon.right, buttons);
  ASSERT_LT(caption.Left, caption.Right) << "the caption is written";
  const int middle = rowTop + rows / 2;
  EXPECT_EQ(shown.at(caption.Left - 2, middle), kPlate) << "the plate left of the text";
  EXPECT_EQ(shown.at(caption.Right + 2, middle), kPlate) << "the plate right of the text";
  EXPECT_EQ(shown.at(CaptionProbe().x, CaptionProbe().y), dlg::TitleActive) << "the band beyond the plate";
  EXPECT_EQ(shown.at(buttons - 4, middle), kBar) << "the strip left of the buttons";
  EXPECT_EQ(shown.at((provider->FormCaptionButtons().ButtonClose.Rect.left + provider->FormCaptionButtons().ButtonClose.Rect.right) / 2, middle),
            dlg::Close[0]) << "the buttons over the strip";

  // Pixels of the added title's colour in the caption row between two columns.
  auto added = [&](const efir::test::Image& image, int from, int to) {
    int count = 0;
    for (int y = rowTop; y < rowTop + rows; ++y)
      for (int x = from; x < to; ++x) count += image.at(x, y) == kAdded;
    return count;
  };
  EXPECT_EQ(added(shown, 0, form->Width()), 0);
  TFont font;
  font.SetColor(kAdded);
  provider->AddedTitle().SetFont(font);
  provider->AddedTitle().SetText("Плюс");
  shown = screen();
  EXPECT_GT(added(shown, caption.Right + 4, buttons), 0) << "the added title after the caption";
  EXPECT_EQ(added(shown, 0, caption.Right + 4), 0) << "nothing of it before";
  font.SetColor(clNone);
  provider->AddedTitle().SetFont(font);
  shown = screen();
  EXPECT_EQ(added(shown, 0, form->Width()), 0) << "a new font shows at once";
  EXPECT_GT(CaptionInk(shown, rowTop, rows, caption.Right + 4, buttons).Right, caption.Right + 4)
      << "without a colour of its own the title's ink";
  provider->AddedTitle().SetText("");
  EXPECT_EQ(CaptionInk(screen(), rowTop, rows, caption.Right + 4, buttons).Right, -1) << "gone";
}

// A sizable form asked for a grip shows the skin's picture in its bottom right corner, where
// the mouse sizes the form; maximized, or without a sizing frame, it has none.
TEST_F(FrameExtras, TheSizeGripShowsInTheCornerOfASizableForm) {
  ASSERT_NE(provider, nullptr);
  auto grip = [&] {
    provider->RefreshNonClient();
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    efir::test::pumpFor(80);
    RECT w;
    GetWindowRect(form->Handle(), &w);
    const int f = GetSystemMetrics(SM_CXFRAME);
    const POINT at{w.right - w.left - f - 1 - kGripSize / 2, w.bottom - w.top - f - 1 - kGripSize / 2};
    const bool shown = efir::test::captureScreenOf(form->Handle()).at(at.x, at.y) == kGrip;
    const LRESULT hit = SendMessageW(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(w.left + at.x, w.top + at.y));
    EXPECT_EQ(hit == HTBOTTOMRIGHT, shown) << "sizes where it shows";
    return shown;
  };
  EXPECT_FALSE(grip()) << "none asked for";
  provider->SetGripMode(gmRightBottom);
  EXPECT_TRUE(grip());
  form->SetWindowState(wsMaximized);
  efir::test::pumpFor(100);
  EXPECT_FALSE(grip()) << "maximized";
  form->SetWindowState(wsNormal);
  efir::test::pumpFor(100);
  EXPECT_TRUE(grip());
  form->SetBorderStyle(bsSingle);
  efir::test::pumpFor(100);
  EXPECT_FALSE(grip()) << "no sizing frame";
}

// The form's section with a top-to-bottom gradient and no frame picture: every row of the
// client its own colour.
class FrameGradient : public FormFrame {
 protected:
  efir::test::SkinExtras Extras() const override {
    efir::test::SkinExtras extras = FormFrameSkin();
    const std::string form = "[FORM]\r\n";
    const std::string gradient = std::to_string(0x200000) + ";" + std::to_string(0x20FFFF) + ";100;0;0";
    extras.Sections.insert(extras.Sections.find(form) + form.size(),
                           "GRADIENTPERCENT=100\r\nGRADIENTDATA=" + gradient +
                               "\r\nHOTGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=" + gradient + "\r\n");
    // The frame picture's face would cover the client.
    const std::string mask = "BORDERSMASK=!DLGFRAME.BMP!1!0!0!4!4!4!4\r\n";
    extras.Sections.erase(extras.Sections.find(mask), mask.size());
    return extras;
  }
};

// A form made taller stretches its gradient over the new height: the rows it had before show
// the new picture too, not only the rows the system uncovers (the form's window class does not
// ask the system to redraw it whole on a new size).
TEST_F(FrameGradient, AFormMadeTallerShowsItsGradientStretchedOverTheWholeClient) {
  ASSERT_NE(provider, nullptr);
  // Each probed row of the client on the screen holds the form's picture at its place; gives
  // the screen's colour at the middle row probed.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    BackgroundInfo info;
    SendSkinCommandToWindow(form->Handle(), SKC_GETBGINFO, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.Kind, BG_BITMAP);
    if (!info.Bitmap) return COLORREF(0);
    RECT client;
    GetClientRect(form->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    const efir::test::Image shown =
        efir::test::captureScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
    const int x = client.right / 2;
    for (int y : {2, 60, 120, static_cast<int>(client.bottom) - 3})
      EXPECT_EQ(shown.at(x, y), GetPixel(info.Bitmap->Canvas().Handle(), info.OffsetX + x, info.OffsetY + y))
          << "row " << y;
    return shown.at(x, 120);
  };
  const COLORREF before = check("as shown");
  form->SetBounds(form->Left(), form->Top(), form->Width(), form->Height() + 120);
  efir::test::pumpFor(120);
  EXPECT_NE(check("made taller"), before) << "the gradient is stretched: an old row changes";
}

TEST_F(FormFrame, RemovingTheSkinGivesTheSystemFrameBack) {
  ASSERT_NE(provider, nullptr);
  skin->manager->SetActive(false);
  efir::test::pumpFor(80);
  EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(form->Handle(), region), ERROR) << "no region";
  DeleteObject(region);
  EXPECT_NE(efir::test::captureScreenOf(form->Handle()).at(CaptionProbe().x, CaptionProbe().y), dlg::TitleActive);
}

}  // namespace
