/*
 * Raster pictures share one path: Decode fills a fresh bitmap, and only a finished decode reaches
 * Take, which moves it into bitmap_ and resets the premultiplied copy that Draw makes lazily at
 * the next draw.
 */
#include "framework/graphics/picture_raster.h"

#include "framework/core/exceptions.h"

#include <algorithm>

void efir::CheckPictureSize(uint64_t width, uint64_t height, uint64_t maxSide) {
  maxSide = std::min<uint64_t>(maxSide, kMaxPictureSide);
  if (width == 0 || height == 0) throw EPictureError("The picture has no pixels");
  // Short-circuiting checks each side first, so width * height is formed only for sides within the
  // bound.
  if (width > maxSide || height > maxSide || width * height > kMaxPicturePixels)
    throw EPictureError("The picture is too large");
}

void TRasterGraphic::LoadFromMemory(const void* data, size_t size) {
  TBitmap decoded;
  decoded.SetPixelFormat(format_);
  Decode(static_cast<const uint8_t*>(data), size, decoded);
  Take(decoded);
}

void TRasterGraphic::Assign(const TGraphic& source) {
  if (&source == this) return;
  TBitmap copy;
  source.AssignTo(copy);
  const bool hadAlpha = copy.PixelFormat() == pf32bit;
  copy.SetPixelFormat(format_);
  // A source without alpha gets 255 in each pixel's fourth byte, so it draws opaque.
  if (format_ == pf32bit && !hadAlpha) {
    for (int y = 0; y < copy.Height(); ++y) {
      auto* row = static_cast<uint8_t*>(copy.ScanLine(y));
      for (int x = 0; x < copy.Width(); ++x) row[x * 4 + 3] = 255;
    }
  }
  Take(copy);
}

void TRasterGraphic::TakeBitmap(TBitmap& picture) {
  if (picture.PixelFormat() != format_) {
    Assign(picture);
    picture.SetSize(0, 0);
    return;
  }
  Take(picture);
}

void TRasterGraphic::Take(TBitmap& decoded) {
  bitmap_.TakePicture(decoded);
  premultiplied_.reset();
  premultipliedMade_ = false;
  Changed();
}

void TRasterGraphic::Draw(TCanvas& canvas, const RECT& rect) const {
  if (bitmap_.PixelFormat() != pf32bit) return bitmap_.Draw(canvas, rect);
  // premultipliedMade_ is kept apart because a null premultiplied_ also means an opaque picture
  // that blends as it is.
  if (!premultipliedMade_) {
    premultiplied_ = efir::PremultipliedCopy(bitmap_);
    premultipliedMade_ = true;
  }
  (premultiplied_ ? *premultiplied_ : bitmap_).DrawBlended(canvas, rect);
}
