/*
 * Maps a dialog child's lower-cased class name and style to an adapter kind and a skin section,
 * then builds that adapter. Classification tests exact names in a fixed order, and only the
 * folder-browser test matches by substring. Unknown classes, and the styles that a test rejects,
 * give None. The factory attaches each adapter with no skin data of its own, only the chosen
 * section, and gives nullptr for None.
 */
#include "skin/forms/dialogs/dialog_children.h"

#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/controls/edit_wnd.h"
#include "skin/forms/controls/static_adapters.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/controls/toolbar_adapter.h"
#include "skin/forms/controls/pane_adapters.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/controls/tab_adapters.h"

namespace {

// Only text statics and icon or bitmap statics are adapted, both on the CHECKBOX section.
DialogChildChoice StaticChoice(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_ICON:
    case SS_BITMAP:
      return {DialogChildKind::Icon, "CHECKBOX"};
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_LEFTNOWORDWRAP:
      return {DialogChildKind::Static, "CHECKBOX"};
    default:  // frames, rectangles, owner-drawn and the others the system draws best
      return {};
  }
}

// Read as bits: a default command link (7 set) is a group box, split and command links and the
// other odd types with bit 2 or 4 are check boxes. An owner-drawn button keeps its owner's
// picture: a check box painted over it would hide what the program draws.
DialogChildChoice ButtonChoice(DWORD style) {
  // This test must come before the bit tests: BS_OWNERDRAW (0xB) would pass the check-box test,
  // since 0xB & 6 is nonzero.
  if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return {};
  // Examples: BS_GROUPBOX (7) passes this test; BS_AUTOCHECKBOX (3) and BS_RADIOBUTTON (4) give
  // CheckBox; BS_PUSHBUTTON (0) and BS_DEFPUSHBUTTON (1) stay Button.
  if ((style & 7) == 7) return {DialogChildKind::GroupBox, "GROUPBOX"};
  if ((style & 6) != 0 || (style & 9) == 9) return {DialogChildKind::CheckBox, "CHECKBOX"};
  return {DialogChildKind::Button, "BUTTON"};
}

}  // namespace

DialogChildChoice ClassifyDialogChild(const std::string& name, DWORD style, bool visible) {
  using K = DialogChildKind;
  if (name == "static") return StaticChoice(style);
  if (name == "button") return ButtonChoice(style);
  if (name == "#32770") return {K::TransPanel, "CHECKBOX"};
  if (name == "tpanel" || name == "tsilentpaintpanel") return {K::DlgPanel, "PANEL"};
  // Combo boxes and edits are the only choices that set NeedsDialogPaint.
  if (name == "combobox" || name == "comboboxex32") return {K::ComboBox, "COMBOBOX", true};
  // A combo's own list is left to the combo: its adapter gives the list the combo's list
  // adapter, which a plain edit adapter here would shut out.
  if (name == "combolbox") return {};
  // Plain scroll bars keep the system look; only grips and size boxes get a sizer adapter.
  if (name == "scrollbar")
    return style & (SBS_SIZEGRIP | SBS_SIZEBOX) ? DialogChildChoice{K::SizeGrip, "CHECKBOX"} : DialogChildChoice{};
  // Owner-drawn tab controls keep their owner's drawing.
  if (name == "systabcontrol32")
    return style & TCS_OWNERDRAWFIXED ? DialogChildChoice{} : DialogChildChoice{K::TabControl, "PAGECONTROL"};
  if (name == "syslistview32") return {K::ListView, "EDIT"};
  if (name == "msctls_updown32") return {K::Spin, "SPEEDBUTTON_SMALL"};
  if (name == "listbox") return {K::ListBox, "EDIT"};
  if (name == "link window" || name == "syslink") return {K::Link, "CHECKBOX"};
  if (name == "toolbarwindow32") return {K::ToolBar, style & TBSTYLE_WRAPABLE ? "BAR" : "CHECKBOX"};
  // A hidden edit is classified None, so no adapter is built, but it keeps EDIT and
  // NeedsDialogPaint.
  if (name == "edit") return {visible ? K::Edit : K::None, "EDIT", true};
  if (name == "systreeview32") return {K::TreeView, "EDIT"};
  // Tested after every exact name, so any other class containing this text becomes a transparent
  // panel.
  if (name.find("shbrowseforfolder") != std::string::npos) return {K::TransPanel, "CHECKBOX"};
  return {};
}

// Each kind maps to exactly one adapter type. Adding a kind means adding a case here as well as a
// test in ClassifyDialogChild.
std::unique_ptr<TacMainWnd> CreateDialogChildAdapter(const DialogChildChoice& choice, HWND wnd,
                                                     TsSkinManager* manager) {
  switch (choice.Kind) {
    case DialogChildKind::Icon: return AttachAdapter<TacIconWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::Static: return AttachAdapter<TacStaticWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::Link: return AttachAdapter<TacLinkWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::Button: return AttachAdapter<TacBtnWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::CheckBox: return AttachAdapter<TacCheckBoxWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::GroupBox: return AttachAdapter<TacGroupBoxWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::SizeGrip: return AttachAdapter<TacSizerWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::Spin: {
      // Spin is the only kind changed after it is attached: its buttons are inset by 2.
      auto spin = AttachAdapter<TacSpinWnd>(wnd, nullptr, manager, choice.Section, true);
      spin->ButtonInset = 2;
      return spin;
    }
    case DialogChildKind::ToolBar: return AttachAdapter<TacToolBarWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::TransPanel: return AttachAdapter<TacTransPanelWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::DlgPanel: return AttachAdapter<TacDlgPanelWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::Edit: return AttachAdapter<TacEditWnd>(wnd, nullptr, manager, choice.Section, true);
    // List boxes share the edit adapter.
    case DialogChildKind::ListBox: return AttachAdapter<TacEditWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::ComboBox: return AttachAdapter<TacComboBoxWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::ListView: return AttachAdapter<TacListViewWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::TabControl: return AttachAdapter<TacTabControlWnd>(wnd, nullptr, manager, choice.Section, true);
    case DialogChildKind::TreeView: return AttachAdapter<TacTreeViewWnd>(wnd, nullptr, manager, choice.Section, true);
    default: return nullptr;
  }
}
