/*
 * Builds the update notice: a large centred headline and one button that opens the product site.
 * The dialog is repositioned near the screen's centre each time it is shown.
 */
#include "player/windows/update_notice.h"

#include "player/windows/web_pages.h"

using namespace layout;

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* AOwner)
    : TPlayerDialog(AOwner, "Обновление Эфирушки", 311, 275, "bg_update.png",
                    "Эфирушка Плюс\r\nДоступно обновление") {
  sLabel1->SetBounds(10, 90, 291, 50);
  sLabel1->Font().SetHeight(-18);
  sLabel1->SetAlignment(taCenter);
  sButton1 = Place(new TsButton(this), this, 95, 200, 121, 30);
  sButton1->SetCaption("Обновление");
  sButton1->OnClick = [this](TObject* s) { sButton1Click(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
}

void TForm4::FormShow(TObject*) {
  // On a 1920-by-1080 screen the offsets put the dialog at left 810 and top 440.
  SetTop(Screen.Height() / 2 - 100);
  SetLeft(Screen.Width() / 2 - 150);
}

void TForm4::sButton1Click(TObject*) { OpenWebPage(ProductSite()); }
