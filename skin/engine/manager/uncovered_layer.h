// A layered window the skin lays over a form (a halo, a title button's fade, a fade-in's
// overlay) given its picture so that it shows nothing where a window lies over it in the
// z-order. This display lays a window it has just made over every other one whatever its place
// in the z-order, and shows no window region of a window given its picture through
// UpdateLayeredWindow: the covered part takes a key colour, which shows nothing (and takes no
// click), so no other window has to be moved to cover it again.
//
//   SetWindowPos(halo, GetWindow(form, GW_HWNDPREV), x, y, w, h, SWP_NOACTIVATE);  // its place first
//   UpdateLayeredUncovered(halo, picture, 255);
//   SetWindowPos(halo, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
//
// What lies above is read at each call. Only `window` is touched: no other window's message runs.
#pragma once

#include <windows.h>

#include "framework/graphics/bitmap.h"

// Gives `window` `picture` (32 bits, premultiplied, the window's size) at `alpha`, without the
// part the visible windows above it cover.
void UpdateLayeredUncovered(HWND window, TBitmap& picture, BYTE alpha);
