/*
 * Implements TsCommonData along with helpers that name an object by its demangled class and map
 * control kinds to default sections. Naming a manager or a section runs UpdateSkinIndexes, which
 * finds the section, border and texture indexes and recomputes the cache mode. The owner is then
 * told with SKC_REFRESH or SKC_REMOVESKIN. Updating is shared along the parent chain: a control
 * with a reusable cache waits while its parent answers SKC_ISUPDATING with 1. StartUpdate and
 * FinishUpdate tell the owner, or a provider's form, when the updating state changes.
 */
#include "skin/engine/manager/common_data.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/core/text_utils.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_change.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

using efir::Destroying;
using efir::Loading;

bool IsEditOwner(TControl* owner) {
  return dynamic_cast<TEdit*>(owner) != nullptr || dynamic_cast<TComboBox*>(owner) != nullptr;
}

// True when the border picture's frame is thicker than `limit` across or down.
bool ThickBorder(const TsSkinManager* manager, int maskIndex, int limit) {
  if (!MaskIndexValid(manager, maskIndex)) return false;
  const TsMaskData& m = manager->Masks[static_cast<size_t>(maskIndex)];
  // For example, borders of 16 left and 16 right sum to 32, which is over a limit of 30, so the
  // border counts as thick.
  return m.WL + m.WR > limit || m.WT + m.WB > limit;
}

}  // namespace

// The C++ class name of the object, as a section name would spell it ("TPanel").
std::string ClassName(const TObject* object) {
  if (!object) return {};
  int status = 0;
  // The demangled buffer is allocated with malloc and freed below; when demangling fails, the
  // mangled name is used.
  char* name = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : typeid(*object).name();
  std::free(name);
  size_t scope = result.rfind("::");
  // Strips any scope, so "efir::TPanel" gives "TPanel".
  return scope == std::string::npos ? result : result.substr(scope + 2);
}

bool IsFormProvider(const TObject* object) { return ClassName(object) == "TsSkinProvider"; }

TForm* FormOfProvider(TObject* object) {
  if (!IsFormProvider(object)) return nullptr;
  // Walks the owner chain up to the first form.
  for (auto* c = dynamic_cast<TComponent*>(object); c; c = c->Owner())
    if (auto* form = dynamic_cast<TForm*>(c)) return form;
  return nullptr;
}

const char* DefaultSectionOfKind(int kind) {
  static const struct {
    TsKindSet Kinds;
    const char* Section;
  } table[] = {
      {{{2, 8}, {10, 10}, {41, 41}, {76, 76}, {78, 78}, {83, 84}, {96, 97}, {131, 131}, {140, 140}, {227, 227}}, "EDIT"},
      {{{11, 18}, {81, 82}}, "COMBOBOX"},
      {{{19, 19}}, "BAR"},
      {{{20, 20}}, "BARTITLE"},
      {{{32, 32}, {152, 152}}, "CHECKBOX"},
      {{{33, 33}}, "RADIOBUTTON"},
      {{{51, 51}, {59, 59}, {68, 68}, {73, 73}}, "PANEL"},
      {{{52, 52}, {58, 58}}, "PANEL_LOW"},
      {{{53, 54}, {60, 60}}, "TOOLBAR"},
      {{{56, 56}}, "DRAGBAR"},
      {{{57, 57}}, "TABSHEET"},
      {{{74, 74}, {226, 226}}, "GROUPBOX"},
      {{{75, 75}}, "SPLITTER"},
      {{{92, 92}, {95, 95}}, "SPEEDBUTTON"},
      {{{93, 94}}, "BUTTON"},
      {{{98, 98}}, "TOOLBUTTON"},
      {{{141, 141}, {143, 143}}, "PAGECONTROL"},
      {{{151, 151}}, "STATUSBAR"},
      {{{161, 161}}, "GAUGE"},
      {{{165, 165}}, "TRACKBAR"},
  };
  // The first row that holds the kind wins. For example, kind 93 gives "BUTTON"; kind 9 gives
  // nullptr, so the class name is used instead.
  for (const auto& row : table)
    if (row.Kinds.Has(kind)) return row.Section;
  return nullptr;
}

TsCommonData::TsCommonData(TObject* owner, bool createCacheBitmap)
    : OwnerControl(dynamic_cast<TControl*>(owner)), OwnerObject(owner) {
  if (createCacheBitmap) CacheBitmap = std::make_unique<TBitmap>(0, 0, pf24bit);
}

TsCommonData::~TsCommonData() { ReleaseOwnGlow(); }

TsSkinManager* TsCommonData::SkinManager() const {
  return OwnSkinManager ? OwnSkinManager : TsSkinManager::DefaultManager();
}

void TsCommonData::SetSkinManager(TsSkinManager* value) {
  if (value == OwnSkinManager) return;
  // Storing nullptr for the default manager means SkinManager() follows whichever manager is the
  // default later.
  OwnSkinManager = value == TsSkinManager::DefaultManager() ? nullptr : value;
  // While the owner loads, only the manager is recorded; ApplySkinColors resolves the indexes
  // afterwards.
  if (Loading(OwnerControl)) return;
  if (value && !value->GeneralData.empty())
    UpdateSkinIndexes(*this);
  else
    SectionIndex = -1;
  TellOwnerOfSection(value);
}

void TsCommonData::SetSkinSection(const std::string& value) {
  if (value == skinSection_) return;
  // For example, "button" is stored as "BUTTON" and an empty name as "UNKNOWN".
  skinSection_ = value.empty() ? "UNKNOWN" : efir::AnsiUpperCase(value);
  TsSkinManager* manager = SkinManager();
  if (!manager || manager->GeneralData.empty())
    SectionIndex = -1;
  else
    UpdateSkinIndexes(*this);
  if (!OwnerControl && OnSectionChanged) OnSectionChanged();
  TellOwnerOfSection(manager);
}

void TsCommonData::TellOwnerOfSection(TsSkinManager* manager) {
  // Only a settled owner that already has a parent gets the command.
  if (!OwnerSettled() || !OwnerControl->Parent()) return;
  bool skinned = manager && !manager->GeneralData.empty() && SectionIndexValid(manager, SectionIndex);
  OwnerControl->Perform(SM_ALPHACMD, MakeSkinWParam(skinned ? SKC_REFRESH : SKC_REMOVESKIN),
                        reinterpret_cast<LPARAM>(manager));
}

void TsCommonData::SetCustomColor(bool value) {
  if (value == customColor_) return;
  customColor_ = value;
  // Only edit and combo box owners take the section's colours here.
  if (SkinActiveFor(this, false) && IsEditOwner(OwnerControl) && !Loading(OwnerControl)) {
    ApplySectionColors();
    InvalidateOwner();
  }
}

void TsCommonData::SetCustomFont(bool value) {
  if (value == customFont_) return;
  customFont_ = value;
  InvalidateOwner();
}

void TsCommonData::ApplySectionColors() {
  const TsGeneralData* s = Section();
  if (!s || !OwnerControl) return;
  if (!customColor_ && OwnerControl->Color() != s->Color) OwnerControl->SetColor(s->Color);
  if (!customFont_ && OwnerControl->Font().Color() != s->FontColor[0]) OwnerControl->Font().SetColor(s->FontColor[0]);
}

void TsCommonData::ResolveSkinSection() {
  // A named section only has its indexes found again. Otherwise the kind's default section, or
  // else the class name, is set through SetSkinSection.
  if (!skinSection_.empty()) return UpdateSkinIndexes(*this);
  const char* section = DefaultSectionOfKind(ControlKind);
  SetSkinSection(section ? section : ClassName(OwnerObject));
}

void TsCommonData::ApplySkinColors() {
  ResolveSkinSection();
  if (!SkinActiveFor(this, false)) return;
  if (!OwnerControl || !OwnerControl->Parent() || Loading(OwnerControl)) return;
  if (OwnerControl->IsWindowed()) NotifyParentFormOfChange(OwnerControl);
  if (IsEditOwner(OwnerControl) || ControlKind == 97) ApplySectionColors();
}

const TsGeneralData* TsCommonData::Section() const {
  TsSkinManager* manager = SkinManager();
  return SectionIndexValid(manager, SectionIndex) ? &manager->GeneralData[static_cast<size_t>(SectionIndex)] : nullptr;
}

bool TsCommonData::NeedsOwnCache() {
  const TsGeneralData* s = Section();
  if (!s) return false;
  // A border wider than 30 pixels across or down always needs its own cache.
  if (ThickBorder(SkinManager(), s->BorderIndex, 30)) return true;
  if (s->Transparency == 100) {
    if (!OwnerControl || !OwnerControl->Parent()) return true;
    // A fully transparent section needs no cache of its own when the parent's
    // SKC_CHILDTRANSPARENCY answer has bit 0 set.
    return (SendSkinCommandToControl(OwnerControl->Parent(), SKC_CHILDTRANSPARENCY, 0) & 1) == 0;
  }
  if (s->Transparency != 0) return true;
  return s->ImagePercent != 0 || s->GradientPercent != 0;
}

void TsCommonData::UpdateCacheMode(bool notifyChildren) {
  // Bit 0 is cleared first and set again only for a panel, a form or a form's provider that needs
  // no cache of its own.
  SkinState &= static_cast<uint16_t>(~1u);
  // Plain containers paint their colour straight away; a form's provider is one too.
  const bool container = OwnerControl ? dynamic_cast<TPanel*>(OwnerControl) || dynamic_cast<TForm*>(OwnerControl)
                                      : IsFormProvider(OwnerObject);
  if (container && !NeedsOwnCache()) SkinState |= 1;
  if (notifyChildren && OwnerControl && OwnerControl->IsWindowed())
    ForEachControlLeft(static_cast<TWinControl*>(OwnerControl),
                       [](TControl* child) { SendSkinCommandToControl(child, SKC_CHILDTRANSPARENCY, 1); });
}

// While a skin change animates, every image is wanted as it stands.
bool TsCommonData::CacheReusable() { return SkinChangeAnimating || (SkinState & 1) == 0 || HotState(); }

bool TsCommonData::IsUpdating() {
  if (!SkinManager()) return false;
  // When the cache is not reusable, only the owner's own flag counts. Otherwise an owner with no
  // parent waits, and one with a parent follows its parent's SKC_ISUPDATING answer.
  if (!CacheReusable()) return Updating;
  if (!OwnerControl || Destroying(OwnerControl)) return Updating;
  if (Updating) return true;
  if (!OwnerControl->Parent()) return true;
  return AskControlSkinCommand(OwnerControl->Parent(), SKC_ISUPDATING) == 1;
}

bool TsCommonData::ParentUpdateEnded() {
  if (!Updating) return false;
  // Updating is cleared before asking, so that IsUpdating reports only whether the parent still
  // updates.
  Updating = false;
  Updating = IsUpdating();
  return !Updating;
}

namespace {

void TellOwner(TsCommonData& data, WORD subCommand) {
  if (data.OwnerControl) {
    data.OwnerControl->Perform(SM_ALPHACMD, MakeSkinWParam(subCommand), 0);
  } else if (TForm* form = FormOfProvider(data.OwnerObject)) {
    // A provider's form is told only once its handle exists.
    if (form->HandleAllocated()) SendMessageW(form->Handle(), SM_ALPHACMD, MakeSkinWParam(subCommand), 0);
  }
}

}  // namespace

void TsCommonData::StartUpdate() {
  Updating = true;
  TellOwner(*this, SKC_UPDATESTARTED);
}

void TsCommonData::FinishUpdate() {
  Updating = false;
  TellOwner(*this, SKC_UPDATEFINISHED);
}

bool TsCommonData::HotState() {
  if (!OwnerControl || Destroying(OwnerControl) || !OwnerControl->Enabled()) return false;
  if (HasFocus || (OwnerControl->IsWindowed() && static_cast<TWinControl*>(OwnerControl)->Focused())) return true;
  // Focus always makes an enabled owner hot, while hovering does so only for kinds outside
  // NoHoverKinds.
  return MouseOver && !NoHoverKinds.Has(ControlKind);
}

void TsCommonData::InvalidateOwner() {
  if (!OwnerSettled()) return;
  // BackgroundChanged is set even when the owner does not accept skinning and so is not
  // invalidated.
  BackgroundChanged = true;
  if (ControlAcceptsSkinning(OwnerControl)) OwnerControl->Invalidate();
}

void TsCommonData::SizeCacheBitmap() {
  if (!CacheBitmap) CacheBitmap = std::make_unique<TBitmap>(0, 0, pf24bit);
  // Only pfDevice is turned into 24 bits here; any other format stays as it is, unlike in
  // SizeCacheBitmap24.
  if (CacheBitmap->PixelFormat() == pfDevice) CacheBitmap->SetPixelFormat(pf24bit);
  if (!OwnerControl) return;
  if (CacheBitmap->Width() != OwnerControl->Width() || CacheBitmap->Height() != OwnerControl->Height())
    CacheBitmap->SetSize(OwnerControl->Width(), OwnerControl->Height());
}

void TsCommonData::SizeCacheBitmap24() {
  if (CacheBitmap && CacheBitmap->PixelFormat() != pf24bit) CacheBitmap->SetPixelFormat(pf24bit);
  SizeCacheBitmap();
}

bool TsCommonData::SectionIsTransparent() const {
  const TsGeneralData* s = Section();
  return s && s->Transparency > 0;
}

int TsCommonData::MaxBorderWidth() const {
  TsSkinManager* manager = SkinManager();
  if (!MaskIndexValid(manager, BorderMaskIndex)) return 0;
  const TsMaskData& m = manager->Masks[static_cast<size_t>(BorderMaskIndex)];
  // Bit 2 of StretchMode makes the width count as 0.
  if (m.StretchMode & 2) return 0;
  return std::max({m.WL, m.WT, m.WR, m.WB});
}

bool TsCommonData::OwnerSettled() const {
  return OwnerControl && !Loading(OwnerControl) && !Destroying(OwnerControl);
}

void UpdateSkinIndexes(TsCommonData& SkinData) {
  SkinData.BackgroundChanged = true;
  TsSkinManager* manager = SkinData.SkinManager();
  SkinData.SectionIndex = SectionIndexByName(manager, SkinData.SkinSection());
  // SkinState is zeroed, and the UpdateCacheMode call below sets bit 0 again without telling the
  // children.
  SkinData.SkinState = 0;
  if (const TsGeneralData* s = SkinData.Section()) {
    SkinData.BorderMaskIndex = s->BorderIndex;
    SkinData.TextureMaskIndex = TextureIndex(manager, SkinData.SectionIndex, SkinData.SkinSection(), "PATTERN");
    SkinData.HotTextureMaskIndex = TextureIndex(manager, SkinData.SectionIndex, SkinData.SkinSection(), "HOTPATTERN");
    SkinData.UpdateCacheMode(false);
  } else {
    // Without a section, all three mask indexes go back to -1.
    SkinData.BorderMaskIndex = SkinData.TextureMaskIndex = SkinData.HotTextureMaskIndex = -1;
  }
}

bool SkinActiveFor(const TsCommonData* SkinData, bool checkActive) {
  if (!SkinData || SkinData->SectionIndex < 0) return false;
  TsSkinManager* manager = SkinData->SkinManager();
  if (!manager || Destroying(manager)) return false;
  // The owner counts as going when it is a component that is being destroyed.
  if (Destroying(dynamic_cast<const TComponent*>(SkinData->OwnerObject))) return false;
  if (checkActive && !manager->LoadedSkin.Active) return false;
  return SectionIndexValid(manager, SkinData->SectionIndex);
}
