/*
 * Tests the glow windows that AttachGlow builds around a target rectangle from a skin's glow
 * picture, and the alpha bitmap that TacGlowEffect paints from that picture. GlowWindows finds the
 * glow windows by class name and WindowRect reads where they were placed. Most tests build a
 * GlowSkin fixture, attach, check the window's bounds, styles, region or z-order, and then release
 * by id or with ReleaseAllGlows. This leaves no glow window for the next check to find.
 */
#include "skin/engine/manager/glow.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/glow_fixture.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// Only windows of the calling thread are enumerated, so a glow window made on another thread is
// not found. The LPARAM carries a pointer to the result vector into the non-capturing callback,
// and returning TRUE keeps the enumeration going over every window.
std::vector<HWND> GlowWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND wnd, LPARAM list) -> BOOL {
        // GetClassNameW cuts longer names to 63 characters, and the zero-filled buffer stays
        // terminated.
        wchar_t name[64] = {};
        GetClassNameW(wnd, name, 64);
        if (std::wstring_view(name) == GlowWindowClass) reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

RECT WindowRect(HWND wnd) {
  RECT r{};
  // If GetWindowRect fails, the zeroed rectangle is returned.
  GetWindowRect(wnd, &r);
  return r;
}

TEST(glow_Attach, WithoutTheGlowPictureNothingIsMade) {
  GlowSkin skin;
  // In the fixture's skin, "EDIT" with "GLOW" and "BUTTON" with "HALO" name no glow picture.
  // AttachGlow returns -1 for each and leaves no window behind.
  EXPECT_EQ(AttachGlow({10, 10, 50, 30}, {0, 0, 40, 20}, "EDIT", "GLOW", 0, 255, nullptr, &skin.Manager), -1);
  EXPECT_EQ(AttachGlow({10, 10, 50, 30}, {0, 0, 40, 20}, "BUTTON", "HALO", 0, 255, nullptr, &skin.Manager), -1);
  EXPECT_TRUE(GlowWindows().empty());
}

// A caller that names no manager means the default one: the glow comes from its skin.
TEST(glow_Attach, WithoutAManagerTheDefaultManagersSkinIsUsed) {
  GlowSkin skin;
  // A null manager argument only reaches the fixture's skin if the fixture's manager is the
  // default one.
  ASSERT_EQ(TsSkinManager::DefaultManager(), &skin.Manager);
  const int id = AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "BUTTON", "GLOW", 0, 255, nullptr, nullptr);
  ASSERT_GE(id, 0);
  const auto windows = GlowWindows();
  ASSERT_EQ(windows.size(), 1u);
  // The window is the target grown by the border width of 4 on every side: 100-4=96, 140+4=144,
  // 120+4=124.
  const RECT r = WindowRect(windows[0]), expected{96, 96, 144, 124};
  EXPECT_TRUE(EqualRect(&r, &expected)) << "the default skin's borders of 4";
  ReleaseGlow(id);
  EXPECT_EQ(AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "EDIT", "GLOW", 0, 255, nullptr, nullptr), -1)
      << "a section of the default skin without the picture";
  EXPECT_TRUE(GlowWindows().empty());
}

TEST(glow_Attach, WindowSurroundsTheTargetAndIsCutWhereTheTargetIsHidden) {
  GlowSkin skin;
  struct Case {
    const char* name;
    RECT clip;
    int margin;
    RECT expected;
  };
  // Target at (100, 100), 40 x 20; borders 4.
  const Case cases[] = {
      {"fully visible", {0, 0, 40, 20}, 0, {96, 96, 144, 124}},
      {"pulled in by the margin", {0, 0, 40, 20}, 1, {97, 97, 143, 123}},
      {"hidden 5 pixels on the left", {5, 0, 40, 20}, 1, {105, 97, 143, 123}},
      {"hidden 3 pixels at the bottom", {0, 0, 40, 17}, 0, {96, 96, 144, 117}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int id = AttachGlow({100, 100, 140, 120}, c.clip, "BUTTON", "GLOW", c.margin, 255, nullptr, &skin.Manager);
    ASSERT_GE(id, 0);
    const auto windows = GlowWindows();
    ASSERT_EQ(windows.size(), 1u);
    const RECT r = WindowRect(windows[0]);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    // Releasing each case's glow before the next case keeps exactly one window to find.
    ReleaseGlow(id);
    EXPECT_TRUE(GlowWindows().empty());
  }
}

// Border numbers and margins from a skin are taken as far as the screens reach: the window
// (and the picture painted for it) never grows past them, however large the numbers.
TEST(glow_Attach, TheWindowIsNeverLargerThanTheScreens) {
  GlowSkin skin;
  // The virtual screen spans every monitor.
  const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  const struct {
    const char* name;
    int border, margin;
  } cases[] = {
      {"large borders", 100000, 0},
      {"a margin pushing out", 4, -100000},
      {"borders past int's range together", INT_MAX / 2 + 1, 0},
      {"both at their extremes", INT_MAX, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TsMaskData& m = skin.Manager.Masks[0];
    m.WL = m.WT = m.WR = m.WB = c.border;
    const int id = AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "BUTTON", "GLOW", c.margin, 255, nullptr, &skin.Manager);
    ASSERT_GE(id, 0);
    // The loop covers every glow window found, so a case that makes no window passes without a
    // size check.
    for (HWND glow : GlowWindows()) {
      const RECT r = WindowRect(glow);
      EXPECT_LE(r.right - r.left, screenWidth);
      EXPECT_LE(r.bottom - r.top, screenHeight);
    }
    ReleaseGlow(id);
  }
}

TEST(glow_Window, NeverActiveLetsTheMouseThroughAndFollowsATopmostTarget) {
  GlowSkin skin;
  // The target is a visible topmost popup. The glow must show without taking the foreground, let
  // hit tests through, and carry WS_EX_TOPMOST so it can stay above such a target.
  HWND target = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 100, 100, 40, 20, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(target, nullptr);
  SetForegroundWindow(target);
  const HWND before = GetForegroundWindow();
  AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "BUTTON", "GLOW", 0, 255, target, &skin.Manager);
  const auto windows = GlowWindows();
  ASSERT_EQ(windows.size(), 1u);
  const HWND glow = windows[0];
  EXPECT_TRUE(IsWindowVisible(glow));
  // An unchanged foreground window shows that creating and showing the glow did not activate it.
  EXPECT_EQ(GetForegroundWindow(), before);
  const LONG_PTR exStyle = GetWindowLongPtrW(glow, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  // HTTRANSPARENT makes the system pass the mouse message on to the window beneath within the same
  // thread.
  EXPECT_EQ(SendMessageW(glow, WM_NCHITTEST, 0, MAKELPARAM(100, 100)), HTTRANSPARENT);
  ReleaseAllGlows();
  // ReleaseAllGlows destroys the window rather than only hiding it.
  EXPECT_FALSE(IsWindow(glow));
  DestroyWindow(target);
}

// The halo reaches over the target's edge, and its see-through middle lies over the target: the
// window takes only the pixels it shows, so that no display that cannot blend (it shows
// black there) ever covers the target's face. A picture seen everywhere takes its whole window.
TEST(glow_Window, TakesOnlyThePixelsItShowsAndLeavesTheTargetsMiddleUncovered) {
  GlowSkin skin;
  const RECT target{100, 100, 140, 120};
  const int whole = AttachGlow(target, {0, 0, 40, 20}, "BUTTON", "GLOW", 2, 255, nullptr, &skin.Manager);
  ASSERT_GE(whole, 0);
  ASSERT_EQ(GlowWindows().size(), 1u);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn returns ERROR when no region is set, so the window takes its whole rectangle.
  EXPECT_EQ(GetWindowRgn(GlowWindows()[0], region), ERROR) << "every pixel shows: no region";
  ReleaseGlow(whole);

  TsMaskData& m = skin.Manager.Masks[0];
  // Setting alpha to 0 on the block of pixels at (4..7, 4..7) makes the picture's middle
  // see-through, and the next window must get a complex region that leaves those pixels out.
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) Put(*m.Image, x, y, clBlue, 0);
  ASSERT_GE(AttachGlow(target, {0, 0, 40, 20}, "BUTTON", "GLOW", 2, 255, nullptr, &skin.Manager), 0);
  ASSERT_EQ(GlowWindows().size(), 1u);
  const HWND glow = GlowWindows()[0];
  const RECT placed = WindowRect(glow);
  ASSERT_EQ(GetWindowRgn(glow, region), COMPLEXREGION);
  // Region coordinates are relative to the window's top-left corner, so screen points are shifted
  // by the placed window's left and top.
  auto covers = [&](POINT screen) { return PtInRegion(region, screen.x - placed.left, screen.y - placed.top) != 0; };
  EXPECT_TRUE(covers({98, 98})) << "the halo round the target";
  // 101 is one pixel in from the target's left edge, inside the margin of 2. (103, 103) is three
  // pixels in from both edges, past the margin.
  EXPECT_TRUE(covers({101, 110})) << "over the target's edge, within the margin";
  EXPECT_FALSE(covers({120, 110})) << "the target's middle";
  EXPECT_FALSE(covers({103, 103}));
  DeleteObject(region);
}

// A halo lit on a window another window of the user's partly covers goes right over the lit
// window and under the user's, on the display too, which lays a window it has just made over
// every other one.
TEST(glow_Window, ComesUnderAWindowTheUserPutOverTheLitWindow) {
  GlowSkin skin;
  // Each painter fills the area with one solid colour and deletes its brush after every fill.
  auto paint = [](COLORREF colour) {
    return [colour](HDC dc, const RECT& area) {
      HBRUSH brush = CreateSolidBrush(colour);
      FillRect(dc, &area, brush);
      DeleteObject(brush);
    };
  };
  TestWindow lit(200, 120, paint(RGB(128, 128, 128)));
  // The lit window sits at (100, 100), 200 x 120. The user's window is placed after it with
  // HWND_TOP, so it lies above the lit window's upper-left part. SWP_NOACTIVATE leaves activation
  // as it was.
  SetWindowPos(lit.handle(), HWND_TOP, 100, 100, 200, 120, SWP_NOACTIVATE);
  TestWindow user(140, 80, paint(RGB(30, 60, 220)));
  SetWindowPos(user.handle(), HWND_TOP, 120, 80, 140, 80, SWP_NOACTIVATE);
  // Pumping messages lets both windows paint before the screen is captured as the reference.
  pumpFor(150);
  const RECT userRect = WindowRect(user.handle());
  const Image before = captureScreen(userRect);

  ASSERT_GE(AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "BUTTON", "GLOW", 2, 255, lit.handle(), &skin.Manager), 0);
  pumpFor(150);
  ASSERT_EQ(GlowWindows().size(), 1u);
  const HWND glow = GlowWindows()[0];
  RECT halo = WindowRect(glow), both{};
  ASSERT_TRUE(IntersectRect(&both, &halo, &userRect)) << "the halo reaches under the user's window";
  // GW_HWNDPREV gives the window just above, so these two checks prove the exact stacking: lit,
  // then glow, then user.
  EXPECT_EQ(GetWindow(lit.handle(), GW_HWNDPREV), glow) << "right over the lit window";
  EXPECT_EQ(GetWindow(glow, GW_HWNDPREV), user.handle());
  // No pixel changed inside the user's window, although the glow's rectangle overlaps it, so the
  // glow was never drawn over that window.
  EXPECT_EQ(differingPixels(before, captureScreen(userRect)), 0) << "the user's window stays whole";
  ReleaseAllGlows();
}

TEST(glow_Release, BadAndStaleIdsAreIgnored) {
  GlowSkin skin;
  const RECT rect{10, 10, 50, 30}, clip{0, 0, 40, 20};
  const int first = AttachGlow(rect, clip, "BUTTON", "GLOW", 0, 255, nullptr, &skin.Manager);
  ASSERT_GE(first, 0);
  // Neither -1 nor first+1000 names a glow, and releasing them must leave the existing one.
  // Releasing first twice shows that a second release of the same id does nothing.
  ReleaseGlow(-1);
  ReleaseGlow(first + 1000);
  EXPECT_EQ(GlowWindows().size(), 1u);
  ReleaseGlow(first);
  ReleaseGlow(first);
  EXPECT_TRUE(GlowWindows().empty());

  // An id kept from before ReleaseAllGlows must not take away a glow made after it.
  const int old = AttachGlow(rect, clip, "BUTTON", "GLOW", 0, 255, nullptr, &skin.Manager);
  ReleaseAllGlows();
  const int fresh = AttachGlow(rect, clip, "BUTTON", "GLOW", 0, 255, nullptr, &skin.Manager);
  // The fresh id differs from the kept one, so ReleaseGlow(old) finds nothing and the fresh glow
  // survives.
  EXPECT_NE(fresh, old);
  ReleaseGlow(old);
  EXPECT_EQ(GlowWindows().size(), 1u);
  ReleaseGlow(fresh);
  EXPECT_TRUE(GlowWindows().empty());
}

TEST(glow_Picture, PaintsTheGlowPictureOverATransparentBitmap) {
  GlowSkin skin;
  TacGlowEffect effect;
  effect.Manager = &skin.Manager;
  // Before GlowMask is set, the rebuild still yields a 32-bit 20 x 16 bitmap, all transparent
  // black.
  effect.RebuildAlphaImage(20, 16);
  TBitmap& image = *effect.AlphaImage;
  ASSERT_EQ(image.PixelFormat(), pf32bit);
  ASSERT_EQ(image.Width(), 20);
  EXPECT_EQ(At(image, 10, 8), 0);  // no picture: transparent black everywhere
  EXPECT_EQ(AlphaAt(image, 10, 8), 0);

  effect.GlowMask = 0;
  effect.RebuildAlphaImage(20, 16);
  TBitmap& glow = *effect.AlphaImage;
  // At 20 x 16 the fixture's picture shows red corners, a lime top side and a blue middle, fully
  // opaque at the corner.
  EXPECT_EQ(At(glow, 0, 0), clRed);
  EXPECT_EQ(At(glow, 19, 15), clRed);
  EXPECT_EQ(At(glow, 10, 1), clLime);
  EXPECT_EQ(At(glow, 10, 8), clBlue);
  EXPECT_EQ(AlphaAt(glow, 0, 0), 255);

  // The picture's own alpha comes along as it is: half-seen sides, an unseen centre.
  TsMaskData& m = skin.Manager.Masks[0];
  // Over the first 12 x 12 pixels, in bands of 4, side pixels that are not corners become lime at
  // alpha 96 and the centre becomes blue at alpha 0. Rebuilt at 20 x 16, those alphas appear
  // unchanged at the corner, the top side and the middle.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool sideX = x < 4 || x >= 8, sideY = y < 4 || y >= 8;
      if (sideX != sideY) Put(*m.Image, x, y, clLime, 96);
      if (!sideX && !sideY) Put(*m.Image, x, y, clBlue, 0);
    }
  effect.RebuildAlphaImage(20, 16);
  TBitmap& seen = *effect.AlphaImage;
  EXPECT_EQ(AlphaAt(seen, 0, 0), 255);
  EXPECT_EQ(AlphaAt(seen, 10, 1), 96);
  EXPECT_EQ(At(seen, 10, 1), clLime);
  EXPECT_EQ(AlphaAt(seen, 10, 8), 0);
}

}  // namespace
}  // namespace efir::test
