// What every part of a skinned form (its frame, title bar, caption buttons, menu line, scroll
// bars, MDI client) asks of the form it belongs to. Each part's own host interface adds what
// only that part needs; the form's provider answers them all. A part reaches its siblings only
// through its host: the parts it builds on by name (the frame, a title bar's buttons, the
// buttons' menu line), the others through operations named for what it needs of them.
#pragma once

class TForm;
class TacFormFrame;
class TsCommonData;
class TsSkinManager;

class TacFormPartHost {
 public:
  // The form (nullptr before it is set) and the manager that paints it (nullptr when none).
  virtual TForm* HostForm() const = 0;
  virtual TsSkinManager* Manager() const = 0;
  // The form's skin state: its section, and its CacheBitmap, the frame image.
  virtual TsCommonData* FormSkinData() const = 0;
  // The form's frame, whose geometry every other part reads.
  virtual const TacFormFrame& FormFrame() const = 0;

 protected:
  ~TacFormPartHost() = default;
};
