// The parts of a window that the windows above it in the z-order cover, for a window laid over
// a form (an overlay, a halo, a fade) on a display that lays a window it has just made over
// every other one whatever its place in the z-order: cut to what is left, it shows nothing where
// a window over the form lies, and no other window has to be moved to cover it again.
//
//   SetWindowPos(overlay, GetWindow(form, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
//   efir::uncovered::ShowOnlyUncovered(overlay, nullptr);
//   SetWindowPos(overlay, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
//
// This display cuts only a plain window to its region: a layered one is drawn within it but
// not cut (its undrawn part shows black), so it leaves out the covered part by its pixels. What
// lies above is read at the call: a window that leaves later leaves a hole till the next call.
// Only `window` is touched, and no message of any other window runs.
#pragma once

#include <windows.h>

namespace efir::uncovered {

// Gives `window`, in its place in the z-order, `shown` (in its own window coordinates; nullptr:
// the whole window; taken over in any case) less what the visible windows above it show there.
void ShowOnlyUncovered(HWND window, HRGN shown);
// What the visible windows above `window` in the z-order cover of it, in its own window
// coordinates (empty where nothing does); the caller deletes it.
HRGN CoveredPart(HWND window);

}  // namespace efir::uncovered
