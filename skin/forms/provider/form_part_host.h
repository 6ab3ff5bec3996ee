// What every part of a skinned form (its frame, title bar, caption buttons, menu line, scroll
// bars, MDI client) asks of the form it belongs to. Each part's own host interface adds what
// only that part needs; the form's provider answers them all.
#pragma once

class TForm;
class TsCommonData;
class TsSkinManager;

class TacFormPartHost {
 public:
  // The form (nullptr before it is set) and the manager that paints it (nullptr when none).
  virtual TForm* HostForm() const = 0;
  virtual TsSkinManager* Manager() const = 0;
  // The form's skin state: its section, and its CacheBitmap, the frame image.
  virtual TsCommonData* FormSkinData() const = 0;

 protected:
  ~TacFormPartHost() = default;
};
