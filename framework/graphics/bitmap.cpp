#include "framework/graphics/bitmap.h"

#include "framework/core/exceptions.h"
#include "framework/graphics/picture_raster.h"
#include "framework/core/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

int bitsPerPixel(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: return 32;
  }
}

int rowStride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// A BITMAPINFO with room for a full palette.
struct BitmapInfo {
  BITMAPINFOHEADER header{};
  RGBQUAD colors[256]{};
};

BitmapInfo describe(int width, int height, TPixelFormat format) {
  BitmapInfo info;
  info.header.biSize = sizeof(info.header);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bitsPerPixel(format));
  info.header.biCompression = BI_RGB;
  if (format == pf8bit || format == pf1bit) {
    const int count = format == pf8bit ? 256 : 2;
    const int step = 255 / (count - 1);
    for (int i = 0; i < count; ++i) {
      const auto level = static_cast<BYTE>(i * step);
      info.colors[i] = RGBQUAD{level, level, level, 0};
    }
    info.header.biClrUsed = static_cast<DWORD>(count);
  }
  return info;
}

struct NewBitmap {
  HBITMAP handle = nullptr;
  uint8_t* bits = nullptr;
};

NewBitmap createBitmap(int width, int height, TPixelFormat format) {
  NewBitmap result;
  if (width <= 0 || height <= 0) return result;
  if (format == pfDevice) {
    efir::gdi::WindowDC screen;
    result.handle = CreateCompatibleBitmap(screen, width, height);
  } else {
    const BitmapInfo info = describe(width, height, format);
    void* bits = nullptr;
    result.handle = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                     DIB_RGB_COLORS, &bits, nullptr, 0);
    result.bits = static_cast<uint8_t*>(bits);
  }
  if (!result.handle) throw EPictureError("Out of resources for a bitmap of this size");
  return result;
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) {
  SetSize(width, height);
}

TBitmap::~TBitmap() { ReleaseMemoryDC(); }

HDC TBitmap::MemoryDC() {
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
    dcBitmap_ = GetCurrentObject(dc_, OBJ_BITMAP);
    if (bitmap_) SelectObject(dc_, bitmap_.get());
  }
  return dc_;
}

void TBitmap::ReleaseMemoryDC() {
  canvas_.reset();
  if (!dc_) return;
  SelectObject(dc_, dcBitmap_);
  DeleteDC(dc_);
  dc_ = nullptr;
}

void TBitmap::Recreate(int width, int height, TPixelFormat format, bool keepPicture) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  NewBitmap created = createBitmap(width, height, format);
  efir::gdi::Object<HBITMAP> fresh(created.handle);
  if (fresh && format == pfDevice) {
    efir::gdi::MemoryDC target;
    efir::gdi::Selection selected(target, fresh.get());
    PatBlt(target, 0, 0, width, height, BLACKNESS);
  }
  if (keepPicture && fresh && bitmap_) {
    const int copyWidth = std::min(width, width_), copyHeight = std::min(height, height_);
    if (format == format_ && bits_ && format != pf1bit) {
      // Same layout: rows are copied as they are, alpha bytes included.
      const int stride = rowStride(width, bitsPerPixel(format));
      const size_t rowBytes = static_cast<size_t>(copyWidth) * bitsPerPixel(format) / 8;
      GdiFlush();
      for (int y = 0; y < copyHeight; ++y)
        std::memcpy(created.bits + static_cast<size_t>(y) * stride, Row(y), rowBytes);
    } else {
      efir::gdi::MemoryDC target;
      efir::gdi::Selection selected(target, fresh.get());
      WithDC([&](HDC from) { BitBlt(target, 0, 0, copyWidth, copyHeight, from, 0, 0, SRCCOPY); });
    }
  }
  if (dc_) SelectObject(dc_, fresh ? static_cast<HGDIOBJ>(fresh.get()) : dcBitmap_);
  if (format != format_) loadedBits_ = 0;
  bitmap_ = std::move(fresh);
  bits_ = created.bits;
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = format == pfDevice ? 0 : rowStride(width, bitsPerPixel(format));
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Recreate(width, height, format_, true);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  Recreate(width_, height_, format, true);
  Changed();
}

uint8_t* TBitmap::Row(int row) const {
  if (!bits_ || row < 0 || row >= height_) throw Exception("Scan line index out of range");
  return bits_ + static_cast<ptrdiff_t>(row) * stride_;
}

void* TBitmap::ScanLine(int row) {
  if (format_ == pfDevice && bitmap_) SetPixelFormat(pf32bit);
  GdiFlush();
  return Row(row);
}

const void* TBitmap::ScanLine(int row) const {
  GdiFlush();
  return Row(row);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(MemoryDC());
  return *canvas_;
}

void TBitmap::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentColor_ != clDefault) return transparentColor_;
  if (!bitmap_) return clNone;
  TColor color = clNone;
  WithDC([&](HDC dc) { color = static_cast<TColor>(GetPixel(dc, 0, height_ - 1)); });
  return color;
}

void TBitmap::SetTransparentColor(TColor color) {
  if (color == transparentColor_) return;
  transparentColor_ = color;
  Changed();
}

void TBitmap::Assign(const TGraphic& source) {
  if (&source == this) return;
  source.AssignTo(*this);
}

void TBitmap::AssignTo(TBitmap& dest) const {
  if (&dest == this) return;
  dest.Recreate(width_, height_, format_, false);
  if (bits_) {
    GdiFlush();
    std::memcpy(dest.bits_, bits_, static_cast<size_t>(stride_) * height_);
  } else if (bitmap_) {
    WithDC([&](HDC from) {
      dest.WithDC([&](HDC to) { BitBlt(to, 0, 0, width_, height_, from, 0, 0, SRCCOPY); });
    });
  }
  dest.transparent_ = transparent_;
  dest.transparentColor_ = transparentColor_;
  dest.loadedBits_ = loadedBits_;
  dest.Changed();
}

void TBitmap::TakePicture(TBitmap& source) {
  if (&source == this) return;
  // The source's memory DC would keep its picture selected; this one's canvas stays and
  // draws on the new picture.
  source.ReleaseMemoryDC();
  if (dc_) SelectObject(dc_, source.bitmap_ ? static_cast<HGDIOBJ>(source.bitmap_.get()) : dcBitmap_);
  bitmap_ = std::move(source.bitmap_);
  bits_ = std::exchange(source.bits_, nullptr);
  width_ = std::exchange(source.width_, 0);
  height_ = std::exchange(source.height_, 0);
  stride_ = std::exchange(source.stride_, 0);
  format_ = source.format_;
  loadedBits_ = std::exchange(source.loadedBits_, 0);
  transparent_ = source.transparent_;
  transparentColor_ = source.transparentColor_;
  Changed();
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  auto copy = std::make_unique<TBitmap>();
  AssignTo(*copy);
  return copy;
}

void TBitmap::Draw(TCanvas& canvas, const RECT& rect) const {
  if (Empty()) return;
  const HDC target = canvas.Handle();
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (transparent_) {
    const COLORREF key = ColorToRGB(TransparentColor());
    WithDC([&](HDC from) {
      TransparentBlt(target, rect.left, rect.top, width, height, from, 0, 0, width_, height_, key);
    });
    return;
  }
  const int oldMode = SetStretchBltMode(target, STRETCH_DELETESCANS);
  WithDC([&](HDC from) {
    StretchBlt(target, rect.left, rect.top, width, height, from, 0, 0, width_, height_, canvas.CopyMode());
  });
  SetStretchBltMode(target, oldMode);
}

void TBitmap::DrawBlended(TCanvas& canvas, const RECT& rect) const {
  if (Empty()) return;
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  WithDC([&](HDC from) {
    AlphaBlend(canvas.Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, from, 0, 0,
               width_, height_, blend);
  });
}

// ---- Windows bitmap files ----

namespace {

template <class T>
T readAt(const uint8_t* data, size_t offset) {
  T value;
  std::memcpy(&value, data + offset, sizeof(T));
  return value;
}

bool keptIn32Bits(int bits, DWORD compression) { return bits == 32 && compression != BI_BITFIELDS; }

bool runLengthCoded(const BITMAPINFOHEADER& header) {
  return (header.biCompression == BI_RLE8 && header.biBitCount == 8) ||
         (header.biCompression == BI_RLE4 && header.biBitCount == 4);
}

// GDI converts a file's rows a band of about this many bytes of picture at a time: the system
// converts the rows it is given into a buffer of the picture's format before it copies them,
// so a whole picture given at once would for a moment exist twice.
constexpr size_t kBandBytes = 1024 * 1024;

int bandRows(int width) { return std::max(1, static_cast<int>(kBandBytes / static_cast<size_t>(rowStride(width, 24)))); }

// Run-length coded rows (8 or 4 bits a pixel, bottom row first) painted into a 24-bit picture
// through the palette, as Windows reads them: pixels the codes skip (a delta, the end of a
// row or of the picture) stay black, and pixels past a row's end are dropped. The codes are
// read while they can still paint: the decode ends with the picture's last pixel, and a code
// costs no more than the pixels it paints, whatever count it states.
class RunLengthPainter {
 public:
  RunLengthPainter(TBitmap& into, const RGBQUAD* palette, size_t colours, int bits)
      : top_(static_cast<uint8_t*>(into.ScanLine(0))), width_(into.Width()), height_(into.Height()),
        stride_(rowStride(into.Width(), 24)), palette_(palette), colours_(colours), bits_(bits) {}

  void Paint(const uint8_t* codes, size_t size) {
    size_t at = 0;
    while (at + 2 <= size && !Ended()) {
      const unsigned count = codes[at], value = codes[at + 1];
      at += 2;
      if (count > 0) {
        for (unsigned i = 0, n = Paintable(count); i < n; ++i) Put(bits_ == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
      } else if (value == 0) {
        x_ = 0;
        ++y_;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (at + 2 > size) return;
        x_ = std::min(x_ + codes[at], width_);
        y_ += codes[at + 1];
        at += 2;
      } else {
        const size_t bytes = bits_ == 8 ? value : (value + 1) / 2;
        if (at + bytes > size) return;
        for (unsigned i = 0, n = Paintable(value); i < n; ++i)
          Put(bits_ == 8 ? codes[at + i] : (i % 2 == 0 ? codes[at + i / 2] >> 4 : codes[at + i / 2] & 15));
        at += (bytes + 1) / 2 * 2;  // absolute runs end on a 16-bit boundary
      }
    }
  }

 private:
  // No code can paint once the last row is full or the rows are passed: only an end of row
  // or a delta leaves a row, and from the last one they leave the picture.
  bool Ended() const { return y_ >= height_ || (y_ == height_ - 1 && x_ >= width_); }
  // How many of `count` pixels from here lie in the row.
  unsigned Paintable(unsigned count) const {
    return y_ < height_ ? std::min(count, static_cast<unsigned>(width_ - x_)) : 0;
  }

  void Put(unsigned index) {
    uint8_t* pixel = top_ + static_cast<ptrdiff_t>(height_ - 1 - y_) * stride_ + 3 * x_++;
    const RGBQUAD colour = index < colours_ ? palette_[index] : RGBQUAD{};
    pixel[0] = colour.rgbBlue;
    pixel[1] = colour.rgbGreen;
    pixel[2] = colour.rgbRed;
  }

  uint8_t* top_;  // the top row; the rows of a 24-bit bitmap follow it
  int width_, height_, stride_;
  const RGBQUAD* palette_;
  size_t colours_;
  int bits_;
  int x_ = 0, y_ = 0;
};

}  // namespace

int64_t efir::BitmapFileBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  if (size < kFileHeader + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M') return 0;
  const auto header = readAt<BITMAPINFOHEADER>(bytes, kFileHeader);
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  const uint64_t width = static_cast<uint64_t>(std::llabs(header.biWidth));
  const uint64_t height = static_cast<uint64_t>(std::llabs(header.biHeight));
  const bool raw = keptIn32Bits(header.biBitCount, header.biCompression);
  const int bits = raw ? 32 : 24;
  // Sides a file may state multiply within 64 bits; past that no bound can be met anyway.
  const uint64_t rowBytes = (width * static_cast<uint64_t>(bits) + 31) / 32 * 4;
  if (height != 0 && rowBytes > static_cast<uint64_t>(INT64_MAX) / height) return INT64_MAX;
  const uint64_t picture = rowBytes * height;
  // A converted file's band, and the system's own copy of it, besides the picture.
  const uint64_t band = raw || runLengthCoded(header) ? 0 : std::min<uint64_t>(picture, 2 * (kBandBytes + rowBytes));
  return picture > static_cast<uint64_t>(INT64_MAX) - band ? INT64_MAX : static_cast<int64_t>(picture + band);
}

void TBitmap::LoadFromMemory(const void* data, size_t size) { LoadFromMemory(data, size, UINT64_MAX); }

void TBitmap::LoadFromMemory(const void* data, size_t size, uint64_t mostBytes) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  constexpr size_t kFileHeader = sizeof(BITMAPFILEHEADER);
  if (size < kFileHeader + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' || bytes[1] != 'M')
    throw EPictureError("Not a bitmap file");
  const auto header = readAt<BITMAPINFOHEADER>(bytes, kFileHeader);
  const size_t pixelsAt = readAt<BITMAPFILEHEADER>(bytes, 0).bfOffBits;
  const int width = header.biWidth;
  // Taken whole before it is checked: the smallest int has no positive twin.
  const int64_t statedHeight = std::llabs(static_cast<int64_t>(header.biHeight));
  const int bits = header.biBitCount;
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size - kFileHeader ||
      width <= 0 || statedHeight <= 0 || width > efir::kMaxPictureSide || statedHeight > efir::kMaxPictureSide ||
      header.biPlanes != 1 ||
      header.biClrUsed > 256 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    throw EPictureError("Invalid bitmap header");
  const int height = static_cast<int>(statedHeight);
  // Kept in 24 or 32 bits a pixel whatever the file's depth: a 1-bit file of a few megabytes
  // may state gigabytes of picture.
  efir::CheckPictureSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
  if (static_cast<uint64_t>(efir::BitmapFileBytes(data, size)) > mostBytes) throw EPictureError("The picture is too large");
  const bool bitfields = header.biCompression == BI_BITFIELDS;
  const bool runLength = runLengthCoded(header);
  if (header.biCompression != BI_RGB && !runLength && !(bitfields && (bits == 16 || bits == 32)))
    throw EPictureError("Unsupported bitmap compression");
  // Run-length coded rows run from the bottom up.
  if (runLength && header.biHeight < 0) throw EPictureError("Invalid bitmap header");
  size_t tableBytes = 0;
  if (bits <= 8) tableBytes = sizeof(RGBQUAD) * (header.biClrUsed ? header.biClrUsed : 1u << bits);
  if (bitfields && header.biSize == sizeof(BITMAPINFOHEADER)) tableBytes = 3 * sizeof(DWORD);
  const size_t stride = static_cast<size_t>(rowStride(width, bits));
  if (kFileHeader + header.biSize + tableBytes > pixelsAt || pixelsAt > size)
    throw EPictureError("Bitmap data is truncated");
  // A code of two bytes paints at most 255 pixels: codes that could not paint the picture
  // would leave most of a picture of any size black, from a file of a few bytes.
  const uint64_t codedPixels = runLength ? (size - pixelsAt) / 2 * 255 : 0;
  if (runLength ? uint64_t{static_cast<uint32_t>(width)} * height > codedPixels : uint64_t{stride} * height > size - pixelsAt)
    throw EPictureError("Bitmap data is truncated");

  // 32-bit rows are taken as they are, so an alpha channel survives; every other layout is
  // converted to 24 bits, by GDI, which knows the palettes and bit fields, or for run-length
  // codes by our own painter.
  const bool raw = keptIn32Bits(bits, header.biCompression);
  TBitmap loaded(width, height, raw ? pf32bit : pf24bit);
  if (raw) {
    for (int y = 0; y < height; ++y) {
      const int from = header.biHeight < 0 ? y : height - 1 - y;
      std::memcpy(loaded.Row(y), bytes + pixelsAt + stride * from, stride);
    }
  } else if (runLength) {
    RunLengthPainter painter(loaded, reinterpret_cast<const RGBQUAD*>(bytes + kFileHeader + header.biSize),
                             tableBytes / sizeof(RGBQUAD), bits);
    painter.Paint(bytes + pixelsAt, size - pixelsAt);
  } else {
    loaded.ConvertRows(bytes + kFileHeader, bytes + pixelsAt, stride);
  }
  loaded.loadedBits_ = bits;
  TakePicture(loaded);
}

void TBitmap::ConvertRows(const uint8_t* fileInfo, const uint8_t* rows, size_t stride) {
  const auto& header = *reinterpret_cast<const BITMAPINFOHEADER*>(fileInfo);
  const bool topDown = header.biHeight < 0;
  const size_t infoBytes = header.biSize + (fileInfo + header.biSize <= rows ? static_cast<size_t>(rows - fileInfo - header.biSize) : 0);
  // The file's header and colours, stating the height of one band at a time.
  std::string info(reinterpret_cast<const char*>(fileInfo), std::min<size_t>(infoBytes, header.biSize + 256 * sizeof(RGBQUAD) + 3 * sizeof(DWORD)));
  auto& bandHeader = *reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  bandHeader.biSizeImage = 0;
  const int step = bandRows(width_);
  TBitmap band(width_, std::min(step, height_), pf24bit);
  for (int top = 0; top < height_; top += step) {
    const int count = std::min(step, height_ - top);
    if (count != band.Height()) band.SetSize(width_, count);
    // The band's rows as the file holds them: top-down files from the top, others from the bottom.
    const int firstInFile = topDown ? top : height_ - top - count;
    bandHeader.biHeight = topDown ? -count : count;
    SetDIBits(nullptr, band.bitmap_.get(), 0, static_cast<UINT>(count), rows + stride * static_cast<size_t>(firstInFile),
              reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    GdiFlush();
    for (int y = 0; y < count; ++y) std::memcpy(Row(top + y), band.Row(y), static_cast<size_t>(stride_));
  }
}

std::string TBitmap::SaveToMemory() const {
  TBitmap device;
  const TBitmap* source = this;
  if (format_ == pfDevice) {
    // A screen-format bitmap is written through its device-independent form.
    AssignTo(device);
    device.SetPixelFormat(pf32bit);
    source = &device;
  }
  const BitmapInfo info = describe(source->width_, source->height_, source->format_);
  const DWORD tableBytes = info.header.biClrUsed * sizeof(RGBQUAD);
  const DWORD imageBytes = static_cast<DWORD>(source->stride_) * source->height_;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(file) + sizeof(info.header) + tableBytes;
  file.bfSize = file.bfOffBits + imageBytes;

  std::string out(reinterpret_cast<const char*>(&file), sizeof(file));
  out.append(reinterpret_cast<const char*>(&info), sizeof(info.header) + tableBytes);
  GdiFlush();
  if (source->bits_) out.append(reinterpret_cast<const char*>(source->bits_), imageBytes);
  return out;
}

void TBitmap::SaveToFile(const std::string& fileName) const {
  const std::string out = SaveToMemory();
  HANDLE handle = CreateFileW(efir::text::fromAnsi(fileName).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throw EInOutError("Не удаётся создать файл \"" + fileName + "\"", static_cast<int>(GetLastError()));
  DWORD written = 0;
  const BOOL ok = WriteFile(handle, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
  CloseHandle(handle);
  if (!ok || written != out.size())
    throw EInOutError("Не удаётся записать файл \"" + fileName + "\"", static_cast<int>(GetLastError()));
}

// ---- alpha ----

std::unique_ptr<TBitmap> efir::PremultipliedCopy(const TBitmap& bitmap) {
  const int width = bitmap.Width(), height = bitmap.Height();
  bool opaque = true;
  for (int y = 0; y < height && opaque; ++y) {
    const auto* row = static_cast<const uint8_t*>(bitmap.ScanLine(y));
    for (int x = 3; x < width * 4 && opaque; x += 4) opaque = row[x] == 255;
  }
  if (opaque) return nullptr;
  auto premultiplied = std::make_unique<TBitmap>(width, height, pf32bit);
  for (int y = 0; y < height; ++y) {
    const auto* from = static_cast<const uint8_t*>(bitmap.ScanLine(y));
    auto* to = static_cast<uint8_t*>(premultiplied->ScanLine(y));
    for (int x = 0; x < width * 4; x += 4) {
      const unsigned alpha = from[x + 3];
      for (int c = 0; c < 3; ++c) to[x + c] = static_cast<uint8_t>((from[x + c] * alpha + 127) / 255);
      to[x + 3] = static_cast<uint8_t>(alpha);
    }
  }
  return premultiplied;
}
