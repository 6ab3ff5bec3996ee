// The stacking of a window made to go with another one (a form's border window behind it, an
// overlay or a halo over it): the new window is given its place in the z-order, and the
// display is made to show it in that place.
//
//   SetWindowPos(border, form, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
//   efir::stacking::RaiseAgainOnDisplay(form, border);   // once, when the window has just come
//   SetWindowPos(border, form, ...);                      // and its place again
//
//   SetWindowPos(halo, GetWindow(form, GW_HWNDPREV), ...);  // right over the form
//   efir::stacking::RaiseOverOnDisplay(halo);              // what the user put over it stays over
//
// Some displays (X under Wine) put a window they have just made over every other one whatever
// its place in the z-order says, and follow a later change of place only when a window goes
// to the very top. GUI thread only.
#pragma once

#include <windows.h>

namespace efir::stacking {

// Raises `lowest` and every visible window above it, lowest first, each to the very top of its
// band (stay-on-top or not) and back, which leaves their order as it was and makes the display
// lay them over `newcomer` again. Nothing is done when a window of another program lies above
// `lowest` (its place is not this program's to touch), nor when `lowest` does not stay on top
// and a window over it does not either; a stay-on-top window right over `lowest`'s band that
// touches neither it nor `newcomer` is passed over, whoever's it is.
// A `passing` window (one about to go) is raised with the others but never stops it.
void RaiseAgainOnDisplay(HWND lowest, HWND newcomer, HWND passing = nullptr);
// The same for the visible windows above `newcomer` in the z-order, when there are any.
void RaiseOverOnDisplay(HWND newcomer);

}  // namespace efir::stacking
