#include "editor/list_window.h"

#include <algorithm>

#include "editor/confirm_window.h"
#include "editor/edit_window.h"
#include "editor/station_files.h"
#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/flag_scope.h"
#include "framework/graphics/picture_png.h"
#include "framework/core/text_encoding.h"
#include "grid/columns/column_parts.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/forms/adapters/scroll_wnd.h"
#include "skin/forms/provider/skin_hook.h"
#include "stations/station_logo.h"

TForm1* Form1 = nullptr;
int StationCount = 0;

namespace {

constexpr char kPlaceholderName[] = "Имя Радиостанции";

std::unique_ptr<TGraphic> LoadSymbol(const std::string& fileName) {
  auto symbol = std::make_unique<TPngImage>();
  symbol->LoadFromFile(EditorFolder() + fileName);
  return symbol;
}

constexpr int kListWidth = 488, kPictureWidth = 32;

TNxGraphicColumn* AddPictureColumn(TDataGrid* grid) {
  auto* column = grid->Columns()->Add(std::make_unique<TNxGraphicColumn>());
  column->SetWidth(kPictureWidth);
  column->SetStretch(true);
  return column;
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TEditorWindow(AOwner, 501, 485, "ed_main.png") {
  SetCaption("ЭфРедактор");
  SetPosition(poScreenCenter);
  // The editor's only skin manager, hence the default one for all three windows.
  sSkinManager1 = NewManagerWithBuiltInSkin(this, "EfirNight");

  Image3 = Place(new TImage(this), this, 8, 4, 24, 24);
  LoadPicture(Image3, "logo_small.png");
  Image3->OnMouseDown = DragHandler();
  sLabel1 = Place(new TsLabel(this), this, 38, 8, 434, 20);
  sLabel1->SetCaption("ЭфРедактор - Редактор Радиостанций Эфирушки");
  sLabel1->SetParentFont(false);
  SetTitleFont(sLabel1, 15);
  sLabel1->OnMouseDown = DragHandler();
  Image2 = Place(new TImage(this), this, 475, 5, 20, 20);
  LoadPicture(Image2, "close.png");
  Image2->OnClick = [this](TObject* s) { Image2Click(s); };

  DataGrid1 = Place(new TDataGrid(this), this, 7, 40, kListWidth, 366);
  DataGrid1->SetColor(clWhite);
  // The background's well frames the list; the columns fill its width.
  DataGrid1->SetBorderStyle(bsNone);
  DataGrid1->SetParentFont(false);
  DataGrid1->Font().SetName("Arial Narrow");
  DataGrid1->Font().SetHeight(-16);
  DataGrid1->SetRowSize(32);
  DataGrid1->SetHeaderSize(0);
  DataGrid1->SetOptions(goGrid | goHeader | goSelectFullRow);
  // Tabbed into with nothing selected, the list is walked from the keyboard: the first arrow
  // takes the row the focus mark stands on (selecting a row opens nothing here).
  DataGrid1->SetArrowSelectsFocusRow(true);
  DataGrid1->SetSelectionColor(clBlack);
  DataGrid1->SetInactiveSelectionColor(clWhite);
  NxGraphicColumn1 = AddPictureColumn(DataGrid1);
  NxTextColumn1 = DataGrid1->Columns()->Add(std::make_unique<TNxTextColumn>());
  // The name takes what the pictures leave beside the list's scroll bar: a long list keeps its
  // reset column whole and needs no scrolling sideways.
  NxTextColumn1->SetWidth(kListWidth - 3 * kPictureWidth - GetSystemMetrics(SM_CXVSCROLL));
  NxTextColumn1->Header()->SetCaption(L"Название радиостанции");
  NxTextColumn1->SetOptions(NxTextColumn1->Options() | coShowTextFitHint);
  NxGraphicColumn2 = AddPictureColumn(DataGrid1);
  NxGraphicColumn3 = AddPictureColumn(DataGrid1);
  DataGrid1->OnSelectCell = [this](TObject* s, int c, int r) { DataGrid1SelectCell(s, c, r); };
  DataGrid1->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { ListKeyDown(key); };
  // Whatever brought rows into view (scrolling, keys, a reset), they are read before the
  // list paints them. Whatever moved them also drew the system's scroll bar (the grid's own
  // scroll calls do): the skinned one goes back on top once the rows are painted.
  TWndMethod gridProc = DataGrid1->WindowProc();
  DataGrid1->SetWindowProc([this, gridProc](TMessage& message) {
    if (message.Msg == WM_PAINT) ReadRowsInView();
    if (message.Msg >= WM_KEYFIRST && message.Msg <= WM_KEYLAST) {
      FlagScope moving(keyMoving_);
      gridProc(message);
      return;
    }
    gridProc(message);
    if (message.Msg == WM_PAINT && listBars_ && listBars_->SkinActive())
      listBars_->RefreshScrollBars(true);
  });

  sCheckBox1 = Place(new TsCheckBox(this), this, 14, 432, 220, 20);
  sCheckBox1->SetCaption("Подтверждать удаление");
  sCheckBox1->Font().SetColor(kEditorText);
  sCheckBox1->SetChecked(true);
  sBitBtn2 = PlaceButton<TsBitBtn>(this, 256, 420, 120, 46, "Добавить\nРадиостанцию");
  sBitBtn2->OnClick = [this](TObject* s) { sBitBtn2Click(s); };
  sBitBtn1 = PlaceButton<TsBitBtn>(this, 384, 420, 106, 46, "Готово!");
  sBitBtn1->OnClick = [this](TObject* s) { sBitBtn1Click(s); };
  sBitBtn3 = PlaceButton<TsBitBtn>(this, 256, 420, 120, 46, "");
  sBitBtn3->SetVisible(false);
  sBitBtn3->OnClick = [this](TObject* s) { sBitBtn3Click(s); };

  OnCreate = [this](TObject* s) { FormCreate(s); };
}

TForm1::~TForm1() = default;

// What fails is told once the window shows: the failure is handled inside the hold.
void TForm1::FormCreate(TObject*) {
  TStartupMessagesHeld held;
  efir::Guarded([this] {
    // The list keeps its own white and black; only its scroll bar takes the skin's look.
    listBars_ = SkinScrollBars(DataGrid1->Handle(), sSkinManager1);
    ResetLogoReport();
    // From the current folder, which is the program folder when the editor is started as usual.
    StationCount = ReadSlotCount("sc.txt");
    sBitBtn3Click(this);
  });
}

void TForm1::Image2Click(TObject*) { Close(); }

void TForm1::sBitBtn1Click(TObject*) { Close(); }

void TForm1::sBitBtn2Click(TObject*) {
  const std::string folder = EditorFolder();
  StationCount = ReadSlotCount(folder + "sc.txt");
  const int M = StationCount + 1;
  if (M < 1 || M > kMaxStations)
    throw Exception("Недопустимый номер радиостанции: " + efir::IntToStr(M) + " (от 1 до " +
                    efir::IntToStr(kMaxStations) + ")");
  const std::string logoPath = StationLogoPath(folder, M, ".jpg");
  const std::string notAdded = "Радиостанция не добавлена: не удалось ";
  // A user who deleted the folder to start anew adds into a new one.
  RaisingAs(notAdded + "создать папку " + folder + "Stations",
            [&] { MakeFolderUnlessExists(folder + "Stations"); });
  RaisingAs(notAdded + "скопировать файл " + folder + "nil.jpg в " + logoPath,
            [&] { CopyUnlessExists(folder + "nil.jpg", logoPath); });
  const std::string stationPath = StationFilePath(folder, M);
  RaisingAs(notAdded + "скопировать файл " + folder + "nil.txt в " + stationPath,
            [&] { CopyUnlessExists(folder + "nil.txt", stationPath); });
  std::unique_ptr<TGraphic> logo = NewStationLogo(logoPath, ".jpg");
  // Counted only once its files are in place and its logo reads.
  RaisingAs(notAdded + "записать файл " + folder + "sc.txt",
            [&] { WriteSlotCount(folder + "sc.txt", M); });
  AddStationRow(M, std::move(logo), kPlaceholderName);
  LogoExtensions.Set(M, ".jpg");
  // Below a long list's end the new row would be out of sight: the add would seem to do
  // nothing, and each further press adds a slot that a reset cannot take away.
  DataGrid1->ScrollToRow(DataGrid1->RowCount() - 1);
}

void TForm1::sBitBtn3Click(TObject*) {
  std::vector<std::string> names;
  for (const TSearchRec& entry : efir::FindFiles(EditorFolder() + "Stations\\*.*"))
    if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
  // A name that is no station number would be told bare, without the folder it lies in.
  RaisingAs("Не удалось прочитать папку радиостанций Stations", [&] { ScanStationNames(names, LogoExtensions); });
  FillStationGrid();
  // The rows stop at the station tables' size: the user must hear why the others are missing.
  if (NamesStationPastLimit(names))
    Application.ShowNotice("ЭфРедактор показывает не больше " + efir::IntToStr(kMaxStations) +
                              " радиостанций: радиостанции папки Stations с номерами больше " +
                              efir::IntToStr(kMaxStations) + " не показаны.");
}

void TForm1::DataGrid1SelectCell(TObject*, int ACol, int ARow) {
  ReadRow(ARow);
  SelectedStation = RowStation(ARow);
  const int N = SelectedStation;
  // The edit and reset symbols act on a click only: an arrow key pressed after a click on a
  // row's reset symbol moves the selection along that column, and must not reset (or open)
  // the next station.
  if (keyMoving_) return;
  if (ACol == 2) {
    OpenStation(ARow);
  } else if (ACol == 3) {
    if (sCheckBox1->Checked() && !Form3->ConfirmDelete()) return;
    ResetStationSlot(N);
  }
}

// Enter is the keyboard's click on the row's edit symbol.
void TForm1::ListKeyDown(WORD& key) {
  if (key != VK_RETURN) return;
  key = 0;
  const int row = DataGrid1->FocusRow();
  if (row < 0) return;
  if (DataGrid1->SelectedRow() != row) DataGrid1->SelectRow(row);
  OpenStation(row);
}

void TForm1::OpenStation(int ARow) {
  ReadRow(ARow);
  const int N = RowStation(ARow);
  SelectedStation = N;
  // The name as the list shows it; the address and the mode as the file holds them.
  TStationFile station = ReadStationFile(StationFilePath(EditorFolder(), N));
  station.Name = efir::text::toAnsi(DataGrid1->GetCellText(1, ARow));
  Form2->OpenStation(N, station);
}

void TForm1::Button1Click(TObject*) { FillStationGrid(); }

void TForm1::sLabel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y) {
  Image1MouseDown(Sender, Button, Shift, X, Y);
}

int TForm1::RowStation(int ARow) const { return rows_.at(static_cast<size_t>(ARow)).Station; }

std::vector<int> TForm1::RowsOf(int N) const {
  std::vector<int> rows;
  for (size_t r = 0; r < rows_.size(); ++r)
    if (rows_[r].Station == N) rows.push_back(static_cast<int>(r));
  return rows;
}

void TForm1::AddStationRow(int N, std::unique_ptr<TGraphic> logo, const std::string& name) {
  DataGrid1->AddRow();
  rows_.push_back({N, true});
  ShowRow(static_cast<int>(rows_.size()) - 1, std::move(logo), name);
}

void TForm1::AddStationRows(const std::vector<int>& stations) {
  if (stations.empty()) return;
  DataGrid1->AddRow(static_cast<int>(stations.size()));
  for (int N : stations) rows_.push_back({N});
  ReadRowsInView();
}

void TForm1::ReadRowsInView() {
  TLogoReadBatch batch;
  // The row under the last whole one shows in part.
  const int last = std::min(DataGrid1->LastRowInView() + 1, static_cast<int>(rows_.size()) - 1);
  for (int r = DataGrid1->TopRow(); r <= last; ++r) ReadRow(r);
}

void TForm1::ReadRow(int ARow) {
  TStationRow& row = rows_.at(static_cast<size_t>(ARow));
  if (row.Read) return;
  // Marked first: a file that fails is reported once, not at every paint.
  row.Read = true;
  const int N = row.Station;
  std::unique_ptr<TGraphic> logo = ReadStationLogo(EditorFolder(), N, LogoExtensions[N]);
  std::string name;
  // A file gone or locked since the list was filled costs its row the name only.
  try {
    name = ReadStationName(N);
  } catch (const Exception& e) {
    Application.ShowNotice(FailureText("Не удалось прочитать название радиостанции из файла " +
                                           StationFilePath(EditorFolder(), N) + ", строка показана без названия",
                                       e));
  }
  ShowRow(ARow, std::move(logo), name);
}

void TForm1::ShowRow(int ARow, std::unique_ptr<TGraphic> logo, const std::string& name) {
  TStationRow& row = rows_[static_cast<size_t>(ARow)];
  row.Logo = std::move(logo);
  row.Edit = SymbolCopy(editSymbol_, "edit.png");
  row.Reset = SymbolCopy(resetSymbol_, "trash.png");
  DataGrid1->GetCell(0, ARow)->CellObject = row.Logo.get();
  DataGrid1->GetCell(2, ARow)->CellObject = row.Edit.get();
  DataGrid1->GetCell(3, ARow)->CellObject = row.Reset.get();
  DataGrid1->SetCellText(1, ARow, efir::text::fromAnsi(name));
}

// Decoding the two symbols again for every row was most of a long list's start-up.
std::unique_ptr<TGraphic> TForm1::SymbolCopy(std::unique_ptr<TGraphic>& symbol,
                                             const std::string& fileName) {
  if (!symbol) symbol = LoadSymbol(fileName);
  return symbol->Clone();
}

void TForm1::ShowStationName(int N, const std::string& name) {
  for (int r : RowsOf(N)) {
    ReadRow(r);
    DataGrid1->SetCellText(1, r, efir::text::fromAnsi(name));
  }
}

void TForm1::ShowStationLogo(int N, std::unique_ptr<TGraphic> logo, const std::string& path,
                             const std::string& extension) {
  for (int r : RowsOf(N)) {
    ReadRow(r);
    if (!logo) logo = NewStationLogo(path, extension);
    DataGrid1->GetCell(0, r)->CellObject = logo.get();
    rows_[static_cast<size_t>(r)].Logo = std::move(logo);
    DataGrid1->RefreshCell(0, r);
  }
}

void FillStationGrid() {
  const std::string folder = EditorFolder();
  std::vector<int> listed;
  for (int N = 1; N <= std::min(StationCount, kMaxStations); ++N) {
    if (!IsTileExtension(LogoExtensions[N])) continue;
    if (!efir::FileExists(StationFilePath(folder, N))) {
      // The rows before it stay; reading the name gives the error.
      Form1->AddStationRows(listed);
      listed.clear();
      ReadStationName(N);
    }
    listed.push_back(N);
  }
  Form1->AddStationRows(listed);
}

std::string ReadStationName(int N) {
  return ReadStationFile(StationFilePath(EditorFolder(), N)).Name;
}

void ResetStationSlot(int N) {
  const std::string folder = EditorFolder();
  const std::string placeholder = StationLogoPath(folder, N, ".jpg");
  // The placeholder logo replaces the old one before that goes, so the slot never lacks one.
  const std::string notDeleted = "Радиостанция не удалена";
  RaisingAs(notDeleted + ": не удалось скопировать файл " + folder + "nil.jpg в " + placeholder,
            [&] { CopyReplacing(folder + "nil.jpg", placeholder); });
  // The logo is the placeholder now, whatever the next step does: the table and the row
  // follow the folder at once.
  LogoExtensions.Set(N, ".jpg");
  Form1->ShowStationLogo(N, NewStationLogo(placeholder, ".jpg"), placeholder, ".jpg");
  // Every other kind, not only the one in the table: a reset repeated after a failed delete
  // still removes the old logo.
  DeleteOtherLogos(folder, N, ".jpg", notDeleted);
  const std::string stationPath = StationFilePath(folder, N);
  RaisingAs(notDeleted + ": не удалось скопировать файл " + folder + "nil.txt в " + stationPath,
            [&] { CopyReplacing(folder + "nil.txt", stationPath); });
  Form1->ShowStationName(N, kPlaceholderName);
}
