/*
 * Builds the pieces the player's layouts share: pictures read from the program folder, placing a
 * form on its monitor's work area, and the frame of the borderless dialogs. The dialog constructor
 * sets up the form, lays the background, title and close picture with those helpers, and binds
 * their mouse and click events to the two handlers at the end.
 */
#include "player/windows/layout.h"

#include <algorithm>

#include "player/model/player_state.h"

namespace layout {

void LoadPicture(TImage* image, const std::string& fileName) {
  image->LoadPictureWhenShown(PlayerFolder() + fileName);
}

TImage* NewPicture(TWinControl* parent, int left, int top, int width, int height,
                   const std::string& fileName, const std::string& hint) {
  // The picture is owned by the parent's form, not by the parent, so the form frees it. An empty
  // fileName leaves it unloaded.
  auto* image = Place(new TImage(parent->GetParentForm()), parent, left, top, width, height);
  if (!fileName.empty()) LoadPicture(image, fileName);
  image->SetHint(hint);
  return image;
}

void PlaceOnWorkArea(TForm& form, int left, int top) {
  const int width = form.Width();
  const int height = form.Height();
  const RECT wanted{left, top, left + width, top + height};
  MONITORINFO monitor{sizeof(monitor)};
  // MONITOR_DEFAULTTONEAREST yields a monitor even for a rectangle off every screen. If that
  // monitor's info cannot be read, the wanted position is kept unchanged.
  if (GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
    const RECT& work = monitor.rcWork;
    // Clamps into the work area. With a work area from 0 to 1920 and a width of 400, a left of
    // 1700 becomes min(1700, 1520) = 1520. A form wider than the area gets work.left, because max
    // is applied last.
    left = std::max<int>(work.left, std::min<int>(left, work.right - width));
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
  }
  form.SetBounds(left, top, width, height);
}

}  // namespace layout

TPlayerDialog::TPlayerDialog(TComponent* AOwner, const std::string& caption, int clientWidth,
                             int clientHeight, const std::string& background,
                             const std::string& title)
    : TForm(AOwner) {
  using namespace layout;
  SetBorderStyle(bsNone);
  SetCaption(caption);
  SetClientWidth(clientWidth);
  SetClientHeight(clientHeight);
  SetColor(kNavy);
  SetShowHint(true);
  SetVisible(false);
  Image1 = NewPicture(this, 0, 0, clientWidth, clientHeight, background);
  Image1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
  // The title stops 50 pixels short of the right edge, which keeps it clear of the close picture
  // at clientWidth - 26. It shares the background's mouse-down handler, so dragging the title
  // drags the dialog.
  sLabel1 = NewLabel<TsLabel>(this, 10, 6, clientWidth - 50, 20, title, kLightText, -15, true);
  sLabel1->OnMouseDown = Image1->OnMouseDown;
  Image2 = NewPicture(this, clientWidth - 26, 5, 20, 20, "close.png");
  Image2->OnClick = [this](TObject* s) { Image2Click(s); };
  // Esc acts as a click on the close picture.
  SetCancelControl(Image2);
}

// As the main window: only the left button moves the window.
void TPlayerDialog::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int,
                                    int) {
  if (Button != mbLeft) return;
  // Sender is whichever control was pressed, background or title, so both start the same move.
  efir::StartMoving(static_cast<TControl*>(Sender));
}

void TPlayerDialog::Image2Click(TObject*) { Close(); }
