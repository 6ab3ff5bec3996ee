// How a skin's picture files are told apart beyond their names: a file by the identity the
// system gives it (names that lead to one file, links hard or symbolic, are that file), and
// bytes by what they are (their SHA-256 and count), the key managers share decoded pictures
// by (shared_pictures.h): never by where they were read, for a file rewritten in place is
// other bytes.
//
//   std::string id = efir::skin::FileIdentity(handle.Get());   // "" when the system says none
//   std::string content = efir::skin::ContentDigest(data, size);
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace efir::skin {

// The open file's volume and index ("I<volume>:<index>"); empty when the system gives none.
// Under Wine each ask is a round trip to the mount manager: asked only of files a name cannot
// tell apart otherwise.
std::string FileIdentity(HANDLE file);

// What the bytes are ("C<count>:<SHA-256 in hex>"). Throws Exception when the system's hash
// fails: pictures that cannot be told apart are not shared.
std::string ContentDigest(const uint8_t* data, size_t size);

}  // namespace efir::skin
