#include "framework/graphics/picture_jpeg.h"

#include "framework/core/exceptions.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's error exit must not return; the documented way out is a long jump back to the
// decoder. Exceptions are never thrown through the library's frames.
struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf jump;
  bool truncated;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void onJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings are not printed. A file that ends early is only a warning to libjpeg, which
// shows the rest grey; for us it is a damaged file.
extern "C" void onJpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  const int code = errors->manager.msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) errors->truncated = true;
}

std::atomic<int64_t> decompressionsStarted{0};

// Every 8 × 8 block of every component costs a Huffman-coded file at least one bit of its
// coded data, the code of its DC value; an arithmetic coder is let go to 64 blocks a bit. A
// header stating more blocks than that cannot be whole, and a progressive file's decoder
// would take memory for the coefficients of all of them before finding out.
bool StatesMoreThanItHolds(const efir::JpegLayout& layout) {
  const uint64_t blocksPerBit = layout.Arithmetic ? 64 : 1;
  return layout.Blocks > layout.EntropyBytes * 8 * blocksPerBit;
}

// The largest of libjpeg's reductions (1/8, 1/4, 1/2) that keeps each side of a picture at
// least as large as `least`, or as the picture's own side where that is smaller; 1 for none,
// and for no `least`.
unsigned reduction(JDIMENSION width, JDIMENSION height, SIZE least) {
  if (least.cx <= 0 || least.cy <= 0) return 1;
  const auto keeps = [](JDIMENSION side, LONG wanted, unsigned by) {
    const JDIMENSION needed = std::min(side, static_cast<JDIMENSION>(wanted));
    return (side + by - 1) / by >= needed;
  };
  for (unsigned by : {8u, 4u, 2u})
    if (keeps(width, least.cx, by) && keeps(height, least.cy, by)) return by;
  return 1;
}

// Only objects without destructors live in this frame, so the long jump skips nothing.
// Returns false with the library's message in `errors` on failure.
bool decode(const uint8_t* data, size_t size, TBitmap& into, JpegErrors& errors, int maxSide, SIZE least) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  errors.manager.emit_message = onJpegMessage;
  errors.truncated = false;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;  // the byte order of a 24-bit bitmap row
  // Judged from the header: starting the decompression makes a progressive file's decoder
  // take memory for every coefficient of the stated size at once.
  try {
    efir::CheckPictureSize(info.image_width, info.image_height, static_cast<uint64_t>(maxSide));
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  const efir::JpegLayout layout = efir::ReadJpegLayout(data, size);
  if (layout.Arithmetic && layout.CoefficientBytes() > efir::kMostArithmeticCoefficientBytes) {
    jpeg_destroy_decompress(&info);
    throw EPictureError("The picture is too large");
  }
  if (StatesMoreThanItHolds(layout)) {
    errors.truncated = true;
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.scale_num = 1;
  info.scale_denom = reduction(info.image_width, info.image_height, least);
  ++decompressionsStarted;
  jpeg_start_decompress(&info);
  try {
    into.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = static_cast<JSAMPROW>(into.ScanLine(static_cast<int>(info.output_scanline)));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

uint32_t bigEndian16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }

// The frame header's sides and blocks; the segment starts at its length.
void readFrame(const uint8_t* segment, size_t length, efir::JpegLayout& layout) {
  if (length < 8) return;
  layout.Height = bigEndian16(segment + 3);
  layout.Width = bigEndian16(segment + 5);
  const size_t components = std::min<size_t>(segment[7], (length - 8) / 3);
  int mostH = 1, mostV = 1;
  for (size_t i = 0; i < components; ++i) {
    mostH = std::max(mostH, segment[8 + 3 * i + 1] >> 4);
    mostV = std::max(mostV, segment[8 + 3 * i + 1] & 15);
  }
  // As the decoder sizes its coefficient arrays: each component's blocks rounded up to its
  // sampling factors.
  auto blocks = [](uint64_t side, int factor, int most) {
    const uint64_t inBlocks = (side * static_cast<uint64_t>(factor) + 8 * static_cast<uint64_t>(most) - 1) /
                              (8 * static_cast<uint64_t>(most));
    return (inBlocks + static_cast<uint64_t>(factor) - 1) / static_cast<uint64_t>(factor) * static_cast<uint64_t>(factor);
  };
  layout.Blocks = 0;
  for (size_t i = 0; i < components; ++i) {
    const int h = std::max(segment[8 + 3 * i + 1] >> 4, 1), v = std::max(segment[8 + 3 * i + 1] & 15, 1);
    layout.Blocks += blocks(layout.Width, h, mostH) * blocks(layout.Height, v, mostV);
  }
}

// Where the coded data that starts at `at` ends: at the next marker other than a restart.
size_t codedDataEnd(const uint8_t* data, size_t size, size_t at) {
  for (;; ++at) {
    const uint8_t* found = static_cast<const uint8_t*>(std::memchr(data + at, 0xFF, size - at));
    if (!found || found + 1 >= data + size) return size;
    at = static_cast<size_t>(found - data);
    const uint8_t next = data[at + 1];
    if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) return at;
  }
}

}  // namespace

uint64_t efir::JpegLayout::PictureBytes() const { return (uint64_t{Width} * 3 + 3) / 4 * 4 * Height; }

uint64_t efir::JpegLayout::CoefficientBytes() const {
  return WholeCoefficients ? Blocks * sizeof(JBLOCK) : 0;
}

efir::JpegLayout efir::ReadJpegLayout(const uint8_t* data, size_t size) {
  JpegLayout layout;
  bool frameRead = false, scanSeen = false;
  size_t components = 0;
  for (size_t at = 2; at + 4 <= size;) {
    if (data[at] != 0xFF) break;
    const uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) break;  // the end of the picture
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
      at += 2;
      continue;
    }
    const size_t length = bigEndian16(data + at + 2);
    if (length < 2 || length > size - at - 2) break;
    const uint8_t* segment = data + at + 2;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && !frameRead) {
      frameRead = true;
      readFrame(segment, length, layout);
      components = length >= 8 ? segment[7] : 0;
      layout.Arithmetic = marker >= 0xC9;
      const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      layout.WholeCoefficients = progressive;
    }
    at += 2 + length;
    if (marker == 0xDA) {
      if (!scanSeen && length >= 3 && segment[2] < components) layout.WholeCoefficients = true;
      scanSeen = true;
      const size_t end = codedDataEnd(data, size, at);
      layout.EntropyBytes += end - at;
      at = end;
    }
  }
  return layout;
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->Assign(*this);
  return copy;
}

void TJPEGImage::Decode(const uint8_t* data, size_t size, TBitmap& into) const {
  JpegErrors errors{};
  if (!decode(data, size, into, errors, MaxSide(), leastSize_)) throw EPictureError(std::string("Invalid JPEG data: ") + errors.message);
  if (errors.truncated) throw EPictureError("Invalid JPEG data: the file is truncated or damaged");
}

int64_t efir::JpegDecompressionsStarted() { return decompressionsStarted.load(); }
