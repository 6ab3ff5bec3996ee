/*
 * Finds a text's ink by difference: inkBetween marks pixels that changed by more than half the
 * largest change, and the system references draw the text with GDI into a copy of a background,
 * then hand the copy and the background to inkBetween. inkMismatch compares two inks aligned by
 * their bounding boxes.
 */
#include "tests/support/text_ink.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace efir::test {
namespace {

int difference(uint32_t a, uint32_t b) {
  int sum = 0;
  // The sum of the three channels' absolute differences, from 0 to 765.
  for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF));
  return sum;
}

Image blank(SIZE size, uint32_t colour) {
  Image image;
  image.width = size.cx;
  image.height = size.cy;
  image.pixels.assign(static_cast<size_t>(size.cx) * size.cy, colour);
  return image;
}

}  // namespace

int TextInk::Count() const { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }

TextInk inkBetween(const Image& with, const Image& without) {
  TextInk result;
  if (with.width != without.width || with.height != without.height) return result;
  result.width = with.width;
  result.height = with.height;
  result.ink.assign(with.pixels.size(), false);
  int largest = 0;
  for (size_t i = 0; i < with.pixels.size(); ++i) largest = std::max(largest, difference(with.pixels[i], without.pixels[i]));
  if (largest == 0) return result;
  // The box starts inverted so the first inked pixel sets all four sides; the pixel of the largest
  // difference always passes the test below, so the box ends valid.
  result.bounds = {with.width, with.height, 0, 0};
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const size_t i = static_cast<size_t>(y) * with.width + x;
      // With a largest difference of 600, a pixel differing by 300 is left out and one by 301 is
      // inked.
      if (2 * difference(with.pixels[i], without.pixels[i]) <= largest) continue;
      result.ink[i] = true;
      result.bounds = {std::min<LONG>(result.bounds.left, x), std::min<LONG>(result.bounds.top, y),
                       std::max<LONG>(result.bounds.right, x + 1), std::max<LONG>(result.bounds.bottom, y + 1)};
    }
  return result;
}

TextInk systemTextInk(HFONT font, std::wstring_view text, SIZE size, UINT format) {
  return systemTextInkOver(blank(size, 0xFFFFFF), font, RGB(0, 0, 0), text, format);
}

namespace {

// The ink `draw` leaves with `font` selected and `colour` set over the picture `under`.
template <typename Draw>
TextInk inkOfDrawing(const Image& under, HFONT font, COLORREF colour, Draw draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = under.width;
  // A negative height makes the section top-down, and its 32-bit pixels read as 0x00RRGGBB, so
  // rows match Image's layout and copy across directly.
  info.bmiHeader.biHeight = -under.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<uint32_t*>(bits);
  std::copy(under.pixels.begin(), under.pixels.end(), pixels);
  HGDIOBJ oldBitmap = SelectObject(dc, dib);
  HGDIOBJ oldFont = SelectObject(dc, font);
  // With a transparent background only the glyphs change pixels.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  draw(dc);
  // GDI may batch drawing, so it is flushed before the bits are read.
  GdiFlush();
  Image drawn = blank({under.width, under.height}, 0);
  for (size_t i = 0; i < drawn.pixels.size(); ++i) drawn.pixels[i] = pixels[i] & 0xFFFFFF;
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(dib);
  DeleteDC(dc);
  return inkBetween(drawn, under);
}

}  // namespace

TextInk systemTextInkOver(const Image& under, HFONT font, COLORREF colour, std::wstring_view text, UINT format) {
  return inkOfDrawing(under, font, colour, [&](HDC dc) {
    RECT all{0, 0, under.width, under.height};
    // DrawTextW takes a writable buffer, so the text is copied.
    std::wstring copy(text);
    DrawTextW(dc, copy.data(), static_cast<int>(copy.size()), &all, format);
  });
}

TextInk systemTextOutInk(HFONT font, std::wstring_view text) {
  LOGFONTW lf{};
  GetObjectW(font, sizeof lf, &lf);
  // Four times the font height (at least 16) times the characters plus one, with drawing from the
  // middle: a height of -20 and three characters give a side of 320 and 160 pixels each way.
  const int side = 4 * std::max(std::abs(static_cast<int>(lf.lfHeight)), 16) * static_cast<int>(text.size() + 1);
  return inkOfDrawing(blank({side, side}, 0xFFFFFF), font, RGB(0, 0, 0), [&](HDC dc) {
    ExtTextOutW(dc, side / 2, side / 2, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  });
}

double inkMismatch(const TextInk& shown, const TextInk& reference) {
  const int count = reference.Count();
  // No ink on either side counts as total mismatch, which also keeps the division from zero.
  if (count == 0 || shown.Count() == 0) return 1.0;
  const int width = std::max(shown.Width(), reference.Width()), height = std::max(shown.Height(), reference.Height());
  auto inked = [](const TextInk& ink, int x, int y) {
    x += ink.bounds.left;
    y += ink.bounds.top;
    // Coordinates are offsets from each box's top-left; beyond a box counts as not inked, so the
    // result can exceed 1.
    return x < ink.bounds.right && y < ink.bounds.bottom && ink.at(x, y);
  };
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) differing += inked(shown, x, y) != inked(reference, x, y);
  return static_cast<double>(differing) / count;
}

}  // namespace efir::test
