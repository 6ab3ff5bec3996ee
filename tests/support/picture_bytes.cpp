/*
 * Builds picture files in memory for reader tests: JPEGs compressed by libjpeg into a memory
 * buffer, byte edits on finished JPEGs found by scanning for marker bytes, and bitmap files
 * assembled from packed headers. Every JPEG maker goes through Compress, which writes one grey row
 * over and over, so a huge picture costs few bytes.
 */
#include "tests/support/picture_bytes.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace efir::test {

namespace {

// Compresses rows of one level after `setUp` has made the compressor's choices.
template <class SetUp>
std::string Compress(int width, int height, int components, SetUp setUp) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // jpeg_set_defaults derives its choices from the colour space and component count set just
  // above, and runs before setUp so the caller's changes are not overwritten.
  jpeg_set_defaults(&c);
  setUp(c);
  jpeg_start_compress(&c, TRUE);
  // One row with every sample 0x40 is written for every scanline, so the picture is a flat grey
  // whatever its size.
  std::vector<unsigned char> row(static_cast<size_t>(width) * components, 0x40);
  while (c.next_scanline < c.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  // With a null buffer jpeg_mem_dest allocates the output with malloc, so it is released with free
  // after copying rather than by destroying the compressor.
  free(out);
  return bytes;
}

// Where the marker `code` first starts after the file's start; npos when none.
size_t FindMarker(const std::string& jpeg, uint8_t code) {
  // Starting at 2 skips the two-byte start-of-image marker.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && static_cast<uint8_t>(jpeg[i + 1]) == code) return i;
  return std::string::npos;
}

// A bitmap file's headers, colour table and pixel data; a compressed picture states the size of
// its codes, as the system's decoder needs.
std::string BmpFile(int width, int height, int bits, DWORD compression, const std::vector<uint32_t>& paletteBgr,
                    const std::string& pixels) {
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  const DWORD tableBytes = static_cast<DWORD>(paletteBgr.size() * sizeof(RGBQUAD));
  file.bfType = 0x4D42;
  // The pixel data starts right after the two headers and the colour table of four bytes an entry.
  file.bfOffBits = sizeof file + sizeof info + tableBytes;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = static_cast<WORD>(bits);
  info.biCompression = compression;
  info.biSizeImage = compression == BI_RGB ? 0 : static_cast<DWORD>(pixels.size());
  info.biClrUsed = static_cast<DWORD>(paletteBgr.size());
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
  for (uint32_t bgr : paletteBgr) bytes.append(reinterpret_cast<const char*>(&bgr), sizeof bgr);
  bytes += pixels;
  return bytes;
}

}  // namespace

std::string JpegBytes(int width, int height, bool progressive, bool arithmetic) {
  return Compress(width, height, 3, [&](jpeg_compress_struct& c) {
    if (progressive) jpeg_simple_progression(&c);
    c.arith_code = arithmetic ? TRUE : FALSE;
  });
}

std::string GreyJpegOfScans(int width, int height, int scans) {
  // The first scan carries the DC coefficient; then each AC coefficient k gets a first scan at
  // point transform 1 and a refining scan to bit 0, until `scans` scans are listed. With scans 4
  // the script is DC, k1 first, k1 refine, k2 first.
  std::vector<jpeg_scan_info> script = {{1, {0}, 0, 0, 0, 0}};
  const auto full = [&] { return static_cast<int>(script.size()) >= scans; };
  for (int k = 1; k < 64 && !full(); ++k) {
    script.push_back({1, {0}, k, k, 0, 1});
    if (!full()) script.push_back({1, {0}, k, k, 1, 0});
  }
  return Compress(width, height, 1, [&](jpeg_compress_struct& c) {
    c.scan_info = script.data();
    c.num_scans = static_cast<int>(script.size());
  });
}

std::string WithHiddenFrame(std::string jpeg, JpegHidingTrick trick) {
  static const std::string hiding[] = {std::string(1, '\0'), std::string("\xFF\xE0\x00\x00", 4),
                                       std::string("\xFF\xFE\x00\x01", 4)};
  // The hiding bytes go right after the two-byte start marker, before any other segment.
  jpeg.insert(2, hiding[trick]);
  return jpeg;
}

std::string WithRepeatedLastScan(const std::string& jpeg, int times) {
  // The last scan runs from its header to the end of the picture.
  size_t start = std::string::npos;
  // Each later scan header found replaces `start`, so it ends at the last one.
  for (size_t at = FindMarker(jpeg, 0xDA); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) start = at;
  // The last two bytes are the end-of-image marker; the scan copies stop before it and it is put
  // back after them.
  const size_t end = jpeg.size() - 2;
  const std::string scan = jpeg.substr(start, end - start);
  std::string repeated = jpeg.substr(0, jpeg.size() - 2);
  for (int i = 0; i < times; ++i) repeated += scan;
  return repeated + jpeg.substr(jpeg.size() - 2);
}

std::string WithStatedSides(std::string jpeg, uint16_t width, uint16_t height) {
  for (uint8_t frame : {0xC0, 0xC1, 0xC2, 0xC9, 0xCA}) {
    const size_t at = FindMarker(jpeg, frame);
    if (at == std::string::npos) continue;
    // In a frame header the marker and its two-byte length are followed by one precision byte,
    // then height and width, each two bytes high byte first.
    jpeg[at + 5] = static_cast<char>(height >> 8), jpeg[at + 6] = static_cast<char>(height);
    jpeg[at + 7] = static_cast<char>(width >> 8), jpeg[at + 8] = static_cast<char>(width);
    break;
  }
  return jpeg;
}

std::string BmpFileBytes(int width, int height, int bits, const std::vector<uint32_t>& paletteBgr,
                         const std::string& rows) {
  return BmpFile(width, height, bits, BI_RGB, paletteBgr, rows);
}

std::string OneBitBmpBytes(int width, int height) {
  // Rows are padded to a multiple of four bytes: a width of 33 needs 5 bytes and takes 8.
  const size_t stride = static_cast<size_t>(width + 31) / 32 * 4;
  // Every bit is 0, which selects the first palette entry, black.
  return BmpFileBytes(width, height, 1, {0x000000, 0xFFFFFF}, std::string(stride * static_cast<size_t>(height), '\0'));
}

std::string RunLengthBmpBytes(int width, int height, int bits, const std::vector<uint32_t>& paletteBgr,
                              const std::vector<uint8_t>& codes) {
  return BmpFile(width, height, bits, bits == 8 ? BI_RLE8 : BI_RLE4, paletteBgr, std::string(codes.begin(), codes.end()));
}

}  // namespace efir::test
