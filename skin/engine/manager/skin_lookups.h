// Finding things in a manager's loaded skin: a section's index by name, the index of a
// section's picture, texture or JPEG pattern by key (falling back on the section's
// PARENTCLASS chain), the border widths and glyph cell of a picture, the skin's common
// colours, and the indexes the manager keeps ready after every load. They read only the
// manager's records (skin_records.h). Names are compared exactly; -1 means "not found".
//
//   int s = SectionIndexByName(manager, "BUTTON");
//   int border = MaskIndexByName(manager, s, "BUTTON", "BORDERSMASK");
//   if (MaskIndexValid(manager, border)) left = MaskBorderLeft(manager, border);
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "framework/graphics/gdi.h"

struct TsSkinRecords;
struct TsMaskData;

int SectionIndexByName(const TsSkinRecords* manager, std::string_view section);
// True when the manager has a loaded skin and 0 <= index < the number of sections.
bool SectionIndexValid(const TsSkinRecords* manager, int index);
bool MaskIndexValid(const TsSkinRecords* manager, int index);
// The picture at that index; nullptr for an invalid one.
const TsMaskData* MaskAt(const TsSkinRecords* manager, int index);

// The picture of exactly that section and key; no PARENTCLASS fallback.
int MaskIndexExact(const TsSkinRecords* manager, std::string_view section, std::string_view key);
// `sectionIndex` must be the index of `section`: it leads to the section's PARENTCLASS when
// the section has no such picture itself.
int MaskIndexByName(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key);
// A picture of the skin's GLOBALINFO section (title buttons, grips, glyphs), or -1.
int GlobalMaskIndex(const TsSkinRecords* manager, std::string_view key);
// As MaskIndexByName, among the pictures read as textures.
int TextureIndex(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key);
// As MaskIndexByName, among the JPEG patterns.
int PatternIndex(const TsSkinRecords* manager, int sectionIndex, std::string_view section, std::string_view key);

// A picture's border on that side: its own WL/WT/WR/WB, else its BORDERWIDTH, else one
// state picture's width (left, right) or height (top, bottom). 0 for an invalid index. The
// left border of a picture without a state count gives it one state, for good: it paints.
int MaskBorderLeft(const TsSkinRecords* manager, int maskIndex);
int MaskBorderTop(const TsSkinRecords* manager, int maskIndex);
int MaskBorderRight(const TsSkinRecords* manager, int maskIndex);
int MaskBorderBottom(const TsSkinRecords* manager, int maskIndex);
// One glyph cell: a third of an own picture's width and half its height, else one state.
SIZE GlyphCellSize(const TsSkinRecords* manager, int maskIndex);

// GLOBALINFO's colour as RGB; the button face without GLOBALINFO.
TColor GlobalInfoColor(const TsSkinRecords* manager);
// GLOBALINFO's font colour as RGB; 0xFF00FF without GLOBALINFO.
TColor GlobalInfoFontColor(const TsSkinRecords* manager);
// GLOBALINFO's hot colour as RGB; the window colour without GLOBALINFO.
TColor GlobalInfoHotColor(const TsSkinRecords* manager);
// "EDIT"'s hot font colour as RGB; 0xFF00FF without that section.
TColor EditHotFontColor(const TsSkinRecords* manager);
// "MENUITEM"'s hot colour as RGB, or clHighlight when the skin gives none usable.
TColor MenuHighlightColor(const TsSkinRecords* manager);
// "MENUITEM"'s hot font colour as RGB, or clHighlightText when the skin gives none usable.
TColor MenuHighlightTextColor(const TsSkinRecords* manager);

// How many entries the look-ups have asked their index about or passed over so far (GUI thread
// only): lets a test see that a load's look-ups stay in proportion to the skin, and that a
// look-up after it costs the same however large the skin.
int64_t LookupEntriesScanned();

// Indexes the records afresh (skin_index.h) and fills every section's BorderIndex and corner
// picture indexes (GLOBALINFO's excepted). Run after every read of a skin.
void CacheSectionBorderIndexes(TsSkinRecords& manager);
// Refills the manager's FixedIndexes. The extended border's pictures are found through them:
// the caller prepares those next (extended_borders.h).
void CacheFixedIndexes(TsSkinRecords& manager);
