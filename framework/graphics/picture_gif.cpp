#include "framework/graphics/picture_gif.h"

#include "framework/core/exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t position;
};

// giflib pulls its input through this; a short count tells it the data has ended.
extern "C" int readGif(GifFileType* gif, GifByteType* buffer, int wanted) {
  auto* source = static_cast<Source*>(gif->UserData);
  const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), source->size - source->position);
  std::memcpy(buffer, source->data + source->position, count);
  source->position += count;
  return static_cast<int>(count);
}

class GifReader {
 public:
  GifReader(const uint8_t* data, size_t size) : source_{data, size, 0} {
    int error = 0;
    gif_ = DGifOpen(&source_, readGif, &error);
    if (!gif_) fail(error);
  }
  ~GifReader() {
    int error = 0;
    DGifCloseFile(gif_, &error);
  }
  GifReader(const GifReader&) = delete;
  GifReader& operator=(const GifReader&) = delete;

  GifFileType* get() const { return gif_; }
  GifFileType* operator->() const { return gif_; }
  void check(int result) const {
    if (result == GIF_ERROR) fail(gif_->Error);
  }

 private:
  [[noreturn]] static void fail(int error) {
    const char* text = GifErrorString(error);
    throw EPictureError(std::string("Invalid GIF data: ") + (text ? text : "unknown error"));
  }

  Source source_;
  GifFileType* gif_ = nullptr;
};

// The transparent colour index of a graphic control extension, or -1.
int transparentIndex(const GifByteType* extension) {
  if (extension && extension[0] >= 4 && (extension[1] & 1)) return extension[4];
  return -1;
}

void readFrame(GifReader& gif, int transparent, int maxSide, TBitmap& into) {
  gif.check(DGifGetImageDesc(gif.get()));
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours) throw EPictureError("Invalid GIF data: no colour table");
  // Some writers leave the screen size 0; the frame then sets the picture's size.
  const int width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
  const int height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
  efir::CheckPictureSize(static_cast<uint64_t>(std::max(width, 0)), static_cast<uint64_t>(std::max(height, 0)),
                         static_cast<uint64_t>(maxSide));
  efir::CheckPictureSize(static_cast<uint64_t>(std::max(frame.Width, 0)), static_cast<uint64_t>(std::max(frame.Height, 0)),
                         static_cast<uint64_t>(maxSide));
  if (into.PixelFormat() != pf24bit) into.SetPixelFormat(pf32bit);
  into.SetSize(width, height);
  const bool alpha = into.PixelFormat() == pf32bit;
  const int bytes = alpha ? 4 : 3;

  // Interlaced frames arrive in four passes: every 8th row from 0, from 4, every 4th from 2,
  // every 2nd from 1.
  std::vector<int> order;
  if (frame.Interlace) {
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < frame.Height; y += steps[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < frame.Height; ++y) order.push_back(y);
  }
  // The frame is decoded as far as its last row that lands on the picture, and each row's
  // pixels are taken as far as the picture's edge: what lies past the picture paints nothing,
  // however large the frame says it is.
  size_t rows = 0;
  if (frame.Left < width)
    for (size_t i = 0; i < order.size(); ++i)
      if (frame.Top + order[i] < height) rows = i + 1;
  const int across = std::min(frame.Width, width - frame.Left);
  std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
  for (size_t n = 0; n < rows; ++n) {
    gif.check(DGifGetLine(gif.get(), line.data(), frame.Width));
    const int y = frame.Top + order[n];
    if (y < 0 || y >= height) continue;
    auto* row = static_cast<uint8_t*>(into.ScanLine(y));
    for (int i = 0; i < across; ++i) {
      const int x = frame.Left + i;
      const int index = line[i];
      uint8_t* pixel = row + x * bytes;
      if (index < colours->ColorCount) {
        const GifColorType& c = colours->Colors[index];
        pixel[0] = c.Blue, pixel[1] = c.Green, pixel[2] = c.Red;
      }
      if (alpha) pixel[3] = index == transparent ? 0 : 255;
    }
  }
}

}  // namespace

std::unique_ptr<TGraphic> TGIFImage::Clone() const {
  auto copy = std::make_unique<TGIFImage>();
  copy->Assign(*this);
  return copy;
}

void TGIFImage::Decode(const uint8_t* data, size_t size, TBitmap& into) const {
  efir::DecodeGif(data, size, into, MaxSide());
}

void efir::DecodeGif(const void* data, size_t size, TBitmap& into, int maxSide) {
  GifReader gif(static_cast<const uint8_t*>(data), size);
  int transparent = -1;
  for (;;) {
    GifRecordType record;
    gif.check(DGifGetRecordType(gif.get(), &record));
    if (record == IMAGE_DESC_RECORD_TYPE) {
      readFrame(gif, transparent, maxSide, into);
      return;
    }
    if (record == TERMINATE_RECORD_TYPE) throw EPictureError("Invalid GIF data: no picture in the file");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      gif.check(DGifGetExtension(gif.get(), &code, &extension));
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = transparentIndex(extension);
      while (extension) gif.check(DGifGetExtensionNext(gif.get(), &extension));
    }
  }
}
