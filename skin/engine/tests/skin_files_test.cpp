// A skin's files as the file system knows them: a picture named in many spellings is one
// file, a container of many empty entries costs what its bytes are, and managers reading one
// skin file share its decoded pictures without one recolouring another's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_pictures.h"
#include "skin/engine/manager/skin_reader.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace {

using efir::test::SkinFiles;

// A section whose keys K0 .. name the values given, in order.
std::string KeysOfValues(const std::vector<std::string>& values) {
  std::string text = "[MANY]\r\n";
  for (size_t i = 0; i < values.size(); ++i) text += "K" + std::to_string(i) + "=" + values[i] + "\r\n";
  return text;
}

// The colour of a mask's picture at its top left pixel.
TColor FirstPixel(const TsSkinManager& manager, const char* key) {
  const int index = MaskIndexExact(&manager, "MANY", key);
  if (index < 0 || !manager.Masks[static_cast<size_t>(index)].Image) return -1;
  const TBitmap& picture = *manager.Masks[static_cast<size_t>(index)].Image;
  const auto* p = static_cast<const uint8_t*>(picture.ScanLine(0));
  return static_cast<TColor>(RGB(p[2], p[1], p[0]));
}

// The skin the files make, as a folder or packed, read by managers of their own.
class SkinOnDisk {
 public:
  SkinOnDisk(const std::string& name, const SkinFiles& files, bool packed) : name_(name), folder_(name), packed_(packed) {
    Write(files);
  }
  void Write(const SkinFiles& files) const {
    if (packed_)
      efir::test::writeBytes(folder_ / "S.asz", efir::test::PackSkin(files));
    else
      efir::test::WriteSkinFolder(folder_ / "S", files);
  }
  std::unique_ptr<TsSkinManager> Read(int hue = 0) const {
    auto manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(efir::GetCurrentDir() + "\\" + name_);
    manager->SetHueOffset(hue);
    manager->SetSkinName("S");
    return manager;
  }
  std::string Path(const std::string& file) const { return folder_ / ("S\\" + file); }

 private:
  std::string name_;
  efir::test::ScratchFolder folder_;
  bool packed_;
};

// Every spelling of one file names the same picture: letter case (Latin, and Cyrillic, which
// only the file system folds), ".\", a step into a folder and back, forward slashes. It is
// judged and decoded once, and every entry shows it.
TEST(SkinFiles, APictureNamedInManySpellingsIsOneFile) {
  const std::vector<std::string> spellings = {"!ONE.BMP!1!0!1",          "!one.BMP!1!0!1",
                                              "!.\\ONE.BMP!1!0!1",        "!X\\..\\ONE.BMP!1!0!1",
                                              "!./x/../.\\One.BMP!1!0!1", "!.\\.\\.\\oNe.BMP!1!0!1",
                                              "ONE.BMP",                  ".\\one.bmp",
                                              "Y/../ONE.BMP",             "!\xD4\xCE\xCD.BMP!1!0!1",
                                              "!\xF4\xEE\xED.BMP!1!0!1"};
  const std::string picture = efir::test::BmpBytes(8, 8, 0x336699);
  SkinOnDisk skin("spellings", {{"Options.dat", KeysOfValues(spellings)}, {"ONE.BMP", picture}, {"\xD4\xCE\xCD.BMP", picture}},
                  false);
  const int64_t before = efir::skin::SkinPictureDecodes();
  auto manager = skin.Read();
  EXPECT_EQ(efir::skin::SkinPictureDecodes() - before, 2) << "ONE.BMP and its Cyrillic twin, each once";
  ASSERT_EQ(manager->Masks.size(), spellings.size());
  for (size_t i = 0; i < spellings.size(); ++i) {
    SCOPED_TRACE(spellings[i]);
    EXPECT_EQ(FirstPixel(*manager, ("K" + std::to_string(i)).c_str()), static_cast<TColor>(0x336699));
  }
}

// A picture past the skin's room, and a file that is no picture, are refused from their first
// bytes: the rest of the file is not read. (The growth can only be understated by an earlier
// peak of the test process: run alone, a whole read shows.)
TEST(SkinFiles, APictureIsJudgedFromItsHeaderAlone) {
  std::string stating = efir::test::BmpBytes(1, 1, 0);
  // The header states 8192 x 8192 pixels of 24 bits: 192 MiB, past the room of 64.
  auto put = [&](size_t at, int32_t value) { std::memcpy(stating.data() + at, &value, 4); };
  put(18, 8192);
  put(22, 8192);
  const struct {
    const char* What;
    std::string Head;
    const char* Refusal;
  } cases[] = {{"a bitmap stating 192 MiB", stating, "Skin pictures decode to more than 64 MiB"},
               {"no picture", "no picture", "Not a bitmap file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    SkinOnDisk skin("header", {{"Options.dat", KeysOfValues({"!BIG.BMP!1!0!1", "!.\\BIG.BMP!1!0!1"})}, {"BIG.BMP", c.Head}},
                    false);
    // Zeros to 48 MiB, written by the file system: the test holds none of it, so that a whole
    // read would raise the peak.
    HANDLE file = CreateFileA(skin.Path("BIG.BMP").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = 48 * static_cast<LONGLONG>(efir::test::kMiB);
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    auto saved = SkinFileNotice;
    std::string refusal;
    SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
    const size_t growth = efir::test::PeakGrowth([&] { skin.Read(); });
    SkinFileNotice = saved;
    EXPECT_EQ(refusal, c.Refusal);
    EXPECT_LT(growth, 16 * efir::test::kMiB);
  }
}

// A container of many empty entries costs what their bytes are: one of 100 000 loads, and
// one whose entries would hold more than a skin may is refused before any is taken.
TEST(SkinFiles, EmptyEntriesCostWhatTheirBytesAre) {
  const struct {
    int Entries;
    const char* Refusal;
  } cases[] = {{100000, nullptr}, {1000000, "Packed skin unpacks to more than 96 MiB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entries);
    std::string container = "ASzf" + efir::test::Int32(c.Entries + 1) + efir::test::PackedEntry("Options.dat", "[S]\r\n");
    const std::string empty = efir::test::PackedEntry("", "");
    container.reserve(container.size() + empty.size() * static_cast<size_t>(c.Entries));
    for (int i = 0; i < c.Entries; ++i) container += empty;
    TacSkinConvertor convertor;
    EXPECT_EQ(efir::test::PackedSkinRefusal(convertor, std::move(container)), c.Refusal ? c.Refusal : "");
    EXPECT_EQ(convertor.ImageItems.size(), c.Refusal ? 0u : static_cast<size_t>(c.Entries));
    EXPECT_EQ(convertor.UnpackedBytesTaken, c.Refusal ? 0 : 5);
  }
}

// Managers reading one skin file, packed or in a folder, decode its pictures once while one of
// them holds them; a manager that turns the hue turns its own copies and leaves the others'
// colours; the file changed is read anew; and once no manager holds them they are read again.
TEST(SkinFiles, ManagersReadingOneSkinShareItsPictures) {
  const std::string keys = KeysOfValues({"!PART.PNG!1!0!1", "WHOLE.BMP", "!PART.BMP!1!0!1", "PATTERN.JPG"});
  SkinFiles files = {{"Options.dat", "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n" + keys},
                     {"MASTER.BMP", efir::test::BmpBytes(16, 16, 0x0000FF)},
                     {"PART.PNG", efir::test::SolidPngBytes(32, 32, 0xFF2040C0u)},
                     {"WHOLE.BMP", efir::test::BmpBytes(24, 24, 0x00FF00)},
                     {"PART.BMP", efir::test::BmpBytes(12, 12, 0xFF0000)},
                     {"PATTERN.JPG", efir::test::JpegBytes(320, 320)}};
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "folder");
    SkinOnDisk skin(packed ? "shared_packed" : "shared_folder", files, packed);
    int64_t decodes = efir::skin::SkinPictureDecodes();
    auto first = skin.Read();
    ASSERT_EQ(first->Masks.size(), 3u);
    ASSERT_EQ(first->Patterns.size(), 1u);
    EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 5) << "each picture once";
    decodes = efir::skin::SkinPictureDecodes();
    auto second = skin.Read();
    EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 0) << "taken from the first manager";
    auto turned = skin.Read(120);
    EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 0);
    for (const char* key : {"K0", "K1", "K2"}) {
      SCOPED_TRACE(key);
      const TColor plain = FirstPixel(*second, key);
      EXPECT_EQ(FirstPixel(*first, key), plain);
      EXPECT_EQ(FirstPixel(*turned, key), ChangeColorHue(120, plain)) << "turned once";
    }
    const auto* master = static_cast<const uint8_t*>(first->MasterBitmap->ScanLine(0));
    EXPECT_EQ(RGB(master[2], master[1], master[0]), 0x0000FFu) << "the first manager's colours stay";

    // A file changed on disk is another file.
    const std::string masterBytes = files[1].second;
    files[1].second = efir::test::BmpBytes(16, 17, 0x00FFFF);
    skin.Write(files);
    files[1].second = masterBytes;
    decodes = efir::skin::SkinPictureDecodes();
    auto fresh = skin.Read();
    EXPECT_GT(efir::skin::SkinPictureDecodes() - decodes, 0);
    EXPECT_EQ(fresh->MasterBitmap->Height(), 17);

    first.reset(), second.reset(), turned.reset(), fresh.reset();
    decodes = efir::skin::SkinPictureDecodes();
    auto again = skin.Read();
    EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 5) << "nothing kept once no manager holds it";
  }
}

}  // namespace
