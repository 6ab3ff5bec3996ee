/*
 * Clamps, in place, the numbers a skin's readers have just put into a mask, section or global
 * record, so that every later sum or divisor starts from a bounded value. Each Hold function walks
 * its record's fields and passes each through std::clamp with the bound its kind of number has:
 * picture sides 0 to kMaxPictureSide, percentages 0 to 100, offsets and margins -1024 to 1024,
 * sizes and counts their own ranges. For example, a damaged border width of -5 becomes 0, and a
 * glow margin of 5000 becomes 1024.
 */
#include "skin/engine/manager/skin_ranges.h"

#include <algorithm>

#include "framework/graphics/picture_raster.h"

namespace efir::skin {
namespace {

// kMaxStates bounds a mask's ImageCount; kMaxMeasure bounds sizes from 0 and offsets on both sides
// of 0.
constexpr int kMaxStates = 64, kMaxMaskType = 9, kMaxMeasure = 1024;

int Held(int value, int low, int high) { return std::clamp(value, low, high); }
int Side(int value) { return Held(value, 0, kMaxPictureSide); }
int Percent(int value) { return Held(value, 0, 100); }
int Measure(int value) { return Held(value, -kMaxMeasure, kMaxMeasure); }

}  // namespace

void HoldMaskNumbers(TsMaskData& m) {
  m.R = {Side(m.R.left), Side(m.R.top), Side(m.R.right), Side(m.R.bottom)};
  m.ImageCount = Held(m.ImageCount, 0, kMaxStates);
  // The low bound is -1, not 0, so a type of -1 read from the skin is kept as read.
  m.MaskType = Held(m.MaskType, -1, kMaxMaskType);
  m.BorderWidth = Side(m.BorderWidth);
  m.WL = Side(m.WL), m.WT = Side(m.WT), m.WR = Side(m.WR), m.WB = Side(m.WB);
}

void HoldSectionNumbers(TsGeneralData& g) {
  for (int* percent : {&g.Transparency, &g.HotTransparency, &g.GradientPercent, &g.HotGradientPercent,
                       &g.ImagePercent, &g.HotImagePercent})
    *percent = Percent(*percent);
  g.FadingIterations = Held(g.FadingIterations, 0, 100);
  // A glow count is a size, so it takes the measure bound rather than the 0 to 100 of the fading
  // iterations above.
  g.GlowCount = Held(g.GlowCount, 0, kMaxMeasure);
  g.GlowMargin = Measure(g.GlowMargin);
}

void HoldGlobalNumbers(TsSkinData& skin) {
  for (int* size : {&skin.BorderWidth, &skin.TitleHeight, &skin.MaxHeight, &skin.BICloseGlow, &skin.BIMaxGlow,
                    &skin.BIMinGlow})
    *size = Held(*size, 0, kMaxMeasure);
  for (int* offset : {&skin.FormOffset, &skin.CenterOffset, &skin.BISpace, &skin.BIRight, &skin.BILeft,
                      &skin.Shadow1Offset, &skin.BICloseGlowMargin, &skin.BIMaxGlowMargin, &skin.BIMinGlowMargin})
    *offset = Measure(*offset);
  // -1 stays in range because ReadGlobalInfo reads SHADOW1BLUR with "-1" as its default.
  skin.Shadow1Blur = Held(skin.Shadow1Blur, -1, kMaxMeasure);
  skin.Shadow1Transparency = Percent(skin.Shadow1Transparency);
}

}  // namespace efir::skin
