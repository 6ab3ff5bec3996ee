/*
 * Feeds skin definition text through the mask, pattern, global and section readers and checks what
 * lands in the manager. Global values go to LoadedSkin, section records with PARENTCLASS
 * inheritance to GeneralData, and pictures to Masks and Patterns. A fixture writes generated BMP
 * and JPEG files first, because keys naming a file that is not there make no mask. Further tests
 * hold extreme numbers at their ranges and expect EConvertError from malformed values. Others pin
 * down the ini text rules, apply an overlay through SetCommonSections after a skin loads, and
 * check the state-size helpers.
 */
#include "skin/engine/manager/skin_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace {

using efir::test::BmpBytes;
using efir::test::JpegBytes;
using efir::test::WriteSkinFolder;

// Reads a definition with the readers in the manager's order; pictures lie in `folder`.
void ReadDefinition(TsSkinManager& manager, const std::string& text, const std::string& folder) {
  TSkinSource source;
  source.Ini.SetText(text);
  // Picture names in the definition are read relative to this folder.
  source.SkinPath = folder + "\\";
  // Masks come before patterns in the manager's order; the expectations below show a narrow JPEG
  // from a pattern section stored as a mask, not a pattern.
  efir::skin::ReadSkinMasks(manager, source);
  efir::skin::ReadSkinPatterns(manager, source);
  efir::skin::ReadGlobalInfo(manager.LoadedSkin, source);
  // Sections are read from the ini alone into GeneralData, one record per bracketed section.
  efir::skin::ReadSkinSections(manager.GeneralData, source.Ini);
}

// Linear search by exact, case-sensitive name; throwing instead of returning end() makes a missing
// section fail the test rather than dereference an invalid iterator.
const TsGeneralData& Section(const TsSkinManager& m, const std::string& name) {
  auto it = std::find_if(m.GeneralData.begin(), m.GeneralData.end(),
                         [&](const TsGeneralData& g) { return g.SectionName == name; });
  if (it == m.GeneralData.end()) throw std::runtime_error("no section " + name);
  return *it;
}

// Covers a three-level PARENTCLASS chain (BASE, Child, GRANDCHILD), a section naming itself, and a
// two-section loop whose second link differs in case. It also covers every picture syntax, a GIF
// name, and names of files that are not there.
const char* const kDefinition =
    "; a comment line\r\n"
    "[GLOBALINFO]\r\n"
    "VERSION=7.2\r\n"
    "BORDERWIDTH=wide\r\n"
    "TITLEHEIGHT=24\r\n"
    "MAXHEIGHT=0\r\n"
    "SHADOW1COLOR=$FF\r\n"
    "COLOR=0xFF00000F\r\n"
    "HOTCOLOR=0xFF00000F\r\n"
    "MASTERBITMAP=MASTER.BMP\r\n"
    "BICON=@0000,0000,0030,0010,3,1\r\n"
    "[BASE]\r\n"
    "COLOR=0x102030\r\n"
    "TCLEFT=5\r\n"
    "FONTCOLOR=-1\r\n"
    "GRADIENTDATA=255;16711680;100;0;0\r\n"
    "BORDERSMASK=!FRAME.BMP!3!0!0\r\n"
    "[Child]\r\n"
    "PARENTCLASS=BASE\r\n"
    "SHOWFOCUS=true\r\n"
    "FADINGITERATIONS=9\r\n"
    "[GRANDCHILD]\r\n"
    "PARENTCLASS=Child\r\n"
    "COLOR=-1\r\n"
    "HOTGRADIENTDATA=?\r\n"
    "[SELF]\r\n"
    "PARENTCLASS=SELF\r\n"
    "[LOOPA]\r\n"
    "PARENTCLASS=LOOPB\r\n"
    "[LOOPB]\r\n"
    "PARENTCLASS=loopa\r\n"
    "[MASKS]\r\n"
    "FRAME2=^0000,0000,0090,0040,0000,0000,0000,0000,3,1,1,3\r\n"
    "FRAME3=^0000,0000,0090,0040,0000,0000,0000,0000,3,1,1,0\r\n"
    "TEX=~0000,0040,0010,0050,02\r\n"
    "OLD=# (0,0,90,30) (3,1,2,1)\r\n"
    "whole=frame.bmp\r\n"
    "NOSTATES=!FRAME.BMP!0!-1!0\r\n"
    "WIDTHS=!FRAME.BMP!3!0!7!1!2!3!4\r\n"
    "GAP=!FRAME.BMP!3!!1!0\r\n"  // "!!" makes no empty word: mask type 1, a frame
    "NOTAPICTURE=!FRAME.GIF!3!1!2\r\n"
    "MISSING=!NONE.BMP!3!1!2\r\n"
    "MISSINGODD=!NONE.BMP!three!x!y\r\n"  // no picture: the words are never read
    "BARE=#\r\n"
    "[pats]\r\n"
    "small=SMALL.JPG\r\n"
    "big=BIG.JPEG\r\n";

class SkinDefinition : public ::testing::Test {
 protected:
  void SetUp() override {
    // FRAME.BMP is 90 by 40, the rectangle every file-based record below shows. SMALL and BIG
    // differ by one pixel of width, 299 against 300, and only BIG stays a pattern.
    WriteSkinFolder("definition", {{"MASTER.BMP", BmpBytes(100, 60, 0x336699)},
                                   {"FRAME.BMP", BmpBytes(90, 40, 0x123456)},
                                   {"SMALL.JPG", JpegBytes(299, 300)},
                                   {"BIG.JPEG", JpegBytes(300, 300)}});
    // Reading in SetUp gives every test in the fixture one already filled manager.
    ReadDefinition(manager, kDefinition, "definition");
  }
  TsSkinManager manager{nullptr};
};

TEST_F(SkinDefinition, GlobalValues) {
  const TsSkinData& s = manager.LoadedSkin;
  EXPECT_DOUBLE_EQ(s.Version, 7.2);
  EXPECT_EQ(s.BorderWidth, 4);  // no number: the default
  EXPECT_EQ(s.TitleHeight, 24);
  EXPECT_EQ(s.MaxHeight, 24);   // 0 means the title height
  EXPECT_EQ(s.Shadow1Color, 0xFF);
  // SHADOW1BLUR is absent from the text; -1 is what an unwritten blur reads as.
  EXPECT_EQ(s.Shadow1Blur, -1);
  ASSERT_TRUE(manager.MasterBitmap);
  EXPECT_EQ(manager.MasterBitmap->Width(), 100);
  EXPECT_EQ(manager.MasterBitmap->PixelFormat(), pf24bit);
}

TEST_F(SkinDefinition, SectionsInheritThroughParentClass) {
  // Nine records, one per bracketed section, counting MASKS and pats, which hold only pictures.
  ASSERT_EQ(manager.GeneralData.size(), 9u);
  EXPECT_EQ(manager.GeneralData[2].SectionName, "Child");  // as written, in text order

  const TsGeneralData& global = Section(manager, "GLOBALINFO");
  // Both keys hold the same text, yet Color is stored passed through ColorToRGB while HotColor
  // keeps the system colour value unconverted.
  EXPECT_EQ(global.Color, static_cast<TColor>(ColorToRGB(SystemColor(COLOR_BTNFACE))));
  EXPECT_EQ(global.HotColor, SystemColor(COLOR_BTNFACE));  // stored as written

  const struct {
    const char* Section;
    TColor Color, FontColor, TcLeft;
    bool ShowFocus;
    int FadingIterations;
    size_t Bands, HotBands;
  } rows[] = {
      // section      colour    font  tcleft focus  fading bands hot
      {"BASE", 0x102030, 0, 5, false, 5, 1, 0},
      {"Child", 0x102030, 0, 5, true, 9, 1, 0},
      {"GRANDCHILD", 0x102030, 0, 5, true, 9, 1, 0},
      {"SELF", 0xFFFFFF, 0, -1, false, 5, 0, 0},
      {"LOOPA", 0xFFFFFF, 0, -1, false, 5, 0, 0},
      {"LOOPB", 0xFFFFFF, 0, -1, false, 5, 0, 0},
  };
  // BASE's COLOR and TCLEFT pass down to Child and GRANDCHILD, and so do Child's SHOWFOCUS and
  // FADINGITERATIONS. GRANDCHILD's own COLOR=-1 does not override the inherited colour. SELF and
  // both loop sections get the defaults white, TCLEFT -1 and fading 5, so resolving stops on
  // cycles.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Section);
    const TsGeneralData& g = Section(manager, r.Section);
    EXPECT_EQ(g.Color, r.Color);
    // BASE's FONTCOLOR=-1 reads as 0, and the children inherit that 0.
    EXPECT_EQ(g.FontColor[0], r.FontColor);
    // Slot 1 of FontColor is compared with the TCLEFT column, so it carries TCLEFT; slot 2 stays
    // -1 in every row.
    EXPECT_EQ(g.FontColor[1], r.TcLeft);
    EXPECT_EQ(g.FontColor[2], -1);
    EXPECT_EQ(g.ShowFocus, r.ShowFocus);
    EXPECT_EQ(g.FadingIterations, r.FadingIterations);
    // BASE's five-word GRADIENTDATA makes one band, which both children inherit.
    EXPECT_EQ(g.GradientArray.size(), r.Bands);
    EXPECT_EQ(g.HotGradientArray.size(), r.HotBands);
  }
  EXPECT_EQ(Section(manager, "GRANDCHILD").ParentClass, "Child");
  // With no gradient anywhere in its chain, the text is a single space, not empty.
  EXPECT_EQ(Section(manager, "SELF").GradientData, " ");
  EXPECT_EQ(Section(manager, "GRANDCHILD").HotGradientData, "");  // "?" counts as missing
}

TEST_F(SkinDefinition, PictureSyntaxes) {
  const struct {
    const char* Section;
    const char* Key;
    RECT R;
    int ImageCount, MaskType, BorderWidth, StretchMode;
    TacImgType Type;
    int WL, WT, WR, WB;
    bool OwnImage;
  } rows[] = {
      {"GLOBALINFO", "BICON", {0, 0, 30, 10}, 3, 1, 0, 0, itisaGlyph, 0, 0, 0, 0, false},
      {"BASE", "BORDERSMASK", {0, 0, 90, 40}, 3, 0, 0, 4, itisaBorder, 10, 13, 10, 13, true},
      {"MASKS", "FRAME2", {0, 0, 90, 40}, 3, 1, 3, 1, itisaBorder, 3, 3, 3, 3, false},
      {"MASKS", "FRAME3", {0, 0, 90, 40}, 3, 1, 0, 1, itisaBorder, 10, 6, 10, 6, false},
      {"MASKS", "TEX", {0, 40, 10, 50}, 1, 0, 0, 2, itisaTexture, 0, 0, 0, 0, false},
      {"MASKS", "OLD", {0, 0, 90, 30}, 3, 1, 2, 1, itisaBorder, 2, 2, 2, 2, false},
      {"MASKS", "WHOLE", {0, 0, 90, 40}, 3, 1, 0, 0, itisaBorder, 10, 6, 10, 6, true},
      {"MASKS", "NOSTATES", {0, 0, 90, 40}, 0, -1, 0, 4, itisaBorder, 0, 0, 0, 0, true},
      {"MASKS", "WIDTHS", {0, 0, 90, 40}, 3, 0, 0, 4, itisaPngGlyph, 1, 2, 3, 4, true},
      {"MASKS", "GAP", {0, 0, 90, 40}, 3, 1, 0, 4, itisaBorder, 10, 6, 10, 6, true},
      {"PATS", "SMALL", {0, 0, 0, 0}, 1, 0, 0, 0, itisaTexture, 0, 0, 0, 0, true},
  };
  // Eleven records in text order, GLOBALINFO first and the pattern section last; the GIF, the two
  // missing files and the bare "#" add none.
  ASSERT_EQ(manager.Masks.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& r = rows[i];
    const TsMaskData& m = manager.Masks[i];
    SCOPED_TRACE(std::string(r.Section) + "/" + r.Key);
    EXPECT_EQ(m.SectionName, r.Section);
    EXPECT_EQ(m.PropertyName, r.Key);
    EXPECT_EQ(m.R.left, r.R.left);
    EXPECT_EQ(m.R.top, r.R.top);
    EXPECT_EQ(m.R.right, r.R.right);
    EXPECT_EQ(m.R.bottom, r.R.bottom);
    EXPECT_EQ(m.ImageCount, r.ImageCount);
    EXPECT_EQ(m.MaskType, r.MaskType);
    EXPECT_EQ(m.BorderWidth, r.BorderWidth);
    EXPECT_EQ(m.StretchMode, r.StretchMode);
    EXPECT_EQ(m.ImgType, r.Type);
    // Where no border width is given, the expected margins are a third of one state. BORDERSMASK's
    // 90 by 40 picture in three states of one row gives 30 by 40 states, hence 10 and 13. FRAME3,
    // with two rows, gives 30 by 20, hence 10 and 6. A border width such as FRAME2's 3 sets all
    // four margins, and WIDTHS states its own 1, 2, 3, 4.
    EXPECT_EQ(m.WL, r.WL);
    EXPECT_EQ(m.WT, r.WT);
    EXPECT_EQ(m.WR, r.WR);
    EXPECT_EQ(m.WB, r.WB);
    // Records naming a file carry their own Image; the "@", "^", "~" and "#" forms carry none.
    EXPECT_EQ(m.Image != nullptr, r.OwnImage);
    // Every record points back at the manager that read it.
    EXPECT_EQ(m.Manager, &manager);
  }
  // BORDERSMASK's own image, loaded from a BMP, is 24-bit.
  EXPECT_EQ(manager.Masks[1].Image->PixelFormat(), pf24bit);
  // The last record is SMALL, the 299-wide JPEG.
  EXPECT_EQ(manager.Masks.back().Image->Width(), 299);

  ASSERT_EQ(manager.Patterns.size(), 1u);  // only the large JPEG stays a pattern
  EXPECT_EQ(manager.Patterns[0].SectionName, "PATS");
  EXPECT_EQ(manager.Patterns[0].PropertyName, "BIG");
  EXPECT_EQ(manager.Patterns[0].Image->Width(), 300);
}

// Numbers no real skin states are held at the edges of the ranges real skins use, as they are
// read: no painter's sum, product or divisor made of them overflows or comes to zero.
TEST(SkinDefinitionRanges, DamagedNumbersAreHeldWhereTheyAreRead) {
  WriteSkinFolder("damaged", {{"F.BMP", BmpBytes(30, 10, 0)}, {"MASTER.BMP", BmpBytes(40, 40, 0)}});
  TsSkinManager manager(nullptr);
  // Each number sits at a 32-bit signed limit, or is negative where a count or percentage is
  // expected.
  ReadDefinition(manager,
                 "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\nTITLEHEIGHT=2147483647\nMAXHEIGHT=-2147483648\n"
                 "CENTEROFFSET=-2147483648\nSHADOW1BLUR=-2147483648\nBICONCLOSEGLOW=2147483647\n"
                 "[X]\nHUGE=!F.BMP!2147483647!2147483647!0\nLOW=!F.BMP!-2147483648!-2147483648!0\n"
                 "WIDE=!F.BMP!3!1!0!2147483647!-2147483648!2147483647!2147483647\n"
                 "OLD=# (-2147483648,0,2147483647,10) (2147483647,2147483647,2147483647)\n"
                 "TRANSPARENCY=2147483647\nGRADIENTPERCENT=-5\nFADINGITERATIONS=2147483647\nGLOW=2147483647\n"
                 "GLOWMARGIN=-2147483648\n",
                 "damaged");
  const struct {
    RECT R;
    int ImageCount, MaskType, BorderWidth, WL, WT, WR, WB;
  } rows[] = {
      {{0, 0, 30, 10}, 64, 9, 0, 0, 0, 0, 0},
      {{0, 0, 30, 10}, 0, -1, 0, 0, 0, 0, 0},
      {{0, 0, 30, 10}, 3, 1, 0, 32768, 0, 32768, 32768},
      {{0, 0, 32768, 10}, 64, 9, 32768, 32768, 32768, 32768, 32768},
  };
  // HUGE's count and mask type are held at 64 and 9, LOW's at 0 and -1. WIDE's widths become
  // 32768, or 0 for the negative one. OLD's right edge becomes 32768 and its negative left 0, with
  // count and mask type held as HUGE's and border width at 32768.
  ASSERT_EQ(manager.Masks.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(manager.Masks[i].PropertyName);
    const TsMaskData& m = manager.Masks[i];
    EXPECT_TRUE(EqualRect(&m.R, &rows[i].R));
    EXPECT_EQ(m.ImageCount, rows[i].ImageCount);
    EXPECT_EQ(m.MaskType, rows[i].MaskType);
    EXPECT_EQ(m.BorderWidth, rows[i].BorderWidth);
    EXPECT_EQ(m.WL, rows[i].WL);
    EXPECT_EQ(m.WT, rows[i].WT);
    EXPECT_EQ(m.WR, rows[i].WR);
    EXPECT_EQ(m.WB, rows[i].WB);
    // Even LOW's mask type of -1 yields a height of 0 rather than a negative or a division by
    // zero.
    EXPECT_GE(MaskStateHeight(m), 0);
  }
  const TsGeneralData& x = Section(manager, "X");
  // Transparency and fading top out at 100, a negative GRADIENTPERCENT becomes 0, and glow values
  // stay within -1024 to 1024.
  EXPECT_EQ(x.Transparency, 100);
  EXPECT_EQ(x.GradientPercent, 0);
  EXPECT_EQ(x.FadingIterations, 100);
  EXPECT_EQ(x.GlowCount, 1024);
  EXPECT_EQ(x.GlowMargin, -1024);
  const TsSkinData& skin = manager.LoadedSkin;
  EXPECT_EQ(skin.TitleHeight, 1024);
  // A negative MAXHEIGHT is held at 0 and, unlike a written 0, is not replaced by the title
  // height.
  EXPECT_EQ(skin.MaxHeight, 0);
  EXPECT_EQ(skin.CenterOffset, -1024);
  // The minimum blur leaves Shadow1Blur at its unwritten value -1.
  EXPECT_EQ(skin.Shadow1Blur, -1);
  EXPECT_EQ(skin.BICloseGlow, 1024);
}

// The one-digit mask-type columns of the "@", "^" and "~" forms state up to 9, ten mask rows:
// all are read. A larger number, which only the other forms can state, is held at 9.
TEST(SkinDefinitionRanges, EveryMaskTypeAColumnStatesIsReadAndMoreIsHeld) {
  // F.BMP and MASTER.BMP are 100 high, so ten rows of mask type 9 make states exactly 10 high.
  WriteSkinFolder("masktypes", {{"F.BMP", BmpBytes(30, 100, 0)}, {"MASTER.BMP", BmpBytes(40, 100, 0)}});
  TsSkinManager manager(nullptr);
  // GLYPH, FRAME and TEXTURE state 9 in their one-digit column, SEPARATE states it as a word, and
  // PASTSEPARATE and PASTOLD state 10.
  ReadDefinition(manager,
                 "[GLOBALINFO]\nMASTERBITMAP=MASTER.BMP\n[X]\n"
                 "GLYPH=@0000,0000,0010,0100,1,9\n"
                 "FRAME=^0000,0000,0030,0100,0001,0001,0001,0001,1,9,1,0\n"
                 "TEXTURE=~0000,0000,0010,0100,00,9\n"
                 "SEPARATE=!F.BMP!1!9!0\n"
                 "PASTSEPARATE=!F.BMP!1!10!0\n"
                 "PASTOLD=# (0,0,30,100) (1,10)\n",
                 "masktypes");
  const char* const keys[] = {"GLYPH", "FRAME", "TEXTURE", "SEPARATE", "PASTSEPARATE", "PASTOLD"};
  ASSERT_EQ(manager.Masks.size(), std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i) {
    const TsMaskData& m = manager.Masks[i];
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(m.PropertyName, keys[i]);
    EXPECT_EQ(m.MaskType, 9);
    // 100 / (9 + 1) = 10, so a held 10 gives the same height as a written 9.
    EXPECT_EQ(MaskStateHeight(m), 10) << "ten rows of 10 pixels in a picture 100 high";
  }
}

TEST(SkinDefinitionErrors, MalformedValuesFailTheRead) {
  WriteSkinFolder("malformed", {{"F.BMP", BmpBytes(30, 10, 0)}});
  const struct {
    const char* What;
    const char* Text;
  } cases[] = {
      {"strict global", "[GLOBALINFO]\nSHADOW1BLUR=soft\n"},
      {"glyph column", "[X]\nA=@00x0,0000,0030,0010,3,1\n"},
      {"frame too short", "[X]\nA=^0000,0000,0090\n"},
      {"texture column", "[X]\nA=~0000,0000,0010,0010,zz\n"},
      {"picture word", "[X]\nA=!F.BMP!three!0!0\n"},
      {"picture words missing", "[X]\nA=!F.BMP\n"},
      {"older syntax", "[X]\nA=# (0,0,a,b) (3,1)\n"},
      {"text with a hash", "[GLOBALINFO]\nDESCRIPTION=Skin #1\n"},
      {"gradient word", "[X]\nGRADIENTDATA=1;2;x;0;0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // A fresh manager per case, so nothing read before a failure carries into the next case.
    TsSkinManager manager(nullptr);
    // Each case throws EConvertError rather than falling back to a default: a non-number, a short
    // "^" list, missing words, and even a DESCRIPTION text holding "#".
    EXPECT_THROW(ReadDefinition(manager, c.Text, "malformed"), EConvertError);
  }
}

// The text's rules, as the readers see them through the views the text is held as.
TEST(SkinText, NamesAndValuesFollowTheTextsRules) {
  TMemIniFile ini;
  // Lines may end in CRLF, LF or a lone CR, and the key before any section is dropped. A ";" line
  // and a line without "=" are skipped. Keys and values are trimmed, and a value is everything
  // after the first "=".
  ini.SetText("K=before any section\r\n"
              "[Кнопка]\r\n"
              "  Цвет = 1 \r\n"
              "; K=a comment\n"
              "no sign here\r"
              "K=first\n"
              "[OTHER]\r\n"
              "K=other\r\n"
              "[КНОПКА]\r\n"   // the first section again
              "k=second\r\n"
              "EMPTY=\r\n"
              "[=]\r\n"        // a section's name may hold "="
              "A=B=C");
  // Three, because the second КНОПКА bracket merges into the first, matched without regard to case
  // even in Cyrillic.
  EXPECT_EQ(ini.SectionCount(), 3);
  // The stored name keeps the first spelling.
  EXPECT_EQ(ini.SectionName(0), "Кнопка");
  EXPECT_EQ(ini.SectionIndex("кнопка"), 0);
  EXPECT_EQ(ini.SectionIndex("=") , 2);
  EXPECT_EQ(ini.SectionIndex("MISSING"), -1);
  EXPECT_EQ(ini.ReadString("КНОПКА", "ЦВЕТ", "?"), "1");
  EXPECT_EQ(ini.ReadString("Кнопка", "K", "?"), "first");  // of a key named twice the first
  EXPECT_EQ(ini.ReadString("OTHER", "K", "?"), "other");
  EXPECT_EQ(ini.ReadString("OTHER", "MISSING", "?"), "?");
  EXPECT_EQ(ini.ReadString("=", "A", "?"), "B=C");
  EXPECT_EQ(ini.ReadInteger("Кнопка", "Цвет", 7), 1);
  // "first" is no number, so the default 7 comes back.
  EXPECT_EQ(ini.ReadInteger("Кнопка", "K", 7), 7);
  // A key with an empty value yields an empty view, while a section index past the end yields
  // nullopt.
  EXPECT_EQ(ini.Value(0, "EMPTY"), std::optional<std::string_view>(""));
  EXPECT_EQ(ini.Value(3, "K"), std::nullopt);
  std::vector<std::string> values;
  ini.ForEachValue(0, [&](std::string_view key, std::string_view value) {
    values.push_back(std::string(key) + "=" + std::string(value));
  });
  // The merged section's values come back in text order with keys spelt as written, so both "K"
  // and "k" appear.
  EXPECT_EQ(values, (std::vector<std::string>{"Цвет=1", "K=first", "k=second", "EMPTY="}));
}

TEST(SkinDefinitionOverlay, AddsOnlyWhatTheSkinLacks) {
  WriteSkinFolder("overlay_skin", {{"Options.dat", "[BUTTON]\r\nCOLOR=0x112233\r\nHOTCOLOR=0x445566\r\n"},
                                   {"EXTRA.BMP", BmpBytes(30, 20, 0xFF00FF)}});
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(efir::GetCurrentDir());
  // Setting the name after the directory loads the skin's Options.dat, whose one section becomes
  // the one record.
  manager.SetSkinName("overlay_skin");
  ASSERT_EQ(manager.GeneralData.size(), 1u);

  TStringList overlay;
  // A full path is read in the skin's folder too, where it names nothing.
  const std::string fullPath = efir::GetCurrentDir() + "\\overlay_skin\\EXTRA.BMP";
  ASSERT_TRUE(efir::FileExists(fullPath));
  overlay.SetText(
      "[BUTTON]\r\nCOLOR = 0x0000FF\r\n"
      "[MYBUTTON]\r\nPARENTCLASS = button\r\nFONTCOLOR = 0x0000FF\r\nHOTCOLOR=-1\r\n"
      "[MYEDIT]\r\nCOLOR=0xFF00000F\r\nGLYPH=extra.bmp\r\nGRADIENTDATA=1;2;50;0;0\r\n"
      "FULL=" + fullPath + "\r\n"
      "[MYBUTTON]\r\nCOLOR=0x000001\r\nTRANSPARENCY=$20\r\n");  // a second MYBUTTON is never read
  // Redoes the read with the overlay's sections, which count only where the skin lacks them.
  manager.SetCommonSections(overlay);  // read again with the overlay

  // Spaces around "=" are removed in the stored overlay lines.
  EXPECT_EQ(manager.CommonSections()[1], "COLOR=0x0000FF");
  ASSERT_EQ(manager.GeneralData.size(), 3u);
  // BUTTON keeps the skin's colour; the overlay's COLOR for it is ignored.
  EXPECT_EQ(Section(manager, "BUTTON").Color, 0x112233);
  const TsGeneralData& mine = Section(manager, "MYBUTTON");
  // The parent written "button" resolves to the stored name BUTTON.
  EXPECT_EQ(mine.ParentClass, "BUTTON");
  EXPECT_EQ(mine.Color, 0x112233);       // from the parent record
  EXPECT_EQ(mine.HotColor, 0x445566);    // -1 counts as absent
  // 0x0000FF read as FONTCOLOR gives 0xFF.
  EXPECT_EQ(mine.FontColor[0], 0xFF);
  // Zero, because only the first MYBUTTON's keys count.
  EXPECT_EQ(mine.Transparency, 0);
  const TsGeneralData& edit = Section(manager, "MYEDIT");
  // A section without PARENTCLASS records "-1".
  EXPECT_EQ(edit.ParentClass, "-1");
  EXPECT_EQ(edit.Color, SystemColor(COLOR_BTNFACE));  // stored as written
  EXPECT_EQ(edit.GradientArray.size(), 1u);
  // Only GLYPH becomes a mask: the lower-case extra.bmp names EXTRA.BMP, while FULL's path, joined
  // to the skin folder, names no file.
  ASSERT_EQ(manager.Masks.size(), 1u);
  EXPECT_EQ(manager.Masks[0].SectionName, "MYEDIT");
  EXPECT_EQ(manager.Masks[0].PropertyName, "GLYPH");
  // A bare file name gives three states, as WHOLE does.
  EXPECT_EQ(manager.Masks[0].ImageCount, 3);
}

TEST(SkinRecords, StateSizes) {
  const struct {
    RECT R;
    int ImageCount, MaskType, Width, Height;
  } rows[] = {
      {{0, 0, 300, 60}, 3, 1, 100, 30},
      {{0, 0, 300, 60}, 0, 0, 0, 60},
      {{0, 0, 300, 60}, 3, -1, 100, 0},
      {{10, 0, 0, 7}, 3, 1, -3, 3},  // truncated toward zero
  };
  for (const auto& r : rows) {
    TsMaskData m;
    m.R = r.R;
    m.ImageCount = r.ImageCount;
    m.MaskType = r.MaskType;
    // Width divides the rectangle's width by ImageCount and height divides by MaskType + 1, giving
    // 0 when that divisor is zero. So 300 / 3 = 100 and 60 / 2 = 30, and ImageCount 0 or MaskType
    // -1 gives 0. The last rectangle gives -10 / 3 = -3 and 7 / 2 = 3.
    EXPECT_EQ(MaskStateWidth(m), r.Width);
    EXPECT_EQ(MaskStateHeight(m), r.Height);
  }
}

}  // namespace
