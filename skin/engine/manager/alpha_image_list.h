// An image list that keeps its pictures as PNG or ICO file bytes with per-pixel alpha and
// builds the system image list (32-bit colour with mask) from them. Skinned glyph buttons
// draw its entries through their alpha, with blending, a grey tint, a reflection and state
// frames side by side.
//
//   TsAlphaImageList images(owner, 16, 16);
//   images.AddItem(ifPNG, pngBytes);                 // EPictureError for damaged bytes
//   SIZE size;
//   images.DrawToBitmap(cache, 4, size, false, 1, 0, clNone, 0, 0, 4);
//   TBitmap glyph;
//   if (images.GetBitmap32(0, &glyph)) ...           // false for an index outside the list
//   copy.Assign(&images);                            // same size, colours and pictures
//   images.WriteItems(stream);  other.ReadItems(stream);   // the items' file bytes
//
// A layout stores the items, never the system list's pictures: ReadItems takes the bytes
// WriteItems gave, and for anything else raises EInOutError and keeps the list as it was. A
// build decodes at most 16 M pixels of its items together; an item past that keeps its place,
// see-through, as a missing picture, and GetBitmap32 and DrawToBitmap give it so too. An item
// GetBitmap32 gives is decoded once however often it is drawn, until the list is built again
// or told its items changed (Change): the pictures it made are kept, at most 16 MB together.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <map>
#include <vector>

#include "framework/graphics/bitmap.h"
#include "framework/core/component.h"
#include "framework/graphics/gdi.h"
#include "framework/core/streams.h"

enum TsImageFormat { ifPNG, ifICO };

struct PixelRows;
class ResampleTables;

struct TsImgListItem {
  TsImageFormat ImageFormat = ifPNG;
  TPixelFormat PixelFormat = pf32bit;
  std::vector<uint8_t> ImgData;  // the whole file
};

class TsAlphaImageList : public TComponent {
 public:
  TsAlphaImageList(TComponent* owner, int width = 16, int height = 16);
  ~TsAlphaImageList() override;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The colour the system list puts behind its pictures: clNone (none), clDefault or a colour.
  TColor BkColor() const;
  void SetBkColor(TColor value);
  // The system image list; owned by this list.
  HIMAGELIST Handle() const { return handle_; }
  // Number of images in the system list.
  int Count() const;

  // The source items; once the system list is built they are dropped unless this is set.
  std::vector<TsImgListItem> Items;
  bool KeepSourceItems = true;
  bool StdListBuilt = false;

  // Appends an item and lets the list follow; without KeepSourceItems only its image is kept.
  void AddItem(TsImageFormat format, std::vector<uint8_t> bytes);
  // Rebuilds the system list from the items.
  void GenerateStdList();
  // What the list does after its items or images changed: rebuilds from items it has more of
  // than images, and gives icons that came without alpha the alpha of their mask.
  void Change();

  // The entry as a 32-bit picture of the list's size with straight alpha; false without a
  // handle or bitmap, or for an index outside the list.
  bool GetBitmap32(int index, TBitmap* bitmap) const;
  // Blends state frame min(state, numGlyphs - 1) of the entry (the list width holds numGlyphs
  // frames) through its alpha into the bitmap at (x, y); size gets the frame's size.
  // grayColor tints (clNone for none), blend fades in percent, reflected mirrors it below.
  void DrawToBitmap(TBitmap* bitmap, int x, SIZE& size, bool reflected, int numGlyphs, int state, TColor grayColor,
                    int blend, int index, int y) const;
  // Draws entry `index` (through its mask, nothing behind it) at (x, y) of the canvas.
  void DoDraw(int index, TCanvas& canvas, int x, int y) const;

  // Takes the size, the background colour and the pictures of `source` (its items when this
  // list keeps items, else its system list's pictures); nullptr frees the system list.
  void Assign(const TsAlphaImageList* source);
  void WriteItems(TStream& stream) const;
  // Replaces the items by those WriteItems wrote and rebuilds the system list.
  void ReadItems(TStream& stream);

  // The same onto a device context, through a 24-bit bitmap.
  void DrawToDC(HDC dc, int x, int y, SIZE& size, bool reflected, int numGlyphs, int state, TColor grayColor,
                int blend, int index) const;

 private:
  void CreateImageListHandle();
  void ReleaseHandle();
  // Puts the item's picture at `index` of the system list (-1: appends it); false when the
  // system list did not take it.
  bool AddToStdList(const TsImgListItem& item, int index);
  // Pictures of the list's size waiting to go to the system list together: each one's 32-bit
  // pixels and transparent flags, row after row.
  struct Strip {
    std::vector<uint32_t> Colour;
    std::vector<uint8_t> Clear;
  };
  // The item's picture in 32 bits at the list's size, scaled when it has another (from a
  // single pixel on); an icon's without making an icon. EPictureError for damaged bytes.
  void ListSizedPicture(const TsImgListItem& item, TBitmap& picture) const;
  // The same picture into `cell`, 32-bit rows of the list's size; a PNG's through plain memory
  // only, so that lists of thousands cost no bitmaps each. Decodes a picture of at most
  // `pixelsLeft` pixels and takes them from it. False when the item has no pixels or more than
  // that. The filter's tables come from `tables` when given.
  bool ListSizedPixels(const TsImgListItem& item, const PixelRows& cell, uint64_t& pixelsLeft,
                       ResampleTables* tables = nullptr) const;
  // Adds the item's picture, at the list's size, to the strip, within `pixelsLeft` as
  // ListSizedPixels; false when it took its place see-through. EPictureError for damaged bytes.
  bool AddToStrip(const TsImgListItem& item, Strip& strip, uint64_t& pixelsLeft, ResampleTables& tables) const;
  // Appends the strip's pictures to the system list in one call (one call an image costs the
  // system milliseconds each) and empties it.
  void AddStrip(Strip& strip);
  // Replaces images whose colour bitmap carries no alpha by icons that do.
  void FillMissingAlpha();
  // The images whose pixels carry no alpha, read from the system list's picture at once; not
  // those its mask hides wholly (a missing picture's place, which an icon made by its alpha
  // would show black).
  std::vector<int> ImagesWithoutAlpha() const;

  int width_, height_;
  HIMAGELIST handle_ = nullptr;
  // Whether the last build gave each item, by its place, its picture (false: see-through, for
  // having no pixels or none left of what a build decodes). GetBitmap32 follows it, so that an
  // item reads the same wherever it is drawn from.
  std::vector<bool> builtShown_;
  // The pictures GetBitmap32 made from the items since the last build, by place, and the bytes
  // they take with their keeping; past the bound they all go and the count begins again.
  mutable std::map<int, std::vector<uint32_t>> drawn_;  // rows of the list's width, top first; none: no pixels
  mutable size_t drawnBytes_ = 0;
  bool updating_ = false;
};

// Every item an image list decoded to give it alone (GetBitmap32), in this process: for tests.
int64_t ImageListItemDecodes();

// A 32-bit picture without any alpha becomes opaque, but for the pixels of its bottom-left
// pixel's colour, which stay see-through.
void FixMissingAlpha(TBitmap* bitmap);
// An image list's colour as a TColor: CLR_NONE is clNone, CLR_DEFAULT clDefault.
TColor ImageListColorToColor(COLORREF color);
