// What hostile titles and pictures cost: a title of ampersands as a station may send it,
// image lists of thousands of small items of another size than the list's, and forged JPEG
// headers the picture loader must refuse; each timed.
//
//   bench_hostile_files.exe        (no arguments; from the repository root after a build)
//
// Prints, a line a case:
//   NAME: T ms
// The machine is shared: compare the lines of one run, not figures across runs.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "framework/core/exceptions.h"
#include "framework/core/streams.h"
#include "framework/graphics/picture_jpeg.h"
#include "player/character_references.h"
#include "skin/engine/manager/alpha_image_list.h"
#include "tests/support/picture_bytes.h"

namespace {

template <class Run>
double millis(Run run) {
  const auto started = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// A 4 x 4 PNG, as a layout's image list may hold thousands of.
std::vector<uint8_t> smallPng() {
  const std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 4;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  return bytes;
}

// A 16 x 8 JPEG, arithmetic-coded and progressive, its frame header stating 8192 x 8192 and its
// last scan padded to pass any bound on coded bytes a block.
std::vector<uint8_t> forgedArithmeticJpeg() {
  const std::string coded = efir::test::JpegBytes(16, 8, true, true);
  std::vector<uint8_t> bytes(coded.begin(), coded.end());
  for (size_t i = 2; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xCA) {
      bytes[i + 5] = bytes[i + 7] = 0x20;
      bytes[i + 6] = bytes[i + 8] = 0;
      break;
    }
  bytes.insert(bytes.end() - 2, 60000, 0);
  return bytes;
}

}  // namespace

int main() {
  for (size_t length : {size_t{4080}, size_t{65536}}) {
    const std::wstring title(length, L'&');
    const double ms = millis([&] { DecodeCharacterReferences(title); });
    std::printf("a title of %u ampersands decoded: %.2f ms\n", unsigned(length), ms);
  }

  TMemoryStream stored;
  {
    TsAlphaImageList source(nullptr);
    const std::vector<uint8_t> png = smallPng();
    for (int i = 0; i < 8192; ++i) source.Items.push_back({ifPNG, pf32bit, png});
    source.WriteItems(stored);
  }
  stored.Seek(0, soBeginning);
  TsAlphaImageList list(nullptr);
  const double listMs = millis([&] { list.ReadItems(stored); });
  std::printf("an image list of 8192 items of 4 x 4 read at 16 x 16: %.1f ms (%d images)\n", listMs, list.Count());

  const std::vector<uint8_t> jpeg = forgedArithmeticJpeg();
  std::string refusal = "loaded";
  const double jpegMs = millis([&] {
    TJPEGImage picture;
    try {
      picture.LoadFromMemory(jpeg.data(), jpeg.size());
    } catch (const EPictureError& e) {
      refusal = e.Message();
    }
  });
  std::printf("a %u-byte arithmetic JPEG stating 8192 x 8192: %.2f ms (%s)\n", unsigned(jpeg.size()), jpegMs,
              refusal.c_str());
  return 0;
}
