// screenshot OUT.png: saves what the (virtual) screen shows. The run command uses it when
// the program runs on a private display that nobody can look at.
#include <windows.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// The screen's pixels as opaque BGRA rows, top-down.
std::vector<uint32_t> ReadScreen(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (auto& p : pixels) p |= 0xFF000000u;
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshot OUT.png\n");
    return 2;
  }
  RECT screen;
  GetWindowRect(GetDesktopWindow(), &screen);
  const int width = screen.right - screen.left, height = screen.bottom - screen.top;
  const std::vector<uint32_t> pixels = ReadScreen(width, height);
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
