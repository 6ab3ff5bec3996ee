// The controls whose adapters paint their own frame (edit, memo, list box, combo box, list
// view, tree, grid) look after the skin is removed and set again as after the skin's first
// set. A form is shown with the skin, one control of each kind; the skin goes and comes back
// with no mouse or keys involved; a fresh twin form given the skin once is the reference, and
// each control's picture on the screen is read after the real events, with no redraw forced.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/foreign_grid.h"
#include "skin/forms/tests/system_window.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

class TFramedListBox : public TSystemWindow {
 public:
  explicit TFramedListBox(TComponent* owner) : TSystemWindow(owner, L"LISTBOX", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE) {}
};
class TFramedListView : public TSystemWindow {
 public:
  explicit TFramedListView(TComponent* owner) : TSystemWindow(owner, WC_LISTVIEWW, LVS_REPORT, WS_EX_CLIENTEDGE) {}
};
class TFramedTree : public TSystemWindow {
 public:
  explicit TFramedTree(TComponent* owner) : TSystemWindow(owner, WC_TREEVIEWW, TVS_HASLINES, WS_EX_CLIENTEDGE) {}
};
class TFramedGrid : public TForeignGrid {
 public:
  using TForeignGrid::TForeignGrid;

 protected:
  void CreateParams(TCreateParams& params) override {
    TForeignGrid::CreateParams(params);
    params.ExStyle |= WS_EX_CLIENTEDGE;
  }
};

struct FramedKind {
  const char* Name;
  std::function<TWinControl*(TForm*)> Make;
  int Height;
};

const std::vector<FramedKind>& FramedKinds() {
  static const std::vector<FramedKind> kinds = {
      {"edit", [](TForm* f) { return new TEdit(f); }, 24},
      {"memo", [](TForm* f) { return new TMemo(f); }, 48},
      {"list box", [](TForm* f) { return new TFramedListBox(f); }, 48},
      {"combo", [](TForm* f) { return new TComboBox(f); }, 24},
      {"list view", [](TForm* f) { return new TFramedListView(f); }, 48},
      {"tree", [](TForm* f) { return new TFramedTree(f); }, 48},
      {"grid", [](TForm* f) { return new TFramedGrid(f); }, 48},
  };
  return kinds;
}

class FramedAfterRemoval : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RegisterForeignGrid();
    SkinExtras extras = ControlSkinExtras();
    extras.Sections += "[COMBOBOX]\r\nCOLOR=" + Hex(ctl::Edit[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Edit[1]) +
                       "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nBORDERSMASK=!EDIT.BMP!3!0!0!3!3!3!3\r\n";
    extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
    skin = std::make_unique<DialogSkin>(extras);
    skin->Name(ThirdEdits, "TEdit\r\nTMemo\r\nTFramedListBox");
    skin->Name(ThirdComboBoxes, "TComboBox");
    skin->Name(ThirdListViews, "TFramedListView");
    skin->Name(ThirdTreeViews, "TFramedTree");
    skin->Name(ThirdGrids, "TFramedGrid");
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  }
  void TearDown() override {
    for (TForm* form : forms) form->Free();
    skin.reset();
    UiTest::TearDown();
  }

  // A form at `left` with one control of each kind, its windows made before the provider
  // adapts them, shown in front.
  std::vector<TWinControl*> ShowSkinnedForm(int left) {
    constexpr int kRowHeight = 56;
    const std::vector<FramedKind>& kinds = FramedKinds();
    auto* form = efir::Construct<TForm>(nullptr);
    forms.push_back(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(left, 60, 200, 8 + kRowHeight * static_cast<int>(kinds.size()));
    std::vector<TWinControl*> controls;
    for (size_t i = 0; i < kinds.size(); ++i)
      controls.push_back(efir::Place(kinds[i].Make(form), form, 10, 4 + kRowHeight * static_cast<int>(i), 170,
                                     kinds[i].Height));
    ShowControlsSkinned(form, 150);
    return controls;
  }

  std::unique_ptr<DialogSkin> skin;
  std::vector<TForm*> forms;
};

TEST_F(FramedAfterRemoval, EachSelfFramedKindLooksAsAtTheSkinsFirstSet) {
  const std::vector<TWinControl*> again = ShowSkinnedForm(60);
  skin->manager->SetActive(false);
  pumpFor(100);
  skin->manager->SetActive(true);
  pumpFor(100);
  const std::vector<TWinControl*> fresh = ShowSkinnedForm(300);
  for (size_t i = 0; i < again.size(); ++i) {
    auto unlike = [&] { return differingPixels(captureScreenOf(again[i]->Handle()), captureScreenOf(fresh[i]->Handle())); };
    EXPECT_TRUE(pumpUntil([&] { return unlike() == 0; }))
        << FramedKinds()[i].Name << ": " << unlike() << " px unlike its twin's look after the skin's first set";
  }
}

}  // namespace
}  // namespace efir::test
