// screenshot OUT.png: saves what the (virtual) screen shows. The run command uses it when
// the program runs on a private display that nobody can look at.
#include <windows.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "framework/graphics/dc_pixels.h"
#include "framework/graphics/gdi.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot OUT.png\n");
    return 2;
  }
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  const int width = screen.right - screen.left, height = screen.bottom - screen.top;
  std::vector<uint32_t> pixels = efir::gdi::ReadPixels(efir::gdi::WindowDC(), 0, 0, width, height);
  for (auto& p : pixels) p |= 0xFF000000u;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&png, argv[1], 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[1], png.message);
    return 1;
  }
  return 0;
}
