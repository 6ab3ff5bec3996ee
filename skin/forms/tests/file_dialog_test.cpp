// The programs' file dialogs (the player's Save dialog for recordings, the editor's Open
// dialog for logos) under a skin, driven from a timer while the system runs them: every
// child the dialog skinning knows carries the adapter of its kind, the file list's column
// header in report view is drawn from the skin, and a name typed into the skinned file-name
// edit comes back whole, characters outside Windows-1251 included.
#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/core/text_encoding.h"
#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/controls/edit_wnd.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/controls/pane_adapters.h"
#include "skin/forms/controls/static_adapters.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/controls/toolbar_adapter.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> all;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&all));
  return all;
}

// The visible standard dialog of this thread that holds a tool bar: a file dialog.
HWND VisibleFileDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        if (WindowClassLower(window) != "#32770" || !IsWindowVisible(window) ||
            !HasDescendantOfClass(window, "toolbarwindow32"))
          return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Runs the dialog through `run` (GetSaveFileNameW or GetOpenFileNameW) with the options the
// programs use, calls `inside` once with the dialog while it is shown, and gives the chosen
// name (empty when cancelled). `inside` ends the dialog, else it is cancelled.
std::wstring RunFileDialog(BOOL(WINAPI* run)(OPENFILENAMEW*), const std::wstring& filter,
                           const std::wstring& folder, const std::function<void(HWND)>& inside) {
  static std::function<void(HWND)> pending;
  pending = inside;
  UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
    HWND dialog = VisibleFileDialog();
    if (!dialog || !pending) return;
    KillTimer(nullptr, id);
    auto body = std::move(pending);
    pending = nullptr;
    body(dialog);
    if (IsWindow(dialog) && IsWindowVisible(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  std::vector<wchar_t> file(4096, L'\0');
  OPENFILENAMEW options{};
  options.lStructSize = sizeof options;
  options.lpstrFilter = filter.c_str();
  options.nFilterIndex = 1;
  options.lpstrFile = file.data();
  options.nMaxFile = static_cast<DWORD>(file.size());
  options.lpstrInitialDir = folder.c_str();
  options.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
  const bool chosen = run(&options);
  KillTimer(nullptr, timer);
  pending = nullptr;
  return chosen ? std::wstring(file.data()) : std::wstring();
}

// What each kind of child a file dialog holds must carry, written out: a class (lower case),
// the style bits that tell its kind (Mask and Value; 0 and 0 for any), and the adapter, or
// nullptr for none. A child no row names fails the check, so the table covers the dialog.
// No row for a combo's list ("combolbox"): a drop-down combo's list is a popup, no descendant,
// and the file dialogs hold no simple combo, whose list is a child the dialog's walk does
// reach; the walk leaves that one to its combo, whose adapter gives it the combo's list adapter.
struct ChildRow {
  const char* Class;
  DWORD Mask, Value;
  bool VisibleOnly;  // the row holds only for a shown child (a hidden one gets no adapter)
  const std::type_info* Adapter;
};
const ChildRow kFileDialogChildren[] = {
    {"button", BS_TYPEMASK, BS_PUSHBUTTON, false, &typeid(TacBtnWnd)},
    {"button", BS_TYPEMASK, BS_DEFPUSHBUTTON, false, &typeid(TacBtnWnd)},
    {"button", BS_TYPEMASK, BS_AUTOCHECKBOX, false, &typeid(TacCheckBoxWnd)},
    {"button", BS_TYPEMASK, BS_CHECKBOX, false, &typeid(TacCheckBoxWnd)},
    {"button", BS_TYPEMASK, BS_GROUPBOX, false, &typeid(TacGroupBoxWnd)},
    {"static", SS_TYPEMASK, SS_LEFT, false, &typeid(TacStaticWnd)},
    {"static", SS_TYPEMASK, SS_RIGHT, false, &typeid(TacStaticWnd)},
    {"static", SS_TYPEMASK, SS_CENTER, false, &typeid(TacStaticWnd)},
    {"static", SS_TYPEMASK, SS_ICON, false, &typeid(TacIconWnd)},
    {"combobox", 0, 0, false, &typeid(TacComboBoxWnd)},
    {"comboboxex32", 0, 0, false, &typeid(TacComboBoxWnd)},
    {"listbox", 0, 0, false, &typeid(TacEditWnd)},
    {"edit", 0, 0, true, &typeid(TacEditWnd)},
    {"syslistview32", 0, 0, false, &typeid(TacListViewWnd)},
    {"toolbarwindow32", 0, 0, false, &typeid(TacToolBarWnd)},
    {"scrollbar", SBS_SIZEGRIP, SBS_SIZEGRIP, false, &typeid(TacSizerWnd)},
    {"#32770", 0, 0, false, &typeid(TacTransPanelWnd)},
    {"shelldll_defview", 0, 0, false, nullptr},  // the shell view's own frame
    {"sysheader32", 0, 0, false, nullptr},       // painted by its list view's adapter
};

// Every descendant carries the adapter its row names (with "ACSBSC" and a Unicode window);
// the main kinds of a file dialog are all met.
void ExpectEveryChildAdapted(HWND dialog) {
  std::set<std::string> met;
  for (HWND child : Descendants(dialog)) {
    const std::string kind = WindowClassLower(child);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    SCOPED_TRACE(kind + " " + std::to_string(GetDlgCtrlID(child)) + " style " + std::to_string(style));
    const ChildRow* row = nullptr;
    for (const ChildRow& r : kFileDialogChildren)
      if (kind == r.Class && (style & r.Mask) == r.Value) {
        row = &r;
        break;
      }
    ASSERT_NE(row, nullptr) << "a child the table does not know";
    TacMainWnd* adapter = AdapterOfWindow(child);
    if (!row->Adapter || (row->VisibleOnly && !IsWindowVisible(child))) {
      EXPECT_EQ(adapter, nullptr);
      continue;
    }
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(std::type_index(typeid(*adapter)), std::type_index(*row->Adapter));
    EXPECT_NE(GetPropW(child, kAdapterProperty), nullptr);
    EXPECT_TRUE(IsWindowUnicode(child));
    met.insert(kind);
  }
  for (const char* kind : {"button", "static", "combobox", "edit", "syslistview32", "toolbarwindow32"})
    EXPECT_TRUE(met.count(kind)) << kind;
}

HWND FirstOfClass(HWND dialog, const std::string& kind) {
  for (HWND child : Descendants(dialog))
    if (WindowClassLower(child) == kind) return child;
  return nullptr;
}

// The tool bar with the view buttons: a row (the places bar is a column).
HWND ViewToolBar(HWND dialog) {
  for (HWND child : Descendants(dialog)) {
    RECT r;
    GetWindowRect(child, &r);
    if (WindowClassLower(child) == "toolbarwindow32" && r.right - r.left > r.bottom - r.top) return child;
  }
  return nullptr;
}

// Clicks the view tool bar's last button (the details view) as the mouse does.
void ClickDetailsButton(HWND dialog) {
  HWND bar = ViewToolBar(dialog);
  ASSERT_NE(bar, nullptr);
  const auto last = static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)) - 1;
  RECT r{};
  SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(bar, WM_LBUTTONUP, 0, at);
}

// The file-name edit: the edit inside the dialog's combo boxes that is shown.
HWND FileNameEdit(HWND dialog) {
  for (HWND child : Descendants(dialog))
    if (WindowClassLower(child) == "edit" && IsWindowVisible(child)) return child;
  return nullptr;
}

void Type(HWND edit, const std::wstring& text) {
  PostMessageW(edit, EM_SETSEL, 0, -1);
  for (wchar_t c : text) PostMessageW(edit, WM_CHAR, c, 1);
}

const std::wstring kRecordingFilter(L"MP3 files (*.mp3)\0*.mp3\0\0", 26);
const std::wstring kLogoFilter = std::wstring(L"Графические файлы") + L'\0' + L"*.jpg;*.png;*.gif" + L'\0' + L'\0';

class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() : folder("file_dialogs"), where(text::fromAnsi(GetCurrentDir() + "\\file_dialogs")) {
    for (const char* name : {"вечер.mp3", "утро.mp3", "logo.png"}) {
      std::FILE* file = std::fopen(("file_dialogs\\" + std::string(name)).c_str(), "wb");
      if (file) std::fclose(file);
    }
  }
  ScratchFolder folder;
  std::wstring where;
};

TEST_F(FileDialogTest, SaveDialogIsSkinnedThroughoutAndKeepsACjkName) {
  DialogSkin skin(ControlSkinExtras());
  const std::wstring name = L"\u4E2D\u6587 \u0416\u0438\u0437\u043D\u044C.mp3";
  const std::wstring chosen = RunFileDialog(GetSaveFileNameW, kRecordingFilter, where, [&](HWND dialog) {
    ASSERT_NE(AdapterOfWindow(dialog), nullptr);
    ExpectEveryChildAdapted(dialog);
    HWND list = FirstOfClass(dialog, "syslistview32");
    ASSERT_NE(list, nullptr);
    ClickDetailsButton(dialog);
    ASSERT_TRUE(pumpUntil([&] { return SendMessageW(list, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }, 3000))
        << "the details button switched the file list to report view";
    auto* files = dynamic_cast<TacListViewWnd*>(AdapterOfWindow(list));
    ASSERT_NE(files, nullptr);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(header && IsWindowVisible(header));
    EXPECT_EQ(files->HeaderWnd, header);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    pumpFor(200);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT column{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&column));
    const Image shot = captureWindow(header);
    EXPECT_EQ(shot.at(column.left, column.top), static_cast<COLORREF>(ctl::Rim[0])) << "COLHEADER's rim";
    EXPECT_EQ(shot.at(column.left + ctl::RimWidth + 1, column.bottom - ctl::RimWidth - 1),
              static_cast<COLORREF>(ctl::Header[0]));
    saveScreenshot(dialog, "skinned_save_dialog_details");

    HWND edit = FileNameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit)), nullptr);
    Type(edit, name);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(chosen, where + L"\\" + name);
}

// Both dialogs in the programs' own skin, for a person to look at.
TEST_F(FileDialogTest, BothDialogsShowTheProgramsSkin) {
  StartWindowSkinning();
  TsSkinManager manager(nullptr);
  UseSkin(manager, SkinsFolder(), "EfirNight");
  const struct {
    BOOL(WINAPI* Run)(OPENFILENAMEW*);
    const std::wstring& Filter;
    const char* Screenshot;
  } dialogs[] = {{GetSaveFileNameW, kRecordingFilter, "skinned_save_dialog"},
                 {GetOpenFileNameW, kLogoFilter, "skinned_open_dialog"}};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.Screenshot);
    RunFileDialog(d.Run, d.Filter, where, [&](HWND dialog) {
      ExpectEveryChildAdapted(dialog);
      pumpFor(200);
      saveScreenshot(dialog, d.Screenshot);
    });
  }
  manager.SetActive(false);
}

}  // namespace
}  // namespace efir::test
