/*
 * Estimates and charges the decoded size of a skin source's pictures against two bounds:
 * MaxSkinPictureBytes for the pictures alone and MaxDecodedSkinSize for everything decoded. Before
 * a decode, StatedBytes predicts a peak from the header alone, and ReserveDecode refuses it
 * through CheckRoom. After the decode, Hold charges the real bitmap to both totals, and
 * HoldConverted adjusts them when a held picture changes format. StatedBytes holds oversized
 * estimates at one byte past the larger bound, so that sums of them stay within int64.
 */
#include "skin/engine/manager/picture_budget.h"

#include <algorithm>
#include <cstring>

#include "framework/core/exceptions.h"

namespace efir::skin {
namespace {

// The exception texts spell out the limits, so these asserts break the build if a limit changes
// without its message.
static_assert(MaxDecodedSkinSize == 512 * 1024 * 1024, "the messages below name the limit");
static_assert(MaxSkinPictureBytes == 64 * 1024 * 1024, "the message below names the limit");

// Rows are padded to whole 32-bit words: 10 pixels at 24 bits give (240 + 31) / 32 * 4 = 32 bytes.
int64_t RowBytes(uint64_t width, int bits) { return static_cast<int64_t>((width * static_cast<uint64_t>(bits) + 31) / 32 * 4); }

// Rows of `rowBytes` times `height`, held just past the bound when more (no overflow).
int64_t AreaBytes(int64_t rowBytes, uint64_t height) {
  // Comparing the height with the bound divided by the row size finds an oversized product without
  // computing it. With 4-byte rows, up to 134217728 rows pass.
  if (rowBytes > 0 && height > static_cast<uint64_t>(MaxDecodedSkinSize / rowBytes)) return MaxDecodedSkinSize + 1;
  return rowBytes * static_cast<int64_t>(height);
}

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// A size past the bound held just past it, so that sums of them cannot overflow.
int64_t BoundedBytes(uint64_t bytes) {
  return bytes > static_cast<uint64_t>(MaxDecodedSkinSize) ? MaxDecodedSkinSize + 1 : static_cast<int64_t>(bytes);
}

}  // namespace

int64_t Bytes24(int width, int height) { return RowBytes(static_cast<uint64_t>(width), 24) * height; }

int64_t Bytes24(const TBitmap& picture) { return Bytes24(picture.Width(), picture.Height()); }

int64_t PictureBytes(const TBitmap& picture) {
  // Any pixel format other than 1, 8 or 24 bits is counted at 32.
  const int bits = picture.PixelFormat() == pf1bit ? 1 : picture.PixelFormat() == pf8bit ? 8
                   : picture.PixelFormat() == pf24bit ? 24 : 32;
  return RowBytes(static_cast<uint64_t>(picture.Width()), bits) * picture.Height();
}

int64_t StatedBytes(const uint8_t* data, size_t size) {
  if (size >= 24 && std::memcmp(data, "\x89PNG", 4) == 0)
    return AreaBytes(RowBytes(BigEndian(data + 16, 4), 32), BigEndian(data + 20, 4));
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return BoundedBytes(static_cast<uint64_t>(BitmapFileBytes(data, size)));
  if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
    const JpegLayout layout = ReadJpegLayout(data, size);
    return BoundedBytes(layout.PictureBytes() + layout.CoefficientBytes());
  }
  return 0;
}

void CheckRoom(const TSkinSource& source, int64_t bytes) {
  // The picture total is checked first, so a sum over both bounds reports the 64 MiB message.
  if (source.Decoded.PictureBytes + bytes > MaxSkinPictureBytes)
    throw Exception("Skin pictures decode to more than 64 MiB");
  if (source.Decoded.Bytes + bytes > MaxDecodedSkinSize) throw Exception("Skin pictures decode to more than 512 MiB");
}

int64_t ReserveDecode(const TSkinSource& source, const uint8_t* data, size_t size) {
  const int64_t peak = StatedBytes(data, size);
  CheckRoom(source, peak);
  return peak;
}

uint64_t Room(const TSkinSource& source) {
  // The smaller of the two remaining allowances, floored at 0 so that a source already past a
  // bound gets no room rather than a huge unsigned value.
  return static_cast<uint64_t>(std::max<int64_t>(
      0, std::min(MaxSkinPictureBytes - source.Decoded.PictureBytes, MaxDecodedSkinSize - source.Decoded.Bytes)));
}

void Hold(const TSkinSource& source, const TBitmap& picture) {
  // Checking before charging leaves both totals unchanged when the picture is refused.
  CheckRoom(source, PictureBytes(picture));
  source.Decoded.Bytes += PictureBytes(picture);
  source.Decoded.PictureBytes += PictureBytes(picture);
}

void HoldJpeg(const TSkinSource& source, const TJPEGImage& jpeg) { Hold(source, jpeg.Bitmap()); }

void HoldConverted(const TSkinSource& source, const TBitmap& picture, int64_t before) {
  // The difference is negative when the conversion shrinks the picture, for example from 32 to 24
  // bits; no room is checked here.
  source.Decoded.Bytes += PictureBytes(picture) - before;
  source.Decoded.PictureBytes += PictureBytes(picture) - before;
}

}  // namespace efir::skin
