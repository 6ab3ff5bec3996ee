#include "skin/engine/data/skin_ini.h"

#include <algorithm>
#include <charconv>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return s.substr(s.size());  // empty, where s ends
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The byte rule names are matched by: Latin and Cyrillic (Windows-1251) letters upper-cased.
unsigned char Fold(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || b >= 224 ? static_cast<unsigned char>(b - 32) : b;
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

// Orders names as their folded bytes do: names that match are equal.
int FoldedCompare(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i)
    if (Fold(a[i]) != Fold(b[i])) return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Calls section(name) for every "[NAME]" line and value(line) for every trimmed line with
// "=", whether or not a section came before it. The walk ends where section() returns false.
template <class OnSection, class OnValue>
void ForEachLine(std::string_view text, OnSection section, OnValue value) {
  for (const char *at = text.data(), *end = at + text.size(); at < end;) {
    const char* lineEnd = at;
    while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') ++lineEnd;
    const std::string_view line = Trim(std::string_view(at, static_cast<size_t>(lineEnd - at)));
    at = lineEnd < end ? lineEnd + 1 : end;
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      if (!section(line.substr(1, line.size() - 2))) return;
    } else if (line.find('=') != std::string_view::npos) {
      value(line);
    }
  }
}

// What SetText holds, and takes at most while it builds, for each section line and value line.
constexpr int64_t kSectionLineBytes = 48;
constexpr int64_t kValueLineBytes = 16;

}  // namespace

TMemIniFile::Shape TMemIniFile::Measure(std::string_view text) {
  Shape shape;
  ForEachLine(
      text,
      [&](std::string_view name) {
        shape.LongestLine = std::max(shape.LongestLine, static_cast<int64_t>(name.size()) + 2);
        return ++shape.Sections > 0;
      },
      [&](std::string_view line) {
        if (shape.Sections == 0) return;
        ++shape.Values;
        shape.LongestLine = std::max(shape.LongestLine, static_cast<int64_t>(line.size()));
      });
  shape.Bytes = static_cast<int64_t>(text.size()) + shape.Sections * kSectionLineBytes + shape.Values * kValueLineBytes;
  return shape;
}

// Three walks over the text, so that nothing is held per value line but its places in keys_:
// the section lines, then how many values each has, then the values in their places. Names
// are found by sorting them whole, so that no choice of names costs more than the sort.
void TMemIniFile::SetText(std::string text) {
  if (text.size() > UINT32_MAX) throw Exception("The text is larger than 4 GiB");
  *this = TMemIniFile();
  text_ = std::move(text);
  std::vector<uint32_t> sectionOf = NumberSections(FindSectionLines());
  Places places = CountSectionContents(sectionOf);
  PlaceLinesAndValues(std::move(sectionOf), std::move(places));
  SortByName();
}

uint32_t TMemIniFile::At(std::string_view part) const { return static_cast<uint32_t>(part.data() - text_.data()); }

std::vector<TMemIniFile::NamedLine> TMemIniFile::FindSectionLines() const {
  std::vector<NamedLine> named;
  ForEachLine(
      text_,
      [&](std::string_view header) {
        named.push_back({At(header), static_cast<uint32_t>(header.size())});
        return true;
      },
      [](std::string_view) {});
  return named;
}

std::vector<uint32_t> TMemIniFile::NumberSections(std::vector<NamedLine> named) {
  const std::string_view all(text_);
  auto name = [&](uint32_t line) { return all.substr(named[line].Name, named[line].Length); };
  // A section line naming a section met before continues it: each line's owner is the first
  // line of its name, the first of its run once the lines are sorted by name and place.
  std::vector<uint32_t> owner(named.size());
  for (uint32_t i = 0; i < owner.size(); ++i) owner[i] = i;
  std::sort(owner.begin(), owner.end(), [&](uint32_t a, uint32_t b) {
    const int order = FoldedCompare(name(a), name(b));
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<uint32_t> firstOf(named.size());
  for (size_t i = 0, first = 0; i < owner.size(); ++i) {
    if (i > 0 && FoldedCompare(name(owner[i]), name(owner[i - 1])) != 0) first = i;
    firstOf[owner[i]] = owner[first];
  }
  // Section indexes in text order; a line's slot then holds its section's index.
  owner = std::move(firstOf);
  sections_.reserve(named.size());
  for (uint32_t i = 0; i < owner.size(); ++i) {
    if (owner[i] == i) {
      owner[i] = static_cast<uint32_t>(sections_.size());
      sections_.push_back({named[i].Name, named[i].Length, 0, 0});
    } else {
      owner[i] = owner[owner[i]];
    }
  }
  return owner;
}

TMemIniFile::Places TMemIniFile::CountSectionContents(const std::vector<uint32_t>& owner) {
  // Each section's lines, and room for its values, by section in text order.
  std::vector<uint32_t> values(sections_.size() + 1, 0), lines(sections_.size() + 1, 0);
  int64_t line = -1;
  ForEachLine(
      text_, [&](std::string_view) { return ++lines[owner[static_cast<size_t>(++line)] + 1] > 0; },
      [&](std::string_view) {
        if (line >= 0) ++values[owner[static_cast<size_t>(line)] + 1];
      });
  for (size_t s = 0; s < sections_.size(); ++s) {
    values[s + 1] += values[s];
    lines[s + 1] += lines[s];
    sections_[s].FirstValue = values[s];
    sections_[s].FirstLine = lines[s];
  }
  keys_.resize(values.back());
  lines_.resize(lines.back());
  return {std::move(values), std::move(lines)};
}

void TMemIniFile::PlaceLinesAndValues(std::vector<uint32_t> owner, Places places) {
  std::vector<uint32_t>& values = places.Values;
  std::vector<uint32_t>& lines = places.Lines;
  int64_t line = -1;
  ForEachLine(
      text_,
      [&](std::string_view header) {
        lines_[lines[owner[static_cast<size_t>(++line)]]++] = At(header);
        return true;
      },
      [&](std::string_view valueLine) {
        if (line < 0) return;
        const size_t eq = valueLine.find('=');
        const std::string_view key = Trim(valueLine.substr(0, eq)), value = Trim(valueLine.substr(eq + 1));
        keys_[values[owner[static_cast<size_t>(line)]]++] = {At(key), static_cast<uint32_t>(key.size()), At(value),
                                                               static_cast<uint32_t>(value.size())};
      });
}

void TMemIniFile::SortByName() {
  for (size_t s = 0; s < sections_.size(); ++s) {
    const auto [first, last] = KeySpan(s);
    std::sort(keys_.begin() + first, keys_.begin() + last, [&](const ValueLine& a, const ValueLine& b) {
      const int order = FoldedCompare(KeyOf(a), KeyOf(b));
      return order != 0 ? order < 0 : a.Key < b.Key;
    });
  }
  sectionsByName_.resize(sections_.size());
  for (uint32_t i = 0; i < sectionsByName_.size(); ++i) sectionsByName_[i] = i;
  std::sort(sectionsByName_.begin(), sectionsByName_.end(), [&](uint32_t a, uint32_t b) {
    return FoldedCompare(SectionName(static_cast<int>(a)), SectionName(static_cast<int>(b))) < 0;
  });
}

std::pair<std::ptrdiff_t, std::ptrdiff_t> TMemIniFile::KeySpan(size_t section) const {
  const uint32_t end = section + 1 < sections_.size() ? sections_[section + 1].FirstValue : static_cast<uint32_t>(keys_.size());
  return {sections_[section].FirstValue, end};
}

std::string_view TMemIniFile::KeyOf(const ValueLine& line) const {
  return std::string_view(text_).substr(line.Key, line.KeyLength);
}

void TMemIniFile::ForEachValue(int section,
                               const std::function<void(std::string_view key, std::string_view value)>& visit) const {
  if (section < 0 || section >= SectionCount()) return;
  const auto s = static_cast<size_t>(section);
  const uint32_t end = s + 1 < sections_.size() ? sections_[s + 1].FirstLine : static_cast<uint32_t>(lines_.size());
  for (uint32_t i = sections_[s].FirstLine; i < end; ++i) {
    // From the line after the one naming the section to the next section line.
    std::string_view rest = std::string_view(text_).substr(lines_[i]);
    const size_t next = rest.find_first_of("\r\n");
    if (next == std::string_view::npos) continue;
    ForEachLine(
        rest.substr(next + 1), [](std::string_view) { return false; },
        [&](std::string_view text) {
          const size_t eq = text.find('=');
          visit(Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)));
        });
  }
}

std::string_view TMemIniFile::SectionName(int section) const {
  if (section < 0 || section >= SectionCount()) return {};
  const Section& s = sections_[static_cast<size_t>(section)];
  return std::string_view(text_).substr(s.Name, s.NameLength);
}

int TMemIniFile::SectionIndex(std::string_view section) const {
  auto i = std::lower_bound(sectionsByName_.begin(), sectionsByName_.end(), section, [&](uint32_t s, std::string_view name) {
    return FoldedCompare(SectionName(static_cast<int>(s)), name) < 0;
  });
  return i != sectionsByName_.end() && FoldedEqual(SectionName(static_cast<int>(*i)), section) ? static_cast<int>(*i) : -1;
}

std::optional<std::string_view> TMemIniFile::Value(int section, std::string_view key) const {
  if (section < 0 || section >= SectionCount()) return std::nullopt;
  const auto [first, last] = KeySpan(static_cast<size_t>(section));
  const auto begin = keys_.begin() + first, end = keys_.begin() + last;
  // Of a key named twice the first in the text sorts first.
  const auto found = std::lower_bound(begin, end, key, [&](const ValueLine& line, std::string_view name) {
    return FoldedCompare(KeyOf(line), name) < 0;
  });
  if (found == end || !FoldedEqual(KeyOf(*found), key)) return std::nullopt;
  return std::string_view(text_).substr(found->Value, found->ValueLength);
}

std::string TMemIniFile::ReadString(std::string_view section, std::string_view key,
                                    const std::string& fallback) const {
  const std::optional<std::string_view> value = Value(SectionIndex(section), key);
  return value ? std::string(*value) : fallback;
}

int TMemIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string_view> value = Value(SectionIndex(section), key);
  return value ? efir::skin::ParseInteger(*value).value_or(fallback) : fallback;
}

namespace efir::skin {

std::optional<int32_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) text.remove_prefix(1);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > UINT32_MAX)
    return std::nullopt;
  uint32_t bits = static_cast<uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

int32_t StrictInteger(std::string_view text) {
  if (auto value = ParseInteger(text)) return *value;
  throw EConvertError(Format("'%s' — неверное целое число", std::string(text)));
}

bool IsTrue(std::string_view text) { return FoldedEqual(text, "TRUE"); }

}  // namespace efir::skin
