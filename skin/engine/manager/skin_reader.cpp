/*
 * Fills a manager's records from a skin's text and pictures, or from an older stored skin's lists.
 * ReadSkinText must run first: it refuses an oversized text, charges the text's cost against the
 * source, and puts the text into source.Ini, which every later reader walks section by section.
 * JudgeSkinPictures collects each picture name the values give and charges their header-stated
 * decode sizes before any decode. The mask and pattern readers then clear and refill the manager's
 * lists from the same values. ReadStoredSkin takes the place of these readers for a stored skin,
 * and ReadCommonSections lays an overlay over either.
 */
#include "skin/engine/manager/skin_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <vector>

#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_utils.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/data/gradients.h"
#include "skin/engine/manager/picture_budget.h"
#include "skin/engine/manager/skin_masks.h"
#include "skin/engine/manager/skin_pictures.h"
#include "skin/engine/manager/skin_ranges.h"
#include "skin/engine/manager/skin_records.h"

namespace efir::skin {
namespace {

// The colour that the default master bitmap and a stored skin's master bitmap are made transparent
// with.
constexpr TColor kKeyColor = 0xFF00FF;

// Upper-casing the section name makes the match case-blind: "GlobalInfo" and "globalinfo" both
// count.
bool IsGlobalInfo(std::string_view section) { return AnsiUpperCase(section) == "GLOBALINFO"; }

// What ReadSkinSections takes for one section line: the section's record and its place in the
// table of every key it resolves along the parent chains.
constexpr int64_t kSectionReadBytes = sizeof(TsGeneralData) + 32 * sizeof(std::optional<int>) + sizeof(int);

// A stored text of five colours; any other number of words gives the plain defaults.
std::array<TColor, 5> FiveColours(const std::string& text) {
  std::vector<std::string_view> words = DelimitedWords(text, " ", 6);
  // Only exactly five words give colours; "0 1 2 3 4" gives {0, 1, 2, 3, 4}, while an empty text
  // or four words give {0, -1, -1, -1, -1}.
  if (words.size() != 5) return {0, -1, -1, -1, -1};
  std::array<TColor, 5> colours{};
  for (size_t i = 0; i < 5; ++i) colours[i] = StrictInteger(words[i]);
  return colours;
}

std::optional<double> ParseVersion(std::string_view text) {
  double value = 0;
  // Fixed format with the whole text consumed: "2.5" gives 2.5, while "1e3" stops at the 'e' and "
  // 2" fails at the space, so both give nullopt and ReadGlobalInfo stores 0.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void ShowVersionNotice(const TsSkinData& skin) {
  // No notice is sent without a receiver, or for a version of 255.0 or less.
  if (skin.Version <= 255.0 || !SkinVersionNotice) return;
  SkinVersionNotice("This version of the skin have not complete support by used skin engine package release.\r\n"
                    "Components must be updated up to latest version for using this skin.");
}

}  // namespace

void ReadSkinText(TSkinSource& source, std::unique_ptr<TMemoryStream> bytes) {
  // The size is refused before the bytes are viewed or measured, so a large text is never scanned.
  if (bytes->Size() > MaxSkinTextSize) throw Exception("Skin text is larger than 4 MiB");
  std::string_view text(reinterpret_cast<const char*>(bytes->Memory()), static_cast<size_t>(bytes->Size()));
  // The text is measured before it is held: a text past any count is refused while source.Ini
  // still holds nothing of it.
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
  // For a 1000-byte text in 3 sections, this charges shape.Bytes + 1000 + 100 gradient bands + 3
  // section reads, all in one charge before the text is held.
  ChargeText(source, shape.Bytes + length + length / 10 * static_cast<int64_t>(sizeof(TsGradBand)) +
                         shape.Sections * kSectionReadBytes);
  std::string held(text);
  // The stream is freed before SetText builds its indexes, so the peak is one copy of the text
  // plus its indexes, not two copies.
  bytes.reset();  // before the indexes are built
  source.Ini.SetText(std::move(held));
}

void JudgeSkinPictures(const TSkinSource& source) {
  const TMemIniFile& ini = source.Ini;
  // The names as written; each is resolved to the file or entry it names.
  std::set<std::string> named;
  // The master name is collected here and skipped in the loop, so it is never also taken as a
  // mask's whole-bitmap name.
  const std::string master = ini.ReadString("GLOBALINFO", "MASTERBITMAP", "");
  if (!master.empty()) named.insert(master);
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const bool globalInfo = IsGlobalInfo(ini.SectionName(s));
    ini.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      if (value.empty()) return;
      // JPEG names are taken from every value, MASTERBITMAP's included, before that key is
      // skipped.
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
  // Every name is given to the source before the first ResolvePicture, so the folder listings can
  // be chosen knowing all of them.
  ExpectPictures(source, named);
  // Each file once, however many spellings name it, from its header alone.
  std::set<std::string> judged;
  int64_t bytes = 0;
  for (const std::string& name : named) {
    const TSkinSource::PictureFile& file = ResolvePicture(source, name);
    // Named is a set of spellings and judged a set of file keys, so "a.bmp" and "A.BMP" resolving
    // to one file are counted once; an empty key is not counted.
    if (file.Key.empty() || !judged.insert(file.Key).second) continue;
    bytes += StatedPictureBytes(file);
    // The total is checked after each file, so the exception comes at the first file that takes it
    // past the room.
    CheckRoom(source, bytes);
  }
}

void ReadSkinMasks(TsSkinRecords& manager, const TSkinSource& source) {
  manager.Masks.clear();
  // A master bitmap read from the skin comes made as it is kept; it may be shared, so it is
  // not touched here.
  std::string master = source.Ini.ReadString("GLOBALINFO", "MASTERBITMAP", "");
  // A shared master picture is kept as decoded; the fallback below is built only when there is no
  // name or the picture is missing.
  manager.MasterBitmap = master.empty() ? nullptr : SharedMasterPicture(source, master);
  if (!manager.MasterBitmap) {
    manager.MasterBitmap = std::make_shared<TBitmap>();
    manager.MasterBitmap->SetPixelFormat(pf24bit);
    manager.MasterBitmap->SetTransparentColor(kKeyColor);
    manager.MasterBitmap->SetTransparent(true);
  }

  const TMemIniFile& ini = source.Ini;
  for (int s = 0; s < ini.SectionCount(); ++s) {
    const std::string section(ini.SectionName(s));
    const bool globalInfo = IsGlobalInfo(section);
    ini.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      // The MASTERBITMAP value was loaded above; reading it again here would add it as a mask.
      if (value.empty() || (globalInfo && AnsiUpperCase(key) == "MASTERBITMAP")) return;
      ReadMaskValue(manager, source, section, std::string(key), value);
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

// The text is captured by value, so the queued call still holds it after the load returns.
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
  // A MAXHEIGHT that is absent or stated as 0 follows TITLEHEIGHT: with TITLEHEIGHT=24 and no
  // MAXHEIGHT, both are 24. This happens before holding, so both are then clamped alike.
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
  // The numbers are held before the notice, and the version is not among the held numbers, so the
  // notice still sees it as read.
  HoldGlobalNumbers(skin);
  ShowVersionNotice(skin);
}

namespace {

// An older stored skin's pictures: its master bitmap and one image entry per stored image.
void ReadStoredMasks(TsSkinRecords& manager, const TsStoredSkin& stored) {
  manager.Masks.clear();
  manager.MasterBitmap = std::make_shared<TBitmap>();
  // The copy is converted to 24 bits and made transparent on the manager's own bitmap, leaving the
  // stored list's bitmap as it is.
  manager.MasterBitmap->Assign(stored.MasterBitmap);
  manager.MasterBitmap->SetPixelFormat(pf24bit);
  manager.MasterBitmap->SetTransparentColor(kKeyColor);
  manager.MasterBitmap->SetTransparent(true);
  for (int i = 0; i < stored.Images.Count(); ++i) {
    const TsSkinImage& item = stored.Images.Items(i);
    TsMaskData m;
    // An entry that has a name carries its own picture, and its rectangle covers that whole
    // picture; an unnamed entry keeps the stored rectangle.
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
    // A stored count of 0 becomes three states with mask type 1.
    if (m.ImageCount == 0) m.ImageCount = 3, m.MaskType = 1;
    m.BorderWidth = item.BorderWidth;
    m.StretchMode = item.StretchMode;
    m.ImgType = item.ImgType;
    m.WL = item.WL, m.WT = item.WT, m.WR = item.WR, m.WB = item.WB;
    // The numbers are held first, so DefaultWidths works from the clamped widths and rectangle.
    HoldMaskNumbers(m);
    DefaultWidths(m);
    // Each mask points back to the manager that holds it.
    m.Manager = &manager;
    manager.Masks.push_back(std::move(m));
  }
}

// Its JPEG patterns; a pattern without a picture takes another's of the same name.
void ReadStoredPatterns(TsSkinRecords& manager, const TsStoredSkin& stored) {
  manager.Patterns.clear();
  for (int i = 0; i < stored.Patterns.Count(); ++i) {
    const TsSkinPattern& item = stored.Patterns.Items(i);
    const TsSkinPattern* source = &item;
    // A pattern with no picture takes the first other pattern of the same name that has one; if
    // there is none, an empty JPEG is still added, so every stored pattern gives one entry.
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
}

// The global values it keeps.
void ReadStoredGlobals(TsSkinData& skin, const TsStoredSkin& stored) {
  // Only these globals come from a stored skin; the record's other fields keep the values they
  // had.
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
}

// Its sections, as stored (no inheritance).
void ReadStoredSections(TsSkinRecords& manager, const TsStoredSkin& stored) {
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
    // The gradient arrays are parsed from the record's own texts, after they are set above.
    ParseGradientData(g.GradientData.str(), g.GradientArray);
    ParseGradientData(g.HotGradientData.str(), g.HotGradientArray);
    // Held last, after every number is copied in.
    HoldSectionNumbers(g);
    manager.GeneralData.push_back(std::move(g));
  }
}

}  // namespace

void ReadStoredSkin(TsSkinRecords& manager, const TsStoredSkin& stored) {
  // The masks, and with them the master bitmap, are read before the patterns, globals and
  // sections.
  ReadStoredMasks(manager, stored);
  ReadStoredPatterns(manager, stored);
  ReadStoredGlobals(manager.LoadedSkin, stored);
  ReadStoredSections(manager, stored);
}

void ReadCommonSections(TsSkinRecords& manager, const TStringList& overlayLines, const std::string& skinPath) {
  TMemIniFile overlay;
  overlay.SetText(overlayLines.Text());
  // The overlay's pictures are looked up only in the skin folder, through a source of its own
  // rather than the skin's.
  TSkinSource files;
  files.SkinPath = skinPath;
  files.InSkinFolderOnly = true;
  // Whether a master bitmap exists is taken once, before any overlay value is read.
  bool hasMaster = manager.MasterBitmap && !manager.MasterBitmap->Empty();
  for (int s = 0; s < overlay.SectionCount(); ++s) {
    const std::string section(overlay.SectionName(s));
    // The overlay's GLOBALINFO section is not read, so its values never become masks.
    if (IsGlobalInfo(section)) continue;
    overlay.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      ReadOverlayMaskValue(manager, files, section, std::string(key), value, hasMaster);
    });
  }
  // JPEG values are read in a second pass, after every overlay mask.
  for (int s = 0; s < overlay.SectionCount(); ++s)
    overlay.ForEachValue(s, [&](std::string_view key, std::string_view value) {
      std::string name = JpegName(value);
      if (!name.empty()) ReadJpeg(manager, files, std::string(overlay.SectionName(s)), std::string(key), name, false);
    });
  AddOverlaySections(manager.GeneralData, overlayLines);
}

}  // namespace efir::skin
