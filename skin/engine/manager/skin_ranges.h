// The ranges a skin's numbers are held in as its readers (skin_reader.h) read them.
// The ranges a real skin keeps its numbers in. A damaged number is held at the edge of its
// range when it is read, so that no painter's sum, product or divisor made of it can overflow
// or come to zero: a picture holds a handful of states over at most a few mask rows, and no
// border, rectangle or caption measure is wider than a picture can be. A mask type counts the
// mask rows below the picture's own; the one-digit columns of the "@", "^" and "~" forms
// state up to 9, so no narrower range may cut what they state.
//
//   HoldMaskNumbers(mask);   // after its numbers are read, before they are used
#pragma once

#include "skin/engine/data/skin_data.h"

namespace efir::skin {

void HoldMaskNumbers(TsMaskData& m);
void HoldSectionNumbers(TsGeneralData& g);
void HoldGlobalNumbers(TsSkinData& skin);

}  // namespace efir::skin
