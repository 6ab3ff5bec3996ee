// The station views' grids as controls, for the window's other parts and its start-up: their
// colour, the tiles taking clicks as the model lets a station be chosen, a note over the tiles, their emptying; and the grid
// handlers that have always done something of their own.
#include "framework/controls/application.h"
#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"
#include "player/windows/views.h"

namespace {

// The all-station tiles' background, a shade off white under the logos.
constexpr TColor kTileGridColour = 0xFAFAFB;

}  // namespace

void TStationViews::ColourTileGrid() {
  TDataGrid* grid = controls_.DataGrid1;
  grid->SetColor(kTileGridColour);
  for (int i = 0; i < grid->Columns()->Count(); ++i)
    grid->Columns()->Item(i)->SetColor(kTileGridColour);
}

void TStationViews::ShowStationChoice() {
  const bool accept = Player.MayChooseStation();
  for (TNxGraphicColumn* column :
       {controls_.NxGraphicColumn1, controls_.NxGraphicColumn2, controls_.NxGraphicColumn3,
        controls_.NxGraphicColumn4, controls_.NxGraphicColumn5, controls_.NxGraphicColumn6,
        controls_.NxGraphicColumn7, controls_.NxGraphicColumn8, controls_.NxGraphicColumn9,
        controls_.NxGraphicColumn10})
    column->SetEnabled(accept);
}

void TStationViews::ShowTilesHint(const std::wstring& text) {
  controls_.DataGrid1->ShowHintAt(0, 0, text);
}

void TStationViews::ClearTiles() {
  controls_.DataGrid1->ClearRows();
  controls_.DataGrid2->ClearRows();
}

void TStationViews::ShowSlideColumn(int ACol) { ShowMessage(std::to_string(ACol)); }

void TStationViews::NoteNumberColumnButton() { controls_.Edit1->SetText("NxTextColumn1"); }
