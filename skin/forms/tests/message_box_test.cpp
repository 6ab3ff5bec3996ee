// A real message box under the synthetic skin: which adapter each child gets, what the
// frame, caption, close button, button and text background show, the region cut at the
// corners, the close button's states and click, and what the skin's going leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "framework/core/text_encoding.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/controls/static_adapters.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

using efir::test::Rgb;

// Walks the box's direct children in z-order and returns the first whose lower-case class equals
// `name` (so `name` must itself be lower case) and, when `type` is not negative, whose static type
// bits under SS_TYPEMASK equal `type`; the default -1 accepts any style, and no match gives
// nullptr.
HWND ChildOfClass(HWND box, const std::string& name, LONG_PTR type = -1) {
  for (HWND child = GetTopWindow(box); child; child = GetWindow(child, GW_HWNDNEXT))
    if (WindowClassLower(child) == name && (type < 0 || (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == type))
      return child;
  return nullptr;
}

// Turns a rectangle in window coordinates into its centre in screen coordinates; for a window at
// (200, 100) and a rectangle {10, 4, 30, 20} the point is (220, 112).
POINT CentreOnScreen(HWND box, const RECT& inWindow) {
  RECT w;
  GetWindowRect(box, &w);
  return {w.left + (inWindow.left + inWindow.right) / 2, w.top + (inWindow.top + inWindow.bottom) / 2};
}


// Each test gets its own DialogSkin, and reaches the skin manager through `skin.manager`.
class MessageBoxTest : public ::testing::Test {
 protected:
  DialogSkin skin;
};

TEST_F(MessageBoxTest, EveryChildGetsTheAdapterOfItsKind) {
  WithMessageBox(L"Текст\nX", MB_OK | MB_ICONINFORMATION, [](HWND box) {
    ASSERT_NE(DialogAdapterOf(box), nullptr);
    // One row per child kind with a predicate on its adapter; the text row also rejects an icon
    // adapter, so the two static rows cannot both pass with the icon's adapter.
    const struct {
      const char* Class;
      LONG_PTR Type;
      bool (*Right)(TacMainWnd*);
    } children[] = {
        {"static", SS_ICON, [](TacMainWnd* a) { return dynamic_cast<TacIconWnd*>(a) != nullptr; }},
        {"static", SS_LEFT, [](TacMainWnd* a) { return dynamic_cast<TacStaticWnd*>(a) && !dynamic_cast<TacIconWnd*>(a); }},
        {"button", -1, [](TacMainWnd* a) { return dynamic_cast<TacBtnWnd*>(a) != nullptr; }},
    };
    for (const auto& c : children) {
      SCOPED_TRACE(std::string(c.Class) + " " + std::to_string(c.Type));
      // The icon and text statics are told apart by their SS_TYPEMASK bits; the button row passes
      // -1 to match any button style.
      HWND child = ChildOfClass(box, c.Class, c.Type);
      ASSERT_NE(child, nullptr);
      EXPECT_TRUE(c.Right(AdapterOfWindow(child)));
      EXPECT_TRUE(IsWindowUnicode(child));
    }
    // The box's WS_SYSMENU style is cleared while it is skinned.
    EXPECT_FALSE(GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU) << "the system's caption buttons are off";
  });
}

TEST_F(MessageBoxTest, FrameCaptionButtonsAndTextShowTheSkin) {
  // Something known behind the box, to see through the region's cut corners.
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  // A window painted a known green, so pixels outside the box's region show that colour on screen.
  TestWindow behind(sw - 80, sh - 80, [](HDC dc, const RECT& r) {
    HBRUSH brush = CreateSolidBrush(RGB(0x11, 0x99, 0x22));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  });
  WithMessageBox(L"Первая строка сообщения\nX", MB_OK, [](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    // Forces a synchronous repaint of the client area, the frame and every child before the
    // capture, so the shot holds the skinned drawing.
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const Image shot = captureWindow(box);
    // The adapter's header height and border width place the caption probe just inside the border,
    // halfway down the caption.
    const int header = dialog->HeaderHeight(), border = dialog->BorderWidth();
    EXPECT_EQ(shot.at(1, shot.height / 2), Rgb(dlg::Rim)) << "left frame band";
    EXPECT_EQ(shot.at(shot.width / 2, shot.height - 2), Rgb(dlg::Rim)) << "bottom frame band";
    EXPECT_EQ(shot.at(border + 2, header / 2), Rgb(dlg::TitleActive)) << "caption band";
    const RECT close = dialog->ButtonClose.Rect;
    EXPECT_EQ(shot.at((close.left + close.right) / 2, (close.top + close.bottom) / 2), Rgb(dlg::Close[0]));

    HWND text = ChildOfClass(box, "static", SS_LEFT);
    RECT t;
    GetWindowRect(text, &t);
    RECT w;
    GetWindowRect(box, &w);
    // Probes 2 pixels inside the text's bottom-right corner, moved from screen into window
    // coordinates by subtracting the box's origin.
    EXPECT_EQ(shot.at(t.right - w.left - 2, t.bottom - w.top - 2), Rgb(dlg::Face)) << "text on the skin, not grey";
    HWND ok = ChildOfClass(box, "button");
    RECT b;
    GetWindowRect(ok, &b);
    // One pixel inside the button's rim lands on its face, which shows the hot colour because the
    // button is the default.
    EXPECT_EQ(shot.at(b.left - w.left + dlg::ButtonRim + 1, b.top - w.top + dlg::ButtonRim + 1), Rgb(dlg::ButtonFace[1]))
        << "the default button looks hot";

    // Unlike captureWindow, this reads what is actually on screen, so the region's cut corners
    // show the green window behind.
    const Image screen = captureScreenOf(box);
    EXPECT_EQ(screen.at(0, 0), RGB(0x11, 0x99, 0x22)) << "the top-left corner is cut away";
    EXPECT_EQ(screen.at(screen.width - 1, screen.height - 1), RGB(0x11, 0x99, 0x22)) << "and the bottom-right one";
    EXPECT_EQ(screen.at(1, screen.height / 2), Rgb(dlg::Rim)) << "the frame reaches the screen";
    saveScreenshot(box, "skinned_message_box");
  });
}

TEST_F(MessageBoxTest, CaptionStaysSkinnedThroughDeactivationAndANewTitle) {
  WithMessageBox(L"Текст", MB_OK, [](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    const int x = dialog->BorderWidth() + 2, y = dialog->HeaderHeight() / 2;
    // Sent directly, WM_NCACTIVATE FALSE draws the caption as inactive; the pump gives the repaint
    // time to finish before the capture.
    SendMessageW(box, WM_NCACTIVATE, FALSE, 0);
    pumpFor(50);
    EXPECT_EQ(captureWindow(box).at(x, y), Rgb(dlg::TitleInactive));
    // A new title repaints the caption; it must keep the inactive colour, and the adapter's
    // WindowText must follow the change.
    SetWindowTextW(box, L"Новый заголовок");
    pumpFor(50);
    EXPECT_EQ(captureWindow(box).at(x, y), Rgb(dlg::TitleInactive));
    EXPECT_EQ(dialog->WindowText, L"Новый заголовок");
    SendMessageW(box, WM_NCACTIVATE, TRUE, 0);
    pumpFor(50);
    EXPECT_EQ(captureWindow(box).at(x, y), Rgb(dlg::TitleActive));
  });
}

// The box's text as the user reads it: characters outside Windows-1251 (a name typed in an
// edit) are drawn, not turned into "?", and spaced as the system spaces them in that font.
TEST_F(MessageBoxTest, TheTextIsDrawnAsTheSystemDrawsItCharactersOutsideWindows1251Too) {
  // One text mixes CJK and symbol characters with Cyrillic; the other is plain Cyrillic and
  // digits.
  for (const wchar_t* text : {L"Эти символы: \u4E2D\u6587\u263A\nСохранить?", L"Эфирушка Плюс 23.10"}) {
    SCOPED_TRACE(efir::text::toUtf8(text));
    // Each box is answered with IDOK; its drawn text ink is compared with the ink the system draws
    // for the same text, in size and with less than 10% mismatch.
    const auto boxes = readingMessageBoxes(IDOK, [&] { MessageBoxW(nullptr, text, L"Skinned box", MB_OK); });
    ASSERT_EQ(boxes.size(), 1u);
    const SeenMessageBox& box = boxes[0];
    ASSERT_GT(box.systemInk.Count(), 0);
    EXPECT_EQ(box.textInk.Width(), box.systemInk.Width());
    EXPECT_EQ(box.textInk.Height(), box.systemInk.Height());
    EXPECT_LT(inkMismatch(box.textInk, box.systemInk), 0.1);
  }
}

// Sends one synthetic mouse event with only these flags and no move flag, so it acts at the
// cursor's current position.
void Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// The pump gives the box 100 ms to handle the hover and repaint before a pixel is read.
void MoveMouse(POINT p) {
  SetCursorPos(p.x, p.y);
  pumpFor(100);
}

TEST_F(MessageBoxTest, CloseButtonTurnsHotAndPressedAndClosesOnlyWhenReleasedOnIt) {
  // Without glowing the frame itself shows the button's looks (with it, a fade window does).
  skin.manager->SetAllowGlowing(false);
  const int answer = WithMessageBox(L"Текст", MB_OKCANCEL, [](HWND box) {
    TacDialogWnd* dialog = DialogAdapterOf(box);
    ASSERT_NE(dialog, nullptr);
    const RECT r = dialog->ButtonClose.Rect;
    const POINT onClose = CentreOnScreen(box, r);
    // The same centre in window coordinates, for reading the captured pixels; `onClose` is the
    // screen point for the cursor.
    const POINT inWindow{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    auto closeColour = [&] { return captureWindow(box).at(inWindow.x, inWindow.y); };
    // The centre of a small rectangle inside the caption just past the border, at (border + 3, 4)
    // in the window, away from the close button.
    const POINT onCaption = CentreOnScreen(box, {dialog->BorderWidth() + 2, 2, dialog->BorderWidth() + 4, 6});

    // The skin's hit test must report HTCLOSE at the button's centre before the mouse is used
    // there.
    EXPECT_EQ(SendMessageW(box, WM_NCHITTEST, 0, efir::test::pointParam(onClose)), HTCLOSE);
    MoveMouse(onClose);
    EXPECT_EQ(closeColour(), Rgb(dlg::Close[1])) << "hot";
    Mouse(MOUSEEVENTF_LEFTDOWN);
    pumpFor(100);
    EXPECT_EQ(closeColour(), Rgb(dlg::Close[2])) << "pressed";
    // Moving off the button and releasing there closes nothing.
    MoveMouse(onCaption);
    EXPECT_EQ(closeColour(), Rgb(dlg::Close[0])) << "normal again";
    Mouse(MOUSEEVENTF_LEFTUP);
    pumpFor(100);
    EXPECT_TRUE(IsWindowVisible(box));
    // A click as the user makes it closes the box.
    MoveMouse(onClose);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);
    // The box ends once this timer call returns; it hides at once.
    pumpUntil([&] { return !IsWindowVisible(box); }, 3000);
    EXPECT_FALSE(IsWindowVisible(box)) << "the click on the close button closed the box";
  });
  // With MB_OKCANCEL, closing the box through its close button answers IDCANCEL.
  EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(MessageBoxTest, OneBrushForTheDialogBackgroundGivenBackWithTheProvider) {
  HBRUSH brush = nullptr;
  WithMessageBox(L"Текст", MB_OK, [&](HWND box) {
    // Asked twice, the box must hand back the same brush handle, not a new one each time.
    brush = reinterpret_cast<HBRUSH>(SendMessageW(box, WM_CTLCOLORDLG, 0, 0));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(SendMessageW(box, WM_CTLCOLORDLG, 0, 0)), brush);
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  });
  // The closed box's provider goes at the next window destruction.
  DestroyWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_TRUE(HookProviders().empty());
  // GetObjectType gives 0 for a handle that no longer names an object, so the brush went with the
  // provider.
  EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST_F(MessageBoxTest, RemovingTheSkinLeavesNoAdapterAndGivesTheSystemMenuBack) {
  WithMessageBox(L"Текст", MB_OK | MB_ICONWARNING, [&](HWND box) {
    ASSERT_NE(DialogAdapterOf(box), nullptr);
    // The skin is switched off while the box is still shown, so the test sees the hook, the
    // adapter properties on the box and its children, and WS_SYSMENU as they stand after the
    // change.
    skin.manager->SetActive(false);
    EXPECT_FALSE(SkinHookInstalled());
    EXPECT_EQ(GetPropW(box, kAdapterProperty), nullptr);
    for (HWND child = GetTopWindow(box); child; child = GetWindow(child, GW_HWNDNEXT))
      EXPECT_EQ(GetPropW(child, kAdapterProperty), nullptr) << WindowClassLower(child);
    EXPECT_TRUE(GetWindowLongPtrW(box, GWL_STYLE) & WS_SYSMENU);
  });
}

TEST_F(MessageBoxTest, ASecondPlainBoxStaysUnskinnedWhileOneIsShown) {
  WithMessageBox(L"Первый", MB_OK, [](HWND first) {
    ASSERT_NE(DialogAdapterOf(first), nullptr);
    // Static, because the timer callback is a captureless lambda used as a TIMERPROC and can only
    // reach statics; it is reset so a found window cannot carry over.
    static HWND second = nullptr;
    second = nullptr;
    // Every 100 ms it looks among the thread's windows for the visible dialog-class window titled
    // "Second" that has no adapter, answers it with IDOK, and stops the timer once that window is
    // found.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
      EnumThreadWindows(
          GetCurrentThreadId(),
          [](HWND window, LPARAM) -> BOOL {
            if (WindowClassLower(window) == "#32770" && IsWindowVisible(window) && !AdapterOfWindow(window) &&
                WindowTextWide(window) == L"Second") {
              second = window;
              PostMessageW(window, WM_COMMAND, IDOK, 0);
            }
            return TRUE;
          },
          0);
      if (second) KillTimer(nullptr, id);
    });
    // MessageBoxW runs its own message loop, and the thread timer fires inside it.
    MessageBoxW(first, L"Второй", L"Second", MB_OK);
    KillTimer(nullptr, timer);
    EXPECT_NE(second, nullptr) << "the second box showed without an adapter";
  });
}

// While a position for dialogs is set, a box is moved there as it is skinned (-1 counts as a
// coordinate of its own); once it is cleared, a box keeps the place the system gave it.
TEST_F(MessageBoxTest, ABoxGoesWhereTheDialogPositionSaysWhileOneIsSet) {
  RECT placed{};
  DialogPosX = 100;
  // -1 is given as a real vertical coordinate, to show it is not read as "unset" while X is set.
  DialogPosY = -1;
  WithMessageBox(L"Здесь", MB_OK, [&](HWND box) {
    ASSERT_NE(DialogAdapterOf(box), nullptr);
    GetWindowRect(box, &placed);
  });
  // Cleared before the checks, so a failed check does not leave the position set for later tests.
  DialogPosX = DialogPosY = -1;
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, -1);
  RECT own{};
  WithMessageBox(L"Здесь", MB_OK, [&](HWND box) { GetWindowRect(box, &own); });
  EXPECT_NE(own.left, 100) << "the system's place";
}

}  // namespace
}  // namespace efir::test
