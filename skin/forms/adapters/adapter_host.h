// What the adapters ask of the object that made them: a form's skin provider (the form's own
// controls) or the hook's object for one standard dialog (the dialog's child windows). The
// adapters know no more of either than this.
//
//   class TsSkinProvider : public TComponent, public TacAdapterHost { ... };
//   TacCtrlAdapter adapter(&provider);             // asks the host for its manager and form
//   dialogAdapter->Host = &hookProvider;           // adapts the children a dialog adds later
#pragma once

#include <windows.h>

#include <string>

class TComponent;
class TForm;
class TsSkinManager;

class TacAdapterHost {
 public:
  // The manager that paints what the host adapts (nullptr when none).
  virtual TsSkinManager* Manager() const = 0;
  // The form whose controls the host adapts; nullptr for a dialog.
  virtual TForm* HostForm() const = 0;
  // Asked before a control is adapted: may veto it (canBeAdded false) or name another section.
  virtual void AskSkinItem(TComponent* item, bool& canBeAdded, std::string& section) = 0;
  // Adapts every not yet skinned descendant of `parent` (may run again at any time); false
  // when that failed.
  virtual bool AdaptChildren(HWND parent) = 0;

 protected:
  ~TacAdapterHost() = default;
};
