#include "skin/engine/manager/glow.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/controls/stacking.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/skin_records.h"
#include "skin/engine/manager/uncovered_layer.h"

namespace {

// Every glow attached since the last ReleaseAllGlows; a released one leaves an empty slot.
// The id of slot i is firstGlowId + i.
std::vector<std::unique_ptr<TacGlowEffect>> glowList;
int firstGlowId = 0;


// Where the glow window goes and which part of the glow picture it shows.
struct GlowPlacement {
  int X = 0, Y = 0;          // screen position of the window
  int Width = 0, Height = 0; // of the window
  int CutLeft = 0, CutTop = 0;
};

// The full glow is the target grown by the picture's borders less the inset on each side; a
// target partly hidden (clipRect smaller than rect) loses the glow on its hidden sides.
GlowPlacement PlaceGlow(const RECT& rect, const RECT& clipRect, int bl, int bt, int br, int bb, int m, int fullWidth,
                        int fullHeight) {
  const int rectWidth = rect.right - rect.left, rectHeight = rect.bottom - rect.top;
  const int clipWidth = clipRect.right - clipRect.left, clipHeight = clipRect.bottom - clipRect.top;
  GlowPlacement p;
  p.Width = fullWidth, p.Height = fullHeight;
  if (clipWidth != rectWidth || clipHeight != rectHeight) {
    const int g = clipRect.left != 0 ? bl + clipRect.left - m : 0;
    const int t = clipRect.top != 0 ? bt + clipRect.top - m : 0;
    const int r = rectWidth == clipRect.right ? 0 : g != 0 ? fullWidth - g - clipWidth : rectWidth + br - clipWidth - m;
    const int b = rectHeight == clipRect.bottom ? 0
                  : t != 0                      ? fullHeight - t - clipHeight
                                                : rectHeight + bb - clipHeight - m;
    p.Width -= g + r, p.Height -= t + b;
    p.CutLeft = g, p.CutTop = t;
  }
  p.X = rect.left + m - bl + p.CutLeft;
  p.Y = rect.top + m - bt + p.CutTop;
  return p;
}

// Layered windows take colours already multiplied by their alpha.
void Premultiply(TBitmap& bitmap) {
  const PixelRows rows = RowsOf(&bitmap);
  for (int y = 0; y < rows.Height; ++y)
    for (int x = 0; x < rows.Width; ++x) {
      uint8_t* p = rows.At(x, y);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((p[c] * p[3] + 127) / 255);
    }
}

std::unique_ptr<TBitmap> CopyPart(TBitmap& source, int left, int top, int width, int height) {
  auto part = NewBitmap32(width, height);
  BitBlt(part->Canvas().Handle(), 0, 0, width, height, source.Canvas().Handle(), left, top, SRCCOPY);
  GdiFlush();
  return part;
}

TacGlowEffect* GlowAt(int id) {
  const long long slot = static_cast<long long>(id) - firstGlowId;
  if (id < 0 || slot < 0 || slot >= static_cast<long long>(glowList.size())) return nullptr;
  return glowList[static_cast<size_t>(slot)].get();
}

}  // namespace

TacGlowEffect::~TacGlowEffect() {
  if (GlowForm) DestroyWindow(GlowForm);
}

void TacGlowEffect::RebuildAlphaImage(int width, int height) {
  AlphaImage = NewBitmap32(width, height);
  for (int y = 0; y < height; ++y)
    FillPixels32(static_cast<uint8_t*>(AlphaImage->ScanLine(y)), width, 0);
  if (GlowMask >= 0 && MaskIndexValid(Manager, GlowMask))
    PaintSkinSlices(AlphaImage.get(), {0, 0, width, height}, true, EmptyCacheSourceInfo, Manager->Masks[GlowMask], 0,
                    false, Manager);
}

void TacGlowEffect::Show(const RECT& rect, const RECT& clipRect, uint8_t /*alpha*/, HWND wnd) {
  if (GlowForm) return;
  // The skin's numbers as far as a screen can show them: a glow wider or higher than the
  // screens would only take memory (and overflow, past two thousand million).
  const int screenWidth = std::max(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1);
  const int screenHeight = std::max(GetSystemMetrics(SM_CYVIRTUALSCREEN), 1);
  auto across = [&](int value) { return std::clamp(value, 0, screenWidth); };
  auto down = [&](int value) { return std::clamp(value, 0, screenHeight); };
  const int bl = across(MaskBorderLeft(Manager, GlowMask)), br = across(MaskBorderRight(Manager, GlowMask));
  const int bt = down(MaskBorderTop(Manager, GlowMask)), bb = down(MaskBorderBottom(Manager, GlowMask));
  const int inset = std::clamp(Inset, -std::min(screenWidth, screenHeight), std::min(screenWidth, screenHeight));
  const int fullWidth = static_cast<int>(std::min<int64_t>(
      int64_t{rect.right} - rect.left + bl + br - 2 * int64_t{inset}, screenWidth));
  const int fullHeight = static_cast<int>(std::min<int64_t>(
      int64_t{rect.bottom} - rect.top + bt + bb - 2 * int64_t{inset}, screenHeight));
  const GlowPlacement p = PlaceGlow(rect, clipRect, bl, bt, br, bb, inset, fullWidth, fullHeight);
  if (p.Width <= 0 || p.Height <= 0 || p.CutLeft < 0 || p.CutTop < 0 || p.CutLeft + p.Width > fullWidth ||
      p.CutTop + p.Height > fullHeight)
    return;
  RebuildAlphaImage(fullWidth, fullHeight);
  if (p.CutLeft != 0 || p.CutTop != 0 || p.Width != fullWidth || p.Height != fullHeight)
    AlphaImage = CopyPart(*AlphaImage, p.CutLeft, p.CutTop, p.Width, p.Height);
  Premultiply(*AlphaImage);

  RegisterClickThroughClass(GlowWindowClass);
  const bool onTop = wnd && (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  GlowForm = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | (onTop ? WS_EX_TOPMOST : 0),
                             GlowWindowClass, L"", WS_POPUP, p.X, p.Y, p.Width, p.Height, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (GlowForm) {
    // Right over the window it lights, under whatever the user put over that window; it shows
    // only where nothing lies over it, as this display shows a window just made over all others.
    HWND lit = wnd ? GetAncestor(wnd, GA_ROOT) : nullptr;
    HWND above = lit ? GetWindow(lit, GW_HWNDPREV) : nullptr;
    if (above == GlowForm) above = GetWindow(GlowForm, GW_HWNDPREV);
    SetWindowPos(GlowForm, lit ? (above ? above : HWND_TOP) : nullptr, p.X, p.Y, p.Width, p.Height,
                 SWP_NOACTIVATE | SWP_NOOWNERZORDER | (lit ? 0 : SWP_NOZORDER));
    // The halo lies over the control's edge: its see-through middle must never cover the
    // control, on a display that cannot blend it either (it would show black there); nor may
    // it show where a window lies over it.
    if (HRGN shown = ShownPixelsRegion(*AlphaImage)) SetWindowRgn(GlowForm, shown, FALSE);
    UpdateLayeredUncovered(GlowForm, *AlphaImage, 255);
    SetWindowPos(GlowForm, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    // Coming, it is news of parts shown to this display, which lifts it over the windows
    // covering the lit window, without a message: it goes back under them.
    efir::stacking::KeepPlaceThroughExposes(GlowForm);
  }
  AlphaImage.reset();
}

int AttachGlow(const RECT& rect, const RECT& clipRect, std::string_view section, std::string_view maskName, int margin,
               uint8_t alpha, HWND wnd, TsSkinRecords* skin) {
  if (!LayeredWindowsAvailable()) return -1;
  if (!skin) skin = DefaultSkinRecords();
  const int mask = MaskIndexExact(skin, section, std::string(maskName) + "0");
  if (mask < 0) return -1;
  auto effect = std::make_unique<TacGlowEffect>();
  effect->Manager = skin;
  effect->Inset = margin;
  effect->GlowMask = mask;
  effect->Show(rect, clipRect, alpha, wnd);
  glowList.push_back(std::move(effect));
  return firstGlowId + static_cast<int>(glowList.size()) - 1;
}

void ReleaseGlow(int id) {
  if (!GlowAt(id)) return;
  glowList[static_cast<size_t>(id - firstGlowId)].reset();
}

void ReleaseAllGlows() {
  firstGlowId += static_cast<int>(glowList.size());
  glowList.clear();
}

namespace {

LRESULT CALLBACK ClickThroughWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Clicks go through to whatever lies below the halo.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  return DefWindowProcW(wnd, message, wParam, lParam);
}

}  // namespace

void RegisterClickThroughClass(const wchar_t* name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ClickThroughWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}
