// The skin manager that window layouts place: it finds the skin named by SkinName (a packed
// "asz" file or a skin folder in SkinDirectory, else a skin stored in the layout), reads it
// into the records every skinned control paints from, and keeps it until another is named.
// The first manager created is the default one, used by controls without a manager of
// their own.
//
//   sSkinManager1 = new TsSkinManager(this);          // in a layout
//   sSkinManager1->SetSkinDirectory("c:\\Skins");
//   sSkinManager1->SetSkinName("Night");              // reads it now (Active is on)
//   int i = ...; sSkinManager1->GeneralData[i].Color;
//
// A skin file that cannot be used (damaged, unreadable, or a text without sections)
// costs only itself: the manager reads its stored skin instead (none: the skin is not
// active) and SkinFileNotice hears once which file and why.
// A stored skin that fails to read raises; the exception reaches whoever set the property.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/core/component.h"
#include "framework/core/messages.h"
#include "framework/core/string_list.h"
#include "skin/engine/data/menu_support.h"
#include "skin/engine/data/skin_anim_effects.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_records.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/engine/data/stored_skins.h"

class Exception;
class TacSkinConvertor;
class TMenuItem;
struct TSkinSource;

// Which windows the window-skinning hook skins.
enum TacSkinningRule : uint8_t { srStdForms = 1, srStdDialogs = 2, srThirdParty = 4 };
using TacSkinningRules = uint8_t;  // an or-combination of TacSkinningRule
constexpr TacSkinningRules AllSkinningRules = srStdForms | srStdDialogs | srThirdParty;

// Asked by the skinned menus for the extra line of a popup whose first item is FirstItem.
using TacGetExtraLineData = std::function<void(TMenuItem* FirstItem, std::string& SkinSection, std::string& Caption,
                                               TBitmap*& Glyph, bool& LineVisible)>;

// Set while a manager reads its skin: fading controls and buttons skip their effects.
extern bool SkinLoading;
// The system reports the Windows NT platform (set by StartSkinEngine, skin_startup.h): the
// default manager hooks the application's window only there.
extern bool OSIsNT;

// Receives the skin file a manager passed over and why, once per file as it stands. By
// default it queues the application's notice (in Russian, naming the file and the
// reason) for when the program next serves its messages, so that the program starts first.
// Tests put their own receiver here.
extern std::function<void(const std::string& path, const Exception& failure)> SkinFileNotice;

// The loaded skin is the manager's TsSkinRecords (skin_records.h); the class names the
// window-skinning hook hands to adapters are its TsThirdPartyClasses (skin_third_party.h).
class TsSkinManager : public TComponent, public TsSkinRecords, public TsThirdPartyClasses {
 public:
  explicit TsSkinManager(TComponent* AOwner);
  ~TsSkinManager() override;

  // The first manager created and still alive (or made default since), or nullptr.
  static TsSkinManager* DefaultManager();
  bool IsDefault() const { return DefaultManager() == this; }
  // True, or anything while there is no default, makes this manager the default.
  void SetIsDefault(bool value);

  bool Active() const { return active_; }
  // On: loads SkinName. Off: removes the skin.
  void SetActive(bool value);
  const std::string& SkinName() const { return skinName_; }
  // While Active, reads the named skin at once (see the class comment for where from).
  void SetSkinName(const std::string& value);
  const std::string& SkinDirectory() const { return skinDirectory_; }
  // Takes effect with the next read.
  void SetSkinDirectory(const std::string& value);
  // SkinDirectory made absolute: ".\x" and names without a drive or "\\" lie in the
  // program's folder, "..\x" in the folder above it. No separator is added at the end.
  std::string ResolveSkinDirectory() const;

  int HueOffset() const { return hueOffset_; }
  void SetHueOffset(int value);
  int Saturation() const { return saturation_; }
  void SetSaturation(int value);
  // INI text added to every skin: its sections the skin lacks, its pictures and patterns.
  const TStringList& CommonSections() const { return commonSections_; }
  // Blanks are removed from every line but comments; the skin is read again.
  void SetCommonSections(const TStringList& lines);
  TsStoredSkins& InternalSkins() { return internalSkins_; }
  // Assigning another collection copies nothing.
  void SetInternalSkins(const TsStoredSkins&) {}

  // Glows and extended borders read true only while set and layered windows can be made.
  bool AllowGlowing() const;
  void SetAllowGlowing(bool value) { allowGlowing_ = value; }
  bool ExtendedBorders() const;
  // Reads the skin shown again, with its border pictures, then refreshes every window; while a
  // layout loads, only the border pictures of the skin read so far are prepared.
  void SetExtendedBorders(bool value);
  bool SkinnedPopups() const { return skinnedPopups_; }
  // Turned on for the default manager at run time: the skinned menus check their state again.
  void SetSkinnedPopups(bool value);
  TacSkinningRules SkinningRules() const { return skinningRules_; }
  void SetSkinningRules(TacSkinningRules value) { skinningRules_ = value; }
  TacMenuSupport MenuSupport;
  TacGetExtraLineData OnGetMenuExtraLineData;

  // The loaded skin's version, as "7.2", or "N/A" while no skin is active.
  std::string SkinInfo() const;
  static std::string Version() { return "6.48"; }

  // Names this manager can load: stored skins, then (skinType 0 or 2) skin folders and
  // (1 or 2) "asz" files of the skin directory, sorted blind to case. `firstName` gets the
  // first name found in that order.
  void ListSkinNames(TStringList& list, int skinType, std::string& firstName) const;

  TNotifyEvent OnBeforeChange;
  TNotifyEvent OnAfterChange;

  TacAnimEffects AnimEffects;
  // The window the mouse is over, as told by SetHotWindow (skin_broadcast.h); nullptr: none.
  HWND HotWindow = nullptr;
  // The window-skinning hook is set by this manager (skin_broadcast.h).
  bool HookInstalled = false;
  // The skin being read comes from a packed container.
  bool SkinIsPacked = false;
  // The extended border's pictures for an active and an inactive form, and how far it
  // reaches past the form on each side (PrepareExtendedBorders below).
  std::unique_ptr<TBitmap> ShadowActive, ShadowInactive;
  RECT ExtBorderMargins{};

  // Being read from a layout: announcements wait for Loaded.
  bool Loading() const { return (ComponentState() & csLoading) != 0; }

 protected:
  void Loaded() override;

 private:
  // How a skin that was read is announced: as a new skin, or as a refresh of the one shown.
  enum class SkinNews { NewSkin, Refresh };
  // The one way a skin is loaded: reads and indexes it (LoadSkin), then tells the windows. A
  // skin that is not there is removed from them; one read while a layout loads waits for
  // Loaded. SkinLoading is set for the read, and for a new skin's announcement too.
  void LoadAndPublish(SkinNews news);
  // Reads SkinName from its source into the records, turning Active off when there is none,
  // then indexes them and prepares their extended border.
  void LoadSkin();
  // One attempt of LoadSkin: with `files` off, the stored skins only. `skinFile` names the
  // skin file being read, if any, when it raises.
  void LoadSkinFrom(bool files, std::string& skinFile);
  // Finds SkinName: (with `files`) a packed file or a skin folder, else a stored skin. Fills
  // `source`, or names the older stored skin to read from its lists; false when there is no
  // skin at all.
  bool OpenSkin(TSkinSource& source, std::unique_ptr<TacSkinConvertor>& packed, const TsStoredSkin*& olderStored,
                bool files, std::string& skinFile);
  // The stored skin named SkinName, else the first one (SkinName then becomes its name).
  TsStoredSkin* StoredSkin();
  // Reads the skin again for a setting that changes how it is read.
  void ReloadSkin();
  void BroadcastNewSkin();
  void BroadcastSkinRemoved();
  // The default manager's hook on the application's window, at run time on Windows NT.
  void HookMainWindow();
  void UnhookMainWindow();

  bool active_ = true;
  std::string skinName_;
  std::string skinDirectory_ = "c:\\Skins";
  int hueOffset_ = 0;
  int saturation_ = 0;
  TStringList commonSections_;
  TsStoredSkins internalSkins_;
  bool allowGlowing_ = true;
  bool extendedBorders_ = false;
  bool skinnedPopups_ = true;
  TacSkinningRules skinningRules_ = AllSkinningRules;
  int mainWindowHook_ = 0;
};

// With the skin active and ExtendedBorders on: ShadowActive, ShadowInactive and the margins
// become the skin's extended border (MakeExtendedBorderPictures, extended_borders.h; the
// margins stay when it has none). Otherwise the margins become 0 and the pictures stay.
void PrepareExtendedBorders(TsSkinManager& manager);
void PrepareExtendedBorders(TsSkinManager& manager, bool composition);

// The manager to paint with: the given one, else the default one (nullptr when none exists).
inline TsSkinManager* ManagerOrDefault(TsSkinManager* manager) {
  return manager ? manager : TsSkinManager::DefaultManager();
}
