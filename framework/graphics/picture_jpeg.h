// JPEG pictures, kept as 24-bit bitmaps. A JPEG picture can also take another picture
// (a GIF's first frame, say) through Assign, and then holds that picture's pixels. A file that
// ends early or whose scans code again what earlier ones coded is refused as damaged, one of
// more than efir::kMostJpegScans scans is refused, and the decode never holds more memory
// than its caller gives (SetMostDecodeMemory) or its sides may need.
//
//   TJPEGImage jpeg;
//   jpeg.LoadFromFile("logo.jpg");
//   TJPEGImage fromGif; fromGif.Assign(gif.Bitmap());
#pragma once

#include <cstdint>

#include "framework/graphics/picture_raster.h"

class TJPEGImage : public TRasterGraphic {
 public:
  TJPEGImage() : TRasterGraphic(pf24bit) {}
  std::unique_ptr<TGraphic> Clone() const override;
  // For a picture that is to be shown smaller anyway: a file larger than `size` is decoded
  // at 1/2, 1/4 or 1/8 of its sides (libjpeg's scaling, which skips most of the work) where
  // that leaves each side at least as large as `size` or the file's own. {0, 0}, the
  // default, decodes every file whole.
  void SetLeastSize(SIZE size) { leastSize_ = size; }
  // The most memory a decode may take, the picture it makes included (a skin gives what its
  // budget has left). Whatever the limit, a decode takes no more than a picture of MaxSide
  // sides may need; one that would is refused ("too large") when libjpeg asks for it.
  void SetMostDecodeMemory(uint64_t bytes) { mostMemory_ = bytes; }

 protected:
  void Decode(const uint8_t* data, size_t size, TBitmap& into) const override;

 private:
  SIZE leastSize_ = {0, 0};
  uint64_t mostMemory_ = UINT64_MAX;
};

namespace efir {

// What a JPEG file's markers say, read without decoding any picture data: its sides, its
// blocks, how it is coded, and how many of its bytes are coded picture data (not markers nor
// what they carry, such as comments). The header is read by libjpeg's own marker reader, and
// the markers between later scans are passed over by its rules, so no byte the decoder skips
// can hide a frame from the layout. A progressive or multi-scan file keeps the coefficients of
// every block until its last scan: a decode of it holds CoefficientBytes() besides the picture.
//
//   efir::JpegLayout layout = efir::ReadJpegLayout(data, size);
//   int64_t whole = layout.PictureBytes() + layout.CoefficientBytes();
struct JpegLayout {
  uint32_t Width = 0, Height = 0;  // 0 when libjpeg finds no picture in the bytes
  uint64_t Blocks = 0;             // 8 x 8 blocks of every component, as the decoder pads them
  bool Arithmetic = false;
  bool WholeCoefficients = false;  // progressive, or a first scan without every component
  uint64_t EntropyBytes = 0;
  uint64_t PictureBytes() const;   // the 24-bit picture a decode makes
  uint64_t CoefficientBytes() const;
};
JpegLayout ReadJpegLayout(const uint8_t* data, size_t size);

// The most coefficients an arithmetic-coded file that keeps them all may ask for (what a
// 2048 x 2048 picture of full colour needs). Such a coder spends next to nothing on a plain
// block (an encoder writes a plain 8192 x 8192 progressive picture in 363 bytes), so no
// file size can bound them as the bits of other files do.
inline constexpr uint64_t kMostArithmeticCoefficientBytes = uint64_t{3} * (2048 / 8) * (2048 / 8) * 128;

// The most scans a progressive picture may have: encoders write about ten, and every scan is
// a pass over every block of the picture.
inline constexpr int kMostJpegScans = 100;

// How many JPEG decodes in this process got past the header and began reading the picture's
// data: lets a test see that a file was refused from its header alone.
int64_t JpegDecompressionsStarted();

}  // namespace efir
