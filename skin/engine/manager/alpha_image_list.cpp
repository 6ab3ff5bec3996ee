#include "skin/engine/manager/alpha_image_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "framework/core/exceptions.h"
#include "framework/graphics/gdi.h"
#include "framework/graphics/picture_icon.h"
#include "framework/graphics/picture_png.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/paint_types.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/textures.h"

namespace {

// Keeps the guard set for one build, also when a damaged item raises.
class UpdateScope {
 public:
  explicit UpdateScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~UpdateScope() { flag_ = false; }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  bool& flag_;
};

// Owns an icon handle for one scope.
struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// True when some pixel of the icon's colour bitmap has a non-zero alpha byte.
bool IconHasAlpha(HICON icon) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  efir::gdi::Object<HBITMAP> colour(info.hbmColor), mask(info.hbmMask);
  BITMAP bm{};
  if (!colour || !GetObjectW(colour.get(), sizeof bm, &bm) || bm.bmBitsPixel != 32) return false;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  efir::gdi::WindowDC screen;
  if (!GetDIBits(screen, colour.get(), 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS))
    return false;
  return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Scales a 32-bit picture into the cell, the two apart in memory; false for a picture of no
// pixels.
bool FitPixels(const PixelRows& source, const PixelRows& cell, ResampleTables* tables) {
  if (!source || source.Bytes != 4 || !cell) return false;
  if (source.Width == cell.Width && source.Height == cell.Height) {
    for (int y = 0; y < cell.Height; ++y)
      std::memcpy(cell.At(0, y), source.At(0, y), static_cast<size_t>(cell.Width) * 4);
  } else {
    ResamplePixels(source, cell, 6, tables);  // Mitchell
  }
  return true;
}

// The most pixels a strip gathers before it goes to the system list: 16 MB at a time, so that
// lists of large items do not gather all of them at once.
constexpr size_t kStripPixels = 4 << 20;

// The most pixels one build of the list decodes, its items together (bytes met again are not
// decoded again), and so the most one item may have: as much as one 4096 x 4096 picture, far
// past a list of glyphs. Decoding, not scaling, is what a build costs, and a few hundred KB of
// forged lines or icons could otherwise have it decode billions of pixels. An item past what is
// left is not decoded and keeps its place, see-through, as a missing picture does.
constexpr uint64_t kMostDecodedPixels = 16 << 20;

// The most GetBitmap32 keeps of the pictures it made, and what keeping one costs beside its
// pixels (the bitmap and its place in the map): a skin's lists draw a few dozen items, a list
// of thousands of distinct ones is held within this however many of them are drawn.
constexpr size_t kMostDrawnBytes = 16 << 20;
constexpr size_t kDrawnKeeping = 256;

int64_t itemDecodes = 0;

}  // namespace

TsAlphaImageList::TsAlphaImageList(TComponent* owner, int width, int height)
    : TComponent(owner), width_(width), height_(height) {
  CreateImageListHandle();
}

TsAlphaImageList::~TsAlphaImageList() { ReleaseHandle(); }

void TsAlphaImageList::ReleaseHandle() {
  if (handle_) ImageList_Destroy(handle_);
  handle_ = nullptr;
  StdListBuilt = false;
  builtShown_.clear();
  drawn_.clear();
  drawnBytes_ = 0;
}

TColor TsAlphaImageList::BkColor() const { return handle_ ? ImageListColorToColor(ImageList_GetBkColor(handle_)) : clNone; }

void TsAlphaImageList::SetBkColor(TColor value) {
  if (!handle_) return;
  ImageList_SetBkColor(handle_, value == clNone      ? CLR_NONE
                                : value == clDefault ? CLR_DEFAULT
                                                     : ColorToRGB(value));
}

int TsAlphaImageList::Count() const { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

void TsAlphaImageList::CreateImageListHandle() {
  handle_ = ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 0, 4);
  if (handle_) ImageList_SetBkColor(handle_, CLR_NONE);
}

void TsAlphaImageList::AddItem(TsImageFormat format, std::vector<uint8_t> bytes) {
  TsImgListItem item{format, pf32bit, std::move(bytes)};
  if (KeepSourceItems) {
    Items.push_back(std::move(item));
  } else if (handle_) {
    // Without source items the system list cannot be rebuilt: the new image is appended.
    AddToStdList(item, -1);
    StdListBuilt = true;
  }
  Change();
}

bool TsAlphaImageList::ListSizedPixels(const TsImgListItem& item, const PixelRows& cell, uint64_t& pixelsLeft,
                                       ResampleTables* tables) const {
  efir::PngPixels png;
  TBitmap icon;
  PixelRows source;
  if (item.ImageFormat == ifPNG) {
    png = efir::DecodePngPixels(item.ImgData.data(), item.ImgData.size(), efir::kMaxPictureSide, pixelsLeft);
    source = {reinterpret_cast<uint8_t*>(png.Pixels.data()), static_cast<ptrdiff_t>(png.Width) * 4, png.Width,
              png.Height, 4};
  } else {
    DecodeIcon(item.ImgData.data(), item.ImgData.size(), icon, pixelsLeft);
    source = RowsOf(&icon);
  }
  pixelsLeft -= static_cast<uint64_t>(source.Width) * static_cast<uint64_t>(source.Height);
  return FitPixels(source, cell, tables);
}

void TsAlphaImageList::ListSizedPicture(const TsImgListItem& item, TBitmap& picture) const {
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(width_, height_);
  uint64_t pixelsLeft = kMostDecodedPixels;  // one item is built alone
  if (!ListSizedPixels(item, RowsOf(&picture), pixelsLeft)) picture.SetSize(0, 0);
}

bool TsAlphaImageList::AddToStdList(const TsImgListItem& item, int index) {
  if (item.ImageFormat == ifPNG) {
    TBitmap picture;
    ListSizedPicture(item, picture);
    IconHandle icon(PngToIcon(picture, false));
    return icon && ImageList_ReplaceIcon(handle_, index, icon.get()) >= 0;
  }
  TIcon icon;
  icon.LoadFromMemory(item.ImgData.data(), item.ImgData.size());
  return ImageList_ReplaceIcon(handle_, index, icon.Handle()) >= 0;
}

bool TsAlphaImageList::AddToStrip(const TsImgListItem& item, Strip& strip, uint64_t& pixelsLeft,
                                  ResampleTables& tables) const {
  const size_t from = strip.Colour.size();
  strip.Colour.resize(from + static_cast<size_t>(width_) * static_cast<size_t>(height_));
  const PixelRows cell{reinterpret_cast<uint8_t*>(strip.Colour.data() + from), static_cast<ptrdiff_t>(width_) * 4,
                       width_, height_, 4};
  bool made = false;
  try {
    made = ListSizedPixels(item, cell, pixelsLeft, &tables);
  } catch (...) {
    strip.Colour.resize(from);  // a damaged picture takes no place
    throw;
  }
  if (!made) {
    // A picture of no pixels keeps its place, see-through.
    strip.Clear.resize(strip.Colour.size(), 1);
    return false;
  }
  // Its pixels as they are; an icon's see-through where their alpha is none.
  const bool icon = item.ImageFormat == ifICO;
  for (size_t i = from; i < strip.Colour.size(); ++i) strip.Clear.push_back(icon && strip.Colour[i] >> 24 == 0);
  return true;
}

void TsAlphaImageList::AddStrip(Strip& strip) {
  const size_t side = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  const int count = side ? static_cast<int>(strip.Colour.size() / side) : 0;
  if (count == 0) return;
  // The pictures side by side: picture i's row y is the strip's row y from i * width_ on.
  TBitmap colour(width_ * count, height_, pf32bit), mask(width_ * count, height_, pf1bit);
  for (int y = 0; y < height_; ++y) {
    auto* colourRow = static_cast<uint32_t*>(colour.ScanLine(y));
    auto* maskRow = static_cast<uint8_t*>(mask.ScanLine(y));
    std::memset(maskRow, 0, static_cast<size_t>((width_ * count + 31) / 32 * 4));
    for (int i = 0; i < count; ++i) {
      const size_t from = static_cast<size_t>(i) * side + static_cast<size_t>(y) * static_cast<size_t>(width_);
      std::memcpy(colourRow + i * width_, strip.Colour.data() + from, static_cast<size_t>(width_) * 4);
      for (int x = 0; x < width_; ++x) {
        const int at = i * width_ + x;
        if (strip.Clear[from + static_cast<size_t>(x)]) maskRow[at / 8] |= static_cast<uint8_t>(0x80 >> (at % 8));
      }
    }
  }
  GdiFlush();
  ImageList_Add(handle_, colour.Handle(), mask.Handle());
  strip = {};
}

void TsAlphaImageList::GenerateStdList() {
  if (!handle_) return;
  UpdateScope guard(updating_);
  ImageList_RemoveAll(handle_);
  builtShown_.clear();
  drawn_.clear();
  drawnBytes_ = 0;
  // Every item goes to the system in one strip, at the list's size, in order.
  Strip strip;
  // Items of the same bytes share one decoding: a stored list may hold one picture thousands
  // of times. Cells are kept for that up to a strip's worth, with whether they show.
  struct Made {
    Strip Cells;
    bool Shown = false;
  };
  std::unordered_map<std::string_view, Made> made;
  size_t madePixels = 0;
  ResampleTables tables;  // items of one size share the filter's tables
  uint64_t pixelsLeft = kMostDecodedPixels;
  const size_t cell = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  try {
    for (const TsImgListItem& item : Items) {
      const std::string_view bytes(reinterpret_cast<const char*>(item.ImgData.data()), item.ImgData.size());
      if (auto known = made.find(bytes); known != made.end()) {
        const Strip& cells = known->second.Cells;
        strip.Colour.insert(strip.Colour.end(), cells.Colour.begin(), cells.Colour.end());
        strip.Clear.insert(strip.Clear.end(), cells.Clear.begin(), cells.Clear.end());
        builtShown_.push_back(known->second.Shown);
      } else {
        const bool shown = AddToStrip(item, strip, pixelsLeft, tables);
        builtShown_.push_back(shown);
        if (madePixels + cell <= kStripPixels) {
          madePixels += cell;
          made[bytes] = {{{strip.Colour.end() - static_cast<std::ptrdiff_t>(cell), strip.Colour.end()},
                          {strip.Clear.end() - static_cast<std::ptrdiff_t>(cell), strip.Clear.end()}},
                         shown};
        }
      }
      if (strip.Colour.size() >= kStripPixels) AddStrip(strip);
    }
  } catch (...) {
    // A damaged item: the list holds the pictures before it.
    AddStrip(strip);
    throw;
  }
  AddStrip(strip);
  if (Items.empty()) return;
  StdListBuilt = true;
  if (!KeepSourceItems) Items.clear();
}

void TsAlphaImageList::Change() {
  if (!handle_ || updating_) return;
  // An item replaced or removed in place keeps the list's size: what was drawn of it is no
  // longer its picture.
  drawn_.clear();
  drawnBytes_ = 0;
  const int images = Count();
  const int items = static_cast<int>(Items.size());
  if (KeepSourceItems && items >= images) {
    if (items > images) GenerateStdList();
  }
  FillMissingAlpha();
}

std::vector<int> TsAlphaImageList::ImagesWithoutAlpha() const {
  std::vector<int> missing;
  IMAGEINFO first{};
  if (Count() == 0 || !ImageList_GetImageInfo(handle_, 0, &first)) return missing;
  BITMAP bm{};
  if (!GetObjectW(first.hbmImage, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return missing;
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  efir::gdi::WindowDC screen;
  auto read = [&](HBITMAP bitmap, std::vector<uint32_t>& pixels) {
    pixels.resize(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight));
    return bitmap && GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
  };
  std::vector<uint32_t> pixels, mask;  // the mask's hidden pixels white
  const bool colour = bm.bmBitsPixel == 32 && read(first.hbmImage, pixels);
  const bool masked = read(first.hbmMask, mask);
  for (int i = 0; i < Count(); ++i) {
    IMAGEINFO info{};
    bool alpha = false, shown = !masked;
    if (colour && ImageList_GetImageInfo(handle_, i, &info)) {
      const RECT r = info.rcImage;
      for (LONG y = std::max(r.top, 0L); y < std::min(r.bottom, bm.bmHeight) && !alpha; ++y)
        for (LONG x = std::max(r.left, 0L); x < std::min(r.right, bm.bmWidth) && !alpha; ++x) {
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(bm.bmWidth) + static_cast<size_t>(x);
          alpha = (pixels[at] >> 24) != 0;
          shown = shown || (mask[at] & 0xFFFFFF) == 0;
        }
    }
    if (!alpha && shown) missing.push_back(i);
  }
  return missing;
}

void TsAlphaImageList::FillMissingAlpha() {
  // An icon drawn through its mask gives the alpha that mask stands for. The list's picture is
  // read once; only the images it shows without alpha are looked at one by one.
  for (int i : ImagesWithoutAlpha()) {
    IconHandle icon(ImageList_GetIcon(handle_, i, ILD_NORMAL));
    if (!icon || IconHasAlpha(icon.get())) continue;
    TIcon picture;
    picture.SetHandle(icon.release());
    TBitmap withAlpha;
    picture.AssignTo(withAlpha);
    IconHandle replacement(PngToIcon(withAlpha, false));
    if (replacement) ImageList_ReplaceIcon(handle_, i, replacement.get());
  }
}

bool TsAlphaImageList::GetBitmap32(int index, TBitmap* bitmap) const {
  if (!handle_ || !bitmap || index < 0 || index >= Count()) return false;
  // A picture's straight alpha comes from its item, decoded alone, but only as the list's build
  // decided: an item it left see-through (past what a build decodes) is see-through here too.
  const auto at = static_cast<size_t>(index);
  if (KeepSourceItems && at < Items.size() && at < builtShown_.size() && Items[at].ImageFormat == ifPNG &&
      !Items[at].ImgData.empty()) {
    if (!builtShown_[at]) {
      bitmap->Assign(TBitmap());
      return true;
    }
    std::vector<uint32_t> made;
    auto kept = drawn_.find(index);
    if (kept == drawn_.end()) {
      // Kept as plain pixels: a bitmap each would cost the system a handle each.
      made.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
      const PixelRows cell{reinterpret_cast<uint8_t*>(made.data()), static_cast<ptrdiff_t>(width_) * 4, width_, height_, 4};
      uint64_t pixelsLeft = kMostDecodedPixels;  // one item is made alone
      ++itemDecodes;
      if (!ListSizedPixels(Items[at], cell, pixelsLeft)) made.clear();
      const size_t bytes = made.size() * 4 + kDrawnKeeping;
      if (drawnBytes_ + bytes > kMostDrawnBytes) {
        drawn_.clear();
        drawnBytes_ = 0;
      }
      if (bytes <= kMostDrawnBytes) {
        drawnBytes_ += bytes;
        kept = drawn_.emplace(index, std::move(made)).first;
      }
    }
    const std::vector<uint32_t>& pixels = kept != drawn_.end() ? kept->second : made;
    TBitmap picture;
    if (!pixels.empty()) {
      picture.SetPixelFormat(pf32bit);
      picture.SetSize(width_, height_);
      for (int y = 0; y < height_; ++y)
        std::memcpy(picture.ScanLine(y), pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                    static_cast<size_t>(width_) * 4);
    }
    bitmap->Assign(picture);
    return true;
  }
  TIcon icon;
  icon.SetHandle(ImageList_GetIcon(handle_, index, ILD_NORMAL));
  if (!icon.Handle()) return false;
  icon.AssignTo(*bitmap);
  return true;
}

void TsAlphaImageList::DrawToBitmap(TBitmap* bitmap, int x, SIZE& size, bool reflected, int numGlyphs, int state,
                                    TColor grayColor, int blend, int index, int y) const {
  if (!bitmap || bitmap->Empty() || !handle_) return;
  numGlyphs = std::max(numGlyphs, 1);
  const int frameWidth = width_ / numGlyphs;
  size = {frameWidth, height_};
  TBitmap image;
  if (!GetBitmap32(index, &image)) return;
  const int frame = std::clamp(state, 0, numGlyphs - 1);
  const RECT dest{x, y, x + frameWidth, y + height_};
  const RECT source{frame * frameWidth, 0, frame * frameWidth + frameWidth, height_};
  CopyAlphaCell(dest, source, bitmap, &image, EmptyCacheSourceInfo, false, grayColor, blend, reflected);
}

void TsAlphaImageList::DrawToDC(HDC dc, int x, int y, SIZE& size, bool reflected, int numGlyphs, int state,
                                TColor grayColor, int blend, int index) const {
  if (!dc || !handle_) return;
  const int height = reflected ? height_ + height_ / 2 : height_;
  auto area = NewBitmap24(width_, height);
  BitBlt(area->Canvas().Handle(), 0, 0, width_, height, dc, x, y, SRCCOPY);
  GdiFlush();
  DrawToBitmap(area.get(), 0, size, reflected, numGlyphs, state, grayColor, blend, index, 0);
  BitBlt(dc, x, y, width_, height, area->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TsAlphaImageList::DoDraw(int index, TCanvas& canvas, int x, int y) const {
  if (!handle_ || index < 0 || index >= Count()) return;
  IconHandle icon(ImageList_GetIcon(handle_, index, ILD_TRANSPARENT));
  if (icon) DrawIconEx(canvas.Handle(), x, y, icon.get(), width_, height_, 0, nullptr, DI_NORMAL);
}

void TsAlphaImageList::Assign(const TsAlphaImageList* source) {
  if (source == this) return;
  ReleaseHandle();
  if (!source) return;
  UpdateScope guard(updating_);
  width_ = source->width_;
  height_ = source->height_;
  CreateImageListHandle();
  SetBkColor(source->BkColor());
  if (KeepSourceItems) {
    Items = source->Items;
    GenerateStdList();
    return;
  }
  // Picture by picture, as the source's system list holds them.
  for (int i = 0; i < source->Count(); ++i) {
    IconHandle icon(ImageList_GetIcon(source->handle_, i, ILD_NORMAL));
    if (icon) ImageList_AddIcon(handle_, icon.get());
  }
  StdListBuilt = Count() > 0;
}

namespace {

// Every item: its format and pixel format (a byte each), the length of its bytes (32 bits,
// little-endian) and the bytes; the count of items first.
constexpr uint32_t kMaxItems = 65536;

void WriteUint32(TStream& stream, uint32_t value) {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  stream.WriteBuffer(bytes, sizeof bytes);
}

uint32_t ReadUint32(TStream& stream) {
  uint8_t bytes[4];
  stream.ReadBuffer(bytes, sizeof bytes);
  return bytes[0] | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

uint8_t ReadByte(TStream& stream) {
  uint8_t byte;
  stream.ReadBuffer(&byte, 1);
  return byte;
}

std::vector<TsImgListItem> ReadItemList(TStream& stream) {
  const uint32_t count = ReadUint32(stream);
  if (count > kMaxItems) throw EInOutError("Stream read error");
  std::vector<TsImgListItem> items;
  for (uint32_t i = 0; i < count; ++i) {
    TsImgListItem item;
    const uint8_t format = ReadByte(stream), pixelFormat = ReadByte(stream);
    if (format > ifICO || pixelFormat > pf32bit) throw EInOutError("Stream read error");
    item.ImageFormat = static_cast<TsImageFormat>(format);
    item.PixelFormat = static_cast<TPixelFormat>(pixelFormat);
    const uint32_t size = ReadUint32(stream);
    // A length beyond the stream's end is damage, not a request for that much memory.
    if (size > stream.Size() - stream.Position()) throw EInOutError("Stream read error");
    item.ImgData.resize(size);
    stream.ReadBuffer(item.ImgData.data(), size);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

void TsAlphaImageList::WriteItems(TStream& stream) const {
  WriteUint32(stream, static_cast<uint32_t>(Items.size()));
  for (const TsImgListItem& item : Items) {
    const uint8_t kinds[2] = {static_cast<uint8_t>(item.ImageFormat), static_cast<uint8_t>(item.PixelFormat)};
    stream.WriteBuffer(kinds, sizeof kinds);
    WriteUint32(stream, static_cast<uint32_t>(item.ImgData.size()));
    stream.WriteBuffer(item.ImgData.data(), item.ImgData.size());
  }
}

void TsAlphaImageList::ReadItems(TStream& stream) {
  std::vector<TsImgListItem> items = ReadItemList(stream);
  std::swap(Items, items);
  try {
    GenerateStdList();
    Change();
  } catch (...) {
    // A damaged picture among the items: the list stays as it was.
    std::swap(Items, items);
    GenerateStdList();
    throw EInOutError("Stream read error");
  }
}

void FixMissingAlpha(TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty() || bitmap->PixelFormat() != pf32bit) return;
  const int w = bitmap->Width(), h = bitmap->Height();
  auto row = [&](int y) { return static_cast<uint32_t*>(bitmap->ScanLine(y)); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (row(y)[x] >> 24) return;
  const uint32_t key = row(h - 1)[0] & 0xFFFFFF;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((row(y)[x] & 0xFFFFFF) != key) row(y)[x] |= 0xFF000000u;
}

int64_t ImageListItemDecodes() { return itemDecodes; }

TColor ImageListColorToColor(COLORREF color) {
  if (color == CLR_NONE) return clNone;
  if (color == CLR_DEFAULT) return clDefault;
  return static_cast<TColor>(color);
}
