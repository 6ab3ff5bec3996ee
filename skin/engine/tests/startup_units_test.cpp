// What the skin engine's start-up leaves behind: OLE initialised for the run, the state-button
// pictures, the desktop's shell node, the library strings, and the built-in shadows; and the
// program's icons, which come later.
#include <gtest/gtest.h>

#include <ole2.h>

#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/alpha_image_list.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/engine/manager/startup_units.h"

namespace {

// A year counts as four digits only with four y letters in a row, in any case: yYyY passes, while
// yy and yyy do not.
TEST(StartupUnits, TheYearHasFourDigitsOnlyWhenTheFormatSaysSoInAnyCase) {
  const struct {
    const char* Format;
    bool FourDigits;
  } cases[] = {{"dd.MM.yyyy", true}, {"dd/mm/YYYY", true}, {"yYyY-mm-dd", true}, {"dd.MM.yy", false}, {"yyy", false}};
  for (const auto& c : cases) EXPECT_EQ(HasFourDigitYear(c.Format), c.FourDigits) << c.Format;
}

// Both a library that cannot load and a string id the test expects User32 not to hold give an
// empty string rather than an error.
TEST(StartupUnits, ALibraryThatCannotBeLoadedLeavesItsStringEmpty) {
  EXPECT_TRUE(LoadLibraryString(L"NoSuchLibraryAnywhere", 900).empty());
  EXPECT_TRUE(LoadLibraryString(L"User32", 65000).empty());
}

TEST(StartupUnits, StartingKeepsOleForTheRunAndBuildsTheStateButtonsAndTheDesktopNode) {
  StartSkinEngine();
  // OleInitialize returns S_FALSE when OLE is already initialised on the thread, so this proves
  // the start-up left it on. The matching OleUninitialize undoes only this test's extra count.
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE) << "OLE was not initialised by the start-up";
  OleUninitialize();
  ASSERT_NE(StateButtonImages, nullptr);
  // The state-button list is expected to hold five pictures, each 48 by 16.
  EXPECT_EQ(StateButtonImages->Count(), 5);
  EXPECT_EQ(StateButtonImages->Width(), 48);
  EXPECT_EQ(StateButtonImages->Height(), 16);
  ASSERT_NE(DesktopFolderNode, nullptr);
  EXPECT_EQ(DesktopFolderNode->Level(), 0);
  {
    // The level counts the ancestors above a node's parent.
    TacShellFolder child(nullptr, nullptr, nullptr), grandchild(&child, nullptr, nullptr),
        next(&grandchild, nullptr, nullptr);
    EXPECT_EQ(child.Level(), 0);
    EXPECT_EQ(grandchild.Level(), 1);
    EXPECT_EQ(next.Level(), 2);
  }
  // The root node's full item ID list must match its own list in size, so nothing is prepended
  // above the desktop.
  EXPECT_EQ(ItemIdListSize(DesktopFolderNode->FullList()), ItemIdListSize(DesktopFolderNode->OwnList()));
  ASSERT_TRUE(ShadowPngActive && ShadowPngInactive);
  EXPECT_EQ(ShadowPngActive->PixelFormat(), pf32bit);
  EXPECT_EQ(ShadowPngActive->Width(), 64);
  // Stopping the engine frees the state-button pictures, the desktop node and the shadows, and
  // sets their pointers back to null.
  StopSkinEngine();
  EXPECT_EQ(StateButtonImages, nullptr);
  EXPECT_EQ(DesktopFolderNode, nullptr);
  EXPECT_FALSE(ShadowPngActive);
}

// Whether an icon handle still names an icon.
bool IsIcon(HICON icon) {
  // GetIconInfo makes copies of the colour and mask bitmaps, which the caller must delete. It
  // fails for a handle that no longer names an icon, which gives false here.
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return false;
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return true;
}

TEST(StartupUnits, TheProgramsIconsAreAskedOnceAndFreedWithTheEngine) {
  StartSkinEngine();
  const HICON small = AppIconSmall(), large = AppIconLarge();
  EXPECT_TRUE(IsIcon(small));
  EXPECT_TRUE(IsIcon(large));
  // Asking again returns the same handles, so the icons are loaded once and kept until the engine
  // stops.
  EXPECT_EQ(AppIconSmall(), small);
  EXPECT_EQ(AppIconLarge(), large);
  StopSkinEngine();
  EXPECT_FALSE(IsIcon(small)) << "freed with the engine";
  // After StopSkinEngine the old handle no longer names an icon, while a new call loads a fresh
  // one. FreeAppIcons then releases it so the test leaves nothing behind.
  EXPECT_TRUE(IsIcon(AppIconSmall())) << "asked anew, not the freed one";
  FreeAppIcons();
}

TEST(EmbeddedData, EverySkinAndPictureTheLayoutsNameIsBuiltIn) {
  for (const char* name : {"EfirNight", "EfirDusk", "EfirForest", "EfirGraphite", "acSHDA", "acSHDI", "SF", "SR", "SD",
                           "SE", "SC"}) {
    auto bytes = efir::skin::FindEmbeddedData(name);
    ASSERT_TRUE(bytes) << name;
    EXPECT_GT(bytes->size(), 100u) << name;
  }
  // Lookup is case-sensitive: the lowercase name of a built-in skin finds nothing.
  EXPECT_FALSE(efir::skin::FindEmbeddedData("efirnight")) << "names are exact";
}

}  // namespace
