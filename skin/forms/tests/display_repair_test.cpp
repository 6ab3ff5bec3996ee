// The display repair round a border window's arrival, among other windows: a window the form
// owns keeps its band and shows whole, a bordered form in front keeps its frame, its clicks and
// the keys, another program's window over one of ours raised there stays over it, and a
// window of ours over one raised there, away from the form, stays over it on the screen too.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/other_program.h"
#include "tests/support/capture.h"
#include "framework/core/text_encoding.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace efir::test::display_repair {
namespace {

std::string Describe(HWND w) {
  wchar_t cls[64]{};
  GetClassNameW(w, cls, 64);
  char text[160];
  std::snprintf(text, sizeof text, "%p %ls top=%d vis=%d", static_cast<void*>(w), cls,
                (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, IsWindowVisible(w) != 0);
  return text;
}

// Every top-level window of this process but border windows, in z-order, with its stay-on-top
// mark.
std::vector<std::string> Stacking() {
  std::vector<std::string> out;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[32]{};
    GetClassNameW(w, cls, 32);
    // A border window's own place is read on its own: it is there, showing nothing, before its frame.
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && wcscmp(cls, L"TacBorderForm") != 0) out.push_back(Describe(w));
  }
  return out;
}

std::string Join(const std::vector<std::string>& v, HWND skip = nullptr) {
  std::string s;
  for (const auto& x : v)
    if (!skip || x.find(Describe(skip).substr(0, 16)) == std::string::npos) s += x + "\n";
  return s;
}

struct Case {
  const char* name;
  bool formOnTop;
  bool popupOnTop;
};

TEST(DisplayRepair, BandsAndOwnedWindowsKeepTheirPlaces) {
  const Case cases[] = {
      {"plain form, stay-on-top owned popup", false, true},
      {"stay-on-top form, stay-on-top owned popup", true, true},
      {"stay-on-top form, plain owned popup", true, false},
      {"plain form, plain owned popup", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
    TForm* form = ShowFormInFront(200, 180, 380, 260);
    HWND f = form->Handle();
    if (c.formOnTop) SetWindowPos(f, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pumpFor(50);
    const RECT fr = screenRectOf(f);
    HWND popup = SolidPopup(f, RGB(220, 120, 0), {fr.right - 100, fr.top + 60, fr.right + 60, fr.top + 160}, c.popupOnTop);
    pumpFor(100);
    const std::string before = Join(Stacking());
    HWND fg = GetForegroundWindow();
    HWND focus = GetFocus();
    const bool formTopBefore = GetWindowLongPtrW(f, GWL_EXSTYLE) & WS_EX_TOPMOST;
    const bool popupTopBefore = GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST;

    skin.manager->SetExtendedBorders(true);
    pumpFor(200);

    TsSkinProvider* provider = ProviderOfForm(form);
    ASSERT_NE(provider->BorderWindow(), nullptr);
    HWND border = provider->BorderWindow()->Window();
    EXPECT_EQ(formTopBefore, (GetWindowLongPtrW(f, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) << "form's band";
    EXPECT_EQ(popupTopBefore, (GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) << "popup's band";
    EXPECT_EQ(before, Join(Stacking(), border)) << "order (border left out)\nnow:\n" << Join(Stacking());
    EXPECT_EQ(GetWindow(f, GW_HWNDNEXT), border);
    EXPECT_EQ(GetForegroundWindow(), fg);
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(pixelsNotOf(RGB(220, 120, 0), screenRectOf(popup)), 0) << "the owned popup shows whole";
    DestroyWindow(popup);
    form->Free();
    pumpFor(50);
  }
}

// The pixels that differ where the form or its border window shows: the border window's
// see-through pixels (round a shadow's corners) show the windows behind, which the event may
// rightly change.
int DifferingPixelsShownBy(const Image& a, const Image& b, const RECT& at, const RECT& form, HWND border) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const bool cut = GetWindowRgn(border, region) != ERROR;
  const RECT br = screenRectOf(border);
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const POINT p{at.left + x, at.top + y};
      const bool shown = PtInRect(&form, p) || (PtInRect(&br, p) && (!cut || PtInRegion(region, p.x - br.left, p.y - br.top)));
      n += shown && a.at(x, y) != b.at(x, y);
    }
  DeleteObject(region);
  return n;
}

// Two bordered forms, the front one active with a focused button; the back one gets its border
// window again. The front one, its border window round it, and its activation stay as they were.
TEST(DisplayRepair, AFormInFrontKeepsItsLookAndTheKeys) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "AllowExtBorders off and on" : "skin off and on");
    WideFrameSkin skin(true, WideFrameSkin::Shows::AsTheManagerHasThem);
    TForm* back = ShowFormInFront(150, 150, 400, 300);
    auto* front = efir::Construct<TForm>(nullptr);
    front->SetBounds(350, 250, 400, 300);
    auto* button = efir::Place(new TButton(front), front, 20, 20, 100, 30);
    button->SetText("Probe");
    front->Show();
    SetForegroundWindow(front->Handle());
    button->SetFocus();
    pumpFor(300);
    TsSkinProvider* backProvider = ProviderOfForm(back);
    TsSkinProvider* frontProvider = ProviderOfForm(front);
    ASSERT_NE(frontProvider->BorderWindow(), nullptr);
    ASSERT_NE(backProvider->BorderWindow(), nullptr);
    // The front form with its border window.
    RECT shown = screenRectOf(frontProvider->BorderWindow()->Window());
    const RECT frontRect = screenRectOf(front->Handle());
    UnionRect(&shown, &shown, &frontRect);
    const Image frontBefore = captureScreen(shown);
    // This program's shown windows top down, by what they are.
    auto roles = [&] {
      std::string order;
      for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w)) continue;
        if (w == front->Handle()) order += "front ";
        if (frontProvider->BorderWindow() && w == frontProvider->BorderWindow()->Window()) order += "front-border ";
        if (w == back->Handle()) order += "back ";
        if (backProvider->BorderWindow() && w == backProvider->BorderWindow()->Window()) order += "back-border ";
      }
      return order;
    };
    const std::string before = roles();
    HWND fg = GetForegroundWindow();
    HWND focus = GetFocus();
    ASSERT_EQ(focus, button->Handle());
    const POINT edge{frontRect.left - 3, frontRect.top + 150};
    ASSERT_EQ(WindowFromPoint(edge), frontProvider->BorderWindow()->Window()) << "the front form's frame edge";

    if (way == 0) {
      backProvider->SetAllowExtBorders(false);
      pumpFor(100);
      backProvider->SetAllowExtBorders(true);
    } else {
      skin.manager->SetActive(false);
      pumpFor(100);
      skin.manager->SetActive(true);
    }
    pumpFor(300);

    ASSERT_NE(backProvider->BorderWindow(), nullptr);
    EXPECT_EQ(roles(), before);
    EXPECT_EQ(WindowFromPoint(edge), frontProvider->BorderWindow()->Window()) << "the front form's frame edge still answers";
    clickMouse(edge);
    pumpFor(200);
    EXPECT_EQ(GetForegroundWindow(), fg);
    EXPECT_EQ(GetFocus(), focus);
    const Image frontAfter = captureScreen(shown);
    const int diff = DifferingPixelsShownBy(frontBefore, frontAfter, shown, frontRect, frontProvider->BorderWindow()->Window());
    EXPECT_EQ(diff, 0) << "the front form and its frame as before";
    if (diff) {
      savePng(frontBefore, "probe-front-before-" + std::to_string(way) + ".png");
      savePng(frontAfter, "probe-front-after-" + std::to_string(way) + ".png");
    }
    front->Free();
    back->Free();
    pumpFor(50);
  }
}

// A stay-on-top form with its border window, and a stay-on-top window the user put over the
// form's right part; the skin goes and comes again with its fade-in, whose overlay lies over
// the form. The user's window stays over the overlay at every step, and over the form after.
TEST(DisplayRepair, AStayOnTopWindowOverAStayOnTopFormStaysOverTheFadeIn) {
  WideFrameSkin skin(true, WideFrameSkin::Shows::AsTheManagerHasThem);
  TForm* form = ShowFormInFront(200, 180, 380, 260);
  HWND f = form->Handle();
  SetWindowPos(f, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pumpFor(100);
  const RECT fr = screenRectOf(f);
  const COLORREF userColour = RGB(30, 60, 220);
  HWND user = SolidPopup(nullptr, userColour, {fr.right - 120, fr.top + 70, fr.right + 80, fr.top + 200}, true);
  pumpFor(200);
  ASSERT_TRUE(GetWindowLongPtrW(user, GWL_EXSTYLE) & WS_EX_TOPMOST);
  ASSERT_NE(ProviderOfForm(form)->BorderWindow(), nullptr);
  const std::string before = Join(Stacking(), ProviderOfForm(form)->BorderWindow()->Window());
  auto userOver = [&](HWND other) {
    for (HWND w = user; w; w = GetWindow(w, GW_HWNDNEXT))
      if (w == other) return true;
    return false;
  };

  int frames = 0, userUnder = 0;
  LayeredFrameShown = [&](HWND overlay, int) {
    ++frames;
    userUnder += !userOver(overlay);
  };
  skin.manager->SetActive(false);
  pumpFor(100);
  skin.manager->AnimEffects.SkinChanging.Active = true;
  skin.manager->AnimEffects.SkinChanging.Time = 40;
  skin.manager->SetActive(true);
  LayeredFrameShown = nullptr;
  pumpFor(300);

  EXPECT_GT(frames, 0) << "the fade-in ran";
  EXPECT_EQ(userUnder, 0) << "frames of the fade-in that lay over the user's window";
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider->BorderWindow(), nullptr);
  HWND border = provider->BorderWindow()->Window();
  EXPECT_EQ(Join(Stacking(), border), before) << "order (border left out)";
  EXPECT_TRUE(userOver(f));
  EXPECT_EQ(pixelsNotOf(userColour, screenRectOf(user)), 0) << "the user's window shows whole";
  DestroyWindow(user);
  form->Free();
  pumpFor(50);
}

// Our window W over the form's right part, reaching distant right of it; another program's window
// over W's distant right part only (it touches neither the form nor its border window). The border
// window comes to the form: the other program's window must not go under W on the screen.
TEST(DisplayRepair, AnotherProgramsWindowOverOurRaisedWindowAwayFromTheForm) {
  for (bool otherOnTop : {false, true}) {
    SCOPED_TRACE(otherOnTop ? "other program's window stays on top" : "other program's window plain");
    const OtherProgramsWindow otherProgram({1120, 8, 1270, 78});
    const HWND other = otherProgram.window();
    ASSERT_NE(other, nullptr);
    WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
    TForm* form = ShowFormInFront(100, 180, 380, 260);
    pumpFor(100);
    const RECT fr = screenRectOf(form->Handle());
    // Ours, over the form's right part and distant beyond it.
    HWND ours = SolidPopup(nullptr, RGB(30, 60, 220), {fr.right - 100, fr.top + 40, fr.right + 500, fr.top + 200}, false);
    pumpFor(100);
    otherProgram.PutAt({fr.right + 150, fr.top + 20, fr.right + 400, fr.top + 240}, otherOnTop ? HWND_TOPMOST : HWND_NOTOPMOST);
    pumpFor(300);
    const RECT otherRect = screenRectOf(other);
    const Image otherBefore = captureScreen(otherRect);

    skin.manager->SetExtendedBorders(true);
    pumpFor(300);

    const Image otherAfter = captureScreen(otherRect);
    const int diff = differingPixels(otherBefore, otherAfter);
    EXPECT_EQ(diff, 0) << "the other program's window as before, of " << otherBefore.width * otherBefore.height;
    // Ours lies under another program's window, so it is not laid over the form again: this
    // display shows the form over it where they overlap, which only raising the other program's
    // window could mend. What the program controls stays: ours over the form, and it answers there.
    HWND below = ours;
    while (below && below != form->Handle()) below = GetWindow(below, GW_HWNDNEXT);
    EXPECT_EQ(below, form->Handle()) << "ours over the form in the z-order";
    EXPECT_EQ(WindowFromPoint({fr.right - 50, fr.top + 100}), ours) << "ours answers where it lies over the form";
    if (diff) {
      savePng(otherBefore, std::string("probe-other-before-") + (otherOnTop ? "top" : "plain") + ".png");
      savePng(otherAfter, std::string("probe-other-after-") + (otherOnTop ? "top" : "plain") + ".png");
    }
    DestroyWindow(ours);
    form->Free();
  }
}

}  // namespace
}  // namespace efir::test::display_repair

namespace efir::test::display_repair {
namespace {

// Two windows of this program over a form, one on the other: the lower one lies over the form,
// the upper one over it alone. A border window coming to the form leaves both whole on the
// screen, the upper one over the lower where they meet.
TEST(DisplayRepair, AWindowOverOneOverTheFormStaysOverIt) {
  WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
  TForm* form = ShowFormInFront(200, 180, 380, 260);
  const RECT fr = screenRectOf(form->Handle());
  HWND lower = SolidPopup(nullptr, RGB(220, 120, 0), {fr.right - 80, fr.top + 60, fr.right + 220, fr.top + 160}, false);
  HWND upper = SolidPopup(nullptr, RGB(40, 160, 220), {fr.right + 170, fr.top + 140, fr.right + 320, fr.top + 260}, false);
  SetWindowPos(upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  pumpFor(150);
  ASSERT_EQ(pixelsNotOf(RGB(40, 160, 220), screenRectOf(upper)), 0) << "the upper window shows whole before";

  skin.manager->SetExtendedBorders(true);
  pumpFor(300);

  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider->BorderWindow(), nullptr);
  const RECT borderRect = screenRectOf(provider->BorderWindow()->Window()), upperRect = screenRectOf(upper);
  RECT meet{};
  ASSERT_FALSE(IntersectRect(&meet, &borderRect, &upperRect)) << "the upper window lies away from the form";
  EXPECT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
  EXPECT_EQ(pixelsNotOf(RGB(40, 160, 220), screenRectOf(upper)), 0) << "the upper window shows whole";
  const RECT lr = screenRectOf(lower);
  const POINT inBoth{lr.right - 20, lr.bottom - 5};
  EXPECT_EQ(WindowFromPoint(inBoth), upper);
  DestroyWindow(upper);
  DestroyWindow(lower);
  form->Free();
  pumpFor(50);
}

}  // namespace
}  // namespace efir::test::display_repair

namespace efir::test::display_repair {
namespace {

// A window of ours that records another thread's request, and one over the form that may free
// itself when it is moved in the z-order.
constexpr UINT kRequest = WM_APP + 17;
bool requestRan = false;
bool freeOnMove = false;

LRESULT CALLBACK ReceiverProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRequest) requestRan = true;
  if (msg == WM_WINDOWPOSCHANGED && freeOnMove && !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
    freeOnMove = false;
    DestroyWindow(wnd);
    return 0;
  }
  if (msg == WM_ERASEBKGND) {
    RECT r{};
    GetClientRect(wnd, &r);
    FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return 1;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND Receiver(RECT r) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DisplayRepairReceiver";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"DisplayRepairReceiver", L"", WS_POPUP, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

struct Coming {
  const char* way;
  std::function<void(TsSkinManager&, TsSkinProvider&)> before;  // may let messages run
  std::function<void(TsSkinManager&, TsSkinProvider&)> act;     // runs none of its own
};

const Coming kComings[] = {
    {"the manager's extended borders switched on", [](TsSkinManager& m, TsSkinProvider&) { m.SetExtendedBorders(false); },
     [](TsSkinManager& m, TsSkinProvider&) { m.SetExtendedBorders(true); }},
    {"the form's AllowExtBorders switched off and on", [](TsSkinManager&, TsSkinProvider& p) { p.SetAllowExtBorders(false); },
     [](TsSkinManager&, TsSkinProvider& p) { p.SetAllowExtBorders(true); }},
    {"the skin set again", [](TsSkinManager& m, TsSkinProvider&) { m.SetActive(false); },
     [](TsSkinManager& m, TsSkinProvider&) { m.SetActive(true); }},
    {"the skin set again with its animation, over which our windows are laid again",
     [](TsSkinManager& m, TsSkinProvider&) {
       m.SetActive(false);
       m.AnimEffects.SkinChanging.Active = true;
       m.AnimEffects.SkinChanging.Time = 40;
     },
     [](TsSkinManager& m, TsSkinProvider&) { m.SetActive(true); }},
};

// Another thread's request waiting for this one while a border window comes, or while a skin
// change's overlay is laid over the form and our windows over it are laid over it again, runs
// after that is over; a window of ours over the form that frees itself when it is moved meanwhile
// leaves the rest in its place; the form keeps its border window right behind it and its look.
TEST(DisplayRepair, RunsNoOtherThreadsRequestAndSurvivesAWindowFreedMeanwhile) {
  for (const Coming& coming : kComings) {
    for (const bool freeing : {false, true}) {
      SCOPED_TRACE(std::string(coming.way) + (freeing ? ", the window over the form frees itself" : ""));
      WideFrameSkin skin(true, WideFrameSkin::Shows::AsTheManagerHasThem);
      TForm* form = ShowFormInFront(200, 180, 380, 260);
      TsSkinProvider* provider = ProviderOfForm(form);
      ASSERT_NE(provider, nullptr);
      const RECT fr = screenRectOf(form->Handle());
      HWND over = Receiver({fr.right - 100, fr.top + 60, fr.right + 60, fr.top + 160});
      HWND upper = SolidPopup(nullptr, RGB(40, 160, 220), {fr.right - 60, fr.top + 120, fr.right + 120, fr.top + 220}, false);
      pumpFor(100);
      coming.before(*skin.manager, *provider);
      pumpFor(100);
      requestRan = false;
      std::thread([over] { SendNotifyMessageW(over, kRequest, 0, 0); }).join();
      freeOnMove = freeing;

      coming.act(*skin.manager, *provider);

      EXPECT_FALSE(requestRan) << "the other thread's request ran meanwhile";
      freeOnMove = false;
      pumpFor(200);
      EXPECT_TRUE(requestRan || (freeing && !IsWindow(over))) << "and runs after";
      ASSERT_NE(provider->BorderWindow(), nullptr);
      HWND border = provider->BorderWindow()->Window();
      EXPECT_TRUE(IsWindowVisible(border));
      HWND next = GetWindow(form->Handle(), GW_HWNDNEXT);
      while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
      EXPECT_EQ(next, border) << "right behind the form";
      EXPECT_EQ(pixelsNotOf(RGB(40, 160, 220), screenRectOf(upper)), 0) << "the upper window shows whole";
      const POINT inUpper{fr.right - 40, fr.top + 140};
      EXPECT_EQ(WindowFromPoint(inUpper), upper);
      if (IsWindow(over)) DestroyWindow(over);
      DestroyWindow(upper);
      form->Free();
      pumpFor(50);
    }
  }
}

}  // namespace
}  // namespace efir::test::display_repair

namespace efir::test::display_repair {
namespace {

// A window of this program that another of its threads made and runs, lying over the form: a
// change of its place waits for that thread, and a thread waiting so takes in what other threads
// send it meanwhile.
class WindowOfAnotherThread {
 public:
  explicit WindowOfAnotherThread(RECT r) {
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, r, made] {
      wnd_ = SolidPopup(nullptr, RGB(200, 60, 160), r, false);
      SetEvent(made);
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      DestroyWindow(wnd_);
    });
    WaitForSingleObject(made, INFINITE);
    CloseHandle(made);
    threadId_ = GetWindowThreadProcessId(wnd_, nullptr);
  }
  ~WindowOfAnotherThread() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Window() const { return wnd_; }

 private:
  HWND wnd_ = nullptr;
  DWORD threadId_ = 0;
  std::thread thread_;
};

// A border window arriving with a window of another of our threads over the form: another
// thread's request to this one still waits until the arrival is over.
TEST(DisplayRepair, AWindowOfAnotherThreadOverTheFormLetsNoRequestRunMeanwhile) {
  WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
  TForm* form = ShowFormInFront(200, 180, 380, 260);
  const RECT fr = screenRectOf(form->Handle());
  HWND receiver = Receiver({fr.left - 60, fr.bottom - 40, fr.left + 60, fr.bottom + 40});
  {
    WindowOfAnotherThread other({fr.right - 100, fr.top + 60, fr.right + 60, fr.top + 160});
    pumpFor(100);
    requestRan = false;
    std::thread([receiver] { SendNotifyMessageW(receiver, kRequest, 0, 0); }).join();

    skin.manager->SetExtendedBorders(true);

    EXPECT_FALSE(requestRan) << "the other thread's request ran while the windows were out of their places";
    pumpFor(200);
    EXPECT_TRUE(requestRan) << "and runs after";
    ASSERT_NE(ProviderOfForm(form)->BorderWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(ProviderOfForm(form)->BorderWindow()->Window()));
  }
  DestroyWindow(receiver);
  form->Free();
  pumpFor(50);
}

// The form whose border window arrives, by each way one comes, under a window that would free the
// form in its own handling of a move: neither the border window nor a skin change's overlay
// moves such a window; the form freed right after the arrival leaves no frame on the screen.
TForm* formToFree = nullptr;

LRESULT CALLBACK FreeingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_WINDOWPOSCHANGED && formToFree && !(reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_NOZORDER)) {
    TForm* form = formToFree;
    formToFree = nullptr;
    form->Free();
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

TEST(DisplayRepair, TheFormFreedDuringItsBorderWindowsArrivalLeavesNoFrame) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FreeingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"DisplayRepairFreeing";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  for (const Coming& coming : kComings) {
    SCOPED_TRACE(coming.way);
    // The form's first border window, which is laid again on the display: the form shows under
    // a skin without extended borders, which it gets while its way keeps the window away (the
    // first way brings them itself).
    WideFrameSkin skin(false, WideFrameSkin::Shows::AsTheManagerHasThem);
    TForm* form = ShowFormInFront(200, 180, 380, 260);
    TsSkinProvider* provider = ProviderOfForm(form);
    ASSERT_NE(provider, nullptr);
    const RECT fr = screenRectOf(form->Handle());
    HWND over = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"DisplayRepairFreeing", L"", WS_POPUP,
                                fr.right - 100, fr.top + 60, 160, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(over, SW_SHOWNOACTIVATE);
    pumpFor(100);
    coming.before(*skin.manager, *provider);
    if (&coming != &kComings[0]) skin.manager->SetExtendedBorders(true);
    pumpFor(100);
    ASSERT_EQ(provider->BorderWindow(), nullptr) << "no border window yet";
    formToFree = form;

    coming.act(*skin.manager, *provider);
    // The border window's arrival, and a skin change's overlay, move no window of the program's:
    // the one over the form, which would free the form in its handling of a move, is never moved
    // by them, and the program frees the form right after.
    EXPECT_EQ(formToFree, form) << "the window over the form moved during the arrival";
    if (formToFree) formToFree->Free();
    formToFree = nullptr;
    pumpFor(200);
    EXPECT_EQ(shownThreadWindow(L"TacBorderForm"), nullptr) << "no frame without its form";
    DestroyWindow(over);
    pumpFor(50);
  }
}

}  // namespace
}  // namespace efir::test::display_repair
