// A loaded skin's tables indexed for the look-ups of skin_lookups.h: sections by name;
// pictures, textures and JPEG patterns by section and key; each section's PARENTCLASS as a
// section index; and, for each key asked with inheritance, each section's answer along its
// chain, kept once worked out. A look-up made while painting then costs a hash or two,
// however many sections the skin has or however long its chains are.
//
// A skin manager's records hold one (TsSkinRecords::Index) and the look-ups keep it: it is
// rebuilt after every load (CacheSectionBorderIndexes) and whenever one of the three lists it
// indexes has been replaced, grown or shrunk since, by whatever list of whatever size (each
// list's generation, skin_data.h, tells). Records renamed in place are not noticed: whoever
// does that calls Build again.
//
//   TsSkinIndex& index = records.Index;
//   index.Update(records);                       // a no-op while the lists are as indexed
//   int s = index.Section("BUTTON");
//   int border = index.Inherited(TsSkinIndex::kMasks, s, "BORDERSMASK");
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TsSkinRecords;

class TsSkinIndex {
 public:
  // The tables a key is looked up in: every picture, the pictures read as textures, the JPEG
  // patterns.
  enum Table { kMasks, kTextures, kPatterns };

  // Indexes the records as they are now.
  void Build(const TsSkinRecords& records);
  // Builds, unless the index was built for these very lists as they are.
  void Update(const TsSkinRecords& records);

  // The first section of that name; -1 for none.
  int Section(std::string_view name) const;
  // The first entry of that table with exactly these names; -1 for none.
  int Exact(Table table, std::string_view section, std::string_view key) const;
  // Section `section`'s own entry for the key, else the nearest one up its PARENTCLASS chain;
  // -1 for none, and for a chain that comes round to a section already on it without one.
  // `section` must be a valid section index.
  int Inherited(Table table, int section, std::string_view key);

  // How many entries the index has been asked about or passed over since the program started
  // (GUI thread only): lets a test see that look-ups do not grow with the skin.
  static int64_t Probes();

 private:
  struct NamePair {
    std::string_view Section, Key;
  };
  struct StoredPair {
    std::string Section, Key;
  };
  struct PairHash {
    using is_transparent = void;
    size_t operator()(const NamePair& p) const;
    size_t operator()(const StoredPair& p) const { return (*this)(NamePair{p.Section, p.Key}); }
  };
  struct PairEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::string_view(a.Section) == std::string_view(b.Section) && std::string_view(a.Key) == std::string_view(b.Key);
    }
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using PairTable = std::unordered_map<StoredPair, int, PairHash, PairEqual>;
  // Per key some entry has: every section's answer, once a question has passed it.
  using Answers = std::unordered_map<std::string, std::vector<int>, StringHash, std::equal_to<>>;
  static constexpr int kUnknown = -2, kOnPath = -3;

  // What the index was built for: each list's generation, which no other list, nor the same
  // list replaced, grown or shrunk, ever has.
  struct Shape {
    std::array<uint64_t, 3> Generations{};
    bool operator==(const Shape&) const = default;
  };
  static Shape ShapeOf(const TsSkinRecords& records);

  bool built_ = false;
  Shape shape_;
  std::vector<std::string> names_;  // each section's name
  // Each section's PARENTCLASS as the first section of that name; -1 for none, its own name
  // or a section the skin lacks.
  std::vector<int> parents_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> sections_;
  std::array<PairTable, 3> entries_;
  std::array<Answers, 3> inherited_;
};
