/*
 * Gives skin pictures two keys. FileIdentity builds one from the open file's volume serial and
 * 64-bit file index. ContentDigest builds the other from the byte count and the SHA-256 of the
 * bytes. It computes the hash with the system's CNG provider, which is opened on first use and
 * kept in a function-local static.
 */
#include "skin/engine/manager/file_identity.h"

#include <bcrypt.h>

#include <algorithm>
#include <cstdio>

#include "framework/core/exceptions.h"

namespace efir::skin {

std::string FileIdentity(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return {};
  const uint64_t index = uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
  return "I" + std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
}

std::string ContentDigest(const uint8_t* data, size_t size) {
  struct Algorithm {
    BCRYPT_ALG_HANDLE Handle = nullptr;
    Algorithm() { BCryptOpenAlgorithmProvider(&Handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0); }
    ~Algorithm() {
      if (Handle) BCryptCloseAlgorithmProvider(Handle, 0);
    }
  };
  static const Algorithm sha256;
  uint8_t digest[32] = {};
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool done = sha256.Handle && BCRYPT_SUCCESS(BCryptCreateHash(sha256.Handle, &hash, nullptr, 0, nullptr, 0, 0));
  for (size_t at = 0; done && at < size;) {
    // BCryptHashData takes a ULONG length, so the data goes in pieces of at most 1 GiB; 3.5 GiB
    // takes four calls.
    const ULONG part = static_cast<ULONG>(std::min<size_t>(size - at, 1u << 30));
    done = BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(data + at), part, 0));
    at += part;
  }
  done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
  // Every failure (open, create, update or finish) reaches the throw only after any created hash
  // handle has been destroyed.
  if (hash) BCryptDestroyHash(hash);
  if (!done) throw Exception("Skin pictures cannot be told apart: the system's hash failed");
  // The count is put before the digest, so the text starts with the decimal size, then a colon,
  // then 64 lowercase hex digits.
  std::string text = "C" + std::to_string(size) + ":";
  char hex[3];
  for (uint8_t b : digest) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    text += hex;
  }
  return text;
}

}  // namespace efir::skin
