// Skins made by the tests and benchmarks themselves, as bytes: the packed container (its
// entries compressed with zlib, as the skin packer writes them), and short names for skin
// texts of very many sections or keys.
//
//   WriteBytes(folder / "Many.asz", efir::test::PackSkin({{"Options.dat", "[" + efir::test::ShortName(7) + "]\r\n"}}));
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace efir::test {

using SkinFiles = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// The packed container of these entries, in this order.
std::string PackSkin(const SkinFiles& entries);
// One entry's bytes as the container holds them: name length, name, size, zlib stream.
std::string PackedEntry(const std::string& name, const std::string& bytes);
// A number as the container stores it: four bytes, lowest first.
std::string Int32(int32_t value);

// A short name for each number (A, B, ..., Z, AB, ...): many distinct names in few bytes.
std::string ShortName(int64_t number);

}  // namespace efir::test
