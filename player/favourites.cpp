#include "player/favourites.h"

#include <algorithm>
#include <string>

#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "framework/core/failure_text.h"
#include "grid/control/data_grid.h"
#include "player/main_window.h"
#include "player/tiles.h"


namespace {

// The tab marker's place under "ИЗБРАННОЕ".
constexpr int kFavouritesTabLeft = 158;

std::string FavouritesPath() { return PlayerFolder() + "favs.txt"; }

// Every line of `favs.txt` as it stands; none when there is no file.
std::vector<std::string> ReadFavouriteLines() {
  std::vector<std::string> lines;
  if (!efir::FileExists(FavouritesPath())) return lines;
  TTextFile file;
  file.Reset(FavouritesPath());
  while (!file.Eof()) lines.push_back(file.ReadLine());
  file.Close();
  return lines;
}

// Replaces the file whole: a failure leaves the old list, never a part of it.
void WriteFavouriteLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  RaisingAs("Избранное не сохранено: не удалось записать файл favs.txt",
            [&] { efir::WriteFileSafely(FavouritesPath(), text); });
}

// The station numbers of `favs.txt` in file order. A line that is no number (a blank line of
// a file edited by hand) names no station and is passed over; the file keeps it.
std::vector<int> ReadFavouriteNumbers() {
  std::vector<int> numbers;
  for (const std::string& line : ReadFavouriteLines()) {
    int number = 0;
    if (efir::TryStrToInt(line, number)) numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

void AddFavourite(int N) {
  std::vector<std::string> lines = ReadFavouriteLines();
  lines.push_back(std::to_string(N));
  WriteFavouriteLines(lines);
}

void RemoveFavourite(int N) {
  if (!efir::FileExists(FavouritesPath())) return;
  std::vector<std::string> kept;
  for (const std::string& line : ReadFavouriteLines()) {
    int number = 0;
    if (!efir::TryStrToInt(line, number) || number != N) kept.push_back(line);
  }
  WriteFavouriteLines(kept);
}

bool IsFavourite(int N) {
  const std::vector<int> numbers = ReadFavouriteNumbers();
  return std::find(numbers.begin(), numbers.end(), N) != numbers.end();
}

void FillFavouritesGrid() {
  if (!efir::FileExists(FavouritesPath())) return;
  std::vector<int> numbers = ReadFavouriteNumbers();
  if (numbers.size() > kMaxFavourites) numbers.resize(kMaxFavourites);
  Player.Favourites.FavouritesList = std::move(numbers);
  FillTiles(Form1->DataGrid2, Player.Favourites.FavouritesList, Player.Views.FavouriteTiles);
}

void ShowFavouriteState(int N, const char* notFavouriteHint) {
  TForm1& form = *Form1;
  const bool favourite = IsFavourite(N);
  form.Image3->Picture().LoadFromFile(PlayerFolder() + (favourite ? "fav.png" : "notfav.png"));
  Player.Favourites.CurrentIsFavourite = favourite ? 1 : 0;
  form.Image3->SetHint(favourite ? "Убрать из избранного" : notFavouriteHint);
}

void ToggleCurrentFavourite() {
  const int station = Player.Settings.LastStation;
  if (station <= 0) return;
  TImage* star = Form1->Image3;
  // The file changes first: when it cannot, the star keeps showing what the file holds.
  if (Player.Favourites.CurrentIsFavourite == 1 || IsFavourite(station)) {
    RemoveFavourite(station);
    star->Picture().LoadFromFile(PlayerFolder() + "notfav.png");
    if (Player.Favourites.FavouritesShown == 1) ShowFavouritesView();
    Player.Favourites.CurrentIsFavourite = 0;
    star->SetHint("Добавить в избранного");
  } else {
    AddFavourite(station);
    star->Picture().LoadFromFile(PlayerFolder() + "fav.png");
    Player.Favourites.CurrentIsFavourite = 1;
    star->SetHint("Убрать из избранного");
  }
}

void TForm1::Image3Click(TObject*) { ToggleCurrentFavourite(); }

void ShowFavouritesView() {
  TForm1& form = *Form1;
  form.Image12->SetLeft(kFavouritesTabLeft);
  Player.Views.FavouritesViewActive = true;
  Player.Views.FavouritesScrollPos = 0;
  Player.Views.AllStationsViewActive = false;
  form.sScrollBar1->SetPosition(0);
  // The favourite tiles cover the all-station tiles, which stay as they are.
  form.DataGrid2->Show();
  form.DataGrid2->BringToFront();
  form.DataGrid3->Hide();
  FillFavouritesGrid();
  Player.Favourites.FavouritesShown = 1;
}
