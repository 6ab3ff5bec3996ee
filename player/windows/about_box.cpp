/*
 * Builds the about box: the constructor creates its pictures, the link label, the read-only
 * address field, the hidden hot-key grid and two buttons, and binds each click to a handler that
 * opens a web page. The grid gets its rows and text only later, in FormCreate, which the
 * constructor binds to OnCreate. ShowBeside places the box by the main window and shows it
 * modally.
 */
#include "player/windows/about_box.h"

#include "framework/core/text_encoding.h"
#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/windows/web_pages.h"

using namespace layout;

TForm5* Form5 = nullptr;

namespace {

// What each global hot key does, in the order of the table.
constexpr const char* kHotKeyTable[][2] = {
    {"НАЗВАНИЕ В БУФЕР", "CTRL + SHIFT + F1"},    {"ОТПРАВИТЬ ВКОНТАКТ", "CTRL + SHIFT + F2"},
    {"СЛУЧАЙНАЯ СТАНЦИЯ", "CTRL + SHIFT + F4"},   {"СВЕРНУТЬ/РАЗВЕРНУТЬ", "CTRL + SHIFT + F5"},
    {"ТИШЕ", "CTRL + SHIFT + F8"},                {"ГРОМЧЕ", "CTRL + SHIFT + F9"},
    {"ПУСК", "CTRL + SHIFT + F10"},               {"ЗАПИСЬ", "CTRL + SHIFT + F11"},
    {"СТОП", "CTRL + SHIFT + F12"},
};
// The table has a row more than it fills; the last stays empty.
constexpr int kHotKeyRows = 10;

}  // namespace

TForm5::TForm5(TComponent* AOwner)
    : TPlayerDialog(AOwner, "Версия", 621, 332, "bg_about.png", "Эфирушка Плюс 23.10") {
  Image1->OnClick = [this](TObject* s) { Image1Click(s); };
  Image3 = NewPicture(this, 40, 122, 96, 96, "logo.png");

  sLabel2 = NewLabel<TsLabel>(this, 160, 122, 150, 18, "(Что нового?)", kAccentText);
  sLabel2->Font().SetStyle(fsUnderline);
  sLabel2->SetCursor(crHandPoint);
  sLabel2->OnClick = [this](TObject* s) { sLabel2Click(s); };
  sEdit1 = Place(new TsEdit(this), this, 160, 152, 370, 22);
  sEdit1->SetText(ProductSite());
  sEdit1->SetReadOnly(true);

  DataGrid1 = Place(new TDataGrid(this), this, 160, 240, 300, 80);
  // With the header option cleared, grid row 0 holds the first hot key rather than column titles.
  DataGrid1->SetOptions(DataGrid1->Options() & ~goHeader);
  DataGrid1->SetRowSize(14);
  for (int width : {170, 130})
    DataGrid1->Columns()->Add(std::make_unique<TNxTextColumn>())->SetWidth(width);
  // The grid is filled but never shown by this code.
  DataGrid1->SetVisible(false);

  sBitBtn1 = NewButton<TsBitBtn>(this, 160, 196, 180, 30, "Поддержать Автора");
  sBitBtn1->OnClick = [this](TObject* s) { sBitBtn1Click(s); };
  sBitBtn2 = NewButton<TsBitBtn>(this, 350, 196, 180, 30, "Сайт Эфирушки Плюс");
  sBitBtn2->OnClick = [this](TObject* s) { sBitBtn2Click(s); };
  // The box answers nothing: Enter closes it as Esc does, never a button's web page.
  SetDefaultControl(Image2);
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

void TForm5::FormCreate(TObject*) {
  // The rows must exist before SetCellText writes them, and kHotKeyRows must stay at least the
  // table's row count: ten rows for nine entries leaves row 9 blank.
  DataGrid1->AddRow(kHotKeyRows);
  for (int row = 0; row < static_cast<int>(std::size(kHotKeyTable)); ++row)
    for (int column = 0; column < 2; ++column)
      DataGrid1->SetCellText(column, row, efir::text::fromAnsi(kHotKeyTable[row][column]));
}

void TForm5::ShowBeside(const TControl& window) {
  // The box goes 50 pixels left of and below the window's corner: a window at (200, 150) puts the
  // box at (150, 200), moved only as far as the work area needs.
  PlaceOnWorkArea(window.Left() - 50, window.Top() + 50);
  ShowModal();
}

void TForm5::sLabel2Click(TObject*) { OpenWebPage(ProductSite() + "/install.html"); }
void TForm5::sBitBtn1Click(TObject*) { OpenWebPage(kDonationPage); }
void TForm5::Image1Click(TObject*) { OpenWebPage(kDonationPage); }
void TForm5::sBitBtn2Click(TObject*) { OpenWebPage(ProductSite()); }
void TForm5::DonationLinkClick(TObject*) { OpenWebPage(kDonationPage); }
void TForm5::ShortLink1Click(TObject*) { OpenWebPage(kShortLinks[0]); }
void TForm5::ShortLink2Click(TObject*) { OpenWebPage(kShortLinks[1]); }
void TForm5::ShortLink3Click(TObject*) { OpenWebPage(kShortLinks[2]); }
void TForm5::ShortLink4Click(TObject*) { OpenWebPage(kShortLinks[3]); }
// The field only shows the site's address for copying.
void TForm5::sEdit1Click(TObject*) {}
