// The station views' work on the program folder: the folder scan that fills the tiles, the
// list view's catalogue, and the station editor dialog on the current station.
#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"
#include "grid/control/data_grid.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/station_dialog.h"
#include "player/windows/views.h"

void TStationViews::ScanStationFolder() {
  std::vector<std::string> names;
  for (const TSearchRec& entry : efir::FindFiles(PlayerFolder() + "Stations\\*.*"))
    if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
  Player.ScanStationFolder(names);
  FillTileGrid();
  FillFavouritesGrid();
  if (NamesStationPastLimit(names))
    Application.ShowNotice("Эфирушка показывает не больше " + std::to_string(kMaxStations) +
                              " радиостанций: радиостанции папки Stations с номерами больше " +
                              std::to_string(kMaxStations) + " не показаны.");
}

// A line that names no station (no "|") makes no row; it keeps its station number all the same.
void TStationViews::FillStationList() {
  TDataGrid* grid = controls_.DataGrid3;
  TTextFile file;
  file.Reset(PlayerFolder() + "Stations.txt");
  for (int i = 1; !file.Eof(); ++i) {
    const std::string line = file.ReadLine(kLongestStationLine);
    if (line.find('|') == std::string::npos) continue;
    std::string name = CatalogueStationName(line);
    int row = grid->AddRow();
    grid->SetCellText(0, row, std::to_wstring(i));
    grid->SetCellText(1, row, efir::text::fromAnsi(name));
    grid->SetCellText(2, row, L">>>>>>");
  }
  file.Close();
}

void TStationViews::ShowOrHideStationEditor() {
  Form3->PlaceOnWorkArea(window_.Left(), window_.Top() + 350);
  if (!Player.StationChosen()) return;
  // Filled before it shows, so that it opens on the current station.
  Form3->ShowCurrentStation();
  if (Form3->Visible())
    Form3->Hide();
  else
    Form3->ShowModal();
}
