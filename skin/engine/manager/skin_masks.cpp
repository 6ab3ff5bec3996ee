#include "skin/engine/manager/skin_masks.h"

#include <algorithm>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/text_utils.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/skin_pictures.h"
#include "skin/engine/manager/skin_ranges.h"
#include "skin/engine/manager/skin_records.h"

namespace efir::skin {
namespace {

// A JPEG smaller than this many pixels is tiled as a texture rather than kept as a pattern.
constexpr int kMinPatternPixels = 90000;

// Whether the text holds `upper` (upper-case Latin letters and signs) in any letter case.
bool ContainsLatin(std::string_view text, std::string_view upper) {
  return std::search(text.begin(), text.end(), upper.begin(), upper.end(), [](char c, char u) {
           return UpperLatin(c) == u;
         }) != text.end();
}

// The number in the 1-based columns from..to of a value; too short or no number fails.
int Columns(std::string_view value, size_t from, size_t to) {
  std::string_view part = from - 1 < value.size() ? value.substr(from - 1, to - from + 1) : std::string_view{};
  return StrictInteger(part);
}

// Refuses an image entry past the most a skin may hold, before it is made.
void CheckMaskCount(const TsSkinRecords& manager) {
  if (static_cast<int64_t>(manager.Masks.size()) >= MaxSkinMasks)
    throw Exception("Skin has more than " + std::to_string(MaxSkinMasks) + " image entries");
}

// What one of the manager's entries named in the text takes.
template <class Entry>
int64_t EntryBytes(const std::string& section, const std::string& key) {
  return static_cast<int64_t>(sizeof(Entry) + section.size() + key.size());
}

// Border widths from the size of one state: a third of its width and height. A count that
// leaves no states gives 0 rather than dividing by it.
void WidthsFromStateSize(TsMaskData& m, int width, int height) {
  int across = m.ImageCount * 3, down = (m.MaskType + 1) * 3;
  m.WL = m.WR = across > 0 ? width / across : 0;
  m.WT = m.WB = down > 0 ? height / down : 0;
}

}  // namespace

// Zero widths take the common border width, else follow from the state size.
void DefaultWidths(TsMaskData& m) {
  if (m.WL != 0 || m.WT != 0 || m.WR != 0 || m.WB != 0) return;
  if (m.BorderWidth != 0)
    m.WL = m.WT = m.WR = m.WB = m.BorderWidth;
  else
    WidthsFromStateSize(m, m.R.right - m.R.left, m.R.bottom - m.R.top);
}

namespace {

RECT ColumnRect(std::string_view v) {
  return {Columns(v, 2, 5), Columns(v, 7, 10), Columns(v, 12, 15), Columns(v, 17, 20)};
}

class MaskReader {
 public:
  MaskReader(TsSkinRecords& manager, const TSkinSource& source) : manager_(manager), source_(source) {}

  void Read(const std::string& section, const std::string& key, std::string_view value) {
    switch (value[0]) {
      case '!': return SeparatePicture(section, key, value);
      case '@': return MasterGlyph(section, key, value);
      case '^': return MasterFrame(section, key, value);
      case '~': return MasterTexture(section, key, value);
      default: break;
    }
    if (!Contains(value, "#"))
      WholeBitmap(section, key, value);
    else if (value != "#")
      OlderSyntax(section, key, value);
  }

  // A value naming a whole bitmap used as a frame of three states with one mask row.
  void WholeBitmap(const std::string& section, const std::string& key, std::string_view value) {
    const std::string name = WholeBitmapName(value);
    if (name.empty()) return;
    auto picture = SharedPicture(source_, name, true);
    if (!picture || picture->Width() == 0) return;
    TsMaskData& m = Add(AnsiUpperCase(section), AnsiUpperCase(key));
    m.R = {0, 0, picture->Width(), picture->Height()};
    m.Image = std::move(picture);
    m.ImageCount = 3;
    m.MaskType = 1;
    WidthsFromStateSize(m, m.R.right, m.R.bottom);
  }

  // "(Left,Top,Right,Bottom) (ImageCount,MaskType[,BorderWidth[,StretchMode]])" in the master
  // bitmap.
  void OlderSyntax(const std::string& section, const std::string& key, std::string_view value) {
    // Only the words read are walked: a rectangle, then up to four counts.
    std::vector<std::string_view> words = DelimitedWords(value, " ()", 3);
    std::vector<std::string_view> rect = words.size() > 1 ? DelimitedWords(words[1], ", ", 4) : std::vector<std::string_view>{};
    std::vector<std::string_view> counts =
        words.size() > 2 ? DelimitedWords(words[2], ", ", 4) : std::vector<std::string_view>{};
    rect.resize(4);
    counts.resize(std::max<size_t>(counts.size(), 2));
    TsMaskData m;
    m.R = {StrictInteger(rect[0]), StrictInteger(rect[1]), StrictInteger(rect[2]), StrictInteger(rect[3])};
    m.ImageCount = std::max(1, StrictInteger(counts[0]));
    m.MaskType = std::max(0, StrictInteger(counts[1]));
    m.BorderWidth = counts.size() > 2 ? std::max(0, StrictInteger(counts[2])) : 0;
    m.StretchMode = counts.size() > 3 ? StrictInteger(counts[3]) : 1;
    m.ImgType = itisaBorder;
    HoldMaskNumbers(m);
    DefaultWidths(m);
    Append(std::move(m), AnsiUpperCase(section), AnsiUpperCase(key));
  }

 private:
  TsMaskData& Add(std::string section, std::string key) { return Append(TsMaskData{}, std::move(section), std::move(key)); }

  TsMaskData& Append(TsMaskData m, std::string section, std::string key) {
    CheckMaskCount(manager_);
    ChargeText(source_, EntryBytes<TsMaskData>(section, key));
    m.SectionName = std::move(section);
    m.PropertyName = std::move(key);
    m.Manager = &manager_;
    return manager_.Masks.emplace_back(std::move(m));
  }

  void SeparatePicture(const std::string& section, const std::string& key, std::string_view value) {
    // A name, three numbers and four widths: words past them are not walked.
    std::vector<std::string_view> words = DelimitedWords(value, "!", 8);
    if (words.empty()) return;
    const std::string name(words[0]);
    if (!IsSeparatePictureName(name)) return;
    // A missing picture skips the key whatever its numbers say: they are read only for a
    // picture that is there.
    auto picture = SharedPicture(source_, name, false);
    if (!picture || picture->Width() == 0) return;
    words.resize(std::max<size_t>(words.size(), 4));
    int count = StrictInteger(words[1]);
    int maskType = StrictInteger(words[2]);
    auto type = static_cast<TacImgType>(std::clamp(StrictInteger(words[3]), 0, 4));
    if (!Contains(name, ".PNG") && type != itisaTexture) picture = SharedPicture(source_, name, true);
    TsMaskData& m = Add(section, key);
    m.R = {0, 0, picture->Width(), picture->Height()};
    m.Image = std::move(picture);
    m.ImageCount = count;
    m.MaskType = maskType;
    m.ImgType = type;
    m.StretchMode = 4;
    const bool widths = words.size() > 4;
    if (widths) {
      words.resize(8);
      auto word = [&](size_t i) { return words[i].empty() ? 0 : StrictInteger(words[i]); };
      m.WL = word(4), m.WT = word(5), m.WR = word(6), m.WB = word(7);
    }
    HoldMaskNumbers(m);
    if (!widths) WidthsFromStateSize(m, m.R.right, m.R.bottom);
  }

  void MasterGlyph(const std::string& section, const std::string& key, std::string_view value) {
    TsMaskData m;
    m.R = ColumnRect(value);
    m.ImageCount = Columns(value, 22, 22);
    m.MaskType = Columns(value, 24, 24);
    m.ImgType = itisaGlyph;
    HoldMaskNumbers(m);
    Append(std::move(m), section, key);
  }

  void MasterFrame(const std::string& section, const std::string& key, std::string_view value) {
    TsMaskData m;
    m.R = ColumnRect(value);
    m.WL = Columns(value, 22, 25);
    m.WT = Columns(value, 27, 30);
    m.WR = Columns(value, 32, 35);
    m.WB = Columns(value, 37, 40);
    m.ImageCount = Columns(value, 42, 42);
    m.MaskType = Columns(value, 44, 44);
    m.StretchMode = Columns(value, 46, 46);
    m.BorderWidth = Columns(value, 48, 48);
    m.ImgType = itisaBorder;
    HoldMaskNumbers(m);
    DefaultWidths(m);
    Append(std::move(m), section, key);
  }

  void MasterTexture(const std::string& section, const std::string& key, std::string_view value) {
    TsMaskData m;
    m.R = ColumnRect(value);
    m.ImageCount = 1;
    m.StretchMode = Columns(value, 22, 23);
    m.MaskType = value.size() >= 25 ? Columns(value, 25, 25) : 0;
    m.ImgType = itisaTexture;
    HoldMaskNumbers(m);
    Append(std::move(m), section, key);
  }

  TsSkinRecords& manager_;
  const TSkinSource& source_;
};

}  // namespace

void ReadMaskValue(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
                   const std::string& key, std::string_view value) {
  MaskReader(manager, source).Read(section, key, value);
}

void ReadOverlayMaskValue(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
                          const std::string& key, std::string_view value, bool hasMaster) {
  MaskReader masks(manager, source);
  if (!hasMaster || !Contains(value, "#"))
    masks.WholeBitmap(section, key, value);
  else if (value != "#")
    masks.OlderSyntax(section, key, value);
}

// A JPEG value: a pattern, or a texture mask when the picture is small.
void ReadJpeg(TsSkinRecords& manager, const TSkinSource& source, const std::string& section,
              const std::string& key, const std::string& name, bool smallAsTexture) {
  auto jpeg = SharedJpeg(source, name);
  if (!jpeg || jpeg->Width() == 0) return;
  if (smallAsTexture && jpeg->Width() * jpeg->Height() < kMinPatternPixels) {
    CheckMaskCount(manager);
    ChargeText(source, EntryBytes<TsMaskData>(section, key));
    TsMaskData m;
    m.Image = SharedJpegTexture(source, name, *jpeg);
    m.ImageCount = 1;
    m.ImgType = itisaTexture;
    m.SectionName = AnsiUpperCase(section);
    m.PropertyName = AnsiUpperCase(key);
    m.Manager = &manager;
    manager.Masks.push_back(std::move(m));
    return;
  }
  ChargeText(source, EntryBytes<TsPatternData>(section, key));
  manager.Patterns.push_back({std::move(jpeg), AnsiUpperCase(section), AnsiUpperCase(key)});
}

std::string JpegName(std::string_view value) {
  // Only a value with such an extension in Latin letters of any case can name a JPEG: the
  // locale's upper-casing, a system call, is left for those.
  if (!ContainsLatin(value, ".JPG") && !ContainsLatin(value, ".JPEG")) return {};
  std::string upper = AnsiUpperCase(value);
  return Contains(upper, ".JPG") || Contains(upper, ".JPEG") ? upper : std::string();
}

// The picture of a mask value naming a whole bitmap, upper-cased; empty for any other value.
std::string WholeBitmapName(std::string_view value) {
  if (!ContainsLatin(value, ".BMP")) return {};  // before the locale's upper-casing, a system call
  std::string name = AnsiUpperCase(value);
  return Contains(name, ".BMP") ? name : std::string();
}

// Whether the first word of a "!" mask value names a picture of its own.
bool IsSeparatePictureName(std::string_view name) { return Contains(name, ".BMP") || Contains(name, ".PNG"); }

}  // namespace efir::skin
