// Skins made to hurt: a user installs skins from anywhere, so every one of these must be
// refused or loaded quickly and without taking much memory.
#include "skin/engine/manager/skin_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/tests/core_test_files.h"
#include "framework/graphics/picture_jpeg.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/manager/skin_reader.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace {

using efir::test::Int32;
using efir::test::kMiB;
using efir::test::OneBitBmpBytes;
using efir::test::PeakGrowth;
using efir::test::Repeated;
using efir::test::PackedEntry;
using efir::test::PackSkin;
using efir::test::ShortName;
using efir::test::SkinFiles;

// Sections S0 .. S(n-1); with `chained`, each names the next as its parent and the last one
// carries a colour and a frame.
std::string ManySections(int count, bool chained) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "[S" + std::to_string(i) + "]\r\n";
    if (chained && i + 1 < count) text += "PARENTCLASS=S" + std::to_string(i + 1) + "\r\n";
  }
  if (chained) text += "COLOR=0x123456\r\nBORDERSMASK=^0000,0000,0030,0010,0001,0001,0001,0001,3,0,0,0\r\n";
  return text;
}

TEST(HostileSkins, EachIsRefusedOrLoadedInLittleMemory) {
  const std::string zeros = PackedEntry("Z.BMP", std::string(MaxPackedEntrySize, '\0'));
  std::string manyLarge = "ASzf" + Int32(6) + PackedEntry("Options.dat", "[X]\r\n");
  for (int i = 0; i < 5; ++i) manyLarge += zeros;  // 320 MiB from about 320 KB
  const struct {
    const char* What;
    std::string Packed;
    const char* Refusal;  // nullptr: loads
  } cases[] = {
      {"huge stated name length", "ASzf" + Int32(1) + Int32(0x7FFFFFF0) + "Options.dat",
       "Packed skin has an entry name longer than 260 bytes"},
      {"entry larger than its data could unpack to",
       "ASzf" + Int32(1) + Int32(11) + "Options.dat" + Int32(MaxPackedEntrySize) + std::string(16, 'x'),
       "Stream read error"},
      {"many large entries", manyLarge, "Packed skin unpacks to more than 96 MiB"},
      {"long parent chain", PackSkin({{"Options.dat", ManySections(3000, true)}}), nullptr},
      {"many empty sections", PackSkin({{"Options.dat", ManySections(4000, false)}}), nullptr},
  };
  efir::test::ScratchFolder folder("hostile");
  auto saved = SkinFileNotice;
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::writeBytes(folder / "H.asz", c.Packed);
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(efir::GetCurrentDir() + "\\hostile");
    refusal.clear();
    const size_t growth = PeakGrowth([&] { manager.SetSkinName("H"); });
    EXPECT_EQ(refusal, c.Refusal ? c.Refusal : "");
    EXPECT_LT(growth, 400 * kMiB);
    EXPECT_EQ(manager.LoadedSkin.Active, c.Refusal == nullptr);
    if (c.Refusal) continue;
    if (manager.GeneralData.size() == 3000) {
      // The head of the chain inherits from its far end.
      const TsGeneralData& head = manager.GeneralData[0];
      EXPECT_EQ(head.Color, 0x123456);
      EXPECT_EQ(head.BorderIndex, MaskIndexExact(&manager, "S2999", "BORDERSMASK"));
      EXPECT_GE(head.BorderIndex, 0);
    } else {
      EXPECT_EQ(manager.GeneralData.size(), 4000u);
    }
  }
  SkinFileNotice = saved;
}

// `count` lines made by line(i), as the text a few KB of packed skin unpack to.
std::string ManyLines(int64_t count, std::string (*line)(int64_t)) {
  std::string text;
  for (int64_t i = 0; i < count; ++i) text += line(i);
  return text;
}

// A text of millions of lines is refused from its size before any of it is held (a packed
// one before it is unpacked); one within the bounds is held in a small multiple of its size.
// Both a packed skin and a skin folder, through the manager.
TEST(HostileSkins, ASkinsTextIsChargedWhatItTakes) {
  const struct {
    const char* What;
    std::string Text;
    const char* Refusal;  // a part of the refusal; nullptr: loads
  } cases[] = {
      {"5 million sections", ManyLines(5'000'000, [](int64_t i) { return "[" + ShortName(i) + "]\r\n"; }), "larger than 4"},
      {"60 000 keys", "[X]\r\nCOLOR=0x123456\r\n" + ManyLines(60'000, [](int64_t i) { return ShortName(i) + "=1\r\n"; }),
       nullptr},
  };
  efir::test::ScratchFolder folder("text");
  auto saved = SkinFileNotice;
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  for (const auto& c : cases) {
    efir::test::writeBytes(folder / "Packed.asz", PackSkin({{"Options.dat", c.Text}}));
    efir::test::WriteSkinFolder(folder / "Folder", {{"Options.dat", c.Text}});
    for (const char* skin : {"Packed", "Folder"}) {
      SCOPED_TRACE(std::string(c.What) + ", " + skin);
      TsSkinManager manager(nullptr);
      manager.SetSkinDirectory(efir::GetCurrentDir() + "\\text");
      refusal.clear();
      const size_t growth = PeakGrowth([&] { manager.SetSkinName(skin); });
      if (c.Refusal)
        EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
      else
        EXPECT_EQ(refusal, "");
      EXPECT_EQ(manager.LoadedSkin.Active, c.Refusal == nullptr);
      // Refused: nothing of the text read; held: the text, its copy and its indexes.
      EXPECT_LT(growth, (c.Refusal ? 0 : 3) * c.Text.size() + 16 * kMiB);
      if (c.Refusal) continue;
      ASSERT_EQ(manager.GeneralData.size(), 1u);
      EXPECT_EQ(manager.GeneralData[0].Color, 0x123456);
    }
  }
  SkinFileNotice = saved;
}

TEST(HostileSkins, UnknownVersionLoadsAndTellsTheUser) {
  std::string notice;
  auto saved = efir::skin::SkinVersionNotice;
  efir::skin::SkinVersionNotice = [&](const std::string& text) { notice = text; };
  efir::test::ScratchFolder folder("future");
  efir::test::writeBytes(folder / "Later.asz", PackSkin({{"Options.dat", "[GLOBALINFO]\r\nVERSION=300.5\r\n"}}));
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(efir::GetCurrentDir() + "\\future");
  manager.SetSkinName("Later");
  efir::skin::SkinVersionNotice = saved;
  EXPECT_TRUE(manager.LoadedSkin.Active);
  EXPECT_EQ(manager.SkinInfo(), "300.5");
  EXPECT_EQ(notice,
            "This version of the skin have not complete support by used skin engine package release.\r\n"
            "Components must be updated up to latest version for using this skin.");
}

// ---------------------------------------------------------------- what a loaded skin holds

// The bytes of the distinct pictures the manager holds: entries that share one count it once.
int64_t HeldPictureBytes(const TsSkinManager& manager) {
  std::set<const TBitmap*> seen;
  int64_t bytes = 0;
  auto count = [&](const TBitmap* picture) {
    if (picture && seen.insert(picture).second)
      bytes += int64_t{picture->Width()} * picture->Height() * (picture->PixelFormat() == pf32bit ? 4 : 3);
  };
  for (const TsMaskData& m : manager.Masks) count(m.Image.get());
  for (const TsPatternData& p : manager.Patterns) count(p.Image ? &p.Image->Bitmap() : nullptr);
  return bytes;
}

// The bytes of the distinct gradient texts and bands the sections hold.
int64_t HeldGradientBytes(const TsSkinManager& manager) {
  std::set<const void*> seen;
  int64_t bytes = 0;
  for (const TsGeneralData& g : manager.GeneralData) {
    for (const TsSharedText* text : {&g.GradientData, &g.HotGradientData})
      if (seen.insert(&text->str()).second) bytes += static_cast<int64_t>(text->str().size());
    for (const TsGradArray* bands : {&g.GradientArray, &g.HotGradientArray})
      if (!bands->empty() && seen.insert(bands->begin()).second)
        bytes += static_cast<int64_t>(bands->size() * sizeof(TsGradBand));
  }
  return bytes;
}

// One section with `keys` keys naming the same picture by `value`.
std::string KeysNaming(int keys, const std::string& value) {
  std::string text = "[MANY]\r\n";
  for (int i = 0; i < keys; ++i) text += "K" + std::to_string(i) + "=" + value + "\r\n";
  return text;
}

// A gradient of `bands` bands in BASE, inherited by `sections` sections.
std::string SharedGradient(int bands, int sections) {
  std::string text = "[BASE]\r\nGRADIENTPERCENT=100\r\nGRADIENTDATA=";
  for (int i = 0; i < bands; ++i) text += "255;65280;1;0;0;";
  text += "\r\n";
  for (int i = 0; i < sections; ++i) text += "[S" + std::to_string(i) + "]\r\nPARENTCLASS=BASE\r\n";
  return text;
}

// A chain from GLOBALINFO and every other section the engine looks up after a load, through
// `count` sections, to one that carries the pictures they ask for.
std::string FixedNamesChain(int count) {
  std::string text;
  const char* heads[] = {"GLOBALINFO", "TABTOP", "SCROLLBTNTOP", "SCROLLSLIDERV", "SCROLLBAR1H", "COMBOBTN"};
  for (const char* head : heads) text += std::string("[") + head + "]\r\nPARENTCLASS=S0\r\n";
  for (int i = 0; i < count; ++i) {
    text += "[S" + std::to_string(i) + "]\r\n";
    if (i + 1 < count) text += "PARENTCLASS=S" + std::to_string(i + 1) + "\r\n";
  }
  text += "BORDERSMASK=^0000,0000,0030,0010,0001,0001,0001,0001,3,0,0,0\r\n"
          "BOXCHECKED=^0000,0000,0030,0010,0001,0001,0001,0001,3,0,0,0\r\n";
  return text;
}

// A small PNG whose header states other sides (its pixels and checksum then disagree).
std::string PngStating(uint32_t width, uint32_t height) {
  std::string png = efir::test::SolidPngBytes(16, 16, 0x10203040u);
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(HostileSkins, WhatASkinHoldsIsBoundedByWhatItDefines) {
  constexpr int kKeys = 40;
  std::string manyPictures = "[MANY]\r\n";
  SkinFiles distinct;
  for (int i = 0; i < 9; ++i) {  // 9 pictures of 64 MiB decoded, from a few KB
    const std::string name = "P" + std::to_string(i) + ".PNG";
    manyPictures += "K" + std::to_string(i) + "=!" + name + "!1!0!1\r\n";
    distinct.push_back({name, efir::test::SolidPngBytes(4096, 4096, 0x10203040u + static_cast<uint32_t>(i))});
  }
  distinct.insert(distinct.begin(), {"Options.dat", manyPictures});
  const struct {
    const char* What;
    SkinFiles Files;
    const char* Refusal;      // nullptr: loads
    int64_t MaxPictureBytes;  // the distinct pictures held
    int64_t MaxGradientBytes;
  } cases[] = {
      {"one PNG named by many keys",
       {{"Options.dat", KeysNaming(kKeys, "!ONE.PNG!1!0!1")}, {"ONE.PNG", efir::test::SolidPngBytes(1024, 1024, 0x80402010u)}},
       nullptr, 1024 * 1024 * 4, 64},
      {"one BMP named as borders and as textures",
       {{"Options.dat", KeysNaming(kKeys, "!ONE.BMP!1!0!0") + KeysNaming(kKeys, "!ONE.BMP!1!0!1").substr(8)},
        {"ONE.BMP", efir::test::BmpBytes(512, 512, 0x336699)}},
       nullptr, 512 * 512 * 3 * 2, 64},
      {"one large JPEG named by many keys",
       {{"Options.dat", KeysNaming(kKeys, "ONE.JPG")}, {"ONE.JPG", efir::test::JpegBytes(512, 512)}},
       nullptr, 512 * 512 * 3, 64},
      {"one small JPEG named by many keys",
       {{"Options.dat", KeysNaming(kKeys, "ONE.JPG")}, {"ONE.JPG", efir::test::JpegBytes(64, 64)}},
       nullptr, 64 * 64 * 3, 64},
      {"pictures decoding past the skin's bound", distinct, "Skin pictures decode to more than 64 MiB", 0, 0},
      // Judged from its header, before its 480 MB are taken; a decode would fail on the data.
      {"a picture whose header states past the bound",
       {{"Options.dat", "[MANY]\r\nK0=!P0.PNG!1!0!1\r\nK1=!P1.PNG!1!0!1\r\n"},
        {"P0.PNG", efir::test::SolidPngBytes(1024, 1024, 0x10203040u)}, {"P1.PNG", PngStating(11000, 11000)}},
       "Skin pictures decode to more than 64 MiB", 0, 0},
      {"one long gradient inherited by many sections", {{"Options.dat", SharedGradient(250, 200)}}, nullptr, 0,
       250 * 16 + 250 * static_cast<int64_t>(sizeof(TsGradBand)) + 64},
  };
  efir::test::ScratchFolder folder("held");
  auto saved = SkinFileNotice;
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::writeBytes(folder / "H.asz", PackSkin(c.Files));
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(efir::GetCurrentDir() + "\\held");
    refusal.clear();
    manager.SetSkinName("H");
    EXPECT_EQ(refusal, c.Refusal ? c.Refusal : "");
    EXPECT_EQ(manager.LoadedSkin.Active, c.Refusal == nullptr);
    if (c.Refusal) continue;
    EXPECT_GT(manager.Masks.size() + manager.Patterns.size() + manager.GeneralData.size(), 0u);
    EXPECT_LE(HeldPictureBytes(manager), c.MaxPictureBytes);
    EXPECT_LE(HeldGradientBytes(manager), c.MaxGradientBytes);
  }
  SkinFileNotice = saved;
}

TEST(HostileSkins, APictureIsDecodedOnceHoweverManyKeysNameIt) {
  const struct {
    const char* What;
    SkinFiles Files;
    int Entries;  // masks and patterns made
  } cases[] = {
      {"PNG", {{"Options.dat", KeysNaming(100, "!ONE.PNG!1!0!1")}, {"ONE.PNG", efir::test::SolidPngBytes(64, 64, 0x80402010u)}}, 100},
      {"BMP in two forms",
       {{"Options.dat", KeysNaming(50, "ONE.BMP") + KeysNaming(50, "!ONE.BMP!1!0!1").substr(8)},
        {"ONE.BMP", efir::test::BmpBytes(30, 30, 0x336699)}},
       100},
      {"JPEG", {{"Options.dat", KeysNaming(100, "ONE.JPG")}, {"ONE.JPG", efir::test::JpegBytes(400, 400)}}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::PackedSkinSource packed(c.Files);
    TSkinSource& source = packed.Source();
    TsSkinManager manager(nullptr);
    efir::skin::ReadSkinMasks(manager, source);
    efir::skin::ReadSkinPatterns(manager, source);
    EXPECT_EQ(static_cast<int>(manager.Masks.size() + manager.Patterns.size()), c.Entries);
    EXPECT_EQ(source.Decoded.Decodes, 1);
  }
}

// The skin's own hue change keeps shared pictures and bands shared, and changes each once.
TEST(HostileSkins, AHueChangeKeepsWhatIsShared) {
  efir::test::ScratchFolder folder("hue");
  const std::string text = "[GLOBALINFO]\r\n" + KeysNaming(20, "!ONE.BMP!1!0!1").substr(8) + SharedGradient(4, 50);
  efir::test::writeBytes(folder / "H.asz",
                         PackSkin({{"Options.dat", text}, {"ONE.BMP", efir::test::BmpBytes(8, 8, 0x0000FF)}}));
  TsSkinManager plain(nullptr), turned(nullptr);
  for (TsSkinManager* manager : {&plain, &turned}) manager->SetSkinDirectory(efir::GetCurrentDir() + "\\hue");
  turned.SetHueOffset(120);
  plain.SetSkinName("H");
  turned.SetSkinName("H");
  ASSERT_EQ(turned.Masks.size(), 20u);
  EXPECT_EQ(HeldPictureBytes(turned), 8 * 8 * 3);
  const TsGeneralData& first = turned.GeneralData[static_cast<size_t>(SectionIndexByName(&turned, "S0"))];
  const TsGeneralData& last = turned.GeneralData[static_cast<size_t>(SectionIndexByName(&turned, "S49"))];
  EXPECT_TRUE(first.GradientArray.SharesWith(last.GradientArray));
  // Turned once, not once per sharer: the same as a single picture and band turned.
  const TsGeneralData& plainFirst = plain.GeneralData[static_cast<size_t>(SectionIndexByName(&plain, "S0"))];
  EXPECT_EQ(first.GradientArray[0].Color1, ChangeColorHue(120, plainFirst.GradientArray[0].Color1));
  const auto* turnedPixel = static_cast<const uint8_t*>(turned.Masks[0].Image->ScanLine(0));
  const auto* plainPixel = static_cast<const uint8_t*>(plain.Masks[0].Image->ScanLine(0));
  const TColor plainColour = RGB(plainPixel[2], plainPixel[1], plainPixel[0]);
  EXPECT_EQ(static_cast<TColor>(RGB(turnedPixel[2], turnedPixel[1], turnedPixel[0])), ChangeColorHue(120, plainColour));
}

// A container is checked whole before memory is taken for its entries, and the look-ups made
// after every load pass over each section a bounded number of times, however long the chains
// from the fixed names.
TEST(HostileSkins, UnpackingAndLookUpsStayInProportion) {
  const std::string zeros = PackedEntry("Z.BMP", std::string(MaxPackedEntrySize, '\0'));
  std::string bomb = "ASzf" + Int32(6) + PackedEntry("Options.dat", "[X]\r\n");
  for (int i = 0; i < 5; ++i) bomb += zeros;
  std::string noise(1000, '\0');
  uint32_t seed = 1;  // bytes that do not compress
  for (char& byte : noise) byte = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  std::string damagedLast = "ASzf" + Int32(3) + PackedEntry("Options.dat", "[X]\r\n") +
                            PackedEntry("A.BMP", std::string(100000, 'a')) + PackedEntry("B.BMP", noise);
  damagedLast.resize(damagedLast.size() - 500);  // in the middle of the last stream
  const std::string good = PackSkin({{"Options.dat", "[X]\r\n"}, {"A.BMP", std::string(1000, 'a')}});
  const struct {
    const char* What;
    std::string Packed;
    const char* Refusal;
    int64_t Taken;  // bytes taken for entries
  } containers[] = {
      {"unpack bomb", bomb, "Packed skin unpacks to more than 96 MiB", 0},
      {"last entry cut short", damagedLast, "Stream read error", 0},
      {"sound container", good, nullptr, 5 + 1000},
  };
  for (const auto& c : containers) {
    SCOPED_TRACE(c.What);
    TacSkinConvertor convertor;
    EXPECT_EQ(efir::test::PackedSkinRefusal(convertor, c.Packed), c.Refusal ? c.Refusal : "");
    EXPECT_EQ(convertor.UnpackedBytesTaken, c.Taken);
  }

  constexpr int kSections = 4000;
  efir::test::ScratchFolder folder("chain");
  efir::test::writeBytes(folder / "H.asz", PackSkin({{"Options.dat", FixedNamesChain(kSections)}}));
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(efir::GetCurrentDir() + "\\chain");
  const int64_t before = LookupEntriesScanned();
  manager.SetSkinName("H");
  const int64_t scanned = LookupEntriesScanned() - before;
  EXPECT_LE(scanned, 20 * static_cast<int64_t>(manager.GeneralData.size() + manager.Masks.size()));
  const int farEnd = MaskIndexExact(&manager, "S3999", "BORDERSMASK");
  ASSERT_GE(farEnd, 0);
  EXPECT_EQ(manager.FixedIndexes.MaskTabTop, farEnd);
  EXPECT_EQ(manager.FixedIndexes.MaskScrollBar1H, farEnd);
  EXPECT_EQ(manager.FixedIndexes.MaskBoxChecked, MaskIndexExact(&manager, "S3999", "BOXCHECKED"));
}

// ---------------------------------------------------------------- pictures judged before decoding

// Each picture is judged at what its decode takes (a bitmap at the depth it is kept in, a
// progressive JPEG with the coefficients its decoder keeps) against the room the skin has
// left, before it is decoded: one that does not fit is never decoded.
TEST(HostileSkins, APictureIsJudgedAtWhatItsDecodeTakes) {
  constexpr int64_t kMiB64 = 1024 * 1024;
  const struct {
    const char* What;
    std::string Value, Name, Bytes;
    int64_t Room;  // left under the skin's bound
    int Decodes;   // 0: refused before its decode
  } cases[] = {
      // 512 KB in the file, 12 MiB decoded, its rows converted a band of about 1 MiB at a
      // time by the system, which copies each band once more: the decode peaks at 14 MiB.
      {"1-bit BMP in too little room", "!ONE.BMP!1!0!1", "ONE.BMP", OneBitBmpBytes(2048, 2048), 4 * kMiB64, 0},
      {"1-bit BMP with room for its picture only", "!ONE.BMP!1!0!1", "ONE.BMP", OneBitBmpBytes(2048, 2048), 13 * kMiB64, 0},
      {"1-bit BMP with room", "!ONE.BMP!1!0!1", "ONE.BMP", OneBitBmpBytes(2048, 2048), 15 * kMiB64, 1},
      // 3 MiB of picture and 3 MiB of coefficients.
      {"progressive JPEG in too little room", "ONE.JPG", "ONE.JPG", efir::test::JpegBytes(1024, 1024, true), 4 * kMiB64, 0},
      {"progressive JPEG with room", "ONE.JPG", "ONE.JPG", efir::test::JpegBytes(1024, 1024, true), 7 * kMiB64, 1},
      {"baseline JPEG", "ONE.JPG", "ONE.JPG", efir::test::JpegBytes(1024, 1024), 4 * kMiB64, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::PackedSkinSource packed({{"Options.dat", "[S]\r\nK=" + c.Value + "\r\n"}, {c.Name, c.Bytes}});
    TSkinSource& source = packed.Source();
    source.Decoded.PictureBytes = MaxSkinPictureBytes - c.Room;
    TsSkinManager manager(nullptr);
    std::string refusal;
    try {
      efir::skin::ReadSkinMasks(manager, source);
      efir::skin::ReadSkinPatterns(manager, source);
    } catch (const Exception& e) {
      refusal = e.Message();
    }
    EXPECT_EQ(source.Decoded.Decodes, c.Decodes);
    EXPECT_EQ(refusal, c.Decodes ? "" : "Skin pictures decode to more than 64 MiB");
  }
}

// `count` pictures of these bytes named P0.EXT, P1.EXT, ... by the values `before` + name +
// `after` of one section, with the text first.
SkinFiles NamedPictures(int count, const std::string& ext, const std::string& bytes, const std::string& before = "",
                        const std::string& after = "") {
  SkinFiles files = {{"Options.dat", "[S]\r\n"}};
  for (int i = 0; i < count; ++i) {
    const std::string name = "P" + std::to_string(i) + ext;
    files[0].second += "K" + std::to_string(i) + "=" + before + name + after + "\r\n";
    files.push_back({name, bytes});
  }
  return files;
}

// A skin's pictures are judged together from their headers before any of them is decoded:
// pictures that cannot all be held (nine 4096 x 4096 backgrounds in a few KB of skin) refuse
// the skin at once, in the memory of its files, and the stored skin takes its place with one
// notice; pictures that fit load, each named picture counted once however many keys name it.
TEST(HostileSkins, ASkinsPicturesAreJudgedTogetherBeforeAnyIsDecoded) {
  using efir::test::JpegBytes;
  const std::string large = JpegBytes(4096, 4096), progressive = JpegBytes(4096, 4096, true);
  const std::string png2048 = efir::test::SolidPngBytes(2048, 2048, 0x10203040u);
  SkinFiles masterAndPattern = {{"Options.dat", "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.PNG\r\n[S]\r\nK=A.JPG\r\n"},
                                {"MASTER.PNG", efir::test::SolidPngBytes(4096, 4096, 0x10203040u)},
                                {"A.JPG", JpegBytes(1024, 1024)}};
  SkinFiles fits = NamedPictures(3, ".JPG", JpegBytes(1024, 1024));
  fits[0].second = "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.PNG\r\n" + fits[0].second +
                   "M0=!M.PNG!3!1!0\r\nM1=!B.BMP!3!1!0\r\nM2=W.BMP\r\n";
  for (int i = 0; i < 40; ++i) fits[0].second += "J" + std::to_string(i) + "=P0.JPG\r\n";
  fits.insert(fits.end(), {{"MASTER.PNG", efir::test::SolidPngBytes(2048, 2048, 0x10203040u)},
                           {"M.PNG", efir::test::SolidPngBytes(600, 200, 0x10203040u)},
                           {"B.BMP", efir::test::BmpBytes(300, 200, 0x336699)},
                           {"W.BMP", OneBitBmpBytes(1024, 1024)}});
  const struct {
    const char* What;
    SkinFiles Files;
    bool Loads;
    size_t Masks, Patterns;  // of a skin that loads
  } cases[] = {
      {"nine 4096 x 4096 JPEG patterns", NamedPictures(9, ".JPG", large), false},
      {"nine progressive ones", NamedPictures(9, ".JPG", progressive), false},
      {"nine 2048 x 2048 PNG parts", NamedPictures(9, ".PNG", png2048, "!", "!3!1!0"), false},
      {"nine 1-bit 2048 x 2048 BMPs named whole", NamedPictures(9, ".BMP", OneBitBmpBytes(2048, 2048)), false},
      {"a 4096 x 4096 master bitmap and a pattern", masterAndPattern, false},
      {"one 4096 x 4096 pattern named by 40 keys", {{"Options.dat", KeysNaming(40, "ONE.JPG")}, {"ONE.JPG", large}}, true, 0, 40},
      {"a master bitmap, parts and patterns that fit", fits, true, 3, 43},
  };
  efir::test::ScratchFolder folder("together");
  auto saved = SkinFileNotice;
  std::vector<std::string> notices;
  SkinFileNotice = [&](const std::string&, const Exception& e) { notices.push_back(e.Message()); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::writeBytes(folder / "H.asz", PackSkin(c.Files));
    TsSkinManager manager(nullptr);
    AddEmbeddedSkin(manager.InternalSkins(), "EfirNight");
    manager.SetSkinDirectory(efir::GetCurrentDir() + "\\together");
    notices.clear();
    const int64_t jpegDecodes = efir::JpegDecompressionsStarted();
    const size_t growth = PeakGrowth([&] { manager.SetSkinName("H"); });
    EXPECT_TRUE(manager.LoadedSkin.Active);
    if (!c.Loads) {
      EXPECT_EQ(notices, std::vector<std::string>{"Skin pictures decode to more than 64 MiB"});
      EXPECT_EQ(manager.SkinName(), "EfirNight") << "the stored skin took its place";
      EXPECT_EQ(efir::JpegDecompressionsStarted(), jpegDecodes) << "no picture decoded";
      EXPECT_LT(growth, 24 * kMiB);
      continue;
    }
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(manager.SkinName(), "H");
    EXPECT_EQ(manager.Masks.size(), c.Masks);
    EXPECT_EQ(manager.Patterns.size(), c.Patterns);
  }
  SkinFileNotice = saved;
}

// Gives the file this size without writing its bytes (zeros, on a sparse file).
void SetFileSize(const std::string& path, int64_t size) {
  efir::test::writeBytes(path, "");
  TFileStream file(path, TFileStream::fmOpenReadWrite);
  file.SetSize(size);
}

// A skin file of a gigabyte is refused from its size, without reading it, and the stored skin
// takes its place with one notice: the packed file, the folder's text, a picture it names.
TEST(HostileSkins, AFileLargerThanAnySkinsIsNotRead) {
  constexpr int64_t kGiB = int64_t{1} << 30;
  efir::test::ScratchFolder folder("large");
  const std::string directory = efir::GetCurrentDir() + "\\large";
  efir::test::WriteSkinFolder(folder / "Text", {});
  SetFileSize(folder / "Text\\Options.dat", kGiB);
  efir::test::WriteSkinFolder(folder / "Picture", {{"Options.dat", "[S]\r\nK=!BIG.BMP!1!0!1\r\n"}});
  SetFileSize(folder / "Picture\\BIG.BMP", kGiB);
  SetFileSize(folder / "Packed.asz", kGiB);
  auto saved = SkinFileNotice;
  std::vector<std::string> notices;
  SkinFileNotice = [&](const std::string& path, const Exception& e) { notices.push_back(path + ": " + e.Message()); };
  for (const char* skin : {"Text", "Picture", "Packed"}) {
    SCOPED_TRACE(skin);
    notices.clear();
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(directory);
    const size_t growth = PeakGrowth([&] { manager.SetSkinName(skin); });
    ASSERT_EQ(notices.size(), 1u);
    // A text is held to what a skin's text may be, a picture or a packed file to a file's size.
    const char* limit = std::string(skin) == "Text" ? "is larger than 4194304 bytes" : "is larger than 67108864 bytes";
    EXPECT_NE(notices[0].find(limit), std::string::npos) << notices[0];
    EXPECT_FALSE(manager.LoadedSkin.Active);
    EXPECT_LT(growth, 64 * kMiB);
  }
  SkinFileNotice = saved;
}

// Pictures forged to pass a reader's checks and take the memory or time behind them: each
// skin, packed or in a folder, is refused in little memory and the stored skin takes its place.
// A decode's peak counts against the budget, not only the picture it keeps: three 1-bit
// 8192 x 8192 BMPs of 8 MB would decode to 192 MiB each. Frames stating thousands of pixels a
// side are refused for the memory they state before a decoder meets their damage.
TEST(HostileSkins, ForgedPicturesAreRefusedWithinTheSkinsBudget) {
  using namespace efir::test;
  const std::string arithmetic = WithHiddenFrame(JpegBytes(8192, 8192, true, true), kZeroAfterStart);
  const std::string shortHuffman = WithHiddenFrame(WithStatedSides(JpegBytes(16, 8, true), 8192, 8192), kEmptyApp0);
  const std::string repeatedScans = WithRepeatedLastScan(JpegBytes(256, 256, true), 1000);
  const struct {
    const char* What;
    SkinFiles Files;
    const char* Refusal;
    size_t MostGrowth;
  } cases[] = {
      {"an arithmetic JPEG behind a stray zero", {{"Options.dat", "[S]\r\nK=ONE.JPG\r\n"}, {"ONE.JPG", arithmetic}},
       "Skin pictures decode to more than 64 MiB", 32 * kMiB},
      {"three of them", {{"Options.dat", "[S]\r\nK0=A.JPG\r\nK1=B.JPG\r\nK2=C.JPG\r\n"},
                         {"A.JPG", arithmetic}, {"B.JPG", arithmetic}, {"C.JPG", arithmetic}},
       "Skin pictures decode to more than 64 MiB", 32 * kMiB},
      {"a short Huffman JPEG behind an empty segment", {{"Options.dat", "[S]\r\nK=ONE.JPG\r\n"}, {"ONE.JPG", shortHuffman}},
       "Skin pictures decode to more than 64 MiB", 32 * kMiB},
      {"a JPEG of a scan repeated", {{"Options.dat", "[S]\r\nK=ONE.JPG\r\n"}, {"ONE.JPG", repeatedScans}},
       "Invalid JPEG data: the file is truncated or damaged", 32 * kMiB},
      {"three 1-bit BMPs", {{"Options.dat", "[S]\r\nK0=!A.BMP!1!0!1\r\nK1=!B.BMP!1!0!1\r\nK2=!C.BMP!1!0!1\r\n"},
                            {"A.BMP", OneBitBmpBytes(8192, 8192)}, {"B.BMP", OneBitBmpBytes(8192, 8192)}, {"C.BMP", OneBitBmpBytes(8192, 8192)}},
       "Skin pictures decode to more than 64 MiB", 32 * kMiB},
  };
  efir::test::ScratchFolder folder("forged");
  const std::string directory = efir::GetCurrentDir() + "\\forged";
  auto saved = SkinFileNotice;
  std::string refusal;
  SkinFileNotice = [&](const std::string&, const Exception& e) { refusal = e.Message(); };
  for (const auto& c : cases) {
    for (bool packed : {true, false}) {
      SCOPED_TRACE(std::string(c.What) + (packed ? ", packed" : ", in a folder"));
      if (packed)
        efir::test::writeBytes(folder / "P.asz", PackSkin(c.Files));
      else
        WriteSkinFolder(folder / "F", c.Files);
      TsSkinManager manager(nullptr);
      manager.SetSkinDirectory(directory);
      refusal.clear();
      const size_t growth = PeakGrowth([&] { manager.SetSkinName(packed ? "P" : "F"); });
      EXPECT_EQ(refusal, c.Refusal);
      EXPECT_FALSE(manager.LoadedSkin.Active);
      EXPECT_LT(growth, c.MostGrowth);
    }
  }
  SkinFileNotice = saved;
}

// Run-length coded pictures read in a skin as in any picture, packed or in a folder: the skin
// loads with their pixels.
TEST(HostileSkins, RunLengthCodedPicturesLoad) {
  // 8 x 2, bottom row red, top row blue: 8 bits and 4.
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x0000FF};
  const std::string rle8 = efir::test::RunLengthBmpBytes(8, 2, 8, palette, {8, 1, 0, 0, 8, 2, 0, 1});
  const std::string rle4 = efir::test::RunLengthBmpBytes(8, 2, 4, palette, {8, 0x11, 0, 0, 8, 0x22, 0, 1});
  efir::test::ScratchFolder folder("runs");
  const std::string directory = efir::GetCurrentDir() + "\\runs";
  for (const std::string& picture : {rle8, rle4}) {
    const SkinFiles files = {{"Options.dat", "[S]\r\nK=!ONE.BMP!1!0!1\r\n"}, {"ONE.BMP", picture}};
    for (bool packed : {true, false}) {
      SCOPED_TRACE(std::string(&picture == &rle8 ? "8 bits" : "4 bits") + (packed ? ", packed" : ", in a folder"));
      if (packed)
        efir::test::writeBytes(folder / "P.asz", PackSkin(files));
      else
        efir::test::WriteSkinFolder(folder / "F", files);
      TsSkinManager manager(nullptr);
      manager.SetSkinDirectory(directory);
      manager.SetSkinName(packed ? "P" : "F");
      EXPECT_TRUE(manager.LoadedSkin.Active);
      const int mask = MaskIndexExact(&manager, "S", "K");
      ASSERT_GE(mask, 0);
      const TBitmap& image = *manager.Masks[static_cast<size_t>(mask)].Image;
      ASSERT_EQ(image.Width(), 8);
      const auto* top = static_cast<const uint8_t*>(image.ScanLine(0));
      const auto* bottom = static_cast<const uint8_t*>(image.ScanLine(1));
      EXPECT_EQ(RGB(top[2], top[1], top[0]), RGB(0, 0, 255));
      EXPECT_EQ(RGB(bottom[2], bottom[1], bottom[0]), RGB(255, 0, 0));
    }
  }
}

// ---------------------------------------------------------------- what a skin may hold

// Skins whose text holds more than a real skin ever does (sections, keys, image entries, the
// length of a line, the text's size), made to cost time or memory in proportion to it: each
// is refused before that is spent, and the program's built-in skin of that name takes its
// place with one notice; a skin just within the bounds loads. Each a few KB packed, installed
// in the skin folder under the built-in skin's name as a user would.
TEST(HostileSkins, ASkinPastWhatARealSkinHoldsIsRefusedForTheBuiltInOne) {
  const std::string bmp = efir::test::BmpBytes(30, 20, 0x336699);
  const struct {
    const char* What;
    SkinFiles Files;
    const char* Refusal;  // nullptr: loads
  } cases[] = {
      {"a mask value of 5 MB of words", {{"Options.dat", "[S]\r\nK=!A.BMP" + Repeated("!1", 2'500'000) + "\r\n"}, {"A.BMP", bmp}},
       "Skin text is larger than 4 MiB"},
      {"a mask value past the longest line", {{"Options.dat", "[S]\r\nK=!A.BMP" + Repeated("!1", 3000) + "\r\n"}, {"A.BMP", bmp}},
       "Skin text has a line longer than 4096 bytes"},
      // Words past the eight a mask reads are not read: these are no numbers.
      {"a mask value of many words within the longest line",
       {{"Options.dat", "[S]\r\nK=!A.BMP!3!1!0!2!2!2!2" + Repeated("!x", 1900) + "\r\n"}, {"A.BMP", bmp}}, nullptr},
      {"a 5 MB gradient inherited by 3000 sections",
       {{"Options.dat", "[BASE]\r\nGRADIENTDATA=" + Repeated("255;65280;1;0;0;", 330'000) + "\r\n" +
                            ManyLines(3000, [](int64_t i) { return "[S" + std::to_string(i) + "]\r\nPARENTCLASS=BASE\r\n"; })}},
       "Skin text is larger than 4 MiB"},
      {"a gradient past the longest line", {{"Options.dat", "[S]\r\nGRADIENTDATA=" + Repeated("255;65280;1;0;0;", 300) + "\r\n"}},
       "Skin text has a line longer than 4096 bytes"},
      {"a 4 KB gradient inherited by 3000 sections", {{"Options.dat", SharedGradient(250, 3000)}}, nullptr},
      {"8192 sections of one hash", {{"Options.dat", efir::test::SectionsOfOneHash(13)}}, "Skin text has more than 4096 sections"},
      {"4096 sections of one hash", {{"Options.dat", efir::test::SectionsOfOneHash(12)}}, nullptr},
      {"5 MB of empty keys", {{"Options.dat", "[S]\r\n" + Repeated("=\r\n", 1'700'000)}}, "Skin text is larger than 4 MiB"},
      {"70 000 empty keys", {{"Options.dat", "[S]\r\n" + Repeated("=\r\n", 70'000)}}, "Skin text has more than 65536 keys"},
      {"4097 mask lines for one picture",
       {{"Options.dat", "[S]\r\n" + ManyLines(4097, [](int64_t i) { return "K" + std::to_string(i) + "=!A.BMP!1!0!1\r\n"; })},
        {"A.BMP", bmp}},
       "Skin has more than 4096 image entries"},
      {"5000 distinct sections", {{"Options.dat", ManySections(5000, false)}}, "Skin text has more than 4096 sections"},
  };
  efir::test::ScratchFolder folder("bounds");
  auto saved = SkinFileNotice;
  std::vector<std::string> notices;
  SkinFileNotice = [&](const std::string&, const Exception& e) { notices.push_back(e.Message()); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    efir::test::writeBytes(folder / "EfirNight.asz", PackSkin(c.Files));
    TsSkinManager manager(nullptr);
    AddEmbeddedSkin(manager.InternalSkins(), "EfirNight");
    manager.SetSkinDirectory(efir::GetCurrentDir() + "\\bounds");
    notices.clear();
    const size_t growth = PeakGrowth([&] { manager.SetSkinName("EfirNight"); });
    EXPECT_EQ(notices, c.Refusal ? std::vector<std::string>{c.Refusal} : std::vector<std::string>{});
    EXPECT_TRUE(manager.LoadedSkin.Active);
    EXPECT_EQ(manager.LoadedSkin.SkinPath.empty(), c.Refusal != nullptr) << "the built-in skin when refused";
    EXPECT_LT(growth, 64 * kMiB);
    if (c.Refusal) continue;
    const std::string what = c.What;
    if (what == "a mask value of many words within the longest line") {
      const int mask = MaskIndexExact(&manager, "S", "K");
      ASSERT_GE(mask, 0);
      EXPECT_EQ(manager.Masks[static_cast<size_t>(mask)].WL, 2);
      EXPECT_EQ(manager.Masks[static_cast<size_t>(mask)].WB, 2);
    } else if (what == "a 4 KB gradient inherited by 3000 sections") {
      ASSERT_EQ(manager.GeneralData.size(), 3001u);
      EXPECT_EQ(manager.GeneralData.back().GradientArray.size(), 250u);
      EXPECT_TRUE(manager.GeneralData.back().GradientArray.SharesWith(manager.GeneralData.front().GradientArray));
    } else {
      // Each section found by its own name among names of one hash, and its parent too.
      ASSERT_EQ(manager.GeneralData.size(), 4096u);
      for (size_t i = 0; i < manager.GeneralData.size(); i += 97) {
        const TsGeneralData& g = manager.GeneralData[i];
        EXPECT_EQ(SectionIndexByName(&manager, g.SectionName), static_cast<int>(i));
        EXPECT_EQ(g.Color, static_cast<TColor>(i & ~size_t{1}));
      }
    }
  }
  SkinFileNotice = saved;
}

}  // namespace
