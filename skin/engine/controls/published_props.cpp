/*
 * Looks up properties by name in one registry of descriptors, held in a function-static vector
 * filled with the built-in entries on first use. Find scans the registry from its newest entry
 * back and takes the first one whose name matches and whose Applies accepts the instance. Each
 * public routine goes through Find and then calls the matching member of the descriptor. Set
 * properties are read and changed through a text form built by SetText and parsed by SetBits.
 */
#include "skin/engine/controls/published_props.h"

#include <algorithm>

#include "framework/controls/controls.h"
#include "framework/controls/menus.h"
#include "framework/core/text_utils.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

std::vector<TPublishedProp> BuiltInProps() {
  std::vector<TPublishedProp> props = {
      OrdinalProp<TComponent>("Tag", [](TComponent& c) { return c.Tag(); },
                              [](TComponent& c, int64_t v) { c.SetTag(static_cast<intptr_t>(v)); }),
      OrdinalProp<TControl>("Left", [](TControl& c) { return c.Left(); },
                            [](TControl& c, int64_t v) { c.SetLeft(static_cast<int>(v)); }),
      OrdinalProp<TControl>("Top", [](TControl& c) { return c.Top(); },
                            [](TControl& c, int64_t v) { c.SetTop(static_cast<int>(v)); }),
      OrdinalProp<TControl>("Width", [](TControl& c) { return c.Width(); },
                            [](TControl& c, int64_t v) { c.SetWidth(static_cast<int>(v)); }),
      OrdinalProp<TControl>("Height", [](TControl& c) { return c.Height(); },
                            [](TControl& c, int64_t v) { c.SetHeight(static_cast<int>(v)); }),
      OrdinalProp<TControl>("Visible", [](TControl& c) { return c.Visible(); },
                            [](TControl& c, int64_t v) { c.SetVisible(v != 0); }),
      OrdinalProp<TControl>("Enabled", [](TControl& c) { return c.Enabled(); },
                            [](TControl& c, int64_t v) { c.SetEnabled(v != 0); }),
      OrdinalProp<TControl>("Color", [](TControl& c) { return c.Color(); },
                            [](TControl& c, int64_t v) { c.SetColor(static_cast<TColor>(v)); },
                            [](TControl& c) { return c.ColorWrites(); }),
      OrdinalProp<TWinControl>("TabStop", [](TWinControl& c) { return c.TabStop(); },
                               [](TWinControl& c, int64_t v) { c.SetTabStop(v != 0); }),
      OrdinalProp<TsSkinManager>("Active", [](TsSkinManager& m) { return m.Active(); },
                                 [](TsSkinManager& m, int64_t v) { m.SetActive(v != 0); }),
      OrdinalProp<TsSkinManager>("SkinnedPopups", [](TsSkinManager& m) { return m.SkinnedPopups(); },
                                 [](TsSkinManager& m, int64_t v) { m.SetSkinnedPopups(v != 0); }),
  };
  // Built as an ordinal and then turned into a set. Its three element names map to bits 0, 1 and
  // 2.
  TPublishedProp rules = OrdinalProp<TsSkinManager>(
      "SkinningRules", [](TsSkinManager& m) { return m.SkinningRules(); },
      [](TsSkinManager& m, int64_t v) { m.SetSkinningRules(static_cast<TacSkinningRules>(v)); });
  rules.Kind = TPropKind::Set;
  rules.ElementNames = {"srStdForms", "srStdDialogs", "srThirdParty"};
  props.push_back(std::move(rules));
  // Initialized in member order: Name, Kind, Applies, GetOrd, SetOrd, GetObject, ElementNames. The
  // unchecked cast in GetObject relies on Find having called Applies first.
  props.push_back({"PopupMenu", TPropKind::Object, [](TObject* o) { return dynamic_cast<TControl*>(o) != nullptr; },
                   nullptr, nullptr, [](TObject* o) -> TObject* { return dynamic_cast<TControl*>(o)->PopupMenu(); }, {}});
  return props;
}

std::vector<TPublishedProp>& PropRegistry() {
  // Built on the first call, so entries added with RegisterPublishedProp always come after the
  // built-ins.
  static std::vector<TPublishedProp> props = BuiltInProps();
  return props;
}

// The property of that name the instance's class publishes; the latest registered wins.
const TPublishedProp* Find(TObject* instance, std::string_view name) {
  if (!instance) return nullptr;
  std::vector<TPublishedProp>& props = PropRegistry();
  // Scanning backwards lets a later registration shadow an earlier one with the same name for the
  // instances it applies to; names are compared without regard to case.
  for (auto it = props.rbegin(); it != props.rend(); ++it)
    if (efir::SameText(it->Name, name) && it->Applies(instance)) return &*it;
  return nullptr;
}

// Bits 0b101 over srStdForms, srStdDialogs and srThirdParty give "srStdForms,srThirdParty". Bits
// past the last name are dropped.
std::string SetText(const TPublishedProp& prop, int64_t bits) {
  std::string text;
  for (size_t i = 0; i < prop.ElementNames.size(); ++i)
    if (bits >> i & 1) text += (text.empty() ? "" : ",") + prop.ElementNames[i];
  return text;
}

// Names not of the set are skipped, as are empty ones (the text may start with a comma).
int64_t SetBits(const TPublishedProp& prop, std::string_view text) {
  // ",srThirdParty" gives an empty first word, which is skipped, and then srThirdParty gives bit
  // 2, so the result is 4. Words are compared case-sensitively.
  int64_t bits = 0;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view word = text.substr(0, comma);
    auto it = std::find(prop.ElementNames.begin(), prop.ElementNames.end(), word);
    if (it != prop.ElementNames.end()) bits |= int64_t{1} << (it - prop.ElementNames.begin());
    // The last word has no comma after it, so the remaining text becomes empty and the loop ends.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return bits;
}

}  // namespace

void RegisterPublishedProp(TPublishedProp prop) { PropRegistry().push_back(std::move(prop)); }

bool HasPublishedProp(TObject* instance, std::string_view name) { return Find(instance, name) != nullptr; }

TObject* GetObjectPropByName(TObject* instance, std::string_view name) {
  const TPublishedProp* prop = Find(instance, name);
  return prop && prop->Kind == TPropKind::Object ? prop->GetObject(instance) : nullptr;
}

int64_t GetOrdPropByName(TObject* instance, std::string_view name) {
  const TPublishedProp* prop = Find(instance, name);
  // Also -1 for a property that has no ordinal getter, such as an object, string or event
  // property.
  return prop && prop->GetOrd ? prop->GetOrd(instance) : -1;
}

void SetOrdPropByName(TObject* instance, std::string_view name, int64_t value) {
  const TPublishedProp* prop = Find(instance, name);
  if (prop && prop->SetOrd) prop->SetOrd(instance, value);
}

std::optional<unsigned> PropWritesByName(TObject* instance, std::string_view name) {
  const TPublishedProp* prop = Find(instance, name);
  return prop && prop->GetWrites ? std::optional<unsigned>(prop->GetWrites(instance)) : std::nullopt;
}

bool SetPropHasValue(TObject* instance, std::string_view name, std::string_view element) {
  const TPublishedProp* prop = Find(instance, name);
  if (!prop || prop->Kind != TPropKind::Set) return false;
  auto it = std::find(prop->ElementNames.begin(), prop->ElementNames.end(), element);
  // Only elements in the first 32 bit positions can test true.
  return it != prop->ElementNames.end() && it - prop->ElementNames.begin() < 32 &&
         (prop->GetOrd(instance) >> (it - prop->ElementNames.begin()) & 1) != 0;
}

bool ChangeSetPropValue(TObject* instance, std::string_view name, std::string_view element, bool add) {
  const TPublishedProp* prop = Find(instance, name);
  if (!prop || prop->Kind != TPropKind::Set) return false;
  // With bits 7 the text is "srStdForms,srStdDialogs,srThirdParty". Removing srStdDialogs erases
  // ",srStdDialogs" and leaves "srStdForms,srThirdParty", which SetBits turns into 5.
  std::string text = SetText(*prop, prop->GetOrd(instance));
  std::string el(element);
  if (add) {
    if (text.find(el) != std::string::npos) return false;
    // Adding to an empty set yields a leading comma, which SetBits skips.
    text += "," + el;
  } else {
    size_t at;
    if ((at = text.find("," + el)) != std::string::npos)
      text.erase(at, el.size() + 1);
    else if ((at = text.find(el + ",")) != std::string::npos)
      text.erase(at, el.size() + 1);
    else if ((at = text.find(el)) != std::string::npos)
      text.erase(at, el.size());
    else
      return false;
  }
  prop->SetOrd(instance, SetBits(*prop, text));
  return false;
}

std::string GetStrPropByName(TObject* instance, std::string_view name) {
  const TPublishedProp* prop = Find(instance, name);
  return prop && prop->Kind == TPropKind::String && prop->GetStr ? prop->GetStr(instance) : std::string();
}

void* EventSlotByName(TObject* instance, std::string_view name, const std::type_info& type) {
  const TPublishedProp* prop = Find(instance, name);
  // The slot is returned only when the requested type_info equals the stored one, so the
  // static_cast in EventPropByName meets the slot's real type.
  return prop && prop->Kind == TPropKind::Method && prop->SlotType && *prop->SlotType == type ? prop->Slot(instance)
                                                                                                : nullptr;
}
