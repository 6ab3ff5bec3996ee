#include "framework/graphics/picture_png.h"

#include "framework/core/exceptions.h"

#include <png.h>

std::unique_ptr<TGraphic> TPngImage::Clone() const {
  auto copy = std::make_unique<TPngImage>();
  copy->Assign(*this);
  return copy;
}

void TPngImage::Decode(const uint8_t* data, size_t size, TBitmap& into) const {
  efir::DecodePng(data, size, into, MaxSide());
}

namespace {

// libpng's simplified reader keeps its error handling to itself and reports by result, so
// nothing has to jump or unwind through the library. `rowsFor(width, height)` gives the memory
// the rows go to, one after another without padding, top row first, or nullptr for a picture
// the caller will not have decoded; it is asked only for a picture of at most `mostBytes`.
template <typename RowsFor>
void DecodePngRows(const void* data, size_t size, int maxSide, uint64_t mostBytes, RowsFor rowsFor) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size))
    throw EPictureError(std::string("Invalid PNG data: ") + image.message);
  void* rows = nullptr;
  try {
    efir::CheckPictureSize(image.width, image.height, static_cast<uint64_t>(maxSide));
    if (uint64_t{image.width} * image.height * 4 > mostBytes) throw EPictureError("The picture is too large");
    image.format = PNG_FORMAT_BGRA;  // the byte order of a 32-bit bitmap row, alpha not premultiplied
    rows = rowsFor(static_cast<int>(image.width), static_cast<int>(image.height));
  } catch (...) {
    png_image_free(&image);
    throw;
  }
  if (!rows) {
    png_image_free(&image);
    return;
  }
  if (!png_image_finish_read(&image, nullptr, rows, 0, nullptr))
    throw EPictureError(std::string("Invalid PNG data: ") + image.message);
}

}  // namespace

void efir::DecodePng(const void* data, size_t size, TBitmap& into, int maxSide, uint64_t mostBytes) {
  DecodePngRows(data, size, maxSide, mostBytes, [&](int width, int height) {
    into.SetSize(0, 0);  // nothing of an earlier picture is copied over
    into.SetPixelFormat(pf32bit);
    into.SetSize(width, height);
    // Rows of a 32-bit bitmap follow one another without padding.
    return into.ScanLine(0);
  });
}

efir::PngPixels efir::DecodePngPixels(const void* data, size_t size, int maxSide, uint64_t mostPixels) {
  PngPixels picture;
  DecodePngRows(data, size, maxSide, UINT64_MAX, [&](int width, int height) -> void* {
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > mostPixels) return nullptr;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    return static_cast<void*>(picture.Pixels.data());
  });
  return picture;
}
