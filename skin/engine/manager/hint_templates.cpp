/*
 * Keeps a hint template's nine-part picture geometry consistent and reports each edit to the
 * collection that owns the template. Border sizes and draw modes hold a reference to their
 * picture, and the picture holds its template. Their setters call the template's Changed, which
 * passes the change once to the collection's OnChange. SetImage resets all border widths and
 * margins to half the picture and clears every pixel whose alpha is zero. The engine's default
 * template loads the embedded "ACHINT" picture, then gets fixed borders, margins and stretch
 * modes.
 */
#include "skin/engine/manager/hint_templates.h"

#include <algorithm>
#include <cstdint>

#include "skin/engine/manager/embedded_data.h"

namespace {

// Owned here between CreateDefaultHintTemplate and FreeDefaultHintTemplate; DefaultHintTemplate
// hands out a raw pointer that is null outside that span.
std::unique_ptr<TacHintTemplate> defaultTemplate;
// A change told to a collection's owner may change templates again: that is not told twice.
bool notifying = false;

}  // namespace

void TacBordersSizes::Set(Side side, int value) {
  // A side leaves the picture at least a pixel between it and the opposite side.
  const int extent = side == Top || side == Bottom ? image_.ImageHeight() : image_.ImageWidth();
  // Sides run Top, Left, Bottom, Right, so adding 2 modulo 4 pairs Top with Bottom and Left with
  // Right.
  const Side opposite = static_cast<Side>((side + 2) % 4);
  // With a 32-pixel-wide picture and Right at 15, setting Left to 20 keeps 20 (at most 31), then
  // Right becomes min(15, 32 - 20 - 1) = 11. On an empty picture the extent is 0, so the side is
  // stored as -1, which Get reads as 0.
  values_[side] = std::min(value, extent - 1);
  values_[opposite] = std::min(values_[opposite], extent - values_[side] - 1);
  image_.Template().Changed();
}

void TacBordersSizes::Assign(const TacBordersSizes& source) {
  // Going through Set clips the copied values against this picture's own size and reports a change
  // each time. A later side may shrink an earlier one's opposite.
  for (Side side : {Top, Left, Bottom, Right}) Set(side, source.values_[side]);
}

void TacBorderDrawModes::Set(Part part, TacBorderDrawMode mode) {
  modes_[part] = mode;
  image_.Template().Changed();
}

// Unlike Set, this copies the modes without calling Changed.
void TacBorderDrawModes::Assign(const TacBorderDrawModes& source) { modes_ = source.modes_; }

TacHintImage::TacHintImage(TacHintTemplate& owner) : owner_(owner) {}

void TacHintImage::SetImage(const TPNGGraphic& picture) {
  image_.Assign(picture);
  const int w = ImageWidth(), h = ImageHeight();
  for (TacBordersSizes* sizes : {&BordersWidths, &ClientMargins}) {
    // Using (w - 1) / 2 for each side leaves opposite sides at least one pixel apart. A 32-pixel
    // picture gets 15 + 15, leaving 2 pixels. A 1-pixel or empty picture gets 0.
    sizes->SetUnchecked(TacBordersSizes::Left, (w - 1) / 2);
    sizes->SetUnchecked(TacBordersSizes::Right, (w - 1) / 2);
    sizes->SetUnchecked(TacBordersSizes::Top, (h - 1) / 2);
    sizes->SetUnchecked(TacBordersSizes::Bottom, (h - 1) / 2);
  }
  // A see-through pixel keeps no colour that stretching could smear into its neighbours.
  // Only a picture with alpha has such pixels (and rows of four bytes a pixel).
  if (image_.PixelFormat() == pf32bit)
    for (int y = 0; y < h; ++y) {
      // Read as 32-bit values, each pixel has its alpha in the top byte.
      auto* row = static_cast<uint32_t*>(image_.ScanLine(y));
      for (int x = 0; x < w; ++x)
        if ((row[x] >> 24) == 0) row[x] = 0;
    }
  // A single notification once all sizes and pixels are set, since SetUnchecked reports nothing.
  owner_.Changed();
}

void TacHintImage::Assign(const TacHintImage& source) {
  // The picture is copied first so that the size setters clip against the copied picture's extent,
  // not the old one.
  image_.Assign(source.image_);
  ClientMargins.Assign(source.ClientMargins);
  BorderDrawModes.Assign(source.BorderDrawModes);
  BordersWidths.Assign(source.BordersWidths);
}

TacHintTemplate::TacHintTemplate(TacHintTemplates* collection) : collection_(collection) {}

void TacHintTemplate::Assign(const TacHintTemplate& source) {
  if (&source == this) return;
  ImageDefault.Assign(source.ImageDefault);
  Img_LeftBottom.Assign(source.Img_LeftBottom);
  Img_RightBottom.Assign(source.Img_RightBottom);
  Img_RightTop.Assign(source.Img_RightTop);
  Font.Assign(source.Font);
  Name = source.Name;
}

void TacHintTemplate::Changed() {
  // The flag is shared by every template in the program. A template with no collection, a loading
  // collection or a collection with no handler reports nothing.
  if (!collection_ || notifying || collection_->Loading || !collection_->OnChange) return;
  notifying = true;
  // Clears the flag on the way out even if OnChange throws, so later changes are still reported.
  struct Reset {
    ~Reset() { notifying = false; }
  } reset;
  collection_->OnChange();
}

TacHintTemplate& TacHintTemplates::Add() {
  // Each template lives on the heap, so the reference returned stays valid as the vector grows.
  items_.push_back(std::make_unique<TacHintTemplate>(this));
  return *items_.back();
}

TacHintTemplate* DefaultHintTemplate() { return defaultTemplate.get(); }

void CreateDefaultHintTemplate() {
  // Made with no collection, so none of the setters below notify anyone.
  defaultTemplate = std::make_unique<TacHintTemplate>();
  // Without the embedded picture the image stays empty, and the setters below clip every size to
  // -1, which reads as 0.
  if (auto bytes = efir::skin::FindEmbeddedData("ACHINT")) {
    TPNGGraphic png;
    png.LoadFromMemory(bytes->data(), bytes->size());
    defaultTemplate->ImageDefault.SetImage(png);
  }
  TacHintImage& image = defaultTemplate->ImageDefault;
  image.BordersWidths.SetLeft(7);
  image.BordersWidths.SetTop(7);
  image.BordersWidths.SetRight(15);
  image.BordersWidths.SetBottom(15);
  image.ClientMargins.SetLeft(11);
  image.ClientMargins.SetTop(7);
  image.ClientMargins.SetRight(15);
  image.ClientMargins.SetBottom(14);
  for (auto part : {TacBorderDrawModes::Top, TacBorderDrawModes::Left, TacBorderDrawModes::Bottom,
                    TacBorderDrawModes::Right, TacBorderDrawModes::Center})
    image.BorderDrawModes.Set(part, dmStretch);
}

void FreeDefaultHintTemplate() { defaultTemplate.reset(); }
