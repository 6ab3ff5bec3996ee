// A grid of another component set, for the grid adapter's tests: it publishes some colours by
// name, and no ControlLook. Call RegisterForeignGrid() before its first adapter.
#pragma once

#include "framework/controls/controls.h"
#include "skin/engine/controls/published_props.h"

namespace efir::test {

struct GridColours {
  TColor Fixed = 0x00C0C0C0, TitleInk = 0x00101010, Footer = 0x00F0F0F0, Selection = 0x00FF0000;
};

class TForeignGrid : public TCustomControl, public GridColours {
 public:
  using TCustomControl::TCustomControl;
};

inline void RegisterForeignGrid() {
  static bool done = false;
  if (done) return;
  done = true;
  auto colour = [](const char* name, TColor GridColours::*field) {
    RegisterPublishedProp(OrdinalProp<TForeignGrid>(
        name, [field](TForeignGrid& g) { return g.*field; },
        [field](TForeignGrid& g, int64_t v) { g.*field = static_cast<TColor>(v); }));
  };
  colour("FixedColor", &GridColours::Fixed);
  colour("TitleFont.Color", &GridColours::TitleInk);
  colour("FooterColor", &GridColours::Footer);
  colour("SelectionColor", &GridColours::Selection);
}

}  // namespace efir::test
