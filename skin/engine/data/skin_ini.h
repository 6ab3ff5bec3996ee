// A skin's INI text held in memory, and the number rules of skin values.
//
//   TMemIniFile ini;
//   TMemIniFile::Shape shape = TMemIniFile::Measure(text);   // what holding it costs, nothing held
//   ini.SetText(std::move(text));                            // "[SECTION]" lines, "KEY=VALUE" lines
//   std::string v = ini.ReadString("BUTTON", "COLOR", "?");  // names blind to case
//   ini.ForEachValue(ini.SectionIndex("BUTTON"), [](std::string_view key, std::string_view value) {});
//
// Lines are trimmed; lines starting with ";" and lines without "=" are skipped. A section
// named twice continues the first; of a key named twice the first counts. Names match blind
// to the case of Latin and Cyrillic letters.
//
// The text is held once, as given: sections and values are places in it, a few bytes each,
// and every name and value handed out is a view into it. Names are found through indexes
// sorted by the whole folded name, so that reading a skin of any size and any names costs
// time in proportion to it (and a sort) and memory a small multiple of it (Measure says how
// much before any is taken).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TMemIniFile {
 public:
  // What a text holds and what SetText takes for it at most, counted in one pass over the
  // text without taking memory.
  struct Shape {
    int64_t Sections = 0;  // section lines (a name given twice counts twice)
    int64_t Values = 0;    // value lines under a section
    int64_t Bytes = 0;     // the text and its indexes, also while they are built
    int64_t LongestLine = 0;  // of the section and value lines, trimmed
  };
  static Shape Measure(std::string_view text);

  // Holds the text (4 GiB at most) and indexes it.
  void SetText(std::string text);

  int SectionCount() const { return static_cast<int>(sections_.size()); }
  // The name of the section at that index (0 .. SectionCount() - 1), as written; sections
  // are in text order.
  std::string_view SectionName(int section) const;
  // -1 when there is no such section.
  int SectionIndex(std::string_view section) const;
  bool SectionExists(std::string_view section) const { return SectionIndex(section) >= 0; }
  // The value of a key of the section at that index; nullopt when either is missing.
  std::optional<std::string_view> Value(int section, std::string_view key) const;
  // Calls visit(key, value) for every key of the section at that index, as written and in
  // text order (a key named twice twice); nothing for an index of no section.
  void ForEachValue(int section, const std::function<void(std::string_view key, std::string_view value)>& visit) const;
  // The default when the section or the key is missing.
  std::string ReadString(std::string_view section, std::string_view key, const std::string& fallback) const;
  // The default also when the value is no number (efir::skin::ParseInteger).
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;

 private:
  struct Section {
    uint32_t Name;         // where the name starts in the text (of its first line)
    uint32_t NameLength;
    uint32_t FirstValue;   // its values are keys_[FirstValue .. the next section's FirstValue)
    uint32_t FirstLine;    // its lines are lines_[FirstLine .. the next section's FirstLine)
  };
  // A value line's trimmed key and value as places in the text, found once when the text is
  // indexed.
  struct ValueLine {
    uint32_t Key, KeyLength, Value, ValueLength;
  };
  std::pair<std::ptrdiff_t, std::ptrdiff_t> KeySpan(size_t section) const;  // of keys_
  uint32_t At(std::string_view part) const;  // where a view of text_ starts in it

  // SetText's passes, in this order. A section line's name, as a place in the text:
  struct NamedLine {
    uint32_t Name, Length;
  };
  // Where each section's lines and values go, by section in text order (one more at the end).
  struct Places {
    std::vector<uint32_t> Values, Lines;
  };
  // Every section line's name, in text order.
  std::vector<NamedLine> FindSectionLines() const;
  // Makes sections_, one per name in the order first met; each section line's section index.
  std::vector<uint32_t> NumberSections(std::vector<NamedLine> named);
  // Sets each section's first value and line, and sizes keys_ and lines_ to hold them all.
  Places CountSectionContents(const std::vector<uint32_t>& sectionOf);
  // Puts every section line and value line in its place, in text order within its section.
  void PlaceLinesAndValues(std::vector<uint32_t> sectionOf, Places places);
  // Sorts each section's values by folded key (text order within a key), and the sections.
  void SortByName();
  std::string_view KeyOf(const ValueLine& line) const;

  std::string text_;
  std::vector<Section> sections_;         // text order
  std::vector<uint32_t> sectionsByName_;  // section indexes by folded name
  std::vector<uint32_t> lines_;           // where each section's lines name it, by section, in text order
  // Each section's value lines, by folded key and then in text order.
  std::vector<ValueLine> keys_;
};

namespace efir::skin {

// Decimal, or hexadecimal after "0x" or "$", blanks around allowed. Values up to 32 bits
// wrap into the signed range, so "0xFFFFFFFF" is -1 and system colours keep their high byte.
std::optional<int32_t> ParseInteger(std::string_view text);
// ParseInteger or EConvertError "'%s' — неверное целое число".
int32_t StrictInteger(std::string_view text);
// "TRUE" in any letter case.
bool IsTrue(std::string_view text);

}  // namespace efir::skin
