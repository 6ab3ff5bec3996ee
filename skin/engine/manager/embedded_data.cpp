/*
 * Looks up built-in files by exact name in the generated table and turns one into a stored skin.
 * NewManagerWithBuiltInSkin adds the skin to the manager's internal skins before naming it, so the
 * name already has a skin behind it when it is set.
 */
#include "skin/engine/manager/embedded_data.h"

#include "framework/core/exceptions.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/data/stored_skins.h"

namespace efir::skin {

std::optional<std::span<const unsigned char>> FindEmbeddedData(std::string_view name) {
  // Linear scan in which the first entry with a matching name wins, so a later entry with the same
  // name is never returned.
  for (const EmbeddedData& entry : EmbeddedDataTable())
    if (name == entry.Name) return std::span<const unsigned char>(entry.Bytes, entry.Size);
  return std::nullopt;
}

}  // namespace efir::skin

void AddEmbeddedSkin(TsStoredSkins& skins, const char* name) {
  auto bytes = efir::skin::FindEmbeddedData(name);
  if (!bytes) throw Exception(std::string("No skin is built in under the name ") + name);
  TsStoredSkin& skin = skins.Add();
  skin.Name = name;
  skin.Data.WriteBuffer(bytes->data(), bytes->size());
}

TsSkinManager* NewManagerWithBuiltInSkin(TComponent* owner, const char* name) {
  auto* manager = new TsSkinManager(owner);
  AddEmbeddedSkin(manager->InternalSkins(), name);
  manager->SetSkinName(name);
  return manager;
}
