#include "player/windows/tiles.h"

#include <algorithm>

#include "grid/control/data_grid.h"
#include "stations/station_logo.h"

void FillTiles(TDataGrid* grid, const std::vector<int>& stations, TTileSet& tiles) {
  grid->ClearRows();
  // The old pictures go only once no cell points at them any more.
  tiles.Stations.clear();
  tiles.Pictures.clear();
  for (int station : stations)
    if (IsTileExtension(Player.Folder.LogoExtensions[station])) tiles.Stations.push_back(station);
  tiles.Pictures.resize(tiles.Stations.size());
  grid->AddRow(static_cast<int>(tiles.Stations.size()) / kTilesPerRow + 1);
  ReadTilesInView(grid, tiles);
}

void ReadTilesInView(TDataGrid* grid, TTileSet& tiles) {
  TLogoReadBatch batch;
  const int last = std::min(grid->LastRowInView() + 1, grid->RowCount() - 1);
  const size_t end = std::min(tiles.Stations.size(), static_cast<size_t>(last + 1) * kTilesPerRow);
  for (size_t tile = static_cast<size_t>(grid->TopRow()) * kTilesPerRow; tile < end; ++tile) {
    if (tiles.Pictures[tile]) continue;
    const int station = tiles.Stations[tile];
    tiles.Pictures[tile] = Player.Folder.StationLogos.Get(PlayerFolder(), station, Player.Folder.LogoExtensions[station]);
    const int row = static_cast<int>(tile / kTilesPerRow), column = static_cast<int>(tile % kTilesPerRow);
    grid->GetCell(column, row)->CellObject = tiles.Pictures[tile].get();
  }
}

void ReadTilesBeforePaint(TDataGrid* grid, TTileSet& tiles) {
  TWndMethod gridProc = grid->WindowProc();
  grid->SetWindowProc([grid, &tiles, gridProc](TMessage& message) {
    if (message.Msg == WM_PAINT) ReadTilesInView(grid, tiles);
    gridProc(message);
  });
}

int TileRow(const TTileSet& tiles, int station) {
  const auto tile = std::find(tiles.Stations.begin(), tiles.Stations.end(), station);
  if (tile == tiles.Stations.end()) return -1;
  return static_cast<int>(tile - tiles.Stations.begin()) / kTilesPerRow;
}

int TileStation(const TTileSet& tiles, int ACol, int ARow) {
  if (ACol < 0 || ACol >= kTilesPerRow || ARow < 0) return 0;
  const size_t tile = static_cast<size_t>(ARow) * kTilesPerRow + static_cast<size_t>(ACol);
  return tile < tiles.Stations.size() ? tiles.Stations[tile] : 0;
}
