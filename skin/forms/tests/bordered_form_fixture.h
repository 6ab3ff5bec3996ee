// What the tests of a bordered form's border window share: the "Dialogs" skin with a wide frame
// and a tall title, and a plain child of the form's client painted in one colour that counts
// the clicks it gets (the client's own control: a click on the client lands there).
//
//   WideFrameSkin skin(true);
//   TForm* form = NewBorderedForm({220, 200, 600, 460});
//   HWND marker = NewClickMarker(form->Handle(), {10, 10, 130, 90});
//   form->Show();
//   clickMouse(centre(screenRectOf(marker)));   // markerClicks == 1
#pragma once

#include <windows.h>

#include "framework/controls/forms.h"
#include "skin/forms/tests/dialog_fixtures.h"

namespace efir::test {

constexpr COLORREF kMarkerColour = RGB(0, 170, 60);
// The left-button presses the markers got.
inline int markerClicks = 0;

inline LRESULT CALLBACK ClickMarkerProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) ++markerClicks;
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// `r` in the parent's client coordinates.
inline HWND NewClickMarker(HWND parent, RECT r) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ClickMarkerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = CreateSolidBrush(kMarkerColour);
    wc.lpszClassName = L"BorderedFormClickMarker";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, L"BorderedFormClickMarker", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

inline RECT screenRectOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

inline LRESULT CALLBACK SolidPopupProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) {
    RECT r{};
    GetClientRect(wnd, &r);
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(wnd, GWLP_USERDATA)));
    FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcW(wnd, msg, wParam, lParam);
}

// A plain pop-up of this program painted in one colour, shown without activation: a window the
// user put over a form, or one a form owns.
inline HWND SolidPopup(HWND owner, COLORREF colour, RECT r, bool topmost) {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = SolidPopupProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestSolidPopup";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | (topmost ? WS_EX_TOPMOST : 0), L"TestSolidPopup", L"",
                           WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(w, GWLP_USERDATA, colour);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  UpdateWindow(w);
  return w;
}

// The form and its border window (if shown) on the screen now.
inline RECT ShownArea(TForm* form) {
  RECT area = screenRectOf(form->Handle());
  TsSkinProvider* provider = ProviderOfForm(form);
  if (provider && provider->BorderWindow() && IsWindowVisible(provider->BorderWindow()->Window())) {
    const RECT border = screenRectOf(provider->BorderWindow()->Window());
    UnionRect(&area, &area, &border);
  }
  return area;
}

// The skin with a 12-pixel extended frame and a 40-pixel title, no skin change animation, the
// manager's extended borders as asked, and the forms' and dialogs' show animations as the
// manager has them or off.
class WideFrameSkin : public DialogSkin {
 public:
  enum class Shows { AsTheManagerHasThem, Plain };
  explicit WideFrameSkin(bool extendedBorders, Shows shows = Shows::Plain)
      : DialogSkin(SkinExtras{"BORDERWIDTH=12\r\nTITLEHEIGHT=40\r\n", "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\n"}) {
    manager->AnimEffects.SkinChanging.Active = false;
    if (shows == Shows::Plain) {
      manager->AnimEffects.FormShow.Active = false;
      manager->AnimEffects.DialogShow.Active = false;
    }
    manager->SetExtendedBorders(extendedBorders);
  }
};

// A form at `bounds` on the screen, not shown yet.
inline TForm* NewBorderedForm(RECT bounds) {
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetPosition(poDesigned);
  form->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
  return form;
}

}  // namespace efir::test
