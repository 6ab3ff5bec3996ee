#include "framework/graphics/picture_jpeg.h"

#include "framework/core/exceptions.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg's error exit must not return; the documented way out is a long jump back to the
// caller. Exceptions are never thrown through the library's frames.
struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf jump;
  bool damaged;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leave(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::longjmp(errors->jump, 1);
}

extern "C" void onJpegError(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  errors->manager.format_message(info, errors->message);
  leave(info);
}

// Warnings are not printed. libjpeg only warns of a file that ends early (and shows the rest
// grey) and of scans that repeat what earlier ones coded (and decodes every one of them over
// every block): for us each is a damaged file, and the decode stops there.
extern "C" void onJpegMessage(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  const int code = errors->manager.msg_code;
  if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER && code != JWRN_BOGUS_PROGRESSION)) return;
  errors->damaged = true;
  leave(info);
}

// Called by libjpeg as it goes through the picture's data, as its own tools limit scans.
extern "C" void onJpegProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= efir::kMostJpegScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "the picture has more than %d scans", efir::kMostJpegScans);
  leave(info);
}

// A decompression reading `data` whose failures jump to errors.jump.
void begin(jpeg_decompress_struct& info, JpegErrors& errors, const uint8_t* data, size_t size) {
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = onJpegError;
  errors.manager.emit_message = onJpegMessage;
  errors.damaged = false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
}

std::atomic<int64_t> decompressionsStarted{0};

// Every 8 × 8 block of every component costs a Huffman-coded file at least one bit of its
// coded data, the code of its DC value. A header stating more blocks than that cannot be
// whole, and a progressive file's decoder would take memory for the coefficients of all of
// them before finding out. An arithmetic coder has no such least cost.
bool StatesMoreThanItHolds(const efir::JpegLayout& layout) {
  return !layout.Arithmetic && layout.Blocks > layout.EntropyBytes * 8;
}

// libjpeg's rows and tables besides the coefficients, counted by its memory manager too.
constexpr uint64_t kWorkingBytes = 16 * 1024 * 1024;

// The most libjpeg's memory manager may hold for a picture of `layout` in a decode that may
// take `most` in all, the picture `pictureBytes` included: never more than a full-colour
// picture of maxSide sides keeps, nor for an arithmetic file more than its bound. Without a
// backing store a decoder that needs more fails with an error.
long memoryCeiling(const efir::JpegLayout& layout, uint64_t pictureBytes, uint64_t most, int maxSide) {
  const uint64_t side = static_cast<uint64_t>(std::max(maxSide, 1));
  const uint64_t pixels = std::min(side * side, efir::kMaxPicturePixels);
  uint64_t ceiling = pixels / 64 * 3 * sizeof(JBLOCK) + kWorkingBytes;
  if (layout.Arithmetic) ceiling = std::min(ceiling, efir::kMostArithmeticCoefficientBytes + kWorkingBytes);
  if (most != UINT64_MAX) ceiling = std::min(ceiling, most > pictureBytes ? most - pictureBytes : 0);
  // 0 would tell libjpeg there is no limit.
  return static_cast<long>(std::clamp<uint64_t>(ceiling, 1, LONG_MAX));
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

uint32_t bigEndian16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }

// Where the coded data that starts at `at` ends: at the next marker other than a restart. As
// the decoder reads it, 0xFF fill bytes before a zero are a coded 0xFF.
size_t codedDataEnd(const uint8_t* data, size_t size, size_t at) {
  for (;;) {
    const void* found = std::memchr(data + at, 0xFF, size - at);
    if (!found) return size;
    const size_t marker = static_cast<size_t>(static_cast<const uint8_t*>(found) - data);
    size_t code = marker + 1;
    while (code < size && data[code] == 0xFF) ++code;
    if (code >= size) return size;
    if (data[code] != 0x00 && !(data[code] >= 0xD0 && data[code] <= 0xD7)) return marker;
    at = code + 1;
  }
}

// The index of the next marker's code from `at` on, found as libjpeg's marker reader finds it:
// past bytes that are not 0xFF (it warns of them and goes on), fill bytes and stuffed zeros.
// `size` when none.
size_t nextMarker(const uint8_t* data, size_t size, size_t at) {
  for (;;) {
    const void* found = at < size ? std::memchr(data + at, 0xFF, size - at) : nullptr;
    if (!found) return size;
    size_t code = static_cast<size_t>(static_cast<const uint8_t*>(found) - data) + 1;
    while (code < size && data[code] == 0xFF) ++code;
    if (code >= size || data[code] != 0x00) return code;
    at = code + 1;
  }
}

// Where the next scan's coded data starts, passing the markers from `at` on as the decoder
// does; `size` when the decoder would find no further scan (the end of the picture, or a
// marker it fails on).
size_t nextScan(const uint8_t* data, size_t size, size_t at) {
  for (;;) {
    const size_t code = nextMarker(data, size, at);
    if (code >= size) return size;
    const uint8_t marker = data[code];
    at = code + 1;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > size) return size;
    const size_t length = bigEndian16(data + at);
    // Application segments, comments and line counts are skipped whatever their length says,
    // one below 2 as 2; a table, a scan header or any other marker with a short length stops
    // the decoder, as does a second frame or picture start.
    const bool skipped = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE || marker == 0xDC;
    const bool read = marker == 0xC4 || marker == 0xCC || marker == 0xDB || marker == 0xDD || marker == 0xDA;
    if (skipped) {
      at += std::max<size_t>(length, 2);
    } else if (read && length >= 2) {
      at += length;
      if (marker == 0xDA) return std::min(at, size);
    } else {
      return size;
    }
  }
}

// The layout of the picture whose header `info` has read, up to its first scan's data.
efir::JpegLayout layoutOf(const jpeg_decompress_struct& info, const uint8_t* data, size_t size) {
  efir::JpegLayout layout;
  layout.Width = info.image_width;
  layout.Height = info.image_height;
  // As the decoder sizes its coefficient arrays: each component's blocks rounded up to its
  // sampling factors.
  const auto roundUp = [](uint64_t blocks, int factor) {
    const uint64_t by = static_cast<uint64_t>(std::max(factor, 1));
    return (blocks + by - 1) / by * by;
  };
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& component = info.comp_info[i];
    layout.Blocks += roundUp(component.width_in_blocks, component.h_samp_factor) *
                     roundUp(component.height_in_blocks, component.v_samp_factor);
  }
  layout.Arithmetic = info.arith_code;
  layout.WholeCoefficients = info.progressive_mode || info.comps_in_scan < info.num_components;
  // Past the end when the source has run out and handed libjpeg its own end marker.
  const JOCTET* next = info.src->next_input_byte;
  size_t at = next >= data && next <= data + size ? static_cast<size_t>(next - data) : size;
  while (at < size) {
    const size_t end = codedDataEnd(data, size, at);
    layout.EntropyBytes += end - at;
    at = nextScan(data, size, end);
  }
  return layout;
}

// Only objects without destructors live in this frame, so the long jump skips nothing.
// Returns false with the library's message in `errors` on failure.
bool decode(const uint8_t* data, size_t size, TBitmap& into, JpegErrors& errors, int maxSide, SIZE least,
            uint64_t mostMemory) {
  jpeg_decompress_struct info;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = onJpegProgress;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  begin(info, errors, data, size);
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
  const efir::JpegLayout layout = layoutOf(info, data, size);
  if (layout.Arithmetic && layout.CoefficientBytes() > efir::kMostArithmeticCoefficientBytes) {
    jpeg_destroy_decompress(&info);
    throw EPictureError("The picture is too large");
  }
  if (StatesMoreThanItHolds(layout)) {
    errors.damaged = true;
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.scale_num = 1;
  info.scale_denom = reduction(info.image_width, info.image_height, least);
  jpeg_calc_output_dimensions(&info);
  const uint64_t pictureBytes = (uint64_t{info.output_width} * 3 + 3) / 4 * 4 * info.output_height;
  if (pictureBytes > mostMemory) {
    jpeg_destroy_decompress(&info);
    throw EPictureError("The picture is too large");
  }
  info.mem->max_memory_to_use = memoryCeiling(layout, pictureBytes, mostMemory, maxSide);
  info.progress = &progress;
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

}  // namespace

uint64_t efir::JpegLayout::PictureBytes() const { return (uint64_t{Width} * 3 + 3) / 4 * 4 * Height; }

uint64_t efir::JpegLayout::CoefficientBytes() const {
  return WholeCoefficients ? Blocks * sizeof(JBLOCK) : 0;
}

// Only objects without destructors live in this frame, so the long jump skips nothing.
efir::JpegLayout efir::ReadJpegLayout(const uint8_t* data, size_t size) {
  JpegErrors errors{};
  jpeg_decompress_struct info;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  begin(info, errors, data, size);
  jpeg_read_header(&info, TRUE);
  const JpegLayout layout = layoutOf(info, data, size);
  jpeg_destroy_decompress(&info);
  return layout;
}

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
  auto copy = std::make_unique<TJPEGImage>();
  copy->Assign(*this);
  return copy;
}

void TJPEGImage::Decode(const uint8_t* data, size_t size, TBitmap& into) const {
  JpegErrors errors{};
  const bool decoded = decode(data, size, into, errors, MaxSide(), leastSize_, mostMemory_);
  if (errors.damaged) throw EPictureError("Invalid JPEG data: the file is truncated or damaged");
  if (!decoded && errors.manager.msg_code == JERR_NO_BACKING_STORE) throw EPictureError("The picture is too large");
  if (!decoded) throw EPictureError(std::string("Invalid JPEG data: ") + errors.message);
}

int64_t efir::JpegDecompressionsStarted() { return decompressionsStarted.load(); }
