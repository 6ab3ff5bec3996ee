/*
 * Shows a TPicture in a graphic control and repaints whenever the picture's OnChange fires. A file
 * given to LoadPictureWhenShown waits in pendingFile_ until Picture() is next called. Paint calls
 * Picture() first, so the file is read at the first paint or at an earlier access. Paint then
 * draws the graphic stretched, centred or at the top left.
 */
#include "framework/controls/image.h"

#include <utility>

#include "framework/core/exceptions.h"
#include "framework/graphics/canvas.h"

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { Invalidate(); };
}

TPicture& TImage::Picture() {
  if (pendingFile_.empty()) return picture_;
  // The picture was this file all along: its arrival changes nothing to repaint.
  const std::string file = std::exchange(pendingFile_, {});
  // OnChange is detached while loading, so the load does not call Invalidate from inside Paint.
  auto onChange = std::exchange(picture_.OnChange, nullptr);
  try {
    picture_.LoadFromFile(file);
  } catch (const EPictureError&) {
  }
  picture_.OnChange = std::move(onChange);
  return picture_;
}

void TImage::LoadPictureWhenShown(const std::string& fileName) {
  pendingFile_ = fileName;
  Invalidate();
}

void TImage::SetStretch(bool value) {
  if (value == stretch_) return;
  stretch_ = value;
  Invalidate();
}

void TImage::SetCenter(bool value) {
  if (value == center_) return;
  center_ = value;
  Invalidate();
}

void TImage::Paint() {
  TGraphic* graphic = Picture().Graphic();
  if (!graphic || graphic->Empty()) return;
  if (stretch_) {
    Canvas().StretchDraw(ClientRect(), *graphic);
    return;
  }
  // A 45-wide graphic in a 105-wide control starts at x 30; a graphic wider than the control gets
  // a negative offset.
  int x = center_ ? (Width() - graphic->Width()) / 2 : 0;
  int y = center_ ? (Height() - graphic->Height()) / 2 : 0;
  Canvas().Draw(x, y, *graphic);
}
