#include "tests/support/capture.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include "framework/graphics/dc_pixels.h"
#include "tests/support/paths.h"

namespace efir::test {
namespace {

Image readDc(HDC source, int x, int y, int width, int height) {
  return Image{width, height, efir::gdi::ReadPixels(source, x, y, width, height)};
}

// Wine paints a window into a surface of its own and copies that to the X screen when a
// thread of the process next waits on its queue, or else at most every 50 ms after a thread
// last looked at its queue: a test that paints and then reads the screen can read the old
// pixels.
// A wait on the queue with nothing to wait for and no time to wait copies every surface of the
// process to the screen at once; elsewhere it is only a look at the queue.
void showWhatWasPainted() { MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0); }

}  // namespace

COLORREF Image::at(int x, int y) const {
  uint32_t p = pixels.at(static_cast<size_t>(y) * width + x);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int differingPixels(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    return static_cast<int>(std::max(a.pixels.size(), b.pixels.size()));
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

Image captureWindow(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  HDC dc = GetWindowDC(hwnd);
  Image image = readDc(dc, 0, 0, r.right - r.left, r.bottom - r.top);
  ReleaseDC(hwnd, dc);
  return image;
}

Image captureScreen(const RECT& area) {
  showWhatWasPainted();
  HDC screen = GetDC(nullptr);
  Image image = readDc(screen, area.left, area.top, area.right - area.left, area.bottom - area.top);
  ReleaseDC(nullptr, screen);
  return image;
}

int pixelsNotOf(COLORREF colour, const RECT& area) {
  const Image shown = captureScreen(area);
  int n = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) n += shown.at(x, y) != colour;
  return n;
}

Image captureScreenOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return captureScreen(r);
}

double shareNotOnScreen(HWND hwnd) {
  const Image own = captureWindow(hwnd);
  const Image shown = captureScreenOf(hwnd);
  if (own.pixels.empty() || own.pixels.size() != shown.pixels.size()) return 1;
  size_t differing = 0;
  for (size_t i = 0; i < own.pixels.size(); ++i) differing += own.pixels[i] != shown.pixels[i];
  return static_cast<double>(differing) / own.pixels.size();
}

Image captureBitmap(HBITMAP bitmap) {
  BITMAP bm{};
  GetObjectW(bitmap, sizeof(bm), &bm);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  Image image = readDc(dc, 0, 0, bm.bmWidth, bm.bmHeight);
  SelectObject(dc, old);
  DeleteDC(dc);
  return image;
}

Image captureScreenRound(HWND hwnd, int margin) {
  RECT r;
  GetWindowRect(hwnd, &r);
  InflateRect(&r, margin, margin);
  const HiddenCaret caretHidden;
  return captureScreen(r);
}

HWND caretWindow() {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetCurrentThreadId(), &info) ? info.hwndCaret : nullptr;
}

// Hidden, the caret is wiped off at once and its blinking stops until it is shown again; a
// paint in between hides and shows it round itself and leaves it hidden.
HiddenCaret::HiddenCaret() : hidden_(HideCaret(nullptr) != FALSE) {}

HiddenCaret::~HiddenCaret() {
  if (hidden_) ShowCaret(nullptr);
}

void savePng(const Image& image, const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque(image.pixels);
  for (auto& p : opaque) p |= 0xFF000000u;
  if (!png_image_write_to_file(&png, path.c_str(), 0, opaque.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path + ": " + png.message);
}

std::string saveScreenshot(HWND hwnd, const std::string& name) {
  std::string path = screenshotPath(name);
  savePng(captureWindow(hwnd), path);
  return path;
}

}  // namespace efir::test
