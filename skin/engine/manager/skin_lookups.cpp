#include "skin/engine/manager/skin_lookups.h"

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

// Runs after every read of a skin, so the index is built afresh here: lists refilled in place
// may keep their storage and size. The five keys are then answered for all sections at once.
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

// A section's index and, through `Mask`, one of its pictures.
struct SectionLookup {
  const TsSkinRecords* skin;
  const char* name;
  int index;
  int Mask(const char* key) const { return MaskIndexByName(skin, index, name, key); }
};

}  // namespace

void CacheFixedIndexes(TsSkinRecords& manager) {
  TsFixedIndexes& f = manager.FixedIndexes;
  f = TsFixedIndexes{};
  auto Find = [&](const char* name) { return SectionLookup{&manager, name, SectionIndexByName(&manager, name)}; };
  const SectionLookup global = Find("GLOBALINFO");
  f.IdxGlobalInfo = global.index;
  f.MaskExBorder = global.Mask("EXBORDER");

  const SectionLookup tabs[] = {Find("TABTOP"), Find("TABBOTTOM"), Find("TABLEFT"),
                                Find("TABRIGHT")};
  int* tabIdx[] = {&f.IdxTabTop, &f.IdxTabBottom, &f.IdxTabLeft, &f.IdxTabRight};
  int* tabMask[] = {&f.MaskTabTop, &f.MaskTabBottom, &f.MaskTabLeft, &f.MaskTabRight};
  for (int i = 0; i < 4; ++i) {
    *tabIdx[i] = tabs[i].index;
    *tabMask[i] = tabs[i].Mask("BORDERSMASK");
  }

  const SectionLookup buttons[] = {Find("SCROLLBTNTOP"), Find("SCROLLBTNBOTTOM"),
                                   Find("SCROLLBTNLEFT"), Find("SCROLLBTNRIGHT")};
  int* btnIdx[] = {&f.IdxScrollBtnTop, &f.IdxScrollBtnBottom, &f.IdxScrollBtnLeft, &f.IdxScrollBtnRight};
  int* btnMask[] = {&f.MaskScrollBtnTop, &f.MaskScrollBtnBottom, &f.MaskScrollBtnLeft, &f.MaskScrollBtnRight};
  int* btnTex[] = {&f.TexScrollBtnTop, &f.TexScrollBtnBottom, &f.TexScrollBtnLeft, &f.TexScrollBtnRight};
  int* btnHot[] = {&f.HotTexScrollBtnTop, &f.HotTexScrollBtnBottom, &f.HotTexScrollBtnLeft, &f.HotTexScrollBtnRight};
  int* btnGlyph[] = {&f.GlyphScrollBtnTop, &f.GlyphScrollBtnBottom, &f.GlyphScrollBtnLeft, &f.GlyphScrollBtnRight};
  for (int i = 0; i < 4; ++i) {
    *btnIdx[i] = buttons[i].index;
    *btnMask[i] = buttons[i].Mask("BORDERSMASK");
    *btnTex[i] = buttons[i].Mask("PATTERN");
    *btnHot[i] = buttons[i].Mask("HOTPATTERN");
    *btnGlyph[i] = buttons[i].Mask("GLYPHMASK");
  }

  const SectionLookup sliderV = Find("SCROLLSLIDERV"), sliderH = Find("SCROLLSLIDERH");
  f.IdxSliderV = sliderV.index;
  f.IdxSliderH = sliderH.index;
  f.MaskSliderV = sliderV.Mask("BORDERSMASK");
  f.MaskSliderH = sliderH.Mask("BORDERSMASK");
  f.GlyphSliderV = sliderV.Mask("GLYPHMASK");
  f.GlyphSliderH = sliderH.Mask("GLYPHMASK");
  f.TexSliderH = sliderH.Mask("PATTERN");
  f.HotTexSliderH = sliderH.Mask("HOTPATTERN");
  f.TexSliderV = sliderV.Mask("PATTERN");
  f.HotTexSliderV = sliderV.Mask("HOTPATTERN");

  const SectionLookup bars[] = {Find("SCROLLBAR1H"), Find("SCROLLBAR1V"), Find("SCROLLBAR2H"),
                                Find("SCROLLBAR2V")};
  int* barIdx[] = {&f.IdxScrollBar1H, &f.IdxScrollBar1V, &f.IdxScrollBar2H, &f.IdxScrollBar2V};
  int* barMask[] = {&f.MaskScrollBar1H, &f.MaskScrollBar1V, &f.MaskScrollBar2H, &f.MaskScrollBar2V};
  int* barTex[] = {&f.TexScrollBar1H, &f.TexScrollBar1V, &f.TexScrollBar2H, &f.TexScrollBar2V};
  int* barHot[] = {&f.HotTexScrollBar1H, &f.HotTexScrollBar1V, &f.HotTexScrollBar2H, &f.HotTexScrollBar2V};
  for (int i = 0; i < 4; ++i) {
    *barIdx[i] = bars[i].index;
    *barMask[i] = bars[i].Mask("BORDERSMASK");
    *barTex[i] = bars[i].Mask("PATTERN");
    *barHot[i] = bars[i].Mask("HOTPATTERN");
  }

  f.MaskBoxChecked = global.Mask("BOXCHECKED");
  f.MaskBoxUnchecked = global.Mask("BOXUNCHECKED");
  f.MaskBoxGrayed = global.Mask("BOXGRAYED");
  f.MaskRadioChecked = global.Mask("RADIOCHECKED");
  f.MaskRadioUnchecked = global.Mask("RADIOUNCHECKED");
  f.MaskRadioGrayed = global.Mask("RADIOGRAYED");
  f.MaskSmallChecked = global.Mask("SMALLCHECKED");
  f.MaskSmallUnchecked = global.Mask("SMALLUNCHECKED");
  f.MaskSmallGrayed = global.Mask("SMALLGRAYED");

  f.IdxComboBtn = SectionIndexByName(&manager, "COMBOBTN");
  f.MaskComboBtn = MaskIndexExact(&manager, "COMBOBTN", "BORDERSMASK");
  f.TexComboBtn = TextureIndex(&manager, f.IdxComboBtn, "COMBOBTN", "PATTERN");
  f.HotTexComboBtn = TextureIndex(&manager, f.IdxComboBtn, "COMBOBTN", "HOTPATTERN");
  f.GlyphComboBox = MaskIndexExact(&manager, "COMBOBOX", "GLYPHMASK");
}
