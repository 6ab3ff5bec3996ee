// Skins made by the tests and benchmarks themselves, as bytes: the packed container (its
// entries compressed with zlib, as the skin packer writes them), short names for skin texts
// of very many sections or keys, and names a 32-bit hash cannot tell apart.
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
// 2^bits distinct names of capital letters that share one 32-bit FNV-1a hash (the hash a
// name index might be tempted to trust): each is a choice of one of two colliding blocks of
// six letters at each of `bits` places.
std::vector<std::string> NamesOfOneHash(int bits);
// A skin text of 2^bits sections named by NamesOfOneHash, each naming its neighbour (the name
// at its index with the lowest bit flipped) as its parent; the even ones carry COLOR=index.
std::string SectionsOfOneHash(int bits);
// `count` copies of a piece of text.
std::string Repeated(const std::string& piece, int64_t count);

}  // namespace efir::test
