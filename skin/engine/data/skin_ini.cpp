#include "skin/engine/data/skin_ini.h"

#include <algorithm>
#include <charconv>

#include "framework/core/convert.h"
#include "framework/core/exceptions.h"

namespace {

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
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

uint32_t FoldedHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ Fold(c)) * 16777619u;
  return hash;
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
constexpr int64_t kValueLineBytes = 8;

}  // namespace

TMemIniFile::Shape TMemIniFile::Measure(std::string_view text) {
  Shape shape;
  ForEachLine(
      text, [&](std::string_view) { return ++shape.Sections > 0; },
      [&](std::string_view) { shape.Values += shape.Sections > 0 ? 1 : 0; });
  shape.Bytes = static_cast<int64_t>(text.size()) + shape.Sections * kSectionLineBytes + shape.Values * kValueLineBytes;
  return shape;
}

// Three walks over the text, so that nothing is held per value line but its place in keys_:
// the section lines, then how many values each has, then the values in their places.
void TMemIniFile::SetText(std::string text) {
  if (text.size() > UINT32_MAX) throw Exception("The text is larger than 4 GiB");
  *this = TMemIniFile();
  text_ = std::move(text);
  const std::string_view all(text_);
  auto at = [&](std::string_view part) { return static_cast<uint32_t>(part.data() - all.data()); };

  struct Named {
    uint32_t Name, Length, Hash;
  };
  std::vector<Named> named;
  ForEachLine(
      all,
      [&](std::string_view header) {
        named.push_back({at(header), static_cast<uint32_t>(header.size()), FoldedHash(header)});
        return true;
      },
      [](std::string_view) {});
  auto name = [&](const Named& n) { return all.substr(n.Name, n.Length); };

  // A section line naming a section met before continues it: each line's owner is the first
  // line of its name, found among the first lines of the names of its hash.
  std::vector<uint32_t> owner(named.size());
  for (uint32_t i = 0; i < owner.size(); ++i) owner[i] = i;
  std::sort(owner.begin(), owner.end(), [&](uint32_t a, uint32_t b) {
    return named[a].Hash != named[b].Hash ? named[a].Hash < named[b].Hash : a < b;
  });
  std::vector<uint32_t> firstOf(named.size());
  std::vector<uint32_t> firsts;  // of the run of one hash
  for (size_t i = 0; i < owner.size(); ++i) {
    if (i == 0 || named[owner[i]].Hash != named[owner[i - 1]].Hash) firsts.clear();
    auto same = std::find_if(firsts.begin(), firsts.end(),
                             [&](uint32_t first) { return FoldedEqual(name(named[first]), name(named[owner[i]])); });
    if (same == firsts.end()) same = firsts.insert(firsts.end(), owner[i]);
    firstOf[owner[i]] = *same;
  }
  // Section indexes in text order; a line's slot then holds its section's index.
  owner = std::move(firstOf);
  sections_.reserve(named.size());
  for (uint32_t i = 0; i < owner.size(); ++i) {
    if (owner[i] == i) {
      owner[i] = static_cast<uint32_t>(sections_.size());
      sections_.push_back({named[i].Name, named[i].Length, named[i].Hash, 0, 0});
    } else {
      owner[i] = owner[owner[i]];
    }
  }
  named = {};

  // Each section's lines, and room for its values, by section in text order.
  std::vector<uint32_t> values(sections_.size() + 1, 0), lines(sections_.size() + 1, 0);
  int64_t line = -1;
  ForEachLine(
      all, [&](std::string_view) { return ++lines[owner[static_cast<size_t>(++line)] + 1] > 0; },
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
  line = -1;
  ForEachLine(
      all,
      [&](std::string_view header) {
        lines_[lines[owner[static_cast<size_t>(++line)]]++] = at(header);
        return true;
      },
      [&](std::string_view valueLine) {
        if (line < 0) return;
        const uint64_t hash = FoldedHash(Trim(valueLine.substr(0, valueLine.find('='))));
        keys_[values[owner[static_cast<size_t>(line)]]++] = hash << 32 | at(valueLine);
      });
  owner = {};

  for (size_t s = 0; s < sections_.size(); ++s) {
    const size_t end = s + 1 < sections_.size() ? sections_[s + 1].FirstValue : keys_.size();
    std::sort(keys_.begin() + sections_[s].FirstValue, keys_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  sectionsByHash_.resize(sections_.size());
  for (uint32_t i = 0; i < sectionsByHash_.size(); ++i) sectionsByHash_[i] = i;
  std::sort(sectionsByHash_.begin(), sectionsByHash_.end(), [&](uint32_t a, uint32_t b) {
    return sections_[a].Hash != sections_[b].Hash ? sections_[a].Hash < sections_[b].Hash : a < b;
  });
}

TMemIniFile::Line TMemIniFile::LineAt(uint32_t start) const {
  std::string_view line = std::string_view(text_).substr(start);
  line = line.substr(0, line.find_first_of("\r\n"));
  const size_t eq = line.find('=');
  return {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))};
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
  const uint32_t hash = FoldedHash(section);
  auto i = std::lower_bound(sectionsByHash_.begin(), sectionsByHash_.end(), hash,
                            [&](uint32_t s, uint32_t h) { return sections_[s].Hash < h; });
  for (; i != sectionsByHash_.end() && sections_[*i].Hash == hash; ++i)
    if (FoldedEqual(SectionName(static_cast<int>(*i)), section)) return static_cast<int>(*i);
  return -1;
}

std::optional<std::string_view> TMemIniFile::Value(int section, std::string_view key) const {
  if (section < 0 || section >= SectionCount()) return std::nullopt;
  const auto s = static_cast<size_t>(section);
  const auto begin = keys_.begin() + sections_[s].FirstValue;
  const auto end = s + 1 < sections_.size() ? keys_.begin() + sections_[s + 1].FirstValue : keys_.end();
  const uint64_t hash = FoldedHash(key);
  for (auto i = std::lower_bound(begin, end, hash << 32); i != end && *i >> 32 == hash; ++i) {
    const Line line = LineAt(static_cast<uint32_t>(*i));
    if (FoldedEqual(line.Key, key)) return line.Value;
  }
  return std::nullopt;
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
