// What a device context shows, read back as plain 32-bit pixels: for pictures of the screen,
// of a window or of a memory bitmap that a person or a test looks at.
//
//   efir::gdi::WindowDC screen;                                  // the whole screen's DC
//   std::vector<uint32_t> pixels = efir::gdi::ReadPixels(screen, 0, 0, width, height);
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace efir::gdi {

// The width x height pixels of `source` from (x, y) on, as 0x00RRGGBB (blue in the low byte,
// the high byte 0), top row first.
std::vector<uint32_t> ReadPixels(HDC source, int x, int y, int width, int height);

}  // namespace efir::gdi
