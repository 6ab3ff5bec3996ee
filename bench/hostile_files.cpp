// What hostile titles and pictures cost: a title of ampersands as a station may send it,
// image lists of thousands of small items of another size than the list's, where a list's build
// spends its time (decoding long PNG lines, scaling them), and forged JPEG headers the picture
// loader must refuse; each timed. Then forged and valid pictures through
// the paths the programs take them (a picture, a station logo, a skin folder through the skin
// manager), skins whose text unpacks to millions of lines, image lists of 8 192 icons and
// pictures of mixed sizes, skins whose pictures together pass the skin's room, run-length codes
// that never end a row, an image list of lines, a recording of a WMA stream stating packets of
// gigabytes and a settings file of one 64 MiB line; image lists of 8 192 lines of 32 768
// pixels and of 8 192 icons of 1024 x 1024 PNGs, image lists whose items are drawn again and
// again, packed skins of 900 entries of 64 KB names, and recordings of WMA streams whose
// packets state more time than they hold: each read from its files in a process of its own,
// timed with how far it raised that process's peak memory.
//
//   bench_hostile_files.exe        (from the repository root after a build)
//   bench_hostile_files.exe --only TEXT   (the cases in processes of their own whose name holds TEXT;
//                                          only their files are made)
//
// Prints, a line a case:
//   NAME: T ms
// and for the cases read in processes of their own:
//   NAME (B bytes) as PATH: T ms, peak +M MB (what became of it)     (the pictures)
//   NAME: T ms, peak +M MB (what became of it)                       (the rest)
// The machine is shared: compare the lines of one run, not figures across runs.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <png.h>

#include "framework/core/exceptions.h"
#include "framework/core/streams.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/picture_jpeg.h"
#include "framework/graphics/picture_png.h"
#include "audio/recording_head.h"
#include "player/streams/character_references.h"
#include "player/model/config_file.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/streams/recorder.h"
#include "skin/engine/manager/alpha_image_list.h"
#include "skin/engine/data/skin_ini.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/textures.h"
#include "skin/engine/paint/item_paint.h"
#include "stations/station_logo.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/skin_bytes.h"

namespace {

template <class Run>
double millis(Run run) {
  const auto started = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

// A PNG of these RGBA pixels, top row first.
std::vector<uint8_t> pngOf(int width, int height, const std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr);
  return bytes;
}

// A 4 x 4 PNG, as a layout's image list may hold thousands of.
std::vector<uint8_t> smallPng() { return pngOf(4, 4, std::vector<uint8_t>(4 * 4 * 4, 0xFF)); }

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

// Where an image list's build spends its time: 512 distinct PNG lines of 32 768 x 1, the
// 16 M pixels a build decodes at most, decoded and scaled to 16 x 16 apart.
void lineListParts() {
  std::vector<uint8_t> pixels(32768 * 4);
  for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(p / 4 * 7 + p % 4 * 60);
  std::vector<std::vector<uint8_t>> pngs(512, pngOf(32768, 1, pixels));
  for (size_t i = 0; i < pngs.size(); ++i) pngs[i].push_back(static_cast<uint8_t>(i));
  std::vector<efir::PngPixels> decoded(pngs.size());
  const double decodeMs = millis([&] {
    for (size_t i = 0; i < pngs.size(); ++i) decoded[i] = efir::DecodePngPixels(pngs[i].data(), pngs[i].size());
  });
  std::vector<uint32_t> cell(16 * 16);
  ResampleTables tables;
  const double scaleMs = millis([&] {
    for (efir::PngPixels& line : decoded) {
      const PixelRows from{reinterpret_cast<uint8_t*>(line.Pixels.data()), ptrdiff_t{line.Width} * 4, line.Width,
                           line.Height, 4};
      ResamplePixels(from, {reinterpret_cast<uint8_t*>(cell.data()), 16 * 4, 16, 16, 4}, 6, &tables);
    }
  });
  std::printf("512 PNG lines of 32768 x 1 (%zu bytes each), the most an image list's build decodes: decoded %.1f ms, "
              "scaled to 16 x 16 %.1f ms\n", pngs[0].size(), decodeMs, scaleMs);
}

// ---------------------------------------------------------------- cases in processes of their own

using Files = std::vector<std::pair<std::string, std::string>>;  // name in the case's folder, bytes

// A case measured in a process of its own, so that its peak memory is its own: a peak reached
// by making its files, or by another case, would hide it, and memory another case gave back
// to the heap would hide its growth.
struct Case {
  // In this process: what the case's line says before its figures, and the files it reads.
  std::function<std::pair<std::string, Files>()> Make;
  // Words of that line known without making the files: --only passes over a case whose
  // words do not hold its text without making them. Empty: the files are made to tell.
  std::string Label;
  // A file the read takes from memory (as the programs hold a stored image list, or a stream's
  // bytes as they come), loaded into `held` before the measure begins; none: the read opens
  // its files itself.
  std::string Held;
  // In the case's process, in the folder of its files: reads them; returns what became of them.
  std::function<std::string(const std::string& folder, TMemoryStream& held)> Read;
};

// Reads the skin `name` of `folder` with `manager`, as the programs do: the message its file
// was refused with, or "" when none was.
std::string readSkin(TsSkinManager& manager, const std::string& folder, const std::string& name) {
  const auto saved = SkinFileNotice;
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  manager.SetSkinDirectory(folder);
  manager.SetSkinName(name);
  SkinFileNotice = saved;
  return refusal;
}

// A case's packed skin of these entries, Packed.asz, and its line: "a B-byte packed skin of "
// followed by `of`.
std::pair<std::string, Files> packedSkinFiles(const std::string& of, const efir::test::SkinFiles& entries) {
  std::string bytes = efir::test::PackSkin(entries);
  return {"a " + std::to_string(bytes.size()) + "-byte packed skin of " + of, Files{{"Packed.asz", std::move(bytes)}}};
}

enum class Path { Picture, Logo, Skin };

// Forged and valid pictures through the programs' paths: a picture, a station logo, a skin
// folder through the skin manager.
Case pictureCase(std::string name, Path through, std::function<Files()> files) {
  const char* path = through == Path::Picture ? "a picture" : through == Path::Logo ? "a station logo" : "a skin folder";
  Case c;
  c.Label = name;
  c.Make = [=] {
    Files made = files();
    size_t bytes = 0;
    for (const auto& [file, data] : made) bytes += data.size();
    return std::pair{name + " (" + std::to_string(bytes) + " bytes) as " + path, std::move(made)};
  };
  c.Read = [=](const std::string& folder, TMemoryStream&) -> std::string {
    // A picture or logo is the one file in the folder.
    const auto first = [&] { return std::filesystem::directory_iterator(folder)->path().string(); };
    if (through == Path::Picture) {
      TPicture picture;
      picture.LoadFromFile(first());
    } else if (through == Path::Logo) {
      NewStationLogo(first(), ".jpg");
    } else {
      // The folder of the pictures is the skin.
      TsSkinManager manager(nullptr);
      const size_t slash = folder.rfind('\\');
      const std::string refusal = readSkin(manager, folder.substr(0, slash), folder.substr(slash + 1));
      return refusal.empty() ? std::string("shown") : "refused: " + refusal;
    }
    return "shown";
  };
  return c;
}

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

void addPictureCases(std::vector<Case>& cases) {
  using namespace efir::test;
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
  const auto add = [&](const char* name, Path through, std::function<Files()> files) {
    cases.push_back(pictureCase(name, through, std::move(files)));
  };
  add("an 8192 x 8192 arithmetic JPEG behind a stray zero", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kZeroAfterStart)));
  add("an 8192 x 8192 arithmetic JPEG behind an empty APP0", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kEmptyApp0)));
  add("an 8192 x 8192 arithmetic JPEG behind a short comment", Path::Picture, one("a.jpg", hiddenArithmetic(8192, kShortComment)));
  add("a short Huffman JPEG stating 8192 x 8192 behind a stray zero", Path::Picture, one("a.jpg", shortHuffman));
  add("a 4096 x 4096 arithmetic JPEG behind a stray zero", Path::Logo, one("a.jpg", hiddenArithmetic(4096, kZeroAfterStart)));
  add("a skin of an arithmetic JPEG behind a stray zero", Path::Skin,
      skin("[S]\r\nK=A.JPG\r\n", {{"A.JPG", hiddenArithmetic(8192, kZeroAfterStart)}}));
  add("a skin of three of them", Path::Skin,
      skin("[S]\r\nK0=A.JPG\r\nK1=B.JPG\r\nK2=C.JPG\r\n", {{"A.JPG", hiddenArithmetic(8192, kZeroAfterStart)},
                                                         {"B.JPG", hiddenArithmetic(8192, kEmptyApp0)},
                                                         {"C.JPG", hiddenArithmetic(8192, kShortComment)}}));
  add("a 2048 x 2048 JPEG of its last scan repeated 1000 times", Path::Picture, one("a.jpg", repeated2048));
  add("an 8192 x 8192 grey JPEG of 1000 end-of-band scans", Path::Picture, one("a.jpg", greyEndOfBands));
  add("a 2048 x 2048 JPEG of its last scan repeated 1000 times", Path::Logo, one("a.jpg", repeated2048));
  add("a skin of a JPEG of its last scan repeated 1000 times", Path::Skin, skin("[S]\r\nK=A.JPG\r\n", {{"A.JPG", repeated2048}}));
  add("a JPEG of 101 valid scans", Path::Picture, one("a.jpg", [] { return GreyJpegOfScans(2048, 2048, efir::kMostJpegScans + 1); }));
  add("a skin of three 1-bit 8192 x 8192 BMPs", Path::Skin,
      skin("[S]\r\nK0=!A.BMP!1!0!1\r\nK1=!B.BMP!1!0!1\r\nK2=!C.BMP!1!0!1\r\n",
           {{"A.BMP", [] { return OneBitBmpBytes(8192, 8192); }}, {"B.BMP", [] { return OneBitBmpBytes(8192, 8192); }},
            {"C.BMP", [] { return OneBitBmpBytes(8192, 8192); }}}));
  add("a run-length coded BMP stating 8192 x 8192 in 2 bytes of codes", Path::Picture,
      one("a.bmp", [] { return RunLengthBmpBytes(8192, 8192, 8, {0}, {0, 1}); }));
  // Valid files: their cost is their picture's.
  add("a valid 2048 x 2048 arithmetic progressive JPEG", Path::Picture, one("a.jpg", [] { return JpegBytes(2048, 2048, true, true); }));
  add("a valid 8192 x 8192 arithmetic sequential JPEG", Path::Picture, one("a.jpg", [] { return JpegBytes(8192, 8192, false, true); }));
  add("a valid 1024 x 1024 run-length coded BMP", Path::Picture, one("a.bmp", [] { return runLengthBmp(1024, 1024); }));
  add("a skin of a valid 1024 x 1024 run-length coded BMP", Path::Skin,
      skin("[S]\r\nK=!A.BMP!1!0!1\r\n", {{"A.BMP", [] { return runLengthBmp(1024, 1024); }}}));
}

// Skins whose text unpacks to millions of lines, read by a manager as a packed skin and as
// a skin folder: refused, or held in a small multiple of the text.
void addSkinTextCases(std::vector<Case>& cases) {
  const std::pair<const char*, std::function<std::string()>> texts[] = {
      {"5 million sections",
       [] {
         std::string text;
         for (int64_t i = 0; i < 5'000'000; ++i) text += "[" + efir::test::ShortName(i) + "]\r\n";
         return text;
       }},
      {"5 million keys",
       [] {
         std::string text = "[X]\r\n";
         for (int64_t i = 0; i < 5'000'000; ++i) text += efir::test::ShortName(i) + "=1\r\n";
         return text;
       }},
      {"64 MiB of one key",
       [] {
         std::string text = "[X]\r\n";
         while (text.size() + 8 <= 64u << 20) text += "COLOR=1\n";
         return text;
       }},
  };
  for (const auto& [what, text] : texts) {
    for (bool packed : {true, false}) {
      Case c;
      c.Label = what;
      c.Make = [what, text, packed] {
        const std::string made = text();
        const std::string of = std::string(what) + " (" + std::to_string(made.size() >> 20) + " MiB of text)";
        if (packed) return packedSkinFiles(of, {{"Options.dat", made}});
        return std::pair{"a skin folder of " + of, Files{{"Folder\\Options.dat", made}}};
      };
      c.Read = [packed](const std::string& folder, TMemoryStream&) {
        TsSkinManager manager(nullptr);
        const std::string refusal = readSkin(manager, folder, packed ? "Packed" : "Folder");
        return refusal.empty() ? std::string("loaded") : refusal;
      };
      cases.push_back(std::move(c));
    }
  }
}

// ---------------------------------------------------------------- skin texts past what a skin holds

// `count` sections S0 .. that name BASE as their parent, after BASE with this gradient.
std::string inheritedGradient(const std::string& bands, int count) {
  std::string text = "[BASE]\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=" + bands + "\r\n";
  for (int i = 0; i < count; ++i) text += "[S" + std::to_string(i) + "]\r\nPARENTCLASS=BASE\r\n";
  return text;
}

// Skin texts that cost time or memory in proportion to what they hold (long values split into
// words, a long value inherited by many sections, names of one hash, millions of keys, masks or
// sections), each a packed skin read by a manager: refused before that is spent, or loaded
// when within what a skin may hold. And the text index alone over 65 536 names of one hash.
void addSkinTextBoundCases(std::vector<Case>& cases) {
  const std::string band = "255;65280;1;0;0;";
  const std::pair<const char*, std::function<std::string()>> texts[] = {
      {"a 60 MB mask value of \"!1\" words", [] { return "[S]\r\nK=!A.BMP" + efir::test::Repeated("!1", 30'000'000) + "\r\n"; }},
      {"one 60 MB GRADIENTDATA", [=] { return "[S]\r\nGRADIENTDATA=" + efir::test::Repeated(band, 3'750'000) + "\r\n"; }},
      {"a 6 MB gradient inherited by 3000 sections", [=] { return inheritedGradient(efir::test::Repeated(band, 375'000), 3000); }},
      {"a 60 MB value inherited by 100 sections", [=] { return inheritedGradient(efir::test::Repeated(band, 3'750'000), 100); }},
      {"65 536 sections of one hash, each naming another as parent", [] { return efir::test::SectionsOfOneHash(16); }},
      {"64 MiB of empty keys", [] { return "[S]\r\n" + efir::test::Repeated("=\n", (32 << 20) - 8); }},
      {"2 000 000 mask lines for one picture",
       [] {
         std::string text = "[S]\r\n";
         for (int i = 0; i < 2'000'000; ++i) text += "K" + std::to_string(i) + "=!A.BMP!1!0!1\r\n";
         return text;
       }},
      {"900 000 distinct sections",
       [] {
         std::string text;
         for (int64_t i = 0; i < 900'000; ++i) text += "[" + efir::test::ShortName(i) + "]\r\n";
         return text;
       }},
      // Within what a skin may hold: these load.
      {"a 4 KB gradient inherited by 4000 sections", [=] { return inheritedGradient(efir::test::Repeated(band, 250), 4000); }},
      {"4096 sections of one hash, each naming another as parent", [] { return efir::test::SectionsOfOneHash(12); }},
      {"1000 sections, each its own 4 KB gradient",
       [=] {
         std::string text;
         for (int i = 0; i < 1000; ++i)
           text += "[S" + std::to_string(i) + "]\r\nGRADIENTDATA=" + std::to_string(i) + ";" + efir::test::Repeated(band, 249) + "\r\n";
         return text;
       }},
  };
  for (const auto& [what, text] : texts) {
    Case c;
    c.Label = what;
    c.Make = [what, text] {
      const std::string made = text();
      return packedSkinFiles(std::string(what) + " (" + std::to_string(made.size()) + " bytes of text)",
                             {{"Options.dat", made}, {"A.BMP", efir::test::OneBitBmpBytes(30, 20)}});
    };
    c.Read = [](const std::string& folder, TMemoryStream&) {
      TsSkinManager manager(nullptr);
      const std::string refusal = readSkin(manager, folder, "Packed");
      return refusal.empty() ? std::to_string(manager.GeneralData.size()) + " sections loaded" : "refused: " + refusal;
    };
    cases.push_back(std::move(c));
  }
  Case index;
  index.Label = "a skin text index of 65 536 sections of one hash";
  index.Make = [] {
    std::string text;
    for (const std::string& name : efir::test::NamesOfOneHash(16)) text += "[" + name + "]\r\nK=1\r\n";
    return std::pair{"a skin text index of 65 536 sections of one hash (" + std::to_string(text.size()) + " bytes)",
                     Files{{"Options.dat", std::move(text)}}};
  };
  index.Held = "Options.dat";
  index.Read = [](const std::string&, TMemoryStream& held) {
    TMemIniFile ini;
    ini.SetText(std::string(reinterpret_cast<const char*>(held.Memory()), static_cast<size_t>(held.Size())));
    int found = 0;
    for (int s = 0; s < ini.SectionCount(); ++s) found += ini.SectionIndex(ini.SectionName(s)) == s ? 1 : 0;
    return std::to_string(found) + " of " + std::to_string(ini.SectionCount()) + " found by name";
  };
  cases.push_back(std::move(index));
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
  return pngOf(side, side, pixels);
}

// A stored image list of 8 192 items of `what` read at 16 x 16 from its file, as the programs
// hold one: `item(i)` gives the i-th item's format and bytes.
Case imageListCase(std::string what, std::function<std::pair<TsImageFormat, std::vector<uint8_t>>(int i)> item) {
  Case c;
  c.Label = "an image list of 8192 " + what + " read at 16 x 16";
  c.Make = [=] {
    TsAlphaImageList source(nullptr);
    for (int i = 0; i < 8192; ++i) {
      auto [format, bytes] = item(i);
      source.Items.push_back({format, pf32bit, std::move(bytes)});
    }
    TMemoryStream stored;
    source.WriteItems(stored);
    std::string bytes(reinterpret_cast<const char*>(stored.Memory()), static_cast<size_t>(stored.Size()));
    return std::pair{"an image list of 8192 " + what + " read at 16 x 16", Files{{"list", std::move(bytes)}}};
  };
  c.Held = "list";
  c.Read = [](const std::string&, TMemoryStream& stored) {
    TsAlphaImageList list(nullptr);
    list.ReadItems(stored);
    return std::to_string(list.Count()) + " images";
  };
  return c;
}

// Stored image lists of 8 192 items of each kind: a few pictures many times over, and every
// item a picture of its own.
void addImageListCases(std::vector<Case>& cases) {
  const struct {
    const char* What;
    int Kinds;  // 0 icons, 1 PNGs of mixed sizes, 2 both in turn
    bool Distinct;
  } kinds[] = {{"icons", 0, false},
               {"PNGs of 1 to 64 pixels a side", 1, false},
               {"icons and PNGs in turn", 2, false},
               {"distinct icons", 0, true},
               {"distinct PNGs of 1 to 64 pixels a side", 1, true}};
  for (const auto& k : kinds)
    cases.push_back(imageListCase(k.What, [k](int i) {
      const int sides[] = {1, 3, 16, 24, 48, 64};
      const bool icon = k.Kinds == 0 || (k.Kinds == 2 && i % 2 == 0);
      const auto value = static_cast<uint8_t>(k.Distinct ? i / 32 : 0x80);
      const int side = sides[static_cast<size_t>(i) % std::size(sides)];
      std::vector<uint8_t> bytes = icon ? maskedIco(value) : squarePng(side, value);
      if (k.Distinct) bytes.push_back(static_cast<uint8_t>(i));  // trailing bytes the decoders pass over
      return std::pair{icon ? ifICO : ifPNG, std::move(bytes)};
    }));
}

// ---------------------------------------------------------------- a skin's pictures together

// A packed skin read by a manager that stores the built-in skin, as the player's are: loaded,
// or refused and the built-in skin shown. Read as the player reads its skin file, a manager
// without stored skins (its settings window's) names the file too.
Case packedSkinCase(std::string what, std::function<efir::test::SkinFiles()> files, bool asThePlayer = false) {
  Case c;
  c.Label = what;
  c.Make = [=] { return packedSkinFiles(what + (asThePlayer ? ", read by the player's two managers" : ""), files()); };
  c.Read = [asThePlayer](const std::string& folder, TMemoryStream&) {
    std::unique_ptr<TsSkinManager> manager(NewManagerWithBuiltInSkin(nullptr, "EfirNight"));
    std::string refusal = readSkin(*manager, folder, "Packed");
    std::unique_ptr<TsSkinManager> second;
    if (asThePlayer) {
      second = std::make_unique<TsSkinManager>(nullptr);
      const std::string again = readSkin(*second, folder, "Packed");
      if (refusal.empty()) refusal = again;
    }
    return refusal.empty() ? std::string("loaded") : "refused, " + manager->SkinName() + " shown: " + refusal;
  };
  return c;
}

// `count` entries of `bytes` bytes each that the skin's text does not name, of 16 values in
// no order (deflate halves them, as it does pictures of few colours).
efir::test::SkinFiles unnamedEntries(int count, size_t bytes) {
  efir::test::SkinFiles files = {{"Options.dat", "[S]\r\n"}};
  uint32_t seed = 7;
  for (int i = 0; i < count; ++i) {
    std::string entry(bytes, '\0');
    for (char& byte : entry) byte = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 28);
    files.push_back({"E" + std::to_string(i) + ".BMP", std::move(entry)});
  }
  return files;
}

// `count` pictures of these bytes named P0.EXT, ... by the values `before` + name + `after`.
efir::test::SkinFiles namedPictures(int count, const std::string& ext, const std::string& bytes,
                                    const std::string& before = "", const std::string& after = "") {
  efir::test::SkinFiles files = {{"Options.dat", "[S]\r\n"}};
  for (int i = 0; i < count; ++i) {
    const std::string name = "P" + std::to_string(i) + ext;
    files[0].second += "K" + std::to_string(i) + "=" + before + name + after + "\r\n";
    files.push_back({name, bytes});
  }
  return files;
}

// A 1 x 1 run-length coded picture of `bits` followed by `bytes` of 255-pixel runs, none of
// which ends its row.
std::string endlessRuns(int bits, size_t bytes) {
  std::vector<uint8_t> codes(bytes);
  for (size_t i = 0; i + 1 < bytes; i += 2) codes[i] = 255, codes[i + 1] = 1;
  return efir::test::RunLengthBmpBytes(1, 1, bits, {0x000000, 0x3366CC}, codes);
}

// A stored image list of 8 192 PNG items of 1 x N and N x 1 pixels, read at 16 x 16.
Case lineImageListCase() {
  return imageListCase("PNGs of 1 x N and N x 1", [](int i) {
    const int length = 2 + i % 63;
    const bool across = i % 2 == 0;
    const std::vector<uint8_t> pixels(static_cast<size_t>(length) * 4, static_cast<uint8_t>(i));
    return std::pair{ifPNG, pngOf(across ? length : 1, across ? 1 : length, pixels)};
  });
}

// A skin's pictures judged together before any is decoded: nine 4096 x 4096 backgrounds in a
// few KB of skin, refused; one, loaded. Run-length codes that never end a row, as a picture and
// in a packed skin. An image list of lines.
void addSkinPictureCases(std::vector<Case>& cases) {
  using efir::test::JpegBytes;
  cases.push_back(packedSkinCase("nine 4096 x 4096 JPEG patterns",
                                 [] { return namedPictures(9, ".JPG", JpegBytes(4096, 4096)); }));
  cases.push_back(packedSkinCase("nine 4096 x 4096 progressive JPEG patterns",
                                 [] { return namedPictures(9, ".JPG", JpegBytes(4096, 4096, true)); }));
  cases.push_back(packedSkinCase("nine 2048 x 2048 PNG parts", [] {
    const std::vector<uint8_t> png = squarePng(2048);
    return namedPictures(9, ".PNG", std::string(png.begin(), png.end()), "!", "!3!1!0");
  }));
  cases.push_back(packedSkinCase("one 4096 x 4096 JPEG pattern", [] { return namedPictures(1, ".JPG", JpegBytes(4096, 4096)); }));
  cases.push_back(packedSkinCase(
      "one 4096 x 4096 JPEG pattern", [] { return namedPictures(1, ".JPG", JpegBytes(4096, 4096)); }, true));
  cases.push_back(packedSkinCase("four 23 MiB entries it does not name", [] { return unnamedEntries(4, 23u << 20); }));
  for (int bits : {8, 4}) {
    const std::string name = "a 1 x 1 run-length BMP (" + std::to_string(bits) + " bits) of 16 MiB of 255-pixel runs";
    cases.push_back(pictureCase(name, Path::Picture, [bits] { return Files{{"a.bmp", endlessRuns(bits, 16u << 20)}}; }));
  }
  cases.push_back(packedSkinCase("four 1 x 1 run-length BMPs of 64 MiB of 255-pixel runs", [] {
    return namedPictures(4, ".BMP", endlessRuns(8, (64u << 20) - 1024), "!", "!1!0!1");
  }));
  cases.push_back(lineImageListCase());
}

// ---------------------------------------------------------------- a skin's files as they resolve

// The i-th of thousands of spellings of one file of the skin's folder: "." steps, steps into a
// folder and back, and the letters of the name in either case.
std::string spelling(int i, const std::string& name) {
  std::string path;
  for (int k = 0; k < i % 64; ++k) path += ".\\";
  for (int k = 0; k < i / 64 % 64; ++k) path += "X\\..\\";
  for (size_t k = 0; k < name.size(); ++k)
    path += (i / 4096 >> k & 1) && name[k] >= 'A' && name[k] <= 'Z' ? static_cast<char>(name[k] + 32) : name[k];
  return path;
}

// A skin folder whose text names one file in `count` spellings, each a picture of its own.
Files spelledFile(int count, std::string bytes) {
  std::string text = "[S]\r\n";
  for (int i = 0; i < count; ++i) text += "K" + std::to_string(i) + "=!" + spelling(i, "ONE.BMP") + "!1!0!1\r\n";
  return {{"Options.dat", std::move(text)}, {"ONE.BMP", std::move(bytes)}};
}

// The program's own skin, as it is drawn into assets/: what a normal skin costs.
efir::test::SkinFiles ownSkin() {
  efir::test::SkinFiles files;
  for (const auto& entry : std::filesystem::directory_iterator("assets\\skins\\EfirNight")) {
    std::ifstream in(entry.path(), std::ios::binary);
    files.push_back({entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  std::stable_partition(files.begin(), files.end(), [](const auto& file) { return file.first == "Options.dat"; });
  return files;
}

// `count` empty entries beside a text of one section.
efir::test::SkinFiles emptyEntries(int count) {
  efir::test::SkinFiles files = {{"Options.dat", "[S]\r\n"}};
  files.resize(static_cast<size_t>(count) + 1);
  return files;
}

// One file named in thousands of spellings, containers of millions of empty entries, one
// zero-filled 4096 x 4096 PNG read by the player's two managers; against the program's own
// skin read the same ways.
void addSkinFileCases(std::vector<Case>& cases) {
  cases.push_back(packedSkinCase("the program's own skin", ownSkin, true));
  cases.push_back(pictureCase("the program's own skin", Path::Skin, ownSkin));
  cases.push_back(pictureCase("an 8 MiB file that is no picture in 400 spellings", Path::Skin,
                              [] { return spelledFile(400, std::string(8u << 20, '\0')); }));
  cases.push_back(pictureCase("a 1.6 KB BMP in 4096 spellings", Path::Skin, [] {
    std::string rows;
    for (int y = 0; y < 22; ++y) rows += std::string(68, '\x33');  // 22 pixels of 24 bits, padded
    return spelledFile(4096, efir::test::BmpFileBytes(22, 22, 24, {}, rows));
  }));
  cases.push_back(pictureCase("a 64 MiB file that is no picture in 4096 spellings", Path::Skin,
                              [] { return spelledFile(4096, std::string(64u << 20, '\0')); }));
  cases.push_back(packedSkinCase("100 000 empty entries", [] { return emptyEntries(100000); }, true));
  cases.push_back(packedSkinCase("4 000 000 empty entries", [] { return emptyEntries(4000000); }, true));
  cases.push_back(packedSkinCase("one zero-filled 4096 x 4096 PNG part", [] {
    const std::vector<uint8_t> png = pngOf(4096, 4096, std::vector<uint8_t>(size_t{4096} * 4096 * 4, 0));
    return efir::test::SkinFiles{{"Options.dat", "[S]\r\nK=!Z.PNG!1!0!1\r\n"}, {"Z.PNG", std::string(png.begin(), png.end())}};
  }, true));
}

// ---------------------------------------------------------------- a skin's files, each asked once

// Skin folders whose names cost the file system once a file however they are spelled or
// however many files there are (compare the line of the program's own skin read as a skin
// folder, above): one BMP in every Cyrillic letter case of its name, one in tens of thousands
// of spellings ending in dots and blanks, thousands of distinct one-pixel BMPs, and pictures
// named after the system's devices.

// The i-th of 4096 letter cases of a name of twelve Cyrillic letters (Windows-1251).
std::string cyrillicCase(int i) {
  std::string name = "\xCA\xCD\xCE\xCF\xCA\xC0\xD4\xCE\xCD\xCE\xCA\xCD";  // twelve capitals
  for (size_t k = 0; k < name.size(); ++k)
    if (i >> k & 1) name[k] = static_cast<char>(name[k] + 0x20);
  return name + ".BMP";
}

// The i-th of thousands of tails of dots and blanks, which the file system drops.
std::string dotsAndBlanks(int i) {
  std::string tail;
  for (int n = i + 1; n > 0; n >>= 1) tail += n & 1 ? ' ' : '.';
  return tail;
}

// A skin folder case whose Read first gives its file the 1251 name `renamed` (the files are
// written under Latin names, whatever the code page the bench runs in).
Case renamedFileCase(std::string name, std::function<Files()> files, std::string from, std::string renamed) {
  Case c = pictureCase(std::move(name), Path::Skin, std::move(files));
  c.Read = [read = c.Read, from, renamed](const std::string& folder, TMemoryStream& held) {
    MoveFileW(efir::text::fromAnsi(folder + "\\" + from).c_str(), efir::text::fromAnsi(folder + "\\" + renamed).c_str());
    return read(folder, held);
  };
  return c;
}

// A skin of 4096 one-pixel BMPs, each named "Dn\P.BMP", in a folder of its own.
Files subfolderPixels() {
  Files files = {{"Options.dat", "[S]\r\n"}};
  for (int i = 0; i < 4096; ++i) {
    const std::string name = "D" + std::to_string(i) + "\\P.BMP";
    files[0].second += "K" + std::to_string(i) + "=!" + name + "!1!0!1\r\n";
    const std::string pixel = {static_cast<char>(i), static_cast<char>(i >> 8), '\x10', '\0'};
    files.push_back({"D" + std::to_string(i) + "/P.BMP", efir::test::BmpFileBytes(1, 1, 24, {}, pixel)});
  }
  return files;
}

// A skin folder read by one manager and then by a second while the first holds it, as two
// windows' managers may name one skin: the second line's figure is both reads together.
Case twoManagersCase(std::string name, std::function<Files()> files) {
  Case c = pictureCase(name + ", read by two managers", Path::Skin, std::move(files));
  c.Read = [](const std::string& folder, TMemoryStream&) -> std::string {
    TsSkinManager first(nullptr), second(nullptr);
    const size_t slash = folder.rfind('\\');
    std::string refusal = readSkin(first, folder.substr(0, slash), folder.substr(slash + 1));
    if (refusal.empty()) refusal = readSkin(second, folder.substr(0, slash), folder.substr(slash + 1));
    return refusal.empty() ? std::string("shown") : "refused: " + refusal;
  };
  return c;
}

void addOnceAFileCases(std::vector<Case>& cases) {
  const auto bmp = [](int side, char value) {
    const size_t row = (static_cast<size_t>(side) * 3 + 3) / 4 * 4;
    return efir::test::BmpFileBytes(side, side, 24, {}, std::string(row * static_cast<size_t>(side), value));
  };
  cases.push_back(renamedFileCase("a 2.3 KB BMP named in 4096 Cyrillic letter cases", [bmp] {
    std::string text = "[S]\r\n";
    for (int i = 0; i < 4096; ++i) text += "K" + std::to_string(i) + "=!" + cyrillicCase(i) + "!1!0!1\r\n";
    return Files{{"Options.dat", std::move(text)}, {"ONE.BMP", bmp(27, '\x44')}};
  }, "ONE.BMP", cyrillicCase(0)));
  cases.push_back(pictureCase("a BMP named in 65 000 spellings ending in dots and blanks", Path::Skin, [bmp] {
    std::string text = "[S]\r\n";
    for (int i = 0; i < 65000; ++i) text += "K" + std::to_string(i) + "=!ONE.BMP" + dotsAndBlanks(i) + "!1!0!1\r\n";
    return Files{{"Options.dat", std::move(text)}, {"ONE.BMP", bmp(27, '\x44')}};
  }));
  cases.push_back(pictureCase("4096 distinct one-pixel BMPs", Path::Skin, [] {
    Files files = {{"Options.dat", "[S]\r\n"}};
    for (int i = 0; i < 4096; ++i) {
      const std::string name = "P" + std::to_string(i) + ".BMP";
      files[0].second += "K" + std::to_string(i) + "=!" + name + "!1!0!1\r\n";
      const std::string pixel = {static_cast<char>(i), static_cast<char>(i >> 8), '\x10', '\0'};
      files.push_back({name, efir::test::BmpFileBytes(1, 1, 24, {}, pixel)});
    }
    return files;
  }));
  cases.push_back(pictureCase("4096 one-pixel BMPs each in a folder of its own", Path::Skin, subfolderPixels));
  cases.push_back(twoManagersCase("4096 one-pixel BMPs each in a folder of its own", subfolderPixels));
  cases.push_back(pictureCase("4096 pictures named after devices beside one BMP", Path::Skin, [bmp] {
    const char* devices[] = {"CON", "prn", "Aux", "NUL", "COM1", "com9", "LPT1", "lpt9"};
    std::string text = "[S]\r\nK=!ONE.BMP!1!0!1\r\n";
    for (int i = 0; i < 4095; ++i)
      text += "D" + std::to_string(i) + "=!" + std::string(i % 3 ? "" : "X\\") + devices[i % 8] + (i % 2 ? ".BMP" : " .bmp") +
              "!1!0!1\r\n";
    return Files{{"Options.dat", std::move(text)}, {"ONE.BMP", bmp(27, '\x44')}};
  }));
}

// The tests' WMA stream as it is; empty without the fixture (the tests not built).
std::string wmaFixture() {
  const char* build = std::getenv("EFIR_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build/x86_64") + "/fixtures/tone.wma", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The tests' WMA stream, its header stating packets of `packet` bytes; empty without the
// fixture (the tests not built).
std::string forgedWma(uint32_t packet) {
  std::string wma = wmaFixture();
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  const size_t sizes = wma.find(id);
  if (wma.size() < 8000 || sizes == std::string::npos) return {};
  for (size_t i = 0; i < 8; ++i) wma[sizes + 92 + i] = static_cast<char>(packet >> (8 * (i % 4)));
  return wma;
}

// A recording joining a WMA stream whose header states packets of 2 GiB and of 4 GiB less a
// byte: recorded as it came, nothing skipped.
void addForgedWmaCases(std::vector<Case>& cases) {
  for (uint32_t packet : {0x80000000u, 0xFFFFFFFFu}) {
    Case c;
    c.Make = [packet] {
      return std::pair{"a recording of a WMA stream stating packets of " + std::to_string(packet) + " bytes",
                       Files{{"stream.wma", forgedWma(packet)}}};
    };
    c.Held = "stream.wma";
    c.Read = [](const std::string&, TMemoryStream& forged) {
      const auto* bytes = static_cast<const uint8_t*>(forged.Memory());
      audio::RecordingHead head;
      for (size_t at = 0; at < 7000; at += 1000) head.take(bytes + at, 1000);
      return "skips " + std::to_string(head.startBefore(1000).skip) + " bytes";
    };
    cases.push_back(std::move(c));
  }
}

// A settings file whose buffer line is 64 MiB of digits, read as the player reads it.
void addLongConfigLineCase(std::vector<Case>& cases) {
  Case c;
  c.Label = "a config.txt with a line of 64 MiB read";
  c.Make = [] {
    std::string text;
    for (int i = 0; i < 11; ++i) text += "1\r\n";
    text.append(64u << 20, '7');
    text += "\r\n";
    return std::pair{std::string("a config.txt with a line of 64 MiB read"), Files{{"config.txt", std::move(text)}}};
  };
  c.Read = [](const std::string& folder, TMemoryStream&) {
    return std::to_string(ReadConfigLines(folder + "\\config.txt").size()) + " lines";
  };
  cases.push_back(std::move(c));
}

// favs.txt of 16 MiB of blank lines before one station, and of the same station 4 million
// times, read as the player reads it: once, each line as a short one.
void addLongFavouritesCases(std::vector<Case>& cases) {
  for (const bool blank : {true, false}) {
    const std::string label = blank ? "a favs.txt of 16 MiB of blank lines read"
                                    : "a favs.txt of one station 4 million times read";
    Case c;
    c.Label = label;
    c.Make = [label, blank] {
      std::string text;
      if (blank) text.assign(16u << 20, '\n');
      else for (int i = 0; i < 4'000'000; ++i) text += "3\r\n";
      text += "5\r\n";
      return std::pair{label, Files{{"favs.txt", std::move(text)}}};
    };
    c.Read = [](const std::string& folder, TMemoryStream&) {
      SetPlayerFolderForTests(folder + "\\");
      Player.ReadFavourites();
      return std::to_string(Player.FavouriteStations().size()) + " favourites";
    };
    cases.push_back(std::move(c));
  }
}

// ---------------------------------------------------------------- look-ups while painting

// A section's name of `bytes` bytes: its number, padded.
std::string sectionName(int i, size_t bytes) {
  std::string name = "S" + std::to_string(i);
  if (name.size() < bytes) name.append(bytes - name.size(), '_');
  return name;
}

// A skin whose painted ITEM asks for its PATTERN, which no section has, through its
// PARENTCLASS chain: through `others` sections one after another (`ring` false), or to the
// last two, which name each other. Names of `nameBytes`.
std::string chainedSkin(int others, bool ring, size_t nameBytes) {
  const int last = others - 1;
  std::string text = "[ITEM]\r\nIMAGEPERCENT=50\r\nCOLOR=0x336699\r\nPARENTCLASS=" +
                     sectionName(ring ? last : 0, nameBytes) + "\r\n";
  for (int i = 0; i < others; ++i) {
    text += "[" + sectionName(i, nameBytes) + "]\r\n";
    const int parent = ring ? (i == last ? last - 1 : i == last - 1 ? last : -1) : i < last ? i + 1 : -1;
    if (parent >= 0) text += "PARENTCLASS=" + sectionName(parent, nameBytes) + "\r\n";
  }
  return text + "K=!A.BMP!1!0!1\r\n";  // a picture of the last
}

// Paints ITEM (BUTTON in our own skin) as a control paints its cache, normal and hot in turn:
// what the first paint takes and the mean of the 40 after it.
std::string paintMillis(TsSkinManager& manager) {
  TBitmap picture(120, 40, pf24bit);
  auto paint = [&](int state) {
    RenderItemBySectionName(&picture, "ITEM", "BUTTON", state, &manager, {0, 0, 120, 40}, clBtnFace, nullptr);
  };
  const double first = millis([&] { paint(0); });
  constexpr int kPaints = 40;
  const double rest = millis([&] {
    for (int i = 1; i <= kPaints; ++i) paint(i % 2);
  });
  char line[96];
  std::snprintf(line, sizeof line, "the first paint %.3f ms, then %.3f ms a paint", first, rest / kPaints);
  return line;
}

// What a manager loaded in `loadMs`, then what its paints take.
std::string loadedAndPainted(TsSkinManager& manager, double loadMs) {
  char line[64];
  std::snprintf(line, sizeof line, "%zu sections loaded in %.1f ms, ", manager.GeneralData.size(), loadMs);
  return line + paintMillis(manager);
}

// Skins whose sections inherit one another in one long chain or name each other in a ring,
// with short names and with 486-byte ones, read and then painted, against our own skin: the
// line gives the load and the paints together, and a paint's time.
void addLookupCases(std::vector<Case>& cases) {
  // 4096 sections is the most a skin holds.
  const struct {
    const char* What;
    int Others;
    bool Ring;
    size_t NameBytes;
  } shapes[] = {{"4096 sections inheriting one another", 4095, false, 0},
                {"4096 sections, two naming each other as parent", 4095, true, 0},
                {"4096 sections of 486-byte names inheriting one another", 4095, false, 486},
                {"4096 sections of 486-byte names, two naming each other as parent", 4095, true, 486},
                {"two sections, one the other's parent (the same paint in a normal skin)", 1, false, 0}};
  for (const auto& shape : shapes) {
    Case c;
    c.Label = "a packed skin of " + std::string(shape.What);
    c.Make = [shape] {
      const std::string text = chainedSkin(shape.Others, shape.Ring, shape.NameBytes);
      std::string bytes = efir::test::PackSkin({{"Options.dat", text}, {"A.BMP", efir::test::OneBitBmpBytes(30, 20)}});
      return std::pair{"a packed skin of " + std::string(shape.What) + " (" + std::to_string(text.size()) +
                           " bytes of text) read and painted",
                       Files{{"Packed.asz", std::move(bytes)}}};
    };
    c.Read = [](const std::string& folder, TMemoryStream&) {
      TsSkinManager manager(nullptr);
      std::string refusal;
      const double loadMs = millis([&] { refusal = readSkin(manager, folder, "Packed"); });
      return refusal.empty() ? loadedAndPainted(manager, loadMs) : "refused: " + refusal;
    };
    cases.push_back(std::move(c));
  }
  Case own;
  own.Make = [] { return std::pair{std::string("our own skin (EfirNight, stored) read and painted"), Files{}}; };
  own.Read = [](const std::string&, TMemoryStream&) {
    std::unique_ptr<TsSkinManager> manager;
    const double loadMs = millis([&] { manager.reset(NewManagerWithBuiltInSkin(nullptr, "EfirNight")); });
    return loadedAndPainted(*manager, loadMs);
  };
  cases.push_back(std::move(own));
}

// ---------------------------------------------------------------- sized by what they hold or produce

// Image lists of 8 192 PNG lines tens of thousands of pixels long, scaled to the list's 16 x 16:
// what the scaling takes is the list's size, not the lines' (against 16 x 16 PNGs). Each item
// is one of a few pictures with a trailing byte of its own, so that none shares another's
// decoding.
void addLongLineImageListCases(std::vector<Case>& cases) {
  const struct {
    const char* What;
    int Width, Height;  // of the first; `Kinds` pictures, each a pixel shorter than the one before
    int Kinds;
  } shapes[] = {{"distinct 16 x 16 PNGs", 16, 16, 1},
                {"distinct one-pixel-high PNGs of 32768 x 1", 32768, 1, 1},
                {"distinct one-pixel-high PNGs of 32705 to 32768 x 1", 32768, 1, 64},
                {"distinct one-pixel-wide PNGs of 1 x 32768", 1, 32768, 1}};
  for (const auto& shape : shapes) {
    auto made = std::make_shared<std::vector<std::vector<uint8_t>>>();
    cases.push_back(imageListCase(shape.What, [shape, made](int i) {
      if (made->empty())
        for (int k = 0; k < shape.Kinds; ++k) {
          const int w = shape.Width > 1 ? shape.Width - k : 1, h = shape.Width > 1 ? shape.Height : shape.Height - k;
          std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
          for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>(p / 4 * 7 + p % 4 * 60);
          made->push_back(pngOf(w, h, pixels));
        }
      std::vector<uint8_t> bytes = (*made)[static_cast<size_t>(i % shape.Kinds)];
      bytes.push_back(static_cast<uint8_t>(i)), bytes.push_back(static_cast<uint8_t>(i >> 8));
      return std::pair{ifPNG, std::move(bytes)};
    }));
  }
  // Icons whose one entry is a PNG of 1024 x 1024, the largest an icon's may be: 4 KB each that
  // decode to 4 MB.
  auto icon = std::make_shared<std::vector<uint8_t>>();
  cases.push_back(imageListCase("distinct icons of a 1024 x 1024 PNG", [icon](int i) {
    if (icon->empty()) {
      const std::vector<uint8_t> png = pngOf(1024, 1024, std::vector<uint8_t>(size_t{1024} * 1024 * 4, 0));
      const auto bytes = static_cast<uint32_t>(png.size());
      *icon = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0, uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16),
               uint8_t(bytes >> 24), 22, 0, 0, 0};
      icon->insert(icon->end(), png.begin(), png.end());
    }
    std::vector<uint8_t> bytes = *icon;
    bytes.push_back(static_cast<uint8_t>(i)), bytes.push_back(static_cast<uint8_t>(i >> 8));  // past its entry
    return std::pair{ifICO, std::move(bytes)};
  }));
}

// Packed skins of 900 entries whose names are 64 KB long, and 260 bytes (the longest a file's
// name is), read by the player's two managers (against the program's own skin, above).
void addLongNameContainerCases(std::vector<Case>& cases) {
  for (size_t length : {size_t{260}, size_t{65536}}) {
    cases.push_back(packedSkinCase("900 entries of " + std::to_string(length) + "-byte names", [length] {
      efir::test::SkinFiles files = {{"Options.dat", "[S]\r\nK=!P0.BMP!1!0!1\r\n"}};
      const std::string bitmap = efir::test::OneBitBmpBytes(30, 20);
      for (int i = 0; i < 900; ++i) {
        std::string name = "P" + std::to_string(i);
        name.append(length - name.size() - 4, 'N');
        files.push_back({name + ".BMP", bitmap});
      }
      return files;
    }, true));
  }
}

// The fixture's WMA stream: its header and its packets over and over to `packets` of them and
// at least `bytes`, each packet stating it lasts `lasts` ms (none: as it does); its header
// stating packets of `statedPacket` bytes (none: its own). Empty without the fixture.
std::string wmaStream(size_t packets, size_t bytes, std::optional<uint16_t> lasts, std::optional<uint32_t> statedPacket) {
  const std::string asf = wmaFixture();
  if (asf.size() < 8000) return {};
  std::string fixture = statedPacket ? forgedWma(*statedPacket) : asf;
  const auto field = [&](size_t at, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(asf[at + static_cast<size_t>(i)]);
    return static_cast<size_t>(value);
  };
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  const size_t start = field(16, 8) + 50, packet = field(asf.find(id) + 92, 4);
  std::string stream = fixture.substr(0, start);
  const size_t inFixture = (asf.size() - start) / packet;
  for (size_t n = 0; n < packets || stream.size() < bytes; ++n) {
    std::string one = asf.substr(start + n % inFixture * packet, packet);
    if (lasts) {
      // After the error correction data, the flags and the length fields they say are there.
      const size_t fieldBytes[] = {0, 1, 2, 4};
      size_t at = one[0] & 0x80 ? 1 + (one[0] & 0x0F) : 0;
      const auto lengthTypes = static_cast<uint8_t>(one[at]);
      at += 2;
      for (int shift : {5, 1, 3}) at += fieldBytes[(lengthTypes >> shift) & 3];
      one[at + 4] = static_cast<char>(*lasts), one[at + 5] = static_cast<char>(*lasts >> 8);
    }
    stream += one;
  }
  return stream;
}

// What the player's recorder writes of `downloads` downloads of `stream`, each going on after
// a reconnect, all of it coming at once: the time and packets its closed file states.
std::string recordedAsThePlayer(TMemoryStream& stream, int downloads, const std::string& folder) {
  SetPlayerFolderForTests(folder + "\\");
  std::string stated;
  {
    TRecorder recorder([] {});
    recorder.Arm();
    const auto* bytes = reinterpret_cast<const char*>(stream.Memory());
    const auto size = static_cast<size_t>(stream.Size());
    for (int d = 0; d < downloads; ++d) {
      if (d > 0) recorder.Continue();
      recorder.DownloadStep("", 0);
      for (size_t at = 0; at < size; at += 4096)
        recorder.DownloadStep(bytes + at, static_cast<DWORD>(std::min<size_t>(4096, size - at)));
      recorder.DownloadStep(nullptr, 0);
    }
    recorder.End();
    std::ifstream in(TempRecordingPath(), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
    const size_t properties = file.find(id);
    const auto field = [&](size_t at) {
      uint64_t value = 0;
      for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(file[at + static_cast<size_t>(i)]);
      return value;
    };
    char line[128];
    if (properties == std::string::npos || properties + 80 > file.size())
      std::snprintf(line, sizeof line, "a %zu-byte file stating nothing", file.size());
    else
      std::snprintf(line, sizeof line, "a %zu-byte file stating %.1f s and %llu packets", file.size(),
                    static_cast<double>(field(properties + 72)) / 1e7,
                    static_cast<unsigned long long>(field(properties + 56)));
    stated = line;
  }
  SetPlayerFolderForTests("");
  return stated;
}

// WMA streams whose packets state more time than they hold, recorded by the player all at once:
// what the file states is what came and was written (against the fixture's own packets).
void addRecordingTimeCases(std::vector<Case>& cases) {
  const struct {
    const char* What;
    size_t Packets, Bytes;
    std::optional<uint16_t> Lasts;
    std::optional<uint32_t> StatedPacket;
    int Downloads;
  } streams[] = {{"70 packets as they are", 70, 0, {}, {}, 1},
                 {"70 packets each stating 65535 ms", 70, 0, uint16_t{65535}, {}, 1},
                 {"8 MiB whose header states packets of 16 bytes", 0, 8u << 20, {}, uint32_t{16}, 1},
                 {"2 packets each stating 65535 ms, reconnecting 1000 times", 2, 0, uint16_t{65535}, {}, 1000}};
  for (const auto& s : streams) {
    Case c;
    c.Label = std::string("a recording of a WMA stream of ") + s.What;
    c.Make = [s] {
      return std::pair{std::string("a recording of a WMA stream of ") + s.What, Files{{"stream.wma", wmaStream(s.Packets, s.Bytes, s.Lasts, s.StatedPacket)}}};
    };
    c.Held = "stream.wma";
    const int downloads = s.Downloads;
    c.Read = [downloads](const std::string& folder, TMemoryStream& stream) {
      return recordedAsThePlayer(stream, downloads, folder);
    };
    cases.push_back(std::move(c));
  }
}

// Stored image lists whose items are drawn as glyph buttons draw them (DrawToBitmap): one
// 4096 x 4096 PNG drawn 64 times, and 65 536 distinct 1 x 1 PNGs each drawn twice; what the
// build and the drawing take together, with how many items were decoded to be drawn.
void addDrawnImageListCases(std::vector<Case>& cases) {
  const struct {
    const char* What;
    int Items, Side, Draws;
  } lists[] = {{"one 4096 x 4096 PNG drawn 64 times", 1, 4096, 64}, {"65536 distinct 1 x 1 PNGs each drawn twice", 65536, 1, 2}};
  for (const auto& l : lists) {
    Case c;
    c.Label = std::string("an image list of ") + l.What + " at 16 x 16";
    c.Make = [l, label = c.Label] {
      TsAlphaImageList source(nullptr);
      const std::vector<uint8_t> png = squarePng(l.Side);
      for (int i = 0; i < l.Items; ++i) {
        std::vector<uint8_t> bytes = png;
        if (l.Items > 1) bytes.insert(bytes.end(), {uint8_t(i), uint8_t(i >> 8)});  // trailing bytes: no two alike
        source.Items.push_back({ifPNG, pf32bit, std::move(bytes)});
      }
      TMemoryStream stored;
      source.WriteItems(stored);
      return std::pair{label, Files{{"list", std::string(reinterpret_cast<const char*>(stored.Memory()), static_cast<size_t>(stored.Size()))}}};
    };
    c.Held = "list";
    c.Read = [l](const std::string&, TMemoryStream& stored) {
      TsAlphaImageList list(nullptr);
      list.ReadItems(stored);
      const int64_t decodes = ImageListItemDecodes();
      TBitmap page(16, 16, pf24bit);
      SIZE size{};
      for (int pass = 0; pass < l.Draws; ++pass)
        for (int i = 0; i < list.Count(); ++i) list.DrawToBitmap(&page, 0, size, false, 1, 0, clNone, 0, i, 0);
      return std::to_string(list.Count()) + " images, " + std::to_string(ImageListItemDecodes() - decodes) + " decoded to be drawn";
    };
    cases.push_back(std::move(c));
  }
}

std::vector<Case> allCases() {
  std::vector<Case> cases;
  addPictureCases(cases);
  addSkinTextCases(cases);
  addSkinTextBoundCases(cases);
  addImageListCases(cases);
  addSkinPictureCases(cases);
  addSkinFileCases(cases);
  addOnceAFileCases(cases);
  addLookupCases(cases);
  if (!forgedWma(0).empty()) addForgedWmaCases(cases);
  addLongConfigLineCase(cases);
  addLongFavouritesCases(cases);
  addLongLineImageListCases(cases);
  addDrawnImageListCases(cases);
  addLongNameContainerCases(cases);
  if (!forgedWma(0).empty()) addRecordingTimeCases(cases);
  return cases;
}

size_t peakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

std::string caseFolder(int index) {
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  return std::string(current) + "\\bench-case-" + std::to_string(index);
}

// In the case's own process: reads its files and ends the line this process began with its
// time and how far it raised the process's peak memory.
void runCase(const Case& c, int index) {
  const std::string folder = caseFolder(index);
  TMemoryStream held;
  if (!c.Held.empty()) held.LoadFromFile(folder + "\\" + c.Held);
  std::string outcome;
  const size_t before = peakMemory();
  const double ms = millis([&] {
    try {
      outcome = c.Read(folder, held);
    } catch (const Exception& e) {
      outcome = "refused: " + e.Message();
    }
  });
  const double growth = static_cast<double>(peakMemory() - before) / (1024 * 1024);
  std::printf("%.1f ms, peak +%.1f MB (%s)\n", ms, growth, outcome.c_str());
  std::fflush(stdout);
}

constexpr char kCaseSwitch[] = "--case";

// Makes each case's files, begins its line and reads them in a process of its own; with
// `only`, just the cases whose line holds it.
void runCases(const std::string& only) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (forgedWma(0).empty()) std::printf("a WMA stream of forged packets: no fixture (build the tests first)\n");
  const std::vector<Case> cases = allCases();
  for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
    const std::filesystem::path folder = caseFolder(i);
    const Case& c = cases[static_cast<size_t>(i)];
    if (!only.empty() && !c.Label.empty() && c.Label.find(only) == std::string::npos) continue;
    auto [line, files] = c.Make();
    if (line.find(only) == std::string::npos) continue;
    for (const auto& [name, data] : files) {
      std::filesystem::create_directories((folder / name).parent_path());
      std::ofstream(folder / name, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    files.clear();
    std::printf("%s: ", line.c_str());
    std::fflush(stdout);
    std::string command = std::string("\"") + self + "\" " + kCaseSwitch + " " + std::to_string(i);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      CloseHandle(process.hThread);
      CloseHandle(process.hProcess);
    } else {
      std::printf("could not start\n");
    }
    std::filesystem::remove_all(folder);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kCaseSwitch) == 0) {
    const int index = std::atoi(argv[2]);
    runCase(allCases().at(static_cast<size_t>(index)), index);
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
  lineListParts();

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
  runCases(argc == 3 && std::strcmp(argv[1], "--only") == 0 ? argv[2] : "");
  return 0;
}
