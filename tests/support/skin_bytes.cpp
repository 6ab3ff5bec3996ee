#include "tests/support/skin_bytes.h"

#include <zlib.h>

namespace efir::test {

std::string Int32(int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return bytes;
}

std::string PackedEntry(const std::string& name, const std::string& bytes) {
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
    name += static_cast<char>('A' + number % 26);
    number /= 26;
  } while (number > 0);
  return name;
}

}  // namespace efir::test
