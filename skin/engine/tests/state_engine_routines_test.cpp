/*
 * Exercises the skin engine's helper routines one group at a time. The groups are integer clamps
 * and rectangle tests, small pickers, delimited-word parsing, substring replacement, folder names,
 * message box flags and captions, cache source info, shell icons, the message box's modal
 * bookkeeping, INI text held in memory, file search, and property access by name. Most tests run a
 * table under SCOPED_TRACE, so a failing row names itself. The message box test swaps
 * ShowMessageBoxCall for recording lambdas and puts the saved call back at its end.
 */
#include "skin/engine/data/engine_routines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "framework/core/files.h"
#include "framework/graphics/picture_icon.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

using namespace efir::skin;

TEST(EngineRoutines, ClampsAndRectangles) {
  // ClampToByte pins values to 0..255. RectWidth gives right minus left, 4 - 10 = -6, unless the
  // second argument asks for zero in place of a negative size; the height of {0, 2, 0, 9} is 9 - 2
  // = 7.
  EXPECT_EQ(ClampToByte(-3), 0);
  EXPECT_EQ(ClampToByte(255), 255);
  EXPECT_EQ(ClampToByte(256), 255);
  EXPECT_EQ(RectWidth({10, 0, 4, 0}), -6);
  EXPECT_EQ(RectWidth({10, 0, 4, 0}, true), 0);
  EXPECT_EQ(RectHeight({0, 2, 0, 9}, true), 7);

  const RECT outer{0, 0, 10, 10};
  EXPECT_TRUE(RectContainsRect(outer, outer));  // edges count in
  EXPECT_FALSE(RectContainsRect(outer, {0, 0, 11, 10}));
  // Overlap means a shared pixel: {9, 9, 20, 20} shares pixel (9, 9) with outer, since right and
  // bottom are exclusive.
  EXPECT_TRUE(RectsOverlap(outer, {9, 9, 20, 20}));
  EXPECT_FALSE(RectsOverlap(outer, {10, 0, 20, 10}));  // touching edges share no pixel
  EXPECT_FALSE(RectsOverlap(outer, {5, 5, 5, 8}));     // empty
}

TEST(EngineRoutines, SmallChoices) {
  EXPECT_EQ(MinInt(3, -2), -2);
  EXPECT_EQ(SmallerOf(-2, 3), -2);
  EXPECT_EQ(LargerOf(-2, 3), 3);
  EXPECT_EQ(PickInteger(false, 1, 2), 2);
  EXPECT_EQ(PickString(true, "a", "b"), "a");
  int a = 1, b = 2;
  // a * 10 + b reads 21 only if the values were swapped to 2 and 1.
  SwapInts(a, b);
  EXPECT_EQ(a * 10 + b, 21);
  RECT r{};
  AssignRect(1, 2, 3, 4, r);
  const RECT want{1, 2, 3, 4};
  EXPECT_TRUE(EqualRect(&r, &want));
  // ByteInSet looks up the bit for the byte's value in a 256-bit set, so only bit 200 answers
  // true.
  std::bitset<256> set;
  set.set(200);
  EXPECT_TRUE(ByteInSet(200, set));
  EXPECT_FALSE(ByteInSet(20, set));
}

TEST(EngineRoutines, WordsAndStrings) {
  const struct {
    int N;
    const char* Text;
    size_t Pos;
    const char* Word;
  } words[] = {
      {2, ",,ab,,cd", 7, "cd"},
      {1, ",,ab,,cd", 3, "ab"},
      {3, ",,ab,,cd", 0, ""},
      {0, "ab", 0, ""},
      {1, "", 0, ""},
  };
  // Words count from 1, and runs of delimiters are skipped. Positions are 1-based with 0 meaning
  // not found: in ",,ab,,cd", ab starts at the third character (3) and cd at the seventh (7). Word
  // 3, word 0 and any word of empty text give 0 and an empty word.
  for (const auto& w : words) {
    SCOPED_TRACE(w.Text);
    EXPECT_EQ(DelimitedWordPos(w.N, w.Text, ","), w.Pos);
    EXPECT_EQ(ExtractDelimitedWord(w.N, w.Text, ","), w.Word);
  }
  // Each character of the delimiter string separates words, and empty runs are ignored, so a, b
  // and c give 3.
  EXPECT_EQ(DelimitedWordCount(" a;b  c ", " ;"), 3);
  // Empty pieces between two ! are dropped, and a third argument caps how many words are taken.
  EXPECT_EQ(DelimitedWords("!A.BMP!3!!2!", "!"), (std::vector<std::string_view>{"A.BMP", "3", "2"}));
  EXPECT_EQ(DelimitedWords("!A.BMP!3!!2!", "!", 2), (std::vector<std::string_view>{"A.BMP", "3"}));
  EXPECT_TRUE(DelimitedWords(";;", ";").empty());
  // Replacement scans left to right without overlap: aaa gives b for the first aa, then keeps the
  // leftover a. An empty pattern changes nothing, and the inserted text is not scanned again, so
  // dots double only once.
  EXPECT_EQ(ReplaceAllSubstr("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAllSubstr("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAllSubstr("a.b.c", ".", ".."), "a..b..c");
  EXPECT_EQ(DeleteChars("a-b--c", '-'), "abc");
}

TEST(EngineRoutines, FolderNames) {
  const struct {
    const char* In;
    const char* Out;
  } cases[] = {{"", ""}, {"c", "c:\\"}, {"c:\\Skins", "c:\\Skins\\"}, {"c:\\Skins\\", "c:\\Skins\\"}, {"d/x/", "d/x\\"}};
  // An empty path stays empty, and a single letter becomes a drive root. One backslash is appended
  // unless it is already there, but a trailing forward slash does not count, so d/x/ gains a
  // backslash.
  for (const auto& c : cases) EXPECT_EQ(NormalizeDirPath(c.In), c.Out) << c.In;
}

TEST(EngineRoutines, MessageBoxStyles) {
  // Every flag set is expected to include topmost and set-foreground. mtCustom adds no icon and
  // has an empty default caption.
  const UINT always = MB_TOPMOST | MB_SETFOREGROUND;
  const struct {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    UINT Flags;
    const char* Caption;
  } cases[] = {
      {mtConfirmation, mbYes | mbNo | mbCancel, MB_ICONQUESTION | MB_YESNOCANCEL, "Confirm"},
      {mtWarning, mbOK, MB_ICONWARNING | MB_OK, "Warning"},
      {mtError, mbOK | mbCancel | mbHelp, MB_ICONERROR | MB_OKCANCEL | MB_HELP, "Error"},
      {mtInformation, mbAbort | mbRetry | mbIgnore, MB_ICONINFORMATION | MB_ABORTRETRYIGNORE, "Information"},
      {mtCustom, mbYes | mbNo, MB_YESNO, ""},
      {mtCustom, mbRetry | mbCancel, MB_RETRYCANCEL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(SkinMessageBoxFlags(c.Type, c.Buttons), c.Flags | always);
    EXPECT_STREQ(DefaultMessageCaption(c.Type), c.Caption);
  }
}

TEST(EngineRoutines, CacheSourceOfABitmap) {
  CacheSourceInfo info;
  // With no bitmap, the info keeps the given offset 4, 5, takes 0xFF00FF as its fill colour and is
  // marked ready.
  MakeCacheSourceInfo(nullptr, 4, 5, info);
  EXPECT_EQ(info.X, 4);
  EXPECT_EQ(info.Y, 5);
  EXPECT_EQ(info.FillColor, 0xFF00FF);
  EXPECT_TRUE(info.Ready);
  EXPECT_NE(CaptionFontHeight(), 0);
}

TEST(EngineRoutines, ShellIconsOfFiles) {
  // A path that does not exist gives null. The running program's own file yields both sizes, the
  // large icon wider than the small one.
  EXPECT_EQ(LoadShellFileIcon("Z:\\no\\such\\file.txt"), nullptr);
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  auto large = LoadShellFileIcon(program);
  auto small = LoadShellFileIcon(program, SHGFI_SMALLICON);
  ASSERT_TRUE(large && small);
  EXPECT_GT(large->Width(), small->Width());
}

TEST(EngineRoutines, AMessageBoxIsPlacedAndModalOnlyWhileItShows) {
  struct Seen {
    int X, Y, Level;
    std::string Caption;
    UINT Flags;
  } seen{};
  // The saved call is put back at the end. Meanwhile each lambda snapshots the dialog position and
  // modal level as they stand while the box would show.
  auto saved = ShowMessageBoxCall;
  ShowMessageBoxCall = [&](HWND, const std::string&, const std::string& caption, UINT flags) {
    seen = {DialogPosX, DialogPosY, SkinModalLevel, caption, flags};
    return IDNO;
  };
  EXPECT_EQ(SkinMessageBox("Скин", "Заменить?", mtConfirmation, mbYes | mbNo, 40, 30), IDNO);
  EXPECT_EQ(seen.X, 40);
  EXPECT_EQ(seen.Y, 30);
  // While the box shows, SkinModalLevel is 1 and the position is the given 40, 30. Afterwards both
  // coordinates reset to -1 and the level to 0.
  EXPECT_EQ(seen.Level, 1);
  EXPECT_EQ(seen.Caption, "Скин");
  EXPECT_EQ(DialogPosX, -1);
  EXPECT_EQ(DialogPosY, -1);
  EXPECT_EQ(SkinModalLevel, 0);

  // SkinMessageDlg passes no position, so the box sees -1. Its caption is the default for the
  // type, Confirm.
  SkinMessageDlg("?", mtConfirmation, mbYes | mbNo | mbCancel, 77);
  EXPECT_EQ(seen.X, -1);
  EXPECT_EQ(seen.Caption, "Confirm");
  // The masks keep only the button and icon bits, since topmost and set-foreground are set as
  // well.
  EXPECT_EQ(seen.Flags & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));

  // A box that throws must still leave the modal level back at 0, so the level is restored on the
  // exception path too.
  ShowMessageBoxCall = [](HWND, const std::string&, const std::string&, UINT) -> int { throw std::runtime_error("x"); };
  EXPECT_THROW(ShowSkinError("e"), std::runtime_error);
  EXPECT_EQ(SkinModalLevel, 0) << "left also when the box raises";
  ShowMessageBoxCall = saved;
}

TEST(EngineRoutines, IniSectionsInMemory) {
  // Lines before the first header are dropped. A header with an empty name still makes a section
  // of its own, giving GLOBALINFO, the empty one and Button, three in all.
  const TIniSections sections = ParseIniSections({"ORPHAN=1", "", "; comment", "[GLOBALINFO]", "VERSION=0x1F",
                                                  " BLANK=5", "bad=0x", "[]", "EMPTY=", "[Button]", "Color=12",
                                                  "COLOR=13", "Plain=12", "SYSTEM=0xFF00000F", "ALL=0xFFFFFFFF",
                                                  "HUGE=0x1FFFFFFFF"});
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].Lines.size(), 3u) << "the line before the first section is dropped";
  EXPECT_EQ(sections[1].Name, "");
  // Section and key match in any case, and 0x1F reads as 31. A key written with a leading blank is
  // not found as BLANK, and 0x with no digits gives the default. Of the repeated Color and COLOR
  // keys the first, 12, wins.
  const struct {
    const char* Section;
    const char* Key;
    int Expected;
  } integers[] = {
      {"GLOBALINFO", "VERSION", 31}, {"globalinfo", "version", 31}, {"GLOBALINFO", "BLANK", -1},
      {"GLOBALINFO", "bad", -1},     {"BUTTON", "COLOR", 12},       {"BUTTON", "Plain", 12},
      {"BUTTON", "VERSION", -1},     {"MISSING", "COLOR", -1},
      {"BUTTON", "SYSTEM", static_cast<int>(0xFF00000F)},
  };
  for (const auto& c : integers)
    EXPECT_EQ(IniSectionsReadInteger(sections, c.Section, -1, c.Key), c.Expected) << c.Section << "." << c.Key;
  // Hex values are read into 32 bits: eight F digits are -1 as an int, while nine digits do not
  // fit and give the default 0.
  EXPECT_EQ(IniSectionsReadInteger(sections, "BUTTON", 0, "ALL"), -1) << "eight digits fill the 32 bits";
  EXPECT_EQ(IniSectionsReadInteger(sections, "BUTTON", 0, "HUGE"), 0) << "more do not fit";
  EXPECT_EQ(IniSectionsReadString(sections, "GLOBALINFO", "?", " BLANK"), "5") << "found with its blank";
  EXPECT_EQ(IniSectionsReadString(sections, "", "?", "EMPTY"), "");
}

TEST(EngineRoutines, FilesAreSearchedOneAtATime) {
  std::filesystem::create_directories("search_here");
  for (const char* name : {"a.asz", "b.asz", "c.txt"}) std::ofstream("search_here/" + std::string(name)) << "x";
  TSkinSearchRec rec;
  std::set<std::string> found;
  // A return of 0 means a match. The loop collects names until SkinFindNext returns nonzero, then
  // SkinFindClose ends the search, and c.txt never matches the pattern. A missing folder makes
  // SkinFindFirst nonzero at once.
  for (int rc = SkinFindFirst("search_here\\*.asz", rec); rc == 0; rc = SkinFindNext(rec)) found.insert(rec.Name);
  SkinFindClose(rec);
  EXPECT_EQ(found, (std::set<std::string>{"a.asz", "b.asz"}));
  EXPECT_NE(SkinFindFirst("no_such_folder\\*.*", rec), 0);
  std::filesystem::remove_all("search_here");
}

TEST(EngineRoutines, PropertiesByNameFollowTheRegistry) {
  TButton button(nullptr);
  // A property name in lowercase is still found on the button.
  EXPECT_TRUE(HasPublishedProp(&button, "visible"));
  EXPECT_FALSE(HasPublishedProp(&button, "NoSuchThing"));
  EXPECT_FALSE(HasPublishedProp(&button, "SkinningRules")) << "published by the manager only";
  // Reading an ordinal property that does not exist gives -1.
  EXPECT_EQ(GetOrdPropByName(&button, "NoSuchThing"), -1);
  SetOrdPropByName(&button, "Tag", -98);
  EXPECT_EQ(button.Tag(), -98);
  SetOrdPropByName(&button, "Enabled", 0);
  EXPECT_FALSE(button.Enabled());
  EXPECT_EQ(GetObjectPropByName(&button, "PopupMenu"), nullptr);

  TsSkinManager manager(nullptr);
  // Set elements must be named exactly. Removing srThirdParty leaves srStdForms and srStdDialogs,
  // so a new manager starts with these three rules.
  EXPECT_TRUE(SetPropHasValue(&manager, "SkinningRules", "srThirdParty"));
  EXPECT_FALSE(SetPropHasValue(&manager, "SkinningRules", "srthirdparty")) << "elements by their exact name";
  const struct {
    const char* Element;
    bool Add;
    TacSkinningRules After;
  } changes[] = {
      {"srThirdParty", false, srStdForms | srStdDialogs},
      {"srStdForms", false, srStdDialogs},
      {"srStdDialogs", false, 0},
      {"srStdDialogs", true, srStdDialogs},
      {"srStdDialogs", true, srStdDialogs},
      {"srThirdParty", true, srStdDialogs | srThirdParty},
  };
  // Each row changes the manager's rules in turn. ChangeSetPropValue returns false in every row,
  // and adding srStdDialogs when it is already there leaves the set as it was.
  for (const auto& c : changes) {
    EXPECT_FALSE(ChangeSetPropValue(&manager, "SkinningRules", c.Element, c.Add));
    EXPECT_EQ(manager.SkinningRules(), c.After) << (c.Add ? "+" : "-") << c.Element;
  }
}

}  // namespace
