/*
 * Tests reading the packed skin container with TacSkinConvertor::ReadPackedSkin and
 * OpenPackedSkinFile. As the tests build it, the container holds the "ASzf" magic and a 32-bit
 * entry count. Each entry then has a name length, the name, the unpacked size and a zlib stream.
 * The entry named Options.dat, in any letter case, becomes OptionsData. Every other entry becomes
 * an image item, marked as a bitmap by its .bmp extension in any case. Damaged containers throw
 * Exception, with no items or text kept and the lent stream left in place, and entry names longer
 * than 260 bytes are refused before their bytes are read.
 */
#include "skin/engine/data/skin_pack.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/exceptions.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace {

using efir::test::Int32;
using efir::test::PackedEntry;
using efir::test::PackSkin;

// Copies the stream's whole memory into a string for comparison.
std::string Text(TMemoryStream& s) { return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size())); }

// A memory stream holding exactly these bytes.
TMemoryStream StreamOf(const std::string& bytes) {
  TMemoryStream s;
  s.WriteBuffer(bytes.data(), bytes.size());
  return s;
}

TEST(PackedSkin, EntriesComeBackAsPacked) {
  // Small entries back to back (each stream ends inside the next one's bytes), an empty one,
  // and names that only look like the text entry.
  TMemoryStream data = StreamOf(PackSkin({{"A.bmp", "first"},
                                          {"options.DAT", "[GLOBALINFO]\r\n"},
                                          {"Options.dat.old", "not the text"},
                                          {"B.PNG", ""},
                                          {"C.Bmp", std::string(70000, 'x')}}));
  TacSkinConvertor skin;
  skin.PackedData = &data;
  skin.ReadPackedSkin();

  // Five entries, of which one is the text, leave four image items.
  EXPECT_EQ(skin.ImageCount, 4);
  ASSERT_TRUE(skin.OptionsData);
  EXPECT_EQ(Text(*skin.OptionsData), "[GLOBALINFO]\r\n");
  struct Expected {
    const char* Name;
    bool IsBitmap;
    std::string Bytes;
  };
  // Entries keep their order. A.bmp and C.Bmp are bitmaps whatever the case of the extension;
  // B.PNG is not.
  const Expected expected[] = {{"A.bmp", true, "first"},
                               {"Options.dat.old", false, "not the text"},
                               {"B.PNG", false, ""},
                               {"C.Bmp", true, std::string(70000, 'x')}};
  ASSERT_EQ(skin.ImageItems.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(skin.ImageItems[i].Name, expected[i].Name);
    EXPECT_EQ(skin.ImageItems[i].IsBitmap, expected[i].IsBitmap);
    EXPECT_EQ(Text(*skin.ImageItems[i].Data), expected[i].Bytes);
  }
  EXPECT_EQ(skin.PackedData, &data);  // a lent source stays the lender's
}

// A missing file leaves the given object as it was. An existing file fills an empty pointer with a
// new object, whose lent data is then released.
TEST(PackedSkin, FileIsReadOnlyWhenItExists) {
  efir::test::ScratchFolder folder("packed_file");
  auto skin = std::make_unique<TacSkinConvertor>();
  TacSkinConvertor* before = skin.get();
  OpenPackedSkinFile(folder / "missing.asz", skin, true);
  EXPECT_EQ(skin.get(), before);
  EXPECT_FALSE(skin->OptionsData);

  efir::test::writeBytes(folder / "s.asz", PackSkin({{"Options.dat", "text"}}));
  std::unique_ptr<TacSkinConvertor> none;
  OpenPackedSkinFile(folder / "s.asz", none, true);
  ASSERT_TRUE(none);
  EXPECT_EQ(Text(*none->OptionsData), "text");
  EXPECT_EQ(none->ImageCount, 0);
  EXPECT_TRUE(none->ImageItems.empty());
  EXPECT_EQ(none->PackedData, nullptr);  // the file's bytes are dropped
}

TEST(PackedSkin, DamagedContainersAreRefusedAndLeaveNothing) {
  const std::string good = PackSkin({{"Options.dat", "[X]\r\n"}, {"P.BMP", "picture"}});
  std::string stream = PackedEntry("P.BMP", "picture");
  // Skips the 4-byte name length, the 5-byte name "P.BMP" and the 4-byte size, leaving only the
  // zlib bytes.
  std::string zlibBytes = stream.substr(4 + 5 + 4);
  std::string corrupt = zlibBytes;
  // Flips bits in one byte inside the zlib stream.
  corrupt[3] = static_cast<char>(corrupt[3] ^ 0x55);
  const struct {
    const char* What;
    std::string Bytes;
  } cases[] = {
      {"empty", ""},
      {"wrong magic", "PK\3\4" + good.substr(4)},
      {"magic only", "ASzf"},
      {"short count", "ASzf\1\0"},
      {"negative count", "ASzf" + Int32(-1)},
      {"more entries than present", "ASzf" + Int32(3) + good.substr(8)},
      {"name longer than the data", "ASzf" + Int32(1) + Int32(1000) + "P.BMP"},
      {"negative name length", "ASzf" + Int32(1) + Int32(-5)},
      {"negative size", "ASzf" + Int32(1) + Int32(5) + "P.BMP" + Int32(-1) + zlibBytes},
      {"size beyond the limit", "ASzf" + Int32(1) + Int32(5) + "P.BMP" + Int32(MaxPackedEntrySize + 1) + zlibBytes},
      {"stream shorter than its size", "ASzf" + Int32(1) + Int32(5) + "P.BMP" + Int32(8) + zlibBytes},
      {"stream longer than its size", "ASzf" + Int32(1) + Int32(5) + "P.BMP" + Int32(3) + zlibBytes},
      {"corrupt stream", "ASzf" + Int32(1) + Int32(5) + "P.BMP" + Int32(7) + corrupt},
      {"cut in the stream", good.substr(0, good.size() - 6)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryStream data = StreamOf(c.Bytes);
    TacSkinConvertor skin;
    skin.PackedData = &data;
    EXPECT_THROW(skin.ReadPackedSkin(), Exception);
    EXPECT_TRUE(skin.ImageItems.empty());
    EXPECT_FALSE(skin.OptionsData);
    EXPECT_EQ(skin.PackedData, &data);
  }
}

// An entry's name is a file's name: one of MAX_PATH bytes loads; a longer one refuses the
// container where the name would be taken, before its bytes are, so that hundreds of 64 KB
// names cost neither their memory nor a walk through them.
TEST(PackedSkin, EntryNamesAreBoundedAsFileNames) {
  // Cases at and over the 260-byte bound, including 900 names of 64 KB, about 59 MB in all. Each
  // read must grow memory by less than 2 MiB.
  const std::string refusal = "Packed skin has an entry name longer than 260 bytes";
  const struct {
    const char* What;
    int32_t Length;
    int Entries;
    const char* Refusal;
  } cases[] = {{"a name of 260 bytes", 260, 2, ""},
               {"a name of 261 bytes", 261, 2, refusal.c_str()},
               {"900 names of 64 KB", 65536, 900, refusal.c_str()},
               {"a name stating 2 GiB", 0x7FFFFFFF, 1, refusal.c_str()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The count includes the leading Options.dat entry, so a case of N names states N + 1 entries.
    const std::string head = "ASzf" + Int32(c.Entries + 1) + PackedEntry("Options.dat", "[S]\r\n");
    // Lengths of 1 MiB and more get only a length field and one byte, not a whole entry.
    const bool whole = c.Length < (1 << 20);
    const std::string entry =
        whole ? PackedEntry(std::string(static_cast<size_t>(c.Length) - 4, 'N') + ".BMP", "picture") : Int32(c.Length) + "N";
    // Made in place, so that no copy of it raises the peak the read is measured against.
    TMemoryStream data;
    data.SetSize(static_cast<int64_t>(head.size() + entry.size() * static_cast<size_t>(c.Entries)));
    auto* at = reinterpret_cast<char*>(data.Memory());
    at = std::copy(head.begin(), head.end(), at);
    for (int i = 0; i < c.Entries; ++i) at = std::copy(entry.begin(), entry.end(), at);
    TacSkinConvertor skin;
    skin.PackedData = &data;
    std::string message;
    const size_t growth = efir::test::PeakGrowth([&] {
      try {
        skin.ReadPackedSkin();
      } catch (const Exception& e) {
        message = e.Message();
      }
    });
    EXPECT_EQ(message, c.Refusal);
    // A refused container keeps no items; an accepted one keeps its N name entries, with
    // Options.dat not counted among them.
    EXPECT_EQ(skin.ImageItems.size(), *c.Refusal ? 0u : static_cast<size_t>(c.Entries));
    EXPECT_LT(growth, 2 * efir::test::kMiB) << "the names were taken";
  }
}

// Bytes without the magic are refused with a message that names the container.
TEST(PackedSkin, WrongMagicNamesTheProblem) {
  TacSkinConvertor skin;
  EXPECT_EQ(efir::test::PackedSkinRefusal(skin, "GIF89a"), "Loaded data is not a packed skin file");
}

}  // namespace
