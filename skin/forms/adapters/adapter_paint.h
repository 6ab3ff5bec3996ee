// Steps the painting adapters share: the window's font taken into a canvas, the background
// behind a window, the disabled look, skin glyphs and graphic controls. The WM_PAINT/WM_PRINT
// frame that paints through the adapter's cache is the adapter's own (window_adapter.h):
//
//   PaintThroughCache(message, [&](TBitmap& cache) { ...draw the whole window... });
//
// Painting never lets an exception out: a paint that fails leaves the old picture, and its
// fault goes to the application's handler (as a framework callback's does) once, not as a
// message box per repaint.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "framework/core/messages.h"

class TBitmap;
class TCanvas;
class TFont;
class TWinControl;
class TsSkinManager;
struct CacheSourceInfo;

// The font behind a font handle, or a font description, copied into `font`.
void AssignFontHandle(TFont& font, HFONT handle);
void AssignLogFont(TFont& font, const LOGFONTW& lf);
// The font the window answers to WM_GETFONT (the system font when none), copied into `font`.
void AssignWindowFont(TFont& font, HWND wnd);
// The system's caption font copied into the canvas.
void UseCaptionFont(TCanvas& canvas);
// Runs `paint`; what it throws is reported (ReportPaintFault), never passed on.
void PaintGuarded(const std::function<void()>& paint);
// Hands a paint fault's message to the application's handler, once for each message and not
// while an earlier one is being shown.
void ReportPaintFault(const std::string& message);
// A disabled window: 60 % of its background over 40 % of its own picture.
void ApplyDisabledWindowLook(TBitmap& cache, const CacheSourceInfo& behind, POINT at);
// The parent window paints what lies behind `wnd` (the window's place `at` in its parent's
// client area) straight into the whole bitmap.
void PaintParentBackground(HWND wnd, TBitmap& bitmap, POINT at);
// What `behind` shows at `at` copied into rect of the bitmap; its colour when it has no picture.
void CopyBackgroundBehind(TBitmap& bitmap, const RECT& rect, const CacheSourceInfo& behind, POINT at);
// The bitmap as the background of what is painted over it.
CacheSourceInfo BitmapSource(TBitmap& bitmap);
// One state picture of the skin picture `maskIndex`, its top-left corner at `at`, over the
// bitmap's own pixels; false when the skin has no such picture.
bool PaintSkinGlyph(TBitmap& bitmap, TsSkinManager* manager, int maskIndex, POINT at, int state);
// The graphic (windowless) children of `parent` painted over what `dc` holds of its client
// area, at `offset`: each on the parent's background, through one off-screen picture (a child
// whose top-left pixel comes out magenta is left out).
void PaintGraphicControls(HDC dc, TWinControl* parent, POINT offset);
