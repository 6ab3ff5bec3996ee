#include "skin/engine/manager/skin_source.h"

#include <algorithm>

#include "framework/core/exceptions.h"
#include "framework/core/text_utils.h"

const TacImageItem* TSkinSource::PackedPicture(const std::string& name) const {
  if (!Packed) return nullptr;
  if (!indexed_) {
    // Plain names are upper-cased here, so that an entry costs no call to the system's case
    // mapping; names with other letters are left to it.
    auto upper = [](std::string name) {
      if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return efir::AnsiUpperCase(name);
      for (char& c : name) c = efir::UpperLatin(c);
      return name;
    };
    for (const TacImageItem& item : Packed->ImageItems) packedIndex_.try_emplace(upper(item.Name), &item);
    indexed_ = true;
  }
  auto found = packedIndex_.find(name);
  return found == packedIndex_.end() ? nullptr : found->second;
}

namespace efir::skin {

// Counts what a record made from the skin's text takes against the bound its pictures have,
// refusing what would pass it.
void ChargeText(const TSkinSource& source, int64_t bytes) {
  if (source.Decoded.Bytes + bytes > MaxDecodedSkinSize) throw Exception("Skin text takes more than 512 MiB");
  source.Decoded.Bytes += bytes;
}

}  // namespace efir::skin
