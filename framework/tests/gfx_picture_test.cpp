// Picture files of every kind: fixtures are written by the same libraries (or by hand) into
// the test's working folder, then read back through the picture classes.
#include "framework/graphics/picture.h"

#include "framework/core/exceptions.h"
#include "framework/graphics/picture_gif.h"
#include "framework/graphics/picture_icon.h"
#include "framework/graphics/picture_jpeg.h"
#include "framework/graphics/picture_png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include "tests/support/picture_bytes.h"

namespace {

struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

Pixel pictureAt(const TBitmap& bmp, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(bmp.ScanLine(y));
  if (bmp.PixelFormat() == pf24bit) return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255};
  return {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]};
}

// Colours within `tolerance`; alpha is not compared (blending leaves GDI's own there).
bool similar(const Pixel& a, const Pixel& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::vector<uint8_t> readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// ---- fixtures ----

// 3×2 with four levels of alpha.
const Pixel kPng[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                      {10, 20, 30, 255}, {200, 100, 50, 64}, {255, 255, 255, 255}};

// 3×2, every pixel opaque.
const Pixel kOpaquePng[] = {{0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255},
                            {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};

void writePng(const std::string& name, const Pixel (&pixels)[6] = kPng) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, name.c_str(), 0, pixels, 0, nullptr)) << image.message;
}

// 16×8: a red block and a blue block, each one JPEG block so that the colours survive.
std::vector<uint8_t> jpegBytes(bool progressive, bool arithmetic = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 16;
  info.image_height = 8;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  info.arith_code = arithmetic;
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(16 * 3);
  for (int x = 0; x < 16; ++x) {
    row[x * 3 + 0] = x < 8 ? 255 : 0;
    row[x * 3 + 2] = x < 8 ? 0 : 255;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(out, out + size);
  free(out);
  return bytes;
}

void writeJpeg(const std::string& name) { writeBytes(name, jpegBytes(false)); }

// The file with its frame header stating another size; the data stays that of 16×8.
std::vector<uint8_t> withStatedJpegSize(std::vector<uint8_t> bytes, uint16_t width, uint16_t height) {
  for (size_t i = 2; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2 || bytes[i + 1] == 0xC9 || bytes[i + 1] == 0xCA)) {
      bytes[i + 5] = static_cast<uint8_t>(height >> 8), bytes[i + 6] = static_cast<uint8_t>(height);
      bytes[i + 7] = static_cast<uint8_t>(width >> 8), bytes[i + 8] = static_cast<uint8_t>(width);
      return bytes;
    }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

// The file with `count` comments of `each` bytes after its start: bytes that are no picture data.
std::vector<uint8_t> withComments(std::vector<uint8_t> bytes, int count, size_t each) {
  std::vector<uint8_t> comment = {0xFF, 0xFE, static_cast<uint8_t>((each + 2) >> 8), static_cast<uint8_t>(each + 2)};
  comment.resize(4 + each, 'c');
  for (int i = 0; i < count; ++i) bytes.insert(bytes.begin() + 2, comment.begin(), comment.end());
  return bytes;
}

// The file with `extra` zero bytes at the end of its last scan's coded data, which a decoder
// skips as it finishes the scan.
std::vector<uint8_t> withPaddedData(std::vector<uint8_t> bytes, size_t extra) {
  bytes.insert(bytes.end() - 2, extra, 0);
  return bytes;
}

// A 5×9 screen (or one of another height) with a 4×9 frame at x = 1; colour index = row % 3,
// index 2 transparent.
const GifColorType kGifColours[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 0}};

void writeGif(const std::string& name, bool interlaced, int screenHeight = 9) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(name.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  ColorMapObject* map = GifMakeMapObject(4, kGifColours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 5, screenHeight, 8, 0, map);
  const GifByteType control[] = {1, 0, 0, 2};  // transparent colour index 2
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  EGifPutImageDesc(gif, 1, 0, 4, 9, interlaced, nullptr);
  std::vector<int> order;
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (int y = interlaced ? starts[pass] : 0; y < 9; y += interlaced ? steps[pass] : 1) order.push_back(y);
  for (int y : order) {
    std::vector<GifPixelType> line(4, static_cast<GifPixelType>(y % 3));
    EGifPutLine(gif, line.data(), 4);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
}

// A 16×16 icon in the 32-bit bitmap layout: opaque green with a transparent top-left corner.
std::vector<uint8_t> handMadeIcon() {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const uint32_t imageBytes = 40 + 16 * 16 * 4 + 16 * 4;
  put(0, 2), put(1, 2), put(1, 2);                            // directory
  put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2), put(imageBytes, 4), put(22, 4);
  put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);  // header: height is doubled
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = 15; y >= 0; --y)                               // colour rows, bottom-up
    for (int x = 0; x < 16; ++x) put(x < 4 && y < 4 ? 0 : 0xFF00C000, 4);
  for (int y = 15; y >= 0; --y) put(y < 4 ? 0xF0 : 0, 4);     // AND mask rows
  return out;
}

// The hand-made icon with its bitmap header's width and height replaced.
std::vector<uint8_t> iconStating(uint32_t width, uint32_t rows) {
  std::vector<uint8_t> bytes = handMadeIcon();
  for (int i = 0; i < 4; ++i) {
    bytes[22 + 4 + i] = static_cast<uint8_t>(width >> (8 * i));
    bytes[22 + 8 + i] = static_cast<uint8_t>(rows >> (8 * i));
  }
  return bytes;
}

// The hand-made icon with one field of its bitmap header, at `offset` in it, replaced.
std::vector<uint8_t> iconWithHeaderField(size_t offset, uint32_t value) {
  std::vector<uint8_t> bytes = handMadeIcon();
  for (size_t i = 0; i < 4; ++i) bytes[22 + offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// An icon whose one entry is a PNG file stating that size (its pixels are not there).
std::vector<uint8_t> pngIconStating(uint32_t side) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int shift : {24, 16, 8, 0, 24, 16, 8, 0}) png.push_back(static_cast<uint8_t>(side >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  png.resize(64, 0);
  std::vector<uint8_t> out = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0, 64, 0, 0, 0, 22, 0, 0, 0};
  for (uint8_t byte : png) out.push_back(byte);
  return out;
}

// ---- tests ----

TEST(GfxPicture, PngKeepsColoursAndAlpha) {
  writePng("p.png");
  TPngImage png;
  png.LoadFromFile("p.png");
  ASSERT_EQ(png.Width(), 3);
  ASSERT_EQ(png.Height(), 2);
  EXPECT_EQ(png.Bitmap().PixelFormat(), pf32bit);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pictureAt(png.Bitmap(), i % 3, i / 3), kPng[i]) << i;

  const std::vector<uint8_t> bytes = readFile("p.png");
  TPngImage fromMemory;
  fromMemory.LoadFromMemory(bytes.data(), bytes.size());
  EXPECT_EQ(pictureAt(fromMemory.Bitmap(), 1, 0), kPng[1]);
}

TEST(GfxPicture, PngIsBlendedOverWhatIsBelow) {
  writePng("blend.png");
  TPngImage png;
  png.LoadFromFile("blend.png");
  TBitmap target(6, 4, pf32bit);
  target.Canvas().Brush().SetColor(clWhite);
  target.Canvas().FillRect({0, 0, 6, 4});
  target.Canvas().Draw(0, 0, png);
  EXPECT_TRUE(similar(pictureAt(target, 0, 0), {255, 0, 0}, 1)) << pictureAt(target, 0, 0);
  EXPECT_TRUE(similar(pictureAt(target, 1, 0), {127, 255, 127}, 2)) << pictureAt(target, 1, 0);
  EXPECT_TRUE(similar(pictureAt(target, 2, 0), {255, 255, 255}, 1)) << pictureAt(target, 2, 0);
  EXPECT_TRUE(similar(pictureAt(target, 1, 1), {241, 216, 204}, 2)) << pictureAt(target, 1, 1);

  target.Canvas().FillRect({0, 0, 6, 4});
  target.Canvas().StretchDraw({0, 0, 6, 4}, png);
  EXPECT_TRUE(similar(pictureAt(target, 1, 1), {255, 0, 0}, 1)) << "stretched twice as large";
  EXPECT_TRUE(similar(pictureAt(target, 5, 1), {255, 255, 255}, 1));
}

// A picture blends from a copy made at its first draw: loaded again, it draws its new pixels,
// opaque ones too.
TEST(GfxPicture, APictureLoadedAgainDrawsItsNewPixels) {
  writePng("with_alpha.png");
  writePng("opaque.png", kOpaquePng);
  TPngImage png;
  png.LoadFromFile("with_alpha.png");
  TBitmap target(3, 2, pf32bit);
  target.Canvas().Brush().SetColor(clWhite);
  target.Canvas().FillRect({0, 0, 3, 2});
  target.Canvas().Draw(0, 0, png);
  ASSERT_TRUE(similar(pictureAt(target, 1, 0), {127, 255, 127}, 2)) << pictureAt(target, 1, 0);

  png.LoadFromFile("opaque.png");
  target.Canvas().FillRect({0, 0, 3, 2});
  target.Canvas().Draw(0, 0, png);
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(similar(pictureAt(target, i % 3, i / 3), kOpaquePng[i], 0)) << i << pictureAt(target, i % 3, i / 3);

  png.LoadFromFile("with_alpha.png");
  target.Canvas().FillRect({0, 0, 3, 2});
  target.Canvas().Draw(0, 0, png);
  EXPECT_TRUE(similar(pictureAt(target, 1, 0), {127, 255, 127}, 2)) << pictureAt(target, 1, 0);
  EXPECT_TRUE(similar(pictureAt(target, 2, 0), {255, 255, 255}, 1)) << pictureAt(target, 2, 0);
}

TEST(GfxPicture, JpegDecodesToItsColours) {
  writeJpeg("j.jpg");
  TJPEGImage jpeg;
  jpeg.LoadFromFile("j.jpg");
  ASSERT_EQ(jpeg.Width(), 16);
  ASSERT_EQ(jpeg.Height(), 8);
  EXPECT_EQ(jpeg.Bitmap().PixelFormat(), pf24bit);
  EXPECT_TRUE(similar(pictureAt(jpeg.Bitmap(), 3, 4), {255, 0, 0}, 8)) << pictureAt(jpeg.Bitmap(), 3, 4);
  EXPECT_TRUE(similar(pictureAt(jpeg.Bitmap(), 12, 4), {0, 0, 255}, 8)) << pictureAt(jpeg.Bitmap(), 12, 4);
}

// A frame that runs past the picture's bottom shows the rows that land on it.
TEST(GfxPicture, GifFirstFrameWithTransparency) {
  const struct {
    int Height;
    bool Interlaced;
  } cases[] = {{9, false}, {9, true}, {5, false}, {5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Interlaced ? "interlaced" : "progressive") + ", " + std::to_string(c.Height) + " high");
    writeGif("g.gif", c.Interlaced, c.Height);
    TGIFImage gif;
    gif.LoadFromFile("g.gif");
    ASSERT_EQ(gif.Width(), 5);
    ASSERT_EQ(gif.Height(), c.Height);
    for (int y = 0; y < c.Height; ++y) {
      const GifColorType colour = kGifColours[y % 3];
      const Pixel expected{colour.Red, colour.Green, colour.Blue, static_cast<uint8_t>(y % 3 == 2 ? 0 : 255)};
      EXPECT_EQ(pictureAt(gif.Bitmap(), 2, y), expected) << "row " << y;
      EXPECT_EQ(pictureAt(gif.Bitmap(), 0, y).a, 0) << "outside the frame, row " << y;
    }
  }
}

// A picture that is shown as a JPEG picture anyway takes the frame's colours straight into
// 24 bits: those under the transparent colour too, and black where the frame does not reach.
TEST(GfxPicture, GifFrameDecodedStraightIntoTwentyFourBits) {
  writeGif("straight.gif", true);
  const std::vector<uint8_t> bytes = readFile("straight.gif");
  TBitmap frame;
  frame.SetPixelFormat(pf24bit);
  efir::DecodeGif(bytes.data(), bytes.size(), frame);
  ASSERT_EQ(frame.PixelFormat(), pf24bit);
  ASSERT_EQ(frame.Width(), 5);
  ASSERT_EQ(frame.Height(), 9);
  for (int y = 0; y < 9; ++y) {
    const GifColorType c = kGifColours[y % 3];
    EXPECT_EQ(pictureAt(frame, 2, y), (Pixel{c.Red, c.Green, c.Blue, 255})) << "row " << y;
    EXPECT_EQ(pictureAt(frame, 0, y), (Pixel{0, 0, 0, 255})) << "outside the frame, row " << y;
  }
}

// A JPEG picture told the least size it is needed at decodes a large file at the smallest of
// 1/2, 1/4, 1/8 that keeps each side at least that large (or as large as the file's own).
TEST(GfxPicture, AJpegNeededSmallerIsDecodedAtAFractionOfItsSize) {
  struct Case {
    int width, height;
    SIZE least;
    int decodedWidth, decodedHeight;
  };
  const Case cases[] = {
      {2000, 1000, {91, 90}, 250, 125},  // an eighth
      {800, 400, {91, 90}, 200, 100},    // a quarter: an eighth would leave 50 rows
      {200, 200, {91, 90}, 100, 100},    // a half
      {100, 100, {91, 90}, 100, 100},    // a half would be too small
      {16, 4096, {91, 90}, 16, 4096},    // the narrow side is no larger than asked for
      {2000, 1000, {0, 0}, 2000, 1000},  // no least size: whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at least " +
                 std::to_string(c.least.cx) + " x " + std::to_string(c.least.cy));
    const std::string bytes = efir::test::JpegBytes(c.width, c.height);
    TJPEGImage jpeg;
    jpeg.SetLeastSize(c.least);
    jpeg.LoadFromMemory(bytes.data(), bytes.size());
    EXPECT_EQ(jpeg.Width(), c.decodedWidth);
    EXPECT_EQ(jpeg.Height(), c.decodedHeight);
  }
}

TEST(GfxPicture, GifFrameAssignedIntoAJpegPicture) {
  writeGif("frame.gif", false);
  TGIFImage gif;
  gif.LoadFromFile("frame.gif");
  TJPEGImage jpeg;
  jpeg.Assign(gif.Bitmap());
  EXPECT_EQ(jpeg.Width(), 5);
  EXPECT_EQ(jpeg.Bitmap().PixelFormat(), pf24bit);
  EXPECT_EQ(pictureAt(jpeg.Bitmap(), 3, 1), (Pixel{0, 0, 255, 255}));
  // Taken rather than copied, the frame becomes a JPEG picture all the same.
  TBitmap frame;
  frame.Assign(gif.Bitmap());
  TJPEGImage taken;
  taken.TakeBitmap(frame);
  EXPECT_EQ(taken.Bitmap().PixelFormat(), pf24bit);
  EXPECT_EQ(pictureAt(taken.Bitmap(), 3, 1), (Pixel{0, 0, 255, 255}));
  EXPECT_TRUE(frame.Empty());

  TPngImage opaque;
  opaque.Assign(jpeg);
  EXPECT_EQ(pictureAt(opaque.Bitmap(), 3, 0), (Pixel{255, 0, 0, 255})) << "24-bit pictures become opaque";
}

TEST(GfxPicture, IconLoadsWithItsTransparency) {
  writeBytes("i.ico", handMadeIcon());
  TIcon icon;
  icon.LoadFromFile("i.ico");
  EXPECT_NE(icon.Handle(), nullptr);
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(icon.Height(), 16);
  TBitmap bmp;
  bmp.Assign(icon);
  EXPECT_EQ(pictureAt(bmp, 8, 8), (Pixel{0, 0xC0, 0, 255}));
  EXPECT_EQ(pictureAt(bmp, 1, 1).a, 0);
}

TEST(GfxPicture, ThePictureKindFollowsTheExtension) {
  writePng("kind.png");
  writeJpeg("kind.JPG");
  writeJpeg("kind.jpeg");
  writeGif("kind.gif", false);
  writeBytes("kind.ico", handMadeIcon());
  TBitmap(2, 2, pf24bit).SaveToFile("kind.bmp");
  const struct { const char* file; bool (*is)(const TGraphic*); } cases[] = {
      {"kind.png", [](const TGraphic* g) { return dynamic_cast<const TPngImage*>(g) != nullptr; }},
      {"kind.JPG", [](const TGraphic* g) { return dynamic_cast<const TJPEGImage*>(g) != nullptr; }},
      {"kind.jpeg", [](const TGraphic* g) { return dynamic_cast<const TJPEGImage*>(g) != nullptr; }},
      {"kind.gif", [](const TGraphic* g) { return dynamic_cast<const TGIFImage*>(g) != nullptr; }},
      {"kind.ico", [](const TGraphic* g) { return dynamic_cast<const TIcon*>(g) != nullptr; }},
      {"kind.bmp", [](const TGraphic* g) { return dynamic_cast<const TBitmap*>(g) != nullptr; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromFile(c.file);
    EXPECT_TRUE(c.is(picture.Graphic()));
    EXPECT_GT(picture.Width(), 0);
    EXPECT_EQ(changes, 1);
  }

  TPicture picture;
  EXPECT_THROW(picture.LoadFromFile("kind.txt"), EPictureError);
  EXPECT_THROW(picture.LoadFromFile("noextension"), EPictureError);
  EXPECT_THROW(picture.LoadFromFile("missing.png"), EPictureError);

  TPicture::RegisterFileFormat(".LOGO", [] { return std::make_unique<TPngImage>(); });
  writePng("kind.logo");
  picture.LoadFromFile("kind.logo");
  EXPECT_EQ(picture.Width(), 3);
}

TEST(GfxPicture, AssignCopiesAndClearing) {
  writePng("a.png");
  TPngImage png;
  png.LoadFromFile("a.png");
  TPicture picture;
  picture.Assign(&png);
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), &png);
  EXPECT_NE(dynamic_cast<TPngImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(pictureAt(static_cast<TPngImage*>(picture.Graphic())->Bitmap(), 1, 0), kPng[1]);

  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  picture.Bitmap().SetSize(4, 4);
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(changes, 2) << "replaced by a bitmap, then the bitmap resized";
  picture.Assign(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Width(), 0);
}

// Every kind, cut short or replaced by junk, raises the picture error and keeps what the
// picture held before.
TEST(GfxPicture, DamagedFilesRaisePictureErrors) {
  writePng("good.png");
  writeJpeg("good.jpg");
  writeGif("good.gif", false);
  writeBytes("good.ico", handMadeIcon());
  TBitmap(7, 5, pf24bit).SaveToFile("good.bmp");
  for (const char* extension : {".png", ".jpg", ".gif", ".ico", ".bmp"}) {
    const std::vector<uint8_t> good = readFile(std::string("good") + extension);
    ASSERT_GT(good.size(), 40u);
    const struct { const char* name; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"junk", std::vector<uint8_t>(300, 0xA5)},
        {"first bytes only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"end cut off", std::vector<uint8_t>(good.begin(), good.end() - 20)}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(extension) + " " + c.name);
      const std::string file = std::string("bad") + extension;
      writeBytes(file, c.bytes);
      TPicture picture;
      picture.LoadFromFile(std::string("good") + extension);
      TGraphic* before = picture.Graphic();
      try {
        picture.LoadFromFile(file);
        ADD_FAILURE() << "no error";
      } catch (const EPictureError& e) {
        EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
      }
      EXPECT_EQ(picture.Graphic(), before);
    }
  }
}

// Files whose headers state more than their bytes hold are refused from the header: no crash
// inside the system's icon creation, and no JPEG data read for a picture too large to keep.
TEST(GfxPicture, ForgedSizesAreRefusedFromTheHeader) {
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;     // nullptr: loads
    int64_t decompressions;  // JPEG decodes that went past the header
  } cases[] = {
      {"forged.ico", iconStating(0x04000010, 32), "Invalid icon data", 0},  // width × 16 × 4 wraps 32 bits
      {"taller.ico", iconStating(16, 64), "Icon data is truncated", 0},
      // Bit fields: three masks after the header; a colour table stated for 32 bits a pixel.
      {"bitfields.ico", iconWithHeaderField(16, BI_BITFIELDS), "Icon data is truncated", 0},
      {"palette.ico", iconWithHeaderField(32, 16), "Icon data is truncated", 0},
      {"pngentry.ico", pngIconStating(30000), "Invalid icon data", 0},
      {"good.ico", handMadeIcon(), nullptr, 0},
      {"huge.jpg", withStatedJpegSize(jpegBytes(true), 30000, 30000), "too large", 0},
      {"hugebase.jpg", withStatedJpegSize(jpegBytes(false), 30000, 30000), "too large", 0},
      {"wide.jpg", withStatedJpegSize(jpegBytes(true), 65500, 16), "too large", 0},
      // Within the sides, but more blocks than the file has bits: a progressive decoder would
      // take hundreds of megabytes for their coefficients before finding the data short.
      {"stated8192.jpg", withStatedJpegSize(jpegBytes(true), 8192, 8192), "truncated", 0},
      {"stated8192base.jpg", withStatedJpegSize(jpegBytes(false), 8192, 8192), "truncated", 0},
      {"stated1000.jpg", withStatedJpegSize(jpegBytes(true), 1000, 1000), "truncated", 0},
      // Comments are no picture data however many of them come.
      {"comments.jpg", withComments(withStatedJpegSize(jpegBytes(true), 8192, 8192), 4, 60000), "truncated", 0},
      // Arithmetic coding has no least cost a block: its files are bounded by the coefficients
      // they would have the decoder keep, whatever their coded data's length.
      {"arith8192.jpg", withPaddedData(withStatedJpegSize(jpegBytes(true, true), 8192, 8192), 60000), "too large", 0},
      {"arith.jpg", jpegBytes(true, true), nullptr, 1},
      {"arithbase.jpg", jpegBytes(false, true), nullptr, 1},
      {"progressive.jpg", jpegBytes(true), nullptr, 1},
      {"baseline.jpg", jpegBytes(false), nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(c.name, c.bytes);
    TPicture picture;
    const int64_t before = efir::JpegDecompressionsStarted();
    std::string error;
    try {
      picture.LoadFromFile(c.name);
    } catch (const EPictureError& e) {
      error = e.Message();
    }
    EXPECT_EQ(efir::JpegDecompressionsStarted() - before, c.decompressions);
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(picture.Graphic(), nullptr);
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(picture.Width(), 16);
    }
  }
}

// A frame behind bytes that libjpeg passes over (a stray zero, an application segment of
// length 0, a comment of length 1) is judged as the decoder reads it: libjpeg's own 8192 x 8192
// arithmetic progressive picture is too large, a short Huffman file stating that size is
// damaged, both from the header.
TEST(GfxPicture, AFrameBehindBytesTheDecoderSkipsIsJudgedAsItReadsIt) {
  const std::string arithmetic = efir::test::JpegBytes(8192, 8192, true, true);
  const std::string shortHuffman = efir::test::WithStatedSides(efir::test::JpegBytes(16, 8, true), 8192, 8192);
  for (efir::test::JpegHidingTrick trick : {efir::test::kZeroAfterStart, efir::test::kEmptyApp0, efir::test::kShortComment}) {
    for (const auto& [file, error] : {std::pair{arithmetic, "too large"}, std::pair{shortHuffman, "truncated"}}) {
      SCOPED_TRACE(std::to_string(trick) + " " + error);
      const std::string hidden = efir::test::WithHiddenFrame(file, trick);
      const efir::JpegLayout layout = efir::ReadJpegLayout(reinterpret_cast<const uint8_t*>(hidden.data()), hidden.size());
      EXPECT_EQ(layout.Width, 8192u);
      EXPECT_EQ(layout.Blocks, uint64_t{1024} * 1024 * 3 / 2);  // full-size brightness, colours at a quarter
      EXPECT_TRUE(layout.WholeCoefficients);
      const int64_t before = efir::JpegDecompressionsStarted();
      TJPEGImage jpeg;
      try {
        jpeg.LoadFromMemory(hidden.data(), hidden.size());
        ADD_FAILURE() << "loaded";
      } catch (const EPictureError& e) {
        EXPECT_NE(e.Message().find(error), std::string::npos) << e.Message();
      }
      EXPECT_EQ(efir::JpegDecompressionsStarted(), before);
    }
  }
}

// Each decoder holds itself to what its caller gives. libjpeg's memory manager: a progressive
// picture of 3 MiB keeps 3 MiB of coefficients besides, and one of either that does not fit is
// refused as too large once the library asks for it. A PNG, from the header libpng reads, at
// 4 bytes a pixel; a BMP from its header at what its decode peaks at.
TEST(GfxPicture, ADecodeTakesNoMoreMemoryThanItsCallerGives) {
  constexpr uint64_t kMiB = 1024 * 1024;
  std::string png(size_t{4} * kMiB, '\x60');
  {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 1024;
    image.format = PNG_FORMAT_RGBA;
    const std::string pixels = png;
    png_alloc_size_t size = png.size();
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr)) << image.message;
    png.resize(size);
  }
  const std::string bmp = efir::test::BmpFileBytes(1024, 1024, 24, {}, std::string(size_t{3} * kMiB, '\x40'));
  const auto bmpPeak = static_cast<uint64_t>(efir::BitmapFileBytes(bmp.data(), bmp.size()));
  ASSERT_GT(bmpPeak, 3 * kMiB);
  // Each decodes the file into a picture of its own and gives its width.
  using Decode = int (*)(const std::string& file, uint64_t most);
  const Decode jpeg = [](const std::string& file, uint64_t most) {
    TJPEGImage picture;
    picture.SetMostDecodeMemory(most);
    picture.LoadFromMemory(file.data(), file.size());
    return picture.Width();
  };
  const Decode pngInto = [](const std::string& file, uint64_t most) {
    TBitmap picture;
    efir::DecodePng(file.data(), file.size(), picture, efir::kMaxPictureSide, most);
    return picture.Width();
  };
  const Decode bmpInto = [](const std::string& file, uint64_t most) {
    TBitmap picture;
    picture.LoadFromMemory(file.data(), file.size(), most);
    return picture.Width();
  };
  const struct {
    const char* What;
    Decode Read;
    std::string File;
    uint64_t Most;
    bool Loads;
  } cases[] = {
      {"progressive JPEG", jpeg, efir::test::JpegBytes(1024, 1024, true), 8 * kMiB, true},
      {"progressive JPEG", jpeg, efir::test::JpegBytes(1024, 1024, true), 5 * kMiB, false},
      {"baseline JPEG", jpeg, efir::test::JpegBytes(1024, 1024), 4 * kMiB, true},
      {"baseline JPEG", jpeg, efir::test::JpegBytes(1024, 1024), 2 * kMiB, false},
      {"PNG", pngInto, png, 4 * kMiB, true},
      {"PNG", pngInto, png, 4 * kMiB - 1, false},
      {"BMP", bmpInto, bmp, bmpPeak, true},
      {"BMP", bmpInto, bmp, bmpPeak - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " in " + std::to_string(c.Most));
    std::string error;
    int width = 0;
    try {
      width = c.Read(c.File, c.Most);
    } catch (const EPictureError& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.Loads ? "" : "The picture is too large");
    EXPECT_EQ(width, c.Loads ? 1024 : 0);
  }
}

// A caller with a number of pixels left to spend (an image list building thousands of items)
// has a picture of more not decoded: it comes back empty, read no further than its header, so
// that an icon stating a PNG whose pixels are not there is not refused as damaged either. One
// that fits comes whole.
TEST(GfxPicture, APictureOfMorePixelsThanItsCallerHasLeftIsNotDecoded) {
  writePng("most.png");
  const std::vector<uint8_t> png = readFile("most.png"), icon = handMadeIcon(), hollow = pngIconStating(1024);
  for (uint64_t most : {uint64_t{6}, uint64_t{5}}) {
    SCOPED_TRACE(most);
    const efir::PngPixels decoded = efir::DecodePngPixels(png.data(), png.size(), efir::kMaxPictureSide, most);
    EXPECT_EQ(decoded.Width, most == 6 ? 3 : 0);
    EXPECT_EQ(decoded.Height, most == 6 ? 2 : 0);
    ASSERT_EQ(decoded.Pixels.size(), most == 6 ? 6u : 0u);
    for (size_t i = 0; i < decoded.Pixels.size(); ++i) {
      const uint32_t p = decoded.Pixels[i];
      EXPECT_EQ((Pixel{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)}), kPng[i]) << i;
    }
  }
  for (uint64_t most : {uint64_t{256}, uint64_t{255}}) {
    SCOPED_TRACE(most);
    TBitmap picture(4, 4, pf32bit);  // what was there before goes either way
    DecodeIcon(icon.data(), icon.size(), picture, most);
    EXPECT_EQ(picture.Width(), most == 256 ? 16 : 0);
    if (most == 256) {
      EXPECT_EQ(pictureAt(picture, 8, 8), (Pixel{0, 0xC0, 0, 255}));
      EXPECT_EQ(pictureAt(picture, 1, 1).a, 0);
    }
  }
  TBitmap picture;
  EXPECT_NO_THROW(DecodeIcon(hollow.data(), hollow.size(), picture, 1024 * 1024 - 1));
  EXPECT_TRUE(picture.Empty());
  EXPECT_THROW(DecodeIcon(hollow.data(), hollow.size(), picture, 1024 * 1024), EPictureError);
}

// A progressive picture may have as many scans as encoders write, and no more; scans that code
// again what earlier ones coded are damage, refused at the first of them.
TEST(GfxPicture, AProgressivePicturesScansAreLimited) {
  const struct {
    const char* What;
    std::string File;
    const char* Error;  // nullptr: loads
  } cases[] = {
      {"the most scans", efir::test::GreyJpegOfScans(64, 64, efir::kMostJpegScans), nullptr},
      {"one scan more", efir::test::GreyJpegOfScans(64, 64, efir::kMostJpegScans + 1),
       "Invalid JPEG data: the picture has more than 100 scans"},
      {"a scan repeated", efir::test::WithRepeatedLastScan(efir::test::JpegBytes(64, 64, true), 1),
       "Invalid JPEG data: the file is truncated or damaged"},
      {"a scan repeated a thousand times", efir::test::WithRepeatedLastScan(efir::test::JpegBytes(64, 64, true), 1000),
       "Invalid JPEG data: the file is truncated or damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TJPEGImage jpeg;
    std::string error;
    try {
      jpeg.LoadFromMemory(c.File.data(), c.File.size());
    } catch (const EPictureError& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.Error ? c.Error : "");
    EXPECT_EQ(jpeg.Width(), c.Error ? 0 : 64);
  }
}

// Files libjpeg writes itself with arithmetic coding load, however little their plain blocks
// cost it: a 2048 x 2048 progressive picture of a few hundred bytes, and an 8192 x 8192
// sequential one (read at an eighth of its sides).
TEST(GfxPicture, ArithmeticCodedFilesOfFewBytesLoad) {
  const struct {
    int Side;
    bool Progressive;
    SIZE Least;
    int Decoded;
  } cases[] = {
      {2048, true, {0, 0}, 2048},
      {8192, false, {1024, 1024}, 1024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Side);
    const std::string file = efir::test::JpegBytes(c.Side, c.Side, c.Progressive, true);
    EXPECT_LT(file.size(), 1000u);
    TJPEGImage jpeg;
    jpeg.SetLeastSize(c.Least);
    jpeg.LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(jpeg.Width(), c.Decoded);
    EXPECT_TRUE(similar(pictureAt(jpeg.Bitmap(), c.Decoded / 2, c.Decoded / 2), {0x40, 0x40, 0x40, 255}, 2));
  }
}

}  // namespace
