// Pictures made by the tests themselves, as the bytes of a file: for the readers that must
// take them and the limits that must refuse them.
//
//   WriteBytes(folder / "wide.jpg", efir::test::JpegBytes(5000, 8));
//   WriteBytes(folder / "hidden.jpg", efir::test::WithHiddenFrame(efir::test::JpegBytes(8192, 8192, true, true), efir::test::kZeroAfterStart));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace efir::test {

// A JPEG of one grey, of any size (a large one costs only its compressed bytes), baseline or
// progressive, Huffman- or arithmetic-coded.
std::string JpegBytes(int width, int height, bool progressive = false, bool arithmetic = false);

// A grey progressive JPEG of `scans` scans (at most 127), each a legal step: the DC, then one
// AC coefficient after another in two steps of successive approximation.
std::string GreyJpegOfScans(int width, int height, int scans);

// Bytes placed after a JPEG's start that libjpeg passes over, and a marker reader that stops
// at them would not: a stray zero, an application segment of length 0, a comment of length 1.
enum JpegHidingTrick { kZeroAfterStart, kEmptyApp0, kShortComment };
std::string WithHiddenFrame(std::string jpeg, JpegHidingTrick trick);

// The JPEG with its last scan (header and data) repeated `times` more times before its end: a
// progressive picture's last scan of a plain picture costs a few bytes.
std::string WithRepeatedLastScan(const std::string& jpeg, int times);

// The JPEG with its frame header stating other sides; the data stays that of the real ones.
std::string WithStatedSides(std::string jpeg, uint16_t width, uint16_t height);

// An uncompressed bitmap file of these sides and depth: its headers, the palette (each entry
// 0x00RRGGBB, as the file's colour table keeps it) and `rows` as they stand, bottom row first,
// each padded to four bytes as the format has it.
std::string BmpFileBytes(int width, int height, int bits, const std::vector<uint32_t>& paletteBgr,
                         const std::string& rows);

// A black 1-bit bitmap file: an eighth of a byte a pixel in the file, three in the picture
// decoded.
std::string OneBitBmpBytes(int width, int height);

// A run-length coded bitmap file (`bits` 8 or 4, BI_RLE8 or BI_RLE4) of these sides, palette
// and codes, bottom row first as the format has it.
std::string RunLengthBmpBytes(int width, int height, int bits, const std::vector<uint32_t>& paletteBgr,
                              const std::vector<uint8_t>& codes);

}  // namespace efir::test
