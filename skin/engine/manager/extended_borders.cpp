/*
 * Builds 32-bit active and inactive extended-border pictures, then clears white transparent pixels
 * in both. The pictures come from two states of the skin's EXBORDER mask when it has its own 24-
 * or 32-bit image, and otherwise from the built-in shadow bitmaps. Margins come from the mask's
 * border widths, from FormOffset, or from fixed numbers for the shadows. DwmCompositionEnabled
 * looks up its entry point only once.
 */
#include "skin/engine/manager/extended_borders.h"

#include <cstring>

#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/skin_records.h"

std::unique_ptr<TBitmap> ShadowPngActive, ShadowPngInactive;

namespace {

// A 32-bit copy of `width` x `height` pixels of `source` from (x, 0); pixels of a 24-bit
// source come out opaque.
std::unique_ptr<TBitmap> Copy32(const TBitmap& source, int x, int width, int height) {
  auto copy = std::make_unique<TPNGGraphic>();
  copy->SetPixelFormat(pf32bit);
  copy->SetSize(width, height);
  // A 24-bit source has no alpha byte, so each source pixel advances 3 bytes and the copy's alpha
  // is set to 255.
  bool wide = source.PixelFormat() == pf32bit;
  int step = wide ? 4 : 3;
  // Both loops stop at the source's edges, so pixels of the copy beyond the source are not
  // written.
  for (int y = 0; y < height && y < source.Height(); ++y) {
    const auto* from = static_cast<const uint8_t*>(source.ScanLine(y));
    auto* to = static_cast<uint8_t*>(copy->ScanLine(y));
    for (int i = 0; i < width && x + i < source.Width(); ++i) {
      const uint8_t* p = from + (x + i) * step;
      to[i * 4] = p[0];
      to[i * 4 + 1] = p[1];
      to[i * 4 + 2] = p[2];
      to[i * 4 + 3] = wide ? p[3] : 255;
    }
  }
  return copy;
}

std::unique_ptr<TBitmap> Copy32(const TBitmap& source) { return Copy32(source, 0, source.Width(), source.Height()); }

// The EXBORDER picture with a picture of its own, else nullptr.
const TsMaskData* ExBorderMask(const TsSkinRecords& manager) {
  int index = manager.FixedIndexes.MaskExBorder;
  if (index < 0 || index >= static_cast<int>(manager.Masks.size())) return nullptr;
  const TsMaskData& mask = manager.Masks[static_cast<size_t>(index)];
  return mask.Image && (mask.Image->PixelFormat() == pf24bit || mask.Image->PixelFormat() == pf32bit) ? &mask : nullptr;
}

}  // namespace

bool DwmCompositionEnabled() {
  using IsEnabled = HRESULT(WINAPI*)(BOOL*);
  // Function-local statics load the library and find the function on the first call only; a
  // missing DLL or export then gives false on every call.
  static HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
  static auto call = dwm ? reinterpret_cast<IsEnabled>(GetProcAddress(dwm, "DwmIsCompositionEnabled")) : nullptr;
  BOOL enabled = FALSE;
  return call && SUCCEEDED(call(&enabled)) && enabled;
}

TsExtendedBorderPictures MakeExtendedBorderPictures(const TsSkinRecords& skin, bool composition) {
  TsExtendedBorderPictures made;
  made.Active = std::make_unique<TPNGGraphic>();
  made.Inactive = std::make_unique<TPNGGraphic>();
  if (const TsMaskData* mask = ExBorderMask(skin)) {
    int offset = skin.LoadedSkin.FormOffset;
    // Example: border widths of 20 on each side with FormOffset 4 give margins of 16 all round
    // when BorderMode is 0.
    if (skin.LoadedSkin.BorderMode == 0)
      made.Margins = RECT{mask->WL - offset, mask->WT - offset, mask->WR - offset, mask->WB - offset};
    else
      made.Margins = RECT{offset, offset, offset, offset};
    int w = MaskStateWidth(*mask), h = MaskStateHeight(*mask);
    made.Inactive = Copy32(*mask->Image, 0, w, h);
    // With a single state, both pictures are copies of column 0.
    made.Active = Copy32(*mask->Image, mask->ImageCount > 1 ? w : 0, w, h);
  } else if (ShadowPngActive && ShadowPngInactive) {
    int more = composition ? 1 : 0;
    made.Margins = RECT{11 + more, 7 + more, 11 + more, 11 + more};
    made.Active = Copy32(*ShadowPngActive);
    made.Inactive = Copy32(*ShadowPngInactive);
  }
  ClearWhiteTransparentPixels(made.Active.get());
  ClearWhiteTransparentPixels(made.Inactive.get());
  return made;
}
