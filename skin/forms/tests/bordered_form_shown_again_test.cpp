// A bordered form hidden and shown again, by every way a program does it (Hide and Show, the
// Visible property, to the tray from minimized and back, a modal showing after a plain one and
// a modal one again): it shows as at its first showing, its border window with its title, its
// buttons and its frame right behind it, and a click on its client reaches the client.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/controls/forms.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::bordered_form_shown_again {
namespace {

// What a showing looks like, read from the screen while the form shows.
struct Look {
  bool BorderShown = false;
  bool BorderRightBehind = false;
  Image Screen;
  int TitlePixels = 0;  // of the active title's colour, over the form's top edge
  bool ClickLanded = false;
  std::string Order;  // the visible windows of this thread, first first: F the form, B its border
};

std::string VisibleOrder(HWND form, HWND border) {
  std::string order;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w) || GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId()) continue;
    order += w == form ? "F " : w == border ? "B " : "x ";
  }
  return order;
}

struct Subject {
  TForm* Form = nullptr;
  HWND Marker = nullptr;
  RECT Area{};  // the form and its border window at the first showing
};

Look LookAt(Subject& s) {
  Look look;
  SetForegroundWindow(s.Form->Handle());
  moveMouse(centre(screenRectOf(s.Marker)));
  pumpFor(200);
  HWND form = s.Form->Handle();
  TsSkinProvider* provider = ProviderOfForm(s.Form);
  TacBorderForm* border = provider ? provider->BorderWindow() : nullptr;
  look.BorderShown = border && IsWindowVisible(border->Window());
  HWND next = GetWindow(form, GW_HWNDNEXT);
  while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
  look.BorderRightBehind = border && next == border->Window();
  look.Order = VisibleOrder(form, border ? border->Window() : nullptr);
  look.Screen = captureScreen(s.Area);
  const RECT f = screenRectOf(form);
  const RECT title{f.left, s.Area.top, f.right, f.top + 1};
  look.TitlePixels = (title.right - title.left) * (title.bottom - title.top) -
                     pixelsNotOf(static_cast<COLORREF>(dlg::TitleActive), title);
  const int before = markerClicks;
  clickMouse(centre(screenRectOf(s.Marker)));
  pumpFor(100);
  look.ClickLanded = markerClicks == before + 1;
  return look;
}

// The form shown modally runs `inside` from a timer, then ends.
std::function<void()> modalInside;
TForm* modalForm = nullptr;

void ShowModalLooking(TForm* form, const std::function<void()>& inside) {
  modalInside = inside;
  modalForm = form;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    modalInside();
    modalForm->SetModalResult(mrOk);
  });
  form->ShowModal();
  modalInside = nullptr;
}

struct Way {
  const char* name;
  bool firstModal;                                              // the first showing is modal
  std::function<void(TForm*)> hide;                             // after a plain first showing
  std::function<void(TForm*, const std::function<void()>&)> showAgain;  // calls its argument while shown
};

const Way kWays[] = {
    {"Hide and Show", false, [](TForm* f) { f->Hide(); },
     [](TForm* f, const std::function<void()>& look) {
       f->Show();
       look();
     }},
    {"Visible off and on", false, [](TForm* f) { f->SetVisible(false); },
     [](TForm* f, const std::function<void()>& look) {
       f->SetVisible(true);
       look();
     }},
    {"minimized, to the tray and back", false,
     [](TForm* f) {
       ShowWindow(f->Handle(), SW_MINIMIZE);
       pumpFor(100);
       f->Hide();
     },
     [](TForm* f, const std::function<void()>& look) {
       f->Show();
       ShowWindow(f->Handle(), SW_RESTORE);
       look();
     }},
    {"shown, hidden, then modal", false, [](TForm* f) { f->Hide(); },
     [](TForm* f, const std::function<void()>& look) { ShowModalLooking(f, look); }},
    {"modal, then modal again", true, nullptr,
     [](TForm* f, const std::function<void()>& look) { ShowModalLooking(f, look); }},
};

TEST(BorderedFormShownAgain, LooksAsAtItsFirstShowingHoweverItWasHidden) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    WideFrameSkin skin(true);
    Subject s;
    s.Form = NewBorderedForm({220, 200, 600, 460});
    s.Marker = NewClickMarker(s.Form->Handle(), {10, 10, 130, 90});
    auto measure = [&] {
      TsSkinProvider* provider = ProviderOfForm(s.Form);
      ASSERT_NE(provider, nullptr);
      ASSERT_NE(provider->BorderWindow(), nullptr);
      const RECT border = screenRectOf(provider->BorderWindow()->Window()), form = screenRectOf(s.Form->Handle());
      UnionRect(&s.Area, &border, &form);
    };
    Look first, again;
    if (way.firstModal) {
      ShowModalLooking(s.Form, [&] {
        measure();
        first = LookAt(s);
      });
    } else {
      s.Form->Show();
      pumpFor(100);
      measure();
      first = LookAt(s);
      way.hide(s.Form);
      pumpFor(100);
      ASSERT_FALSE(IsWindowVisible(s.Form->Handle()));
    }
    ASSERT_TRUE(first.BorderShown) << "the first showing has its border window";
    ASSERT_GT(first.TitlePixels, 0) << "the first showing's title";
    way.showAgain(s.Form, [&] { again = LookAt(s); });

    EXPECT_TRUE(again.BorderShown) << "the border window shows again";
    EXPECT_TRUE(again.BorderRightBehind) << "right behind the form";
    EXPECT_EQ(again.TitlePixels, first.TitlePixels) << "the title as at the first showing";
    const int diff = differingPixels(first.Screen, again.Screen);
    EXPECT_EQ(diff, 0) << "the form and its frame as at the first showing";
    if (diff) {
      savePng(first.Screen, std::string("probe-shown-again-first-") + way.name + ".png");
      savePng(again.Screen, std::string("probe-shown-again-") + way.name + ".png");
    }
    EXPECT_TRUE(first.ClickLanded && again.ClickLanded) << "a click on the client reaches it";
    s.Form->Free();
    pumpFor(50);
  }
}

}  // namespace
}  // namespace efir::test::bordered_form_shown_again

namespace efir::test::bordered_form_shown_again {
namespace {

using SkinSetter = std::function<void(TsSkinManager&)>;

Subject NewSubject(RECT bounds) {
  Subject s;
  s.Form = NewBorderedForm(bounds);
  s.Marker = NewClickMarker(s.Form->Handle(), {10, 10, 130, 90});
  return s;
}

struct Change {
  const char* name;
  std::function<void(TForm*)> state;  // what the form is put in while shown (kept over the hiding)
  SkinSetter whileHidden;             // what the program does to the skin meanwhile
};

const Change kChanges[] = {
    {"the hue turned while hidden", [](TForm*) {}, [](TsSkinManager& m) { m.SetHueOffset(120); }},
    {"the skin removed and set again while hidden", [](TForm*) {},
     [](TsSkinManager& m) {
       m.SetActive(false);
       m.SetActive(true);
     }},
    {"the extended borders off and on while hidden", [](TForm*) {},
     [](TsSkinManager& m) {
       m.SetExtendedBorders(false);
       m.SetExtendedBorders(true);
     }},
    {"the extended borders switched off while hidden", [](TForm*) {},
     [](TsSkinManager& m) { m.SetExtendedBorders(false); }},
};

// Shown, hidden, the skin changed, shown again: as a fresh form shown once in the same state
// under the same skin.
TEST(BorderedFormShownAgain, AfterAChangeWhileHiddenLooksAsAFreshForm) {
  const RECT bounds{220, 200, 600, 460};
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    WideFrameSkin skin(true);
    Subject again = NewSubject(bounds);
    again.Form->Show();
    change.state(again.Form);
    pumpFor(100);
    again.Form->Hide();
    pumpFor(100);
    change.whileHidden(*skin.manager);
    pumpFor(100);
    again.Form->Show();
    pumpFor(100);
    again.Area = ShownArea(again.Form);
    const Look seen = LookAt(again);
    again.Form->Free();
    pumpFor(100);

    Subject fresh = NewSubject(bounds);
    fresh.Form->Show();
    change.state(fresh.Form);
    pumpFor(100);
    fresh.Area = again.Area;
    const RECT freshArea = ShownArea(fresh.Form);
    const Look reference = LookAt(fresh);

    EXPECT_TRUE(EqualRect(&freshArea, &again.Area)) << "the same place on the screen";
    EXPECT_EQ(seen.BorderShown, reference.BorderShown) << "a border window as the fresh form's";
    EXPECT_EQ(seen.BorderRightBehind, reference.BorderRightBehind) << "right behind the form";
    const int diff = differingPixels(reference.Screen, seen.Screen);
    EXPECT_EQ(diff, 0) << "as the fresh form";
    if (diff) {
      savePng(reference.Screen, std::string("probe-changed-while-hidden-fresh-") + change.name + ".png");
      savePng(seen.Screen, std::string("probe-changed-while-hidden-") + change.name + ".png");
    }
    EXPECT_TRUE(seen.ClickLanded && reference.ClickLanded) << "a click on the client reaches it";
    fresh.Form->Free();
    pumpFor(50);
  }
}

// Shown maximized again, and a fresh form shown and then maximized: each has its border window
// right behind it, and the two look alike.
TEST(BorderedFormShownAgain, MaximizedShownAgainLooksAsAFreshMaximizedForm) {
  const RECT bounds{220, 200, 600, 460};
  WideFrameSkin skin(true);
  Subject again = NewSubject(bounds);
  again.Form->Show();
  again.Form->SetWindowState(wsMaximized);
  pumpFor(100);
  again.Form->Hide();
  pumpFor(100);
  again.Form->Show();
  pumpFor(100);
  again.Area = ShownArea(again.Form);
  const Look seen = LookAt(again);
  again.Form->Free();
  pumpFor(100);
  Subject fresh = NewSubject(bounds);
  fresh.Form->Show();
  fresh.Form->SetWindowState(wsMaximized);
  pumpFor(100);
  fresh.Area = again.Area;
  const Look reference = LookAt(fresh);
  EXPECT_TRUE(seen.BorderRightBehind);
  EXPECT_TRUE(reference.BorderRightBehind);
  EXPECT_EQ(differingPixels(reference.Screen, seen.Screen), 0);
  EXPECT_TRUE(seen.ClickLanded);
  EXPECT_TRUE(reference.ClickLanded);
  fresh.Form->Free();
  pumpFor(50);
}

// Modal three times: every showing as the first.
TEST(BorderedFormShownAgain, ModalThreeTimesLooksAsTheFirstEachTime) {
  WideFrameSkin skin(true);
  Subject s = NewSubject({220, 200, 600, 460});
  Look looks[3];
  for (Look& look : looks)
    ShowModalLooking(s.Form, [&] {
      if (&look == &looks[0]) s.Area = ShownArea(s.Form);
      look = LookAt(s);
    });
  ASSERT_TRUE(looks[0].BorderShown);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(looks[i].BorderShown && looks[i].BorderRightBehind);
    EXPECT_EQ(differingPixels(looks[0].Screen, looks[i].Screen), 0);
    EXPECT_TRUE(looks[i].ClickLanded);
  }
  s.Form->Free();
  pumpFor(50);
}

// Two overlapping bordered forms hidden and shown again in crossed orders: each keeps its border
// window right behind it, and the pair looks as two fresh forms shown in the same order.
TEST(BorderedFormShownAgain, TwoFormsShownAgainInCrossedOrderLookAsFreshOnes) {
  const RECT boundsA{200, 180, 560, 420}, boundsB{330, 260, 690, 500};
  struct Order {
    const char* name;
    bool hideAFirst;
    bool showAFirst;
  };
  const Order kOrders[] = {{"hidden A, B; shown B, A", true, false},
                           {"hidden B, A; shown A, B", false, true},
                           {"hidden A, B; shown A, B", true, true},
                           {"hidden B, A; shown B, A", false, false}};
  for (const Order& order : kOrders) {
    SCOPED_TRACE(order.name);
    WideFrameSkin skin(true);
    Subject a = NewSubject(boundsA), b = NewSubject(boundsB);
    a.Form->Show();
    pumpFor(50);
    b.Form->Show();
    pumpFor(100);
    (order.hideAFirst ? a : b).Form->Hide();
    pumpFor(50);
    (order.hideAFirst ? b : a).Form->Hide();
    pumpFor(100);
    Subject& first = order.showAFirst ? a : b;
    Subject& second = order.showAFirst ? b : a;
    first.Form->Show();
    pumpFor(50);
    second.Form->Show();
    pumpFor(100);
    RECT area = ShownArea(a.Form);
    const RECT areaB = ShownArea(b.Form);
    UnionRect(&area, &area, &areaB);
    // Looked at in the order shown: the last shown stays in front.
    first.Area = second.Area = area;
    for (Subject* s : {&first, &second}) {
      TacBorderForm* border = ProviderOfForm(s->Form)->BorderWindow();
      ASSERT_NE(border, nullptr);
      EXPECT_TRUE(IsWindowVisible(border->Window()));
    }
    const Look seenFirst = LookAt(first), seen = LookAt(second);
    EXPECT_TRUE(seenFirst.BorderRightBehind && seen.BorderRightBehind)
        << "each right behind its form: " << seenFirst.Order << "/ " << seen.Order;
    EXPECT_TRUE(seenFirst.ClickLanded && seen.ClickLanded);
    const bool firstIsA = first.Form == a.Form;
    a.Form->Free();
    b.Form->Free();
    pumpFor(100);

    Subject freshA = NewSubject(boundsA), freshB = NewSubject(boundsB);
    Subject& freshFirst = firstIsA ? freshA : freshB;
    Subject& freshSecond = firstIsA ? freshB : freshA;
    freshFirst.Form->Show();
    pumpFor(50);
    freshSecond.Form->Show();
    pumpFor(100);
    freshFirst.Area = freshSecond.Area = area;
    LookAt(freshFirst);
    const Look reference = LookAt(freshSecond);
    const int diff = differingPixels(reference.Screen, seen.Screen);
    EXPECT_EQ(diff, 0) << "as two fresh forms shown in the same order";
    if (diff) {
      savePng(reference.Screen, std::string("probe-crossed-fresh-") + order.name + ".png");
      savePng(seen.Screen, std::string("probe-crossed-") + order.name + ".png");
    }
    freshA.Form->Free();
    freshB.Form->Free();
    pumpFor(50);
  }
}

// A form's OnShow that hides it again or frees it, at a showing after the first: the border
// window follows the form (no frame left on the screen without its form), and nothing touches
// what was freed.
HWND VisibleBorderWindow() { return shownThreadWindow(L"TacBorderForm"); }

TEST(BorderedFormShownAgain, HiddenOrFreedInItsOwnOnShowLeavesNoFrameBehind) {
  for (const bool freeing : {false, true}) {
    SCOPED_TRACE(freeing ? "freed in OnShow" : "hidden in OnShow");
    WideFrameSkin skin(true);
    Subject s = NewSubject({220, 200, 600, 460});
    s.Form->Show();
    pumpFor(100);
    ASSERT_NE(VisibleBorderWindow(), nullptr);
    s.Form->Hide();
    pumpFor(100);
    ASSERT_EQ(VisibleBorderWindow(), nullptr);
    s.Form->OnShow = [freeing](TObject* sender) {
      auto* form = static_cast<TForm*>(sender);
      form->OnShow = nullptr;
      if (freeing) form->Free();
      else form->Hide();
    };
    s.Form->SetVisible(true);
    pumpFor(200);
    if (freeing) {
      EXPECT_EQ(VisibleBorderWindow(), nullptr) << "no frame without its form";
      continue;
    }
    HWND border = VisibleBorderWindow();
    if (IsWindowVisible(s.Form->Handle())) {
      ASSERT_NE(border, nullptr) << "a shown form has its frame";
      HWND next = GetWindow(s.Form->Handle(), GW_HWNDNEXT);
      while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
      EXPECT_EQ(next, border) << "right behind the form";
    } else {
      EXPECT_EQ(border, nullptr) << "no frame without its form";
    }
    s.Form->Free();
    pumpFor(50);
  }
}

// A standard dialog the program keeps and hides between uses (as a search box is), hidden and
// shown again: its border window comes back as at its first showing.
TEST(BorderedFormShownAgain, AStandardDialogHiddenAndShownAgainHasItsFrame) {
  WideFrameSkin skin(true);
  TemplateDialog dialog({{L"BUTTON", BS_PUSHBUTTON, 10, 10, 60, 16, 1, L"OK"}}, 220, 120);
  HWND box = dialog.Wnd();
  pumpFor(150);
  TacDialogWnd* adapter = DialogAdapterOf(box);
  ASSERT_NE(adapter, nullptr);
  ASSERT_NE(adapter->BorderForm, nullptr);
  HWND border = adapter->BorderForm->Window();
  ASSERT_TRUE(IsWindowVisible(border));
  RECT area = screenRectOf(border);
  const RECT boxRect = screenRectOf(box);
  UnionRect(&area, &area, &boxRect);
  const Image first = captureScreen(area);
  for (int showing = 2; showing <= 3; ++showing) {
    SCOPED_TRACE(showing);
    ShowWindow(box, SW_HIDE);
    pumpFor(100);
    EXPECT_FALSE(IsWindowVisible(border)) << "hidden with the dialog";
    ShowWindow(box, SW_SHOW);
    SetForegroundWindow(box);
    pumpFor(150);
    EXPECT_TRUE(IsWindowVisible(border)) << "shown with the dialog";
    HWND next = GetWindow(box, GW_HWNDNEXT);
    while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
    EXPECT_EQ(next, border) << "right behind the dialog";
    const int diff = differingPixels(first, captureScreen(area));
    EXPECT_EQ(diff, 0) << "as at its first showing";
    if (diff) savePng(captureScreen(area), "probe-dialog-shown-again.png");
  }
}

// A window of ours that came over the form's left frame while the form was shown, and stays
// while the form is hidden and shown again: the form and its border window then lie over it, on
// the screen as in the z-order, as a fresh form shown over the same window; the window keeps its
// place below them, and a click on the frame over it goes to the border window.
HWND NewPlainWindow(RECT r) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(200, 40, 200));
    wc.lpszClassName = L"ShownAgainPlainWindow";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, L"ShownAgainPlainWindow", L"", WS_POPUP, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

bool Above(HWND upper, HWND lower) {
  for (HWND w = GetWindow(lower, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

TEST(BorderedFormShownAgain, AWindowThatCameOverItMeanwhileLiesUnderItAsUnderAFreshForm) {
  const RECT bounds{220, 200, 600, 460}, windowRect{150, 350, 250, 430};
  for (const Way& way : kWays) {
    if (way.firstModal) continue;
    SCOPED_TRACE(way.name);
    WideFrameSkin skin(true);
    Subject again = NewSubject(bounds);
    again.Form->Show();
    pumpFor(100);
    HWND window = NewPlainWindow(windowRect);
    pumpFor(100);
    way.hide(again.Form);
    pumpFor(100);
    Look seen;
    bool frameHit = false, windowBelow = false;
    const POINT overWindow{bounds.left - 3, 390};  // the left frame, outside the form's window
    way.showAgain(again.Form, [&] {
      pumpFor(100);
      again.Area = ShownArea(again.Form);
      seen = LookAt(again);
      TacBorderForm* border = ProviderOfForm(again.Form)->BorderWindow();
      ASSERT_NE(border, nullptr);
      windowBelow = Above(border->Window(), window) && Above(again.Form->Handle(), window);
      frameHit = WindowFromPoint(overWindow) == border->Window();
    });
    again.Form->Free();
    pumpFor(100);

    Subject fresh = NewSubject(bounds);
    fresh.Form->Show();
    pumpFor(100);
    fresh.Area = again.Area;
    const Look reference = LookAt(fresh);
    const bool freshFrameHit = WindowFromPoint(overWindow) == ProviderOfForm(fresh.Form)->BorderWindow()->Window();

    EXPECT_TRUE(seen.BorderRightBehind) << seen.Order;
    EXPECT_TRUE(windowBelow) << "the window stays below the form and its border window";
    EXPECT_TRUE(frameHit && freshFrameHit) << "the frame over the window takes the mouse";
    const int diff = differingPixels(reference.Screen, seen.Screen);
    EXPECT_EQ(diff, 0) << "as a fresh form over the same window";
    if (diff) {
      savePng(reference.Screen, std::string("probe-over-window-fresh-") + way.name + ".png");
      savePng(seen.Screen, std::string("probe-over-window-") + way.name + ".png");
    }
    EXPECT_TRUE(seen.ClickLanded && reference.ClickLanded);
    fresh.Form->Free();
    DestroyWindow(window);
    pumpFor(50);
  }
}

}  // namespace
}  // namespace efir::test::bordered_form_shown_again
