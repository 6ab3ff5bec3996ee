#include "skin/engine/manager/skin_index.h"

#include "skin/engine/manager/skin_records.h"

namespace {

int64_t indexProbes = 0;

// Each entry by its names (the first of the same names), and each key an entry has, its
// answers not yet worked out.
template <class Entries, class Accept>
void IndexEntries(const Entries& entries, Accept accept, auto& table, auto& keys) {
  table.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!accept(entries[i])) continue;
    table.try_emplace({entries[i].SectionName, entries[i].PropertyName}, static_cast<int>(i));
    keys.try_emplace(entries[i].PropertyName);
  }
}

}  // namespace

size_t TsSkinIndex::PairHash::operator()(const NamePair& p) const {
  const size_t section = std::hash<std::string_view>()(p.Section);
  return section ^ (std::hash<std::string_view>()(p.Key) + static_cast<size_t>(0x9E3779B9u) + (section << 6) + (section >> 2));
}

TsSkinIndex::Shape TsSkinIndex::ShapeOf(const TsSkinRecords& records) {
  return {{records.GeneralData.Generation(), records.Masks.Generation(), records.Patterns.Generation()}};
}

void TsSkinIndex::Build(const TsSkinRecords& records) {
  *this = TsSkinIndex{};
  const TsGeneralDataArray& sections = records.GeneralData;
  indexProbes += static_cast<int64_t>(sections.size() + records.Masks.size() + records.Patterns.size());
  names_.reserve(sections.size());
  sections_.reserve(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    names_.push_back(sections[i].SectionName);
    sections_.try_emplace(sections[i].SectionName, static_cast<int>(i));
  }
  parents_.assign(sections.size(), -1);
  for (size_t i = 0; i < sections.size(); ++i) {
    const TsGeneralData& s = sections[i];
    if (!s.ParentClass.empty() && s.ParentClass != s.SectionName) parents_[i] = Section(s.ParentClass);
  }
  IndexEntries(records.Masks, [](const TsMaskData&) { return true; }, entries_[kMasks], inherited_[kMasks]);
  IndexEntries(records.Masks, [](const TsMaskData& m) { return m.ImgType == itisaTexture; }, entries_[kTextures],
               inherited_[kTextures]);
  IndexEntries(records.Patterns, [](const TsPatternData&) { return true; }, entries_[kPatterns], inherited_[kPatterns]);
  shape_ = ShapeOf(records);
  built_ = true;
}

void TsSkinIndex::Update(const TsSkinRecords& records) {
  if (!built_ || !(shape_ == ShapeOf(records))) Build(records);
}

int TsSkinIndex::Section(std::string_view name) const {
  ++indexProbes;
  auto found = sections_.find(name);
  return found == sections_.end() ? -1 : found->second;
}

int TsSkinIndex::Exact(Table table, std::string_view section, std::string_view key) const {
  ++indexProbes;
  const PairTable& entries = entries_[table];
  auto found = entries.find(NamePair{section, key});
  return found == entries.end() ? -1 : found->second;
}

// A section's answer is worked out the first time a chain through it is asked about, and kept:
// a question walks up only to the first section whose answer is known, so all the questions
// of a key together pass each section once, however long or shared the chains. A key no entry
// has is answered at once.
int TsSkinIndex::Inherited(Table table, int section, std::string_view key) {
  ++indexProbes;
  auto known = inherited_[table].find(key);
  if (known == inherited_[table].end()) return -1;
  std::vector<int>& answers = known->second;
  if (answers.empty()) answers.assign(names_.size(), kUnknown);
  std::vector<int> path;
  int found = -1;
  for (int s = section; s >= 0; s = parents_[static_cast<size_t>(s)]) {
    int& answer = answers[static_cast<size_t>(s)];
    if (answer == kOnPath) break;  // a ring: nothing on it has an entry of its own
    if (answer != kUnknown) {
      found = answer;
      break;
    }
    found = Exact(table, names_[static_cast<size_t>(s)], key);
    if (found >= 0) {
      answer = found;
      break;
    }
    answer = kOnPath;
    path.push_back(s);
  }
  for (int s : path) answers[static_cast<size_t>(s)] = found;
  return answers[static_cast<size_t>(section)];
}

int64_t TsSkinIndex::Probes() { return indexProbes; }
