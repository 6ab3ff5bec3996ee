#include "skin/engine/manager/textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/exceptions.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/alpha_image_list.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/tests/png_fixtures.h"
#include "skin/engine/tests/skin_fixtures.h"

namespace {

using namespace efir::test;


// A 4 × 3 texture in the master bitmap, with an all-zero mask part below when asked.
struct Texture {
  TsSkinManager Manager{nullptr};
  TsMaskData Mask;
  explicit Texture(bool masked) {
    TBitmap& master = *Manager.MasterBitmap;
    master.SetPixelFormat(pf24bit);
    master.SetSize(4, masked ? 6 : 3);
    for (int y = 0; y < master.Height(); ++y)
      for (int x = 0; x < 4; ++x) Put(master, x, y, y < 3 ? Source(x, y) : 0);
    Mask.R = {0, 0, 4, master.Height()};
    Mask.ImageCount = 1;
    Mask.MaskType = masked ? 1 : 0;
    Mask.Manager = &Manager;
  }
};

TEST(PaintTextures, LayoutsCoverAndReportTheRest) {
  const RECT none{-1, -1, -1, -1};
  const struct {
    int Layout;
    RECT Rest;
    POINT Painted, Untouched;  // a pixel the texture reached, one it did not (x -1: none)
  } rows[] = {
      {0, none, {9, 9}, {-1, 0}},
      {2, {0, 3, 10, 10}, {9, 2}, {0, 3}},
      {3, {4, 0, 10, 10}, {3, 9}, {4, 0}},
      {4, {0, 3, 10, 10}, {9, 0}, {0, 3}},
      {5, {4, 0, 10, 10}, {0, 9}, {4, 0}},
      {6, {0, 0, 10, 7}, {0, 7}, {0, 6}},
      {7, {0, 0, 6, 10}, {6, 0}, {5, 0}},
      {10, none, {9, 0}, {0, 9}},  // a row is laid only where it starts above Bottom - 3
  };
  for (const auto& r : rows) {
    Texture texture(false);
    auto b = Solid(10, 10, pf24bit, kBackground);
    RECT rect{0, 0, 10, 10};
    TileTexture(b->Canvas(), rect, nullptr, texture.Mask, r.Layout);
    EXPECT_TRUE(EqualRect(&rect, &r.Rest)) << "layout " << r.Layout;
    EXPECT_NE(At(*b, r.Painted.x, r.Painted.y), kBackground) << "layout " << r.Layout;
    if (r.Untouched.x >= 0) {
      EXPECT_EQ(At(*b, r.Untouched.x, r.Untouched.y), kBackground) << "layout " << r.Layout;
    }
  }
  Texture texture(false);
  auto b = Solid(10, 10, pf24bit, kBackground);
  RECT rect{0, 0, 10, 10};
  TileTexture(b->Canvas(), rect, nullptr, texture.Mask, 0);
  EXPECT_EQ(At(*b, 5, 4), Source(1, 1));  // tiles repeat from the corner
  EXPECT_EQ(At(*b, 9, 9), Source(1, 0));  // the last ones cut
}

TEST(PaintTextures, PlainBitmapsAreTiledAndTheRestIsReportedCovered) {
  auto tile = NewBitmap24(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Put(*tile, x, y, Source(x, y));
  auto b = Solid(10, 10, pf24bit, kBackground);
  RECT rect{1, 1, 8, 6};
  TsMaskData none;
  TileTexture(b->Canvas(), rect, tile.get(), none, 0);
  EXPECT_EQ(rect.left, -1);
  EXPECT_EQ(At(*b, 1, 1), Source(0, 0));
  EXPECT_EQ(At(*b, 7, 5), Source(0, 0));
  EXPECT_EQ(At(*b, 8, 5), kBackground);
  EXPECT_EQ(At(*b, 7, 6), kBackground);
}

TEST(PaintTextures, MaskedFullTilesLeaveStripsToTheBackground) {
  Texture texture(true);
  auto parent = Solid(30, 30, pf24bit, 0x00FF00);
  CacheSourceInfo ready;
  MakeCacheSourceInfo(parent.get(), 0, 0, ready);
  const CacheSourceInfo colourOnly{nullptr, 0, 0, 0x0000FF, false};
  for (const CacheSourceInfo* info : {static_cast<const CacheSourceInfo*>(&ready), &colourOnly}) {
    const TColor rest = info->Ready ? 0x00FF00 : 0x0000FF;
    auto b = Solid(10, 10, pf24bit, kBackground);
    RECT rect{0, 0, 10, 10};
    TileMaskedTexture(b.get(), rect, *info, texture.Mask, 10);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(At(*b, 0, 0), Source(0, 0));
    EXPECT_EQ(At(*b, 7, 5), Source(3, 2));  // second column, second row
    EXPECT_EQ(At(*b, 8, 0), rest);          // right of the full columns
    EXPECT_EQ(At(*b, 0, 8), Source(0, 2));  // rows start above 10 - 3: the third ends at 9
    EXPECT_EQ(At(*b, 0, 9), rest);          // below the rows
    EXPECT_EQ(At(*b, 9, 9), rest);
  }
}

TEST(PaintTextures, ColourFrameNestsAndGivesBackWidthZero) {
  auto b = Solid(8, 8, pf24bit, kBackground);
  RECT rect{0, 0, 8, 8};
  int width = 2;
  DrawColorFrame(b->Canvas().Handle(), rect, 0x0000FF, 0xFF0000, width);
  EXPECT_EQ(width, 0);
  const RECT inside{2, 2, 6, 6};
  EXPECT_TRUE(EqualRect(&rect, &inside));
  EXPECT_EQ(At(*b, 0, 4), 0x0000FF);  // left, outer and inner
  EXPECT_EQ(At(*b, 1, 4), 0x0000FF);
  EXPECT_EQ(At(*b, 4, 0), 0x0000FF);  // top
  EXPECT_EQ(At(*b, 7, 4), 0xFF0000);  // right
  EXPECT_EQ(At(*b, 6, 4), 0xFF0000);
  EXPECT_EQ(At(*b, 4, 7), 0xFF0000);  // bottom
  EXPECT_EQ(At(*b, 4, 4), kBackground);
}

TEST(PaintTextures, DottedFocusEveryThirdPixel) {
  auto b = Solid(12, 12, pf24bit, kBackground);
  DrawDottedFocusRect(b->Canvas(), {2, 2, 8, 8});
  EXPECT_EQ(At(*b, 2, 2), 0);
  EXPECT_EQ(At(*b, 5, 2), 0);
  EXPECT_EQ(At(*b, 3, 2), kBackground);
  EXPECT_EQ(At(*b, 4, 1), 0xFFFFFF);
  EXPECT_EQ(At(*b, 5, 8), 0);
  EXPECT_EQ(At(*b, 8, 5), 0);
}

TEST(PaintTextures, GlyphAndTextLayout) {
  const struct {
    const char* Case;
    int Layout, Alignment, Margin, Spacing, BiDi;
    POINT Text;
    POINT Glyph;
    LONG TextLeft;
  } rows[] = {
      // 100 wide, glyph 16, text 40: 44 free, split in three gaps of 14.
      {"shared space", 0, 0, -1, -1, 0, {40, 10}, {14, 12}, 44},
      {"no text ignores spacing", 0, 0, 4, 9, 0, {0, 0}, {4, 12}, 20},
      {"right of the text", 1, 0, 4, 6, 0, {40, 10}, {50, 12}, 4},
      {"right to left swaps", 0, 0, 4, 6, 2, {40, 10}, {50, 12}, 4},
      {"at the end", 0, 1, 4, 6, 0, {40, 10}, {34, 12}, 56},
      {"centred", 0, 2, 4, 6, 0, {40, 10}, {19, 12}, 41},
  };
  for (const auto& r : rows) {
    POINT glyph;
    RECT text;
    CalcGlyphTextLayout({0, 0, 100, 40}, {16, 16}, r.Text, r.Layout, r.Alignment, r.Margin, r.Spacing, glyph, text,
                        r.BiDi);
    EXPECT_EQ(glyph.x, r.Glyph.x) << r.Case;
    EXPECT_EQ(glyph.y, r.Glyph.y) << r.Case;
    EXPECT_EQ(text.left, r.TextLeft) << r.Case;
  }
  POINT glyph;
  RECT text;
  CalcGlyphTextLayout({10, 20, 110, 60}, {16, 16}, {40, 10}, 2, 0, 0, 2, glyph, text, 0);
  EXPECT_EQ(glyph.x, 10 + 42);
  EXPECT_EQ(glyph.y, 20 + 6);  // (40 - 16 - 2 - 10) div 2
  EXPECT_EQ(text.top, 20 + 24);
  EXPECT_EQ(text.left, 10 + 30);
}

TEST(PaintResample, TooSmallRaisesAndSameSizeCopies) {
  TBitmap thin(1, 5, pf24bit), dest;
  try {
    ResampleBitmap(&thin, &dest, 4, 4, 0);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Source bitmap is too small");
  }
  auto source = Solid(3, 3, pf24bit, 0x123456);
  ResampleBitmap(source.get(), &dest, 3, 3, 6);
  EXPECT_EQ(dest.Width(), 3);
  EXPECT_EQ(At(dest, 2, 2), 0x123456);
  ResampleBitmap(source.get(), &dest, 0, 5, 6);  // nothing to divide by
  EXPECT_TRUE(dest.Empty());
}

TEST(PaintResample, BoxHalvesByAveragingTwoByTwo) {
  auto source = NewBitmap24(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Put(*source, x, y, Grey((x % 2) * 100 + (y % 2) * 40));
  TBitmap dest;
  ResampleBitmap(source.get(), &dest, 4, 4, 0);
  ASSERT_EQ(dest.Width(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int level = At(dest, x, y) & 0xFF;
      EXPECT_NEAR(level, 70, 1) << x << "," << y;  // (0 + 100 + 40 + 140) / 4
    }
}

TEST(PaintResample, EveryFilterKeepsAnEvenPictureEven) {
  for (int filter = 0; filter <= 6; ++filter)
    for (SIZE size : {SIZE{5, 3}, SIZE{20, 15}})
      for (TPixelFormat format : {pf24bit, pf32bit}) {
        auto source = Solid(10, 6, format, Grey(128), 200);
        TBitmap dest;
        ResampleBitmap(source.get(), &dest, size.cx, size.cy, filter);
        ASSERT_EQ(dest.PixelFormat(), format);
        ASSERT_EQ(dest.Width(), size.cx);
        ASSERT_EQ(dest.Height(), size.cy);
        for (int y = 0; y < size.cy; ++y)
          for (int x = 0; x < size.cx; ++x) {
            // The weights are not normalised: within 2.5 %.
            EXPECT_NEAR(At(dest, x, y) & 0xFF, 128, 3) << "filter " << filter << " at " << x << "," << y;
            if (format == pf32bit) {
              EXPECT_NEAR(AlphaAt(dest, x, y), 200, 5) << "filter " << filter;
            }
          }
        EXPECT_EQ(At(*source, 0, 0), Grey(128));
      }
}

// The Mitchell filter as the resampler is defined, written plainly for one new pixel at a time:
// new pixel i of a line of `from` pixels scaled to `to` stands at from * i / to; each old pixel
// j nearer than the filter's reach (2, in new pixels) weighs the filter's value at their
// distance in new pixels times the scale, in 16.16 fixed point, an old pixel past an edge
// mirrored into the line; the sum cut to a byte. Across first into whole bytes, then down.
double Mitchell(double x) { return x < 1 ? x * x * (7 * x / 6 - 2) + 8.0 / 9 : x * x * (-7 * x / 18 + 2) - 10 * x / 3 + 16.0 / 9; }

uint8_t Filtered(int from, int to, int i, const std::function<uint8_t(int)>& old) {
  const double scale = to < from ? static_cast<double>(to) / from : 1.0;
  const double reach = 2 / scale, centre = static_cast<double>(from) * i / to;
  int64_t sum = 0;
  for (int j = static_cast<int>(std::floor(centre - reach)); j <= static_cast<int>(std::ceil(centre + reach)); ++j) {
    const double distance = std::abs(centre - j) * scale;
    if (distance >= 2 || Mitchell(distance) == 0) continue;
    const int k = std::clamp(j < 0 ? -j : j >= from ? 2 * from - j - 1 : j, 0, from - 1);
    sum += static_cast<int64_t>(std::nearbyint(Mitchell(distance) * scale * 65536)) * old(k);
  }
  return sum < 0 ? 0 : sum >= 0xFF0001 ? 255 : static_cast<uint8_t>(sum >> 16);
}

// `bytes` bytes a pixel, rows of w pixels without padding, scaled to nw x nh by the plain filter.
std::vector<uint8_t> PlainlyScaled(const std::vector<uint8_t>& pixels, int w, int h, int bytes, int nw, int nh) {
  std::vector<uint8_t> across(static_cast<size_t>(nw) * h * bytes), scaled(static_cast<size_t>(nw) * nh * bytes);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < nw; ++x)
      for (int b = 0; b < bytes; ++b)
        across[(static_cast<size_t>(y) * nw + x) * bytes + b] =
            Filtered(w, nw, x, [&](int k) { return pixels[(static_cast<size_t>(y) * w + k) * bytes + b]; });
  for (int y = 0; y < nh; ++y)
    for (int x = 0; x < nw; ++x)
      for (int b = 0; b < bytes; ++b)
        scaled[(static_cast<size_t>(y) * nw + x) * bytes + b] =
            Filtered(h, nh, y, [&](int k) { return across[(static_cast<size_t>(k) * nw + x) * bytes + b]; });
  return scaled;
}

// A picture of every level, in no order a filter could smooth away.
std::vector<uint8_t> Speckled(int w, int h, int bytes) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * bytes);
  uint32_t state = 12345;
  for (uint8_t& p : pixels) {
    state = state * 1103515245 + 12345;
    p = static_cast<uint8_t>(state >> 16);
  }
  return pixels;
}

// An ordinary picture is scaled as the filter defines it, to the byte: icons and thumbs shrunk
// a few times, and a side up to 256 times its new length (a 4 096-pixel picture to 16), in 24
// and 32 bits; an image list's item as it draws it. One past that, where the side is first
// averaged down in blocks, the picture still comes out within a few levels of the filter's.
TEST(PaintResample, AnOrdinaryPictureIsScaledAsTheFilterDefinesIt) {
  const struct {
    SIZE Old, New;
    int Bytes;
    int Within;  // levels from the plain filter's result
  } shapes[] = {{{30, 30}, {10, 10}, 3, 0},     {{60, 60}, {10, 10}, 3, 0},   {{48, 48}, {8, 8}, 3, 0},
                {{96, 96}, {16, 16}, 3, 0},     {{160, 160}, {16, 16}, 3, 0}, {{256, 256}, {16, 16}, 3, 0},
                {{256, 256}, {16, 16}, 4, 0},   {{17, 40}, {50, 7}, 4, 0},    {{4096, 6}, {16, 4}, 3, 0},
                {{5, 4096}, {3, 16}, 4, 0},     {{4097, 6}, {16, 4}, 3, 12},  {{5, 4097}, {3, 16}, 4, 12}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.Old.cx << " x " << shape.Old.cy << " to " << shape.New.cx << " x "
                                    << shape.New.cy << ", " << shape.Bytes * 8 << " bits");
    const int w = shape.Old.cx, h = shape.Old.cy, nw = shape.New.cx, nh = shape.New.cy, bytes = shape.Bytes;
    const std::vector<uint8_t> pixels = Speckled(w, h, bytes);
    TBitmap source(w, h, bytes == 4 ? pf32bit : pf24bit), dest;
    for (int y = 0; y < h; ++y)
      std::memcpy(PixelAddress(source, 0, y), pixels.data() + static_cast<size_t>(y) * w * bytes, static_cast<size_t>(w) * bytes);
    ResampleBitmap(&source, &dest, nw, nh, 6);
    ASSERT_EQ(dest.Width(), nw);
    ASSERT_EQ(dest.Height(), nh);
    const std::vector<uint8_t> want = PlainlyScaled(pixels, w, h, bytes, nw, nh);
    int differ = 0, most = 0;
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int b = 0; b < bytes; ++b) {
          const int gap = std::abs(PixelAddress(dest, x, y)[b] - want[(static_cast<size_t>(y) * nw + x) * bytes + b]);
          differ += gap != 0;
          most = std::max(most, gap);
        }
    if (shape.Within == 0)
      EXPECT_EQ(differ, 0) << "of " << nw * nh * bytes << " bytes, by up to " << most;
    else
      EXPECT_LE(most, shape.Within);
  }
  // An image list's 96 x 96 item in a 16 x 16 list, and a 48 x 48 one, read back straight.
  for (int side : {96, 48}) {
    SCOPED_TRACE(side);
    std::vector<Rgba> rgba;
    std::vector<uint8_t> bgra;  // as the list keeps a picture's pixels
    const std::vector<uint8_t> speckled = Speckled(side, side, 4);
    for (size_t p = 0; p < speckled.size(); p += 4) {
      rgba.push_back({speckled[p], speckled[p + 1], speckled[p + 2], speckled[p + 3]});
      bgra.insert(bgra.end(), {speckled[p + 2], speckled[p + 1], speckled[p], speckled[p + 3]});
    }
    TsAlphaImageList list(nullptr, 16, 16);
    list.AddItem(ifPNG, EncodePng(side, side, rgba));
    TBitmap item;
    ASSERT_TRUE(list.GetBitmap32(0, &item));
    ASSERT_EQ(item.Width(), 16);
    const std::vector<uint8_t> want = PlainlyScaled(bgra, side, side, 4, 16, 16);
    int differ = 0;
    for (int y = 0; y < 16; ++y)
      differ += std::memcmp(PixelAddress(item, 0, y), want.data() + static_cast<size_t>(y) * 64, 64) != 0;
    EXPECT_EQ(differ, 0) << "rows of 16";
  }
}

// A picture far larger than its new size, along one side or both, comes out as its colours: a
// gradient across and one down land where they stand in the picture, and a constant stays one.
// Scaling it takes memory sized by the new picture, not by the old one: no table or line of
// thousands of weights a new pixel.
TEST(PaintResample, AFarLargerPictureComesOutAsItsColoursAtTheNewSize) {
  const struct {
    SIZE Old, New;
  } shapes[] = {{{32768, 1}, {16, 16}}, {{1, 32768}, {64, 64}}, {{4096, 300}, {16, 16}},
                {{7, 5000}, {16, 24}},  {{100, 90}, {16, 16}}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.Old.cx) + " x " + std::to_string(shape.Old.cy));
    const int w = shape.Old.cx, h = shape.Old.cy, nw = shape.New.cx, nh = shape.New.cy;
    const auto across = [&](double x) { return w == 1 ? 0.0 : x * 255 / (w - 1); };
    const auto down = [&](double y) { return h == 1 ? 0.0 : y * 255 / (h - 1); };
    std::vector<uint8_t> old(static_cast<size_t>(w) * h * 4), made(static_cast<size_t>(nw) * nh * 4);
    const PixelRows source{old.data(), static_cast<ptrdiff_t>(w) * 4, w, h, 4};
    const PixelRows dest{made.data(), static_cast<ptrdiff_t>(nw) * 4, nw, nh, 4};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = source.At(x, y);
        p[0] = static_cast<uint8_t>(std::lround(across(x))), p[1] = static_cast<uint8_t>(std::lround(down(y)));
        p[2] = 90, p[3] = 200;
      }
    const size_t growth = PeakGrowth([&] { ResamplePixels(source, dest, 6); });
    EXPECT_LT(growth, kMiB);
    // Each new pixel i stands where the old line's pixel old * i / new does; the filter's
    // weights are not normalised (within 2.5 %), and those by an edge are mirrored.
    for (int y = 2; y < nh - 2; ++y)
      for (int x = 2; x < nw - 2; ++x) {
        const uint8_t* p = dest.At(x, y);
        EXPECT_NEAR(p[0], across(static_cast<double>(w) * x / nw), 8) << x << "," << y;
        EXPECT_NEAR(p[1], down(static_cast<double>(h) * y / nh), 8) << x << "," << y;
        EXPECT_NEAR(p[2], 90, 3) << x << "," << y;
        EXPECT_NEAR(p[3], 200, 5) << x << "," << y;
      }
  }
}

}  // namespace
