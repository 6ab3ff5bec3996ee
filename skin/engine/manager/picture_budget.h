// The room a source's pictures have (MaxSkinPictureBytes for the pictures, MaxDecodedSkinSize
// with the text and records, skin_source.h): what a picture will take, judged before it is
// made, and what it takes once held, charged against the source.
//
//   int64_t peak = efir::skin::ReserveDecode(source, data, size);   // throws past the room
//   decoder.SetMostMemory(efir::skin::Room(source));
//   ...decode...
//   efir::skin::Hold(source, bitmap);
//
// A size too large to count is held just past the bound, so that sums of sizes never overflow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture_jpeg.h"
#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// What a picture with these sides takes in 24 bits a pixel.
int64_t Bytes24(int width, int height);
int64_t Bytes24(const TBitmap& picture);

// What decoding a picture will take at its peak, from its header alone: a PNG in 32 bits a
// pixel, a Windows bitmap in the 24 or 32 its decoder keeps whatever the file's depth and the
// band of rows the system converts at a time, a JPEG in 24 and, for a file that keeps every
// block's coefficients until its last scan, those too; 0 when the header says nothing (the
// decoder refuses such bytes, or bounds the sides itself).
int64_t StatedBytes(const uint8_t* data, size_t size);

// Refuses what would take the source's pictures past their bound, before it is made.
void CheckRoom(const TSkinSource& source, int64_t bytes);

// Judges a decode of these bytes from their header and refuses it past the room; gives what it
// will take at its peak.
int64_t ReserveDecode(const TSkinSource& source, const uint8_t* data, size_t size);

// What a decode may still take, its peak counted: the room both bounds leave.
uint64_t Room(const TSkinSource& source);

// Counts a picture the source now holds against the skin's decoded total, refusing it past the
// room.
void Hold(const TSkinSource& source, const TBitmap& picture);
void HoldJpeg(const TSkinSource& source, const TJPEGImage& jpeg);

// Counts a picture converted in place from `before` bytes to what it takes now.
void HoldConverted(const TSkinSource& source, const TBitmap& picture, int64_t before);

// What the picture takes as it is held (its rows at its pixel format's depth).
int64_t PictureBytes(const TBitmap& picture);

}  // namespace efir::skin
