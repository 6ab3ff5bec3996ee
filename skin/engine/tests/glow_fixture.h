// A skin manager with one halo picture, for the tests of the halo a skin draws round a hot
// control: its BUTTON section has a 12 x 12 glow picture with borders of 4 (red corners, green
// sides, blue centre). Every halo goes with it.
//
//   GlowSkin skin;
//   AttachGlow({100, 100, 140, 120}, {0, 0, 40, 20}, "BUTTON", "GLOW", 2, 255, lit, &skin.Manager);
#pragma once

#include "skin/engine/manager/glow.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/pixels_fixtures.h"

namespace efir::test {

struct GlowSkin {
  TsSkinManager Manager{nullptr};
  GlowSkin() {
    TsMaskData& m = Manager.Masks.emplace_back();
    m.SectionName = "BUTTON", m.PropertyName = "GLOW0", m.ImgType = itisaGlow;
    m.R = {0, 0, 12, 12}, m.ImageCount = 1, m.MaskType = 0, m.Manager = &Manager;
    m.WL = m.WT = m.WR = m.WB = 4;
    m.StretchMode = 4;  // the centre is painted too, as for every separate picture
    m.Image = Solid(12, 12, pf32bit, clBlue, 255);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool sideX = x < 4 || x >= 8, sideY = y < 4 || y >= 8;
        if (sideX || sideY) Put(*m.Image, x, y, sideX && sideY ? clRed : clLime, 255);
      }
  }
  ~GlowSkin() { ReleaseAllGlows(); }
};

}  // namespace efir::test
