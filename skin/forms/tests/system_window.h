// A framework control made on a system window class, for the kinds the framework has no class
// of. A test names each kind by deriving from it, since the skin's lists know a control by its
// class name:
//
//   class TTestTree : public TSystemWindow {
//    public:
//     explicit TTestTree(TComponent* owner) : TSystemWindow(owner, WC_TREEVIEWW, TVS_HASLINES) {}
//   };
#pragma once

#include <windows.h>

#include "framework/controls/controls.h"

namespace efir::test {

class TSystemWindow : public TWinControl {
 public:
  TSystemWindow(TComponent* owner, const wchar_t* systemClass, DWORD style, DWORD exStyle = 0)
      : TWinControl(owner), systemClass_(systemClass), style_(style), exStyle_(exStyle) {}

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    params.SystemClass = systemClass_;
    params.Style |= style_;
    params.ExStyle |= exStyle_;
  }

 private:
  const wchar_t* systemClass_;
  DWORD style_, exStyle_;
};

}  // namespace efir::test
