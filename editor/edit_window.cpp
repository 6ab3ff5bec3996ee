#include "editor/edit_window.h"

#include "editor/station_files.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/text_utils.h"
#include "stations/station_logo.h"
#include "stations/station_text.h"

TForm2* Form2 = nullptr;
std::string ChosenLogoFile;

namespace {

constexpr TColor kPanelColor = 0x442D15;

// The extension a chosen file's copy gets: the lower-case spelling, the only one the store
// reads.
std::string LogoExtensionOf(const std::string& chosen) {
  return efir::AnsiLowerCase(efir::ExtractFileExt(chosen));
}

}  // namespace

// Makes `chosen` the logo of station N. The logo keeps the lower-case spelling of its
// extension, the only one the store reads; the picture is read before any file changes, so a
// file that is no picture leaves the station as it was; and the old logo of another kind goes
// only once the new one is in place, so the station always has one. Choosing the station's
// own logo file keeps that file.
void TForm2::ReplaceStationLogo(int N, const std::string& chosen) {
  const std::string extension = LogoExtensionOf(chosen);
  std::unique_ptr<TGraphic> logo = ReadChosenLogo(chosen);
  const std::string target = StationLogoPath(EditorFolder(), N, extension);
  if (!SameFile(chosen, target))
    RaisingAs("Логотип радиостанции не заменён: не удалось скопировать файл " + chosen + " в " +
                  target,
              [&] { CopyReplacing(chosen, target); });
  // The new logo is in place: the list and the table show it even when an old one cannot go.
  if (OnLogoSaved) OnLogoSaved(N, std::move(logo), chosen, extension);
  LogoExtensions.Set(N, extension);
  // An old logo that stayed would be a second one for the station, and the next folder scan
  // may take it instead of the new one: the user is told which file is left.
  DeleteOtherLogos(EditorFolder(), N, extension, "Прежний логотип радиостанции не удалён");
}

TForm2::TForm2(TComponent* AOwner) : TEditorWindow(AOwner, 497, 164, "ed_edit.png") {
  // What the task bar and the window switcher show: the window draws no title bar.
  SetCaption("Редактор радиостанции");
  SetPosition(poMainFormCenter);
  sLabel1 = Place(new TsLabel(this), this, 10, 6, 200, 20);
  sLabel1->SetCaption("Редактор");
  sLabel1->SetParentFont(false);
  SetTitleFont(sLabel1, 15);

  // Lies over the close symbol drawn into the background.
  Image2 = Place(new TImage(this), this, 471, 5, 20, 20);
  Image2->OnClick = [this](TObject* s) { Image2Click(s); };

  RbPanel1 = Place(new TRbPanel(this), this, 8, 38, 101, 120);
  RbPanel1->SetColor(kPanelColor);
  RbPanel1->SetCornerRadius(10);
  RbPanel1->SetBorderColor(clWhite);
  RbPanel1->SetBorderWidth(2);
  Image4 = Place(new TImage(this), RbPanel1, 8, 6, 85, 82);
  Image4->SetStretch(true);
  Image4->OnClick = [this](TObject* s) { sButton3Click(s); };
  sButton3 = PlaceButton<TsButton>(RbPanel1, 4, 92, 93, 26, "Выбрать лого");
  sButton3->OnClick = [this](TObject* s) { sButton3Click(s); };

  sEdit1 = Place(new TsEdit(this), this, 118, 42, 370, 22);
  sEdit2 = Place(new TsEdit(this), this, 118, 70, 370, 22);
  sCheckBox1 = Place(new TsCheckBox(this), this, 118, 98, 370, 20);
  sCheckBox1->SetCaption("Использовать альтернативный способ подключения (WMP)");
  sCheckBox1->Font().SetColor(kEditorText);

  sButton2 = PlaceButton<TsButton>(this, 300, 128, 90, 26, "Сохранить");
  sButton2->OnClick = [this](TObject* s) { sButton2Click(s); };
  sButton1 = PlaceButton<TsButton>(this, 398, 128, 90, 26, "ОК");
  sButton1->OnClick = [this](TObject* s) { sButton1Click(s); };
  // Enter saves and Esc closes, as the two buttons do.
  sButton2->SetDefault(true);
  sButton1->SetCancel(true);
  // Opened to change the station: typing goes into its name, not to the logo button before it.
  SetStartControl(sEdit1);

  OpenDialog1 = new TOpenDialog(this);
}

void TForm2::sButton3Click(TObject*) {
  ChosenLogoFile.clear();
  OpenDialog1->SetFilter("Графические файлы|*.jpg;*.png;*.gif");
  std::unique_ptr<TGraphic> logo;
  try {
    // Read as the save will read it: the preview never shows a picture the save refuses, and a
    // huge picture is refused from its header instead of decoded whole.
    if (OpenDialog1->Execute()) logo = ReadChosenLogo(OpenDialog1->FileName());
  } catch (...) {
    DropChoicePreview();
    throw;
  }
  if (!logo) return DropChoicePreview();
  Image4->Picture().Assign(logo.get());
  previewShowsChoice_ = true;
  ChosenLogoFile = OpenDialog1->FileName();
}

// Nothing is chosen now: the preview shows again what a save keeps, not an earlier choice.
void TForm2::DropChoicePreview() {
  if (previewShowsChoice_) PreviewStationLogo(SelectedStation);
}

void TForm2::OpenStation(int N, const TStationFile& station) {
  PreviewStationLogo(N);
  sEdit1->SetText(station.Name);
  sEdit2->SetText(station.Url);
  // A mode the editor does not know is not its to change: the box keeps what it showed.
  if (station.Mode == "1")
    sCheckBox1->SetChecked(true);
  else if (station.Mode == "0")
    sCheckBox1->SetChecked(false);
  ChosenLogoFile.clear();
  ShowModal();
}

void TForm2::PreviewStationLogo(int N) {
  const std::string& extension = LogoExtensions[N];
  if (IsTileExtension(extension))
    Image4->Picture().Assign(ReadStationLogo(EditorFolder(), N, extension).get());
  previewShowsChoice_ = false;
}

void TForm2::sButton2Click(TObject*) {
  if (!AcceptStationTextLoss(Handle(), {sEdit1->WideText(), sEdit2->WideText()})) return;
  const int N = SelectedStation;
  TStationFile station;
  // Blanks round an address (as a pasted one often brings) make it one the player's stream
  // library refuses: the station would never play, for a reason nobody can see.
  station.Url = efir::Trim(sEdit2->Text());
  sEdit2->SetText(station.Url);
  station.Name = sEdit1->Text();
  station.Mode.assign(1, sCheckBox1->Checked() ? '1' : '0');
  const std::string path = StationFilePath(EditorFolder(), N);
  RaisingAs("Радиостанция не сохранена: не удалось записать файл " + path,
            [&] { WriteStationFile(path, station); });
  if (OnNameSaved) OnNameSaved(N, station.Name);
  if (!ChosenLogoFile.empty()) ReplaceStationLogo(N, ChosenLogoFile);
}

void TForm2::sButton1Click(TObject*) { Close(); }

void TForm2::Image2Click(TObject*) { Close(); }

std::unique_ptr<TGraphic> ReadChosenLogo(const std::string& chosen) {
  const std::string extension = LogoExtensionOf(chosen);
  try {
    if (IsTileExtension(extension)) return NewStationLogo(chosen, extension);
  } catch (const EPictureError&) {
  }
  const std::string side = efir::IntToStr(kMaxLogoSide);
  throw EPictureError("Файл \"" + chosen + "\" не подходит для логотипа радиостанции: нужна " +
                      "картинка JPEG, PNG или GIF не больше " + side + " на " + side + " точек.");
}
