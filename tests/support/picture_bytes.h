// Pictures made by the tests themselves, as the bytes of a file: for the readers that must
// take them and the limits that must refuse them.
//
//   WriteBytes(folder / "wide.jpg", efir::test::JpegBytes(5000, 8));
#pragma once

#include <string>

namespace efir::test {

// A JPEG of one grey, of any size (a large one costs only its compressed bytes), baseline or
// progressive, Huffman- or arithmetic-coded.
std::string JpegBytes(int width, int height, bool progressive = false, bool arithmetic = false);

}  // namespace efir::test
