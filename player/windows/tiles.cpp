/*
 * Builds and fills the station tile grids, five logos a row, from the stations the model keeps for
 * each view. FillTiles sizes the grid and reads only the logos in view. ReadTilesBeforePaint hooks
 * painting so that logos scrolled into view are read before they are drawn.
 */
#include "player/windows/tiles.h"

#include <algorithm>
#include <optional>

#include "grid/control/data_grid.h"
#include "stations/station_logo.h"

void FillTiles(TDataGrid* grid, TTileView view, const std::vector<int>& stations) {
  grid->ClearRows();
  // The old pictures go only once no cell points at them any more.
  Player.SetTileStations(view, stations);
  // Rows come from integer division plus one, so 7 tiles give 2 rows and 0 tiles still give 1.
  grid->AddRow(static_cast<int>(Player.TileCount(view)) / kTilesPerRow + 1);
  ReadTilesInView(grid, view);
}

void ReadTilesInView(TDataGrid* grid, TTileView view) {
  TLogoReadBatch batch;
  // One row past the last fully visible row is read too, for the partly shown one, but never past
  // the grid's final row.
  const int last = std::min(grid->LastRowInView() + 1, grid->RowCount() - 1);
  // With top row 2 and last row 4, tiles 10 through 24 are read, or fewer if the view has fewer
  // tiles.
  const size_t end = std::min(Player.TileCount(view), static_cast<size_t>(last + 1) * kTilesPerRow);
  for (size_t tile = static_cast<size_t>(grid->TopRow()) * kTilesPerRow; tile < end; ++tile) {
    // Logos already read are skipped, so repeated paints do not reload them.
    if (Player.TileLogoRead(view, tile)) continue;
    const int row = static_cast<int>(tile / kTilesPerRow);
    const int column = static_cast<int>(tile % kTilesPerRow);
    grid->GetCell(column, row)->CellObject = Player.ReadTileLogo(view, tile);
  }
}

void ReadTilesBeforePaint(TDataGrid* grid, TTileView view) {
  TWndMethod gridProc = grid->WindowProc();
  // The previous window procedure is kept and called after the read, so the paint still happens
  // and finds the logos in place.
  grid->SetWindowProc([grid, view, gridProc](TMessage& message) {
    if (message.Msg == WM_PAINT) ReadTilesInView(grid, view);
    gridProc(message);
  });
}

int TileRow(TTileView view, int station) {
  const std::optional<size_t> tile = Player.TileOfStation(view, station);
  return tile ? static_cast<int>(*tile / kTilesPerRow) : -1;
}

int TileStation(TTileView view, int ACol, int ARow) {
  // A column outside 0..4 or a negative row yields 0, as if the tile were empty.
  if (ACol < 0 || ACol >= kTilesPerRow || ARow < 0) return 0;
  return Player.TileStation(view, static_cast<size_t>(ARow) * kTilesPerRow +
                                      static_cast<size_t>(ACol));
}
