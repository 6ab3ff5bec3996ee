// The image entries (TsMaskData) and JPEG patterns a skin's readers (skin_reader.h) make from
// the values of its text, each charged against the source's bound before it is made:
//
//   "!NAME.PNG!count!masks!type[!l!t!r!b]"   a picture of its own
//   "@...", "^...", "~..."                   a glyph, a frame or a texture in the master bitmap
//   "NAME.BMP"                               a whole bitmap as a frame of three states
//   "(l,t,r,b) (count,masks[,width[,mode]])" the older syntax, in the master bitmap
//   "NAME.JPG"                               a pattern, or a texture mask when it is small
//
//   efir::skin::ReadMaskValue(manager, source, "BUTTON", "BORDERSMASK", value);
//
// Malformed numbers raise EConvertError; missing pictures and values of no known form are
// skipped; past MaxSkinMasks entries raise Exception.
#pragma once

#include <string>
#include <string_view>

#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_source.h"

struct TsSkinRecords;

namespace efir::skin {

// Appends the image entry of a section's value, of any of the forms above but a JPEG.
void ReadMaskValue(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
                   const std::string& key, std::string_view value);
// The CommonSections overlay's forms: a whole bitmap, or (with a master bitmap) the older
// syntax.
void ReadOverlayMaskValue(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
                          const std::string& key, std::string_view value, bool hasMaster);
// A JPEG value: a pattern, or (smallAsTexture) a texture mask when the picture is small.
void ReadJpeg(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
              const std::string& key, const std::string& name, bool smallAsTexture);
// The upper-cased picture of a value naming a JPEG; empty for any other value.
std::string JpegName(std::string_view value);
// The picture of a mask value naming a whole bitmap, upper-cased; empty for any other value.
std::string WholeBitmapName(std::string_view value);
// Whether the first word of a "!" mask value names a picture of its own.
bool IsSeparatePictureName(std::string_view name);
// Zero widths take the common border width, else follow from the state size.
void DefaultWidths(TsMaskData& m);

}  // namespace efir::skin
