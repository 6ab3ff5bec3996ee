// The pictures the skin's readers (skin_reader.h) take from a skin's files or container
// entries: each name resolved to the file or entry it names, judged from its header, decoded
// once and kept in the form an entry needs, within the room the source's pictures have.
//
//   efir::skin::ExpectPictures(source, names);    // every name the text gives, first
//   int64_t stated = efir::skin::StatedPictureBytes(efir::skin::ResolvePicture(source, "A.BMP"));
//   auto picture = efir::skin::SharedPicture(source, "!PART.PNG", false);
//
// A name is known by what it resolves to, not by how the text spells it (picture_names.h): in
// a skin folder "a.bmp", ".\A.BMP", "X\..\A.BMP", "./A.BMP" and "A.BMP. ." are one file, found
// by its spelling as the file system reads it and then by the name it has on the disk, from
// one listing of each folder (folder_listings.h); the system is asked about each folder and
// each file once (picture_reading.h). A name that cannot name a file of the skin is a missing
// picture. A picture decoded for one manager is shared with every other manager that reads
// the same bytes while one of them holds it (shared_pictures.h); each manager still charges
// what it takes against its own room (picture_budget.h).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture_jpeg.h"
#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// Every picture file decoded by a skin's readers in this process: one that several managers
// read while one of them holds its pictures is decoded once.
int64_t SkinPictureDecodes();

// Tells the source every picture name its text gives, before any is resolved: a folder that
// holds one of them alone is not listed, that name is opened as it is spelled (a listing costs
// the system more than the one open it would spare: a skin of a picture a folder asks the disk
// once a picture, not twice).
void ExpectPictures(const TSkinSource& source, const std::set<std::string>& names);

// What the name resolves to, found once per spelling for the source; a file is opened once,
// and its bytes (all of one of a picture's size, else the first) kept for what follows.
const TSkinSource::PictureFile& ResolvePicture(const TSkinSource& source, const std::string& name);
// What decoding the file will take at its peak, from its first bytes (a JPEG's first scan tells
// what its decoder keeps); 0 when they say nothing, and the decode judges it.
int64_t StatedPictureBytes(const TSkinSource::PictureFile& file);

// The picture as decoded, or as a 24-bit copy, shared by every entry that names it; null
// when missing.
std::shared_ptr<TBitmap> SharedPicture(const TSkinSource& source, const std::string& name, bool as24bit);
// The master bitmap: a decode of its own, converted to 24 bits in place.
std::shared_ptr<TBitmap> SharedMasterPicture(const TSkinSource& source, const std::string& name);
std::shared_ptr<TJPEGImage> SharedJpeg(const TSkinSource& source, const std::string& name);
// A small JPEG tiled as a texture: a 24-bit copy of the picture, shared as the picture is.
std::shared_ptr<TBitmap> SharedJpegTexture(const TSkinSource& source, const std::string& name, const TJPEGImage& jpeg);

}  // namespace efir::skin
