/*
 * Holds one text per third-party class list, each starting at its default: "TButton" for
 * ThirdButtons and a single space for the others. The texts are copied into the manager's string
 * lists and read back from them.
 */
#include "skin/engine/manager/skin_third_party.h"

namespace {
bool InRange(int index) { return index >= 0 && index < ThirdPartyCount; }
}  // namespace

ThirdPartyList::ThirdPartyList() {
  for (int i = 0; i < ThirdPartyCount; ++i) texts_[static_cast<size_t>(i)] = DefaultOf(i);
}

// An index outside 0 to ThirdPartyCount-1 reads as an empty string, and SetThird ignores it.
std::string ThirdPartyList::Third(int index) const {
  return InRange(index) ? texts_[static_cast<size_t>(index)] : std::string();
}

void ThirdPartyList::SetThird(int index, const std::string& value) {
  if (InRange(index)) texts_[static_cast<size_t>(index)] = value;
}

std::string ThirdPartyList::DefaultOf(int index) { return index == ThirdButtons ? "TButton" : " "; }

void UpdateThirdLists(TsThirdPartyClasses& manager, bool reset) {
  for (int i = 0; i < ThirdPartyCount; ++i) {
    // Reset restores every default, and an empty text is also replaced by its default before the
    // list takes the text.
    if (reset || manager.ThirdParty.Third(i).empty()) manager.ThirdParty.SetThird(i, ThirdPartyList::DefaultOf(i));
    manager.ThirdLists[static_cast<size_t>(i)].SetText(manager.ThirdParty.Third(i));
  }
}

void StoreThirdLists(TsThirdPartyClasses& manager) {
  for (int i = 0; i < ThirdPartyCount; ++i) {
    std::string text = manager.ThirdLists[static_cast<size_t>(i)].Text();
    // The list's text ends every line with a line break; the property holds the lines.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    manager.ThirdParty.SetThird(i, text);
  }
}
