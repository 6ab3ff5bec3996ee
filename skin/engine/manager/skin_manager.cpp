#include "skin/engine/manager/skin_manager.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <tuple>

#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/picture_names.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_reader.h"
#include "skin/engine/manager/skin_recolour.h"

bool SkinLoading = false;
bool OSIsNT = false;

std::function<void(const std::string& path, const Exception& failure)> SkinFileNotice =
    [](const std::string& path, const Exception& failure) {
      std::string reason = "файл повреждён или не является скином";
      if (auto* io = dynamic_cast<const EInOutError*>(&failure); io && io->ErrorCode() != 0)
        reason = efir::SystemErrorMessage(static_cast<unsigned long>(io->ErrorCode()));
      while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
      // Worded as every refusal the programs go on from (FailureText): what was not done, from
      // which file, what shows instead, then why.
      const std::string text =
          "Не удалось загрузить скин из файла " + path + ", окна показаны со встроенным скином: " + reason + ".";
      Application.QueueNotice(text);
    };

namespace {

TsSkinManager* defaultManager = nullptr;

std::string WithBackslash(std::string path) {
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path;
}

bool StartsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Reads the container's text into the source, which then holds the only copy of it.
void ReadOptionsText(TSkinSource& source, TacSkinConvertor& packed) {
  if (!packed.OptionsData) throw Exception("Packed skin has no Options.dat");
  efir::skin::ReadSkinText(source, std::move(packed.OptionsData));
}

// A skin file's text without a single section is no skin (random bytes, an empty text):
// reading it would leave every control grey.
void CheckSkinText(const TMemIniFile& ini) {
  if (ini.SectionCount() == 0) throw Exception("The skin's text has no sections");
}

// Passes the failure to SkinFileNotice once per file as it now stands: the several managers
// of a program that name one file make one notice, and a file changed since is told again.
void ReportUnusableSkinFile(const std::string& path, const Exception& failure) {
  static std::set<std::tuple<std::string, uint64_t, uint64_t>> reported;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExW(efir::text::fromAnsi(path).c_str(), GetFileExInfoStandard, &data);
  const uint64_t size = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
  const uint64_t time = uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
  if (reported.emplace(path, size, time).second && SkinFileNotice) SkinFileNotice(path, failure);
}

// Keeps SkinLoading set for one read, also when the read fails.
class LoadingScope {
 public:
  LoadingScope() { SkinLoading = true; }
  ~LoadingScope() { End(); }
  void End() { SkinLoading = false; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
};

}  // namespace

TsSkinManager::TsSkinManager(TComponent* AOwner) : TComponent(AOwner) {
  if (!defaultManager) {
    defaultManager = this;
    HookMainWindow();
  }
  UpdateThirdLists(*this, false);
}

TsSkinManager::~TsSkinManager() {
  // Marked as going first, so that every control that names this manager drops it.
  TComponent::BeforeDestruction();
  active_ = false;
  BroadcastSkinRemoved();
  extendedBorders_ = false;
  UnhookMainWindow();
  StoreThirdLists(*this);
  if (defaultManager == this) defaultManager = nullptr;
}

TsSkinManager* TsSkinManager::DefaultManager() { return defaultManager; }

TsSkinRecords* DefaultSkinRecords() { return defaultManager; }

void TsSkinManager::SetIsDefault(bool value) {
  if (!value && defaultManager) return;
  if (defaultManager && defaultManager != this) defaultManager->UnhookMainWindow();
  defaultManager = this;
  HookMainWindow();
  if (active_)
    BroadcastNewSkin();
  else
    BroadcastSkinRemoved();
}

void TsSkinManager::HookMainWindow() {
  if (mainWindowHook_ || !OSIsNT) return;
  mainWindowHook_ = Application.HookMainWindow([this](TMessage& message) { return MainWindowHook(*this, message); });
}

void TsSkinManager::UnhookMainWindow() {
  if (mainWindowHook_) Application.UnhookMainWindow(mainWindowHook_);
  mainWindowHook_ = 0;
}

bool TsSkinManager::AllowGlowing() const { return allowGlowing_ && LayeredWindowsAvailable(); }

bool TsSkinManager::ExtendedBorders() const { return extendedBorders_ && LayeredWindowsAvailable(); }

void TsSkinManager::SetExtendedBorders(bool value) {
  if (value == extendedBorders_) return;
  extendedBorders_ = value;
  if (LoadedSkin.Active)
    LoadAndPublish(SkinNews::Refresh);
  else if (Loading())
    PrepareExtendedBorders(*this);  // the skin read so far is shown at Loaded, with this border
}

void TsSkinManager::SetSkinnedPopups(bool value) {
  if (value == skinnedPopups_) return;
  skinnedPopups_ = value;
  if (value && IsDefault() && !Loading() && WindowSkinning()) WindowSkinning()->UpdateMenusActive();
}

void TsSkinManager::Loaded() {
  TComponent::Loaded();
  if (skinDirectory_.empty()) skinDirectory_ = "c:\\Skins";
  if (MenuSupport.IcoLineSkin.empty()) MenuSupport.IcoLineSkin = "ICOLINE";
  UpdateThirdLists(*this, false);
  if (active_ && !skinName_.empty()) ::BroadcastNewSkin(*this, false);
}

void TsSkinManager::SetActive(bool value) {
  if (value == active_) return;
  active_ = value;
  if (value) {
    SetSkinName(skinName_);
    return;
  }
  // The window under the mouse hears it left while the skin still draws it: once the skin is
  // off it follows the mouse no more, and would come back lit with the skin.
  SetHotWindow(*this, nullptr);
  if (!Loading()) BroadcastSkinRemoved();
  PrepareExtendedBorders(*this);
}

void TsSkinManager::SetSkinName(const std::string& value) {
  skinName_ = value;
  if (!active_) return;
  if (OnBeforeChange) OnBeforeChange(this);
  LoadAndPublish(SkinNews::NewSkin);
  if (OnAfterChange) OnAfterChange(this);
}

void TsSkinManager::SetSkinDirectory(const std::string& value) {
  if (value == skinDirectory_) return;
  skinDirectory_ = value;
  LoadedSkin.SkinPath = ResolveSkinDirectory();
}

void TsSkinManager::SetHueOffset(int value) {
  if (value == hueOffset_) return;
  hueOffset_ = value;
  ReloadSkin();
}

void TsSkinManager::SetSaturation(int value) {
  if (value == saturation_) return;
  saturation_ = value;
  ReloadSkin();
}

void TsSkinManager::SetCommonSections(const TStringList& lines) {
  commonSections_.Clear();
  for (int i = 0; i < lines.Count(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line[0] != ';') line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
    commonSections_.Add(line);
  }
  SetSkinName(skinName_);
}

void TsSkinManager::ReloadSkin() {
  if (!active_ || skinName_.empty()) return;
  LoadAndPublish(SkinNews::Refresh);
}

void TsSkinManager::LoadAndPublish(SkinNews news) {
  LoadingScope loading;
  if (news == SkinNews::NewSkin) LoadedSkin.Active = false;
  LoadSkin();
  // A refresh shows the skin already read: fading controls play their effects in it again.
  if (news == SkinNews::Refresh) loading.End();
  if (!active_)
    BroadcastSkinRemoved();
  else if (Loading())
    return;  // Loaded announces it
  else if (news == SkinNews::NewSkin)
    BroadcastNewSkin();
  else
    ::BroadcastRefresh(*this);
}

void TsSkinManager::LoadSkin() {
  std::string skinFile;
  try {
    LoadSkinFrom(true, skinFile);
  } catch (const std::exception& e) {
    // A skin file that cannot be used costs only that skin: the stored one takes its place.
    // Memory it asked for and could not have (std::bad_alloc) is the file's failure too.
    if (skinFile.empty()) throw;
    const auto* own = dynamic_cast<const Exception*>(&e);
    ReportUnusableSkinFile(skinFile, own ? *own : Exception(e.what()));
    LoadSkinFrom(false, skinFile);
  }
  // Once, whichever source was read: the broadcasts send the records as they are.
  CacheFixedIndexes(*this);
  PrepareExtendedBorders(*this);
}

void TsSkinManager::LoadSkinFrom(bool files, std::string& skinFile) {
  TSkinSource source;
  std::unique_ptr<TacSkinConvertor> packed;
  const TsStoredSkin* olderStored = nullptr;
  bool found = OpenSkin(source, packed, olderStored, files, skinFile);
  SkinIsPacked = packed != nullptr;
  if (!found) {
    active_ = false;
    return;
  }
  if (olderStored) {
    efir::skin::ReadStoredSkin(*this, *olderStored);
  } else {
    efir::skin::JudgeSkinPictures(source);
    efir::skin::ReadSkinMasks(*this, source);
    efir::skin::ReadSkinPatterns(*this, source);
    efir::skin::ReadGlobalInfo(LoadedSkin, source);
    efir::skin::ReadSkinSections(GeneralData, source.Ini);
  }
  if (commonSections_.Count() > 0) {
    efir::skin::ReadCommonSections(*this, commonSections_, LoadedSkin.SkinPath);
  }
  // The records hold what they use: the container and the reader's pictures go before the
  // pictures are recoloured, so that a copy of a shared picture is not made beside them.
  source.Decoded = {};
  packed.reset();
  CacheSectionBorderIndexes(*this);
  ChangeSkinHue(*this, hueOffset_);
  ChangeSkinSaturation(*this, saturation_);
}

bool TsSkinManager::OpenSkin(TSkinSource& source, std::unique_ptr<TacSkinConvertor>& packed,
                             const TsStoredSkin*& olderStored, bool files, std::string& skinFile) {
  std::string directory = WithBackslash(ResolveSkinDirectory());
  std::string packedPath = directory + skinName_ + ".asz";
  std::string folder = directory + skinName_ + "\\";
  // A name that can name no entry of the skins' folder (CON, "..\X", "C:\X") asks the disk
  // nothing: the stored skin is taken.
  files = files && efir::skin::NamesFolderEntry(skinName_);
  // A skin's file past the longest path the system opens for a program is none, as a picture's
  // is: a folder too deep is absent, not a text whose pictures are all missing.
  if (files && efir::skin::OpensForProgram(packedPath) && efir::FileExists(packedPath)) {
    skinFile = packedPath;
    OpenPackedSkinFile(packedPath, packed, true);
    ReadOptionsText(source, *packed);
    CheckSkinText(source.Ini);
    LoadedSkin.SkinPath = directory;
  } else if (files && efir::skin::OpensForProgram(folder + "Options.dat") && efir::FileExists(folder + "Options.dat")) {
    skinFile = folder + "Options.dat";
    auto text = std::make_unique<TMemoryStream>();
    text->LoadFromFile(skinFile, MaxSkinTextSize);
    efir::skin::ReadSkinText(source, std::move(text));
    CheckSkinText(source.Ini);
    LoadedSkin.SkinPath = folder;
  } else {
    LoadedSkin.SkinPath.clear();
    TsStoredSkin* stored = StoredSkin();
    if (!stored) return false;
    if (stored->Data.Size() == 0) {
      olderStored = stored;
    } else {
      // The stored stream is only lent: the convertor never frees it.
      packed = std::make_unique<TacSkinConvertor>();
      packed->PackedData = &stored->Data;
      packed->ReadPackedSkin();
      packed->PackedData = nullptr;
      ReadOptionsText(source, *packed);
    }
  }
  source.Packed = packed.get();
  source.SkinPath = LoadedSkin.SkinPath;
  return true;
}

TsStoredSkin* TsSkinManager::StoredSkin() {
  int index = internalSkins_.IndexOf(skinName_);
  if (index < 0) {
    if (internalSkins_.Count() == 0) return nullptr;
    index = 0;
    skinName_ = internalSkins_.Items(0).Name;
  }
  return &internalSkins_.Items(index);
}

void PrepareExtendedBorders(TsSkinManager& manager) { PrepareExtendedBorders(manager, DwmCompositionEnabled()); }

void PrepareExtendedBorders(TsSkinManager& manager, bool composition) {
  if (!manager.Active() || !manager.ExtendedBorders()) {
    manager.ExtBorderMargins = {};
    return;
  }
  TsExtendedBorderPictures made = MakeExtendedBorderPictures(manager, composition);
  manager.ShadowActive = std::move(made.Active);
  manager.ShadowInactive = std::move(made.Inactive);
  if (made.Margins) manager.ExtBorderMargins = *made.Margins;
}

void TsSkinManager::BroadcastNewSkin() { ::BroadcastNewSkin(*this, true); }

void TsSkinManager::BroadcastSkinRemoved() { ::BroadcastSkinRemoved(*this); }

std::string TsSkinManager::ResolveSkinDirectory() const {
  const std::string& d = skinDirectory_;
  std::string program = efir::ProgramFolder();
  if (StartsWith(d, "..")) {
    std::string up = program.substr(0, program.size() - 1);
    while (!up.empty() && up.back() != '\\' && up.back() != '/') up.pop_back();
    return up + (d.size() > 3 ? d.substr(3) : std::string());
  }
  if (StartsWith(d, ".\\") || StartsWith(d, "./")) return program + d.substr(2);
  if (d.find(':') == std::string::npos && d.find("\\\\") == std::string::npos) return program + d;
  return d;
}

std::string TsSkinManager::SkinInfo() const {
  if (!LoadedSkin.Active) return "N/A";
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, LoadedSkin.Version);
  return ec == std::errc() ? std::string(text, end) : "N/A";
}

void TsSkinManager::ListSkinNames(TStringList& list, int skinType, std::string& firstName) const {
  firstName.clear();
  list.Clear();
  TStringList names;
  for (int i = 0; i < internalSkins_.Count(); ++i) names.Add(internalSkins_.Items(i).Name);
  std::string directory = ResolveSkinDirectory();
  if (efir::DirectoryExists(directory)) {
    directory = WithBackslash(directory);
    for (const TSearchRec& entry : efir::FindFiles(directory + "*.*")) {
      if (entry.Name.empty() || entry.Name[0] == '.') continue;
      // Only a name that opens what was listed is offered (no device such as CON).
      if (entry.Attr & FILE_ATTRIBUTE_DIRECTORY) {
        const std::string text = directory + entry.Name + "\\Options.dat";
        if ((skinType == 0 || skinType == 2) && efir::skin::NamesFolderEntry(entry.Name) &&
            efir::skin::OpensForProgram(text) && efir::FileExists(text))
          names.Add(entry.Name);
      } else if ((skinType == 1 || skinType == 2) && efir::ExtractFileExt(entry.Name) == ".asz") {
        const std::string name = entry.Name.substr(0, entry.Name.find('.'));
        if (efir::skin::NamesFolderEntry(name) && efir::skin::OpensForProgram(directory + name + ".asz")) names.Add(name);
      }
    }
  }
  if (names.Count() > 0) firstName = names[0];
  names.Sort();
  for (int i = 0; i < names.Count(); ++i) list.Add(names[i]);
}
