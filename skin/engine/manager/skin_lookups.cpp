#include "skin/engine/manager/skin_lookups.h"

#include <initializer_list>

#include "skin/engine/manager/skin_index.h"
#include "skin/engine/manager/skin_records.h"

namespace {

TColor SystemResolved(TColor color) { return static_cast<TColor>(ColorToRGB(color)); }

const TsGeneralData* Section(const TsSkinRecords* manager, int index) {
  return SectionIndexValid(manager, index) ? &manager->GeneralData[static_cast<size_t>(index)] : nullptr;
}

// The records' index, rebuilt first when the lists are no longer those it was built for.
TsSkinIndex& IndexOf(const TsSkinRecords& manager) {
  manager.Index.Update(manager);
  return manager.Index;
}

// Asks the index for the key in the section, then along its PARENTCLASS chain. The chain is
// the section's at `sectionIndex`; when the caller named another section there, that name is
// asked first and the chain goes on from the parent of the section at the index.
int FindWithParents(const TsSkinRecords* manager, TsSkinIndex::Table table, int sectionIndex, std::string_view section,
                    std::string_view key) {
  if (!manager || sectionIndex < 0 || section.empty()) return -1;
  TsSkinIndex& index = IndexOf(*manager);
  const TsGeneralData* data = Section(manager, sectionIndex);
  if (data && data->SectionName == section) return index.Inherited(table, sectionIndex, key);
  const int own = index.Exact(table, section, key);
  if (own >= 0 || !data || data->ParentClass.empty() || data->ParentClass == section) return own;
  const int parent = index.Section(data->ParentClass);
  return parent < 0 ? -1 : index.Inherited(table, parent, key);
}

bool UsableColor(TColor color) { return color != -1 && color != 0xFF00FF && color != 0xFFFFFF; }

// The border width when the picture gives one, else `whole` (one state picture's extent).
int BorderOr(const TsMaskData& mask, int own, int whole) {
  if (own > 0) return own;
  if (mask.BorderWidth > 0) return mask.BorderWidth;
  return whole;
}

}  // namespace

int64_t LookupEntriesScanned() { return TsSkinIndex::Probes(); }

int SectionIndexByName(const TsSkinRecords* manager, std::string_view section) {
  return manager ? IndexOf(*manager).Section(section) : -1;
}

bool SectionIndexValid(const TsSkinRecords* manager, int index) {
  return manager && index >= 0 && static_cast<size_t>(index) < manager->GeneralData.size();
}

bool MaskIndexValid(const TsSkinRecords* manager, int index) {
  return manager && index >= 0 && static_cast<size_t>(index) < manager->Masks.size();
}

const TsMaskData* MaskAt(const TsSkinRecords* manager, int index) {
  return MaskIndexValid(manager, index) ? &manager->Masks[static_cast<size_t>(index)] : nullptr;
}

int GlobalMaskIndex(const TsSkinRecords* manager, std::string_view key) {
  return MaskIndexByName(manager, SectionIndexByName(manager, "GLOBALINFO"), "GLOBALINFO", key);
}

int MaskIndexExact(const TsSkinRecords* manager, std::string_view section, std::string_view key) {
  if (!manager || section.empty()) return -1;
  return IndexOf(*manager).Exact(TsSkinIndex::kMasks, section, key);
}

int MaskIndexByName(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key) {
  return FindWithParents(manager, TsSkinIndex::kMasks, sectionIndex, section, key);
}

int TextureIndex(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key) {
  if (!manager || manager->Masks.empty()) return -1;
  return FindWithParents(manager, TsSkinIndex::kTextures, sectionIndex, section, key);
}

int PatternIndex(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key) {
  if (!manager || manager->Patterns.empty()) return -1;
  return FindWithParents(manager, TsSkinIndex::kPatterns, sectionIndex, section, key);
}

// A picture without a state count counts as one state, and keeps that count from here on:
// the painters leave out a mask of no states, and this one must show.
int MaskBorderLeft(const TsSkinRecords* manager, int maskIndex) {
  const TsMaskData* m = MaskAt(manager, maskIndex);
  if (!m) return 0;
  if (m->WL <= 0 && m->BorderWidth <= 0 && m->ImageCount == 0)
    const_cast<TsMaskData*>(m)->ImageCount = 1;  // the manager's own record, asked through a read-only view
  return BorderOr(*m, m->WL, MaskStateWidth(*m));
}

int MaskBorderRight(const TsSkinRecords* manager, int maskIndex) {
  const TsMaskData* m = MaskAt(manager, maskIndex);
  return m ? BorderOr(*m, m->WR, MaskStateWidth(*m)) : 0;
}

int MaskBorderTop(const TsSkinRecords* manager, int maskIndex) {
  const TsMaskData* m = MaskAt(manager, maskIndex);
  return m ? BorderOr(*m, m->WT, MaskStateHeight(*m)) : 0;
}

int MaskBorderBottom(const TsSkinRecords* manager, int maskIndex) {
  const TsMaskData* m = MaskAt(manager, maskIndex);
  return m ? BorderOr(*m, m->WB, MaskStateHeight(*m)) : 0;
}

SIZE GlyphCellSize(const TsSkinRecords* manager, int maskIndex) {
  const TsMaskData* m = MaskAt(manager, maskIndex);
  if (!m) return {0, 0};
  if (m->Image) return {m->Image->Width() / 3, m->Image->Height() / 2};
  return {MaskStateWidth(*m), MaskStateHeight(*m)};
}

TColor GlobalInfoColor(const TsSkinRecords* manager) {
  const TsGeneralData* g = manager ? Section(manager, manager->FixedIndexes.IdxGlobalInfo) : nullptr;
  return SystemResolved(g ? g->Color : clBtnFace);
}

TColor GlobalInfoFontColor(const TsSkinRecords* manager) {
  const TsGeneralData* g = manager ? Section(manager, manager->FixedIndexes.IdxGlobalInfo) : nullptr;
  return g ? SystemResolved(g->FontColor[0]) : 0xFF00FF;
}

TColor GlobalInfoHotColor(const TsSkinRecords* manager) {
  const TsGeneralData* g = manager ? Section(manager, manager->FixedIndexes.IdxGlobalInfo) : nullptr;
  return SystemResolved(g ? g->HotColor : clWindow);
}

TColor EditHotFontColor(const TsSkinRecords* manager) {
  const TsGeneralData* edit = Section(manager, SectionIndexByName(manager, "EDIT"));
  return edit ? SystemResolved(edit->HotFontColor[0]) : 0xFF00FF;
}

TColor MenuHighlightColor(const TsSkinRecords* manager) {
  const TsGeneralData* item = Section(manager, SectionIndexByName(manager, "MENUITEM"));
  return item && UsableColor(item->HotColor) ? SystemResolved(item->HotColor) : clHighlight;
}

TColor MenuHighlightTextColor(const TsSkinRecords* manager) {
  const TsGeneralData* item = Section(manager, SectionIndexByName(manager, "MENUITEM"));
  if (item && UsableColor(item->HotColor) && UsableColor(item->HotFontColor[0]) && item->HotFontColor[0] != 0)
    return SystemResolved(item->HotFontColor[0]);
  return clHighlightText;
}

// Runs after every read of a skin, so the index is built afresh here, whatever the lists'
// generations say: a reader may rename records in place. The five keys are then answered for all sections at once.
void CacheSectionBorderIndexes(TsSkinRecords& manager) {
  manager.Index.Build(manager);
  // GLOBALINFO is looked up here, not taken from FixedIndexes: those still describe the
  // previous skin until this load refills them.
  const int globalInfo = SectionIndexByName(&manager, "GLOBALINFO");
  for (size_t i = 0; i < manager.GeneralData.size(); ++i) {
    if (static_cast<int>(i) == globalInfo) continue;
    TsGeneralData& s = manager.GeneralData[i];
    auto mask = [&](const char* key) { return MaskIndexByName(&manager, static_cast<int>(i), s.SectionName, key); };
    s.BorderIndex = mask("BORDERSMASK");
    s.ImgTL = mask("IMGTOPLEFT");
    s.ImgTR = mask("IMGTOPRIGHT");
    s.ImgBL = mask("IMGBTMLEFT");
    s.ImgBR = mask("IMGBTMRIGHT");
  }
}

namespace {

using FixedSlot = int TsFixedIndexes::*;

// A section of a family: its name, and the fixed fields of its index and of its pictures (one
// a key of the family, in the family's order).
struct FixedSection {
  const char* name;
  FixedSlot index;
  std::initializer_list<FixedSlot> pictures;
};

// Looks up sections whose same pictures (`keys`) the fixed fields keep: each section into its
// field, then each of its pictures into theirs.
void CacheFamily(TsSkinRecords& skin, std::initializer_list<const char*> keys,
                 std::initializer_list<FixedSection> family) {
  TsFixedIndexes& f = skin.FixedIndexes;
  for (const FixedSection& s : family) {
    const int section = SectionIndexByName(&skin, s.name);
    f.*s.index = section;
    const char* const* key = keys.begin();
    for (FixedSlot slot : s.pictures) {
      if (key == keys.end()) break;
      f.*slot = MaskIndexByName(&skin, section, s.name, *key++);
    }
  }
}

}  // namespace

void CacheFixedIndexes(TsSkinRecords& manager) {
  using F = TsFixedIndexes;
  TsFixedIndexes& f = manager.FixedIndexes;
  f = TsFixedIndexes{};
  CacheFamily(manager,
              {"EXBORDER", "BOXCHECKED", "BOXUNCHECKED", "BOXGRAYED", "RADIOCHECKED", "RADIOUNCHECKED", "RADIOGRAYED",
               "SMALLCHECKED", "SMALLUNCHECKED", "SMALLGRAYED"},
              {{"GLOBALINFO", &F::IdxGlobalInfo,
                {&F::MaskExBorder, &F::MaskBoxChecked, &F::MaskBoxUnchecked, &F::MaskBoxGrayed, &F::MaskRadioChecked,
                 &F::MaskRadioUnchecked, &F::MaskRadioGrayed, &F::MaskSmallChecked, &F::MaskSmallUnchecked,
                 &F::MaskSmallGrayed}}});
  CacheFamily(manager, {"BORDERSMASK"},
              {{"TABTOP", &F::IdxTabTop, {&F::MaskTabTop}},
               {"TABBOTTOM", &F::IdxTabBottom, {&F::MaskTabBottom}},
               {"TABLEFT", &F::IdxTabLeft, {&F::MaskTabLeft}},
               {"TABRIGHT", &F::IdxTabRight, {&F::MaskTabRight}}});
  // Scroll buttons and sliders: the frame, both textures and the glyph.
  CacheFamily(
      manager, {"BORDERSMASK", "PATTERN", "HOTPATTERN", "GLYPHMASK"},
      {{"SCROLLBTNTOP", &F::IdxScrollBtnTop,
        {&F::MaskScrollBtnTop, &F::TexScrollBtnTop, &F::HotTexScrollBtnTop, &F::GlyphScrollBtnTop}},
       {"SCROLLBTNBOTTOM", &F::IdxScrollBtnBottom,
        {&F::MaskScrollBtnBottom, &F::TexScrollBtnBottom, &F::HotTexScrollBtnBottom, &F::GlyphScrollBtnBottom}},
       {"SCROLLBTNLEFT", &F::IdxScrollBtnLeft,
        {&F::MaskScrollBtnLeft, &F::TexScrollBtnLeft, &F::HotTexScrollBtnLeft, &F::GlyphScrollBtnLeft}},
       {"SCROLLBTNRIGHT", &F::IdxScrollBtnRight,
        {&F::MaskScrollBtnRight, &F::TexScrollBtnRight, &F::HotTexScrollBtnRight, &F::GlyphScrollBtnRight}},
       {"SCROLLSLIDERV", &F::IdxSliderV, {&F::MaskSliderV, &F::TexSliderV, &F::HotTexSliderV, &F::GlyphSliderV}},
       {"SCROLLSLIDERH", &F::IdxSliderH, {&F::MaskSliderH, &F::TexSliderH, &F::HotTexSliderH, &F::GlyphSliderH}}});
  // Scroll bar tracks: the frame and both textures.
  CacheFamily(manager, {"BORDERSMASK", "PATTERN", "HOTPATTERN"},
              {{"SCROLLBAR1H", &F::IdxScrollBar1H, {&F::MaskScrollBar1H, &F::TexScrollBar1H, &F::HotTexScrollBar1H}},
               {"SCROLLBAR1V", &F::IdxScrollBar1V, {&F::MaskScrollBar1V, &F::TexScrollBar1V, &F::HotTexScrollBar1V}},
               {"SCROLLBAR2H", &F::IdxScrollBar2H, {&F::MaskScrollBar2H, &F::TexScrollBar2H, &F::HotTexScrollBar2H}},
               {"SCROLLBAR2V", &F::IdxScrollBar2V, {&F::MaskScrollBar2V, &F::TexScrollBar2V, &F::HotTexScrollBar2V}}});

  f.IdxComboBtn = SectionIndexByName(&manager, "COMBOBTN");
  f.MaskComboBtn = MaskIndexExact(&manager, "COMBOBTN", "BORDERSMASK");
  f.TexComboBtn = TextureIndex(&manager, f.IdxComboBtn, "COMBOBTN", "PATTERN");
  f.HotTexComboBtn = TextureIndex(&manager, f.IdxComboBtn, "COMBOBTN", "HOTPATTERN");
  f.GlyphComboBox = MaskIndexExact(&manager, "COMBOBOX", "GLYPHMASK");
}
