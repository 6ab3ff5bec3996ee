// What the editor's three windows share: the program folder they work in, the station they
// work on and each station's logo kind, placing controls, and the borderless frame whose
// background picture fills the window and drags it.
//
//   TForm3::TForm3(TComponent* AOwner) : TEditorWindow(AOwner, 301, 136, "ed_confirm.png") {
//     sLabel1 = Place(new TsLabel(this), this, 10, 5, 250, 22);
//     sLabel1->OnMouseDown = DragHandler();
//   }
#pragma once

#include <string>

#include "framework/controls/forms.h"
#include "framework/controls/image.h"
#include "skin/engine/controls/s_label.h"
#include "stations/station_store.h"

// The program folder, ending in '\'. Tests point it at a folder of their own.
std::string EditorFolder();
void SetEditorFolderForTests(const std::string& folder);

// Each station's logo extension, from the folder scan and every change since.
extern TLogoExtensions LogoExtensions;
// The station of the last selected row: the one the edit window saves.
extern int SelectedStation;

using efir::Place;

// A button of this kind and caption, placed on `parent` and owned by its window.
template <class Button>
Button* PlaceButton(TWinControl* parent, int left, int top, int width, int height, const char* caption) {
  auto* button = Place(new Button(parent->GetParentForm()), parent, left, top, width, height);
  button->SetCaption(caption);
  return button;
}

// Shows a picture of the program folder; a picture missing there leaves the control empty,
// since the window works without it.
void LoadPicture(TImage* image, const std::string& fileName);

// The backgrounds' navy (the windows' own colour, seen before the picture paints) and the
// texts over it.
inline constexpr TColor kEditorNavy = 0x33210F;
inline constexpr TColor kEditorText = 0xF6F0E0;

// Gives a window's title, its caption set, the titles' bold Arial in the texts' colour,
// `pixels` high: or as much smaller as the caption needs to show whole in the title's width,
// where a wider font stands in for a missing Arial.
void SetTitleFont(TsLabel* title, int pixels);

class TEditorWindow : public TForm {
 public:
  TEditorWindow(TComponent* AOwner, int width, int height, const std::string& background);

  TImage* Image1;  // the background picture

  // A press on the background (or on a title) moves the window.
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  TMouseEvent DragHandler();
};
