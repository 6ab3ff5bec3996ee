// The fading close button of a skinned message box: the alpha steps of a hot button and of its
// return to normal, read through the seam (the system here shows layered windows unblended),
// the pressed look at once, and no fade left once the box moves, hides or goes away.
#include "skin/forms/dialogs/title_button_glow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/timer.h"
#include "framework/graphics/bitmap.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/adapters/window_adapter.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// Puts the mouse beside the box, so that its buttons turn hot only when the test says so;
// the box's place on the screen.
RECT MouseBeside(HWND box) {
  RECT w;
  GetWindowRect(box, &w);
  SetCursorPos(w.right + 40, w.bottom + 40);
  pumpFor(50);
  return w;
}

RECT OnScreen(HWND box, const RECT& inWindow) {
  RECT w;
  GetWindowRect(box, &w);
  return {w.left + inWindow.left, w.top + inWindow.top, w.left + inWindow.right, w.top + inWindow.bottom};
}

int GlowWindowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM count) -> BOOL {
        wchar_t kind[32] = {};
        GetClassNameW(window, kind, 32);
        if (std::wstring(kind) == L"TacSBAnimationGlow") ++*reinterpret_cast<int*>(count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

TColor CentrePixel(const TBitmap& frame) {
  return GetPixel(const_cast<TBitmap&>(frame).Canvas().Handle(), frame.Width() / 2, frame.Height() / 2) & 0xFFFFFF;
}

class TitleButtonGlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(skin.manager->AllowGlowing()) << "layered windows exist, so title buttons fade";
    GlowSeam.FrameShown = [this](const TacSBAnimation&, int alpha) { alphas.push_back(alpha); };
  }
  void TearDown() override { GlowSeam = {}; }

  // Makes the close button hot with the cursor resting on it, as the user's mouse does.
  static TacDialogWnd* HotClose(HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    if (!dialog) return nullptr;
    const RECT r = OnScreen(box, dialog->ButtonClose.Rect);
    SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    pumpFor(50);
    dialog->SetHotButton(HTCLOSE, true);
    return dialog;
  }

  DialogSkin skin;
  std::vector<int> alphas;
};

TEST_F(TitleButtonGlow, AHotButtonFadesInByTwentyFiveStepsAndBackOutToZero) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = HotClose(box);
    ASSERT_NE(dialog, nullptr);
    TacSBAnimation* fade = dialog->ButtonClose.GlowTimer.get();
    ASSERT_NE(fade, nullptr);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    EXPECT_EQ(alphas, (std::vector<int>{25, 50, 75, 100, 125, 150, 175, 200, 225, 255}))
        << "lit fully; then it only watches the cursor";
    ASSERT_NE(fade->GlowWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(fade->GlowWindow));
    EXPECT_TRUE(GetWindowLongPtrW(fade->GlowWindow, GWL_EXSTYLE) & WS_EX_TRANSPARENT) << "clicks pass through";
    RECT shown;
    GetWindowRect(fade->GlowWindow, &shown);
    const RECT button = OnScreen(box, dialog->ButtonClose.Rect);
    EXPECT_TRUE(EqualRect(&shown, &button)) << "without a glow picture the button's own hot picture lies over it";
    ASSERT_NE(fade->Frame, nullptr);
    EXPECT_EQ(CentrePixel(*fade->Frame), dlg::Close[1]) << "the hot picture";

    alphas.clear();
    dialog->SetHotButton(0, true);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    EXPECT_EQ(alphas, (std::vector<int>{250, 225, 200, 175, 150, 125, 100, 75, 50, 25, 0}));
    EXPECT_EQ(fade->GlowWindow, nullptr) << "the window and picture go once faded out";
    EXPECT_EQ(fade->Frame, nullptr);
    EXPECT_FALSE(fade->Running());

    alphas.clear();
    dialog->PressButton(HTCLOSE);
    StepGlowAnimations();
    EXPECT_EQ(alphas, (std::vector<int>{255})) << "pressed shows at once, without steps";
    ASSERT_NE(fade->Frame, nullptr);
    EXPECT_EQ(CentrePixel(*fade->Frame), dlg::Close[2]) << "the pressed picture";
    dialog->SetHotButton(0, true);
  });
}

TEST_F(TitleButtonGlow, LeavingAFullyLitButtonTellsTheOwnerWhichFadesItOut) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = HotClose(box);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 11; ++i) StepGlowAnimations();
    RECT w;
    GetWindowRect(box, &w);
    SetCursorPos(w.left + w.right / 2 - w.left / 2, w.bottom - 5);
    alphas.clear();
    StepGlowAnimations();  // the held button notices the cursor is gone
    EXPECT_EQ(dialog->HotButton, 0) << "the owner heard WM_MOUSELEAVE";
    ASSERT_NE(dialog->ButtonClose.GlowTimer, nullptr);
    EXPECT_TRUE(dialog->ButtonClose.GlowTimer->Running()) << "fading out";
  });
}

// The user's window over half of the close button: the fade of the other half, a window that
// comes, goes under it on the display too, which lays a window it has just made over all others.
TEST_F(TitleButtonGlow, AFadeComesUnderAWindowTheUserPutOverTheButton) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    const RECT button = OnScreen(box, dialog->ButtonClose.Rect);
    const int middle = (button.left + button.right) / 2;
    TestWindow user(120, 60, [](HDC dc, const RECT& area) {
      HBRUSH brush = CreateSolidBrush(RGB(30, 60, 220));
      FillRect(dc, &area, brush);
      DeleteObject(brush);
    });
    SetWindowPos(user.handle(), HWND_TOP, middle, button.top - 20, 120, 60, SWP_NOACTIVATE);
    pumpFor(150);
    RECT userRect;
    GetWindowRect(user.handle(), &userRect);
    const Image before = captureScreen(userRect);

    SetCursorPos((button.left + middle) / 2, (button.top + button.bottom) / 2);
    pumpFor(50);
    dialog->SetHotButton(HTCLOSE, true);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    pumpFor(100);
    TacSBAnimation* fade = dialog->ButtonClose.GlowTimer.get();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->GlowWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(fade->GlowWindow));
    EXPECT_EQ(differingPixels(before, captureScreen(userRect)), 0) << "the user's window stays whole";
    // The cursor's move is taken off the queue here, and the fade ends, for the next test.
    MouseBeside(box);
    dialog->SetHotButton(0, true);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
  });
}

// A stay-on-top box first on the screen: the fade of its close button lies over it, as over a
// plain box.
TEST_F(TitleButtonGlow, AStayOnTopBoxsFadeLiesOverIt) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pumpFor(50);
    ASSERT_EQ(GetTopWindow(nullptr), box);
    TacDialogWnd* dialog = HotClose(box);
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    TacSBAnimation* fade = dialog->ButtonClose.GlowTimer.get();
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->GlowWindow, nullptr);
    EXPECT_TRUE(IsWindowVisible(fade->GlowWindow));
    HWND below = fade->GlowWindow;
    while (below && below != box) below = GetWindow(below, GW_HWNDNEXT);
    EXPECT_EQ(below, box) << "the fade over the box in the z-order";
    MouseBeside(box);
    dialog->SetHotButton(0, true);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
  });
}

// A move still waiting in the queue when the button turns hot: no fade starts, and no frame
// shows where the button no longer is.
TEST_F(TitleButtonGlow, AMoveWaitingInTheQueueEndsTheFadeBeforeItsFirstFrame) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    const RECT w = MouseBeside(box);
    PostMessageW(box, WM_MOVE, 0, MAKELPARAM(w.left, w.top));
    dialog->SetHotButton(HTCLOSE, true);
    EXPECT_TRUE(alphas.empty()) << "no frame shown";
    EXPECT_EQ(dialog->ButtonClose.GlowTimer, nullptr);
    EXPECT_EQ(GlowWindowsOfThisThread(), 0);
    dialog->SetHotButton(0, true);
  });
}

// A leave still waiting in the queue when the button turns hot waits for the program's own
// loop (the fade's start runs no message), and no fade starts meanwhile: then the button is
// normal again and no glow is left.
TEST_F(TitleButtonGlow, ALeaveWaitingInTheQueueLeavesNoGlowBehind) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    MouseBeside(box);
    alphas.clear();
    PostMessageW(box, WM_MOUSELEAVE, 0, 0);
    dialog->SetHotButton(HTCLOSE, true);
    EXPECT_EQ(dialog->HotButton, HTCLOSE) << "the leave has not run inside";
    EXPECT_TRUE(alphas.empty()) << "no frame lit over a button the mouse has left";
    pumpFor(50);
    EXPECT_EQ(dialog->HotButton, 0);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    EXPECT_EQ(GlowWindowsOfThisThread(), 0);
    EXPECT_EQ(dialog->ButtonClose.State, 0);
  });
}

// A timer of the program that is due when the button turns hot waits for the program's own
// loop: the fade's start handles only what waits for the box, and lights its first frame
// before anything else runs.
TEST_F(TitleButtonGlow, ATimerDueWhenTheButtonTurnsHotRunsAfterTheFirstFrame) {
  GlowSeam.ManualSteps = true;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    MouseBeside(box);
    int framesBeforeTheTick = -1;
    TTimer tick(nullptr);
    tick.SetInterval(1);
    tick.OnTimer = [&](TObject*) {
      tick.SetEnabled(false);
      framesBeforeTheTick = static_cast<int>(alphas.size());
    };
    tick.SetEnabled(true);
    Sleep(30);  // due
    dialog->SetHotButton(HTCLOSE, true);
    EXPECT_EQ(alphas, (std::vector<int>{25}));
    ASSERT_TRUE(pumpUntil([&] { return framesBeforeTheTick >= 0; }, 2000));
    EXPECT_EQ(framesBeforeTheTick, 1);
    dialog->SetHotButton(0, true);
  });
}

// Whatever ends the fade early, no animation, timer or glow window stays behind.
TEST_F(TitleButtonGlow, FadesStopWhenTheBoxMovesHidesOrGoes) {
  const struct {
    const char* Name;
    std::function<void(HWND)> Act;
  } endings[] = {
      {"move", [](HWND box) { SetWindowPos(box, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
      {"hide", [](HWND box) { ShowWindow(box, SW_HIDE); }},
      {"destroy", [](HWND box) { SendMessageW(box, WM_COMMAND, IDCANCEL, 0); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.Name);
    WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
      TacDialogWnd* dialog = HotClose(box);
      ASSERT_NE(dialog, nullptr);
      pumpFor(40);  // the real 12 ms timer runs
      ASSERT_EQ(LiveGlowAnimations(), 1);
      ASSERT_EQ(GlowWindowsOfThisThread(), 1);
      ending.Act(box);
      EXPECT_EQ(LiveGlowAnimations(), 0);
      EXPECT_EQ(GlowWindowsOfThisThread(), 0);
      if (IsWindow(box)) ShowWindow(box, SW_SHOW);
    });
    pumpFor(30);
    EXPECT_EQ(LiveGlowAnimations(), 0);
    EXPECT_EQ(GlowWindowsOfThisThread(), 0);
  }
}

// A skin's glow picture for the close button, with its margin: the hot button shows that
// picture, reaching the margin beyond the button's left and top, in place of its own.
TEST(TitleButtonGlowPicture, AGlowPictureWithAMarginLiesRoundTheButton) {
  constexpr TColor kGlow = 0x30D0F0;
  constexpr int kMargin = 5, kSide = 14 + 2 * kMargin;
  SkinExtras extras;
  extras.Global = "SICONCLOSEGLOW0=!GLOW.BMP!1!0!0\r\nBICONCLOSEGLOWMARGIN=" + std::to_string(kMargin) + "\r\n";
  extras.Files = {{"GLOW.BMP", BmpBytes(kSide, kSide, static_cast<uint32_t>(kGlow))}};
  DialogSkin skin(extras);
  GlowSeam.ManualSteps = true;
  struct SeamReset {
    ~SeamReset() { GlowSeam = {}; }
  } seamReset;
  WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    const RECT button = OnScreen(box, dialog->ButtonClose.Rect);
    SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    pumpFor(50);
    dialog->SetHotButton(HTCLOSE, true);
    TacSBAnimation* fade = dialog->ButtonClose.GlowTimer.get();
    ASSERT_NE(fade, nullptr);
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    ASSERT_NE(fade->GlowWindow, nullptr);
    RECT shown;
    GetWindowRect(fade->GlowWindow, &shown);
    EXPECT_EQ(shown.left, button.left - kMargin);
    EXPECT_EQ(shown.top, button.top - kMargin);
    EXPECT_EQ(shown.right - shown.left, kSide);
    EXPECT_EQ(shown.bottom - shown.top, kSide);
    ASSERT_NE(fade->Frame, nullptr);
    EXPECT_EQ(CentrePixel(*fade->Frame), kGlow) << "the glow picture, not the hot button";
    dialog->SetHotButton(0, true);
  });
}

// A user title button's fading picture carries its glyph, hot and pressed alike, as its
// painted look does: the glow window over the button shows the glyph on the screen.
TEST(TitleButtonGlowPicture, AUserButtonsFadeShowsItsGlyph) {
  constexpr TColor kGlyph = 0x20C060;
  constexpr int kGlyphSide = 10;
  DialogSkin skin(SkinExtras{"", "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nHOTCOLOR=" + Hex(dlg::Face) + "\r\n"});
  ASSERT_TRUE(skin.manager->AllowGlowing());
  GlowSeam.ManualSteps = true;
  struct SeamReset {
    ~SeamReset() { GlowSeam = {}; }
  } seamReset;
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetBounds(150, 150, 320, 200);
  form->Show();
  SetForegroundWindow(form->Handle());
  pumpFor(100);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  TsTitleButton& pin = provider->UserTitleButtons().Add();
  pin.Glyph.SetPixelFormat(pf24bit);
  pin.Glyph.SetSize(kGlyphSide, kGlyphSide);
  pin.Glyph.Canvas().Brush().SetColor(kGlyph);
  pin.Glyph.Canvas().FillRect({0, 0, kGlyphSide, kGlyphSide});
  SetPixel(pin.Glyph.Canvas().Handle(), 0, kGlyphSide - 1, RGB(255, 0, 255));  // the transparent colour
  provider->RefreshNonClient();
  pumpFor(50);
  const RECT button = OnScreen(form->Handle(), pin.Data.Rect);
  ASSERT_FALSE(IsRectEmpty(&button));
  const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  SetCursorPos(centre.x, centre.y);
  pumpFor(50);
  const struct {
    const char* State;
    void (*Make)(TsSkinProvider*);
  } states[] = {{"hot", [](TsSkinProvider* p) { p->FormCaptionButtons().SetHotButton(kUserButtonBase, true); }},
                {"pressed", [](TsSkinProvider* p) { p->FormCaptionButtons().PressButton(kUserButtonBase); }}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.State);
    state.Make(provider);
    TacSBAnimation* fade = pin.Data.GlowTimer.get();
    ASSERT_NE(fade, nullptr) << "the change fades";
    for (int i = 0; i < 12; ++i) StepGlowAnimations();
    ASSERT_NE(fade->GlowWindow, nullptr);
    pumpFor(50);
    EXPECT_EQ(captureScreen({centre.x, centre.y, centre.x + 1, centre.y + 1}).at(0, 0), static_cast<COLORREF>(kGlyph))
        << "the glyph over the button";
  }
  provider->FormCaptionButtons().SetHotButton(0, true);
  form->Free();
}

}  // namespace
}  // namespace efir::test
