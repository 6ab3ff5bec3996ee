#include "skin/engine/manager/skin_lookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/core/files.h"
#include "framework/tests/core_test_files.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/skin_fixtures.h"
#include "tests/support/paths.h"

namespace {

void AddSection(TsSkinManager& m, const std::string& name, const std::string& parent = "") {
  TsGeneralData& s = m.GeneralData.emplace_back();
  s.SectionName = name;
  s.ParentClass = parent;
}

TsMaskData& AddMask(TsSkinManager& m, const std::string& section, const std::string& key, TacImgType type = itisaBorder) {
  TsMaskData& mask = m.Masks.emplace_back();
  mask.SectionName = section;
  mask.PropertyName = key;
  mask.ImgType = type;
  mask.Manager = &m;
  return mask;
}

// A definition small enough to read at a glance: inheritance one and two levels deep, a
// section naming itself, a two-section cycle and a parent the skin lacks.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddSection(m, "GLOBALINFO");
    AddSection(m, "EDIT");
    AddSection(m, "MYEDIT", "EDIT");
    AddSection(m, "DEEP", "MYEDIT");
    AddSection(m, "SELF", "SELF");
    AddSection(m, "CYCA", "CYCB");
    AddSection(m, "CYCB", "CYCA");
    AddSection(m, "ORPHAN", "NOSUCH");
    AddMask(m, "EDIT", "BORDERSMASK");                 // 0
    AddMask(m, "MYEDIT", "GLYPHMASK");                 // 1
    AddMask(m, "EDIT", "PATTERN", itisaTexture);       // 2
    AddMask(m, "DEEP", "BORDERSMASK", itisaTexture);   // 3: a texture, not a border, but still a mask
    m.Patterns.emplace_back().SectionName = "EDIT";
    m.Patterns.back().PropertyName = "BACK";
  }
  int Index(const char* section) { return SectionIndexByName(&m, section); }

  TsSkinManager m{nullptr};
};

TEST_F(LookupTest, MasksFollowTheParentChain) {
  const struct {
    const char* Section;
    const char* Key;
    int Mask, Texture, Pattern;
  } cases[] = {
      {"EDIT", "BORDERSMASK", 0, -1, -1},
      {"MYEDIT", "BORDERSMASK", 0, -1, -1},   // from its parent
      {"DEEP", "BORDERSMASK", 3, 3, -1},      // its own comes first
      {"MYEDIT", "GLYPHMASK", 1, -1, -1},
      {"EDIT", "GLYPHMASK", -1, -1, -1},      // a parent never inherits from its child
      {"DEEP", "PATTERN", 2, 2, -1},          // from the grandparent
      {"MYEDIT", "BACK", -1, -1, 0},
      {"SELF", "BORDERSMASK", -1, -1, -1},
      {"CYCA", "BORDERSMASK", -1, -1, -1},    // the cycle ends
      {"ORPHAN", "BORDERSMASK", -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Section) + "/" + c.Key);
    int s = Index(c.Section);
    ASSERT_GE(s, 0);
    EXPECT_EQ(MaskIndexByName(&m, s, c.Section, c.Key), c.Mask);
    EXPECT_EQ(TextureIndex(&m, s, c.Section, c.Key), c.Texture);
    EXPECT_EQ(PatternIndex(&m, s, c.Section, c.Key), c.Pattern);
  }
}

TEST_F(LookupTest, ExactLookupsAndMissingArguments) {
  EXPECT_EQ(MaskIndexByName(&m, -1, "EDIT", "BORDERSMASK"), -1);
  EXPECT_EQ(MaskIndexExact(&m, "EDIT", "BORDERSMASK"), 0);
  EXPECT_EQ(MaskIndexExact(&m, "MYEDIT", "BORDERSMASK"), -1);
  EXPECT_EQ(MaskIndexExact(&m, "", "BORDERSMASK"), -1);
  EXPECT_EQ(MaskIndexByName(&m, Index("EDIT"), "", "BORDERSMASK"), -1);
  EXPECT_EQ(SectionIndexByName(&m, "edit"), -1);  // names are case-sensitive
  EXPECT_EQ(SectionIndexByName(nullptr, "EDIT"), -1);
  EXPECT_EQ(MaskIndexByName(nullptr, 1, "EDIT", "BORDERSMASK"), -1);
  EXPECT_TRUE(SectionIndexValid(&m, 7));
  EXPECT_FALSE(SectionIndexValid(&m, 8));
  EXPECT_FALSE(SectionIndexValid(nullptr, 0));
  EXPECT_FALSE(MaskIndexValid(&m, -1));
  EXPECT_FALSE(MaskIndexValid(&m, 4));
}

TEST_F(LookupTest, BorderWidthsAndGlyphCells) {
  const struct {
    const char* Name;
    int WL, WT, BorderWidth, ImageCount, MaskType, Width, Height;
    int Left, Right, Top, Bottom;
  } cases[] = {
      {"three states, no widths", 0, 0, 0, 3, 1, 90, 40, 30, 30, 20, 20},
      {"no state count: one state from the left border's question on", 0, 0, 0, 0, 1, 90, 40, 90, 90, 20, 20},
      {"own widths", 5, 6, 7, 3, 1, 90, 40, 5, 7, 6, 7},
      {"border width", 0, 0, 7, 3, -1, 90, 40, 7, 7, 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    m.Masks.clear();
    TsMaskData& mask = AddMask(m, "EDIT", "BORDERSMASK");
    mask.WL = c.WL, mask.WT = c.WT, mask.BorderWidth = c.BorderWidth;
    mask.ImageCount = c.ImageCount, mask.MaskType = c.MaskType;
    mask.R = {10, 0, 10 + c.Width, c.Height};
    EXPECT_EQ(MaskBorderLeft(&m, 0), c.Left);
    EXPECT_EQ(MaskBorderRight(&m, 0), c.Right);
    EXPECT_EQ(MaskBorderTop(&m, 0), c.Top);
    EXPECT_EQ(MaskBorderBottom(&m, 0), c.Bottom);
    EXPECT_EQ(mask.ImageCount, std::max(c.ImageCount, 1));
  }
  EXPECT_EQ(MaskBorderLeft(&m, 5), 0);

  TsMaskData& own = AddMask(m, "EDIT", "GLYPHMASK");
  own.Image = std::make_unique<TBitmap>(31, 21, pf24bit);
  own.R = {0, 0, 31, 21};
  own.ImageCount = 1;
  SIZE cell = GlyphCellSize(&m, 1);
  EXPECT_EQ(cell.cx, 10);
  EXPECT_EQ(cell.cy, 10);
  m.Masks[0].MaskType = 1;
  cell = GlyphCellSize(&m, 0);  // a picture of the master bitmap: one state
  EXPECT_EQ(cell.cx, 30);
  EXPECT_EQ(cell.cy, 20);
}

TEST_F(LookupTest, ColourGettersWithAndWithoutSections) {
  TsSkinManager empty(nullptr);
  const TsSkinManager* managers[] = {nullptr, &empty};
  for (const TsSkinManager* manager : managers) {
    EXPECT_EQ(GlobalInfoColor(manager), static_cast<TColor>(ColorToRGB(clBtnFace)));
    EXPECT_EQ(GlobalInfoFontColor(manager), 0xFF00FF);
    EXPECT_EQ(GlobalInfoHotColor(manager), static_cast<TColor>(ColorToRGB(clWindow)));
    EXPECT_EQ(EditHotFontColor(manager), 0xFF00FF);
    EXPECT_EQ(MenuHighlightColor(manager), clHighlight);
    EXPECT_EQ(MenuHighlightTextColor(manager), clHighlightText);
  }

  CacheFixedIndexes(m);
  m.GeneralData[0].Color = clBtnShadow;  // a system colour comes back resolved
  m.GeneralData[0].FontColor[0] = 0x010203;
  m.GeneralData[1].HotFontColor[0] = 0x040506;
  EXPECT_EQ(GlobalInfoColor(&m), static_cast<TColor>(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(GlobalInfoFontColor(&m), 0x010203);
  EXPECT_EQ(EditHotFontColor(&m), 0x040506);

  AddSection(m, "MENUITEM");
  const struct {
    TColor Hot, HotFont, Highlight, HighlightText;
  } menus[] = {
      {0x102030, 0x405060, 0x102030, 0x405060},
      {0xFFFFFF, 0x405060, clHighlight, clHighlightText},
      {0x102030, 0, 0x102030, clHighlightText},
      {0x102030, 0xFF00FF, 0x102030, clHighlightText},
  };
  for (const auto& c : menus) {
    m.GeneralData.back().HotColor = c.Hot;
    m.GeneralData.back().HotFontColor[0] = c.HotFont;
    EXPECT_EQ(MenuHighlightColor(&m), c.Highlight);
    EXPECT_EQ(MenuHighlightTextColor(&m), c.HighlightText);
  }
}

TEST(LookupCache, LoadingOurSkinFillsTheIndexesAndTheNextSkinRefillsThem) {
  TsSkinManager m(nullptr);
  m.SetSkinDirectory(efir::test::SkinsFolder());
  m.SetSkinName("EfirNight");
  ASSERT_TRUE(m.LoadedSkin.Active);
  auto index = [&](const char* name) { return SectionIndexByName(&m, name); };
  auto exact = [&](const char* section, const char* key) { return MaskIndexExact(&m, section, key); };

  for (size_t i = 0; i < m.GeneralData.size(); ++i) {
    const TsGeneralData& s = m.GeneralData[i];
    if (s.SectionName == "GLOBALINFO") continue;
    EXPECT_EQ(s.BorderIndex, MaskIndexByName(&m, static_cast<int>(i), s.SectionName, "BORDERSMASK")) << s.SectionName;
  }
  EXPECT_EQ(m.GeneralData[index("DIALOG")].BorderIndex, exact("FORM", "BORDERSMASK"));
  EXPECT_GE(m.GeneralData[index("BUTTON")].BorderIndex, 0);

  const TsFixedIndexes& f = m.FixedIndexes;
  EXPECT_EQ(f.IdxGlobalInfo, index("GLOBALINFO"));
  EXPECT_EQ(f.MaskBoxChecked, exact("GLOBALINFO", "BOXCHECKED"));
  EXPECT_GE(f.MaskBoxChecked, 0);
  EXPECT_EQ(f.MaskSmallChecked, -1);
  EXPECT_EQ(f.IdxTabTop, -1);
  EXPECT_EQ(f.IdxScrollBtnTop, index("SCROLLBTNTOP"));
  EXPECT_EQ(f.GlyphScrollBtnTop, exact("SCROLLBTNTOP", "GLYPHMASK"));
  EXPECT_EQ(f.MaskScrollBtnTop, exact("BUTTON", "BORDERSMASK"));
  EXPECT_EQ(f.MaskScrollBar2V, exact("SCROLLBAR1V", "BORDERSMASK"));
  EXPECT_EQ(f.MaskSliderH, exact("BUTTON", "BORDERSMASK"));
  EXPECT_EQ(f.IdxComboBtn, index("COMBOBTN"));
  EXPECT_EQ(f.MaskComboBtn, exact("COMBOBTN", "BORDERSMASK"));
  EXPECT_EQ(f.GlyphComboBox, exact("COMBOBOX", "GLYPHMASK"));
  EXPECT_GE(f.GlyphComboBox, 0);

  const std::string dir = efir::GetCurrentDir() + "\\lookup_skins";
  efir::test::ScratchFolder scratch("lookup_skins");
  efir::test::WriteSkinFolder(dir + "\\Bare", {{"Options.dat", "[BUTTON]\r\nCOLOR=0x010203\r\n"}});
  m.SetSkinDirectory(dir);
  m.SetSkinName("Bare");
  ASSERT_TRUE(m.LoadedSkin.Active);
  EXPECT_EQ(m.FixedIndexes.IdxGlobalInfo, -1);
  EXPECT_EQ(m.FixedIndexes.IdxScrollBtnTop, -1);
  EXPECT_EQ(m.FixedIndexes.GlyphScrollBtnTop, -1);
  EXPECT_EQ(m.FixedIndexes.MaskBoxChecked, -1);
  EXPECT_EQ(m.GeneralData.at(0).BorderIndex, -1);
}

// ---------------------------------------------------------------- PARENTCLASS chains

enum class Table { Masks, Textures, Patterns };

// The first entry of that table with these names, searched from the start.
int FirstEntry(const TsSkinManager& m, Table table, const std::string& section, const std::string& key) {
  auto matches = [&](const auto& e) { return e.SectionName == section && e.PropertyName == key; };
  if (table == Table::Patterns) {
    for (size_t i = 0; i < m.Patterns.size(); ++i)
      if (matches(m.Patterns[i])) return static_cast<int>(i);
    return -1;
  }
  for (size_t i = 0; i < m.Masks.size(); ++i)
    if (matches(m.Masks[i]) && (table == Table::Masks || m.Masks[i].ImgType == itisaTexture)) return static_cast<int>(i);
  return -1;
}

// The look-up as the rule gives it, one step at a time over the records: the entry of the
// named section, else the parent's of the section at the index (the first section of the name
// PARENTCLASS gives, unless that is the name asked), and so on; a section met again ends the
// chain without an entry.
int ByTheRule(const TsSkinManager& m, Table table, int index, std::string name, const std::string& key) {
  std::set<int> met;
  while (index >= 0 && !name.empty() && met.insert(index).second) {
    const int found = FirstEntry(m, table, name, key);
    if (found >= 0 || index >= static_cast<int>(m.GeneralData.size())) return found;
    const std::string parent = m.GeneralData[static_cast<size_t>(index)].ParentClass;
    if (parent.empty() || parent == name) return -1;
    index = -1;
    for (size_t i = 0; i < m.GeneralData.size() && index < 0; ++i)
      if (m.GeneralData[i].SectionName == parent) index = static_cast<int>(i);
    name = parent;
  }
  return -1;
}

int Index(const TsSkinManager& m, const std::string& section) { return SectionIndexByName(&m, section); }

int LookUp(const TsSkinManager& m, Table table, int index, const std::string& name, const std::string& key) {
  switch (table) {
    case Table::Masks: return MaskIndexByName(&m, index, name, key);
    case Table::Textures: return TextureIndex(&m, index, name, key);
    case Table::Patterns: return PatternIndex(&m, index, name, key);
  }
  return -2;
}

// Every section's answer for every key in every table, against the rule's; the differences as
// text.
std::string DifferencesFromTheRule(const TsSkinManager& m, const std::set<std::string>& keys) {
  std::string differences;
  for (size_t i = 0; i < m.GeneralData.size(); ++i)
    for (const std::string& key : keys)
      for (Table table : {Table::Masks, Table::Textures, Table::Patterns}) {
        const std::string& name = m.GeneralData[i].SectionName;
        const int got = LookUp(m, table, static_cast<int>(i), name, key);
        const int want = ByTheRule(m, table, static_cast<int>(i), name, key);
        if (got != want)
          differences += name + "/" + key + " in table " + std::to_string(static_cast<int>(table)) + ": " +
                         std::to_string(got) + " for " + std::to_string(want) + "\n";
      }
  return differences;
}

std::string Named(const char* prefix, int i) { return prefix + std::to_string(i); }

// Every shape a chain takes: 300 sections long, two naming each other, a ring further down,
// a parent the skin lacks, a section naming itself, a section of the same name twice.
TEST(LookupChains, EveryShapeOfChainAnswersAsTheRule) {
  TsSkinManager m(nullptr);
  constexpr int kLong = 300;
  for (int i = 0; i < kLong; ++i) AddSection(m, Named("L", i), i + 1 < kLong ? Named("L", i + 1) : "");
  AddSection(m, "RA", "RB");
  AddSection(m, "RB", "RA");
  AddSection(m, "D0", "D1");
  AddSection(m, "D1", "D2");
  AddSection(m, "D2", "D3");
  AddSection(m, "D3", "D2");
  AddSection(m, "MISS", "NOSUCH");
  AddSection(m, "SELF", "SELF");
  AddSection(m, "TWICE", "L298");
  AddSection(m, "TWICE", "RA");
  AddSection(m, "KID", "TWICE");
  const int farBorder = static_cast<int>(m.Masks.size());
  AddMask(m, "L299", "BORDERSMASK");
  AddMask(m, "L150", "PATTERN", itisaTexture);
  AddMask(m, "L10", "GLYPHMASK");
  const int ringGlyph = static_cast<int>(m.Masks.size());
  AddMask(m, "RB", "GLYPHMASK");
  const int downBorder = static_cast<int>(m.Masks.size());
  AddMask(m, "D3", "BORDERSMASK");
  AddMask(m, "D1", "PATTERN");  // a picture, not a texture
  const int ownHot = static_cast<int>(m.Masks.size());
  AddMask(m, "MISS", "HOTPATTERN", itisaTexture);
  AddMask(m, "SELF", "GLYPHMASK");
  for (const char* section : {"L299", "RA", "D2"}) {
    m.Patterns.emplace_back().SectionName = section;
    m.Patterns.back().PropertyName = "BACK";
  }
  const std::set<std::string> keys = {"BORDERSMASK", "PATTERN", "GLYPHMASK", "HOTPATTERN", "BACK", "NONE"};
  EXPECT_EQ(DifferencesFromTheRule(m, keys), "");

  auto mask = [&](const char* section, const char* key) { return MaskIndexByName(&m, Index(m, section), section, key); };
  EXPECT_EQ(mask("L0", "BORDERSMASK"), farBorder);  // from the far end
  EXPECT_EQ(mask("RA", "GLYPHMASK"), ringGlyph);    // round the ring
  EXPECT_EQ(mask("RA", "BORDERSMASK"), -1);         // round the ring and out with nothing
  EXPECT_EQ(mask("D0", "BORDERSMASK"), downBorder);
  EXPECT_EQ(mask("D0", "HOTPATTERN"), -1);
  EXPECT_EQ(mask("MISS", "HOTPATTERN"), ownHot);
  EXPECT_EQ(mask("MISS", "BORDERSMASK"), -1);
  EXPECT_EQ(mask("KID", "BORDERSMASK"), farBorder);  // through the first TWICE
  EXPECT_EQ(TextureIndex(&m, Index(m, "D0"), "D0", "PATTERN"), -1);
  // The second TWICE follows its own parent; a name other than the section's at the index is
  // asked first and the chain goes on from that section's parent.
  const int second = Index(m, "KID") - 1;
  EXPECT_EQ(MaskIndexByName(&m, second, "TWICE", "GLYPHMASK"), ringGlyph);
  EXPECT_EQ(MaskIndexByName(&m, Index(m, "L0"), "RB", "GLYPHMASK"), ringGlyph);
  EXPECT_EQ(MaskIndexByName(&m, Index(m, "L0"), "RA", "GLYPHMASK"), MaskIndexExact(&m, "L10", "GLYPHMASK"));
  EXPECT_EQ(MaskIndexByName(&m, Index(m, "L0"), "L1", "BORDERSMASK"), -1);  // L1 is L0's parent: the chain ends

  // A section renamed and a chain cut, then indexed again, answer anew.
  m.GeneralData[static_cast<size_t>(Index(m, "L200"))].ParentClass.clear();
  m.Masks[static_cast<size_t>(ringGlyph)].SectionName = "D0";
  m.Index.Build(m);
  EXPECT_EQ(mask("L0", "BORDERSMASK"), -1);
  EXPECT_EQ(mask("RA", "GLYPHMASK"), -1);
  EXPECT_EQ(mask("D0", "GLYPHMASK"), ringGlyph);
  EXPECT_EQ(DifferencesFromTheRule(m, keys), "");
}

// A list replaced by another of the same size, in every way a list is replaced, is indexed
// anew: every look-up then answers as the rule does over the new records.
TEST(LookupChains, AListReplacedByOneOfTheSameSizeIsIndexedAnew) {
  // Two skins of the same shape whose names differ: the second's chains run the other way.
  auto skin = [](const char* prefix, bool reversed) {
    auto m = std::make_unique<TsSkinManager>(nullptr);
    constexpr int kSections = 40;
    for (int i = 0; i < kSections; ++i) {
      const int parent = reversed ? i - 1 : i + 1;
      AddSection(*m, Named(prefix, i), parent >= 0 && parent < kSections ? Named(prefix, parent) : "");
    }
    for (int i = 0; i < kSections; i += 7) AddMask(*m, Named(prefix, i), i % 2 ? "BORDERSMASK" : "PATTERN", itisaTexture);
    for (int i = 0; i < kSections; i += 9) {
      m->Patterns.emplace_back().SectionName = Named(prefix, i);
      m->Patterns.back().PropertyName = "BACK";
    }
    return m;
  };
  const std::set<std::string> keys = {"BORDERSMASK", "PATTERN", "BACK"};
  const struct {
    const char* How;
    std::function<void(TsSkinManager&, TsSkinManager&)> Replace;
  } ways[] = {
      {"assigned a copy", [](TsSkinManager& m, TsSkinManager& other) {
         m.GeneralData = other.GeneralData, m.Masks = other.Masks, m.Patterns = other.Patterns;
       }},
      {"moved in", [](TsSkinManager& m, TsSkinManager& other) {
         m.GeneralData = std::move(other.GeneralData), m.Masks = std::move(other.Masks), m.Patterns = std::move(other.Patterns);
       }},
      {"emptied and filled again", [](TsSkinManager& m, TsSkinManager& other) {
         m.GeneralData.clear(), m.Masks.clear(), m.Patterns.clear();
         for (const TsGeneralData& s : other.GeneralData) m.GeneralData.push_back(s);
         for (const TsMaskData& mask : other.Masks) m.Masks.push_back(mask);
         for (const TsPatternData& p : other.Patterns) m.Patterns.push_back(p);
       }},
      {"the sections alone assigned", [](TsSkinManager& m, TsSkinManager& other) { m.GeneralData = other.GeneralData; }},
      {"the masks alone assigned", [](TsSkinManager& m, TsSkinManager& other) { m.Masks = other.Masks; }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.How);
    auto m = skin("A", false);
    ASSERT_EQ(DifferencesFromTheRule(*m, keys), "");  // every answer worked out and kept
    auto other = skin("B", true);
    const size_t sizes[] = {m->GeneralData.size(), m->Masks.size(), m->Patterns.size()};
    way.Replace(*m, *other);
    ASSERT_EQ(m->GeneralData.size(), sizes[0]);
    ASSERT_EQ(m->Masks.size(), sizes[1]);
    ASSERT_EQ(m->Patterns.size(), sizes[2]);
    EXPECT_EQ(DifferencesFromTheRule(*m, keys), "");
    EXPECT_EQ(DifferencesFromTheRule(*m, {"NONE", "BORDERSMASK"}), "");
  }
}

// After its first question of a key, a look-up costs the same in a skin of 40 sections in one
// chain as in one of 4000: its answer was found for every section at once.
TEST(LookupChains, ALookUpCostsTheSameHoweverLongTheChain) {
  std::vector<int64_t> costs;
  for (int length : {40, 4000}) {
    TsSkinManager m(nullptr);
    for (int i = 0; i < length; ++i) AddSection(m, Named("S", i), i + 1 < length ? Named("S", i + 1) : "S0");
    for (int i = 0; i < length; ++i) AddMask(m, Named("S", i), "GLYPHMASK");
    AddMask(m, Named("S", length - 1), "PATTERN", itisaTexture);
    AddSection(m, "OFF");
    AddMask(m, "OFF", "HOTPATTERN");
    CacheSectionBorderIndexes(m);
    EXPECT_EQ(TextureIndex(&m, 0, "S0", "PATTERN"), length);
    const int64_t before = LookupEntriesScanned();
    EXPECT_EQ(TextureIndex(&m, 1, "S1", "PATTERN"), length);
    EXPECT_EQ(MaskIndexByName(&m, 0, "S0", "HOTPATTERN"), -1);  // asked first: a ring of nothing
    EXPECT_EQ(MaskIndexByName(&m, 2, "S2", "HOTPATTERN"), -1);
    EXPECT_EQ(SectionIndexByName(&m, "S1"), 1);
    costs.push_back(LookupEntriesScanned() - before - length);  // the first HOTPATTERN goes round the ring
  }
  EXPECT_EQ(costs[0], costs[1]);
  EXPECT_LE(costs[1], 8);
}

// Our own skins, as a folder and as the layouts store them: every section's answer for every
// key they name and the engine asks, in every table, is the rule's, so they paint as before.
TEST(LookupChains, OurSkinsAnswerAsTheRule) {
  std::vector<std::unique_ptr<TsSkinManager>> skins;
  for (const char* name : {"EfirNight", "EfirDusk", "EfirForest", "EfirGraphite"})
    skins.emplace_back(NewManagerWithBuiltInSkin(nullptr, name));
  skins.push_back(std::make_unique<TsSkinManager>(nullptr));
  skins.back()->SetSkinDirectory(efir::test::SkinsFolder());
  skins.back()->SetSkinName("EfirNight");
  for (const auto& skin : skins) {
    SCOPED_TRACE(skin->SkinName());
    ASSERT_TRUE(skin->LoadedSkin.Active);
    std::set<std::string> keys = {"BORDERSMASK", "PATTERN",    "HOTPATTERN", "GLYPHMASK", "IMGTOPLEFT",
                                  "TITLEBAR",    "SLIDERMASK", "GRIPIMAGE",  "BICONNORM", "STATUSPANELMASK"};
    for (const TsMaskData& mask : skin->Masks) keys.insert(mask.PropertyName);
    for (const TsPatternData& pattern : skin->Patterns) keys.insert(pattern.PropertyName);
    EXPECT_EQ(DifferencesFromTheRule(*skin, keys), "");
    for (size_t i = 0; i < skin->GeneralData.size(); ++i) {
      const TsGeneralData& s = skin->GeneralData[i];
      EXPECT_EQ(SectionIndexByName(skin.get(), s.SectionName), static_cast<int>(i)) << s.SectionName;
      if (static_cast<int>(i) == skin->FixedIndexes.IdxGlobalInfo) continue;
      EXPECT_EQ(s.BorderIndex, ByTheRule(*skin, Table::Masks, static_cast<int>(i), s.SectionName, "BORDERSMASK"));
    }
  }
}

}  // namespace
