// The windows the skin lays over a form (a control's halo, a title button's fade, the overlay of
// a skin change's fade-in) with a window of ours or another program's window lying partly over
// what they light: that window stays whole on the screen, over them in the z-order and under
// the mouse, and is never moved (not one position message) to get there.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/glow_fixture.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/other_program.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::laid_over {
namespace {

bool Above(HWND upper, HWND lower) {
  for (HWND w = lower; w; w = GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

// The window lying over the lit part: one of this program's, whose position messages are
// counted, or another program's, which only its process could count.
class Cover {
 public:
  // `onTop`: it stays on top.
  Cover(bool otherProgram, RECT at, bool onTop = false) {
    if (otherProgram) {
      other_ = std::make_unique<OtherProgramsWindow>(at);
      other_->PutAt(at, onTop ? HWND_TOPMOST : HWND_NOTOPMOST);
      window_ = other_->window();
    } else {
      window_ = SolidPopup(nullptr, RGB(30, 60, 220), at, false);
      if (onTop) SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      SetWindowSubclass(window_, Count, 0, reinterpret_cast<DWORD_PTR>(&moves_));
    }
    pumpFor(200);
  }
  ~Cover() {
    if (other_) return;
    RemoveWindowSubclass(window_, Count, 0);
    DestroyWindow(window_);
  }
  Cover(const Cover&) = delete;
  Cover& operator=(const Cover&) = delete;

  HWND window() const { return window_; }
  int Moves() const { return moves_; }
  void StartCounting() { moves_ = 0; }
  const char* What() const { return other_ ? "another program's window" : "a window of ours"; }

 private:
  static LRESULT CALLBACK Count(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR moves) {
    if (msg == WM_WINDOWPOSCHANGING) ++*reinterpret_cast<int*>(moves);
    return DefSubclassProc(wnd, msg, wParam, lParam);
  }

  std::unique_ptr<OtherProgramsWindow> other_;
  HWND window_ = nullptr;
  int moves_ = 0;
};

// What the cover shows on the screen now, against its picture before the skin's window came.
struct CoverOnScreen {
  explicit CoverOnScreen(const Cover& cover) : cover(cover), area(screenRectOf(cover.window())), before(captureScreen(area)) {}
  int Differing() const { return differingPixels(before, captureScreen(area)); }
  const Cover& cover;
  RECT area;
  Image before;
};

// The z-order and the mouse where the skin's window `laid` lies under the cover: the cover over
// it, and the cover answering at `shared`, a point of both.
void ExpectCoverFirst(const Cover& cover, HWND laid, POINT shared) {
  EXPECT_TRUE(Above(cover.window(), laid)) << "the cover over the skin's window in the z-order";
  EXPECT_EQ(GetAncestor(WindowFromPoint(shared), GA_ROOT), cover.window()) << "the cover under the mouse";
}

HWND GlowWindow() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND wnd, LPARAM out) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(wnd, name, 64);
        if (std::wstring_view(name) != GlowWindowClass) return TRUE;
        *reinterpret_cast<HWND*>(out) = wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A halo lit round a control of a form under the mouse, its right part under the cover.
TEST(LaidOver, AHaloLeavesAWindowOverItsControlWholeAndUnmoved) {
  for (const bool otherProgram : {false, true}) {
    GlowSkin skin;
    HWND form = SolidPopup(nullptr, RGB(128, 128, 128), {100, 100, 400, 300}, false);
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 40, 40, 140, 60, form, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    const RECT lit = screenRectOf(control);
    Cover cover(otherProgram, {lit.left + 100, lit.top - 30, lit.left + 260, lit.top + 90});
    SCOPED_TRACE(cover.What());
    moveMouse({lit.left + 30, lit.top + 30});
    pumpFor(100);
    const CoverOnScreen screen(cover);
    cover.StartCounting();

    ASSERT_GE(AttachGlow(lit, {0, 0, 140, 60}, "BUTTON", "GLOW", 2, 255, control, &skin.Manager), 0);
    pumpFor(200);

    const HWND halo = GlowWindow();
    ASSERT_NE(halo, nullptr);
    EXPECT_TRUE(IsWindowVisible(halo));
    EXPECT_EQ(GetWindow(form, GW_HWNDPREV), halo) << "right over the form";
    ExpectCoverFirst(cover, halo, {lit.right, lit.top + 30});
    EXPECT_EQ(cover.Moves(), 0) << "position messages the cover got";
    EXPECT_EQ(screen.Differing(), 0) << "the cover's pixels that changed";
    ReleaseAllGlows();
    DestroyWindow(form);
    pumpFor(50);
  }
}

// A message box's close button turning hot under the mouse, its right half under the cover (one
// that stays on top).
TEST(LaidOver, ATitleButtonsFadeLeavesAWindowOverTheButtonWholeAndUnmoved) {
  for (const bool otherProgram : {false, true}) {
    DialogSkin skin;
    ASSERT_TRUE(skin.manager->AllowGlowing());
    GlowSeam.ManualSteps = true;
    WithMessageBox(L"Текст", MB_OKCANCEL, [&](HWND box) {
      TacDialogWnd* dialog = DialogAdapterOf(box);
      ASSERT_NE(dialog, nullptr);
      const RECT w = screenRectOf(box), b = dialog->ButtonClose.Rect;
      const RECT button{w.left + b.left, w.top + b.top, w.left + b.right, w.top + b.bottom};
      const int middle = (button.left + button.right) / 2;
      // Stays on top: a plain window over the box may find the box lifted over it by this
      // display when the button repaints hot, which is not the fade's doing.
      Cover cover(otherProgram, {middle, button.top - 20, middle + 120, button.bottom + 30}, true);
      SCOPED_TRACE(cover.What());
      const CoverOnScreen screen(cover);
      cover.StartCounting();

      moveMouse({(button.left + middle) / 2, (button.top + button.bottom) / 2});
      pumpFor(50);
      if (!dialog->ButtonClose.GlowTimer) dialog->SetHotButton(HTCLOSE, true);
      for (int i = 0; i < 12; ++i) StepGlowAnimations();
      pumpFor(200);

      TacSBAnimation* fade = dialog->ButtonClose.GlowTimer.get();
      ASSERT_NE(fade, nullptr);
      ASSERT_NE(fade->GlowWindow, nullptr);
      EXPECT_TRUE(IsWindowVisible(fade->GlowWindow));
      EXPECT_TRUE(Above(fade->GlowWindow, box)) << "the fade over the box";
      ExpectCoverFirst(cover, fade->GlowWindow, {middle + 2, (button.top + button.bottom) / 2});
      EXPECT_EQ(cover.Moves(), 0) << "position messages the cover got";
      EXPECT_EQ(screen.Differing(), 0) << "the cover's pixels that changed";
      moveMouse({w.right + 40, w.bottom + 40});
      pumpFor(50);
      dialog->SetHotButton(0, true);
      for (int i = 0; i < 12; ++i) StepGlowAnimations();
    });
    GlowSeam = {};
  }
}

// The skin set again with its fade-in over a form, with and without a border window, the cover
// over the form's right part: at every frame the cover shows whole and first, unmoved. Without
// a border window that holds after the fade-in too; with one, what follows the last frame is
// the border window's own hand-over, which its own tests check.
TEST(LaidOver, ASkinChangesFadeInLeavesAWindowOverTheFormWholeAndUnmoved) {
  for (const bool bordered : {false, true})
    for (const bool otherProgram : {false, true}) {
      SCOPED_TRACE(bordered ? "with a border window" : "without a border window");
      WideFrameSkin skin(bordered, WideFrameSkin::Shows::AsTheManagerHasThem);
      TForm* form = ShowFormInFront(200, 180, 380, 260);
      ASSERT_EQ(ProviderOfForm(form)->BorderWindow() != nullptr, bordered);
      const RECT fr = screenRectOf(form->Handle());
      Cover cover(otherProgram, {fr.right - 120, fr.top + 70, fr.right + 80, fr.top + 200});
      SCOPED_TRACE(cover.What());
      const CoverOnScreen screen(cover);
      const POINT shared{fr.right - 60, fr.top + 120};
      cover.StartCounting();

      int frames = 0, frameDiffering = 0, movesByLastFrame = 0;
      const auto frame = [&](HWND overlay) {
        ++frames;
        frameDiffering += screen.Differing();
        movesByLastFrame = cover.Moves();
        ExpectCoverFirst(cover, overlay, shared);
      };
      LayeredFrameShown = [&](HWND overlay, int) { frame(overlay); };
      AnimationFrameShown = [&](HWND overlay, int) { frame(overlay); };
      skin.manager->AnimEffects.SkinChanging.Active = true;
      skin.manager->AnimEffects.SkinChanging.Time = 40;
      skin.manager->SetSkinName("Dialogs");
      LayeredFrameShown = nullptr;
      AnimationFrameShown = nullptr;
      pumpFor(300);

      EXPECT_GT(frames, 0) << "the fade-in ran";
      EXPECT_EQ(frameDiffering, 0) << "the cover's pixels that changed, over all frames";
      EXPECT_EQ(movesByLastFrame, 0) << "position messages the cover got by the last frame";
      if (!bordered) {
        EXPECT_EQ(cover.Moves(), 0) << "position messages the cover got";
        EXPECT_EQ(screen.Differing(), 0) << "the cover's pixels that changed, after";
        EXPECT_TRUE(Above(cover.window(), form->Handle()));
        EXPECT_EQ(GetAncestor(WindowFromPoint(shared), GA_ROOT), cover.window());
      }
      form->Free();
      pumpFor(50);
    }
}


// A colour-keyed form's fade-in (its overlay keyed too), the cover over its solid right part.
TEST(LaidOver, AColourKeyedFormsFadeInLeavesAWindowOverItWholeAndUnmoved) {
  for (const bool otherProgram : {false, true}) {
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(300, 200, 240, 160);
    form->SetTransparentColorValue(clLime);
    form->SetTransparentColor(true);
    form->SetColor(clLime);
    auto* panel = efir::Place(new TPanel(form), form, 0, 0, 240, 120);  // the band below shows through
    panel->SetColor(clRed);
    panel->SetBevelOuter(bvNone);
    form->Show();
    pumpFor(100);
    const RECT fr = screenRectOf(form->Handle());
    Cover cover(otherProgram, {fr.right - 100, fr.top + 20, fr.right + 60, fr.top + 100});
    SCOPED_TRACE(cover.What());
    const CoverOnScreen screen(cover);
    const POINT shared{fr.right - 50, fr.top + 60};
    cover.StartCounting();

    int frames = 0, frameDiffering = 0;
    AnimationFrameShown = [&](HWND overlay, int) {
      ++frames;
      pumpFor(30);  // lets the frame reach the display
      frameDiffering += screen.Differing();
      ExpectCoverFirst(cover, overlay, shared);
    };
    SendMessageW(form->Handle(), WM_SETREDRAW, FALSE, 0);
    AnimateFormAppearance(form, 40);
    AnimationFrameShown = nullptr;
    pumpFor(200);

    EXPECT_GT(frames, 0) << "the fade-in ran";
    EXPECT_EQ(frameDiffering, 0) << "the cover's pixels that changed, over all frames";
    EXPECT_EQ(cover.Moves(), 0) << "position messages the cover got";
    EXPECT_EQ(screen.Differing(), 0) << "the cover's pixels that changed, after";
    form->Free();
    pumpFor(50);
  }
}

}  // namespace
}  // namespace efir::test::laid_over
