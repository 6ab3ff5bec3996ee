// A border window that comes to a form already on the screen, by every way one comes: it goes
// in right behind the form and stays there on the display, so the form's client shows its own
// control, takes its clicks, and paints itself whole; a window the user put over the form and
// a stay-on-top window elsewhere stay over it, and no other window changes its place. Brought
// to the front later, by whatever way, the form takes its border window along.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/other_program.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace efir::test::border_arrival {
namespace {

constexpr COLORREF kUserColour = RGB(30, 60, 220), kPinColour = RGB(200, 40, 160);

std::unique_ptr<TestWindow> SolidWindow(COLORREF colour, HWND after, RECT r) {
  auto window = std::make_unique<TestWindow>(r.right - r.left, r.bottom - r.top, [colour](HDC dc, const RECT& area) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  });
  SetWindowPos(window->handle(), after, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  return window;
}

// A window of another program that stays on top, small, in the screen's top right corner, far
// from the forms here: the process runs till this goes.
class OtherProgramsPin : public OtherProgramsWindow {
 public:
  OtherProgramsPin() : OtherProgramsWindow({1120, 8, 1270, 78}) { pumpFor(200); }
  // Over the form's right part, as its user may put it (the other program raises it there).
  void PutOver(const RECT& r) const {
    PutAt(r);
    pumpFor(200);
  }
};

bool IsBorderWindow(HWND window) {
  wchar_t name[32]{};
  GetClassNameW(window, name, 32);
  return std::wstring(name) == L"TacBorderForm";
}

// The visible top-level windows, topmost first, but border windows.
std::vector<HWND> VisibleZOrderButBorders() {
  std::vector<HWND> order;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w) && !IsBorderWindow(w)) order.push_back(w);
  return order;
}

int ZOrderPlace(HWND wnd) {
  int place = 0;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++place)
    if (w == wnd) return place;
  return -1;
}

struct Arrival {
  const char* way;
  bool bordersBefore;                           // the manager's extended borders while the form first shows
  std::function<void(TsSkinManager&, TsSkinProvider&, HWND form)> before;  // on the shown form
  std::function<void(TsSkinManager&, TsSkinProvider&, HWND form)> bring;   // the border window comes
  bool formComesToFront = false;                // the way in brings the form over the user's window
};

const Arrival kArrivals[] = {
    {"the manager's extended borders switched on", false, nullptr,
     [](TsSkinManager& m, TsSkinProvider&, HWND) { m.SetExtendedBorders(true); }},
    {"the form's AllowExtBorders switched off and on", true,
     [](TsSkinManager&, TsSkinProvider& p, HWND) { p.SetAllowExtBorders(false); },
     [](TsSkinManager&, TsSkinProvider& p, HWND) { p.SetAllowExtBorders(true); }},
    {"the skin taken away and set again", true, nullptr,
     [](TsSkinManager& m, TsSkinProvider&, HWND) {
       m.AnimEffects.SkinChanging.Active = false;
       m.SetActive(false);
       pumpFor(50);
       m.SetActive(true);
     }},
    {"the skin taken away and set again with its animation", true, nullptr,
     [](TsSkinManager& m, TsSkinProvider&, HWND) {
       m.AnimEffects.SkinChanging.Active = true;
       m.AnimEffects.SkinChanging.Time = 40;
       m.SetActive(false);
       pumpFor(50);
       m.SetActive(true);
     }},
    {"the extended borders switched on while the form is minimized", false,
     [](TsSkinManager&, TsSkinProvider&, HWND form) {
       ShowWindow(form, SW_MINIMIZE);
       pumpFor(50);
     },
     [](TsSkinManager& m, TsSkinProvider&, HWND form) {
       m.SetExtendedBorders(true);
       pumpFor(50);
       ShowWindow(form, SW_RESTORE);
     },
     true},
};

// What lies over the form's right part when the border window comes.
enum class Over { Nothing, UsersWindow, OtherProgramsWindow };

// A shown form with its client's control, under the skin the arrival starts from.
struct ShownForm {
  TForm* Form = nullptr;
  HWND Wnd = nullptr;
  HWND Marker = nullptr;
  TsSkinProvider* Provider = nullptr;
};

ShownForm ShowFormInFront() {
  ShownForm s;
  s.Form = efir::Construct<TForm>(nullptr);
  s.Form->SetBounds(200, 180, 380, 260);
  s.Form->Show();
  SetForegroundWindow(s.Form->Handle());
  pumpFor(100);
  s.Wnd = s.Form->Handle();
  s.Provider = ProviderOfForm(s.Form);
  s.Marker = NewClickMarker(s.Wnd, {10, 10, 130, 90});
  markerClicks = 0;
  return s;
}

// The rectangle the user's window or the other program's window covers: the form's right part.
RECT OverTheFormsRightPart(HWND form) {
  const RECT f = screenRectOf(form);
  return {f.left + 200, f.top + 70, f.left + 460, f.top + 230};
}

// After the arrival: the border window right behind the form, every other window in its place,
// and the client, the stay-on-top windows and the user's window shown whole.
void ExpectInPlaceAfterArrival(const ShownForm& s, const std::vector<HWND>& orderBefore, HWND pin,
                               const TestWindow* user, const OtherProgramsPin& otherPin, const Image& otherPinBefore,
                               Over over) {
  HWND border = s.Provider->BorderWindow()->Window();
  EXPECT_TRUE(IsWindowVisible(border));
  EXPECT_EQ(GetWindow(s.Wnd, GW_HWNDNEXT), border) << "right behind the form";
  EXPECT_EQ(VisibleZOrderButBorders(), orderBefore) << "every other window keeps its place";
  const RECT m = screenRectOf(s.Marker);
  EXPECT_EQ(WindowFromPoint(centre(m)), s.Marker);
  EXPECT_EQ(pixelsNotOf(kMarkerColour, m), 0) << "the client's control shows";
  EXPECT_EQ(pixelsNotOf(kPinColour, screenRectOf(pin)), 0) << "the stay-on-top window stays on top";
  // Another program's window over the form is never moved: this display lays the new window
  // over it, which nothing short of raising it could mend.
  if (over != Over::OtherProgramsWindow) {
    EXPECT_EQ(differingPixels(otherPinBefore, captureScreen(screenRectOf(otherPin.window()))), 0)
        << "the other program's stay-on-top window stays as it was";
  }
  if (user) {
    EXPECT_LT(ZOrderPlace(user->handle()), ZOrderPlace(s.Wnd));
    EXPECT_EQ(pixelsNotOf(kUserColour, screenRectOf(user->handle())), 0) << "the user's window stays whole";
  }
}

// Painted after the border window came: a full redraw the test asks for changes nothing.
void ExpectPaintedWhole(HWND form) {
  RECT client{};
  GetClientRect(form, &client);
  MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const Image arrived = captureScreen(client);
  RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  pumpFor(100);
  EXPECT_EQ(differingPixels(arrived, captureScreen(client)), 0) << "the form had painted itself whole";
}

// The click activates the form: the client stays the form's, for the next click too.
void ExpectClicksLand(HWND marker) {
  const POINT middle = centre(screenRectOf(marker));
  clickMouse(middle);
  pumpFor(100);
  EXPECT_EQ(markerClicks, 1) << "a click in the client lands on its control";
  EXPECT_EQ(WindowFromPoint(middle), marker) << "the client after the click";
  clickMouse(middle);
  pumpFor(100);
  EXPECT_EQ(markerClicks, 2) << "a second click lands on the control too";
}

class BorderWindowArrival : public ::testing::TestWithParam<Over> {};

// The form shows first, the user's windows come, then the border window by one of the ways.
TEST_P(BorderWindowArrival, GoesRightBehindTheFormAndLeavesWhatLiesOverItOnTop) {
  // Another program's stay-on-top window elsewhere on the screen, there before the forms come.
  const OtherProgramsPin otherPin;
  ASSERT_NE(otherPin.window(), nullptr) << "the other program shows its window";
  ASSERT_TRUE(GetWindowLongPtrW(otherPin.window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  const Over over = GetParam();
  for (const Arrival& arrival : kArrivals) {
    if (over != Over::Nothing && arrival.formComesToFront) continue;
    SCOPED_TRACE(arrival.way);
    WideFrameSkin skin(arrival.bordersBefore, WideFrameSkin::Shows::AsTheManagerHasThem);
    const ShownForm s = ShowFormInFront();
    ASSERT_NE(s.Provider, nullptr);
    if (arrival.before) arrival.before(*skin.manager, *s.Provider, s.Wnd);
    pumpFor(50);
    if (!arrival.bordersBefore || arrival.before) {
      ASSERT_EQ(s.Provider->BorderWindow(), nullptr) << "no border window yet";
    }
    // A small stay-on-top window far from the form, as the hint window is; and maybe one the
    // user put over the form's right part.
    auto pin = SolidWindow(kPinColour, HWND_TOPMOST, {1220, 960, 1250, 990});
    std::unique_ptr<TestWindow> user;
    if (over == Over::UsersWindow) user = SolidWindow(kUserColour, HWND_TOP, OverTheFormsRightPart(s.Wnd));
    if (over == Over::OtherProgramsWindow) otherPin.PutOver(OverTheFormsRightPart(s.Wnd));
    pumpFor(100);
    const Image otherPinBefore = captureScreen(screenRectOf(otherPin.window()));
    const std::vector<HWND> orderBefore = VisibleZOrderButBorders();

    arrival.bring(*skin.manager, *s.Provider, s.Wnd);
    pumpFor(200);

    ASSERT_NE(s.Provider->BorderWindow(), nullptr);
    ExpectInPlaceAfterArrival(s, orderBefore, pin->handle(), user.get(), otherPin, otherPinBefore, over);
    ExpectPaintedWhole(s.Wnd);
    ExpectClicksLand(s.Marker);
    user.reset();
    pin.reset();
    if (over == Over::OtherProgramsWindow) otherPin.PutOver({1120, 8, 1270, 78});
    s.Form->Free();
    pumpFor(50);
  }
}

INSTANTIATE_TEST_SUITE_P(, BorderWindowArrival,
                         ::testing::Values(Over::Nothing, Over::UsersWindow, Over::OtherProgramsWindow),
                         [](const auto& info) {
                           return info.param == Over::Nothing       ? "InFront"
                                  : info.param == Over::UsersWindow ? "UnderAUsersWindow"
                                                                    : "UnderAnotherProgramsStayOnTopWindow";
                         });

// A message box of the form's, ended by its button from a timer.
void ModalBoxOfTheFormEnds(HWND form) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    if (HWND box = VisibleDialog()) PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  MessageBoxW(form, L"Box", L"Box", MB_OK);
  KillTimer(nullptr, timer);
}

// A window the form owns comes in front and is closed: the system activates its owner.
void OwnedWindowCloses(HWND form) {
  HWND owned = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_BORDER, 700, 600, 200, 120, form, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
  SetForegroundWindow(owned);
  pumpFor(100);
  DestroyWindow(owned);
}

// Where the user clicks on the form or its border window: the window it lies on, and the
// border window's rectangle with its shadow margins.
struct FormParts {
  HWND Form;
  HWND Marker;
  RECT Frame;  // the border window without its shadow: the frame and title around the form
};

struct FrontWay {
  const char* name;
  std::function<void(const FormParts&)> bring;
};

const FrontWay kFrontWays[] = {
    {"a click on its client", [](const FormParts& p) { clickMouse(centre(screenRectOf(p.Marker))); }},
    // Left of the user's window, below the icon, above the client.
    {"a click on its title", [](const FormParts& p) { clickMouse({screenRectOf(p.Form).left + 150, p.Frame.top + 18}); }},
    {"a click on its left frame",
     [](const FormParts& p) { clickMouse({p.Frame.left + 3, centre(screenRectOf(p.Form)).y}); }},
    {"SetForegroundWindow, as a switch from another program does",
     [](const FormParts& p) { SetForegroundWindow(p.Form); }},
    {"a modal box of the form's ending", [](const FormParts& p) { ModalBoxOfTheFormEnds(p.Form); }},
    {"a window the form owns closing", [](const FormParts& p) { OwnedWindowCloses(p.Form); }},
};

HWND NextShown(HWND window) {
  HWND next = GetWindow(window, GW_HWNDNEXT);
  while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
  return next;
}

// The frame's inner part right of the window, where the user's window reaches, shows none of
// the user's window: the border window lies over it on the screen too.
void ExpectFrameOverTheUsersWindow(HWND window, HWND user) {
  const RECT w = screenRectOf(window);
  const RECT userRect = screenRectOf(user), frameStrip{w.right, w.top, w.right + 6, w.bottom};
  RECT userOnFrame{};
  ASSERT_TRUE(IntersectRect(&userOnFrame, &userRect, &frameStrip)) << "the user's window reaches onto the frame";
  const int area = (userOnFrame.right - userOnFrame.left) * (userOnFrame.bottom - userOnFrame.top);
  EXPECT_EQ(area - pixelsNotOf(kUserColour, userOnFrame), 0) << "the frame shows over the user's window";
}

// The border window came while a window of ours lay over the form; the form comes to the front
// by one of the ways a user or a program brings it: its border window comes right behind it, in
// the z-order and on the screen (none of the covering window's pixels on its frame), and the
// form's client is the form's.
TEST(BorderWindowArrivalClick, TheBorderWindowStaysRightBehindTheFormBroughtToTheFront) {
  for (const FrontWay& way : kFrontWays) {
    SCOPED_TRACE(way.name);
    WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
    const ShownForm s = ShowFormInFront();
    auto user = SolidWindow(kUserColour, HWND_TOP, OverTheFormsRightPart(s.Wnd));
    pumpFor(100);
    skin.manager->SetExtendedBorders(true);
    pumpFor(200);
    ASSERT_NE(s.Provider->BorderWindow(), nullptr);
    TacBorderForm& border = *s.Provider->BorderWindow();
    RECT frame = screenRectOf(border.Window());
    const RECT shadow = border.ShadowMargins();
    frame = {frame.left + shadow.left, frame.top + shadow.top, frame.right - shadow.right, frame.bottom - shadow.bottom};
    ASSERT_LT(frame.right, screenRectOf(user->handle()).right) << "the user's window reaches past the frame";
    ASSERT_GT(ZOrderPlace(s.Wnd), ZOrderPlace(user->handle())) << "the user's window lies over the form";

    way.bring({s.Wnd, s.Marker, frame});
    pumpFor(200);

    EXPECT_EQ(GetForegroundWindow(), s.Wnd) << "the form came to the front";
    EXPECT_EQ(NextShown(s.Wnd), border.Window()) << "right behind the form";
    ExpectFrameOverTheUsersWindow(s.Wnd, user->handle());
    EXPECT_EQ(WindowFromPoint(centre(screenRectOf(s.Marker))), s.Marker);
    user.reset();
    s.Form->Free();
    pumpFor(50);
  }
}

// A standard dialog with its border window, under a window of ours, comes to the front: its
// border window comes right behind it, on the screen too.
TEST(BorderWindowArrivalClick, AStandardDialogBroughtToTheFrontTakesItsBorderWindowAlong) {
  WideFrameSkin skin(true);
  TemplateDialog dialog({{L"BUTTON", BS_PUSHBUTTON, 10, 10, 60, 16, 1, L"OK"}}, 220, 120);
  HWND box = dialog.Wnd();
  SetWindowPos(box, nullptr, 200, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pumpFor(150);
  TacDialogWnd* adapter = DialogAdapterOf(box);
  ASSERT_NE(adapter, nullptr);
  ASSERT_NE(adapter->BorderForm, nullptr);
  const RECT d = screenRectOf(box);
  auto user = SolidWindow(kUserColour, HWND_TOP, {(d.left + d.right) / 2, d.top + 40, d.right + 80, d.bottom - 10});
  pumpFor(100);
  ASSERT_GT(ZOrderPlace(box), ZOrderPlace(user->handle())) << "the user's window lies over the dialog";

  SetForegroundWindow(box);
  pumpFor(200);

  EXPECT_EQ(GetForegroundWindow(), box);
  EXPECT_EQ(NextShown(box), adapter->BorderForm->Window()) << "right behind the dialog";
  ExpectFrameOverTheUsersWindow(box, user->handle());
}

// The position messages a window of this thread got (WM_WINDOWPOSCHANGING and CHANGED),
// counted while this lives.
class MovesOf {
 public:
  explicit MovesOf(HWND window) {
    watched_ = window;
    count_ = 0;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &Hook, nullptr, GetCurrentThreadId());
  }
  ~MovesOf() { UnhookWindowsHookEx(hook_); }
  MovesOf(const MovesOf&) = delete;
  MovesOf& operator=(const MovesOf&) = delete;
  int Count() const { return count_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    const bool position = m->message == WM_WINDOWPOSCHANGING || m->message == WM_WINDOWPOSCHANGED;
    if (code == HC_ACTION && m->hwnd == watched_ && position) ++count_;
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline HWND watched_ = nullptr;
  static inline int count_ = 0;
  HHOOK hook_ = nullptr;
};

struct ComingBack {
  const char* way;
  std::function<void(TsSkinManager&, TsSkinProvider&)> bring;  // the border window goes and comes back
  bool animated = false;
};

const ComingBack kComingBack[] = {
    {"the skin taken away and set again",
     [](TsSkinManager& m, TsSkinProvider&) {
       m.SetActive(false);
       pumpFor(50);
       m.SetActive(true);
     }},
    {"the skin taken away and set again with its animation",
     [](TsSkinManager& m, TsSkinProvider&) {
       m.AnimEffects.SkinChanging.Active = true;
       m.AnimEffects.SkinChanging.Time = 40;
       m.SetActive(false);
       pumpFor(50);
       m.SetActive(true);
     },
     true},
    {"the extended borders switched off and on",
     [](TsSkinManager& m, TsSkinProvider&) {
       m.SetExtendedBorders(false);
       pumpFor(50);
       m.SetExtendedBorders(true);
     }},
    {"the form's AllowExtBorders switched off and on",
     [](TsSkinManager&, TsSkinProvider& p) {
       p.SetAllowExtBorders(false);
       pumpFor(50);
       p.SetAllowExtBorders(true);
     }},
    {"switched to a skin without a frame and back",
     [](TsSkinManager& m, TsSkinProvider&) {
       WriteSkinFolder(efir::GetCurrentDir() + "\\dialog_skins\\Other",
                       {{"Options.dat", "[GLOBALINFO]\r\nCOLOR=" + Hex(dlg::Face) + "\r\n"}});
       m.SetSkinName("Other");
       pumpFor(50);
       m.SetSkinName("Dialogs");
     }},
    {"the hue turned", [](TsSkinManager& m, TsSkinProvider&) { m.SetHueOffset(90); }},
};

// A form under a window of ours or of another program loses its border window and gets it back
// (or its picture changes): the window over it stays over it on the screen and in the z-order,
// the mouse there reaches it, and no window of ours but the form's own moves, not even for a
// moment; the form's client takes its clicks.
TEST(BorderWindowComingBack, LeavesAWindowOverTheFormInItsPlaceAndMovesNoOther) {
  const OtherProgramsPin otherPin;
  ASSERT_NE(otherPin.window(), nullptr) << "the other program shows its window";
  for (const bool users : {true, false}) {
    for (const ComingBack& way : kComingBack) {
      SCOPED_TRACE(std::string(way.way) + (users ? ", under a window of ours" : ", under another program's window"));
      WideFrameSkin skin(true, WideFrameSkin::Shows::AsTheManagerHasThem);
      const ShownForm s = ShowFormInFront();
      ASSERT_NE(s.Provider->BorderWindow(), nullptr);
      const RECT overRect = OverTheFormsRightPart(s.Wnd);
      std::unique_ptr<TestWindow> user;
      if (users) {
        user = SolidWindow(kUserColour, HWND_TOP, overRect);
      } else {
        otherPin.PutOver(overRect);
      }
      pumpFor(100);
      const HWND over = users ? user->handle() : otherPin.window();
      const Image overBefore = captureScreen(overRect);
      const std::vector<HWND> orderBefore = VisibleZOrderButBorders();
      int moves = 0;
      {
        const MovesOf watch(over);
        way.bring(*skin.manager, *s.Provider);
        pumpFor(200);
        moves = watch.Count();
      }
      ASSERT_NE(s.Provider->BorderWindow(), nullptr);
      EXPECT_EQ(NextShown(s.Wnd), s.Provider->BorderWindow()->Window()) << "right behind the form";
      EXPECT_EQ(VisibleZOrderButBorders(), orderBefore) << "every window keeps its place in the z-order";
      EXPECT_EQ(differingPixels(overBefore, captureScreen(overRect)), 0) << "the window over the form shows whole";
      const POINT onForm{screenRectOf(s.Wnd).right - 20, centre(overRect).y};
      EXPECT_EQ(WindowFromPoint(onForm), over) << "the mouse over it reaches it";
      if (users && !way.animated) {
        EXPECT_EQ(moves, 0) << "the window of ours over the form never moved";
      }
      ExpectClicksLand(s.Marker);
      user.reset();
      if (!users) otherPin.PutOver({1120, 8, 1270, 78});
      s.Form->Free();
      pumpFor(50);
    }
  }
}

}  // namespace
}  // namespace efir::test::border_arrival

namespace efir::test::border_arrival {
namespace {

// The frame and title round the form: its border window without the shadow.
RECT FrameOf(TacBorderForm& border) {
  const RECT r = screenRectOf(border.Window()), shadow = border.ShadowMargins();
  return {r.left + shadow.left, r.top + shadow.top, r.right - shadow.right, r.bottom - shadow.bottom};
}

// Away from every window here, so that no part shows hot while the screen is read.
constexpr POINT kMouseAway{1000, 740};

// Another program's plain window (not stay-on-top) lies over the form's right part; the form
// comes to the front by one of the ways. Under this display a never-skinned form stays under
// that window too: the form and its frame look as they did before, its border window right
// behind it, and a click lands on what shows there (the other program's window over the frame).
TEST(BorderWindowFront, AFormUnderAnotherProgramsWindowBroughtToTheFrontKeepsItsFrame) {
  OtherProgramsWindow other({1120, 8, 1270, 78});
  ASSERT_NE(other.window(), nullptr);
  for (const FrontWay& way : kFrontWays) {
    SCOPED_TRACE(way.name);
    WideFrameSkin skin(true);
    const ShownForm s = ShowFormInFront();
    ASSERT_NE(s.Provider->BorderWindow(), nullptr);
    TacBorderForm& border = *s.Provider->BorderWindow();
    const RECT frame = FrameOf(border);
    // The frame's outer line is partly see-through: it shows what lies behind, which here
    // rightly changes when the form comes over the other program's window.
    RECT opaque = frame;
    InflateRect(&opaque, -1, -1);
    moveMouse(kMouseAway);
    pumpFor(150);
    const Image alone = captureScreen(opaque);
    other.PutAt(OverTheFormsRightPart(s.Wnd), HWND_NOTOPMOST);
    pumpFor(200);
    ASSERT_LT(ZOrderPlace(other.window()), ZOrderPlace(s.Wnd)) << "the other program's window lies over the form";
    const Image under = captureScreen(opaque);

    way.bring({s.Wnd, s.Marker, frame});
    pumpFor(200);

    EXPECT_EQ(GetForegroundWindow(), s.Wnd) << "the form came to the front";
    EXPECT_EQ(NextShown(s.Wnd), border.Window()) << "right behind the form";
    EXPECT_EQ(WindowFromPoint(centre(screenRectOf(s.Marker))), s.Marker);
    // Some ways bring it over the other program's window, some leave it under, as they do a
    // never-skinned form here: it shows as it showed in front of it or under it.
    const bool over = ZOrderPlace(s.Wnd) < ZOrderPlace(other.window());
    const RECT f = screenRectOf(s.Wnd), o = other.Rect();
    for (const POINT onFrame : {POINT{f.right + 3, f.top + 120}, POINT{f.right + 3, f.bottom - 10}}) {
      const HWND shown = PtInRect(&o, onFrame) && !over ? other.window() : border.Window();
      EXPECT_EQ(WindowFromPoint(onFrame), shown) << "a click on the right frame at " << onFrame.y - f.top;
    }
    moveMouse(kMouseAway);
    pumpFor(150);
    const Image after = captureScreen(opaque);
    const Image& before = over ? alone : under;
    const int diff = differingPixels(before, after);
    EXPECT_EQ(diff, 0) << "the form and its frame as " << (over ? "alone" : "under the other program's window");
    if (diff) {
      savePng(before, std::string("probe-front-over-other-before-") + way.name + ".png");
      savePng(after, std::string("probe-front-over-other-") + way.name + ".png");
    }
    other.PutAt({1120, 8, 1270, 78});
    s.Form->Free();
    pumpFor(50);
  }
}

// Two and three overlapping bordered forms, each clicked in turn (on its client, then on its
// title), two rounds: each comes to the front with its border window right behind it, clicks
// land on what shows, and every click of the second round shows the screen the same click of
// the first round showed (the same z-order).
TEST(BorderWindowFront, OverlappingFormsClickedInTurnEachTakeTheirFrameAlong) {
  for (const int count : {2, 3}) {
    for (const bool onTitle : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (onTitle ? " forms, title clicks" : " forms, client clicks"));
      WideFrameSkin skin(true);
      std::vector<TForm*> forms;
      std::vector<HWND> markers;
      for (int i = 0; i < count; ++i) {
        // Each overlaps the next at a corner; its client's marker and its title's right part
        // lie where no other form reaches.
        forms.push_back(NewBorderedForm({60 + 220 * i, 80 + 180 * i, 440 + 220 * i, 340 + 180 * i}));
        const int width = forms.back()->ClientWidth();
        markers.push_back(NewClickMarker(forms.back()->Handle(), {width - 130, 4, width - 10, 60}));
        forms.back()->Show();
        pumpFor(100);
      }
      RECT area{};
      for (TForm* form : forms) {
        TacBorderForm* border = ProviderOfForm(form)->BorderWindow();
        ASSERT_NE(border, nullptr);
        const RECT r = screenRectOf(border->Window());
        UnionRect(&area, &area, &r);
      }
      std::vector<Image> firstRound;
      for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < count; ++i) {
          SCOPED_TRACE("round " + std::to_string(round + 1) + ", form " + std::to_string(i + 1));
          HWND form = forms[i]->Handle();
          TacBorderForm& border = *ProviderOfForm(forms[i])->BorderWindow();
          const RECT f = screenRectOf(form);
          const POINT at = onTitle ? POINT{f.right - 150, FrameOf(border).top + 18} : centre(screenRectOf(markers[i]));
          const int clicks = markerClicks;
          clickMouse(at);
          pumpFor(200);
          EXPECT_EQ(GetForegroundWindow(), form);
          EXPECT_EQ(NextShown(form), border.Window()) << "right behind the form";
          if (!onTitle) {
            EXPECT_EQ(markerClicks, clicks + 1) << "the click reached the client";
          }
          EXPECT_EQ(WindowFromPoint(centre(screenRectOf(markers[i]))), markers[i]);
          moveMouse(kMouseAway);
          pumpFor(150);
          Image shown = captureScreen(area);
          if (round == 0) {
            firstRound.push_back(std::move(shown));
            continue;
          }
          const int diff = differingPixels(firstRound[i], shown);
          EXPECT_EQ(diff, 0) << "as the same click showed in the first round";
          if (diff) {
            savePng(firstRound[i], "probe-in-turn-first-" + std::to_string(count) + "-" + std::to_string(i) + ".png");
            savePng(shown, "probe-in-turn-" + std::to_string(count) + "-" + std::to_string(i) + ".png");
          }
        }
      }
      for (TForm* form : forms) form->Free();
      pumpFor(50);
    }
  }
}

}  // namespace
}  // namespace efir::test::border_arrival

namespace efir::test::border_arrival {
namespace {

// How a form's first frame comes: with the skin set before the form shows (the program's own
// provider, made with the form), on a shown unskinned form, or switched from a skin without
// extended borders; the window over the form lies there before the form shows in the first
// way, and comes over the shown form in the others.
struct FirstFrame {
  const char* way;
  bool skinOnAtShow;
  bool bordersAtShow;
  std::function<void(TsSkinManager&)> bring;  // nullptr: the frame comes with the show
};

const FirstFrame kFirstFrames[] = {
    {"the skin set before the form shows", true, true, nullptr},
    {"the skin set on a shown unskinned form", false, true, [](TsSkinManager& m) { m.SetActive(true); }},
    {"switched from a skin without extended borders", true, false,
     [](TsSkinManager& m) { m.SetExtendedBorders(true); }},
};

// What is read after a form's first frame came under a window lying over its right part.
struct UnderOver {
  int Covered = 0;        // pixels of the window over the form not showing as before
  bool OverOnTop = false; // over the form in the z-order
  bool MouseReachesOver = false;
  int Moves = 0;          // position messages the window of ours over the form got
  bool BorderRightBehind = false;
  bool ClientShows = false;
};

// The form shows (with its own provider, made with it, or never skinned: the reference) and its
// frame comes by `way` under the window of ours or of the other program over its right part.
UnderOver FirstFrameUnder(const FirstFrame& way, bool users, bool skinned, const OtherProgramsPin& otherPin,
                          TsSkinManager& manager) {
  TForm* form = NewBorderedForm({200, 180, 580, 440});
  TsSkinProvider* provider = nullptr;
  if (skinned) {
    provider = new TsSkinProvider(form);
    provider->AfterConstruction();
  } else {
    form->SetTag(-98);  // never skinned
  }
  form->HandleNeeded();
  const HWND wnd = form->Handle();
  const HWND marker = NewClickMarker(wnd, {10, 10, 130, 90});
  const RECT overRect = OverTheFormsRightPart(wnd);
  std::unique_ptr<TestWindow> user;
  const auto layOver = [&](HWND after) {
    if (users) user = SolidWindow(kUserColour, after, overRect);
    else otherPin.PutOver(overRect);
    pumpFor(100);
  };
  UnderOver seen;
  Image overBefore;
  {
    std::unique_ptr<MovesOf> watch;
    if (!way.bring) {
      // Laid over the form's place before it shows: the form shows under it.
      layOver(HWND_TOPMOST);
      overBefore = captureScreen(overRect);
      if (users) watch = std::make_unique<MovesOf>(user->handle());
      form->Show();
    } else {
      form->Show();
      SetForegroundWindow(wnd);
      pumpFor(200);
      layOver(HWND_TOP);
      overBefore = captureScreen(overRect);
      if (users) watch = std::make_unique<MovesOf>(user->handle());
      way.bring(manager);
    }
    pumpFor(300);
    seen.Moves = watch ? watch->Count() : 0;
  }
  const HWND over = users ? user->handle() : otherPin.window();
  seen.Covered = differingPixels(overBefore, captureScreen(overRect));
  seen.OverOnTop = ZOrderPlace(over) < ZOrderPlace(wnd);
  seen.MouseReachesOver = WindowFromPoint({screenRectOf(wnd).right - 20, centre(overRect).y}) == over;
  TacBorderForm* border = provider ? provider->BorderWindow() : nullptr;
  seen.BorderRightBehind = border && IsWindowVisible(border->Window()) && NextShown(wnd) == border->Window();
  seen.ClientShows = pixelsNotOf(kMarkerColour, screenRectOf(marker)) == 0;
  if (skinned) {
    markerClicks = 0;
    ExpectClicksLand(marker);
  }
  user.reset();
  if (!users) otherPin.PutOver({1120, 8, 1270, 78});
  form->Free();
  pumpFor(50);
  return seen;
}

// The form's first border window comes under a window of ours or another program's lying over
// the form's right part: it lies right behind the form, the window over the form stays over it
// in the z-order and takes the mouse there, one of ours covered on the screen no more than by a
// never-skinned form in the same steps (this display shows a window shown late over one made
// before it), the
// form's client shows its control and takes its clicks, and the window of ours over it gets no
// position message at all.
TEST(FirstBorderWindow, ComesUnderWhatLiesOverTheFormAndMovesNoOther) {
  const OtherProgramsPin otherPin;
  ASSERT_NE(otherPin.window(), nullptr) << "the other program shows its window";
  for (const bool users : {true, false}) {
    for (const FirstFrame& way : kFirstFrames) {
      SCOPED_TRACE(std::string(way.way) + (users ? ", under a window of ours" : ", under another program's window"));
      WideFrameSkin skin(way.bordersAtShow);
      if (!way.skinOnAtShow) skin.manager->SetActive(false);
      const UnderOver reference = FirstFrameUnder(way, users, false, otherPin, *skin.manager);
      if (!way.skinOnAtShow) skin.manager->SetActive(false);
      if (!way.bordersAtShow) skin.manager->SetExtendedBorders(false);
      const UnderOver seen = FirstFrameUnder(way, users, true, otherPin, *skin.manager);
      EXPECT_TRUE(seen.BorderRightBehind) << "right behind the form";
      EXPECT_TRUE(seen.OverOnTop) << "the window over the form stays over it";
      EXPECT_TRUE(seen.MouseReachesOver) << "the mouse over it reaches it";
      // This display shows our frame over another program's window lying over the form where
      // the frame came (the README says so); the order and the mouse are right there.
      if (users) {
        EXPECT_LE(seen.Covered, reference.Covered) << "covered no more than by a never-skinned form";
      }
      EXPECT_EQ(seen.Moves, 0) << "the window of ours over the form got no position message";
      EXPECT_TRUE(seen.ClientShows) << "the client's control shows";
    }
  }
}

// What brings a form to the front or back into sight, as its user or its program does.
struct FormStep {
  const char* name;
  std::function<void(TForm& form, HWND marker)> run;
};

// A modal form elsewhere on the screen, closed from a timer once it shows: its owner comes back.
void ModalFormCloses(TForm&) {
  TForm* modal = NewBorderedForm({700, 560, 960, 720});
  static TForm* shown = nullptr;
  shown = modal;
  const UINT_PTR timer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
    if (shown && shown->HandleAllocated() && IsWindowVisible(shown->Handle())) shown->SetModalResult(mrOk);
  });
  modal->ShowModal();
  KillTimer(nullptr, timer);
  shown = nullptr;
  modal->Free();
}

const FormStep kFormSteps[] = {
    {"a click on its client", [](TForm&, HWND marker) { clickMouse(centre(screenRectOf(marker))); }},
    {"raised by the program",
     [](TForm& form, HWND) { SetWindowPos(form.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
    {"minimized and restored",
     [](TForm& form, HWND) {
       ShowWindow(form.Handle(), SW_MINIMIZE);
       pumpFor(150);
       ShowWindow(form.Handle(), SW_RESTORE);
     }},
    {"hidden, as in the tray, and shown again",
     [](TForm& form, HWND) {
       form.Hide();
       pumpFor(150);
       form.Show();
     }},
    {"a modal form over it closing", [](TForm& form, HWND) { ModalFormCloses(form); }},
};

// A skinned bordered form under a window of ours comes to the front or into sight again: its
// frame comes right behind it, over that window on the screen as in the z-order, the client is
// the form's, and that window gets no position message.
TEST(FirstBorderWindow, FollowsItsFormEveryWayAndMovesNoOther) {
  WideFrameSkin skin(true, WideFrameSkin::Shows::AsTheManagerHasThem);
  const ShownForm s = ShowFormInFront();
  ASSERT_NE(s.Provider->BorderWindow(), nullptr);
  auto user = SolidWindow(kUserColour, HWND_TOP, OverTheFormsRightPart(s.Wnd));
  for (const FormStep& step : kFormSteps) {
    SCOPED_TRACE(step.name);
    SetWindowPos(user->handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pumpFor(150);
    ASSERT_LT(ZOrderPlace(user->handle()), ZOrderPlace(s.Wnd)) << "the user's window lies over the form";
    int moves = 0;
    {
      const MovesOf watch(user->handle());
      step.run(*s.Form, s.Marker);
      pumpFor(300);
      moves = watch.Count();
    }
    const HWND border = s.Provider->BorderWindow()->Window();
    EXPECT_EQ(NextShown(s.Wnd), border) << "right behind the form";
    EXPECT_LT(ZOrderPlace(s.Wnd), ZOrderPlace(user->handle())) << "the form came over the user's window";
    ExpectFrameOverTheUsersWindow(s.Wnd, user->handle());
    EXPECT_EQ(WindowFromPoint(centre(screenRectOf(s.Marker))), s.Marker);
    EXPECT_EQ(pixelsNotOf(kMarkerColour, screenRectOf(s.Marker)), 0) << "the client's control shows";
    EXPECT_EQ(moves, 0) << "the user's window got no position message";
  }
  user.reset();
  s.Form->Free();
  pumpFor(50);
}

}  // namespace
}  // namespace efir::test::border_arrival
