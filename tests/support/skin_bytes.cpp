/*
 * Builds skin containers and stress texts in memory: PackSkin writes a four-byte tag and the entry
 * count, then each entry through PackedEntry, with every number written by Int32; the name makers
 * produce many short or hash-colliding names to fill such entries.
 */
#include "tests/support/skin_bytes.h"

#include <zlib.h>

#include <unordered_map>

namespace efir::test {

std::string Int32(int32_t value) {
  std::string bytes(4, '\0');
  // Byte i holds bits 8i to 8i+7, so 258 becomes 02 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

std::string PackedEntry(const std::string& name, const std::string& bytes) {
  // compressBound gives room for any outcome; compress2 at level 9 then sets `size` to the bytes
  // it used, and the string is cut to that. The size stored beside it is the uncompressed one.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), 9);
  packed.resize(size);
  return Int32(static_cast<int32_t>(name.size())) + name + Int32(static_cast<int32_t>(bytes.size())) + packed;
}

std::string PackSkin(const SkinFiles& entries) {
  std::string out = "ASzf" + Int32(static_cast<int32_t>(entries.size()));
  for (const auto& [name, bytes] : entries) out += PackedEntry(name, bytes);
  return out;
}

std::string ShortName(int64_t number) {
  std::string name;
  do {
    // The lowest base-26 digit comes first: 26 gives "AB" and 27 gives "BB".
    name += static_cast<char>('A' + number % 26);
    number /= 26;
  } while (number > 0);
  return name;
}

std::vector<std::string> NamesOfOneHash(int bits) {
  const auto fnv = [](uint32_t hash, const std::string& text) {
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  };
  // From the hash so far, two distinct blocks that lead to one hash: found among some
  // hundred thousand random blocks, as the birthday bound says.
  uint32_t hash = 2166136261u;
  uint64_t seed = 1;
  std::vector<std::pair<std::string, std::string>> blocks;
  for (int place = 0; place < bits; ++place) {
    std::unordered_map<uint32_t, std::string> seen;
    for (;;) {
      std::string block(6, 'A');
      for (char& c : block)
        c = static_cast<char>('A' + ((seed = seed * 6364136223846793005u + 1442695040888963407u) >> 33) % 26);
      const auto [other, added] = seen.emplace(fnv(hash, block), block);
      // Drawing the same block again is no collision; only a different block of equal hash is
      // kept. Either block leads to the same hash, so later places build on it whichever is
      // chosen.
      if (added || other->second == block) continue;
      blocks.push_back({other->second, block});
      hash = fnv(hash, block);
      break;
    }
  }
  std::vector<std::string> names;
  for (uint32_t choice = 0; choice < (1u << bits); ++choice) {
    std::string name;
    for (int place = 0; place < bits; ++place)
      name += choice >> place & 1 ? blocks[static_cast<size_t>(place)].second : blocks[static_cast<size_t>(place)].first;
    names.push_back(std::move(name));
  }
  return names;
}

std::string SectionsOfOneHash(int bits) {
  const std::vector<std::string> names = NamesOfOneHash(bits);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text += "[" + names[i] + "]\r\nPARENTCLASS=" + names[i ^ 1] + "\r\n";
    if (i % 2 == 0) text += "COLOR=" + std::to_string(i) + "\r\n";
  }
  return text;
}

std::string Repeated(const std::string& piece, int64_t count) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) text += piece;
  return text;
}

}  // namespace efir::test
