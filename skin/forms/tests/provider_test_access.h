// What the tests set inside a form's provider to reach, at once, a state a real run passes
// through only on its way (an animated show or a show under way, a caption picture kept from
// the last build), and the steps of its own they run alone: the rmBorder drag, what its parts
// ask of it. The provider names this struct its friend; nothing outside the tests uses it.
//
//   TsSkinProviderTestAccess::SetShowAnimating(*provider, true);
//   bool corner = TsSkinProviderTestAccess::InScrollCorner(*provider, pointInFrame);
#pragma once

#include "skin/forms/provider/skin_provider.h"

struct TsSkinProviderTestAccess {
  static void SetShowAnimating(TsSkinProvider& provider, bool value) { provider.ShowAnimating = value; }
  static void SetFormBeingShown(TsSkinProvider& provider, bool value) { provider.FormBeingShown = value; }
  static void SetTitleOutOfDate(TsSkinProvider& provider, bool value) { provider.RebuildTitle = value; }

  static void StartBorderDrag(TsSkinProvider& provider, int x, int y) { provider.StartBorderDrag(x, y); }
  static void EndBorderDrag(TsSkinProvider& provider, int x, int y) { provider.EndBorderDrag(x, y); }
  static bool InScrollCorner(const TsSkinProvider& provider, POINT p) { return provider.InScrollCorner(p); }
  static TitleGlowSource GlowSource(TsSkinProvider& provider) { return provider.GlowSource(); }
};
