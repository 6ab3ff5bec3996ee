#include "skin/engine/manager/skin_sections.h"

#include <algorithm>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/core/text_utils.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/data/gradients.h"
#include "skin/engine/data/parent_chain.h"
#include "skin/engine/manager/skin_ranges.h"

namespace efir::skin {
namespace {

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

}  // namespace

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

void AddOverlaySections(TsGeneralDataArray& generalData, const TStringList& overlayLines) {
  std::vector<std::string> lines;
  for (int i = 0; i < overlayLines.Count(); ++i) lines.push_back(overlayLines[i]);
  const TIniSections sections = ParseIniSections(lines);
  SharedGradients gradients;
  for (const TIniSection& section : sections) {
    const std::string& name = section.Name;
    bool known = std::any_of(generalData.begin(), generalData.end(),
                             [&](const TsGeneralData& g) { return g.SectionName == name; });
    if (known) continue;
    std::string parentClass = AnsiUpperCase(IniSectionsReadString(sections, name, "-1", "PARENTCLASS"));
    auto parent = std::find_if(generalData.begin(), generalData.end(),
                               [&](const TsGeneralData& g) { return AnsiUpperCase(g.SectionName) == parentClass; });
    TsGeneralData g = parent != generalData.end() ? *parent : TsGeneralData{};
    g.SectionName = name;
    g.ParentClass = parentClass;
    g.BorderIndex = g.ImgTL = g.ImgTR = g.ImgBL = g.ImgBR = -1;
    FillSection(g, OverlayValues(sections, name), false, gradients);
    generalData.push_back(std::move(g));
  }
}

}  // namespace efir::skin
