#include "skin/engine/manager/alpha_image_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>

#include "framework/core/exceptions.h"
#include "framework/core/streams.h"
#include "framework/graphics/gdi.h"
#include "framework/graphics/picture_icon.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/textures.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/png_fixtures.h"

namespace efir::test {
namespace {

// Blending keeps a channel within one step of the picture's own; resampling within a few.
void ExpectNear(TColor actual, TColor expected, int tolerance = 1) {
  for (int shift : {0, 8, 16})
    EXPECT_NEAR((actual >> shift) & 0xFF, (expected >> shift) & 0xFF, tolerance) << std::hex << actual;
}

// The bytes of a 16 x 16 .ico file without alpha: 24-bit red, the left half masked out.
std::vector<uint8_t> MaskedIco() {
  const int side = 16, xorRow = side * 3, andRow = 4;
  const uint32_t imageSize = 40 + xorRow * side + andRow * side;
  std::vector<uint8_t> b;
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
  put16(0), put16(1), put16(1);                                // icon file, one image
  b.insert(b.end(), {side, side, 0, 0}), put16(1), put16(24);  // 16 x 16, 24 bits
  put32(imageSize), put32(6 + 16);
  put32(40), put32(side), put32(side * 2), put16(1), put16(24), put32(0), put32(0), put32(0), put32(0), put32(0),
      put32(0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) b.insert(b.end(), {0, 0, 255});  // blue, green, red
  for (int y = 0; y < side; ++y) b.insert(b.end(), {0xFF, 0x00, 0, 0});  // left 8 pixels transparent
  return b;
}

// A 1-bit .ico file of these sides, black and opaque: an eighth of a byte a pixel and as much
// again for the mask.
std::vector<uint8_t> OneBitIco(int width, int height) {
  const size_t row = static_cast<size_t>(width + 31) / 32 * 4, rows = row * 2 * static_cast<size_t>(height);
  std::vector<uint8_t> b;
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
  put16(0), put16(1), put16(1);
  b.insert(b.end(), {0, 0, 2, 0}), put16(1), put16(1);  // stated 256 x 256 as large ones are
  put32(static_cast<uint32_t>(40 + 8 + rows)), put32(6 + 16);
  put32(40), put32(static_cast<uint32_t>(width)), put32(static_cast<uint32_t>(height * 2)), put16(1), put16(1);
  for (int i = 0; i < 6; ++i) put32(0);
  put32(0x000000), put32(0xFFFFFF);
  b.resize(b.size() + rows, 0);
  return b;
}

// A PNG whose header states these sides over the pixels of a 1 x 1 picture: decoded, it is
// refused for the pixels that are not there.
std::vector<uint8_t> PngStating(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = SolidPng(1, {0, 0, 0, 255});
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
  };
  put(16, width), put(20, height);
  put(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));  // of the header chunk's name and fields
  return png;
}

// A strip of four 4 x 4 frames: red, green, blue, white.
std::vector<uint8_t> FourFrames() {
  const Rgba colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
  std::vector<Rgba> pixels;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back(colours[x / 4]);
  return EncodePng(16, 4, pixels);
}

TEST(imagelist_Add, ItemsBuildTheSystemList) {
  TsAlphaImageList list(nullptr);
  ASSERT_NE(list.Handle(), nullptr);
  list.AddItem(ifPNG, SolidPng(16, {255, 0, 0, 255}));
  list.AddItem(ifPNG, SolidPng(32, {0, 0, 255, 128}));  // scaled to the list's size
  EXPECT_EQ(list.Count(), 2);
  EXPECT_TRUE(list.StdListBuilt);
  EXPECT_EQ(list.Items.size(), 2u);

  TsAlphaImageList dropping(nullptr);
  dropping.KeepSourceItems = false;
  dropping.AddItem(ifPNG, SolidPng(16, {255, 0, 0, 255}));
  EXPECT_EQ(dropping.Count(), 1);
  EXPECT_TRUE(dropping.Items.empty());
  TBitmap fromIcon;
  ASSERT_TRUE(dropping.GetBitmap32(0, &fromIcon));
  EXPECT_EQ(At(fromIcon, 8, 8), clRed);
  EXPECT_EQ(AlphaAt(fromIcon, 8, 8), 255);
}

TEST(imagelist_Add, DamagedPngRaisesThePictureError) {
  TsAlphaImageList list(nullptr);
  std::vector<uint8_t> bytes = SolidPng(16, {255, 0, 0, 255});
  bytes.resize(bytes.size() / 2);
  EXPECT_THROW(list.AddItem(ifPNG, bytes), EPictureError);
}

TEST(imagelist_Add, ADamagedItemLeavesTheListWithThePicturesBeforeIt) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifPNG, SolidPng(16, {255, 0, 0, 255}));
  std::vector<uint8_t> damaged = SolidPng(16, {0, 0, 255, 255});
  damaged.resize(damaged.size() / 2);
  EXPECT_THROW(list.AddItem(ifPNG, damaged), EPictureError);
  EXPECT_EQ(list.Count(), 1);
  TBitmap picture;
  EXPECT_TRUE(list.GetBitmap32(0, &picture));
  EXPECT_FALSE(list.GetBitmap32(1, &picture));
}

TEST(imagelist_Bitmap, EntriesComeAtTheListSizeWithAlphaAndBadIndexesAreRefused) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifPNG, SolidPng(16, {0, 255, 0, 100}));
  list.AddItem(ifPNG, SolidPng(32, {0, 0, 255, 255}));
  TBitmap same, resampled;
  ASSERT_TRUE(list.GetBitmap32(0, &same));
  EXPECT_EQ(same.PixelFormat(), pf32bit);
  EXPECT_EQ(At(same, 3, 3), clLime);
  EXPECT_EQ(AlphaAt(same, 3, 3), 100);
  ASSERT_TRUE(list.GetBitmap32(1, &resampled));
  EXPECT_EQ(resampled.Width(), 16);
  EXPECT_EQ(resampled.Height(), 16);
  EXPECT_EQ(resampled.PixelFormat(), pf32bit);
  ExpectNear(At(resampled, 8, 8), clBlue, 3);
  for (int bad : {-1, 2, 1000}) EXPECT_FALSE(list.GetBitmap32(bad, &same)) << bad;
  EXPECT_FALSE(list.GetBitmap32(0, nullptr));

  // Without its items the entry comes from the system list: the same whether the picture went
  // there by its icon (added alone) or in a strip (a rebuild).
  const Rgba halfGreen{0, 255, 0, 100};
  TsAlphaImageList byIcon(nullptr), byStrip(nullptr);
  byIcon.KeepSourceItems = byStrip.KeepSourceItems = false;
  byIcon.AddItem(ifPNG, SolidPng(16, halfGreen));
  byStrip.Items.push_back({ifPNG, pf32bit, SolidPng(16, halfGreen)});
  byStrip.GenerateStdList();
  TBitmap fromIcon, fromStrip;
  ASSERT_TRUE(byIcon.GetBitmap32(0, &fromIcon));
  ASSERT_TRUE(byStrip.GetBitmap32(0, &fromStrip));
  EXPECT_EQ(At(fromStrip, 3, 3), At(fromIcon, 3, 3));
  EXPECT_EQ(AlphaAt(fromStrip, 3, 3), AlphaAt(fromIcon, 3, 3));
  EXPECT_EQ(AlphaAt(fromStrip, 3, 3), 100);
}

TEST(imagelist_Draw, StateSelectsTheFrameAndBadIndexesDrawNothing) {
  TsAlphaImageList list(nullptr, 16, 4);
  list.AddItem(ifPNG, FourFrames());
  struct Case {
    int state;
    TColor colour;
  };
  for (const Case& c : {Case{0, clRed}, Case{1, clLime}, Case{3, clWhite}, Case{5, clWhite}, Case{-2, clRed}}) {
    SCOPED_TRACE(c.state);
    auto page = Solid(10, 8, pf24bit, clBlack);
    SIZE size{};
    list.DrawToBitmap(page.get(), 2, size, false, 4, c.state, clNone, 0, 0, 1);
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 4);
    ExpectNear(At(*page, 2, 1), c.colour);
    ExpectNear(At(*page, 5, 4), c.colour);
    EXPECT_EQ(At(*page, 6, 1), clBlack);
    EXPECT_EQ(At(*page, 1, 1), clBlack);
    EXPECT_EQ(At(*page, 2, 5), clBlack);
  }
  for (int bad : {-1, 1}) {
    auto page = Solid(10, 8, pf24bit, clBlack);
    SIZE size{};
    list.DrawToBitmap(page.get(), 2, size, false, 4, 0, clNone, 0, bad, 1);
    EXPECT_EQ(At(*page, 2, 1), clBlack) << bad;
  }
  // Zero frames count as one.
  auto page = Solid(20, 8, pf24bit, clBlack);
  SIZE size{};
  list.DrawToBitmap(page.get(), 0, size, false, 0, 0, clNone, 0, 0, 0);
  EXPECT_EQ(size.cx, 16);
  ExpectNear(At(*page, 15, 0), clWhite);
}

TEST(imagelist_Draw, ToADeviceContextThroughTheAlpha) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifPNG, SolidPng(16, {255, 0, 0, 128}));
  auto page = Solid(20, 20, pf24bit, clWhite);
  SIZE size{};
  list.DrawToDC(page->Canvas().Handle(), 2, 2, size, false, 1, 0, clNone, 0, 0);
  GdiFlush();
  EXPECT_EQ(At(*page, 1, 1), clWhite);
  EXPECT_EQ(At(*page, 10, 10) & 0xFF, 255);
  EXPECT_NEAR((At(*page, 10, 10) >> 8) & 0xFF, 127, 1);
}

TEST(imagelist_Icon, IconWithoutAlphaGetsTheAlphaOfItsMask) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifICO, MaskedIco());
  ASSERT_EQ(list.Count(), 1);
  TBitmap image;
  ASSERT_TRUE(list.GetBitmap32(0, &image));
  EXPECT_EQ(AlphaAt(image, 2, 8), 0);
  EXPECT_EQ(AlphaAt(image, 12, 8), 255);
  EXPECT_EQ(At(image, 12, 8), clRed);
  auto page = Solid(16, 16, pf24bit, clLime);
  SIZE size{};
  list.DrawToBitmap(page.get(), 0, size, false, 1, 0, clNone, 0, 0, 0);
  EXPECT_EQ(At(*page, 2, 8), clLime);
  ExpectNear(At(*page, 12, 8), clRed);
}

// A 16 x 16 .ico file of that depth: for 32 bits a blue growing more opaque to the right, else
// palette colours by column; the mask hides the left four columns, black under it as icons are.
std::vector<uint8_t> IcoOfDepth(int bits) {
  const int side = 16, colourRow = (side * bits + 31) / 32 * 4, maskRow = 4;
  const int palette = bits <= 8 ? 1 << bits : 0;
  std::vector<uint8_t> b;
  auto put16 = [&](uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v)), put16(uint16_t(v >> 16)); };
  put16(0), put16(1), put16(1);
  b.insert(b.end(), {side, side, 0, 0}), put16(1), put16(static_cast<uint16_t>(bits));
  put32(static_cast<uint32_t>(40 + palette * 4 + (colourRow + maskRow) * side)), put32(6 + 16);
  put32(40), put32(side), put32(side * 2), put16(1), put16(static_cast<uint16_t>(bits));
  for (int i = 0; i < 6; ++i) put32(0);
  for (int i = 0; i < palette; ++i)
    b.insert(b.end(), {uint8_t(i * 37), uint8_t(i == 0 ? 0 : 255 - i * 11), uint8_t(i * 90), 0});
  for (int y = 0; y < side; ++y) {
    std::vector<uint8_t> row(static_cast<size_t>(colourRow), 0);
    for (int x = 0; x < side; ++x) {
      if (bits == 32) {
        const uint8_t pixel[4] = {255, 0, 0, uint8_t(x * 16 + 15)};
        std::memcpy(&row[static_cast<size_t>(x) * 4], pixel, 4);
      } else {
        const int index = x < 4 ? 0 : 1 + x % (palette - 1), at = x * bits;
        row[static_cast<size_t>(at / 8)] |= static_cast<uint8_t>(index << (8 - bits - at % 8));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  for (int y = 0; y < side; ++y) b.insert(b.end(), {0xF0, 0x00, 0, 0});
  return b;
}

// Icons go to the list without becoming icons: every depth shows in the list as the system
// shows the icon itself, alpha and mask alike.
TEST(imagelist_Icon, IconsOfEveryDepthShowAsTheSystemShowsThem) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> bytes = bits == 24 ? MaskedIco() : IcoOfDepth(bits);
    TsAlphaImageList list(nullptr);
    list.Items.push_back({ifPNG, pf32bit, SolidPng(16, {0, 255, 0, 255})});
    list.Items.push_back({ifICO, pf32bit, bytes});
    list.GenerateStdList();
    ASSERT_EQ(list.Count(), 2);
    TBitmap listed, own;
    ASSERT_TRUE(list.GetBitmap32(1, &listed));
    TIcon icon;
    icon.LoadFromMemory(bytes.data(), bytes.size());
    icon.AssignTo(own);
    for (int y : {0, 7, 15})
      for (int x = 0; x < 16; ++x) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_NEAR(AlphaAt(listed, x, y), AlphaAt(own, x, y), 1);
        if (AlphaAt(own, x, y) > 16) ExpectNear(At(listed, x, y), At(own, x, y), 3);
      }
  }
}

// The pictures an image list shows: entry by entry, their pixels at (8, 8) and (2, 8).
std::vector<TColor> Shown(TsAlphaImageList& list) {
  std::vector<TColor> out;
  for (int i = 0; i < list.Count(); ++i) {
    auto page = Solid(16, 16, pf24bit, clLime);
    SIZE size{};
    list.DrawToBitmap(page.get(), 0, size, false, 1, 0, clNone, 0, i, 0);
    out.push_back(At(*page, 8, 8));
    out.push_back(At(*page, 2, 8));
  }
  return out;
}

// Entry `index` as the system list's own picture holds it, row after row.
std::vector<uint32_t> ListedPixels(const TsAlphaImageList& list, int index) {
  IMAGEINFO info{};
  BITMAP bm{};
  if (!ImageList_GetImageInfo(list.Handle(), index, &info) || !GetObjectW(info.hbmImage, sizeof bm, &bm)) return {};
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> all(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
  efir::gdi::WindowDC screen;
  if (!GetDIBits(screen, info.hbmImage, 0, static_cast<UINT>(bm.bmHeight), all.data(), &bi, DIB_RGB_COLORS)) return {};
  std::vector<uint32_t> cell;
  for (LONG y = info.rcImage.top; y < info.rcImage.bottom; ++y)
    for (LONG x = info.rcImage.left; x < info.rcImage.right; ++x)
      cell.push_back(all[static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(x)]);
  return cell;
}

TEST(imagelist_Stream, ItemsComeBackWholeFromTheirStream) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifPNG, SolidPng(16, {0, 0, 255, 255}));
  list.AddItem(ifICO, MaskedIco());
  TMemoryStream stream;
  list.WriteItems(stream);
  stream.Seek(0, soBeginning);
  TsAlphaImageList copy(nullptr);
  copy.ReadItems(stream);
  ASSERT_EQ(copy.Items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.Items[i].ImageFormat, list.Items[i].ImageFormat);
    EXPECT_EQ(copy.Items[i].ImgData, list.Items[i].ImgData);
  }
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(Shown(copy), Shown(list));
  EXPECT_EQ(Shown(copy)[3], clLime) << "the icon's masked half stays see-through";
}

TEST(imagelist_Stream, DamagedStreamsRaiseAndLeaveTheListAsItWas) {
  TMemoryStream good;
  {
    TsAlphaImageList source(nullptr);
    source.AddItem(ifPNG, SolidPng(16, {255, 0, 0, 255}));
    source.WriteItems(good);
  }
  const std::vector<uint8_t> whole(good.Memory(), good.Memory() + good.Size());
  auto edited = [&](auto change) {
    std::vector<uint8_t> bytes = whole;
    change(bytes);
    return bytes;
  };
  struct Case {
    const char* Name;
    std::vector<uint8_t> Bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"cut in the count", {1, 0}},
      {"cut in the bytes", edited([](auto& b) { b.resize(b.size() - 10); })},
      {"a billion items", edited([](auto& b) { b[3] = 0x40; })},
      {"a length past the end", edited([](auto& b) { b[9] = 0x7F; })},
      {"an unknown format", edited([](auto& b) { b[4] = 7; })},
      {"a damaged picture", edited([](auto& b) { b[b.size() - 20] ^= 0xFF, b[20] ^= 0xFF; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TsAlphaImageList list(nullptr);
    list.AddItem(ifPNG, SolidPng(16, {0, 255, 0, 255}));
    const std::vector<TColor> before = Shown(list);
    TMemoryStream stream;
    if (!c.Bytes.empty()) stream.WriteBuffer(c.Bytes.data(), c.Bytes.size());
    stream.Seek(0, soBeginning);
    EXPECT_THROW(list.ReadItems(stream), EInOutError);
    EXPECT_EQ(list.Items.size(), 1u);
    EXPECT_EQ(Shown(list), before);
  }
}

// A stream of thousands of tiny items, as a layout may store: every one arrives, in order,
// and the system list is made with room for all of them at once.
TEST(imagelist_Stream, ThousandsOfTinyItemsAllArrive) {
  constexpr int kItems = 4096;
  TMemoryStream stream;
  {
    TsAlphaImageList source(nullptr);
    const std::vector<uint8_t> red = SolidPng(16, {255, 0, 0, 255}), blue = SolidPng(16, {0, 0, 255, 255});
    for (int i = 0; i < kItems; ++i) source.Items.push_back({ifPNG, pf32bit, i % 1000 == 999 ? blue : red});
    source.Items[250] = source.Items.back() = {ifICO, pf32bit, MaskedIco()};  // icons amid pictures too
    source.WriteItems(stream);
  }
  stream.Seek(0, soBeginning);
  TsAlphaImageList list(nullptr);
  list.ReadItems(stream);
  ASSERT_EQ(list.Count(), kItems);
  auto shown = [&](int index, int x) {
    auto page = Solid(16, 16, pf24bit, clLime);
    SIZE size{};
    list.DrawToBitmap(page.get(), 0, size, false, 1, 0, clNone, 0, index, 0);
    return At(*page, x, 8);
  };
  ExpectNear(shown(0, 12), clRed);
  ExpectNear(shown(999, 12), clBlue);
  ExpectNear(shown(kItems - 2, 12), clRed);
  ExpectNear(shown(kItems - 1, 12), clRed);  // the last item, an icon whose left half is masked
  EXPECT_EQ(shown(kItems - 1, 2), clLime);
  // The system list's own pictures, which the items went into in strips, in the same order.
  auto drawn = [&](int index, int x) {
    auto page = Solid(16, 16, pf24bit, clLime);
    list.DoDraw(index, page->Canvas(), 0, 0);
    GdiFlush();
    return At(*page, x, 8);
  };
  EXPECT_EQ(drawn(0, 12), clRed);
  EXPECT_EQ(drawn(250, 12), clRed);
  EXPECT_EQ(drawn(250, 2), clLime);
  EXPECT_EQ(drawn(251, 2), clRed);
  EXPECT_EQ(drawn(999, 12), clBlue);
  EXPECT_EQ(drawn(1000, 12), clRed);
  EXPECT_EQ(drawn(kItems - 2, 12), clRed);
  EXPECT_EQ(drawn(kItems - 1, 12), clRed);
  EXPECT_EQ(drawn(kItems - 1, 2), clLime);
}

// Items of other sizes, down to one pixel, come at the list's size in the system list and
// from GetBitmap32 alike; a stored list of thousands of small ones arrives whole.
TEST(imagelist_Stream, ItemsOfEverySizeArriveAtTheListSize) {
  constexpr int kItems = 8192;
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
  TMemoryStream stream;
  {
    TsAlphaImageList source(nullptr);
    for (int i = 0; i < kItems; ++i) source.Items.push_back({ifPNG, pf32bit, SolidPng(4, red)});
    source.Items[1] = {ifPNG, pf32bit, SolidPng(1, blue)};
    source.Items[2] = {ifPNG, pf32bit, EncodePng(3, 1, std::vector<Rgba>(3, green))};
    source.Items[3] = {ifPNG, pf32bit, SolidPng(32, blue)};
    source.WriteItems(stream);
  }
  stream.Seek(0, soBeginning);
  TsAlphaImageList list(nullptr);
  list.ReadItems(stream);
  ASSERT_EQ(list.Count(), kItems);
  const struct {
    int Index;
    TColor Colour;
  } cases[] = {{0, clRed}, {1, clBlue}, {2, clLime}, {3, clBlue}, {kItems - 1, clRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    TBitmap picture;
    ASSERT_TRUE(list.GetBitmap32(c.Index, &picture));
    EXPECT_EQ(picture.Width(), 16);
    EXPECT_EQ(picture.Height(), 16);
    ExpectNear(At(picture, 8, 8), c.Colour, 3);
    EXPECT_NEAR(AlphaAt(picture, 8, 8), 255, 3);
    auto page = Solid(16, 16, pf24bit, clWhite);
    list.DoDraw(c.Index, page->Canvas(), 0, 0);
    GdiFlush();
    ExpectNear(At(*page, 8, 8), c.Colour, 3);
    ExpectNear(At(*page, 15, 15), c.Colour, 3);
  }
}

// Every pixel of an item larger, smaller or as large as the list, down to a line or a single
// pixel, is what the Mitchell filter makes of the picture, both from GetBitmap32 and in the
// system list's own picture: a line is spread along its thin side as it is.
TEST(imagelist_Stream, ItemsOfEverySizeComeAsTheirBitmapsScale) {
  const SIZE sizes[] = {{16, 16}, {40, 24}, {7, 33}, {5, 5}, {1, 1}, {1, 5}, {6, 1}};
  TsAlphaImageList kept(nullptr), built(nullptr);
  built.KeepSourceItems = false;
  std::vector<std::vector<uint8_t>> pngs;
  for (const SIZE& size : sizes) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        pixels.push_back({uint8_t(x * 37 + y * 5), uint8_t(y * 23), uint8_t(x * y * 11), uint8_t(40 + (x + y) * 13)});
    pngs.push_back(EncodePng(size.cx, size.cy, pixels));
    kept.Items.push_back({ifPNG, pf32bit, pngs.back()});
    built.Items.push_back({ifPNG, pf32bit, pngs.back()});
  }
  kept.GenerateStdList();
  built.GenerateStdList();
  ASSERT_EQ(built.Count(), static_cast<int>(std::size(sizes)));
  for (size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE(testing::Message() << sizes[i].cx << " x " << sizes[i].cy);
    TPNGGraphic source;
    source.LoadFromMemory(pngs[i].data(), pngs[i].size());
    TBitmap expected(16, 16, pf32bit);
    if (sizes[i].cx >= 2 && sizes[i].cy >= 2)
      ResampleBitmap(&source, &expected, 16, 16, 6);
    else
      ResamplePixels(RowsOf(&source), RowsOf(&expected), 6);
    TBitmap picture;
    ASSERT_TRUE(kept.GetBitmap32(static_cast<int>(i), &picture));
    const std::vector<uint32_t> listed = ListedPixels(built, static_cast<int>(i));
    ASSERT_EQ(listed.size(), 256u);
    auto pixel = [](TBitmap& b, int x, int y) {
      uint32_t value;
      std::memcpy(&value, PixelAddress(b, x, y), 4);
      return value;
    };
    int differ = 0, differInList = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint32_t want = pixel(expected, x, y);
        differ += pixel(picture, x, y) != want;
        differInList += listed[static_cast<size_t>(y * 16 + x)] != want;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(differInList, 0);
    if (sizes[i].cx > 1 && sizes[i].cy > 1) continue;
    // Along the thin side every pixel is the line's own.
    int uneven = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        uneven += pixel(picture, x, y) != pixel(picture, sizes[i].cx == 1 ? 0 : x, sizes[i].cy == 1 ? 0 : y);
    EXPECT_EQ(uneven, 0);
    if (sizes[i].cx == 1 && sizes[i].cy == 1) {
      EXPECT_EQ(pixel(picture, 5, 9), pixel(source, 0, 0));
    }
  }
}

// Mitchell and Netravali's cubic with B = C = 1/3, at distance x.
double MitchellCubic(double x) {
  const double b = 1.0 / 3, c = 1.0 / 3;
  x = std::abs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

// A line of samples scaled to `to` samples, one new sample at a time: the old samples within
// the cubic's reach of its place (stretched as much as the line shrinks), mirrored at the
// ends, weighed in 16.16 fixed point and the sum cut to a byte. One sample stays itself.
std::vector<uint8_t> ScaledLine(const std::vector<uint8_t>& from, int to) {
  const int n = static_cast<int>(from.size());
  if (n == 1) return std::vector<uint8_t>(static_cast<size_t>(to), from[0]);
  const double shrink = to < n ? static_cast<double>(to) / n : 1.0;
  std::vector<uint8_t> line;
  for (int i = 0; i < to; ++i) {
    const double place = static_cast<double>(n) * i / to;
    int64_t sum = 0;
    for (int j = static_cast<int>(std::floor(place - 2 / shrink)); j <= static_cast<int>(std::ceil(place + 2 / shrink)); ++j) {
      const int k = std::clamp(j < 0 ? -j : j >= n ? 2 * n - j - 1 : j, 0, n - 1);
      sum += static_cast<int64_t>(std::nearbyint(MitchellCubic((place - j) * shrink) * shrink * 65536)) * from[static_cast<size_t>(k)];
    }
    line.push_back(sum < 0 ? 0 : sum >= 0xFF0001 ? 255 : static_cast<uint8_t>(sum >> 16));
  }
  return line;
}

// One channel of a picture (rows of `width`) scaled to 16 x 16: each row across, then each
// column down.
std::vector<uint8_t> ScaledTo16(const std::vector<uint8_t>& channel, int width) {
  const int height = static_cast<int>(channel.size()) / width;
  std::vector<uint8_t> across;
  for (int y = 0; y < height; ++y) {
    const std::vector<uint8_t> row(channel.begin() + y * width, channel.begin() + (y + 1) * width);
    const std::vector<uint8_t> scaled = ScaledLine(row, 16);
    across.insert(across.end(), scaled.begin(), scaled.end());
  }
  std::vector<uint8_t> result(256);
  for (int x = 0; x < 16; ++x) {
    std::vector<uint8_t> column;
    for (int y = 0; y < height; ++y) column.push_back(across[static_cast<size_t>(y * 16 + x)]);
    const std::vector<uint8_t> scaled = ScaledLine(column, 16);
    for (int y = 0; y < 16; ++y) result[static_cast<size_t>(y * 16 + x)] = scaled[static_cast<size_t>(y)];
  }
  return result;
}

// Small items, larger and smaller than the list and lines of either way, come into the list as
// a plain scaling of each channel makes them, worked out here pixel by pixel.
TEST(imagelist_Stream, ItemsComeAsAPlainScalingMakesThem) {
  const SIZE sizes[] = {{5, 3}, {40, 24}, {1, 6}, {20, 1}, {7, 33}};
  TsAlphaImageList list(nullptr);
  std::vector<std::vector<Rgba>> pictures;
  for (const SIZE& size : sizes) {
    std::vector<Rgba> pixels;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        pixels.push_back({uint8_t(x * 41 + y * 7), uint8_t(200 - y * 29), uint8_t((x ^ y) * 17), uint8_t(30 + x * 5 + y * 9)});
    pictures.push_back(pixels);
    list.Items.push_back({ifPNG, pf32bit, EncodePng(size.cx, size.cy, pixels)});
  }
  list.GenerateStdList();
  for (size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE(testing::Message() << sizes[i].cx << " x " << sizes[i].cy);
    TBitmap picture;
    ASSERT_TRUE(list.GetBitmap32(static_cast<int>(i), &picture));
    ASSERT_EQ(picture.Width(), 16);
    ASSERT_EQ(picture.Height(), 16);
    // Blue, green, red and alpha, as the bitmap keeps them.
    std::vector<uint8_t> channels[4];
    for (const Rgba& p : pictures[i]) {
      channels[0].push_back(p.b), channels[1].push_back(p.g), channels[2].push_back(p.r), channels[3].push_back(p.a);
    }
    int differ = 0;
    for (int c = 0; c < 4; ++c) {
      const std::vector<uint8_t> want = ScaledTo16(channels[c], sizes[i].cx);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          differ += PixelAddress(picture, x, y)[c] != want[static_cast<size_t>(y * 16 + x)];
    }
    EXPECT_EQ(differ, 0);
  }
}

// A build of the list decodes so many pixels at most, its items together, as much as one
// 4096 x 4096 picture: an item past what is left is not decoded and keeps its place, see-through,
// as a missing picture does (drawn alone too when it is past the whole, its pixels never read);
// the items around it come as they are made, and bytes met again cost nothing more.
TEST(imagelist_Stream, ItemsPastWhatABuildDecodesAreMissing) {
  std::vector<Rgba> first, last;
  for (int i = 0; i < 256; ++i) {
    first.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), uint8_t(10 + i % 200)});
    last.push_back({uint8_t(i * 3), uint8_t(i), 40, 255});
  }
  const Rgba orange{255, 128, 0, 255};
  const std::vector<uint8_t> large = EncodePng(3000, 3000, std::vector<Rgba>(3000 * 3000, orange));
  std::vector<uint8_t> again = large;
  again.push_back(0);  // another item of the same picture, passed over by the decoder
  TMemoryStream stream;
  {
    TsAlphaImageList source(nullptr);
    source.Items = {{ifPNG, pf32bit, EncodePng(16, 16, first)}, {ifPNG, pf32bit, large},
                    {ifPNG, pf32bit, again},                    {ifPNG, pf32bit, large},
                    {ifICO, pf32bit, OneBitIco(4096, 4097)},    {ifPNG, pf32bit, PngStating(4097, 4096)},
                    {ifPNG, pf32bit, EncodePng(16, 16, last)}};
    source.WriteItems(stream);
  }
  stream.Seek(0, soBeginning);
  TsAlphaImageList list(nullptr);
  list.ReadItems(stream);
  ASSERT_EQ(list.Count(), 7);

  auto bgra = [](const std::vector<Rgba>& pixels) {
    std::vector<uint32_t> out;
    for (const Rgba& p : pixels) out.push_back(uint32_t{p.a} << 24 | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
    return out;
  };
  EXPECT_EQ(ListedPixels(list, 0), bgra(first));
  EXPECT_EQ(ListedPixels(list, 6), bgra(last));
  for (int shown : {1, 3}) {
    SCOPED_TRACE(shown);
    const std::vector<uint32_t> cell = ListedPixels(list, shown);
    ASSERT_EQ(cell.size(), 256u);
    const uint32_t want = bgra({orange})[0];
    for (uint32_t p : cell)
      for (int shift : {0, 8, 16, 24}) EXPECT_NEAR(int(p >> shift & 0xFF), int(want >> shift & 0xFF), 2);
  }
  for (int missing : {2, 4, 5}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(ListedPixels(list, missing), std::vector<uint32_t>(256, 0));
    auto page = Solid(16, 16, pf24bit, clLime);
    list.DoDraw(missing, page->Canvas(), 0, 0);
    GdiFlush();
    EXPECT_EQ(At(*page, 8, 8), clLime);
  }
  TBitmap alone;
  ASSERT_TRUE(list.GetBitmap32(5, &alone));
  EXPECT_TRUE(alone.Empty());
}

// An item reads the same from every path: what GetBitmap32 gives and DrawToBitmap paints (the
// check box's glyph and the buttons' draw through them) is what the list's build put in the
// system list, an item the build left see-through for its pixel budget too, even though it
// would fit that budget alone. The system list's own cells are the reference.
TEST(imagelist_Stream, EveryPathShowsAnItemAsTheListsBuildDid) {
  const std::vector<uint8_t> orange = EncodePng(3000, 3000, std::vector<Rgba>(3000 * 3000, Rgba{255, 128, 0, 255}));
  const std::vector<uint8_t> blue = EncodePng(3000, 3000, std::vector<Rgba>(3000 * 3000, Rgba{0, 0, 255, 255}));
  TsAlphaImageList list(nullptr);
  list.Items = {{ifPNG, pf32bit, SolidPng(16, {0, 160, 0, 255})},
                {ifPNG, pf32bit, orange},
                {ifPNG, pf32bit, blue},  // past what is left after the orange one
                {ifPNG, pf32bit, blue},  // the same bytes: the same decision
                {ifPNG, pf32bit, SolidPng(16, {200, 0, 200, 255})}};
  list.GenerateStdList();
  ASSERT_EQ(list.Count(), 5);
  for (int i = 0; i < list.Count(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<uint32_t> listed = ListedPixels(list, i);
    ASSERT_EQ(listed.size(), 256u);
    const bool seeThrough = std::all_of(listed.begin(), listed.end(), [](uint32_t p) { return p == 0; });
    EXPECT_EQ(seeThrough, i == 2 || i == 3) << "the build's budget";
    TBitmap picture;
    ASSERT_TRUE(list.GetBitmap32(i, &picture));
    auto page = Solid(16, 16, pf24bit, clLime);
    SIZE size{};
    list.DrawToBitmap(page.get(), 0, size, false, 1, 0, clNone, 0, i, 0);
    if (seeThrough) {
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) ASSERT_EQ(AlphaAt(picture, x, y), 0) << x << ", " << y;
      EXPECT_EQ(At(*page, 8, 8), clLime);
      continue;
    }
    ASSERT_EQ(picture.Width(), 16);
    ASSERT_EQ(picture.Height(), 16);
    int differ = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        uint32_t value;
        std::memcpy(&value, PixelAddress(picture, x, y), 4);
        differ += value != listed[static_cast<size_t>(y * 16 + x)];
      }
    EXPECT_EQ(differ, 0);
    ExpectNear(At(*page, 8, 8), static_cast<TColor>(RGB(listed[136] >> 16 & 0xFF, listed[136] >> 8 & 0xFF, listed[136] & 0xFF)));
  }
}

// An item is decoded once however often it is drawn, by GetBitmap32 or DrawToBitmap, each time
// the same picture, until the list is built again; a list of many distinct items drawn keeps
// at most 16 MB of their pictures: 900 items of 64 x 64 (14 MB) are each drawn again without a
// decode, past 1 100 (18 MB) the first drawn has gone and is decoded again, as it was.
TEST(imagelist_Bitmap, AnItemIsDecodedOnceHoweverOftenItIsDrawn) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifPNG, EncodePng(40, 30, std::vector<Rgba>(40 * 30, Rgba{200, 100, 50, 180})));
  list.AddItem(ifPNG, SolidPng(16, {0, 160, 0, 255}));
  TBitmap first;
  const int64_t decodes = ImageListItemDecodes();
  ASSERT_TRUE(list.GetBitmap32(0, &first));
  for (int i = 0; i < 50; ++i) {
    TBitmap again;
    ASSERT_TRUE(list.GetBitmap32(0, &again));
    ASSERT_EQ(again.Width(), 16);
    for (int y = 0; y < 16; ++y) ASSERT_EQ(std::memcmp(again.ScanLine(y), first.ScanLine(y), 64), 0) << y;
    auto page = Solid(16, 16, pf24bit, clLime);
    SIZE size{};
    list.DrawToBitmap(page.get(), 0, size, false, 1, 0, clNone, 0, 0, 0);
  }
  EXPECT_EQ(ImageListItemDecodes() - decodes, 1);
  list.AddItem(ifPNG, SolidPng(16, {0, 0, 200, 255}));  // built again
  TBitmap rebuilt;
  ASSERT_TRUE(list.GetBitmap32(0, &rebuilt));
  ASSERT_TRUE(list.GetBitmap32(0, &rebuilt));
  EXPECT_EQ(ImageListItemDecodes() - decodes, 2);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(std::memcmp(rebuilt.ScanLine(y), first.ScanLine(y), 64), 0) << y;

  for (int count : {900, 1100}) {
    SCOPED_TRACE(count);
    TsAlphaImageList many(nullptr, 64, 64);
    for (int i = 0; i < count; ++i)
      many.Items.push_back({ifPNG, pf32bit, EncodePng(1, 1, {Rgba{uint8_t(i), uint8_t(i >> 8), 7, 255}})});
    many.GenerateStdList();
    TBitmap item;
    for (int i = 0; i < count; ++i) ASSERT_TRUE(many.GetBitmap32(i, &item));
    const int64_t drawn = ImageListItemDecodes();
    ASSERT_TRUE(many.GetBitmap32(0, &item));
    EXPECT_EQ(ImageListItemDecodes() - drawn, count == 900 ? 0 : 1);
    EXPECT_EQ(At(item, 30, 30), static_cast<TColor>(RGB(0, 0, 7)));
    ASSERT_TRUE(many.GetBitmap32(count - 1, &item));
    EXPECT_EQ(ImageListItemDecodes() - drawn, count == 900 ? 0 : 1) << "the last drawn is kept";
  }
}

// What GetBitmap32 gives follows the list's items, not what it gave before: a list whose item
// was drawn, then replaced or removed (and the list told, Change), gives the same picture as a
// twin in the same state that never drew it.
TEST(imagelist_Bitmap, AnItemChangedAfterItWasDrawnIsDrawnAsItIsNow) {
  const Rgba red{200, 0, 0, 255}, blue{0, 0, 200, 255};
  const struct {
    const char* Change;
    void (*Apply)(TsAlphaImageList&);
  } changes[] = {{"replaced", [](TsAlphaImageList& list) { list.Items[0] = {ifPNG, pf32bit, SolidPng(16, {0, 160, 0, 255})}; }},
                 {"of another size", [](TsAlphaImageList& list) { list.Items[0] = {ifPNG, pf32bit, SolidPng(40, {0, 160, 0, 255})}; }},
                 {"removed", [](TsAlphaImageList& list) { list.Items.erase(list.Items.begin()); }}};
  for (const auto& change : changes) {
    SCOPED_TRACE(change.Change);
    TsAlphaImageList drawn(nullptr), fresh(nullptr);
    for (TsAlphaImageList* list : {&drawn, &fresh}) {
      list->AddItem(ifPNG, SolidPng(16, red));
      list->AddItem(ifPNG, SolidPng(16, blue));
    }
    TBitmap before;
    ASSERT_TRUE(drawn.GetBitmap32(0, &before));
    for (TsAlphaImageList* list : {&drawn, &fresh}) {
      change.Apply(*list);
      list->Change();
    }
    TBitmap seen, want;
    ASSERT_TRUE(fresh.GetBitmap32(0, &want));
    ASSERT_TRUE(drawn.GetBitmap32(0, &seen));
    ASSERT_EQ(seen.Width(), want.Width());
    ASSERT_EQ(seen.Height(), want.Height());
    int differ = 0;
    for (int y = 0; y < want.Height(); ++y)
      differ += std::memcmp(seen.ScanLine(y), want.ScanLine(y), static_cast<size_t>(want.Width()) * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows of " << want.Height();
  }
}

TEST(imagelist_Assign, ACopyTakesSizeColourAndPictures) {
  TsAlphaImageList source(nullptr, 24, 24);
  source.SetBkColor(clNone);
  source.AddItem(ifPNG, SolidPng(24, {255, 0, 0, 255}));
  source.AddItem(ifICO, MaskedIco());
  for (bool keepsItems : {true, false}) {
    SCOPED_TRACE(keepsItems ? "keeps items" : "pictures only");
    TsAlphaImageList copy(nullptr);
    copy.KeepSourceItems = keepsItems;
    copy.Assign(&source);
    EXPECT_EQ(copy.Width(), 24);
    EXPECT_EQ(copy.Height(), 24);
    EXPECT_EQ(copy.BkColor(), clNone);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items.size(), keepsItems ? 2u : 0u);
    EXPECT_EQ(Shown(copy), Shown(source));
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Handle(), nullptr);
    EXPECT_EQ(copy.Count(), 0);
  }
  EXPECT_EQ(ImageListColorToColor(CLR_DEFAULT), clDefault);
  EXPECT_EQ(ImageListColorToColor(CLR_NONE), clNone);
  EXPECT_EQ(ImageListColorToColor(RGB(1, 2, 3)), static_cast<TColor>(RGB(1, 2, 3)));
}

TEST(imagelist_Draw, DoDrawPutsTheEntryThroughItsMask) {
  TsAlphaImageList list(nullptr);
  list.AddItem(ifICO, MaskedIco());
  auto page = Solid(40, 40, pf24bit, clLime);
  list.DoDraw(0, page->Canvas(), 10, 10);
  list.DoDraw(5, page->Canvas(), 0, 0);  // no such entry: nothing
  GdiFlush();
  EXPECT_EQ(At(*page, 22, 18), clRed);
  EXPECT_EQ(At(*page, 12, 18), clLime);
  EXPECT_EQ(At(*page, 5, 5), clLime);
}

TEST(imagelist_Alpha, FixMissingAlphaKeysTheBottomLeftColour) {
  struct Case {
    const char* Name;
    uint8_t CornerAlpha;   // of the top-left pixel, the only one that may have alpha
    uint8_t Key, Other;    // expected alpha of a key-coloured and of another pixel
  };
  const Case cases[] = {{"no alpha at all", 0, 0, 255}, {"some alpha already", 9, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto picture = Solid(4, 4, pf32bit, clFuchsia);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) PixelAddress(*picture, x, y)[3] = 0;
    PixelAddress(*picture, 2, 1)[0] = 0x40;  // another colour
    PixelAddress(*picture, 0, 0)[3] = c.CornerAlpha;
    FixMissingAlpha(picture.get());
    EXPECT_EQ(AlphaAt(*picture, 1, 3), c.Key);
    EXPECT_EQ(AlphaAt(*picture, 2, 1), c.Other);
  }
}

}  // namespace
}  // namespace efir::test
