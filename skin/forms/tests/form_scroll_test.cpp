// An auto-scrolling skinned form: its own window's scroll bars and the square between them
// come from the skin on the screen, a click on an arrow scrolls the form's controls, the
// provider still hears the skin commands the bars' adapter sees first, and without the skin
// the system's bars are back.
#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/scroll/scroll_paint.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/provider_test_access.h"
#include "skin/forms/tests/scroll_skin_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

namespace ss = scrollskin;

constexpr TColor kScrollForm = 0x5080A0, kShape = 0xC00000;

// An auto-scrolling form of that size shown in front, with a shape beyond its client both
// ways so that it has both bars; the shape.
TColourShape* ShowScrollingForm(TForm*& form, int width, int height) {
  form = efir::Construct<TForm>(nullptr);
  form->SetBounds(100, 100, width, height);
  auto* outside = efir::Place(new TColourShape(form, kShape), form, 400, 400, 10, 10);
  form->SetAutoScroll(true);
  form->Show();
  SetForegroundWindow(form->Handle());
  pumpFor(100);
  return outside;
}

class FormScroll : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(ss::WriteScrollSkin(ss::Section("FORM", kScrollForm, kScrollForm)));
    manager->SetSkinName("Scrolls");
    ASSERT_TRUE(manager->Active());
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 220, 160);
    shape = efir::Place(new TColourShape(form, kShape), form, 20, 40, 40, 30);
    efir::Place(new TColourShape(form, kShape), form, 400, 300, 10, 10);  // beyond the client both ways
    form->SetAutoScroll(true);
    form->Show();
    SetForegroundWindow(form->Handle());
    pumpFor(80);
    provider = ProviderOfForm(form);
    ASSERT_NE(provider, nullptr);
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    form->Free();
    manager->SetActive(false);
    manager.reset();
    UiTest::TearDown();
  }

  TacScrollWnd* Adapter() const { return dynamic_cast<TacScrollWnd*>(AdapterOfWindow(form->Handle())); }
  POINT ShapeOnScreen() const {
    POINT p{shape->Left(), shape->Top()};
    ClientToScreen(form->Handle(), &p);
    return p;
  }

  std::unique_ptr<TsSkinManager> manager;
  TForm* form = nullptr;
  TColourShape* shape = nullptr;
  TsSkinProvider* provider = nullptr;
};

TEST_F(FormScroll, ShowsSkinnedBarsAndTheGripSquareAndScrollsWithAClickOnAnArrow) {
  TacScrollWnd* adapter = Adapter();
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter, provider->ScrollBarsAdapter());
  ASSERT_TRUE(adapter->HorzBar->Visible && adapter->VertBar->Visible);
  const RECT vert = adapter->BarRect(*adapter->VertBar), horz = adapter->BarRect(*adapter->HorzBar);
  const int arrow = PlainArrowLength(*adapter->VertBar);
  const RECT corner{horz.right, horz.top, vert.right, horz.bottom};

  RECT window;
  GetWindowRect(form->Handle(), &window);
  const Image screen = captureScreen(window);
  saveScreenshot(form->Handle(), "skinned_form_scroll_bars");
  auto at = [&](int x, int y) { return screen.at(x - window.left, y - window.top); };
  EXPECT_EQ(at(vert.left, vert.top), ss::Rim[0]) << "the vertical bar's first arrow";
  EXPECT_EQ(at((vert.left + vert.right) / 2, vert.bottom - 1 - arrow / 2), ss::Glyph[0]) << "its second arrow";
  EXPECT_EQ(at(horz.left, horz.top), ss::Rim[0]) << "the horizontal bar's first arrow";
  EXPECT_EQ(at(corner.right - 1, corner.bottom - 1), ss::Grip) << "the grip in the square between them";
  EXPECT_EQ(at(window.left + 5, window.top + 5), kScrollForm) << "the form's skinned background";

  // The square answers as the size grip, from the bars' adapter and from the provider's own test.
  EXPECT_EQ(SendMessageW(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(corner.right - 2, corner.bottom - 2)), HTBOTTOMRIGHT);
  const POINT inFrame = provider->FormCaptionButtons().ScreenToFrame({corner.right - 2, corner.bottom - 2});
  EXPECT_TRUE(TsSkinProviderTestAccess::InScrollCorner(*provider, inFrame));
  const POINT onBar = provider->FormCaptionButtons().ScreenToFrame(efir::test::centre(vert));
  EXPECT_FALSE(TsSkinProviderTestAccess::InScrollCorner(*provider, onBar));

  // A real click on the down arrow moves the form's controls one step up, on the screen too.
  const POINT before = ShapeOnScreen();
  const POINT onArrow{(vert.left + vert.right) / 2, vert.bottom - arrow / 2};
  dragMouse(onArrow, onArrow, 1);
  ASSERT_TRUE(pumpUntil([&] { return ShapeOnScreen().y < before.y; }, 2000));
  pumpFor(50);
  const POINT after = ShapeOnScreen();
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(GetScrollPos(form->Handle(), SB_VERT), before.y - after.y);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const Image moved = captureScreen({after.x, after.y - 2, after.x + 40, after.y + 30});
  EXPECT_EQ(moved.at(5, 2), kShape) << "the shape drawn where it moved";
  EXPECT_EQ(moved.at(5, 0), kScrollForm) << "the form above it";
  EXPECT_EQ(ScrollState.PressedPart, spNone) << "the press ended with the release";
  EXPECT_TRUE(shown.empty());
}

// A printed form (as the show and skin-change animations take it) holds its skinned bars and
// grip square as the screen shows them.
TEST_F(FormScroll, APrintHoldsTheBarsAsTheScreenShowsThem) {
  TacScrollWnd* adapter = Adapter();
  ASSERT_NE(adapter, nullptr);
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const Image screen = captureScreen(window);
  TBitmap printed(form->Width(), form->Height(), pf24bit);
  SendMessageW(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas().Handle()),
               PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  const RECT vert = adapter->BarRect(*adapter->VertBar), horz = adapter->BarRect(*adapter->HorzBar);
  for (POINT p : {POINT{vert.left, vert.top}, efir::test::centre(vert), POINT{horz.left, horz.top}, efir::test::centre(horz),
                  POINT{vert.right - 1, horz.bottom - 1}}) {
    const int x = p.x - window.left, y = p.y - window.top;
    EXPECT_EQ(GetPixel(printed.Canvas().Handle(), x, y), screen.at(x, y)) << x << "," << y;
  }
  EXPECT_EQ(GetPixel(printed.Canvas().Handle(), vert.left - window.left, vert.top - window.top), ss::Rim[0]);
  EXPECT_EQ(GetPixel(printed.Canvas().Handle(), 5, 5), kScrollForm) << "the form's skinned background";
}

TEST_F(FormScroll, TheProviderHearsTheCommandsTheBarsSeeFirst) {
  ASSERT_NE(Adapter(), nullptr);
  // The refresh reaches the provider, which gives the form its skin colour again.
  form->SetColor(clRed);
  SendSkinCommandToWindow(form->Handle(), SKC_REFRESH, reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_NE(form->Color(), clRed) << "the provider refreshed the form";
  EXPECT_EQ(Adapter(), provider->ScrollBarsAdapter()) << "the refresh keeps the adapter";
  // The provider answers whether the form is updating: not while an animated show runs.
  provider->FormSkinData()->Updating = true;
  TsSkinProviderTestAccess::SetShowAnimating(*provider, true);
  EXPECT_EQ(SendSkinCommandToWindow(form->Handle(), SKC_ISUPDATING, 0), 0);
  TsSkinProviderTestAccess::SetShowAnimating(*provider, false);
  provider->FormSkinData()->Updating = false;
}

TEST_F(FormScroll, WithoutTheSkinTheSystemsBarsComeBackAndStillScroll) {
  ASSERT_NE(Adapter(), nullptr);
  // Removal through the form's window: the adapter in front hands it on and is freed by it.
  SendSkinCommandToWindow(form->Handle(), SKC_REMOVESKIN, reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_EQ(Adapter(), nullptr);
  EXPECT_EQ(provider->ScrollBarsAdapter(), nullptr);
  manager->SetActive(false);
  pumpFor(50);
  EXPECT_EQ(Adapter(), nullptr);

  SCROLLBARINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetScrollBarInfo(form->Handle(), OBJID_VSCROLL, &info));
  EXPECT_FALSE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "the system's vertical bar shows";
  const RECT vert = info.rcScrollBar;
  EXPECT_GT(vert.right - vert.left, 0);
  RECT client;
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 220 - (vert.right - vert.left)) << "the system's bar takes its room";
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const Image screen = captureScreen(vert);
  const int h = vert.bottom - vert.top, w = vert.right - vert.left;
  for (auto [x, y] : {std::pair{0, 0}, {w / 2, h / 2}, {w / 2, 4}, {1, h - 2}})
    for (TColor skinned : {ss::Rim[0], ss::Arrow, ss::Thumb, ss::Track1, ss::Track2})
      EXPECT_NE(screen.at(x, y), skinned) << "no skinned part at " << x << "," << y;

  const POINT before = ShapeOnScreen();
  const POINT onArrow{(vert.left + vert.right) / 2, vert.bottom - w / 2};
  dragMouse(onArrow, onArrow, 1);
  EXPECT_TRUE(pumpUntil([&] { return ShapeOnScreen().y < before.y; }, 2000)) << "the system's bar scrolls the form";
  EXPECT_TRUE(shown.empty());
}

// A framed auto-scrolling form over a top-to-bottom gradient, with and without the extended
// border round it: every row of its picture differs, so a picture read at the wrong place
// shows.
class FramedFormPicture : public UiTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SkinExtras extras;
    const std::string gradient = std::to_string(0x200000) + ";" + std::to_string(0x20FFFF) + ";100;0;0";
    extras.Sections = "[FORM]\r\nCOLOR=" + Hex(kScrollForm) + "\r\nHOTCOLOR=" + Hex(kScrollForm) +
                      "\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=" + gradient +
                      "\r\nHOTGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=" + gradient +
                      "\r\nBORDERSMASK=!DLGFRAME.BMP!1!0!0!4!4!4!4\r\n";
    skin = std::make_unique<DialogSkin>(extras);
    skin->manager->SetExtendedBorders(GetParam());
    ShowScrollingForm(form, 260, 240);
    provider = ProviderOfForm(form);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->BorderWindow() != nullptr, GetParam());
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(50);
  }
  void TearDown() override {
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }
  static COLORREF PictureAt(TBitmap* picture, int x, int y) { return GetPixel(picture->Canvas().Handle(), x, y); }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
};

// A child asking the form what lies behind it is answered by the form's provider, past the
// bars' adapter: the form's picture, with the client area's place in it.
TEST_P(FramedFormPicture, AChildAskingTheFormForItsBackgroundGetsTheClientsPlaceInThePicture) {
  BackgroundInfo info;
  SendSkinCommandToWindow(form->Handle(), SKC_GETBGINFO, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(info.Kind, BG_BITMAP);
  ASSERT_NE(info.Bitmap, nullptr);
  EXPECT_GT(info.OffsetY, 10) << "below the title";
  RECT client;
  GetClientRect(form->Handle(), &client);
  POINT origin{0, 0};
  ClientToScreen(form->Handle(), &origin);
  const Image shown = captureScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
  for (POINT p : {POINT{1, 1}, POINT{2, client.bottom / 2}, POINT{client.right / 2, client.bottom - 2}})
    EXPECT_EQ(shown.at(p.x, p.y), PictureAt(info.Bitmap, info.OffsetX + p.x, info.OffsetY + p.y))
        << p.x << "," << p.y;
}

// What the form's own bars lie over is the form's picture at their place: beside each bar the
// picture holds what the screen shows there.
TEST_P(FramedFormPicture, TheFormsBarsLieOverThePictureAtTheirPlace) {
  auto* adapter = dynamic_cast<TacScrollWnd*>(AdapterOfWindow(form->Handle()));
  ASSERT_NE(adapter, nullptr);
  ASSERT_TRUE(adapter->HorzBar->Visible && adapter->VertBar->Visible);
  const CacheSourceInfo behind = adapter->BarBackground();
  ASSERT_EQ(behind.Bitmap, provider->FormSkinData()->CacheBitmap.get()) << "the form's picture";
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const Image shown = captureScreen(window);
  const RECT vert = adapter->BarRect(*adapter->VertBar), horz = adapter->BarRect(*adapter->HorzBar);
  for (POINT p : {POINT{vert.left - 2, (vert.top + vert.bottom) / 2}, POINT{(horz.left + horz.right) / 2, horz.top - 2},
                  POINT{vert.left - 2, vert.top + 1}}) {
    const int x = p.x - window.left, y = p.y - window.top;
    EXPECT_EQ(shown.at(x, y), PictureAt(behind.Bitmap, behind.X + x, behind.Y + y)) << x << "," << y;
  }
}

// Bars painted while the form's background is marked changed leave the form's picture to
// its provider: a form owned by another (as every form but the main one is) keeps its title
// and frame in it.
TEST_P(FramedFormPicture, TheBarsLeaveTheFormsPictureToItsProvider) {
  auto* owner = efir::Construct<TForm>(nullptr);
  owner->SetBounds(20, 20, 80, 60);
  owner->Show();
  // Owned, and a popup as a dialog form is: its owner is what the system calls its parent.
  SetWindowLongPtrW(form->Handle(), GWL_STYLE, GetWindowLongPtrW(form->Handle(), GWL_STYLE) | WS_POPUP);
  SetWindowLongPtrW(form->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->Handle()));
  ASSERT_EQ(GetParent(form->Handle()), owner->Handle());
  auto* adapter = dynamic_cast<TacScrollWnd*>(AdapterOfWindow(form->Handle()));
  ASSERT_NE(adapter, nullptr);
  TBitmap* picture = provider->FormSkinData()->CacheBitmap.get();
  ASSERT_NE(picture, nullptr);
  const SIZE size{picture->Width(), picture->Height()};
  auto samples = [&] {
    std::vector<COLORREF> found;
    for (int y = 1; y < size.cy; y += size.cy / 12)
      for (int x = 1; x < size.cx; x += size.cx / 6) found.push_back(PictureAt(picture, x, y));
    return found;
  };
  const std::vector<COLORREF> before = samples();

  provider->FormSkinData()->BackgroundChanged = true;
  adapter->RefreshScrollBars(true);
  picture = provider->FormSkinData()->CacheBitmap.get();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Width(), size.cx);
  EXPECT_EQ(picture->Height(), size.cy);
  EXPECT_EQ(samples(), before) << "the title and frame are still in the picture";
  SetWindowLongPtrW(form->Handle(), GWLP_HWNDPARENT, 0);
  owner->Free();
}

// A printed form (as the show and skin-change animations take it) holds its frame and what the
// form paints now at the client's place, not what its picture kept from its last build.
TEST_P(FramedFormPicture, APrintHoldsTheFrameAndWhatTheFormPaintsNow) {
  TColor square = clRed;
  form->OnPaint = [&](TObject*) {
    form->Canvas().Brush().SetColor(square);
    const RECT r{10, 10, 50, 50};
    form->Canvas().FillRect(r);
  };
  provider->FormSkinData()->BackgroundChanged = true;
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(50);
  square = clBlue;
  TBitmap* picture = provider->FormSkinData()->CacheBitmap.get();
  ASSERT_NE(picture, nullptr);
  TBitmap printed(picture->Width(), picture->Height(), pf24bit);
  SendMessageW(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed.Canvas().Handle()),
               PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  const int x = provider->FormFrame().ClientOffsetX(), y = provider->FormFrame().ClientOffsetY();
  EXPECT_EQ(PictureAt(&printed, x + 30, y + 30), static_cast<COLORREF>(clBlue)) << "the square as painted now";
  EXPECT_EQ(PictureAt(&printed, x + 5, y + 30), PictureAt(picture, x + 5, y + 30)) << "the skin beside it";
  const POINT window = provider->FormFrame().WindowInFrame();
  EXPECT_EQ(PictureAt(&printed, window.x + 1, window.y + 1), PictureAt(picture, window.x + 1, window.y + 1))
      << "the frame";
  form->OnPaint = nullptr;
}

INSTANTIATE_TEST_SUITE_P(PlainAndExtendedBorder, FramedFormPicture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Extended" : "Plain"; });

// A sizeable captioned auto-scrolling form on a skin with both a frame and scroll-bar parts,
// with and without the extended border round it, shown as a program shows it: nothing redraws
// its frame behind its back.
class BorderedFormBars : public UiTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SkinExtras extras;
    extras.Global = ss::GripImageLine();
    ss::AddScrollParts(extras.Files, extras.Sections);
    extras.Sections += ss::Section("FORM", kScrollForm, kScrollForm);
    skin = std::make_unique<DialogSkin>(extras);
    skin->manager->SetExtendedBorders(GetParam());
    outside = ShowScrollingForm(form, 280, 240);
    provider = ProviderOfForm(form);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->BorderWindow() != nullptr, GetParam());
    adapter = dynamic_cast<TacScrollWnd*>(AdapterOfWindow(form->Handle()));
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->HorzBar->Visible && adapter->VertBar->Visible);
  }
  void TearDown() override {
    if (GetCapture()) ReleaseCapture();
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }

  // The share of the bar's pixels on the screen that are the skin's bar colours.
  double SkinnedShare(const TacScrollBar& bar) const {
    const RECT r = adapter->BarRect(bar);
    const Image pixels = captureScreen(r);
    int skinned = 0;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) skinned += ss::BarColour(static_cast<TColor>(pixels.at(x, y)));
    const int all = pixels.width * pixels.height;
    return all ? static_cast<double>(skinned) / all : 0;
  }
  void ExpectSkinnedBars(const char* when) {
    EXPECT_GT(SkinnedShare(*adapter->VertBar), 0.9) << "the vertical bar " << when;
    EXPECT_GT(SkinnedShare(*adapter->HorzBar), 0.9) << "the horizontal bar " << when;
  }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TColourShape* outside = nullptr;
  TsSkinProvider* provider = nullptr;
  TacScrollWnd* adapter = nullptr;
};

// The form's own bars show the skin's look from the start and after every change of their
// range or position, not the system's bars drawn over them.
TEST_P(BorderedFormBars, TheFormsOwnBarsStaySkinnedAfterShowARangeChangeAndAClick) {
  ExpectSkinnedBars("right after the show");
  saveScreenshot(form->Handle(), GetParam() ? "bordered_bars_after_show_extended" : "bordered_bars_after_show_plain");

  // The program moves a control further out: the range grows.
  const int before = GetScrollPos(form->Handle(), SB_VERT);
  SCROLLINFO grown{sizeof grown, SIF_RANGE};
  GetScrollInfo(form->Handle(), SB_VERT, &grown);
  const int oldMax = grown.nMax;
  outside->SetBounds(outside->Left() + 200, outside->Top() + 200, outside->Width(), outside->Height());
  form->UpdateScrollRange();
  pumpFor(80);
  GetScrollInfo(form->Handle(), SB_VERT, &grown);
  ASSERT_GT(grown.nMax, oldMax);
  ExpectSkinnedBars("after the range grew");

  // A real click on the down arrow scrolls the form one step.
  const RECT vert = adapter->BarRect(*adapter->VertBar);
  const int arrow = PlainArrowLength(*adapter->VertBar);
  const POINT onArrow{(vert.left + vert.right) / 2, vert.bottom - arrow / 2};
  dragMouse(onArrow, onArrow, 1);
  ASSERT_TRUE(pumpUntil([&] { return GetScrollPos(form->Handle(), SB_VERT) > before; }, 2000));
  pumpFor(80);
  ExpectSkinnedBars("after a click on an arrow");
  EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(PlainAndExtendedBorder, BorderedFormBars, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Extended" : "Plain"; });

}  // namespace
}  // namespace efir::test
