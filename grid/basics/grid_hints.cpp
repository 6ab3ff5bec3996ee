/*
 * Draws a hint as wide text in a plain Win32 popup window whose procedure finds its C++ object
 * through the window's user data. ActivateHint registers the class once and makes the window on
 * first use, passing this as the creation parameter; on later calls it only changes the window's
 * text. Each call then moves the window, shows it top-most without activating it, and invalidates
 * it so that WM_PAINT draws the stored text. CalcHintRect measures with the same font and wrap
 * flags that Paint uses, so a rectangle it returns fits the drawn text. ReleaseHandle destroys
 * only the window, while the font and text stay for the next hint.
 */
#include "grid/basics/grid_hints.h"

#include <utility>

#include "framework/controls/application.h"

namespace {

constexpr UINT kTextFlags = DT_WORDBREAK | DT_NOPREFIX;
// Frame and inner margins: the text area is the window less these on each side.
constexpr int kMarginX = 3, kMarginY = 2;

void RegisterHintClass(WNDPROC proc) {
  // This is shared by every hint object in the process. If registration fails, the flag stays
  // false, so the next call tries again.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kGridHintClass;
  registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

HFONT TGridHintWindow::Font() {
  // The font is made on the first measure or paint from the system's status-bar font and is kept
  // until the object is destroyed.
  if (!font_) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    font_.reset(CreateFontIndirectW(&metrics.lfStatusFont));
  }
  return font_.get();
}

RECT TGridHintWindow::CalcHintRect(int MaxWidth, const std::wstring& Text) {
  efir::gdi::WindowDC screen;
  efir::gdi::Selection font(screen, Font());
  RECT rect{0, 0, MaxWidth, 0};
  // DT_CALCRECT wraps at word breaks within MaxWidth and only writes the size. For example, text
  // measured at 80×13 grows by the margins to 86×17.
  DrawTextW(screen, Text.c_str(), static_cast<int>(Text.size()), &rect, kTextFlags | DT_CALCRECT);
  rect.right += 2 * kMarginX;
  rect.bottom += 2 * kMarginY;
  return rect;
}

void TGridHintWindow::ActivateHint(const RECT& Rect, const std::wstring& Text) {
  text_ = Text;
  if (!handle_) {
    RegisterHintClass(&WindowProc);
    handle_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kGridHintClass,
                              Text.c_str(), WS_POPUP | WS_BORDER, Rect.left, Rect.top,
                              Rect.right - Rect.left, Rect.bottom - Rect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    // If the window cannot be made, the text is kept and nothing is shown, and the next call tries
    // again.
    if (!handle_) return;
  } else {
    SetWindowTextW(handle_, Text.c_str());
  }
  SetWindowPos(handle_, HWND_TOPMOST, Rect.left, Rect.top, Rect.right - Rect.left,
               Rect.bottom - Rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The window is repainted even when the rectangle is unchanged, since the text may be new.
  InvalidateRect(handle_, nullptr, TRUE);
}

void TGridHintWindow::ReleaseHandle() {
  if (!handle_) return;
  // handle_ is cleared first, so a second call, or the destructor, finds no window and does
  // nothing.
  DestroyWindow(std::exchange(handle_, nullptr));
}

void TGridHintWindow::Paint(HDC dc) {
  RECT client;
  GetClientRect(handle_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  efir::gdi::Selection font(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The frame takes one pixel of each margin.
  RECT text{kMarginX - 1, kMarginY - 1, client.right - (kMarginX - 1), client.bottom - (kMarginY - 1)};
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &text, kTextFlags);
}

LRESULT CALLBACK TGridHintWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // WM_NCCREATE carries the this pointer given to CreateWindowExW. Any message before it finds a
    // null self, which the paint case checks.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TGridHintWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint are paired even with no object, so the update region is validated
      // and WM_PAINT does not repeat.
      HDC dc = BeginPaint(hwnd, &ps);
      if (self) efir::Guarded([&] { self->Paint(dc); });
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing first would only flicker.
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the mouse goes on to the grid under the hint
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

namespace grid {

// These three wrappers accept a null window, so callers need not check first.
void ShowHintWindow(TGridHintWindow* Window, const RECT& Rect, const std::wstring& Text) {
  if (Window) Window->ActivateHint(Rect, Text);
}

RECT CalcHintWindowRect(TGridHintWindow* Window, int MaxWidth, const std::wstring& Text) {
  return Window ? Window->CalcHintRect(MaxWidth, Text) : RECT{0, 0, 0, 0};
}

void HideHintWindow(TGridHintWindow* Window) {
  if (Window) Window->ReleaseHandle();
}

}  // namespace grid
