// The records of a loaded skin, as a skin manager keeps them (a TsSkinManager is one): the
// skin's global settings, its sections, pictures and JPEG patterns, the master bitmap that
// holds the pictures without an image of their own, and the indexes found after each load.
// The look-ups, the reader and the painters work on these and need nothing else of the
// manager, so they can sit below it; they are handed the manager itself.
//
//   const TsSkinRecords& skin = *manager;
//   TColor c = skin.GeneralData[skin.FixedIndexes.IdxGlobalInfo].Color;
#pragma once

#include <memory>

#include "framework/graphics/bitmap.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_index.h"

struct TsSkinRecords {
  // Other parts keep indexes into these lists.
  TsSkinData LoadedSkin;
  TsGeneralDataArray GeneralData;
  TsMaskArray Masks;
  TsPatternArray Patterns;
  // Shared with other managers that read the same skin file (shared_pictures.h).
  std::shared_ptr<TBitmap> MasterBitmap = std::make_shared<TBitmap>();
  // Indexes found after each load (skin_lookups.h).
  TsFixedIndexes FixedIndexes;
  // The lists indexed by name for the look-ups, which keep it current (skin_index.h).
  mutable TsSkinIndex Index;
};

// The default manager's records (TsSkinManager::DefaultManager, skin_manager.h), for code
// that paints from a skin and needs nothing else of the manager; nullptr while none exists.
TsSkinRecords* DefaultSkinRecords();
