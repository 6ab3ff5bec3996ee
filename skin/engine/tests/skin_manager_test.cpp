/*
 * Tests how TsSkinManager finds and reads a skin: from a skin folder, from a packed .asz file, or
 * from a skin stored with the layout, tried in a fixed order. It also reads an older stored form
 * kept as lists of images, patterns and sections. Other tests cover which manager is the default,
 * rereading the skin when a setting changes, and falling back to a stored skin with a single
 * notice when a file is unusable. They also cover waiting for a layout to finish loading,
 * resolving relative skin directories against the program folder, and listing skin names by type.
 * The helpers build Windows paths under Wine and search the loaded sections and masks by name.
 */
#include "skin/engine/manager/skin_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/tests/skin_fixtures.h"
#include "tests/support/paths.h"

namespace {

using efir::test::PackSkin;
using efir::test::WriteSkinFolder;

// The source tree as Windows sees it under Wine (Z: is the Unix root).
std::string SourcePath(const std::string& relative) {
  // Forward slashes become backslashes. A path that then starts with a backslash is a Unix
  // absolute path and gets the Z: drive, so "/src/assets" becomes "Z:\src\assets".
  std::string path = efir::test::sourceDir() + "/" + relative;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path[0] == '\\' ? "Z:" + path : path;
}

// A name inside the current directory, joined with a backslash.
std::string Here(const std::string& name) { return efir::GetCurrentDir() + "\\" + name; }

// True if any loaded general section has exactly this name.
bool HasSection(const TsSkinManager& m, const std::string& name) {
  return std::any_of(m.GeneralData.begin(), m.GeneralData.end(),
                     [&](const TsGeneralData& g) { return g.SectionName == name; });
}

// The first mask matching both section and property, or null when none does.
const TsMaskData* FindMask(const TsSkinManager& m, const std::string& section, const std::string& key) {
  for (const TsMaskData& mask : m.Masks)
    if (mask.SectionName == section && mask.PropertyName == key) return &mask;
  return nullptr;
}

// Each source loads the same skin. A folder gives the skin folder with a trailing backslash as
// SkinPath, and a packed file gives the folder holding the .asz. A stored skin, found because its
// directory has no skins, gives an empty SkinPath.
TEST(SkinManager, LoadsOurSkinFromEachSource) {
  const std::string skins = SourcePath("assets/skins");
  const struct {
    const char* Source;
    std::string Directory;
    bool Stored;
    std::string SkinPath;
  } sources[] = {
      {"folder", skins, false, skins + "\\EfirNight\\"},
      {"packed file", skins + "\\packed", false, skins + "\\packed\\"},
      {"stored in the layout", Here("no_skins_here"), true, ""},
  };
  size_t masks = 0;
  for (const auto& s : sources) {
    SCOPED_TRACE(s.Source);
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(s.Directory);
    if (s.Stored) {
      TsStoredSkin& stored = manager.InternalSkins().Add();
      stored.Name = "EfirNight";
      // The stored skin's data is the bytes of the packed file, read into its stream.
      stored.Data.LoadFromFile(skins + "\\packed\\EfirNight.asz");
    }
    manager.SetSkinName("EfirNight");

    EXPECT_TRUE(manager.LoadedSkin.Active);
    EXPECT_EQ(manager.SkinInfo(), "7.5");
    EXPECT_EQ(manager.LoadedSkin.SkinPath, s.SkinPath);
    EXPECT_EQ(manager.LoadedSkin.Author, "Эфирушка Плюс");
    for (const char* section : {"GLOBALINFO", "FORM", "BUTTON", "EDIT", "COMBOBTN", "TRACKBAR", "SCROLLBTNTOP", "MENUITEM"})
      EXPECT_TRUE(HasSection(manager, section)) << section;
    const TsMaskData* button = FindMask(manager, "BUTTON", "BORDERSMASK");
    ASSERT_TRUE(button && button->Image);
    EXPECT_EQ(button->Image->Width(), 72);
    // A 72-pixel picture with a state width of 24, i.e. three states across.
    EXPECT_EQ(MaskStateWidth(*button), 24);
    const TsMaskData* box = FindMask(manager, "GLOBALINFO", "BOXCHECKED");
    ASSERT_TRUE(box && box->Image);
    EXPECT_EQ(MaskStateHeight(*box), 16);
    // The first source sets the mask count that the later sources are compared against.
    if (masks == 0) masks = manager.Masks.size();
    EXPECT_EQ(manager.Masks.size(), masks);  // every form holds the same pictures
  }
}

// Needs no other manager alive at the start. The first manager made while none is default becomes
// the default.
TEST(SkinManager, FirstManagerIsTheDefault) {
  ASSERT_EQ(TsSkinManager::DefaultManager(), nullptr);
  auto first = std::make_unique<TsSkinManager>(nullptr);
  auto second = std::make_unique<TsSkinManager>(nullptr);
  EXPECT_TRUE(first->IsDefault());
  EXPECT_FALSE(second->IsDefault());
  // Clearing the flag on a manager that is not the default changes nothing.
  second->SetIsDefault(false);
  EXPECT_EQ(TsSkinManager::DefaultManager(), first.get());
  second->SetIsDefault(true);
  EXPECT_EQ(TsSkinManager::DefaultManager(), second.get());
  // Destroying the default leaves no default; the earlier manager does not take the role back.
  second.reset();
  EXPECT_EQ(TsSkinManager::DefaultManager(), nullptr);  // nobody takes over
  EXPECT_FALSE(first->IsDefault());
  auto third = std::make_unique<TsSkinManager>(nullptr);  // the first made while there is none
  EXPECT_TRUE(third->IsDefault());
  // Both are reset so that no default manager is left for later tests.
  first.reset();
  third.reset();
}

// For each setting, the skin is loaded, its file is rewritten, and the setting is changed. The new
// colour shows the change read the file again rather than reusing what was loaded.
TEST(SkinManager, SettingChangesReadTheSkinAgain) {
  const std::string dir = Here("reread");
  efir::test::ScratchFolder scratch("reread");
  const struct {
    const char* Setting;
    std::function<void(TsSkinManager&)> Change;
  } settings[] = {
      {"hue", [](TsSkinManager& m) { m.SetHueOffset(30); }},
      {"saturation", [](TsSkinManager& m) { m.SetSaturation(-20); }},
      {"common sections", [](TsSkinManager& m) { m.SetCommonSections(TStringList()); }},
      {"active", [](TsSkinManager& m) { m.SetActive(false), m.SetActive(true); }},
  };
  for (const auto& s : settings) {
    SCOPED_TRACE(s.Setting);
    WriteSkinFolder(dir + "\\S", {{"Options.dat", "[BUTTON]\r\nCOLOR=0x010203\r\n"}});
    TsSkinManager manager(nullptr);
    manager.SetSkinDirectory(dir);
    manager.SetSkinName("S");
    // The skin's one section is BUTTON, so it is GeneralData's first entry.
    ASSERT_EQ(manager.GeneralData.at(0).Color, 0x010203);
    // A grey, which the hue and saturation settings leave as it is.
    WriteSkinFolder(dir + "\\S", {{"Options.dat", "[BUTTON]\r\nCOLOR=0x050505\r\n"}});
    // The active case turns the manager off and on again, and it must end active.
    s.Change(manager);
    EXPECT_EQ(manager.GeneralData.at(0).Color, 0x050505);
    EXPECT_TRUE(manager.LoadedSkin.Active);
  }
}

// A name found both as a folder and as a packed file loads from the packed file. Its SkinPath is
// the skin directory, not the folder.
TEST(SkinManager, SourcesAreTriedInOrder) {
  const std::string dir = Here("order");
  efir::test::ScratchFolder scratch("order");
  WriteSkinFolder(dir + "\\Both", {{"Options.dat", "[FROMFOLDER]\r\n"}});
  // The packed file with the same name as the folder, holding a different section.
  efir::test::writeBytes(dir + "\\Both.asz", PackSkin({{"Options.dat", "[FROMPACKED]\r\n"}}));
  WriteSkinFolder(dir + "\\Empty", {{"readme.txt", "no definition"}});

  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(dir);
  manager.SetSkinName("Both");
  EXPECT_TRUE(HasSection(manager, "FROMPACKED"));
  EXPECT_EQ(manager.LoadedSkin.SkinPath, dir + "\\");

  // A folder without a definition counts as absent: the first stored skin is taken.
  manager.InternalSkins().Add().Name = "One";
  manager.InternalSkins().Items(0).Data.LoadFromFile(dir + "\\Both.asz");
  manager.InternalSkins().Add().Name = "Two";
  // The Empty folder has no Options.dat, so the first stored skin, One, loads from the data copied
  // from Both.asz. Its name replaces the requested one and its SkinPath is empty.
  manager.SetSkinName("Empty");
  EXPECT_EQ(manager.SkinName(), "One");
  EXPECT_TRUE(HasSection(manager, "FROMPACKED"));
  EXPECT_EQ(manager.LoadedSkin.SkinPath, "");

  // With no folder, packed file or stored skin of that name, the manager stays off and reports
  // N/A.
  TsSkinManager bare(nullptr);
  bare.SetSkinDirectory(dir);
  bare.SetSkinName("Nowhere");
  EXPECT_FALSE(bare.Active());
  EXPECT_FALSE(bare.LoadedSkin.Active);
  EXPECT_EQ(bare.SkinInfo(), "N/A");
}

// A stored skin whose Data is filled is read from Data, and its lists are ignored. One with only
// lists is converted: section names are upper-cased, and masks take sizes from their own picture
// or from the given rectangle. Patterns share a picture by name, and colour strings are parsed
// into arrays.
TEST(SkinManager, OlderStoredSkinIsReadFromItsLists) {
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(Here("no_skins_here"));
  TsStoredSkin& packed = manager.InternalSkins().Add();  // Data wins over filled lists
  packed.Name = "Packed";
  std::string bytes = PackSkin({{"Options.dat", "[FROMDATA]\r\n"}});
  packed.Data.WriteBuffer(bytes.data(), bytes.size());
  packed.GeneralData.Add().SectionName = "FROMLISTS";

  TsStoredSkin& old = manager.InternalSkins().Add();
  old.Name = "Old";
  // Version 6.5 comes back as the skin info "6.5".
  old.Version = 6.5;
  std::string master = efir::test::BmpBytes(64, 32, 0x808080);
  old.MasterBitmap.LoadFromMemory(master.data(), master.size());
  TsSkinImage& own = old.Images.Add();
  own.Name = "own";
  std::string frame = efir::test::BmpBytes(30, 20, 0x112233);
  own.Image.LoadFromMemory(frame.data(), frame.size());
  // Lower-case names, which the loaded mask carries as "BUTTON".
  own.SectionName = "button";
  own.PropertyName = "bordersmask";
  TsSkinImage& cut = old.Images.Add();
  cut.SectionName = "EDIT";
  cut.PropertyName = "BORDERSMASK";
  // No picture of its own: the mask keeps a null image and takes its right edge, 60, and its
  // border width, 4, from these fields.
  cut.Right = 60, cut.Bottom = 20, cut.ImageCount = 2, cut.BorderWidth = 4;
  std::string jpeg = efir::test::JpegBytes(8, 8);
  TsSkinPattern& first = old.Patterns.Add();
  first.Name = "shared";
  first.Image.LoadFromMemory(jpeg.data(), jpeg.size());
  TsSkinPattern& second = old.Patterns.Add();
  // Same name as the first pattern but no picture: the loaded pattern gets the first one's 8 x 8
  // picture and section FORM.
  second.Name = "shared";
  second.SectionName = "form";
  TsSkinGeneral& button = old.GeneralData.Add();
  button.SectionName = "BUTTON";
  button.Color = SystemColor(COLOR_BTNFACE);
  button.FontColor = "1 2 3 4 5";
  // Four values where the five-value case above is parsed in full. This one comes back as 0 then
  // -1 four times.
  button.HotFontColor = "1 2 3 4";
  // Five numbers separated by semicolons, which load as one gradient entry.
  button.GradientData = "255;65280;100;0;0";

  manager.SetSkinName("Packed");
  EXPECT_TRUE(HasSection(manager, "FROMDATA"));
  EXPECT_FALSE(HasSection(manager, "FROMLISTS"));

  manager.SetSkinName("Old");
  EXPECT_EQ(manager.SkinInfo(), "6.5");
  EXPECT_EQ(manager.MasterBitmap->Width(), 64);
  ASSERT_EQ(manager.Masks.size(), 2u);
  const TsMaskData& m0 = manager.Masks[0];
  EXPECT_EQ(m0.SectionName, "BUTTON");
  EXPECT_EQ(m0.ImageCount, 3);  // 0 stands for three states over one mask row
  EXPECT_EQ(m0.MaskType, 1);
  EXPECT_EQ(m0.R.right, 30);
  // The own-picture mask's border widths come back as 3 on left and top.
  EXPECT_EQ(m0.WL, 3);
  EXPECT_EQ(m0.WT, 3);
  const TsMaskData& m1 = manager.Masks[1];
  EXPECT_EQ(m1.Image, nullptr);
  EXPECT_EQ(m1.R.right, 60);
  EXPECT_EQ(m1.WL, 4);
  ASSERT_EQ(manager.Patterns.size(), 2u);
  EXPECT_EQ(manager.Patterns[1].SectionName, "FORM");
  EXPECT_EQ(manager.Patterns[1].Image->Width(), 8);  // the picture of its namesake
  ASSERT_EQ(manager.GeneralData.size(), 1u);
  const TsGeneralData& g = manager.GeneralData[0];
  EXPECT_EQ(g.Color, SystemColor(COLOR_BTNFACE));
  EXPECT_EQ(g.FontColor, (std::array<TColor, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(g.HotFontColor, (std::array<TColor, 5>{0, -1, -1, -1, -1}));
  EXPECT_EQ(g.GradientArray.size(), 1u);
}

// A skin file that cannot be used costs only that skin: the manager goes on with the skin
// its layout stores (or none), and the notice names the file once, however many managers
// name it.
TEST(SkinManager, AnUnusableSkinFileGivesWayToTheStoredSkinAndIsToldOnce) {
  // Each damaged file is tried by two managers with a stored skin and one without, all within a
  // single notice.
  const std::string dir = Here("damaged");
  efir::test::ScratchFolder scratch("damaged");
  std::vector<std::pair<std::string, std::string>> notices;
  // The notice hook is swapped for one that records path and message, and is restored at the end.
  auto saved = SkinFileNotice;
  SkinFileNotice = [&](const std::string& path, const Exception& e) { notices.emplace_back(path, e.Message()); };
  // A container stating one Options.dat entry of MaxPackedEntrySize bytes, but followed by only 16
  // bytes.
  const std::string forgedSize = "ASzf" + efir::test::Int32(1) + efir::test::Int32(11) + "Options.dat" +
                                 efir::test::Int32(MaxPackedEntrySize) + std::string(16, 'x');
  const struct {
    const char* What;
    const char* File;  // under the skin directory
    std::string Bytes;
    const char* Message = nullptr;  // the notice's reason, where one is pinned
  } cases[] = {
      {"random bytes", "Bad.asz", "\x93\x11\xFE garbage \x01\x02 no container at all"},
      {"a forged entry count", "Bad.asz", "ASzf" + efir::test::Int32(0x7FFFFFFF) + "x"},
      {"a forged unpacked size", "Bad.asz", forgedSize},
      // Without its text a packed skin would load as an empty skin, announced as a success.
      {"no Options.dat entry", "Bad.asz", PackSkin({{"A.BMP", "x"}}), "Packed skin has no Options.dat"},
      {"0 bytes", "Bad.asz", ""},
      {"a folder's empty text", "Bad\\Options.dat", ""},
      {"a folder's garbage text", "Bad\\Options.dat", "\x01\x02\xFF\xFE no sections = here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The folder is emptied for each case, so no file from an earlier case is found instead of
    // this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "\\Bad");
    efir::test::writeBytes(dir + "\\" + c.File, c.Bytes);
    notices.clear();
    // Two managers with the stored skin, to show the second reports the same file no further.
    for (int manager = 0; manager < 2; ++manager) {
      TsSkinManager withStored(nullptr);
      AddEmbeddedSkin(withStored.InternalSkins(), "EfirNight");
      int after = 0;
      withStored.OnAfterChange = [&](TObject*) { ++after; };
      withStored.SetSkinDirectory(dir);
      EXPECT_NO_THROW(withStored.SetSkinName("Bad"));
      // The after-change event fires once, for the fallback load.
      EXPECT_EQ(after, 1);
      EXPECT_TRUE(withStored.LoadedSkin.Active);
      EXPECT_EQ(withStored.SkinName(), "EfirNight") << "the stored skin took its place";
      EXPECT_TRUE(withStored.LoadedSkin.SkinPath.empty());
      EXPECT_GE(withStored.FixedIndexes.IdxGlobalInfo, 0);
      // The global SkinLoading flag is clear again after the failed attempt.
      EXPECT_FALSE(SkinLoading);
    }
    // With no stored skin to fall back to, the manager ends inactive and still does not throw.
    TsSkinManager withoutStored(nullptr);
    withoutStored.SetSkinDirectory(dir);
    EXPECT_NO_THROW(withoutStored.SetSkinName("Bad"));
    EXPECT_FALSE(withoutStored.LoadedSkin.Active);
    // Three managers named the file, and one notice was recorded.
    ASSERT_EQ(notices.size(), 1u) << "one notice for three managers";
    EXPECT_EQ(notices[0].first, dir + "\\" + c.File);
    EXPECT_FALSE(notices[0].second.empty());
    if (c.Message) {
      EXPECT_EQ(notices[0].second, c.Message);
    }
  }
  SkinFileNotice = saved;
  std::filesystem::remove_all(dir);
}

// A window layout being read: its components are announced only once it is complete.
class LayoutOwner : public TComponent {
 public:
  // SetLoading comes first, so the manager is made and given its directory and skin name while the
  // layout is loading.
  explicit LayoutOwner(const std::string& dir) : TComponent(nullptr) {
    SetLoading();
    Manager = new TsSkinManager(this);
    Manager->SetSkinDirectory(dir);
    Manager->SetSkinName("EfirNight");
  }
  TsSkinManager* Manager;
  bool ActiveWhileLoading = false;

 protected:
  // Records whether the skin was active before the base Loaded runs, i.e. before loading
  // completes.
  void Loaded() override {
    ActiveWhileLoading = Manager->LoadedSkin.Active;
    TComponent::Loaded();
  }
};

// The skin's data is read during loading, but the skin becomes active only once the layout has
// finished.
TEST(SkinManager, LayoutAnnouncesTheSkinWhenLoaded) {
  LayoutOwner* layout = efir::Construct<LayoutOwner>(SourcePath("assets/skins"));
  EXPECT_FALSE(layout->ActiveWhileLoading);
  EXPECT_FALSE(layout->Manager->GeneralData.empty());  // read while the layout was read
  EXPECT_TRUE(layout->Manager->LoadedSkin.Active);
  layout->Free();
}

TEST(SkinManager, SkinDirectoryResolvesAgainstTheProgramFolder) {
  const std::string program = efir::ProgramFolder();
  // The program folder ends with a separator. Dropping it and erasing after the last separator
  // gives the parent, so "C:\App\Bin\" becomes "C:\App\".
  std::string parent = program.substr(0, program.size() - 1);
  parent.erase(parent.find_last_of("\\/") + 1);
  const struct {
    const char* Written;
    std::string Resolved;
  } rows[] = {
      {".\\Skins", program + "Skins"},  {"./Skins", program + "Skins"}, {"..\\Skins", parent + "Skins"},
      {"Skins", program + "Skins"},     {"D:\\Skins", "D:\\Skins"},     {"\\\\server\\skins", "\\\\server\\skins"},
  };
  TsSkinManager manager(nullptr);
  for (const auto& r : rows) {
    manager.SetSkinDirectory(r.Written);
    EXPECT_EQ(manager.ResolveSkinDirectory(), r.Resolved) << r.Written;
  }
}

// Type 0 lists folders that have an Options.dat, type 1 packed files and type 2 both. Stored skins
// come last in every list, and the first stored name is returned.
TEST(SkinManager, ListsSkinNamesByType) {
  const std::string dir = Here("listing");
  efir::test::ScratchFolder scratch("listing");
  WriteSkinFolder(dir + "\\beta", {{"Options.dat", "[X]\r\n"}});
  WriteSkinFolder(dir + "\\NoDefinition", {{"a.bmp", "x"}});
  // Empty packed files are still listed, so listing does not open them. Gamma.v2.asz lists as
  // Gamma, and Upper.ASZ does not appear.
  efir::test::writeBytes(dir + "\\Alpha.asz", "");
  efir::test::writeBytes(dir + "\\Gamma.v2.asz", "");
  efir::test::writeBytes(dir + "\\Upper.ASZ", "");
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(dir);
  manager.InternalSkins().Add().Name = "Stored";
  const struct {
    int Type;
    const char* Names;
  } rows[] = {{0, "beta,Stored,"}, {1, "Alpha,Gamma,Stored,"}, {2, "Alpha,beta,Gamma,Stored,"}};
  for (const auto& r : rows) {
    TStringList list;
    std::string first;
    manager.ListSkinNames(list, r.Type, first);
    std::string names;
    for (int i = 0; i < list.Count(); ++i) names += list[i] + ",";
    EXPECT_EQ(names, r.Names) << r.Type;
    EXPECT_EQ(first, "Stored");
  }
}

// A relative skin folder lies in the program's folder, for packed skins as for skin folders:
// a packed skin the list offers opens from there, wherever the current folder is (read from
// the current folder, the chosen skin would not be found and the program would go unskinned).
TEST(SkinManager, APackedSkinInARelativeFolderOpensFromTheProgramsFolder) {
  const std::string program = efir::ProgramFolder();
  // The packed skin sits in a folder under the program folder, while the current folder is moved
  // elsewhere.
  efir::test::ScratchFolder packs(program + "relative_packs");
  efir::test::writeBytes(program + "relative_packs\\Packed.asz", PackSkin({{"Options.dat", "[FROMPACKED]\r\n"}}));
  efir::test::ScratchFolder elsewhere(Here("elsewhere"));
  // The current folder comes back however the test ends.
  struct CurrentFolder {
    std::string Kept = efir::GetCurrentDir();
    // Restores the kept current folder when the test ends, on any exit path.
    ~CurrentFolder() { SetCurrentDirectoryA(Kept.c_str()); }
  } current;
  ASSERT_TRUE(SetCurrentDirectoryA(Here("elsewhere").c_str()));

  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory("relative_packs");
  TStringList list;
  std::string first;
  // Type 1 lists packed skins, and the first name listed is loaded.
  manager.ListSkinNames(list, 1, first);
  EXPECT_EQ(first, "Packed");
  manager.SetSkinName(first);
  EXPECT_TRUE(manager.LoadedSkin.Active);
  // The skin came from the packed file under the program folder, not from the current folder.
  EXPECT_TRUE(manager.SkinIsPacked);
  EXPECT_TRUE(HasSection(manager, "FROMPACKED"));
}

}  // namespace
