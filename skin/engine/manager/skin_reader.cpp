#include "skin/engine/manager/skin_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/graphics/picture_jpeg.h"
#include "framework/graphics/picture_png.h"
#include "framework/graphics/picture_raster.h"
#include "framework/core/text_utils.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/data/gradients.h"
#include "skin/engine/data/parent_chain.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/skin_pictures.h"
#include "skin/engine/manager/skin_records.h"

const TacImageItem* TSkinSource::PackedPicture(const std::string& name) const {
  if (!Packed) return nullptr;
  if (!indexed_) {
    // Plain names are upper-cased here, so that an entry costs no call to the system's case
    // mapping; names with other letters are left to it.
    auto upper = [](std::string name) {
      if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return efir::AnsiUpperCase(name);
      for (char& c : name) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      return name;
    };
    for (const TacImageItem& item : Packed->ImageItems) packedIndex_.try_emplace(upper(item.Name), &item);
    indexed_ = true;
  }
  auto found = packedIndex_.find(name);
  return found == packedIndex_.end() ? nullptr : found->second;
}

namespace efir::skin {
namespace {

constexpr TColor kKeyColor = 0xFF00FF;
// A JPEG smaller than this many pixels is tiled as a texture rather than kept as a pattern.
constexpr int kMinPatternPixels = 90000;

// Whether the text holds `upper` (upper-case Latin letters and signs) in any letter case.
bool ContainsLatin(std::string_view text, std::string_view upper) {
  return std::search(text.begin(), text.end(), upper.begin(), upper.end(), [](char c, char u) {
           return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) == u;
         }) != text.end();
}
bool IsGlobalInfo(std::string_view section) { return AnsiUpperCase(section) == "GLOBALINFO"; }

// The number in the 1-based columns from..to of a value; too short or no number fails.
int Columns(std::string_view value, size_t from, size_t to) {
  std::string_view part = from - 1 < value.size() ? value.substr(from - 1, to - from + 1) : std::string_view{};
  return StrictInteger(part);
}

// ---------------------------------------------------------------- charges

// Counts what a record made from the skin's text takes against the bound its pictures have,
// refusing what would pass it.
void ChargeText(const TSkinSource& source, int64_t bytes) {
  if (source.Decoded.Bytes + bytes > MaxDecodedSkinSize) throw Exception("Skin text takes more than 512 MiB");
  source.Decoded.Bytes += bytes;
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

// What ReadSkinSections takes for one section line: the section's record and its place in the
// table of every key it resolves along the parent chains.
constexpr int64_t kSectionReadBytes = sizeof(TsGeneralData) + 32 * sizeof(std::optional<int>) + sizeof(int);

// The picture of a mask value naming a whole bitmap, upper-cased; empty for any other value.
std::string WholeBitmapName(std::string_view value) {
  if (!ContainsLatin(value, ".BMP")) return {};  // before the locale's upper-casing, a system call
  std::string name = AnsiUpperCase(value);
  return Contains(name, ".BMP") ? name : std::string();
}

// Whether the first word of a "!" mask value names a picture of its own.
bool IsSeparatePictureName(std::string_view name) { return Contains(name, ".BMP") || Contains(name, ".PNG"); }

// ---------------------------------------------------------------- ranges

// The ranges a real skin keeps its numbers in. A damaged number is held at the edge of its
// range when it is read, so that no painter's sum, product or divisor made of it can overflow
// or come to zero: a picture holds a handful of states over at most a few mask rows, and no
// border, rectangle or caption measure is wider than a picture can be. A mask type counts the
// mask rows below the picture's own; the one-digit columns of the "@", "^" and "~" forms
// state up to 9, so no narrower range may cut what they state.
constexpr int kMaxStates = 64, kMaxMaskType = 9, kMaxMeasure = 1024;

int Held(int value, int low, int high) { return std::clamp(value, low, high); }
int Side(int value) { return Held(value, 0, kMaxPictureSide); }
int Percent(int value) { return Held(value, 0, 100); }
int Measure(int value) { return Held(value, -kMaxMeasure, kMaxMeasure); }

void HoldMaskNumbers(TsMaskData& m) {
  m.R = {Side(m.R.left), Side(m.R.top), Side(m.R.right), Side(m.R.bottom)};
  m.ImageCount = Held(m.ImageCount, 0, kMaxStates);
  m.MaskType = Held(m.MaskType, -1, kMaxMaskType);
  m.BorderWidth = Side(m.BorderWidth);
  m.WL = Side(m.WL), m.WT = Side(m.WT), m.WR = Side(m.WR), m.WB = Side(m.WB);
}

void HoldSectionNumbers(TsGeneralData& g) {
  for (int* percent : {&g.Transparency, &g.HotTransparency, &g.GradientPercent, &g.HotGradientPercent,
                       &g.ImagePercent, &g.HotImagePercent})
    *percent = Percent(*percent);
  g.FadingIterations = Held(g.FadingIterations, 0, 100);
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
  skin.Shadow1Blur = Held(skin.Shadow1Blur, -1, kMaxMeasure);
  skin.Shadow1Transparency = Percent(skin.Shadow1Transparency);
}

// ---------------------------------------------------------------- masks

// Border widths from the size of one state: a third of its width and height. A count that
// leaves no states gives 0 rather than dividing by it.
void WidthsFromStateSize(TsMaskData& m, int width, int height) {
  int across = m.ImageCount * 3, down = (m.MaskType + 1) * 3;
  m.WL = m.WR = across > 0 ? width / across : 0;
  m.WT = m.WB = down > 0 ? height / down : 0;
}

// Zero widths take the common border width, else follow from the state size.
void DefaultWidths(TsMaskData& m) {
  if (m.WL != 0 || m.WT != 0 || m.WR != 0 || m.WB != 0) return;
  if (m.BorderWidth != 0)
    m.WL = m.WT = m.WR = m.WB = m.BorderWidth;
  else
    WidthsFromStateSize(m, m.R.right - m.R.left, m.R.bottom - m.R.top);
}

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

// ---------------------------------------------------------------- sections

// Where the values of one section come from; nullopt means "not given here". A text is a
// view of the skin text's own value, so that one value inherited by many sections is one
// string.
class SectionValues {
 public:
  virtual ~SectionValues() = default;
  virtual std::optional<std::string_view> Text(std::string_view key) const = 0;
  virtual std::optional<int> Integer(std::string_view key) const = 0;
};

// The sections of the skin's text, whose missing keys come from their PARENTCLASS chains. A
// stored "?" or -1 counts as missing. A chain stops at a section met before, so sections
// naming each other end with the key's default. Each key is resolved for all sections at
// once, the first time it is asked for.
class InheritedSections {
 public:
  explicit InheritedSections(const TMemIniFile& ini) : ini_(ini), parents_(ParentIndexes(ini)) {}

  // Resolved as the section that gives the text, so no text is copied per section.
  std::optional<std::string_view> Text(int section, std::string_view key) {
    const std::optional<int> owner = Resolved(textOwners_, key, [&](int s) {
      const std::optional<std::string_view> v = ini_.Value(s, key);
      return v && *v != "?" ? std::optional<int>(s) : std::nullopt;
    })[static_cast<size_t>(section)];
    return owner ? ini_.Value(*owner, key) : std::nullopt;
  }
  std::optional<int> Integer(int section, std::string_view key) {
    return Resolved(integers_, key, [&](int s) {
      const std::optional<std::string_view> v = ini_.Value(s, key);
      std::optional<int> n = v ? ParseInteger(*v) : std::nullopt;
      return n && *n != -1 ? n : std::nullopt;
    })[static_cast<size_t>(section)];
  }

 private:
  template <class T>
  using Table = std::map<std::string, std::vector<std::optional<T>>, std::less<>>;

  template <class T, class Own>
  const std::vector<std::optional<T>>& Resolved(Table<T>& tables, std::string_view key, Own own) {
    auto known = tables.find(key);
    if (known == tables.end()) known = tables.emplace(std::string(key), ResolveAlongParents<T>(parents_, own)).first;
    return known->second;
  }

  // A parent that is missing, "?", or the section itself ends the chain.
  static std::vector<int> ParentIndexes(const TMemIniFile& ini) {
    std::vector<int> parents(static_cast<size_t>(ini.SectionCount()), -1);
    for (int s = 0; s < ini.SectionCount(); ++s) {
      const std::optional<std::string_view> name = ini.Value(s, "PARENTCLASS");
      int parent = name && *name != "?" ? ini.SectionIndex(*name) : -1;
      if (parent != s) parents[static_cast<size_t>(s)] = parent;
    }
    return parents;
  }

  const TMemIniFile& ini_;
  std::vector<int> parents_;
  Table<int> textOwners_;
  Table<int> integers_;
};

// One section of the skin's text, with its inherited values.
class InheritedValues : public SectionValues {
 public:
  InheritedValues(InheritedSections& all, int section) : all_(all), section_(section) {}
  std::optional<std::string_view> Text(std::string_view key) const override { return all_.Text(section_, key); }
  std::optional<int> Integer(std::string_view key) const override { return all_.Integer(section_, key); }

 private:
  InheritedSections& all_;
  int section_;
};

// A section of the CommonSections overlay, read without inheritance.
class OverlayValues : public SectionValues {
 public:
  OverlayValues(const TIniSections& sections, std::string section) : sections_(sections), section_(std::move(section)) {}
  std::optional<std::string_view> Text(std::string_view key) const override {
    std::string v = IniSectionsReadString(sections_, section_, "?", key);
    if (v == "?") return std::nullopt;
    // Callers hold each answer while asking for the next.
    return texts_.emplace_back(std::move(v));
  }
  std::optional<int> Integer(std::string_view key) const override {
    int v = IniSectionsReadInteger(sections_, section_, -1, key);
    return v == -1 ? std::nullopt : std::optional<int>(v);
  }

 private:
  const TIniSections& sections_;
  std::string section_;
  mutable std::list<std::string> texts_;
};

struct IntegerKey {
  const char* Key;
  int TsGeneralData::*Field;
};

constexpr IntegerKey kIntegerKeys[] = {
    {"TRANSPARENCY", &TsGeneralData::Transparency},
    {"GRADIENTPERCENT", &TsGeneralData::GradientPercent},
    {"IMAGEPERCENT", &TsGeneralData::ImagePercent},
    {"FADINGITERATIONS", &TsGeneralData::FadingIterations},
    {"HOTCOLOR", &TsGeneralData::HotColor},
    {"HOTTRANSPARENCY", &TsGeneralData::HotTransparency},
    {"HOTGRADIENTPERCENT", &TsGeneralData::HotGradientPercent},
    {"HOTIMAGEPERCENT", &TsGeneralData::HotImagePercent},
    {"GLOW", &TsGeneralData::GlowCount},
    {"GLOWMARGIN", &TsGeneralData::GlowMargin},
};

struct BooleanKey {
  const char* Key;
  bool TsGeneralData::*Field;
};

constexpr BooleanKey kBooleanKeys[] = {
    {"SHOWFOCUS", &TsGeneralData::ShowFocus},
    {"FADINGENABLED", &TsGeneralData::FadingEnabled},
    {"RESERVEDBOOLEAN", &TsGeneralData::ReservedBoolean},
    {"GIVEOWNFONT", &TsGeneralData::GiveOwnFont},
};

constexpr const char* kFontKeys[5] = {"FONTCOLOR", "TCLEFT", "TCTOP", "TCRIGHT", "TCBOTTOM"};
constexpr const char* kHotFontKeys[5] = {"HOTFONTCOLOR", "HOTTCLEFT", "HOTTCTOP", "HOTTCRIGHT", "HOTTCBOTTOM"};

// Each gradient text of a skin held and parsed once, however many sections inherit it.
class SharedGradients {
 public:
  // The one shared copy of a value of the skin's text (a value is known by where it lies).
  TsSharedText Text(std::string_view value) {
    auto [known, added] = texts_.try_emplace(value.data());
    if (added) known->second = TsSharedText(std::string(value));
    return known->second;
  }
  // The bands of a text; " " stands for none.
  TsGradArray Bands(const TsSharedText& text) {
    if (text == " ") return {};
    auto [known, added] = bands_.try_emplace(&text.str());
    if (added) {
      known->second.first = text;  // keeps the text, and so its address, alive
      ParseGradientData(text.str(), known->second.second);
    }
    return known->second.second;
  }

 private:
  std::unordered_map<const char*, TsSharedText> texts_;
  std::unordered_map<const std::string*, std::pair<TsSharedText, TsGradArray>> bands_;
};

// Overwrites the fields of `g` that `values` gives, then takes the bands of both gradient
// texts.
void FillSection(TsGeneralData& g, const SectionValues& values, bool colorToRgb, SharedGradients& gradients) {
  if (auto c = values.Integer("COLOR")) g.Color = colorToRgb ? static_cast<TColor>(ColorToRGB(*c)) : *c;
  for (int i = 0; i < 5; ++i) {
    if (auto c = values.Integer(kFontKeys[i])) g.FontColor[i] = *c;
    if (auto c = values.Integer(kHotFontKeys[i])) g.HotFontColor[i] = *c;
  }
  for (const IntegerKey& k : kIntegerKeys)
    if (auto v = values.Integer(k.Key)) g.*k.Field = *v;
  for (const BooleanKey& k : kBooleanKeys)
    if (auto v = values.Text(k.Key)) g.*k.Field = IsTrue(*v);
  if (auto t = values.Text("GRADIENTDATA")) g.GradientData = gradients.Text(*t);
  if (auto t = values.Text("HOTGRADIENTDATA")) g.HotGradientData = gradients.Text(*t);
  g.GradientArray = gradients.Bands(g.GradientData);
  g.HotGradientArray = gradients.Bands(g.HotGradientData);
  HoldSectionNumbers(g);
}

// A stored text of five colours; any other number of words gives the plain defaults.
std::array<TColor, 5> FiveColours(const std::string& text) {
  std::vector<std::string_view> words = DelimitedWords(text, " ", 6);
  if (words.size() != 5) return {0, -1, -1, -1, -1};
  std::array<TColor, 5> colours{};
  for (size_t i = 0; i < 5; ++i) colours[i] = StrictInteger(words[i]);
  return colours;
}

std::optional<double> ParseVersion(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void ShowVersionNotice(const TsSkinData& skin) {
  if (skin.Version <= 255.0 || !SkinVersionNotice) return;
  SkinVersionNotice("This version of the skin have not complete support by used skin engine package release.\r\n"
                    "Components must be updated up to latest version for using this skin.");
}

}  // namespace

void ReadSkinText(TSkinSource& source, std::unique_ptr<TMemoryStream> bytes) {
  if (bytes->Size() > MaxSkinTextSize) throw Exception("Skin text is larger than 4 MiB");
  std::string_view text(reinterpret_cast<const char*>(bytes->Memory()), static_cast<size_t>(bytes->Size()));
  const TMemIniFile::Shape shape = TMemIniFile::Measure(text);
  auto refuse = [](int64_t count, int64_t most, const char* what) {
    if (count > most) throw Exception("Skin text has more than " + std::to_string(most) + what);
  };
  refuse(shape.Sections, MaxSkinSections, " sections");
  refuse(shape.Values, MaxSkinKeys, " keys");
  if (shape.LongestLine > MaxSkinLineLength)
    throw Exception("Skin text has a line longer than " + std::to_string(MaxSkinLineLength) + " bytes");
  // The names and values the records copy out of the text come to the text's size at most,
  // and the gradient bands parsed from its values (each distinct value once) to one band for
  // every ten bytes of it, the length of the shortest band ("0;0;0;0;0;").
  const auto length = static_cast<int64_t>(text.size());
  ChargeText(source, shape.Bytes + length + length / 10 * static_cast<int64_t>(sizeof(TsGradBand)) +
                         shape.Sections * kSectionReadBytes);
  std::string held(text);
  bytes.reset();  // before the indexes are built
  source.Ini.SetText(std::move(held));
}

void JudgeSkinPictures(const TSkinSource& source) {
  const TMemIniFile& ini = source.Ini;
  // The names as written; each is resolved to the file or entry it names.
  std::set<std::string> named;
  const std::string master = ini.ReadString("GLOBALINFO", "MASTERBITMAP", "");
  if (!master.empty()) named.insert(master);
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const bool globalInfo = IsGlobalInfo(ini.SectionName(s));
    ini.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      if (value.empty()) return;
      if (std::string jpeg = JpegName(value); !jpeg.empty()) named.insert(std::move(jpeg));
      if (globalInfo && AnsiUpperCase(key) == "MASTERBITMAP") return;
      if (value[0] == '!') {
        std::string picture = ExtractDelimitedWord(1, value, "!");
        if (IsSeparatePictureName(picture)) named.insert(std::move(picture));
      } else if (value[0] != '@' && value[0] != '^' && value[0] != '~' && !Contains(value, "#")) {
        if (std::string picture = WholeBitmapName(value); !picture.empty()) named.insert(std::move(picture));
      }
    });
  }
  // Each file once, however many spellings name it, from its header alone.
  std::set<std::string> judged;
  int64_t bytes = 0;
  for (const std::string& name : named) {
    const TSkinSource::PictureFile& file = ResolvePicture(source, name);
    if (file.Key.empty() || !judged.insert(file.Key).second) continue;
    bytes += StatedPictureBytes(file);
    CheckRoom(source, bytes);
  }
}

void ReadSkinMasks(TsSkinRecords& manager, const TSkinSource& source) {
  manager.Masks.clear();
  manager.MasterBitmap = std::make_shared<TBitmap>();
  std::string master = source.Ini.ReadString("GLOBALINFO", "MASTERBITMAP", "");
  if (!master.empty())
    if (auto picture = SharedMasterPicture(source, master)) manager.MasterBitmap = std::move(picture);
  manager.MasterBitmap->SetPixelFormat(pf24bit);
  manager.MasterBitmap->SetTransparentColor(kKeyColor);
  manager.MasterBitmap->SetTransparent(true);

  MaskReader reader(manager, source);
  const TMemIniFile& ini = source.Ini;
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const std::string section(ini.SectionName(s));
    const bool globalInfo = IsGlobalInfo(section);
    ini.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      if (value.empty() || (globalInfo && AnsiUpperCase(key) == "MASTERBITMAP")) return;
      reader.Read(section, std::string(key), value);
    });
  }
}

void ReadSkinPatterns(TsSkinRecords& manager, const TSkinSource& source) {
  manager.Patterns.clear();
  const TMemIniFile& ini = source.Ini;
  for (int s = 0; s < ini.SectionCount(); ++s)
    ini.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      std::string name = JpegName(value);
      if (!name.empty()) ReadJpeg(manager, source, std::string(ini.SectionName(s)), std::string(key), name, true);
    });
}

std::function<void(const std::string& text)> SkinVersionNotice = [](const std::string& text) {
  Application.QueueCall([text] { ShowSkinWarning(text); });
};

void ReadGlobalInfo(TsSkinData& skin, const TSkinSource& source) {
  const TMemIniFile& ini = source.Ini;
  const char* g = "GLOBALINFO";
  auto integer = [&](const char* key, int fallback) { return ini.ReadInteger(g, key, fallback); };
  auto strict = [&](const char* key, const char* fallback) { return StrictInteger(ini.ReadString(g, key, fallback)); };
  skin.Version = ParseVersion(ini.ReadString(g, "VERSION", "")).value_or(0);
  skin.Author = ini.ReadString(g, "AUTHOR", "");
  skin.Description = ini.ReadString(g, "DESCRIPTION", "");
  skin.BorderWidth = integer("BORDERWIDTH", 4);
  skin.TitleHeight = integer("TITLEHEIGHT", 30);
  skin.MaxHeight = integer("MAXHEIGHT", 0);
  if (skin.MaxHeight == 0) skin.MaxHeight = skin.TitleHeight;
  skin.FormOffset = integer("FORMOFFSET", 8);
  skin.CenterOffset = integer("CENTEROFFSET", 0);
  skin.BorderMode = integer("BORDERMODE", 0);
  skin.Shadow1Color = integer("SHADOW1COLOR", 0);
  skin.Shadow1Offset = strict("SHADOW1OFFSET", "0");
  skin.Shadow1Blur = strict("SHADOW1BLUR", "-1");
  skin.Shadow1Transparency = strict("SHADOW1TRANSPARENCY", "0");
  skin.BISpace = integer("BISPACE", 0);
  skin.BIVAlign = integer("BIVALIGN", 0);
  skin.BIRight = integer("BIRIGHT", 0);
  skin.BILeft = integer("BILEFT", 0);
  skin.BorderColor = integer("BORDERCOLOR", 0);
  skin.BIKeepHue = integer("BIKEEPHUE", 0);
  skin.BICloseGlow = strict("BICONCLOSEGLOW", "0");
  skin.BICloseGlowMargin = strict("BICONCLOSEGLOWMARGIN", "0");
  skin.BIMaxGlow = strict("BICONMAXGLOW", "0");
  skin.BIMaxGlowMargin = strict("BICONMAXGLOWMARGIN", "0");
  skin.BIMinGlow = strict("BICONMINGLOW", "0");
  skin.BIMinGlowMargin = strict("BICONMINGLOWMARGIN", "0");
  HoldGlobalNumbers(skin);
  ShowVersionNotice(skin);
}

void ReadSkinSections(TsGeneralDataArray& sections, const TMemIniFile& ini) {
  sections.clear();
  InheritedSections inherited(ini);
  SharedGradients gradients;
  for (int i = 0; i < ini.SectionCount(); ++i) {
    TsGeneralData g;
    g.SectionName = ini.SectionName(i);
    g.ParentClass = ini.Value(i, "PARENTCLASS").value_or(std::string_view());
    FillSection(g, InheritedValues(inherited, i), true, gradients);
    sections.push_back(std::move(g));
  }
}

void ReadStoredSkin(TsSkinRecords& manager, const TsStoredSkin& stored) {
  manager.Masks.clear();
  manager.MasterBitmap = std::make_shared<TBitmap>();
  manager.MasterBitmap->Assign(stored.MasterBitmap);
  manager.MasterBitmap->SetPixelFormat(pf24bit);
  manager.MasterBitmap->SetTransparentColor(kKeyColor);
  manager.MasterBitmap->SetTransparent(true);
  for (int i = 0; i < stored.Images.Count(); ++i) {
    const TsSkinImage& item = stored.Images.Items(i);
    TsMaskData m;
    if (!item.Name.empty()) {
      m.Image = std::make_unique<TBitmap>();
      m.Image->Assign(item.Image);
      m.Image->SetPixelFormat(pf24bit);
      m.R = {0, 0, m.Image->Width(), m.Image->Height()};
    } else {
      m.R = {item.Left, item.Top, item.Right, item.Bottom};
    }
    m.SectionName = AnsiUpperCase(item.SectionName);
    m.PropertyName = AnsiUpperCase(item.PropertyName);
    m.ImageCount = item.ImageCount;
    m.MaskType = item.MaskType;
    if (m.ImageCount == 0) m.ImageCount = 3, m.MaskType = 1;
    m.BorderWidth = item.BorderWidth;
    m.StretchMode = item.StretchMode;
    m.ImgType = item.ImgType;
    m.WL = item.WL, m.WT = item.WT, m.WR = item.WR, m.WB = item.WB;
    HoldMaskNumbers(m);
    DefaultWidths(m);
    m.Manager = &manager;
    manager.Masks.push_back(std::move(m));
  }

  manager.Patterns.clear();
  for (int i = 0; i < stored.Patterns.Count(); ++i) {
    const TsSkinPattern& item = stored.Patterns.Items(i);
    const TsSkinPattern* source = &item;
    if (item.Image.Empty()) {
      source = nullptr;
      for (int j = 0; j < stored.Patterns.Count() && !source; ++j) {
        const TsSkinPattern& other = stored.Patterns.Items(j);
        if (j != i && other.Name == item.Name && !other.Image.Empty()) source = &other;
      }
    }
    auto jpeg = std::make_unique<TJPEGImage>();
    if (source) jpeg->Assign(source->Image);
    manager.Patterns.push_back({std::move(jpeg), AnsiUpperCase(item.SectionName), AnsiUpperCase(item.PropertyName)});
  }

  TsSkinData& skin = manager.LoadedSkin;
  skin.Version = stored.Version;
  skin.Author = stored.Author;
  skin.Description = stored.Description;
  skin.Shadow1Color = stored.Shadow1Color;
  skin.Shadow1Offset = stored.Shadow1Offset;
  skin.Shadow1Blur = stored.Shadow1Blur;
  skin.Shadow1Transparency = stored.Shadow1Transparency;
  skin.BorderColor = stored.BorderColor;
  HoldGlobalNumbers(skin);
  ShowVersionNotice(skin);

  manager.GeneralData.clear();
  for (int i = 0; i < stored.GeneralData.Count(); ++i) {
    const TsSkinGeneral& item = stored.GeneralData.Items(i);
    TsGeneralData g;
    g.SectionName = item.SectionName;
    g.ParentClass = item.ParentClass;
    g.Color = item.Color;
    g.ReservedBoolean = item.ReservedBoolean;
    g.FontColor = FiveColours(item.FontColor);
    g.HotFontColor = FiveColours(item.HotFontColor);
    g.Transparency = item.Transparency;
    g.GlowCount = item.GlowCount;
    g.GlowMargin = item.GlowMargin;
    g.GradientPercent = item.GradientPercent;
    g.GradientData = TsSharedText(item.GradientData);
    g.ImagePercent = item.ImagePercent;
    g.ShowFocus = item.ShowFocus;
    g.FadingEnabled = item.FadingEnabled;
    g.FadingIterations = item.FadingIterations;
    g.HotColor = item.HotColor;
    g.HotTransparency = item.HotTransparency;
    g.HotGradientPercent = item.HotGradientPercent;
    g.HotGradientData = TsSharedText(item.HotGradientData);
    g.HotImagePercent = item.HotImagePercent;
    g.GiveOwnFont = item.GiveOwnFont;
    ParseGradientData(g.GradientData.str(), g.GradientArray);
    ParseGradientData(g.HotGradientData.str(), g.HotGradientArray);
    HoldSectionNumbers(g);
    manager.GeneralData.push_back(std::move(g));
  }
}

void ReadCommonSections(TsSkinRecords& manager, const TStringList& overlayLines, const std::string& skinPath) {
  TMemIniFile overlay;
  overlay.SetText(overlayLines.Text());
  TSkinSource files;
  files.SkinPath = skinPath;
  files.InSkinFolderOnly = true;
  bool hasMaster = manager.MasterBitmap && !manager.MasterBitmap->Empty();
  MaskReader masks(manager, files);
  for (int s = 0; s < overlay.SectionCount(); ++s) {
    const std::string section(overlay.SectionName(s));
    if (IsGlobalInfo(section)) continue;
    overlay.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      if (!hasMaster || !Contains(value, "#"))
        masks.WholeBitmap(section, std::string(key), value);
      else if (value != "#")
        masks.OlderSyntax(section, std::string(key), value);
    });
  }
  for (int s = 0; s < overlay.SectionCount(); ++s)
    overlay.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      std::string name = JpegName(value);
      if (!name.empty()) ReadJpeg(manager, files, std::string(overlay.SectionName(s)), std::string(key), name, false);
    });

  std::vector<std::string> lines;
  for (int i = 0; i < overlayLines.Count(); ++i) lines.push_back(overlayLines[i]);
  const TIniSections sections = ParseIniSections(lines);
  SharedGradients gradients;
  for (const TIniSection& section : sections) {
    const std::string& name = section.Name;
    bool known = std::any_of(manager.GeneralData.begin(), manager.GeneralData.end(),
                             [&](const TsGeneralData& g) { return g.SectionName == name; });
    if (known) continue;
    std::string parentClass = AnsiUpperCase(IniSectionsReadString(sections, name, "-1", "PARENTCLASS"));
    auto parent = std::find_if(manager.GeneralData.begin(), manager.GeneralData.end(),
                               [&](const TsGeneralData& g) { return AnsiUpperCase(g.SectionName) == parentClass; });
    TsGeneralData g = parent != manager.GeneralData.end() ? *parent : TsGeneralData{};
    g.SectionName = name;
    g.ParentClass = parentClass;
    g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
    FillSection(g, OverlayValues(sections, name), false, gradients);
    manager.GeneralData.push_back(std::move(g));
  }
}

}  // namespace efir::skin
