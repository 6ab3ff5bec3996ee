/*
 * Builds skin inputs for tests in memory or on disk: packed containers read back through a
 * convertor, 24-bit BMP and solid PNG bytes, a folder path, and the process's peak memory.
 * PackedSkinSource fills its stream first, points its convertor at that stream, and only then
 * reads the container and takes the options text. The convertor keeps a pointer to the object's
 * own stream, which is why copying is deleted.
 */
#include "skin/engine/tests/skin_fixtures.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <stdexcept>

#include <zlib.h>

#include "framework/core/exceptions.h"
#include "framework/tests/core_test_files.h"
#include "tests/support/paths.h"

namespace efir::test {

std::string SkinsFolder() {
  std::string path = sourceDir() + "/assets/skins";
  std::replace(path.begin(), path.end(), '/', '\\');
  // Turns an absolute path with no drive into a drive path, so "/src/assets/skins" becomes
  // "Z:\src\assets\skins". A path that already has a drive letter is left as it is.
  return path[0] == '\\' ? "Z:" + path : path;
}

PackedSkinSource::PackedSkinSource(const SkinFiles& entries) {
  const std::string container = PackSkin(entries);
  packed_.WriteBuffer(container.data(), container.size());
  convertor_.PackedData = &packed_;
  convertor_.ReadPackedSkin();
  // OptionsData is only filled by the read on the line above, so this must come after it.
  source_.Ini.SetText(std::string(reinterpret_cast<const char*>(convertor_.OptionsData->Memory()),
                                  static_cast<size_t>(convertor_.OptionsData->Size())));
  source_.Packed = &convertor_;
}

std::string PackedSkinRefusal(TacSkinConvertor& convertor, std::string container) {
  TMemoryStream packed;
  packed.WriteBuffer(container.data(), container.size());
  container = {};
  convertor.PackedData = &packed;
  std::string refusal;
  try {
    convertor.ReadPackedSkin();
  } catch (const Exception& e) {
    refusal = e.Message();
  }
  // The stream is local, so without this reset the convertor would keep a pointer to it after it
  // is destroyed.
  convertor.PackedData = nullptr;  // the stream ends here
  return refusal;
}

std::string BmpBytes(int width, int height, const std::function<uint32_t(int x, int y)>& bgrAt) {
  // Each row is padded to a multiple of 4 bytes, so a width of 5 gives 15 bytes, which rounds up
  // to 16.
  const int stride = (width * 3 + 3) & ~3;
  std::string rows;
  // Rows bottom-up, as the format keeps them.
  for (int y = height - 1; y >= 0; --y) {
    std::string row(static_cast<size_t>(stride), '\0');
    for (int x = 0; x < width; ++x) {
      const uint32_t bgr = bgrAt(x, y);
      // The bytes are stored blue, then green, then red, so 0x00112233 is written as 0x11, 0x22,
      // 0x33.
      row[x * 3] = static_cast<char>(bgr >> 16);
      row[x * 3 + 1] = static_cast<char>(bgr >> 8);
      row[x * 3 + 2] = static_cast<char>(bgr);
    }
    rows += row;
  }
  return BmpFileBytes(width, height, 24, {}, rows);
}

std::string BmpBytes(int width, int height, uint32_t bgr) {
  return BmpBytes(width, height, [bgr](int, int) { return bgr; });
}

namespace {

std::string BigEndian32(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string PngChunk(const char* type, const std::string& data) {
  std::string body = std::string(type, 4) + data;
  // The CRC covers the chunk type and its data but not the length field.
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian32(static_cast<uint32_t>(data.size())) + body + BigEndian32(static_cast<uint32_t>(crc));
}

}  // namespace

std::string SolidPngBytes(int width, int height, uint32_t rgba) {
  std::string header = BigEndian32(static_cast<uint32_t>(width)) + BigEndian32(static_cast<uint32_t>(height));
  header += std::string{8, 6, 0, 0, 0};  // 8 bits a channel, RGBA, deflate, no filter, no interlace
  std::string row(1 + static_cast<size_t>(width) * 4, '\0');  // filter byte 0, then the pixels
  for (int x = 0; x < width; ++x)
    for (int c = 0; c < 4; ++c) row[1 + x * 4 + c] = static_cast<char>(rgba >> (24 - 8 * c));
  z_stream z{};
  // Level 1 compresses fastest, which keeps very large pictures cheap to build.
  deflateInit(&z, 1);
  std::string packed;
  char out[65536];
  // The extra pass after the last row gives no input and sends Z_FINISH to end the stream.
  for (int y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", packed) + PngChunk("IEND", "");
}

size_t PeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // If the call fails, the zeroed counters make the function return 0.
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

void WriteSkinFolder(const std::string& folder, const SkinFiles& files) {
  ScratchFolder scratch(folder);
  for (const auto& [name, bytes] : files) writeBytes(scratch / name, bytes);
}

}  // namespace efir::test
