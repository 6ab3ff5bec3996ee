// A picture on a window: a graphic control showing a TPicture at its own size (from the top
// left corner, or centred) or stretched over the control.
//
//   Image1 = new TImage(this);
//   Image1->SetParent(this);
//   Image1->SetBounds(0, 0, 514, 391);
//   Image1->Picture().LoadFromFile(folder + "back.png");
//   Image2->LoadPictureWhenShown(folder + "logo.png");   // read at its first paint
//   Image1->OnMouseDown = ...;   // a press on the background moves the window (efir::StartMoving)
#pragma once

#include "framework/controls/controls.h"
#include "framework/graphics/picture.h"

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  // The picture shown; a file left for the first paint is read now.
  TPicture& Picture();
  // Shows the picture of the file from the first time it is painted or asked for, so that a
  // window never shown reads no file. A file missing or not a picture leaves the image empty.
  void LoadPictureWhenShown(const std::string& fileName);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);

 protected:
  void Paint() override;

 private:
  TPicture picture_;
  std::string pendingFile_;
  bool stretch_ = false;
  bool center_ = false;
};
