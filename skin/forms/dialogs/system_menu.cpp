/*
 * Builds the popup that stands in for a skinned form's window menu, and keeps it up to date.
 * MakeItems reads the form's own system menu through GetSystemMenu. It copies the captions of
 * Restore, Move, Size, Minimize and Maximize (with English fallbacks when a command is missing),
 * then the program's own items, then Close. Each click sends or posts WM_SYSCOMMAND to the form.
 * UpdateItems then shows and enables the standard items from the border style, form style, border
 * icons and the state read by WindowStateNow. AddSkinItems can put a skin submenu first, whose
 * clicks set the manager's skin name.
 */
#include "skin/forms/dialogs/system_menu.h"

#include <algorithm>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/core/string_list.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// A skin item's caption may carry a marker after which the name is not part of it.
constexpr char kInternalMarker[] = "(internal)";
// Items 20, 40, 60 and so on start a new column, so 45 skins give columns of 20, 20 and 5.
constexpr int kSkinsPerColumn = 20;

// The form takes its new state only at the WM_SIZE that ends a change, after the system has
// painted the frame for it: a shown window's own state is read, so that the caption buttons
// painted during a minimize, maximize or restore are those of the state the window comes to.
TWindowState WindowStateNow(TForm& form) {
  // Without a handle, or while hidden, the form's stored state is the only answer.
  if (!form.HandleAllocated() || !IsWindowVisible(form.Handle())) return form.WindowState();
  HWND wnd = form.Handle();
  return IsIconic(wnd) ? wsMinimized : IsZoomed(wnd) ? wsMaximized : wsNormal;
}

}  // namespace

TMenuItem* NewSystemMenuItem(TComponent* owner, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  return item;
}

SystemMenuText ReadSystemMenuText(HMENU menu, UINT item, UINT byFlag) {
  SystemMenuText text;
  wchar_t buffer[256] = {};
  // Missing menus, missing items and separators all give Found false with empty strings; text past
  // 255 characters is cut.
  if (!menu || GetMenuStringW(menu, item, buffer, 256, byFlag) <= 0) return text;
  const std::string whole = efir::text::toAnsi(buffer);
  const size_t tab = whole.find('\t');
  // With no tab, substr(0, npos) keeps the whole text. For example, "&Close\tAlt+F4" gives Caption
  // "&Close" and ShortCut "Alt+F4".
  text.Caption = whole.substr(0, tab);
  if (tab != std::string::npos) text.ShortCut = whole.substr(tab + 1);
  text.Found = true;
  return text;
}

// Items are made at once, so a form without a handle yet gets an empty menu until
// UpdateItems(true) rebuilds it.
TsSystemMenu::TsSystemMenu(TComponent* owner, TForm* form) : TsCustomSysMenu(owner), Form(form) { MakeItems(); }

void TsSystemMenu::Send(WPARAM command) const {
  // SendMessageW returns only after the form has handled the command, so an UpdateItems that
  // follows sees the new window state.
  if (Form && Form->HandleAllocated()) SendMessageW(Form->Handle(), WM_SYSCOMMAND, command, 0);
}

// The tag keeps the command. `updateAfter` is set for the items that change the window state
// (Restore, Minimize, Maximize), so the menu is refreshed after they run; Move and Size leave it
// as it is.
TMenuItem* TsSystemMenu::AddCommandItem(HMENU windowMenu, UINT command, const char* fallback, const char* name,
                                        bool updateAfter) {
  const SystemMenuText text = ReadSystemMenuText(windowMenu, command, MF_BYCOMMAND);
  TMenuItem* item = NewSystemMenuItem(this, text.Found ? text.Caption : fallback);
  item->OnClick = [this, command, updateAfter](TObject*) {
    Send(command);
    if (updateAfter) UpdateItems(false);
  };
  item->SetName(name);
  item->SetTag(static_cast<intptr_t>(command));
  Items()->Add(item);
  return item;
}

void TsSystemMenu::AddSeparator() { Items()->Add(NewSystemMenuItem(this, "-")); }

void TsSystemMenu::MakeItems() {
  Items()->Clear();
  // Clearing the pointers together with the items means UpdateItems never reaches an item from an
  // earlier build.
  acIR = acIM = acIS = acIN = acIX = acIC = nullptr;
  ExtraItemCount = 0;
  HMENU windowMenu = Form && Form->HandleAllocated() ? GetSystemMenu(Form->Handle(), FALSE) : nullptr;
  // With no handle or no window menu the menu stays empty and all six pointers stay null, which
  // UpdateItems skips.
  if (!windowMenu) return;
  acIR = AddCommandItem(windowMenu, SC_RESTORE, "Restore", "acIR", true);
  acIM = AddCommandItem(windowMenu, SC_MOVE, "Move", "acIM", false);
  acIS = AddCommandItem(windowMenu, SC_SIZE, "Size", "acIS", false);
  acIN = AddCommandItem(windowMenu, SC_MINIMIZE, "Minimize", "acIN", true);
  // The main form stands for the program: the program goes down as one.
  acIN->OnClick = [this](TObject*) {
    if (Form && Form == Application.MainForm()) Application.Minimize();
    else Send(SC_MINIMIZE);
    UpdateItems(false);
  };
  acIX = AddCommandItem(windowMenu, SC_MAXIMIZE, "Maximize", "acIX", true);
  AddSeparator();
  // The program's own items: every identifier below the system's commands, a submenu (-1)
  // included.
  for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
    const auto id = static_cast<int>(GetMenuItemID(windowMenu, i));
    const SystemMenuText text = ReadSystemMenuText(windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
    // SC_SIZE is the lowest standard system command, so ids at or above it were already copied.
    // Separators have no text and are skipped.
    if (id >= static_cast<int>(SC_SIZE) || text.Caption.empty()) continue;
    TMenuItem* item = NewSystemMenuItem(this, text.Caption);
    item->SetTag(id);
    if (!text.ShortCut.empty()) item->SetShortCut(TextToShortCut(text.ShortCut));
    // The item's tag carries the command. Posting lets the form handle it after the popup has
    // closed.
    item->OnClick = [this](TObject* sender) {
      auto* clicked = static_cast<TMenuItem*>(sender);
      if (Form && Form->HandleAllocated())
        PostMessageW(Form->Handle(), WM_SYSCOMMAND, static_cast<WPARAM>(clicked->Tag()), 0);
    };
    Items()->Add(item);
    ++ExtraItemCount;
  }
  // The separator before Close appears only when items were copied, so two separators never stand
  // together.
  if (ExtraItemCount > 0) AddSeparator();
  const SystemMenuText close = ReadSystemMenuText(windowMenu, SC_CLOSE, MF_BYCOMMAND);
  acIC = NewSystemMenuItem(this, close.Found ? close.Caption : "Close");
  // Only Close takes its shortcut from the window menu; the items made by AddCommandItem carry
  // none.
  if (!close.ShortCut.empty()) acIC->SetShortCut(TextToShortCut(close.ShortCut));
  acIC->OnClick = [this](TObject*) { Send(SC_CLOSE); };
  acIC->SetName("acIC");
  acIC->SetTag(SC_CLOSE);
  Items()->Add(acIC);
}

TsSkinManager* TsSystemMenu::Manager() const { return SkinManager ? SkinManager : TsSkinManager::DefaultManager(); }

void TsSystemMenu::AddSkinItems() {
  TsSkinManager* manager = Manager();
  if (!manager) return;
  TStringList names;
  std::string first;
  manager->ListSkinNames(names, 2, first);
  // Without any skin names the menu is left unchanged.
  if (names.Count() == 0) return;
  TMenuItem* skins = NewSystemMenuItem(this, "Available skins");
  skins->SetName("SkinSelectItem");
  // The submenu and its separator go in front of every window item.
  Items()->Insert(0, skins);
  Items()->Insert(1, NewSystemMenuItem(this, "-"));
  for (int i = 0; i < names.Count(); ++i) {
    TMenuItem* item = NewSystemMenuItem(this, names[i]);
    item->SetName("SkinSelectItem" + std::to_string(i));
    item->SetRadioItem(true);
    item->SetChecked(names[i] == manager->SkinName());
    if (i > 0 && i % kSkinsPerColumn == 0) item->SetBreak(mbBreak);
    item->OnClick = [this](TObject* sender) { SkinItemClick(static_cast<TMenuItem*>(sender)); };
    skins->Add(item);
  }
}

void TsSystemMenu::SkinItemClick(TMenuItem* item) {
  TsSkinManager* manager = Manager();
  if (!manager) return;
  std::string name = item->Caption();
  // Accelerator marks are dropped first. sizeof counts the terminator, hence the -1, so the marker
  // itself stays: "A (internal) x" becomes "A (internal)".
  name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
  const size_t marker = name.find(kInternalMarker);
  if (marker != std::string::npos) name.resize(marker + sizeof kInternalMarker - 1);
  manager->SetSkinName(name);
}

void TsSystemMenu::UpdateItems(bool rebuild) {
  if (rebuild) MakeItems();
  if (!Form) return;
  const TFormBorderStyle border = Form->BorderStyle();
  const bool mdiChild = Form->FormStyle() == fsMDIChild;
  const bool framed = border == bsSingle || border == bsSizeable;
  if (acIR) {
    // Restore shows only where Close does and the form is an MDI child or has a single or sizeable
    // border.
    acIR->SetVisible(VisibleClose() && (mdiChild || framed));
    acIR->SetEnabled(EnabledRestore());
  }
  if (acIM) acIM->SetEnabled(WindowStateNow(*Form) != wsMaximized);
  if (acIS) {
    acIS->SetVisible(mdiChild || (border != bsNone && border != bsDialog && border != bsToolWindow));
    // Size is disabled for a fixed single border and while the form is minimized.
    acIS->SetEnabled(border != bsSingle && !(Form->HandleAllocated() && IsIconic(Form->Handle())));
  }
  if (acIN) {
    acIN->SetVisible(VisibleMin());
    acIN->SetEnabled(EnabledMin());
  }
  if (acIX) {
    acIX->SetVisible(VisibleMax());
    acIX->SetEnabled(EnabledMax());
  }
  if (acIC) acIC->SetVisible(VisibleClose());
}

// Clearing SysMenuStyleRemoved also hides Restore, Minimize and Maximize, since their tests start
// from this one.
bool TsSystemMenu::VisibleClose() { return SysMenuStyleRemoved; }

bool TsSystemMenu::VisibleMax() {
  const TFormBorderStyle border = Form->BorderStyle();
  // A minimized form or an MDI child shows the button whatever its border icons say.
  return VisibleClose() && ((Form->HandleAllocated() && IsIconic(Form->Handle())) || Form->FormStyle() == fsMDIChild ||
                            ((border == bsSingle || border == bsSizeable) && (Form->BorderIcons() & biMaximize)));
}

bool TsSystemMenu::VisibleMin() {
  const TFormBorderStyle border = Form->BorderStyle();
  return VisibleClose() && ((Form->HandleAllocated() && IsIconic(Form->Handle())) || Form->FormStyle() == fsMDIChild ||
                            ((border == bsSingle || border == bsSizeable) && (Form->BorderIcons() & biMinimize)));
}

bool TsSystemMenu::EnabledMax() {
  const bool icon = Form->BorderIcons() & biMaximize;
  // An MDI child follows its border icon even while maximized.
  if (Form->FormStyle() == fsMDIChild) return icon;
  const TFormBorderStyle border = Form->BorderStyle();
  if (WindowStateNow(*Form) == wsMaximized || (border != bsSingle && border != bsSizeable)) return false;
  return icon;
}

bool TsSystemMenu::EnabledMin() { return (Form->BorderIcons() & biMinimize) && WindowStateNow(*Form) != wsMinimized; }

bool TsSystemMenu::EnabledRestore() {
  const TWindowState state = WindowStateNow(*Form);
  // Minimized always enables Restore. Maximized enables it only with biMaximize, so a maximized
  // form without that icon gets a disabled Restore.
  return ((Form->BorderIcons() & biMaximize) && state != wsNormal) || state == wsMinimized;
}
