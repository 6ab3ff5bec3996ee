// The readers that turn a skin's "Options.dat" text and pictures into a manager's records
// (skin_records.h). The manager runs them in this order: JudgeSkinPictures, ReadSkinMasks,
// ReadSkinPatterns, ReadGlobalInfo, ReadSkinSections (or ReadStoredSkin alone for an older
// stored skin), then ReadCommonSections when it has an overlay.
//
//   TSkinSource source;
//   efir::skin::ReadSkinText(source, std::move(optionsBytes));
//   source.SkinPath = folder + "\\";          // or source.Packed = &convertor
//   efir::skin::ReadSkinMasks(manager, source);
//
// The text costs the skin as the pictures do: ReadSkinText charges the text, its indexes and
// the record of every section against MaxDecodedSkinSize before it holds any of it, and the
// readers charge every entry they make.
//
// Malformed numbers raise EConvertError and a picture that cannot be decoded EPictureError;
// missing pictures and keys of no known form are skipped. Every reader takes time in
// proportion to the skin's size. A picture is decoded once however many keys name it, and
// the entries share it (a name is known by the file it resolves to, however it is spelled,
// and a file's decode is shared with other managers reading it: skin_pictures.h); the
// pictures of one source together may not decode to more than
// MaxSkinPictureBytes, nor take the source past MaxDecodedSkinSize, each decode counted at its
// peak: judged for all of them from their headers before any is decoded, and for each again
// by its decoder, which is given the room that is left.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "framework/core/string_list.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/data/skin_ini.h"
#include "skin/engine/data/skin_pack.h"
#include "skin/engine/data/stored_skins.h"

struct TsSkinRecords;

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

  // The container the entries come from, as the system knows its file (volume, index, size and
  // time): the pictures of a container read from a file are shared with every manager that
  // reads the same file. Empty for a stored skin's container, whose pictures are its own.
  std::string SharedAs;

  // The first container entry whose upper-cased name is `name`; nullptr when none.
  const TacImageItem* PackedPicture(const std::string& name) const;

  // The file or container entry a picture's name resolves to. Key names it however it is
  // spelled (for a file: its volume and index, size and time); empty when there is none.
  struct PictureFile {
    std::string Key;
    bool Shared = false;  // known to other managers by Key
    bool Png = false;     // by the name of the file or entry
    std::string Path;     // the file's
    const TacImageItem* Entry = nullptr;
  };

  // The pictures decoded from this source so far, each once, by what its name resolves to and
  // the form kept (a null picture: missing). Bytes counts every picture held and what the text
  // and the records made from it take, PictureBytes the pictures alone, Decodes every picture
  // file decoded.
  struct DecodedPictures {
    std::map<std::string, PictureFile> Files;  // by the name as the file system reads it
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

// Holds the text in source.Ini, counted against the skin's bound with what reading it takes;
// Exception, holding nothing, for a text past MaxSkinTextSize or one of the counts above, or
// one that would pass the bound ("Skin text takes more than 512 MiB"). The bytes are freed as
// soon as the text holds them.
void ReadSkinText(TSkinSource& source, std::unique_ptr<TMemoryStream> bytes);
// Judges every picture the text names (the master bitmap, the masks' pictures and the JPEGs)
// from its header alone, before any is decoded: Exception "Skin pictures decode to more than
// 64 MiB" when their decodes together, each at its peak, would not fit the room the source's
// pictures have. Each is judged again as it is decoded.
void JudgeSkinPictures(const TSkinSource& source);
// Every picture file decoded by a skin's readers in this process: one that several managers
// read while one of them holds its pictures is decoded once.
int64_t SkinPictureDecodes();
// Clears the manager's masks and master bitmap, loads "MASTERBITMAP", and appends one mask
// per image value of every section; Exception past MaxSkinMasks.
void ReadSkinMasks(TsSkinRecords& manager, const TSkinSource& source);
// Clears the patterns and appends one per JPEG value; small pictures become texture masks.
void ReadSkinPatterns(TsSkinRecords& manager, const TSkinSource& source);
// The values of "GLOBALINFO", read without PARENTCLASS. A version this engine does not know
// goes to SkinVersionNotice.
void ReadGlobalInfo(TsSkinData& skin, const TSkinSource& source);
// One record per section, in text order, with PARENTCLASS inheritance.
void ReadSkinSections(TsGeneralDataArray& sections, const TMemIniFile& ini);
// Reads an older stored skin (one without Data) from its lists: pictures, patterns, the
// global values it keeps and its sections, in place of the four readers above.
void ReadStoredSkin(TsSkinRecords& manager, const TsStoredSkin& stored);
// Adds the overlay's pictures (files under skinPath), patterns and the sections the skin
// lacks; sections the skin has stay as it defines them.
void ReadCommonSections(TsSkinRecords& manager, const TStringList& overlay, const std::string& skinPath);

// Receives the notice about a skin of a version this engine does not know. By default it
// queues a warning box for when the program next serves its messages, so that the load (and
// the start of the program) goes on: a box shown at once would serve paint messages while the
// manager's records are half replaced. Tests put their own receiver here.
extern std::function<void(const std::string& text)> SkinVersionNotice;

}  // namespace efir::skin
