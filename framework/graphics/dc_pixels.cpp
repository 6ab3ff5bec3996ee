/*
 * Reads pixels back by copying a region of a DC into a top-down 32-bit DIB section through a
 * memory DC, then copying the bits out with the high byte cleared. The DIB, its selection and the
 * memory DC are released by their owners on return.
 */
#include "framework/graphics/dc_pixels.h"

#include <algorithm>

#include "framework/graphics/gdi.h"

namespace efir::gdi {

std::vector<uint32_t> ReadPixels(HDC source, int x, int y, int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};  // top-down
  void* bits = nullptr;
  MemoryDC memory(source);
  Object<HBITMAP> dib(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // When the DIB cannot be made, the result is returned zero-filled.
  if (!bits) return pixels;
  Selection selected(memory, dib.get());
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  // Flushes GDI's batched drawing before the bits are read.
  GdiFlush();
  // GDI leaves the fourth byte as it likes.
  const auto* read = static_cast<const uint32_t*>(bits);
  std::transform(read, read + pixels.size(), pixels.begin(), [](uint32_t p) { return p & 0xFFFFFFu; });
  return pixels;
}

}  // namespace efir::gdi
