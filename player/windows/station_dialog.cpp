/*
 * Builds the station editor dialog: three edits pre-filled with placeholder text, a panel holding
 * the logo preview and the media-player connection box, and the save and close buttons.
 * ShowCurrentStation fills the edits, the box and the preview from Player. Clicking an edit clears
 * its placeholder. "Сохранить" writes the file of Player.LastStation and then renames the current
 * station in the model with the same name and address.
 */
#include "player/windows/station_dialog.h"

#include "framework/core/failure_text.h"
#include "player/model/player_state.h"
#include "stations/station_logo.h"
#include "stations/station_store.h"
#include "stations/station_text.h"

using namespace layout;

TForm3* Form3 = nullptr;

namespace {

constexpr char kNamePlaceholder[] = "Название радиостанции";
constexpr char kAddressPlaceholder[] = "Ссылка на трансляцию";
constexpr char kLogoPlaceholder[] = "Ссылка на логотип";

// A click empties an edit that still shows its placeholder.
void ClearPlaceholder(TsEdit* edit, const char* placeholder) {
  // The whole text is compared, so an edit the user has typed in keeps its text; only an untouched
  // placeholder is emptied.
  if (edit->Text() == placeholder) edit->SetText("");
}

TsEdit* NewEdit(TForm* form, int top, const char* placeholder) {
  // Every edit has the same left edge and width; only its top differs.
  auto* edit = Place(new TsEdit(form), form, 10, top, 495, 22);
  edit->SetText(placeholder);
  return edit;
}

}  // namespace

TForm3::TForm3(TComponent* AOwner)
    : TPlayerDialog(AOwner, "Редактор радиостанции", 515, 199, "bg_station.png",
                    "Редактор радиостанции") {
  sEdit1 = NewEdit(this, 40, kNamePlaceholder);
  sEdit1->OnClick = [this](TObject* s) { sEdit1Click(s); };
  sEdit2 = NewEdit(this, 68, kAddressPlaceholder);
  sEdit2->OnClick = [this](TObject* s) { sEdit2Click(s); };
  sEdit3 = NewEdit(this, 96, kLogoPlaceholder);
  sEdit3->OnClick = [this](TObject* s) { sEdit3Click(s); };
  sEdit3->SetVisible(false);

  RbPanel1 = Place(new TRbPanel(this), this, 10, 98, 422, 94);
  RbPanel1->SetColor(kPanelColor);
  RbPanel1->SetCornerRadius(10);
  RbPanel1->SetBorderWidth(2);
  // No picture name: the preview stays blank until ShowCurrentStation assigns a logo.
  Image3 = NewPicture(RbPanel1, 5, 9, 76, 76, "");
  Image3->SetStretch(true);
  sCheckBox1 = Place(new TsCheckBox(this), RbPanel1, 86, 37, 332, 20);
  sCheckBox1->SetColor(kPanelColor);
  sCheckBox1->SetCaption("Использовать альтернативный способ подключения (WMP)");
  sCheckBox1->SetParentFont(false);
  sCheckBox1->Font().SetColor(kLightText);

  sButton1 = NewButton<TsButton>(this, 437, 100, 68, 26, "Сохранить");
  sButton1->OnClick = [this](TObject* s) { sButton1Click(s); };
  sButton2 = NewButton<TsButton>(this, 437, 132, 68, 26, "ОК");
  sButton2->OnClick = [this](TObject* s) { sButton2Click(s); };
  // Enter saves and Esc closes, as the two buttons do.
  sButton1->SetDefault(true);
  sButton2->SetCancel(true);
  sButton3 = NewButton<TsButton>(this, 437, 164, 68, 26, "Добавить новую");
  sButton3->SetVisible(false);
}

void TForm3::sEdit1Click(TObject*) { ClearPlaceholder(sEdit1, kNamePlaceholder); }
void TForm3::sEdit2Click(TObject*) { ClearPlaceholder(sEdit2, kAddressPlaceholder); }
void TForm3::sEdit3Click(TObject*) { ClearPlaceholder(sEdit3, kLogoPlaceholder); }

void TForm3::sButton1Click(TObject*) {
  // Without a chosen station there is no file to write; a "play-1.txt" would be counted by
  // the folder scan as a station.
  if (Player.LastStation() < 1) return;
  // Nothing is written unless AcceptStationTextLoss returns true for the name and address, given
  // as wide text.
  if (!AcceptStationTextLoss(Handle(), {sEdit1->WideText(), sEdit2->WideText()})) return;
  const std::string path = StationFilePath(PlayerFolder(), Player.LastStation());
  // The fields are address, name and mode; the mode is "1" when the media-player box is checked,
  // "0" otherwise.
  const TStationFile station{sEdit2->Text(), sEdit1->Text(), sCheckBox1->Checked() ? "1" : "0"};
  RaisingAs("Радиостанция не сохранена: не удалось записать файл " + path,
            [&] { WriteStationFile(path, station); });
  // The model takes the same address and name that were just written to the file.
  Player.RenameCurrentStation(station.Url, station.Name);
}

void TForm3::sButton2Click(TObject*) { Close(); }

void TForm3::ShowCurrentStation() {
  sEdit1->SetText(Player.StationName());
  sEdit2->SetText(Player.StationUrl());
  sCheckBox1->SetChecked(Player.ConnectionMode() == TConnectionMode::MediaPlayer);
  const int station = Player.LastStation();
  // The logo the tiles show, read once; the preview keeps a copy of it.
  if (IsTileExtension(Player.LogoExtension(station)))
    Image3->Picture().Assign(Player.StationLogo(station).get());
  Image3->Repaint();
}
