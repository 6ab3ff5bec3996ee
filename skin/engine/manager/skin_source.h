// Where a skin's readers (skin_reader.h) take a skin from, and the bounds it is read within:
// its text, its pictures' files or container entries, and what has been decoded and charged
// for it so far. One source serves one read of one skin.
//
//   TSkinSource source;
//   efir::skin::ReadSkinText(source, std::move(optionsBytes));   // skin_reader.h
//   source.SkinPath = folder + "\\";        // or source.Packed = &convertor
//   efir::skin::ChargeText(source, bytes);   // before a record made from the text
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture_jpeg.h"
#include "skin/engine/data/skin_ini.h"
#include "skin/engine/data/skin_pack.h"

// The most the pictures of one skin may decode to ("Skin pictures decode to more than
// 512 MiB"), its text and records included: room for the largest picture we decode and more,
// far below what a few bytes of forged names could otherwise make us hold.
constexpr int64_t MaxDecodedSkinSize = 512 * 1024 * 1024;
// The most the pictures of one skin may decode to ("Skin pictures decode to more than
// 64 MiB"): a skin's pictures are a master bitmap, a few dozen parts and a background or two,
// of a few MB at most (the program's own decode to about 140 KB), and the room takes a
// 4096 x 4096 background besides them.
constexpr int64_t MaxSkinPictureBytes = 64 * 1024 * 1024;

// What a skin's text may hold: far past any real skin (the program's own hold about 30
// sections, 130 keys, 31 pictures and lines under 100 bytes), far below what a few KB of packed
// text could make us hold or walk. A skin past one is refused as a damaged one is.
constexpr int64_t MaxSkinSections = 4096;
constexpr int64_t MaxSkinKeys = 65536;
constexpr int64_t MaxSkinLineLength = 4096;  // a section or key line, trimmed
constexpr int64_t MaxSkinMasks = 4096;       // image entries, of every syntax

struct TSkinSource {
  TMemIniFile Ini;
  // Pictures come from the container's entries when set, else from files: a name without
  // ":" lies in SkinPath (the skin's folder with a trailing backslash).
  const TacSkinConvertor* Packed = nullptr;
  std::string SkinPath;
  // Every name lies in SkinPath, one with ":" too (the program's overlay names files of the
  // skin's folder only).
  bool InSkinFolderOnly = false;

  // The first container entry whose upper-cased name is `name`; nullptr when none.
  const TacImageItem* PackedPicture(const std::string& name) const;

  // The file or container entry a picture's name resolves to. Key names it within the source
  // however it is spelled (a file by its folder and long name, one not read whole as it
  // resolved by its volume and index); empty when there is none.
  struct PictureFile {
    std::string Key;
    bool Png = false;  // by the name of the file or entry
    std::string Path;  // the file's
    const TacImageItem* Entry = nullptr;
    // A file's first bytes, read when its name was resolved: all of them when Whole.
    std::vector<uint8_t> Head;
    bool Whole = false;
    // What its bytes are, once read whole: the key other managers know its pictures by.
    std::string Content;
  };

  // The pictures decoded from this source so far, each once, by what its name resolves to and
  // the form kept (a null picture: missing). Bytes counts every picture held and what the text
  // and the records made from it take, PictureBytes the pictures alone, Decodes every picture
  // file decoded.
  struct DecodedPictures {
    std::map<std::string, std::string> Spellings;  // the name as the file system reads it: its Key
    // The folders the names lie in, listed once each: an entry's plain name (long or short) to
    // its name on the disk; empty for a folder listed past the bound on entries (Listed) or on
    // the bytes of the names kept (ListedBytes), whose names are missing pictures. None for a
    // folder the system would not list, whose names are opened as spelled.
    std::map<std::string, std::optional<std::map<std::string, std::string>>> Folders;
    // How many distinct names of the skin's text lie in each folder (its plain spelling), told
    // before any is resolved (ExpectPictures, skin_pictures.h): a folder of one is not listed.
    std::map<std::string, int> NamesInFolders;
    int64_t Listed = 0;
    int64_t ListedBytes = 0;
    std::map<std::string, PictureFile> Files;      // by Key
    int64_t WholeFileBytes = 0;                     // of the files read whole as they resolved
    std::map<std::string, std::shared_ptr<TBitmap>> Bitmaps;  // by key and form
    std::map<std::string, std::shared_ptr<TJPEGImage>> Jpegs;
    std::map<std::string, std::shared_ptr<TBitmap>> JpegTextures;  // small JPEGs tiled as textures
    int64_t Bytes = 0;
    int64_t PictureBytes = 0;
    int Decodes = 0;
  };
  mutable DecodedPictures Decoded;

 private:
  mutable std::unordered_map<std::string, const TacImageItem*> packedIndex_;
  mutable bool indexed_ = false;
};

namespace efir::skin {

// Counts what a record made from the skin's text takes against the bound its pictures have,
// refusing what would pass it ("Skin text takes more than 512 MiB").
void ChargeText(const TSkinSource& source, int64_t bytes);

}  // namespace efir::skin
