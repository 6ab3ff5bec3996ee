// What every part of the main window is built on: the window it belongs to, which it reaches
// through `form_`, and that it is never copied (a copy would act on the window a second time).
// A part is a member of `TForm1`, made with it:
//
//   class TTray : public TFormPart {
//    public:
//     using TFormPart::TFormPart;
//   };
//   TTray Tray{*this};   // inside TForm1
#pragma once

class TForm1;

class TFormPart {
 public:
  explicit TFormPart(TForm1& form) : form_(form) {}
  TFormPart(const TFormPart&) = delete;
  TFormPart& operator=(const TFormPart&) = delete;

 protected:
  ~TFormPart() = default;

  TForm1& form_;
};
