/*
 * Handlers of the search dialog: the edit is kept in upper case, "Поиск" scans Stations.txt for
 * the first line holding the query and stores its line number in FoundStation, "Слушать" chooses
 * that station and enables "В избранное", which toggles the current station's favourite once. The
 * main window is reached only through the three events, each called only when set.
 */
#include "player/windows/search_dialog.h"

#include "framework/core/text_file.h"
#include "framework/core/text_utils.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/message_box.h"

using namespace layout;

TForm6* Form6 = nullptr;

namespace {

constexpr size_t kShortestQuery = 3;

// The catalogue's capitals; the edit's own upper-casing turns "ё" into "Ё", which the fixed
// rule keeps as it is, so both are made one letter.
std::string SearchKey(const std::string& text) {
  return efir::ReplaceAll(efir::UpperCaseCyr(text), "ё", "Ё");
}

// The catalogue line holds the query, both in capitals.
bool CatalogueLineMatches(const std::string& line, const std::string& query) {
  return SearchKey(line).find(SearchKey(query)) != std::string::npos;
}

}  // namespace

TForm6::TForm6(TComponent* AOwner)
    : TPlayerDialog(AOwner, "Поиск радиостанции", 515, 136, "bg_search.png",
                    "Поиск радиостанции") {
  RbPanel1 = Place(new TRbPanel(this), this, 10, 38, 495, 90);
  RbPanel1->SetColor(kPanelColor);
  RbPanel1->SetCornerRadius(10);
  RbPanel1->SetBorderWidth(2);
  // The panel and the picture share Image1's mouse-down handler, so presses on them act as presses
  // on Image1.
  RbPanel1->OnMouseDown = Image1->OnMouseDown;
  Image4 = NewPicture(RbPanel1, 12, 14, 24, 24, "search.png");
  Image4->OnMouseDown = Image1->OnMouseDown;
  sLabel2 = NewLabel<TsLabel>(RbPanel1, 46, 8, 300, 16,
                              "Введите название радиостанции для поиска", kMutedText);
  sEdit1 = Place(new TsEdit(this), RbPanel1, 46, 27, 250, 22);
  sEdit1->OnChange = [this](TObject* s) { sEdit1Change(s); };
  sButton1 = NewButton<TsButton>(RbPanel1, 305, 26, 85, 25, "Поиск");
  sButton1->OnClick = [this](TObject* s) { sButton1Click(s); };
  sButton1->SetDefault(true);  // Enter in the name searches
  sButton2 = NewButton<TsButton>(RbPanel1, 398, 26, 85, 25, "Слушать");
  sButton2->SetEnabled(false);
  sButton2->OnClick = [this](TObject* s) { sButton2Click(s); };
  sLabel3 = NewLabel<TsLabel>(RbPanel1, 46, 60, 250, 18, "Результат:", kLightText, -13, true);
  sBitBtn1 = Place(new TsBitBtn(this), RbPanel1, 398, 56, 85, 25);
  sBitBtn1->SetCaption("В избранное");
  sBitBtn1->SetHint("Добавить в избранное");
  sBitBtn1->SetEnabled(false);
  sBitBtn1->OnClick = [this](TObject* s) { sBitBtn1Click(s); };
}

void TForm6::sEdit1Change(TObject*) {
  std::string upper = efir::AnsiUpperCase(sEdit1->Text());
  // SetText fires OnChange again; the text is then already upper case, so this return ends the
  // recursion.
  if (upper == sEdit1->Text()) return;
  int caret = sEdit1->SelStart();
  sEdit1->SetText(upper);
  sEdit1->SetSelStart(caret);
}

void TForm6::sButton1Click(TObject*) {
  // Both are disabled before the length check, so a refused query also leaves them off.
  sButton2->SetEnabled(false);
  sBitBtn1->SetEnabled(false);
  std::string query = sEdit1->Text();
  if (query.size() < kShortestQuery) {
    ShowMessage("Название слишком короткое");
    return;
  }
  FindStationInIndex(query);
  // Called whether or not a line matched, after OnShowStation has run for a match.
  if (OnShowAllStations) OnShowAllStations();
}

void TForm6::FindStationInIndex(const std::string& Query) {
  TTextFile file;
  file.Reset(PlayerFolder() + "Stations.txt");
  int found = 0;
  // Lines count from 1 so that 0 means no match; the loop stops at the first match, e.g. a match
  // on the third line gives 3.
  for (int line = 1; !found && !file.Eof(); ++line)
    if (CatalogueLineMatches(file.ReadLine(kLongestStationLine), Query)) found = line;
  file.Close();
  if (!found) {
    sButton2->SetEnabled(false);
    sLabel3->SetCaption("Результат: Неудачно");
    return;
  }
  // A failed search leaves the previous FoundStation as it was.
  FoundStation = found;
  sLabel3->SetCaption("Результат: Удачно!");
  sButton2->SetEnabled(true);
  if (OnShowStation) OnShowStation(found);
}

void TForm6::sButton2Click(TObject*) {
  // Refused as a click on the station's tile is: the dialog stays as it was.
  if (!Player.MayChooseStation()) return;
  sBitBtn1->SetEnabled(true);
  sButton2->SetEnabled(false);
  if (OnChooseStation) OnChooseStation(FoundStation);
  sLabel3->SetCaption("Результат: ");
}

void TForm6::sBitBtn1Click(TObject*) {
  Player.ToggleCurrentFavourite();
  // Enabled again only by the next "Слушать", so one toggle per choice.
  sBitBtn1->SetEnabled(false);
}
