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
#include "skin/forms/tests/dialog_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::bordered_form_shown_again {
namespace {

constexpr COLORREF kMarkerColour = RGB(0, 170, 60);
int markerClicks = 0;

LRESULT CALLBACK MarkerProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) ++markerClicks;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

HWND NewMarker(HWND parent) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MarkerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(kMarkerColour);
    wc.lpszClassName = L"ShownAgainMarker";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, L"ShownAgainMarker", L"", WS_CHILD | WS_VISIBLE, 10, 10, 120, 80, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

RECT RectOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

// What a showing looks like, read from the screen while the form shows.
struct Look {
  bool BorderShown = false;
  bool BorderRightBehind = false;
  Image Screen;
  int TitlePixels = 0;  // of the active title's colour, over the form's top edge
  bool ClickLanded = false;
};

struct Subject {
  TForm* Form = nullptr;
  HWND Marker = nullptr;
  RECT Area{};  // the form and its border window at the first showing
};

Look LookAt(Subject& s) {
  Look look;
  SetForegroundWindow(s.Form->Handle());
  moveMouse(centre(RectOf(s.Marker)));
  pumpFor(200);
  HWND form = s.Form->Handle();
  TsSkinProvider* provider = ProviderOfForm(s.Form);
  TacBorderForm* border = provider ? provider->BorderWindow() : nullptr;
  look.BorderShown = border && IsWindowVisible(border->Window());
  HWND next = GetWindow(form, GW_HWNDNEXT);
  while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
  look.BorderRightBehind = border && next == border->Window();
  look.Screen = captureScreen(s.Area);
  const RECT f = RectOf(form);
  const RECT title{f.left, s.Area.top, f.right, f.top + 1};
  look.TitlePixels = (title.right - title.left) * (title.bottom - title.top) -
                     pixelsNotOf(static_cast<COLORREF>(dlg::TitleActive), title);
  const int before = markerClicks;
  clickMouse(centre(RectOf(s.Marker)));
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
    DialogSkin skin(SkinExtras{"BORDERWIDTH=12\r\nTITLEHEIGHT=40\r\n", "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\n"});
    skin.manager->AnimEffects.SkinChanging.Active = false;
    skin.manager->AnimEffects.FormShow.Active = false;
    skin.manager->AnimEffects.DialogShow.Active = false;
    skin.manager->SetExtendedBorders(true);
    Subject s;
    s.Form = efir::Construct<TForm>(nullptr);
    s.Form->SetPosition(poDesigned);
    s.Form->SetBounds(220, 200, 380, 260);
    s.Marker = NewMarker(s.Form->Handle());
    auto measure = [&] {
      TsSkinProvider* provider = ProviderOfForm(s.Form);
      ASSERT_NE(provider, nullptr);
      ASSERT_NE(provider->BorderWindow(), nullptr);
      const RECT border = RectOf(provider->BorderWindow()->Window()), form = RectOf(s.Form->Handle());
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
