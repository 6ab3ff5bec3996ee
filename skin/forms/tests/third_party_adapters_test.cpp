// The adapters of other component sets' controls: the grid adapter reaches a grid it does
// not know by class through the grid's published properties (it takes the skin's colours for
// the ones the grid has, leaves the rest, and writes the grid's own colours back when it
// goes); a panel's bevels choose its section.
#include "skin/forms/controls/grid_adapters.h"
#include "skin/forms/controls/pane_adapters.h"

#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/foreign_grid.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

namespace {

using efir::test::GridColours;
using efir::test::Hex;
using efir::test::RegisterForeignGrid;
using efir::test::TForeignGrid;

constexpr TColor kAdaptedGlobal = 0x203040, kGlobalInk = 0x00E0E0, kEditInk = 0x0000C0;

// Writes a skin named Grid whose Options.dat has a GLOBALINFO and an EDIT section, and returns the
// folder that holds it.
std::string WriteGridSkin() {
  const std::string options = "[GLOBALINFO]\r\nCOLOR=" + Hex(kAdaptedGlobal) + "\r\nHOTCOLOR=" + Hex(kAdaptedGlobal) +
                              "\r\nFONTCOLOR=" + Hex(kGlobalInk) + "\r\n[EDIT]\r\nCOLOR=" + Hex(clWhite) +
                              "\r\nFONTCOLOR=" + Hex(kEditInk) + "\r\n";
  // The folder lies in the current directory; the skin goes into its Grid subfolder, the name
  // given to SetSkinName.
  const std::string dir = efir::GetCurrentDir() + "\\grid_skins";
  efir::test::ScratchFolder scratch("grid_skins");
  efir::test::WriteSkinFolder(dir + "\\Grid", {{"Options.dat", options}});
  return dir;
}

class GridAdapter : public efir::test::UiTest {};

TEST_F(GridAdapter, TakesTheSkinColoursItsGridPublishesAndGivesThemBack) {
  // The grid class must be registered before the grid is made; the adapter finds it by its
  // published properties, not by its class.
  RegisterForeignGrid();
  TsSkinManager manager(nullptr);
  manager.SetSkinDirectory(WriteGridSkin());
  manager.SetSkinName("Grid");
  ASSERT_TRUE(manager.Active());
  TForm* form = NewForm();
  auto* grid = new TForeignGrid(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 200, 120);
  grid->HandleNeeded();
  // Common data tied to the grid, with the test's manager and the EDIT section, which the adapter
  // is given.
  TsCommonData data(grid, true);
  data.SetSkinManager(&manager);
  data.SetSkinSection("EDIT");
  // Copies the grid's colours as they were, to compare against once the adapter has detached.
  const GridColours before = *grid;

  auto adapter = AttachAdapter<TacGridWnd>(grid->Handle(), &data, &manager, "EDIT", false);
  // Fixed cells and the footer take the GLOBALINFO colour and titles its font colour; the
  // selection is left alone.
  adapter->ApplySkinLook();
  EXPECT_EQ(grid->Fixed, GlobalInfoColor(&manager));
  EXPECT_EQ(grid->TitleInk, GlobalInfoFontColor(&manager));
  EXPECT_EQ(grid->Footer, GlobalInfoColor(&manager));
  EXPECT_EQ(grid->Selection, before.Selection) << "without ControlLook the selection colours are the grid's";

  // Detaching writes the grid's own colours back.
  adapter->Detach(false);
  EXPECT_EQ(grid->Fixed, before.Fixed);
  EXPECT_EQ(grid->TitleInk, before.TitleInk);
  EXPECT_EQ(grid->Footer, before.Footer);
  // The adapter goes before the skin is switched off.
  adapter.reset();
  manager.SetActive(false);
}

TEST(PanelAdapter, BevelsChooseTheSection) {
  // Each row maps the outer and inner bevels and the border flag to a section; outer none with
  // inner raised gives PANEL_LOW only with a border, else CHECKBOX.
  const struct {
    TBevelCut outer, inner;
    bool bordered;
    const char* section;
  } cases[] = {{bvLowered, bvRaised, false, "GROUPBOX"}, {bvLowered, bvNone, false, "PANEL_LOW"},
               {bvLowered, bvLowered, false, "PANEL_LOW"}, {bvRaised, bvLowered, false, "GROUPBOX"},
               {bvRaised, bvNone, false, "PANEL"},        {bvRaised, bvRaised, false, "PANEL"},
               {bvNone, bvRaised, true, "PANEL_LOW"},     {bvNone, bvRaised, false, "CHECKBOX"}};
  for (const auto& c : cases)
    EXPECT_EQ(PanelSectionForBevels(c.outer, c.inner, c.bordered), c.section) << c.outer << "/" << c.inner;
}

}  // namespace
