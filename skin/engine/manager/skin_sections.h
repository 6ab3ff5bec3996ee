// The section records (TsGeneralData) a skin's readers (skin_reader.h) make from its text: each
// section's colours, measures and gradients, with the keys it lacks taken along its
// PARENTCLASS chain, each gradient text held and parsed once however many sections inherit it;
// and the sections the CommonSections overlay adds, read without inheritance.
//
//   efir::skin::ReadSkinSections(manager.GeneralData, source.Ini);
//   efir::skin::AddOverlaySections(manager.GeneralData, overlayLines);
//
// Malformed numbers raise EConvertError. Every number is held in its range (skin_ranges.h).
#pragma once

#include "framework/core/string_list.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/data/skin_ini.h"

namespace efir::skin {

// One record per section, in text order, with PARENTCLASS inheritance.
void ReadSkinSections(TsGeneralDataArray& sections, const TMemIniFile& ini);
// Appends a record for each section of the overlay's lines that the records lack: its
// PARENTCLASS's record (none: the defaults) with the overlay's own values over it.
void AddOverlaySections(TsGeneralDataArray& generalData, const TStringList& overlayLines);

}  // namespace efir::skin
