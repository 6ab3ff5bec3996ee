// PNG pictures, kept as 32-bit bitmaps with their alpha channel and drawn blended.
//
//   TPngImage png;
//   png.LoadFromFile("icons.png");            // or LoadFromMemory(bytes, size)
//   canvas.Draw(0, 0, png);
#pragma once

#include <cstdint>
#include <vector>

#include "framework/graphics/picture_raster.h"

namespace efir {

// Decodes PNG bytes straight into `into`, which becomes a 32-bit bitmap of the picture's size
// (straight alpha). EPictureError for bytes that are not a whole PNG, or for a picture wider or
// higher than `maxSide` or of more than `mostBytes` in 32 bits (refused from the header libpng
// reads, before the picture is made); `into` may then hold a part of the picture.
void DecodePng(const void* data, size_t size, TBitmap& into, int maxSide = kMaxPictureSide,
               uint64_t mostBytes = UINT64_MAX);

// A PNG's pixels in plain memory, for callers that decode many small pictures and want no
// bitmap each: Width x Height 32-bit pixels, blue, green, red, alpha (straight), top row first.
struct PngPixels {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};
// As DecodePng, into plain memory. A picture of more than `mostPixels` pixels (what a caller
// has left to spend) is read no further than its header and comes back empty, without sides.
PngPixels DecodePngPixels(const void* data, size_t size, int maxSide = kMaxPictureSide,
                          uint64_t mostPixels = UINT64_MAX);

}  // namespace efir

class TPngImage : public TRasterGraphic {
 public:
  TPngImage() : TRasterGraphic(pf32bit) {}
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  void Decode(const uint8_t* data, size_t size, TBitmap& into) const override;
};
