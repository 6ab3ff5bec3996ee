/*
 * Tests for skin recolouring: ChangeSkinHue and ChangeSkinSaturation run over a skin built in
 * memory by SmallSkin, and the manager's SetHueOffset and SetSaturation run over a skin read from
 * a folder. SmallSkin gives one skin a master bitmap, mask entries that cut pieces from it, and
 * entries with pictures of their own in 32 and 24 bits. The tests then check each place a colour
 * lives: pixels, alpha, section records, the loaded skin's colours and the title glyphs that
 * BIKeepHue spares.
 */
#include "skin/engine/manager/skin_recolour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/core/files.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace efir::test {
namespace {

// Each test picture pairs this colour with a recoloured pixel, and the tests expect it unchanged
// by every hue and saturation.
constexpr TColor kKey = 0xFF00FF;

// A small skin held in memory: a master bitmap of one row, one picture of its own in 32 bits
// and one in 24 bits, and a section with every kind of record colour.
struct SmallSkin {
  TsSkinManager Manager{nullptr};

  explicit SmallSkin(const std::vector<TColor>& masterRow) {
    // One 24-bit row, one column per given colour, so Master(x) reads back what recolouring made
    // of masterRow[x].
    Manager.MasterBitmap = std::make_unique<TBitmap>(static_cast<int>(masterRow.size()), 1, pf24bit);
    for (size_t x = 0; x < masterRow.size(); ++x) Put(*Manager.MasterBitmap, static_cast<int>(x), 0, masterRow[x]);
  }
  // A picture of the master bitmap: the piece from column x, one pixel.
  void AddMasterPiece(const std::string& section, const std::string& key, int x) {
    TsMaskData& m = Manager.Masks.emplace_back();
    // No Image of its own: the entry's picture is the one-pixel rect R cut from the master bitmap
    // at column x.
    m.SectionName = section, m.PropertyName = key, m.R = {x, 0, x + 1, 1}, m.ImageCount = 1, m.Manager = &Manager;
  }
  // A picture of its own, 2 x 1 pixels; its entry's index.
  size_t AddPicture(const std::string& section, const std::string& key, TPixelFormat format, TColor a, TColor b,
                    uint8_t alpha = 0) {
    // Both pixels take the same alpha, so a 32-bit picture can show the alpha surviving the
    // recolouring.
    TsMaskData& m = Manager.Masks.emplace_back();
    m.SectionName = section, m.PropertyName = key, m.ImageCount = 1, m.Manager = &Manager;
    m.Image = std::make_unique<TBitmap>(2, 1, format);
    Put(*m.Image, 0, 0, a, alpha);
    Put(*m.Image, 1, 0, b, alpha);
    return Manager.Masks.size() - 1;
  }
  // The picture the entry shows now: recolouring gives the manager copies of its own.
  TBitmap& Picture(size_t entry) const { return *Manager.Masks[entry].Image; }
  TColor Master(int x) { return At(*Manager.MasterBitmap, x, 0); }
};

TEST(recolour_Pixels, HueAndSaturationTable) {
  struct Case {
    const char* name;
    int hue, saturation;
    TColor before, after;
  };
  // Worked cases: red +480 wraps to +120 and becomes lime; red at saturation -100 becomes
  // Grey(85), the mean (255+0+0)/3.
  const Case cases[] = {
      {"red +120 is green", 120, 0, clRed, clLime},
      {"green +120 is blue", 120, 0, clLime, clBlue},
      {"red -120 is blue", -120, 0, clRed, clBlue},
      {"red +480 is green", 480, 0, clRed, clLime},
      {"grey keeps its hue", 120, 0, 0x808080, 0x808080},
      {"key colour stays", 120, 0, kKey, kKey},
      {"red to its grey", 0, -100, clRed, Grey(85)},
      {"key colour stays unsaturated", 0, -100, kKey, kKey},
      {"saturation 40 moves away from grey", 0, 40, 0x6496C8, 0x5096DC},
      {"saturation 150 counts as 49", 0, 150, 0x6496C8, 0x4C96E0},
      {"hue then saturation", 120, -100, clRed, Grey(85)},
      {"nothing for 0 and 0", 0, 0, 0x123456, 0x123456},
      {"a full turn changes nothing", 360, 0, 0x123456, 0x123456},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmallSkin skin({c.before});
    // Alpha 77 on the 32-bit picture is checked afterwards, so recolouring must change colour
    // without touching alpha.
    const size_t own32 = skin.AddPicture("BUTTON", "BORDERSMASK", pf32bit, c.before, kKey, 77);
    const size_t own24 = skin.AddPicture("EDIT", "BORDERSMASK", pf24bit, c.before, kKey);
    // Hue runs before saturation; the "hue then saturation" case depends on that order: red turns
    // to lime (0,255,0), whose grey is again 85.
    ChangeSkinHue(skin.Manager, c.hue);
    ChangeSkinSaturation(skin.Manager, c.saturation);
    EXPECT_EQ(skin.Master(0), c.after);
    EXPECT_EQ(At(skin.Picture(own32), 0, 0), c.after);
    EXPECT_EQ(AlphaAt(skin.Picture(own32), 0, 0), 77);
    EXPECT_EQ(At(skin.Picture(own32), 1, 0), kKey);
    EXPECT_EQ(At(skin.Picture(own24), 0, 0), c.after);
    EXPECT_EQ(At(skin.Picture(own24), 1, 0), kKey);
  }
}

TEST(recolour_Records, SectionAndSkinColoursChangeButNoneStays) {
  SmallSkin skin({clRed});
  TsGeneralData& s = skin.Manager.GeneralData.emplace_back();
  s.SectionName = "BUTTON";
  s.Color = clRed, s.HotColor = clLime;
  // The -1 entries must come through both calls unchanged; the checks below expect them to stay
  // -1.
  s.FontColor = {clRed, -1, clLime, -1, -1};
  s.HotFontColor = {clLime, clRed, -1, -1, -1};
  s.GradientArray = {{clRed, clLime, 50, 0}};
  s.HotGradientArray = {{clLime, clRed, 50, 0}, {clRed, clRed, 50, 0}};
  skin.Manager.LoadedSkin.Shadow1Color = clRed;
  skin.Manager.LoadedSkin.BorderColor = clLime;
  ChangeSkinHue(skin.Manager, 120);
  EXPECT_EQ(s.Color, clLime);
  EXPECT_EQ(s.HotColor, clBlue);
  EXPECT_EQ(s.FontColor[0], clLime);
  EXPECT_EQ(s.FontColor[1], -1);
  EXPECT_EQ(s.FontColor[2], clBlue);
  EXPECT_EQ(s.HotFontColor[1], clLime);
  EXPECT_EQ(s.HotFontColor[2], -1);
  EXPECT_EQ(s.GradientArray[0].Color1, clLime);
  EXPECT_EQ(s.GradientArray[0].Color2, clBlue);
  EXPECT_EQ(s.HotGradientArray[1].Color2, clLime);
  EXPECT_EQ(skin.Manager.LoadedSkin.Shadow1Color, clLime);
  EXPECT_EQ(skin.Manager.LoadedSkin.BorderColor, clBlue);

  // A system colour is saturated as the colour it stands for, never as its index byte.
  s.Color = clHighlight;
  s.FontColor[1] = -1;
  ChangeSkinSaturation(skin.Manager, -100);
  // The expected grey is the rounded mean of the RGB that clHighlight resolves to, not anything
  // taken from clHighlight's own bytes.
  const COLORREF highlight = ColorToRGB(clHighlight);
  const int grey = static_cast<int>(std::nearbyint((GetRValue(highlight) + GetGValue(highlight) + GetBValue(highlight)) / 3.0));
  EXPECT_NEAR(s.Color & 0xFF, grey, 1);
  // Equal red and blue bytes show the result really is a grey.
  EXPECT_EQ(s.Color & 0xFF, (s.Color >> 16) & 0xFF);
  EXPECT_EQ(s.FontColor[1], -1);
}

TEST(recolour_KeepHue, TitleGlyphsKeepTheirColoursAsTheSkinAsks) {
  // Columns: close glyph, maximize glyph, the rest of the master bitmap.
  struct Case {
    int keepHue;
    bool closeKept, maxKept;
  };
  // keepHue 0 keeps neither glyph, 1 keeps close and maximize, 2 keeps close alone; column 2 is
  // recoloured in every case.
  for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
    SCOPED_TRACE(c.keepHue);
    SmallSkin skin({clRed, clRed, clRed});
    skin.Manager.LoadedSkin.BIKeepHue = c.keepHue;
    skin.AddMasterPiece("GLOBALINFO", "BICONCLOSE", 0);
    skin.AddMasterPiece("GLOBALINFO", "BICONMAX", 1);
    // The small close glyph and the close glow are separate entries, yet they follow the big close
    // glyph's keepHue rule.
    const size_t smallClose = skin.AddPicture("GLOBALINFO", "SICONCLOSE", pf24bit, clRed, clRed);
    const size_t closeGlow = skin.AddPicture("GLOBALINFO", "BICONCLOSEGLOW0", pf32bit, clRed, clRed, 255);
    ChangeSkinHue(skin.Manager, 120);
    EXPECT_EQ(skin.Master(0), c.closeKept ? clRed : clLime);
    EXPECT_EQ(skin.Master(1), c.maxKept ? clRed : clLime);
    EXPECT_EQ(skin.Master(2), clLime);
    EXPECT_EQ(At(skin.Picture(smallClose), 0, 0), c.closeKept ? clRed : clLime);
    EXPECT_EQ(At(skin.Picture(closeGlow), 1, 0), c.closeKept ? clRed : clLime);
  }
}

TEST(recolour_Manager, SkinIsRecolouredWhenReadAndReadAfreshOnEachChange) {
  ScratchFolder scratch("recolour");
  const std::string dir = efir::GetCurrentDir() + "\\recolour";
  WriteSkinFolder(dir + "\\S", {{"Options.dat", "[BUTTON]\r\nCOLOR=0x0000FF\r\nHOTCOLOR=0x808080\r\n"}});
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(dir);
  // An offset set before the skin is named is applied when the skin is read.
  manager.SetHueOffset(60);
  manager.SetSkinName("S");
  // Setting the offset again reads the skin afresh from its folder, so 120 turns the file's red
  // straight to lime.
  manager.SetHueOffset(120);  // from the skin's red, not from the red already turned by 60
  EXPECT_EQ(manager.GeneralData.at(0).Color, clLime);
  // The grey HotColor has no hue, so turning the hue leaves it as it is.
  EXPECT_EQ(manager.GeneralData.at(0).HotColor, 0x808080);
  manager.SetSaturation(-100);
  EXPECT_EQ(manager.GeneralData.at(0).Color, Grey(85));
  // Both values back at 0 give the file's own red again: each change starts over from the colours
  // as read.
  manager.SetHueOffset(0);
  manager.SetSaturation(0);
  EXPECT_EQ(manager.GeneralData.at(0).Color, clRed);
}

}  // namespace
}  // namespace efir::test
