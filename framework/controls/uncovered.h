// The parts of a window that no window above it in the z-order covers, given to it as its
// region: a window laid over a form (a halo, a fade, an overlay) then shows nothing where a
// window over the form lies, on a display that lays a window it has just made over every other
// one whatever its place in the z-order, and no other window has to be moved to cover it again.
//
//   SetWindowPos(halo, GetWindow(form, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
//   efir::uncovered::ShowOnlyUncovered(halo, ShownPixelsRegion(picture));
//   SetWindowPos(halo, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
//
// What lies above is read when this is called: a window that leaves later leaves a hole till
// the next call. Only `window` is touched, and no message of any other window runs.
#pragma once

#include <windows.h>

namespace efir::uncovered {

// Gives `window`, in its place in the z-order, `shown` (in its own window coordinates; nullptr:
// the whole window; taken over in any case) less what the visible windows above it show there.
void ShowOnlyUncovered(HWND window, HRGN shown);
// What the visible windows above `window` in the z-order cover of it, in its own window
// coordinates (empty where nothing does); the caller deletes it. A window given its picture
// through UpdateLayeredWindow shows no region of its own on this display: it paints this part
// in a key colour it gives along (ULW_COLORKEY) instead.
HRGN CoveredPart(HWND window);

}  // namespace efir::uncovered
