// What the tests set inside a form's provider and its parts to reach, at once, a state a real
// run passes through only on its way (an animated show or a show under way, a caption picture
// kept from the last build, a title button pressed and not yet released, the strip behind title
// buttons a test placed itself, a window region counted as cut), and the steps of its own they
// run alone: the rmBorder drag, what its parts ask of it. The provider, its caption buttons and
// its title bar name this struct their friend; nothing outside the tests uses it.
//
//   TsSkinProviderTestAccess::SetShowAnimating(*provider, true);
//   bool corner = TsSkinProviderTestAccess::InScrollCorner(*provider, pointInFrame);
#pragma once

#include "skin/forms/provider/skin_provider.h"

#include <memory>

#include "framework/graphics/bitmap.h"
#include "skin/engine/manager/common_data.h"

struct TsSkinProviderTestAccess {
  static void SetShowAnimating(TsSkinProvider& provider, bool value) { provider.ShowAnimating = value; }
  static void SetFormBeingShown(TsSkinProvider& provider, bool value) { provider.FormBeingShown = value; }
  static void SetTitleOutOfDate(TsSkinProvider& provider, bool value) { provider.RebuildTitle = value; }
  // The window region counted as cut, whatever the window has now.
  static void SetRegionCut(TsSkinProvider& provider) { provider.Frame.RegionCut(); }
  static void SetTitleButtonDown(TsSkinProvider& provider, bool value) {
    provider.CaptionButtons.titleButtonDown_ = value;
  }
  // The frame image's strip from its top, `width` columns ending one column left of its right
  // edge, as the caption painting saves it behind the title buttons.
  static void SaveTitleButtonsStrip(TsSkinProvider& provider, int width, int height) {
    TBitmap& image = *provider.FormSkinData()->CacheBitmap;
    auto& strip = provider.TitleBar.titleButtonsBg_;
    strip = std::make_unique<TBitmap>(width, height, pf24bit);
    BitBlt(strip->Canvas().Handle(), 0, 0, width, height, image.Canvas().Handle(), image.Width() - width - 1, 0,
           SRCCOPY);
  }

  static void StartBorderDrag(TsSkinProvider& provider, int x, int y) { provider.Mouse.StartBorderDrag(x, y); }
  static void EndBorderDrag(TsSkinProvider& provider, int x, int y) { provider.Mouse.EndBorderDrag(x, y); }
  static bool InScrollCorner(const TsSkinProvider& provider, POINT p) { return provider.InScrollCorner(p); }
  static TitleGlowSource GlowSource(TsSkinProvider& provider) { return provider.GlowSource(); }
};
