/*
 * Keeps one owned graphic together with a process-wide table that maps lowercase extensions to a
 * factory and a description. LoadFromFile looks up the factory for the file name's extension,
 * loads into a fresh graphic, and only then swaps it in through Hold. Hold routes the graphic's
 * own change callback to the picture's OnChange and then raises it. Registering an extension
 * replaces any entry it already had.
 */
#include "framework/graphics/picture.h"

#include "framework/core/exceptions.h"
#include "framework/graphics/picture_gif.h"
#include "framework/graphics/picture_icon.h"
#include "framework/graphics/picture_jpeg.h"
#include "framework/graphics/picture_png.h"

#include <map>

namespace {

// Only ASCII letters are folded, so ".PNG" and ".png" find the same entry.
std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

template <class Kind>
TPicture::GraphicFactory make() {
  return [] { return std::make_unique<Kind>(); };
}

struct FileFormat {
  TPicture::GraphicFactory Factory;
  std::string Description;
};

// A function-local static is built on its first call, so any registration or lookup finds the
// defaults in place.
std::map<std::string, FileFormat>& formats() {
  static std::map<std::string, FileFormat> table = {
      {".bmp", {make<TBitmap>()}},     {".png", {make<TPngImage>()}}, {".jpg", {make<TJPEGImage>()}},
      {".jpeg", {make<TJPEGImage>()}}, {".gif", {make<TGIFImage>()}}, {".ico", {make<TIcon>()}}};
  return table;
}

// ".png" for "C:\Logos\a.PNG"; empty when the name has no extension.
std::string extensionOf(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("\\/:");
  // A dot before the last separator belongs to a folder: "C:\a.b\logo" gives an empty extension.
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return {};
  return lowerAscii(fileName.substr(dot));
}

}  // namespace

void TPicture::RegisterFileFormat(const std::string& extension, GraphicFactory factory,
                                  const std::string& description) {
  formats()[lowerAscii(extension)] = {std::move(factory), description};
}

std::string TPicture::FileFormatDescription(const std::string& extension) {
  auto found = formats().find(lowerAscii(extension));
  return found == formats().end() ? std::string() : found->second.Description;
}

void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) graphic_->OnChange = [this] {
    if (OnChange) OnChange();
  };
  if (OnChange) OnChange();
}

TBitmap& TPicture::Bitmap() {
  // An empty picture or a graphic of another kind is replaced through Hold, which raises OnChange;
  // a held bitmap is kept as it is.
  if (!dynamic_cast<TBitmap*>(graphic_.get())) Hold(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*graphic_);
}

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension = extensionOf(fileName);
  const auto found = formats().find(extension);
  if (found == formats().end())
    throw EPictureError("Unknown picture file extension (" + (extension.empty() ? fileName : extension) + ")");
  // The file is loaded before Hold, so an exception leaves the held graphic untouched.
  std::unique_ptr<TGraphic> graphic = found->second.Factory();
  graphic->LoadFromFile(fileName);
  Hold(std::move(graphic));
}

void TPicture::Assign(const TGraphic* source) {
  // Assigning the held graphic to itself does nothing; a null source always empties the picture
  // and raises OnChange, even when it is already empty.
  if (source == graphic_.get() && source) return;
  Hold(source ? source->Clone() : nullptr);
}
