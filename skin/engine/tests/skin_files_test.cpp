// A skin's files as the file system knows them: a picture named in many spellings is one
// file opened once, a name that cannot name a file is a missing picture, a container of many
// empty entries costs what its bytes are, and managers reading one skin share its decoded
// pictures by what their bytes are, without one recolouring another's.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/folder_listings.h"
#include "skin/engine/manager/picture_names.h"
#include "skin/engine/manager/picture_reading.h"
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
// The skin's notices are heard here while this lives, in place of the program's: the last
// one's text is kept.
class HeardNotice {
 public:
  HeardNotice() : saved_(SkinFileNotice) {
    SkinFileNotice = [this](const std::string&, const Exception& e) { text = e.Message(); };
  }
  ~HeardNotice() { SkinFileNotice = saved_; }
  HeardNotice(const HeardNotice&) = delete;
  HeardNotice& operator=(const HeardNotice&) = delete;

  std::string text;

 private:
  decltype(SkinFileNotice) saved_;
};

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
  std::unique_ptr<TsSkinManager> Read(int hue = 0, int saturation = 0) const {
    auto manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(efir::GetCurrentDir() + "\\" + name_);
    manager->SetHueOffset(hue);
    manager->SetSaturation(saturation);
    manager->SetSkinName("S");
    return manager;
  }
  std::string Path(const std::string& file) const { return folder_ / ("S\\" + file); }

 private:
  std::string name_;
  efir::test::ScratchFolder folder_;
  bool packed_;
};

// Every spelling of one file names the same picture: letter case (Latin, and Cyrillic with
// its Ё, which only the file system folds), ".\", a step into a folder and back, forward
// slashes, trailing dots and blanks. Each file is opened once, judged and decoded once, and
// every entry shows its own file's picture.
TEST(SkinFiles, APictureNamedInManySpellingsIsOneFile) {
  const struct {
    const char* Value;
    TColor Colour;  // of the file it names
  } spellings[] = {{"!ONE.BMP!1!0!1", 0x336699},
                   {"!one.BMP!1!0!1", 0x336699},
                   {"!.\\ONE.BMP!1!0!1", 0x336699},
                   {"!X\\..\\ONE.BMP!1!0!1", 0x336699},
                   {"!./x/../.\\One.BMP!1!0!1", 0x336699},
                   {"!.\\.\\.\\oNe.BMP!1!0!1", 0x336699},
                   {"!ONE.BMP.!1!0!1", 0x336699},
                   {"!one.BMP. . ..!1!0!1", 0x336699},
                   {"!X.\\..\\ONE.BMP!1!0!1", 0x336699},
                   {"ONE.BMP", 0x336699},
                   {".\\one.bmp", 0x336699},
                   {"Y/../ONE.BMP", 0x336699},
                   {"!\xD4\xCE\xCD\xA8.BMP!1!0!1", 0x996633},    // ФОНЁ
                   {"!\xF4\xEE\xED\xB8.BMP!1!0!1", 0x996633},    // фонё
                   {"!\xD4\xEE\xCD\xB8.BMP .!1!0!1", 0x996633}};  // ФоНё, then a blank and a dot
  std::vector<std::string> values;
  for (const auto& s : spellings) values.push_back(s.Value);
  SkinOnDisk skin("spellings", {{"Options.dat", KeysOfValues(values)}, {"ONE.BMP", efir::test::BmpBytes(8, 8, 0x336699)},
                                {"\xD4\xCE\xCD\xA8.BMP", efir::test::BmpBytes(8, 8, 0x996633)}},
                  false);
  const int64_t decodes = efir::skin::SkinPictureDecodes();
  const int64_t opens = efir::skin::SkinFileOpens();
  auto manager = skin.Read();
  EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 2) << "ONE.BMP and the Cyrillic file, each once";
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 2) << "each file opened once, however many spellings name it";
  ASSERT_EQ(manager->Masks.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(FirstPixel(*manager, ("K" + std::to_string(i)).c_str()), spellings[i].Colour);
  }
}

// A name that cannot name a file of the skin, one of the system's devices in any letter case
// with or without an extension or a colon after it, or a folder, is a missing picture: skipped without a word,
// without asking the disk, and the rest of the skin loads.
TEST(SkinFiles, ANameThatCannotNameAFileIsAMissingPicture) {
  const std::vector<std::string> values = {"!CON.BMP!1!0!1", "!con.bmp!1!0!1", "AUX.BMP",        "!Nul .BMP!1!0!1",
                                           "!COM1.PNG!1!0!1", "!lpt9.bmp!1!0!1", "PRN.BMP",        "!X\\CON\\A.BMP!1!0!1",
                                           "!.BMP\\..!1!0!1", "!A.BMP\\. . .!1!0!1",   "!COM1:!1!0!1",
                                           "!nul:.bmp!1!0!1", "!Con :x.BMP!1!0!1",     "!REAL.BMP!1!0!1"};
  SkinOnDisk skin("devices", {{"Options.dat", KeysOfValues(values)}, {"REAL.BMP", efir::test::BmpBytes(4, 4, 0x123456)}}, false);
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens();
  auto manager = skin.Read();
  EXPECT_EQ(notice.text, "");
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 1) << "REAL.BMP alone";
  EXPECT_EQ(manager->SkinName(), "S");
  ASSERT_EQ(manager->Masks.size(), 1u);
  EXPECT_EQ(manager->Masks[0].PropertyName, "K" + std::to_string(values.size() - 1));
  EXPECT_EQ(FirstPixel(*manager, manager->Masks[0].PropertyName.c_str()), static_cast<TColor>(0x123456));
}

// A name with ":" is a path of its own only as a local drive's full path; any other is taken
// from the skin's folder as the system takes it, one that climbs out of it too (skins of one
// folder share pictures so), however far it climbs: never past the root of its drive. A name
// that can name no file of the skin (a share's or the system's namespace, a drive's current
// folder, a file's stream) is a missing picture, skipped without a word and without opening
// anything, though each of these would find a file. A climb to a file the disk lacks is
// missing too.
TEST(SkinFiles, ANameIsTakenFromTheSkinsFolderAsTheSystemTakesIt) {
  efir::test::ScratchFolder outside("outside");
  const std::string out = efir::GetCurrentDir() + "\\outside\\OUT.BMP";
  efir::test::writeBytes(out, efir::test::BmpBytes(4, 4, 0x654321));
  std::string toRoot;  // more steps back than the folders above the skin's
  for (int i = 0; i < 40; ++i) toRoot += "..\\";
  const TColor real = 0x123456, outColour = 0x654321, missing = -1;
  const struct {
    std::string Value;
    TColor Colour;
  } names[] = {{"!REAL.BMP!1!0!1", real},
               {"!..\\S\\REAL.BMP!1!0!1", real},
               {"!\\REAL.BMP!1!0!1", real},  // in the skin's folder, as the system reads it there
               {"!" + out + "!1!0!1", outColour},
               {"!..\\..\\outside\\OUT.BMP!1!0!1", outColour},
               {"!X\\..\\..\\..\\Outside\\out.BMP!1!0!1", outColour},
               {"!../.././outside/OUT.BMP. !1!0!1", outColour},
               {"!" + toRoot + out.substr(3) + "!1!0!1", outColour},  // down again from the drive's root
               {"!..\\..\\outside\\NONE.BMP!1!0!1", missing},
               {"!..\\..\\outside\\CON.BMP!1!0!1", missing},
               {"!\\\\?\\" + out + "!1!0!1", missing},
               {"!\\\\.\\" + out + "!1!0!1", missing},
               {"!//?/" + out + "!1!0!1", missing},
               {"!\\\\HOST\\SHARE\\C:\\OUT.BMP!1!0!1", missing},
               {"!" + out.substr(0, 2) + "outside\\OUT.BMP!1!0!1", missing},  // the drive's current folder
               {"!REAL.BMP::$DATA!1!0!1", missing},
               {"!\\REAL.BMP:X!1!0!1", missing},
               {"!..\\..\\outside\\OUT.BMP:X!1!0!1", missing},
               {"!\\\\HOST\\SHARE\\REAL.BMP!1!0!1", missing}};  // no colon: a folder HOST in the skin's
  std::vector<std::string> values;
  for (const auto& n : names) values.push_back(n.Value);
  SkinOnDisk skin("names", {{"Options.dat", KeysOfValues(values)}, {"REAL.BMP", efir::test::BmpBytes(4, 4, real)}}, false);
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens();
  auto manager = skin.Read();
  EXPECT_EQ(notice.text, "");
  // HOST\SHARE would be a folder of the skin's, which the skin's folder does not hold: asked
  // nothing; the folder outside is listed, and NONE.BMP is not in it.
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 2) << "REAL.BMP and OUT.BMP, each once";
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(FirstPixel(*manager, ("K" + std::to_string(i)).c_str()), names[i].Colour);
  }
}

// A folder below the skin's folder is reached through the listings above it: names in folders
// the disk lacks, in a file taken for a folder, or deeper in an absent one, are missing pictures
// that ask the system nothing (under Wine, asking about an absent folder walks the whole folder
// above it, once per name), while a sub-folder that is there, in any letter case, gives its
// picture; the skin's folder and that sub-folder are each listed once.
TEST(SkinFiles, AFolderTheSkinLacksIsAskedNothing) {
  const TColor one = 0x336699, sub = 0x996633, missing = -1;
  const struct {
    std::string Value;
    TColor Colour;
  } names[] = {{"!ONE.BMP!1!0!1", one},
               {"!Z1\\A.BMP!1!0!1", missing},
               {"!z2\\Y\\X\\A.BMP!1!0!1", missing},
               {"!ONE.BMP\\A.BMP!1!0!1", missing},
               {"!SUB\\NONE\\A.BMP!1!0!1", missing},
               {"!Sub.\\A.BMP .!1!0!1", sub},
               {"!sub\\a.BMP!1!0!1", sub},  // the extension in upper case, as the syntax asks
               {"!Z3\\..\\SUB\\A.BMP!1!0!1", sub},
               {"!SUB!1!0!1", missing},  // a folder is no picture
               {"!SUB\\..\\ONE.BMP!1!0!1", one}};
  std::vector<std::string> values;
  for (const auto& n : names) values.push_back(n.Value);
  SkinOnDisk skin("absent", {{"Options.dat", KeysOfValues(values)}, {"ONE.BMP", efir::test::BmpBytes(4, 4, one)}}, false);
  efir::test::ScratchFolder subFolder(skin.Path("sub"));
  efir::test::writeBytes(subFolder / "A.bmp", efir::test::BmpBytes(4, 4, sub));
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens(), listings = efir::skin::SkinFolderListings();
  auto manager = skin.Read();
  EXPECT_EQ(notice.text, "");
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 2) << "ONE.BMP and SUB\\A.BMP, each once";
  EXPECT_EQ(efir::skin::SkinFolderListings() - listings, 2) << "the skin's folder and SUB, each once";
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(FirstPixel(*manager, ("K" + std::to_string(i)).c_str()), names[i].Colour);
  }
}

// A folder listed past a bound (on the entries one read lists, or on the bytes of their
// names) lists nothing: its names are missing pictures, without a word and opened by no
// spelling, for under Wine an open of a name the disk lacks walks the whole folder (a skin
// folder of 65 537 empty files whose text names 4 096 absent pictures kept the player from its
// window for 79 s), and a folder of 65 500 names of 250 letters held 150 MB. A folder listed
// at both bounds keeps its pictures, and a name it does not list is missing unopened. The
// bounds count as they say: "." and ".." are no entries, and a file with a short name is one
// entry whose two names count once each. The bounds are lowered to a folder of a few files.
TEST(SkinFiles, NamesInAFolderListedPastTheBoundAreMissingPictures) {
  SkinOnDisk skin("listed", {{"Options.dat", KeysOfValues({"!BIG\\REAL.BMP!1!0!1", "!BIG\\NONE.BMP!1!0!1"})}}, false);
  efir::test::ScratchFolder big(skin.Path("BIG"));
  // Names of the 8.3 form in upper case, which the system keeps no short name for, and long
  // ones, which it keeps one for.
  std::vector<std::string> names = {"REAL.BMP"};
  for (int i = 0; i < 10; ++i) names.push_back("E" + std::to_string(i));
  for (int i = 0; i < 10; ++i) names.push_back("a long name of its own " + std::to_string(i) + ".picture");
  efir::test::writeBytes(big / "REAL.BMP", efir::test::BmpBytes(4, 4, 0x654321));
  for (size_t i = 1; i < names.size(); ++i) efir::test::writeBytes(big / names[i], {});
  // BIG is reached through the skin's folder, whose listing counts too.
  int64_t entries = 0, bytes = 0, shortNames = 0;
  for (const std::string& folder : {skin.Path("*"), big / "*"}) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      ++entries;
      bytes += static_cast<int64_t>(name.size() + std::strlen(data.cAlternateFileName));
      shortNames += data.cAlternateFileName[0] != 0;
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  EXPECT_GE(shortNames, 10) << "the long names have short ones";
  EXPECT_EQ(entries, static_cast<int64_t>(names.size()) + 2) << "Options.dat, BIG and BIG's files";
  const TColor real = 0x654321, missing = -1;
  const struct {
    int64_t Entries, Bytes;
    TColor Colour;
  } bounds[] = {{entries, bytes, real}, {entries - 1, bytes, missing}, {entries, bytes - 1, missing}};
  for (const auto& bound : bounds) {
    SCOPED_TRACE(std::to_string(bound.Entries) + " entries, " + std::to_string(bound.Bytes) + " bytes");
    const auto kept = efir::skin::SetListingBoundsForTests(bound.Entries, bound.Bytes);
    HeardNotice notice;
    const int64_t opens = efir::skin::SkinFileOpens();
    auto manager = skin.Read();
    const int64_t opened = efir::skin::SkinFileOpens() - opens;
    efir::skin::SetListingBoundsForTests(kept.first, kept.second);
    EXPECT_EQ(notice.text, "");
    EXPECT_EQ(opened, bound.Colour == missing ? 0 : 1);
    EXPECT_EQ(FirstPixel(*manager, "K0"), bound.Colour);
    EXPECT_EQ(FirstPixel(*manager, "K1"), missing);
  }
}

// A folder that holds one name of the skin's text alone is not listed (a listing asks the
// system more than the one open it would spare): it is found through the skin's folder's
// listing, and the name opened in it as it is spelled, in any letter case of the folder or the
// name, once however it is spelled; a name in a folder the skin's folder does not hold opens
// nothing.
TEST(SkinFiles, ANameAloneInItsFolderIsOpenedWithoutAListing) {
  SkinOnDisk skin("alone", {{"Options.dat", KeysOfValues({"!D0\\P.BMP!1!0!1", "!d1\\p.BMP!1!0!1", "!D2\\P.BMP!1!0!1",
                                                          "!./D0/P.BMP. !1!0!1"})}},
                  false);
  efir::test::ScratchFolder first(skin.Path("D0")), second(skin.Path("D1"));
  efir::test::writeBytes(first / "P.BMP", efir::test::BmpBytes(4, 4, 0x102030));
  efir::test::writeBytes(second / "P.BMP", efir::test::BmpBytes(4, 4, 0x405060));
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens(), listings = efir::skin::SkinFolderListings();
  auto manager = skin.Read();
  EXPECT_EQ(notice.text, "");
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 2) << "D0\\P.BMP and D1\\P.BMP once each, D2 asked nothing";
  EXPECT_EQ(efir::skin::SkinFolderListings() - listings, 1) << "the skin's folder only";
  const std::pair<const char*, TColor> shown[] = {{"K0", 0x102030}, {"K1", 0x405060}, {"K2", -1}, {"K3", 0x102030}};
  for (const auto& [key, colour] : shown) EXPECT_EQ(FirstPixel(*manager, key), colour) << key;
}

// The full path as the system takes it past MAX_PATH.
std::wstring LongPath(const std::string& full) { return L"\\\\?\\" + efir::text::fromAnsi(full); }

// Makes folders "DDDDDDDDDD\" one in another under `root` (a full path with its separator) while
// root and the chain stay 11 characters shorter than `longest`; `chain` is what it made, with
// its separator.
void MakeFolderChain(const std::string& root, size_t longest, std::string& chain) {
  chain.clear();
  while (root.size() + chain.size() + 11 < longest) {
    chain += "DDDDDDDDDD\\";
    ASSERT_TRUE(CreateDirectoryW(LongPath(root + chain).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  }
}

// Writes the bytes to the file at the full path, however long.
void WriteLongPathFile(const std::string& full, const std::string& bytes) {
  HANDLE file = CreateFileW(LongPath(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << full;
  DWORD put = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
  CloseHandle(file);
}

// Two pictures at the end of a chain of folders under a root, by their names below it: Within,
// whose full path is MAX_PATH - 1 characters, the longest the system opens (0x123456), and Past,
// of MAX_PATH (0x654321).
struct LongestPictures {
  std::string Within, Past;
};

void WriteLongestPictures(const std::string& root, LongestPictures& pictures) {
  std::string chain;
  ASSERT_NO_FATAL_FAILURE(MakeFolderChain(root, MAX_PATH - 20, chain));
  pictures.Within = chain + std::string(MAX_PATH - 1 - (root + chain).size() - 4, 'W') + ".BMP";
  pictures.Past = chain + std::string(MAX_PATH - (root + chain).size() - 4, 'X') + ".BMP";
  ASSERT_EQ((root + pictures.Within).size(), size_t{MAX_PATH - 1});
  ASSERT_EQ((root + pictures.Past).size(), size_t{MAX_PATH});
  ASSERT_NO_FATAL_FAILURE(WriteLongPathFile(root + pictures.Within, efir::test::BmpBytes(4, 4, 0x123456)));
  ASSERT_NO_FATAL_FAILURE(WriteLongPathFile(root + pictures.Past, efir::test::BmpBytes(4, 4, 0x654321)));
}

// A name whose path is longer than the system opens for a program (MAX_PATH with its
// terminating zero) is a missing picture that asks the system nothing, however the folders it
// names are there: under Wine, which opens such paths, a chain of folders as deep as a text line
// allows cost a listing a step. A name one character shorter, in the same folder, is found.
TEST(SkinFiles, ANamePastTheLongestPathIsAMissingPicture) {
  SkinOnDisk skin("longest", {}, false);
  // Names of MAX_PATH - 1 and MAX_PATH characters as the manager reads the skin, from the
  // current folder: the longest the system opens and one more.
  LongestPictures pictures;
  ASSERT_NO_FATAL_FAILURE(WriteLongestPictures(efir::GetCurrentDir() + "\\" + skin.Path(""), pictures));
  const std::string &within = pictures.Within, &past = pictures.Past;
  // The past name spelled also through a "." step and in lower case (its extension as the
  // syntax asks): one plain path still.
  std::string lowered = past;
  for (size_t i = 0; i + 4 < lowered.size(); ++i) lowered[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[i])));
  skin.Write({{"Options.dat", KeysOfValues({"!" + within + "!1!0!1", "!" + past + "!1!0!1", "!.\\" + lowered + "!1!0!1"})}});
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens();
  auto manager = skin.Read();
  EXPECT_EQ(notice.text, "");
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 1) << "the name within the longest path alone";
  EXPECT_EQ(FirstPixel(*manager, "K0"), 0x123456);
  EXPECT_EQ(FirstPixel(*manager, "K1"), -1);
  EXPECT_EQ(FirstPixel(*manager, "K2"), -1);
}

// A skin whose text (its folder's Options.dat, or its packed file) lies past the longest path
// the system opens for a program is no skin there: the stored skin is shown without a word, and
// the skin is not offered, as on Windows, where the text cannot be opened, rather than a text
// read with every picture past the path (under Wine, which opens it). One character shorter,
// it is read and offered.
TEST(SkinFiles, ASkinTextPastTheLongestPathIsNoSkin) {
  efir::test::ScratchFolder root("deep_skins");
  const std::string skins = efir::GetCurrentDir() + "\\deep_skins";
  std::string chain;
  ASSERT_NO_FATAL_FAILURE(MakeFolderChain(skins + "\\", MAX_PATH - 39, chain));
  const std::string directory = skins + "\\" + chain;  // the skins' folder, with its separator
  const auto write = [&](const std::string& name, const std::string& bytes) { WriteLongPathFile(directory + name, bytes); };
  const std::string text = "[OWN]\r\nCOLOR=1\r\n";
  // Skin names whose text's path is MAX_PATH - 1 characters, the longest the system opens, and
  // MAX_PATH: folder skins (W, X) and packed ones (P, Q).
  const auto named = [&](char letter, size_t pathLength, size_t tail) {
    return std::string(pathLength - directory.size() - tail, letter);
  };
  const std::string within = named('W', MAX_PATH - 1, 12), past = named('X', MAX_PATH, 12);
  const std::string packedWithin = named('P', MAX_PATH - 1, 4), packedPast = named('Q', MAX_PATH, 4);
  for (const std::string& folder : {within, past}) {
    ASSERT_TRUE(CreateDirectoryW(LongPath(directory + folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_NO_FATAL_FAILURE(write(folder + "\\Options.dat", text));
  }
  for (const std::string& packed : {packedWithin, packedPast}) write(packed + ".asz", efir::test::PackSkin({{"Options.dat", text}}));
  ASSERT_EQ((directory + within + "\\Options.dat").size(), size_t{MAX_PATH - 1});
  ASSERT_EQ((directory + past + "\\Options.dat").size(), size_t{MAX_PATH});
  ASSERT_EQ((directory + packedPast + ".asz").size(), size_t{MAX_PATH});
  const struct {
    std::string Name;
    bool Read;
  } names[] = {{within, true}, {past, false}, {packedWithin, true}, {packedPast, false}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.Name);
    TsSkinManager manager(nullptr);
    AddEmbeddedSkin(manager.InternalSkins(), "EfirNight");
    manager.SetSkinDirectory(directory);
    HeardNotice notice;
    manager.SetSkinName(n.Name);
    EXPECT_EQ(notice.text, "");
    EXPECT_EQ(manager.SkinName(), n.Read ? n.Name : "EfirNight");
    EXPECT_EQ(SectionIndexByName(&manager, "OWN") >= 0, n.Read);
  }
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(directory);
  TStringList offered;
  std::string first;
  manager.ListSkinNames(offered, 2, first);
  std::vector<std::string> listed;
  for (int i = 0; i < offered.Count(); ++i) listed.push_back(offered[i]);
  EXPECT_EQ(listed, (std::vector<std::string>{packedWithin, within}));
}

// A picture's file is opened once a read, whatever its size up to a skin picture's: what its
// header is judged by and what is decoded come from that one opening.
TEST(SkinFiles, APictureFileIsOpenedOnceARead) {
  const struct {
    const char* Name;
    int Side;
  } pictures[] = {{"small", 4}, {"past_its_header", 100}};  // about 100 bytes and 30 KB
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.Name);
    SkinOnDisk skin(picture.Name, {{"Options.dat", KeysOfValues({"!A.BMP!1!0!1", "!.\\a.BMP. !1!0!1"})},
                                   {"A.BMP", efir::test::BmpBytes(picture.Side, picture.Side, 0x203040)}},
                    false);
    const int64_t opens = efir::skin::SkinFileOpens();
    auto manager = skin.Read();
    EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 1);
    EXPECT_EQ(FirstPixel(*manager, "K0"), static_cast<TColor>(0x203040));
    EXPECT_EQ(FirstPixel(*manager, "K1"), static_cast<TColor>(0x203040));
  }
}

// A picture file larger than those read whole as they resolve is read whole once a read: a
// JPEG over 256 KB is judged from its first bytes and read whole for its decode alone, and
// names that are links to one large file (hard links here) are that one file, read, hashed
// and decoded once, each name opened once to be resolved.
TEST(SkinFiles, ALargePictureFileIsReadWholeOnce) {
  const std::string junk(300 * 1024, '\x5A');  // past the end: no decoder reads it
  const std::string jpeg = efir::test::JpegBytes(320, 300) + junk;  // a pattern: 90 000 pixels or more
  const std::string bitmap = efir::test::BmpBytes(400, 300, 0x203040);  // about 360 KB
  ASSERT_GT(bitmap.size(), 256u * 1024);
  SkinOnDisk skin("large", {{"Options.dat", "[S]\r\nP=BIG.JPG\r\n" + KeysOfValues({"!A.BMP!1!0!1", "!L1.BMP!1!0!1", "!L2.BMP!1!0!1", "!l3.BMP!1!0!1"})},
                            {"BIG.JPG", jpeg},
                            {"A.BMP", bitmap}},
                  false);
  for (const char* link : {"L1.BMP", "L2.BMP", "L3.BMP"})
    ASSERT_TRUE(CreateHardLinkA(skin.Path(link).c_str(), skin.Path("A.BMP").c_str(), nullptr)) << link;
  const int64_t opens = efir::skin::SkinFileOpens(), decodes = efir::skin::SkinPictureDecodes();
  auto manager = skin.Read();
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 5 + 2) << "each name once, each file whole once";
  EXPECT_EQ(efir::skin::SkinPictureDecodes() - decodes, 2);
  ASSERT_EQ(manager->Patterns.size(), 1u);
  EXPECT_EQ(manager->Patterns[0].Image->Width(), 320);
  for (const char* key : {"K0", "K1", "K2", "K3"}) EXPECT_EQ(FirstPixel(*manager, key), static_cast<TColor>(0x203040)) << key;
}

// A skin's name names its folder or packed file in the skins' folder: one that can name no
// entry of it (a device, a step out, a path of its own) asks the disk for nothing, though a
// skin lies where it points, and the stored skin is shown without a word.
TEST(SkinFiles, ASkinNameThatNamesNoEntryOfTheSkinsFolderShowsTheStoredSkin) {
  efir::test::ScratchFolder root("skin_names");
  const std::string other = efir::GetCurrentDir() + "\\skin_names\\Other";
  efir::test::ScratchFolder skins("skin_names\\Skins");
  efir::test::WriteSkinFolder("skin_names\\Other", {{"Options.dat", "[OTHER]\r\nCOLOR=1\r\n"}});
  efir::test::WriteSkinFolder("skin_names\\Skins\\S", {{"Options.dat", "[OWN]\r\nCOLOR=1\r\n"}});
  const struct {
    std::string Name;
    const char* Shown;
  } names[] = {{"S", "S"},
               {"..\\Other", "EfirNight"},
               {"S\\..\\..\\Other", "EfirNight"},
               {other, "EfirNight"},
               {"\\\\?\\" + other, "EfirNight"},
               {"CON", "EfirNight"},
               {"nul", "EfirNight"},
               {"Com1 ", "EfirNight"},
               {"LPT9.asz", "EfirNight"},
               {"S:", "EfirNight"},
               {"S*", "EfirNight"},
               {"..", "EfirNight"},
               {"", "EfirNight"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.Name);
    TsSkinManager manager(nullptr);
    AddEmbeddedSkin(manager.InternalSkins(), "EfirNight");
    manager.SetSkinDirectory(efir::GetCurrentDir() + "\\skin_names\\Skins");
    HeardNotice notice;
    manager.SetSkinName(n.Name);
    EXPECT_EQ(notice.text, "");
    EXPECT_EQ(manager.SkinName(), n.Shown);
    EXPECT_EQ(efir::skin::NamesFolderEntry(n.Name), n.Name == "S");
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
    HeardNotice refusal;
    const size_t growth = efir::test::PeakGrowth([&] { skin.Read(); });
    EXPECT_EQ(refusal.text, c.Refusal);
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

// The colours of every picture a manager shows: its master bitmap's first pixel and each
// entry's.
std::vector<TColor> ShownColours(const TsSkinManager& manager, std::initializer_list<const char*> keys) {
  const auto* master = static_cast<const uint8_t*>(manager.MasterBitmap->ScanLine(0));
  std::vector<TColor> colours = {static_cast<TColor>(RGB(master[2], master[1], master[0]))};
  for (const char* key : keys) colours.push_back(FirstPixel(manager, key));
  return colours;
}

int64_t FileBytes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

struct Recolour {
  int Hue = 0, Saturation = 0;
};

// Whatever order managers of several recolourings read one skin in, each shows what a manager
// of its own recolouring shows reading the skin alone: none hands its colours to the next,
// whether or not another held the pictures when it turned them.
TEST(SkinFiles, EachManagerShowsItsOwnRecolouringOfSharedPictures) {
  const std::string keys = KeysOfValues({"!PART.PNG!1!0!1", "WHOLE.BMP", "!PART.BMP!1!0!1"});
  const SkinFiles files = {{"Options.dat", "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n" + keys},
                           {"MASTER.BMP", efir::test::BmpBytes(16, 16, 0x2080E0)},
                           {"PART.PNG", efir::test::SolidPngBytes(32, 32, 0xFF2040C0u)},
                           {"WHOLE.BMP", efir::test::BmpBytes(24, 24, 0x30C060)},
                           {"PART.BMP", efir::test::BmpBytes(12, 12, 0xC03020)}};
  const Recolour plain, turned{120, 0}, saturated{0, 60}, both{240, 30};
  const std::vector<std::vector<Recolour>> orders = {
      {turned, plain}, {saturated, plain}, {turned, turned}, {both, turned, plain}, {plain, turned, saturated, plain}};
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "folder");
    SkinOnDisk skin(packed ? "recoloured_packed" : "recoloured_folder", files, packed);
    auto read = [&](Recolour r) { return skin.Read(r.Hue, r.Saturation); };
    auto alone = [&](Recolour r) { return ShownColours(*read(r), {"K0", "K1", "K2"}); };
    for (size_t order = 0; order < orders.size(); ++order) {
      SCOPED_TRACE("order " + std::to_string(order));
      std::vector<std::unique_ptr<TsSkinManager>> held;
      // The first manager is read while no other holds the pictures, and recolours them.
      for (const Recolour& r : orders[order]) held.push_back(read(r));
      // The references, each read by a manager alone once the others are gone.
      std::vector<std::vector<TColor>> shown;
      for (const auto& manager : held) shown.push_back(ShownColours(*manager, {"K0", "K1", "K2"}));
      held.clear();
      for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("manager " + std::to_string(i));
        EXPECT_EQ(shown[i], alone(orders[order][i]));
      }
    }
  }
}

// A picture rewritten in place, its size and last write time kept, is another picture: a
// manager reading it while another holds the old one shows what the file now holds.
TEST(SkinFiles, APictureRewrittenInPlaceIsReadAnew) {
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "folder");
    SkinFiles files = {{"Options.dat", "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n" + KeysOfValues({"!PART.BMP!1!0!1"})},
                       {"MASTER.BMP", efir::test::BmpBytes(16, 16, 0x0000FF)},
                       {"PART.BMP", efir::test::BmpBytes(12, 12, 0xFF0000)}};
    SkinOnDisk skin(packed ? "rewritten_packed" : "rewritten_folder", files, packed);
    const std::string written = packed ? skin.Path("..\\S.asz") : skin.Path("PART.BMP");
    auto old = skin.Read();
    FILETIME lastWrite{};
    {
      HANDLE file = CreateFileA(written.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      GetFileTime(file, nullptr, nullptr, &lastWrite);
      CloseHandle(file);
    }
    // Other colours of the same bytes in another order: a container packs them to its size too.
    files[1].second = efir::test::BmpBytes(16, 16, 0x00FF00);
    files[2].second = efir::test::BmpBytes(12, 12, 0x0000FF);
    const int64_t size = FileBytes(written);
    skin.Write(files);
    ASSERT_EQ(FileBytes(written), size);
    {
      HANDLE file = CreateFileA(written.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &lastWrite));
      CloseHandle(file);
    }
    auto fresh = skin.Read();
    const std::vector<TColor> shown = ShownColours(*fresh, {"K0"});
    EXPECT_EQ(ShownColours(*old, {"K0"}), (std::vector<TColor>{0x0000FF, 0xFF0000})) << "the old manager keeps its pictures";
    old.reset(), fresh.reset();
    EXPECT_EQ(shown, ShownColours(*skin.Read(), {"K0"})) << "as a manager reading the file alone";
    EXPECT_EQ(shown, (std::vector<TColor>{0x00FF00, 0x0000FF}));
  }
}

// Skins of one folder share pictures from a folder beside theirs, named as a skin's author
// writes them: a step back and down again in any letter case (Cyrillic too), through "." steps,
// forward slashes, a step into the skin's own folder and out, trailing dots and blanks, the
// folder's and the file's short names (from another skin), a chain of steps in and out longer than the longest path
// itself, and a climb past the skins' folder that comes back by its name. Each names the file
// beside the skin's folder, opened once; the name without the step back is not the skin's.
TEST(SkinFiles, SkinsShareAFolderOfPicturesBesideThem) {
  efir::test::ScratchFolder skins("shared_pictures");
  const std::string shared = "\xCE\xE1\xF9\xE8\xE5 \xEA\xE0\xF0\xF2\xE8\xED\xEA\xE8";  // Общие картинки
  const std::string sharedUpper = "\xCE\xC1\xD9\xC8\xC5 \xCA\xC0\xD0\xD2\xC8\xCD\xCA\xC8";
  // On the disk as a picture editor saves them; in the text with the extension the syntax asks.
  const std::string back = "\xD4\xEE\xED \xEE\xEA\xED\xE0.BMP", backLower = "\xF4\xEE\xED \xEE\xEA\xED\xE0.BMP";  // Фон окна
  const std::string button = "\xCA\xED\xEE\xEF\xEA\xE0.bmp";  // Кнопка
  ASSERT_TRUE(CreateDirectoryA((skins / shared).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  efir::test::writeBytes(skins / (shared + "\\" + back.substr(0, back.size() - 3) + "bmp"), efir::test::BmpBytes(6, 6, 0x2040C0));
  efir::test::writeBytes(skins / (shared + "\\" + button), efir::test::BmpBytes(6, 6, 0x30A050));
  efir::test::writeBytes(skins / (shared + "\\Master.bmp"), efir::test::BmpBytes(16, 16, 0x0000FF));
  efir::test::writeBytes(skins / (shared + "\\Pattern.jpg"), efir::test::JpegBytes(320, 300));  // a pattern, not a texture
  const auto shortName = [](const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return std::string();
    FindClose(find);
    return std::string(data.cAlternateFileName);
  };
  const std::string sharedShort = shortName(skins / shared), backShort = shortName(skins / (shared + "\\" + back));
  ASSERT_FALSE(sharedShort.empty());
  ASSERT_FALSE(backShort.empty());
  std::string inAndOut;  // longer than the longest path, naming the skin's own folder when taken
  while (inAndOut.size() <= MAX_PATH) inAndOut += "X\\..\\";
  const TColor backColour = 0x2040C0, buttonColour = 0x30A050, missing = -1;
  const struct {
    std::string Value;
    TColor Colour;
  } names[] = {{"!..\\" + shared + "\\" + back + "!1!0!1", backColour},
               {"!..\\" + sharedUpper + "\\" + backLower + "!1!0!1", backColour},
               {"!.\\..\\" + shared + "\\.\\" + back + "!1!0!1", backColour},
               {"!../" + shared + "/" + back + "!1!0!1", backColour},
               {"!..\\S\\..\\" + shared + "\\" + back + "!1!0!1", backColour},
               {"!..\\" + shared + ".\\" + back + ". !1!0!1", backColour},
               {"!" + inAndOut + "..\\" + shared + "\\" + back + "!1!0!1", backColour},
               {"!..\\..\\shared_pictures\\" + shared + "\\" + back + "!1!0!1", backColour},
               {"..\\" + shared + "\\" + button, buttonColour},  // a whole picture, its name alone
               {"!" + back + "!1!0!1", missing}};
  std::vector<std::string> values;
  for (const auto& n : names) values.push_back(n.Value);
  const std::string globals = "[GLOBALINFO]\r\nMASTERBITMAP=..\\" + shared + "\\Master.bmp\r\n[P]\r\nP=../" + shared + "/PATTERN.JPG\r\n";
  efir::test::WriteSkinFolder(skins / "S", {{"Options.dat", globals + KeysOfValues(values)}});
  HeardNotice notice;
  const int64_t opens = efir::skin::SkinFileOpens();
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(efir::GetCurrentDir() + "\\shared_pictures");
  manager->SetSkinName("S");
  EXPECT_EQ(notice.text, "");
  EXPECT_EQ(manager->SkinName(), "S");
  EXPECT_EQ(efir::skin::SkinFileOpens() - opens, 5) << "each shared file once, and the name beside the skin as spelled";
  ASSERT_TRUE(manager->MasterBitmap);
  EXPECT_EQ(manager->MasterBitmap->Width(), 16);
  ASSERT_EQ(manager->Patterns.size(), 1u);
  EXPECT_EQ(manager->Patterns[0].Image->Width(), 320);
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(FirstPixel(*manager, ("K" + std::to_string(i)).c_str()), names[i].Colour);
  }
  // Another skin beside it names the file by the short names of its folder and itself.
  efir::test::WriteSkinFolder(skins / "T", {{"Options.dat", KeysOfValues({"!..\\" + sharedShort + "\\" + backShort + "!1!0!1"})}});
  manager->SetSkinName("T");
  EXPECT_EQ(manager->SkinName(), "T");
  EXPECT_EQ(FirstPixel(*manager, "K0"), backColour);
}

// A name that climbs out of the skin's folder is as long as the path the system makes of it,
// not as it is spelled: the file at MAX_PATH - 1 characters is read through a spelling far
// longer, the one at MAX_PATH is missing however short its spelling.
TEST(SkinFiles, AClimbingNameIsAsLongAsThePathItGives) {
  efir::test::ScratchFolder skins("climb_longest");
  const std::string root = efir::GetCurrentDir() + "\\climb_longest\\";
  LongestPictures pictures;  // beside the skin's folder
  ASSERT_NO_FATAL_FAILURE(WriteLongestPictures(root, pictures));
  const std::string &within = pictures.Within, &past = pictures.Past;
  // The skin's folder's name is longer than the step back that leaves it.
  const std::string skinName = "A skin of a long name";
  efir::test::WriteSkinFolder(skins / skinName, {{"Options.dat", KeysOfValues({"!..\\" + within + "!1!0!1", "!..\\" + past + "!1!0!1",
                                                                                 "!Y\\..\\..\\" + within + "!1!0!1"})}});
  auto manager = std::make_unique<TsSkinManager>(nullptr);
  manager->SetSkinDirectory(root);
  manager->SetSkinName(skinName);
  ASSERT_EQ(manager->SkinName(), skinName);
  EXPECT_EQ(FirstPixel(*manager, "K0"), 0x123456);
  EXPECT_EQ(FirstPixel(*manager, "K1"), -1);
  EXPECT_EQ(FirstPixel(*manager, "K2"), 0x123456);
}

}  // namespace
