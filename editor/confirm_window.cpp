#include "editor/confirm_window.h"

TForm3* Form3 = nullptr;
bool DeleteAnswer = false;

TForm3::TForm3(TComponent* AOwner) : TEditorWindow(AOwner, 301, 136, "ed_confirm.png") {
  SetCaption("Удаление радиостанции");
  SetPosition(poMainFormCenter);
  // As wide as the close symbol leaves it.
  sLabel1 = Place(new TsLabel(this), this, 8, 5, 264, 22);
  sLabel1->SetCaption("Удалить радиостанцию?");
  sLabel1->SetParentFont(false);
  SetTitleFont(sLabel1, 19);
  sLabel1->OnMouseDown = DragHandler();

  sLabel2 = Place(new TsLabel(this), this, 10, 50, 280, 20);
  sLabel2->SetCaption("Имя радиостанции");
  sLabel2->Font().SetColor(kEditorText);
  sLabel2->OnMouseDown = DragHandler();

  sButton2 = PlaceButton<TsButton>(this, 10, 92, 120, 30, "УДАЛИТЬ");
  sButton2->OnClick = [this](TObject* s) { sButton2Click(s); };
  sButton1 = PlaceButton<TsButton>(this, 140, 92, 150, 30, "Нет, я передумал");
  sButton1->OnClick = [this](TObject* s) { sButton1Click(s); };
  // A deletion cannot be taken back: the keys start on "no", so Enter pressed in haste keeps
  // the station; Esc keeps it too. Enter on "УДАЛИТЬ" deletes, as its click does.
  sButton1->SetDefault(true);
  sButton1->SetCancel(true);
  SetStartControl(sButton1);

  // Lies over the close symbol drawn into the background.
  Image2 = Place(new TImage(this), this, 275, 5, 20, 20);
  Image2->OnClick = [this](TObject* s) { Image2Click(s); };
}

bool TForm3::ConfirmDelete() {
  // Closed any other way than by "УДАЛИТЬ" (its close symbol, Esc, the system), it answers no.
  DeleteAnswer = false;
  ShowModal();
  return DeleteAnswer;
}

void TForm3::sButton2Click(TObject*) {
  DeleteAnswer = true;
  Close();
}

void TForm3::sButton1Click(TObject*) {
  DeleteAnswer = false;
  Close();
}

void TForm3::Image2Click(TObject* Sender) { sButton1Click(Sender); }
