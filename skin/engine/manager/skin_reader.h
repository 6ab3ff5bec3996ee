// The readers that turn a skin's "Options.dat" text and pictures into a manager's records
// (skin_records.h). The manager runs them in this order: JudgeSkinPictures, ReadSkinMasks,
// ReadSkinPatterns, ReadGlobalInfo, ReadSkinSections (skin_sections.h; or ReadStoredSkin alone
// for an older stored skin), then ReadCommonSections when it has an overlay. Where a skin is
// read from and its bounds: skin_source.h; its image entries: skin_masks.h; the ranges its
// numbers are held in: skin_ranges.h.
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
#include "skin/engine/manager/skin_sections.h"
#include "skin/engine/manager/skin_source.h"

struct TsSkinRecords;

namespace efir::skin {

// Holds the text in source.Ini, counted against the skin's bound with what reading it takes;
// Exception, holding nothing, for a text past MaxSkinTextSize or one of the counts of what a
// skin's text may hold (skin_source.h), or
// one that would pass the bound ("Skin text takes more than 512 MiB"). The bytes are freed as
// soon as the text holds them.
void ReadSkinText(TSkinSource& source, std::unique_ptr<TMemoryStream> bytes);
// Judges every picture the text names (the master bitmap, the masks' pictures and the JPEGs)
// from its header alone, before any is decoded: Exception "Skin pictures decode to more than
// 64 MiB" when their decodes together, each at its peak, would not fit the room the source's
// pictures have. Each is judged again as it is decoded.
void JudgeSkinPictures(const TSkinSource& source);
// Clears the manager's masks and master bitmap, loads "MASTERBITMAP", and appends one mask
// per image value of every section; Exception past MaxSkinMasks.
void ReadSkinMasks(TsSkinRecords& manager, const TSkinSource& source);
// Clears the patterns and appends one per JPEG value; small pictures become texture masks.
void ReadSkinPatterns(TsSkinRecords& manager, const TSkinSource& source);
// The values of "GLOBALINFO", read without PARENTCLASS. A version this engine does not know
// goes to SkinVersionNotice.
void ReadGlobalInfo(TsSkinData& skin, const TSkinSource& source);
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
