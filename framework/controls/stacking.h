// The stacking of a window the skin makes to go with a form (a border window made late behind
// it, a window laid over it): the new window is given its place in the z-order, and the display
// is made to show it in that place.
//
//   SetWindowPos(border, form, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
//   efir::stacking::RaiseAgainOnDisplay(form, border);   // the form alone over it: nothing else overlaps
//
//   UpdateLayeredWindow(halo, ...);                        // given more to show where it lies
//   efir::stacking::KeepPlaceThroughExposes(halo);        // the system's lift for it undone
//
// Some displays (X under Wine) put a window they have just made over every other one whatever
// its place in the z-order says, and follow a later change of place only when a window goes
// to the very top. GUI thread only.
#pragma once

#include <windows.h>

namespace efir::stacking {

// Raises `lowest` and the shown windows it owns, lowest first, each to the very top and then
// back to its place in the z-order: the display lays them over `newcomer` again, and the
// z-order is as it was, each window in its own band (meanwhile the owned ones stand without
// their owners), whatever the display's notices of uncovered parts would move. No other window
// is moved: where one lies over `lowest` and `newcomer`, the display may show it under them.
void RaiseAgainOnDisplay(HWND lowest, HWND newcomer);
// `window`, shown and in its place, has just been given more to show (a region or picture
// grown): such a display tells it that its new parts show, and the system then lifts it in the
// z-order over whatever covered them, without a message. Those notices are taken in here, with
// no message run meanwhile, and the window is put back under the neighbour it has now; the
// display is not changed.
void KeepPlaceThroughExposes(HWND window);
// True while `window` is being raised so: a window that keeps its place by another one (a
// border window behind its form) stays where it is meanwhile, as following it would take it
// to the very top of the display, over that window.
bool BeingRaised(HWND window);

}  // namespace efir::stacking
