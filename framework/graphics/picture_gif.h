// GIF pictures: the first frame on the picture's logical screen, kept as a 32-bit bitmap in
// which the frame's transparent colour, and whatever the frame does not cover, have alpha 0.
//
//   TGIFImage gif;
//   gif.LoadFromFile("logo.gif");
//   TJPEGImage jpeg; jpeg.Assign(gif.Bitmap());    // the frame, without transparency
#pragma once

#include "framework/graphics/picture_raster.h"

namespace efir {

// Decodes the first frame of GIF bytes straight into `into`: into a pf24bit bitmap the colours
// alone (a transparent pixel keeps its colour), into any other as TGIFImage keeps it, pf32bit
// with alpha; what the frame does not cover is black either way. EPictureError for bytes
// that are not a GIF with a picture, or for a picture wider or higher than `maxSide`
// (refused from its header).
void DecodeGif(const void* data, size_t size, TBitmap& into, int maxSide = kMaxPictureSide);

}  // namespace efir

class TGIFImage : public TRasterGraphic {
 public:
  TGIFImage() : TRasterGraphic(pf32bit) {}
  std::unique_ptr<TGraphic> Clone() const override;

 protected:
  void Decode(const uint8_t* data, size_t size, TBitmap& into) const override;
};
