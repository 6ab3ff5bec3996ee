// Pictures of windows for tests: read what a window shows into 32-bit pixels, look at single
// pixels, and save the picture as PNG under build/screenshots for a person to look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace efir::test {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down

  COLORREF at(int x, int y) const;  // as a COLORREF (0x00BBGGRR), for comparing with RGB()
};

// What the window holds, frame included when it has one: its own pixels, which need not be
// what the display shows (a window can paint into its own pixels and still show black).
Image captureWindow(HWND hwnd);
// What the display really shows in the rectangle (screen coordinates): whatever lies on top
// there, read back from the screen.
Image captureScreen(const RECT& area);
// What the display shows where the window lies.
Image captureScreenOf(HWND hwnd);
// What the display shows over the window and `margin` pixels round it (where a focus mark may
// lie), read with this thread's caret hidden: a caret blinks, and is no look of the window.
Image captureScreenRound(HWND hwnd, int margin);
// The share (0 to 1) of the window's pixels that the display shows otherwise than the window
// holds them: near 0 once what the window painted has reached the screen.
double shareNotOnScreen(HWND hwnd);
// What a memory bitmap holds (any DIB or DDB the device context can select).
Image captureBitmap(HBITMAP bitmap);

// How many pixels two pictures of the same place differ in (all of the larger one when their
// sizes differ).
int differingPixels(const Image& a, const Image& b);

// How many pixels the display shows otherwise than `colour` in the screen's rectangle.
int pixelsNotOf(COLORREF colour, const RECT& area);

// The window that holds this thread's caret, or null.
HWND caretWindow();

// Hides this thread's caret while it lives. A caret blinks, so a picture holds it or not as
// the moment falls: pictures to be compared are read under one, and where the caret stands is
// compared apart (caretWindow).
class HiddenCaret {
 public:
  HiddenCaret();
  ~HiddenCaret();
  HiddenCaret(const HiddenCaret&) = delete;
  HiddenCaret& operator=(const HiddenCaret&) = delete;

 private:
  bool hidden_ = false;
};

// Writes the image as PNG; throws std::runtime_error when that fails.
void savePng(const Image& image, const std::string& path);
// Saves a picture of the window as build/screenshots/NAME.png and returns the path.
std::string saveScreenshot(HWND hwnd, const std::string& name);

}  // namespace efir::test
