// The point a mouse message packs into its lParam, for the skinned controls and the window
// skinning alike.
//
//   const POINT p = PointOf(message.LParam);   // client or screen coordinates, as the message
#pragma once

#include <windows.h>

// Signed coordinates: a point left of or above the window, or on a monitor left of the
// primary one, is negative.
inline POINT PointOf(LPARAM lParam) {
  return {static_cast<short>(LOWORD(static_cast<DWORD>(lParam))), static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
}
