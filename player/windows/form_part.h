// What every part of the main window is built on: the window as a form (its handle, place,
// showing and closing), the controls of the window the part owns, handed to it as a small
// struct of references to the window's fields (the layout sets them after the parts are
// made), and that it is never copied (a copy would act on the window a second time). What a
// part asks of the others it asks of its own `Host`, a small interface the window implements
// by calling the part that does it; no part reaches a sibling itself. A part is a member of
// `TForm1`, made with it:
//
//   struct TTrayControlSet { TRxTrayIcon*& RxTrayIcon1; };    // the tray's own controls
//   class TTray : public TFormPart<TTrayControlSet> { ... };
//   TTray Tray{*this, {RxTrayIcon1}};   // inside TForm1
#pragma once

class TForm;

// A part that owns no control of the window.
struct TNoControls {};

template <class TControls = TNoControls>
class TFormPart {
 public:
  explicit TFormPart(TForm& window, TControls controls = {})
      : window_(window), controls_(controls) {}
  TFormPart(const TFormPart&) = delete;
  TFormPart& operator=(const TFormPart&) = delete;

 protected:
  ~TFormPart() = default;

  TForm& window_;
  TControls controls_;
};
