// Grids of another component set, for the grid adapter's tests: TForeignGrid publishes some
// colours by name and no ControlLook; TLookedGrid publishes every colour the adapter knows,
// with a ControlLook holding the fixed row's gradient. Each colour counts its writes and
// publishes the count. Both paint one stripe of each colour, so that the screen shows what
// they hold. Call RegisterForeignGrid() before the first adapter.
#pragma once

#include <windows.h>

#include "framework/controls/controls.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/fills.h"
#include "skin/forms/tests/counted_value.h"

namespace efir::test {

using TCountedColour = TCounted<TColor>;

struct GridColours {
  TCountedColour Fixed = 0x00C0C0C0, TitleInk = 0x00101010, Footer = 0x00F0F0F0, Selection = 0x00FF0000;
  // Published by the looked grid only.
  TCountedColour SelectionInk = 0x0000FFFF, GridLine = 0x00808000, FixedLine = 0x00008080, FixedInk = 0x00202020,
                 FooterCell = 0x00E0E0E0, Title = 0x00D0D0D0, IndicatorIcon = 0x00303030;
  bool operator==(const GridColours&) const = default;
};

class TForeignGrid : public TCustomControl, public GridColours {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    const TColor stripes[] = {Fixed, TitleInk, Footer, Selection, SelectionInk, GridLine,
                              FixedLine, FixedInk, FooterCell, Title, IndicatorIcon};
    const int count = static_cast<int>(std::size(stripes));
    for (int i = 0; i < count; ++i)
      FillRectSolid(Canvas().Handle(), {0, i * ClientHeight() / count, ClientWidth(), (i + 1) * ClientHeight() / count},
                    ColorToRGB(stripes[i]));
  }
};

// A grid's look: the fixed row's gradient ends ("none" by default, as a grid leaves them).
class TGridLook : public TObject {
 public:
  TCountedColour GradientFrom = 0x1FFFFFFF, GradientTo = 0x1FFFFFFF;
  bool operator==(const TGridLook& other) const {
    return GradientFrom == other.GradientFrom && GradientTo == other.GradientTo;
  }
};

class TLookedGrid : public TForeignGrid {
 public:
  using TForeignGrid::TForeignGrid;
  TGridLook Look;
};

// A grid of the other family the adapters know, which publishes what the looked grid does.
class TLookedGridEh : public TLookedGrid {
 public:
  using TLookedGrid::TLookedGrid;
};

inline void RegisterForeignGrid() {
  static bool done = false;
  if (done) return;
  done = true;
  auto colour = [](const char* name, TCountedColour GridColours::*field) {
    RegisterPublishedProp(OrdinalProp<TForeignGrid>(
        name, [field](TForeignGrid& g) { return TColor(g.*field); },
        [field](TForeignGrid& g, int64_t v) { g.*field = static_cast<TColor>(v); },
        [field](TForeignGrid& g) { return (g.*field).Writes(); }));
  };
  colour("FixedColor", &GridColours::Fixed);
  colour("TitleFont.Color", &GridColours::TitleInk);
  colour("FooterColor", &GridColours::Footer);
  colour("SelectionColor", &GridColours::Selection);
  auto looked = [](const char* name, TCountedColour GridColours::*field) {
    RegisterPublishedProp(OrdinalProp<TLookedGrid>(
        name, [field](TLookedGrid& g) { return TColor(g.*field); },
        [field](TLookedGrid& g, int64_t v) { g.*field = static_cast<TColor>(v); },
        [field](TLookedGrid& g) { return (g.*field).Writes(); }));
  };
  looked("SelectionTextColor", &GridColours::SelectionInk);
  looked("GridLineColor", &GridColours::GridLine);
  looked("GridFixedLineColor", &GridColours::FixedLine);
  looked("FixedFont.Color", &GridColours::FixedInk);
  looked("FooterCellColor", &GridColours::FooterCell);
  looked("TitleColor", &GridColours::Title);
  looked("IndicatorIconColor", &GridColours::IndicatorIcon);
  RegisterPublishedProp({"ControlLook", TPropKind::Object,
                         [](TObject* o) { return dynamic_cast<TLookedGrid*>(o) != nullptr; }, nullptr, nullptr,
                         [](TObject* o) -> TObject* { return &dynamic_cast<TLookedGrid*>(o)->Look; }});
  auto gradient = [](const char* name, TCountedColour TGridLook::*field) {
    RegisterPublishedProp(OrdinalProp<TGridLook>(
        name, [field](TGridLook& l) { return TColor(l.*field); },
        [field](TGridLook& l, int64_t v) { l.*field = static_cast<TColor>(v); },
        [field](TGridLook& l) { return (l.*field).Writes(); }));
  };
  gradient("FixedGradientFrom", &TGridLook::GradientFrom);
  gradient("FixedGradientTo", &TGridLook::GradientTo);
}

}  // namespace efir::test
