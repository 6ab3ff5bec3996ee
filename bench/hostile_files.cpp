// What hostile titles and pictures cost: a title of ampersands as a station may send it,
// image lists of thousands of small items of another size than the list's, and forged JPEG
// headers the picture loader must refuse; each timed. Then forged and valid pictures through
// the paths the programs take them (a picture, a station logo, a skin folder through the skin
// manager), each in a process of its own so that its peak memory is its own; and skins whose
// text unpacks to millions of lines, image lists of 8 192 icons and pictures of mixed sizes, a
// recording of a WMA stream stating packets of gigabytes and a settings file of one 64 MiB
// line, each timed with the most memory it took.
//
//   bench_hostile_files.exe        (no arguments; from the repository root after a build)
//
// Prints, a line a case:
//   NAME: T ms
// and for the pictures taken through the programs' paths:
//   NAME (B bytes) as PATH: T ms, peak +M MB (what became of it)
// and for the rest:
//   NAME: T ms, peak +M MB
// The machine is shared: compare the lines of one run, not figures across runs.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "framework/core/exceptions.h"
#include "framework/core/streams.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/picture_jpeg.h"
#include "audio/recording_head.h"
#include "player/character_references.h"
#include "player/config_file.h"
#include "skin/engine/manager/alpha_image_list.h"
#include "skin/engine/manager/skin_manager.h"
#include "stations/station_logo.h"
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

// ---------------------------------------------------------------- pictures through the programs' paths

// A run-length coded 8-bit picture of one colour, coded as encoders code it: runs of 255.
std::string runLengthBmp(int width, int height) {
  std::vector<uint8_t> codes;
  for (int y = 0; y < height; ++y) {
    for (int left = width; left > 0; left -= 255) codes.insert(codes.end(), {static_cast<uint8_t>(std::min(left, 255)), 1});
    codes.insert(codes.end(), {0, 0});
  }
  codes.insert(codes.end(), {0, 1});
  return efir::test::RunLengthBmpBytes(width, height, 8, {0x000000, 0x3366CC}, codes);
}

enum class Path { Picture, Logo, Skin };

struct PictureCase {
  const char* Name;
  Path Through;
  // Name and bytes of each file; a picture or logo is the first, a skin the folder of them.
  std::function<std::vector<std::pair<std::string, std::string>>()> Files;
};

std::vector<PictureCase> pictureCases() {
  using namespace efir::test;
  using Files = std::vector<std::pair<std::string, std::string>>;
  const auto one = [](const char* name, std::function<std::string()> bytes) {
    return [=] { return Files{{name, bytes()}}; };
  };
  const auto skin = [](std::string options, std::vector<std::pair<std::string, std::function<std::string()>>> pictures) {
    return [=] {
      Files files = {{"Options.dat", options}};
      for (const auto& [name, bytes] : pictures) files.push_back({name, bytes()});
      return files;
    };
  };
  const auto hiddenArithmetic = [](int side, JpegHidingTrick trick) {
    return [=] { return WithHiddenFrame(JpegBytes(side, side, true, true), trick); };
  };
  const auto shortHuffman = [] { return WithHiddenFrame(WithStatedSides(JpegBytes(16, 8, true), 8192, 8192), kZeroAfterStart); };
  const auto repeated2048 = [] { return WithRepeatedLastScan(JpegBytes(2048, 2048, true), 1000); };
  const auto greyEndOfBands = [] { return WithRepeatedLastScan(GreyJpegOfScans(8192, 8192, 3), 1000); };
  return {
      {"an 8192 x 8192 arithmetic JPEG behind a stray zero", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kZeroAfterStart))},
      {"an 8192 x 8192 arithmetic JPEG behind an empty APP0", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kEmptyApp0))},
      {"an 8192 x 8192 arithmetic JPEG behind a short comment", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kShortComment))},
      {"a short Huffman JPEG stating 8192 x 8192 behind a stray zero", Path::Picture, one("a.jpg", shortHuffman)},
      {"a 4096 x 4096 arithmetic JPEG behind a stray zero", Path::Logo, one("a.jpg", hiddenArithmetic(4096, kZeroAfterStart))},
      {"a skin of an arithmetic JPEG behind a stray zero", Path::Skin,
       skin("[S]\r\nK=A.JPG\r\n", {{"A.JPG", hiddenArithmetic(8192, kZeroAfterStart)}})},
      {"a skin of three of them", Path::Skin,
       skin("[S]\r\nK0=A.JPG\r\nK1=B.JPG\r\nK2=C.JPG\r\n", {{"A.JPG", hiddenArithmetic(8192, kZeroAfterStart)},
                                                          {"B.JPG", hiddenArithmetic(8192, kEmptyApp0)},
                                                          {"C.JPG", hiddenArithmetic(8192, kShortComment)}})},
      {"a 2048 x 2048 JPEG of its last scan repeated 1000 times", Path::Picture, one("a.jpg", repeated2048)},
      {"an 8192 x 8192 grey JPEG of 1000 end-of-band scans", Path::Picture, one("a.jpg", greyEndOfBands)},
      {"a 2048 x 2048 JPEG of its last scan repeated 1000 times", Path::Logo, one("a.jpg", repeated2048)},
      {"a skin of a JPEG of its last scan repeated 1000 times", Path::Skin, skin("[S]\r\nK=A.JPG\r\n", {{"A.JPG", repeated2048}})},
      {"a JPEG of 101 valid scans", Path::Picture, one("a.jpg", [] { return GreyJpegOfScans(2048, 2048, efir::kMostJpegScans + 1); })},
      {"a skin of three 1-bit 8192 x 8192 BMPs", Path::Skin,
       skin("[S]\r\nK0=!A.BMP!1!0!1\r\nK1=!B.BMP!1!0!1\r\nK2=!C.BMP!1!0!1\r\n",
            {{"A.BMP", [] { return OneBitBmpBytes(8192, 8192); }}, {"B.BMP", [] { return OneBitBmpBytes(8192, 8192); }},
             {"C.BMP", [] { return OneBitBmpBytes(8192, 8192); }}})},
      {"a run-length coded BMP stating 8192 x 8192 in 2 bytes of codes", Path::Picture,
       one("a.bmp", [] { return RunLengthBmpBytes(8192, 8192, 8, {0}, {0, 1}); })},
      // Valid files: their cost is their picture's.
      {"a valid 2048 x 2048 arithmetic progressive JPEG", Path::Picture, one("a.jpg", [] { return JpegBytes(2048, 2048, true, true); })},
      {"a valid 8192 x 8192 arithmetic sequential JPEG", Path::Picture, one("a.jpg", [] { return JpegBytes(8192, 8192, false, true); })},
      {"a valid 1024 x 1024 run-length coded BMP", Path::Picture, one("a.bmp", [] { return runLengthBmp(1024, 1024); })},
      {"a skin of a valid 1024 x 1024 run-length coded BMP", Path::Skin,
       skin("[S]\r\nK=!A.BMP!1!0!1\r\n", {{"A.BMP", [] { return runLengthBmp(1024, 1024); }}})},
  };
}

size_t peakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

std::string caseFolder(int index) { return "bench-picture-" + std::to_string(index); }

// Reads the case's files, written by the parent process, through the case's path, and prints
// its line.
void runPictureCase(const PictureCase& c, int index, const std::string& first, size_t bytes) {
  const std::string folder = caseFolder(index);
  std::string outcome = "shown";
  const size_t before = peakMemory();
  const double ms = millis([&] {
    try {
      if (c.Through == Path::Picture) {
        TPicture picture;
        picture.LoadFromFile(folder + "\\" + first);
      } else if (c.Through == Path::Logo) {
        NewStationLogo(folder + "\\" + first, ".jpg");
      } else {
        SkinFileNotice = [&](const std::string&, const Exception& e) { outcome = "refused: " + e.Message(); };
        TsSkinManager manager(nullptr);
        char current[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, current);
        manager.SetSkinDirectory(current);
        manager.SetSkinName(folder);
      }
    } catch (const Exception& e) {
      outcome = "refused: " + e.Message();
    }
  });
  const double growth = static_cast<double>(peakMemory() - before) / (1024 * 1024);
  const char* path = c.Through == Path::Picture ? "a picture" : c.Through == Path::Logo ? "a station logo" : "a skin folder";
  std::printf("%s (%u bytes) as %s: %.1f ms, peak +%.0f MB (%s)\n", c.Name, unsigned(bytes), path, ms, growth, outcome.c_str());
  std::fflush(stdout);
}

constexpr char kPictureCaseSwitch[] = "--picture-case";

// Each case read in a process of its own, after this one made its files: a peak reached by
// making them, or by another case, would hide the case's own.
void runPictureCases() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::fflush(stdout);
  const std::vector<PictureCase> cases = pictureCases();
  for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
    const std::string folder = caseFolder(i);
    CreateDirectoryA(folder.c_str(), nullptr);
    const auto files = cases[static_cast<size_t>(i)].Files();
    size_t bytes = 0;
    for (const auto& [name, data] : files) {
      std::ofstream(folder + "\\" + name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
      bytes += data.size();
    }
    std::string command = std::string("\"") + self + "\" " + kPictureCaseSwitch + " " + std::to_string(i) + " " +
                          files[0].first + " " + std::to_string(bytes);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      std::printf("%s: could not start\n", cases[static_cast<size_t>(i)].Name);
    }
    for (const auto& [name, data] : files) DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
  }
}

// ---------------------------------------------------------------- with their peak memory

// The process's memory in use now (its working set).
size_t memoryInUse() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.WorkingSetSize;
}

struct Cost {
  double Ms = 0;
  double PeakMb = 0;  // above what the process held before
};

// The time run() takes and the most memory it holds above the start, sampled each
// millisecond.
template <class Run>
Cost costOf(Run run) {
  const size_t before = memoryInUse();
  std::atomic<bool> done{false};
  std::atomic<size_t> peak{before};
  std::thread sampler([&] {
    while (!done) {
      peak = std::max(peak.load(), memoryInUse());
      Sleep(1);
    }
  });
  Cost cost;
  cost.Ms = millis(run);
  peak = std::max(peak.load(), memoryInUse());
  done = true;
  sampler.join();
  cost.PeakMb = static_cast<double>(peak - before) / (1024.0 * 1024.0);
  return cost;
}

void printCost(const std::string& name, const Cost& cost, const std::string& outcome) {
  std::printf("%s: %.1f ms, peak +%.1f MB (%s)\n", name.c_str(), cost.Ms, cost.PeakMb, outcome.c_str());
}

std::string int32(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

// A packed skin of one entry, its text.
std::string packedSkin(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  packed.resize(size);
  return "ASzf" + int32(1) + int32(11) + "Options.dat" + int32(static_cast<uint32_t>(text.size())) + packed;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string shortName(int64_t number) {
  std::string name;
  do {
    name += static_cast<char>('A' + number % 26);
    number /= 26;
  } while (number > 0);
  return name;
}

// Skins whose text unpacks to millions of lines, read by a manager as a packed skin and as
// a skin folder: refused, or held in a small multiple of the text.
void benchSkinTexts() {
  struct Case {
    const char* What;
    std::string Text;
  };
  std::vector<Case> cases;
  {
    std::string text;
    for (int64_t i = 0; i < 5'000'000; ++i) text += "[" + shortName(i) + "]\r\n";
    cases.push_back({"5 million sections", std::move(text)});
  }
  {
    std::string text = "[X]\r\n";
    for (int64_t i = 0; i < 5'000'000; ++i) text += shortName(i) + "=1\r\n";
    cases.push_back({"5 million keys", std::move(text)});
  }
  {
    std::string text = "[X]\r\n";
    while (text.size() + 8 <= 64u << 20) text += "COLOR=1\n";
    cases.push_back({"64 MiB of one key", std::move(text)});
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "efir_bench_skins";
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  for (Case& c : cases) {
    const std::string packed = packedSkin(c.Text);
    writeFile(folder / "Packed.asz", packed);
    writeFile(folder / "Folder" / "Options.dat", c.Text);
    const size_t textBytes = c.Text.size();
    c.Text = std::string();
    for (const char* skin : {"Packed", "Folder"}) {
      refusal.clear();
      const Cost cost = costOf([&] {
        TsSkinManager manager(nullptr);
        manager.SetSkinDirectory(folder.string());
        manager.SetSkinName(skin);
      });
      const std::string name = std::string("a ") + (skin[0] == 'P' ? std::to_string(packed.size()) + "-byte packed skin"
                                                                   : "skin folder") +
                               " of " + c.What + " (" + std::to_string(textBytes >> 20) + " MiB of text)";
      printCost(name, cost, refusal.empty() ? "loaded" : refusal);
    }
  }
  std::filesystem::remove_all(folder);
}

// A 16 x 16 icon file of 24-bit pixels of that blue, the left half masked out.
std::vector<uint8_t> maskedIco(uint8_t blue = 0) {
  const int side = 16;
  std::vector<uint8_t> b;
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
  put16(0), put16(1), put16(1);
  b.insert(b.end(), {side, side, 0, 0}), put16(1), put16(24);
  put32(40 + side * side * 3 + 4 * side), put32(6 + 16);
  put32(40), put32(side), put32(side * 2), put16(1), put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < side * side; ++i) b.insert(b.end(), {blue, 0, 255});
  for (int y = 0; y < side; ++y) b.insert(b.end(), {0xFF, 0x00, 0, 0});
  return b;
}

// A square PNG of that side, its pixels of that value in every channel but the last.
std::vector<uint8_t> squarePng(int side, uint8_t value = 0x80) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, value);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<uint8_t>(i);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  return bytes;
}

// Stored image lists of 8 192 items of each kind read at 16 x 16: a few pictures many times
// over, and every item a picture of its own.
void benchImageListKinds() {
  const int sides[] = {1, 3, 16, 24, 48, 64};
  const struct {
    const char* What;
    int Kinds;  // 0 icons, 1 PNGs of mixed sizes, 2 both in turn
    bool Distinct;
  } cases[] = {{"icons", 0, false},
               {"PNGs of 1 to 64 pixels a side", 1, false},
               {"icons and PNGs in turn", 2, false},
               {"distinct icons", 0, true},
               {"distinct PNGs of 1 to 64 pixels a side", 1, true}};
  for (const auto& c : cases) {
    TMemoryStream stored;
    {
      TsAlphaImageList source(nullptr);
      for (int i = 0; i < 8192; ++i) {
        const bool icon = c.Kinds == 0 || (c.Kinds == 2 && i % 2 == 0);
        const auto value = static_cast<uint8_t>(c.Distinct ? i / 32 : 0x80);
        const int side = sides[static_cast<size_t>(i) % std::size(sides)];
        std::vector<uint8_t> bytes = icon ? maskedIco(value) : squarePng(side, value);
        if (c.Distinct) bytes.push_back(static_cast<uint8_t>(i));  // trailing bytes the decoders pass over
        source.Items.push_back({icon ? ifICO : ifPNG, pf32bit, std::move(bytes)});
      }
      source.WriteItems(stored);
    }
    stored.Seek(0, soBeginning);
    TsAlphaImageList list(nullptr);
    const Cost cost = costOf([&] { list.ReadItems(stored); });
    printCost(std::string("an image list of 8192 ") + c.What + " read at 16 x 16", cost,
              std::to_string(list.Count()) + " images");
  }
}

// A recording joining a WMA stream whose header states packets of 2 GiB and of 4 GiB less a
// byte: recorded as it came, nothing skipped.
void benchForgedWmaPackets() {
  const char* build = std::getenv("EFIR_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build/x86_64") + "/fixtures/tone.wma", std::ios::binary);
  const std::string wma{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  const size_t sizes = wma.find(id);
  if (wma.size() < 8000 || sizes == std::string::npos) {
    std::printf("a WMA stream of forged packets: no fixture (build the tests first)\n");
    return;
  }
  for (uint32_t packet : {0x80000000u, 0xFFFFFFFFu}) {
    std::string forged = wma;
    for (size_t i = 0; i < 8; ++i) forged[sizes + 92 + i] = static_cast<char>(packet >> (8 * (i % 4)));
    audio::RecordingStart start;
    const Cost cost = costOf([&] {
      audio::RecordingHead head;
      for (size_t at = 0; at < 7000; at += 1000) head.take(reinterpret_cast<const uint8_t*>(forged.data()) + at, 1000);
      start = head.startBefore(1000);
    });
    printCost("a recording of a WMA stream stating packets of " + std::to_string(packet) + " bytes", cost,
              "skips " + std::to_string(start.skip) + " bytes");
  }
}

// A settings file whose buffer line is 64 MiB of digits, read as the player reads it.
void benchLongConfigLine() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "efir_bench_config.txt";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 11; ++i) out << "1\r\n";
    out << std::string(64u << 20, '7') << "\r\n";
  }
  std::vector<std::string> lines;
  const Cost cost = costOf([&] { lines = ReadConfigLines(path.string()); });
  printCost("a config.txt with a line of 64 MiB read", cost, std::to_string(lines.size()) + " lines");
  std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], kPictureCaseSwitch) == 0) {
    const int index = std::atoi(argv[2]);
    runPictureCase(pictureCases().at(static_cast<size_t>(index)), index, argv[3], std::strtoul(argv[4], nullptr, 10));
    return 0;
  }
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
  runPictureCases();

  benchSkinTexts();
  benchImageListKinds();
  benchForgedWmaPackets();
  benchLongConfigLine();
  return 0;
}
