// What every part of the main window is built on: the window as a form (its handle, place,
// showing and closing), the window's controls, of which the part uses those it owns, and that
// it is never copied (a copy would act on the window a second time). What a part asks of the
// others it asks of its own `Host`, a small interface the window implements by calling the
// part that does it; no part reaches a sibling itself. A part is a member of `TForm1`, made
// with it:
//
//   class TTray : public TFormPart {
//    public:
//     class Host { ... };                        // what the tray asks of the others
//     TTray(TForm& window, TMainWindowControls& controls, Host& host);
//   };
//   TTray Tray{*this, *this, *this};   // inside TForm1
#pragma once

class TForm;
struct TMainWindowControls;

class TFormPart {
 public:
  TFormPart(TForm& window, TMainWindowControls& controls) : window_(window), controls_(controls) {}
  TFormPart(const TFormPart&) = delete;
  TFormPart& operator=(const TFormPart&) = delete;

 protected:
  ~TFormPart() = default;

  TForm& window_;
  TMainWindowControls& controls_;
};
