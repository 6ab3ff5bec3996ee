/*
 * Paints the closed combo box from an off-screen image, built from the skin section, a drop-down
 * button with its arrow, and the current text. The system box's edit and list windows are
 * subclassed through ChildProc. That hook paints the edit from the same image, follows focus and
 * the mouse across all three windows, and makes a read-only box drop input. HookChildren must run
 * after TComboBox::CreateWnd has made the children, and the hooks and any list adapter are given
 * up in DestroyWnd and in the destructor. A long list is handed to the adapter the process-wide
 * factory makes, on the list's first colour message.
 */
#include "skin/engine/controls/s_combo_box.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "framework/controls/application.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/textures.h"

namespace {

// One id for SetWindowSubclass and RemoveWindowSubclass, so that removing takes off this box's
// hook and no other.
constexpr UINT_PTR kChildHookId = 0x5C0B;
// The frame round the edit that the skin keeps painting while the system draws the edit.
constexpr int kFrameWidth = 3;
// The arrow's height when the skin has no arrow picture.
constexpr int kDefaultArrowHeight = 16;

// A function-local static, built on first use; SetComboListAdapterFactory overwrites it, and an
// empty function means no adapter is ever made.
TsComboListAdapterFactory& ListAdapterFactory() {
  static TsComboListAdapterFactory factory;
  return factory;
}

// Keys that would change a read-only box: space, Page, End, Home, the arrows, the 9 key and
// the letters, and F4, which opens the list.
bool ChangingKey(WPARAM key) {
  // As virtual-key codes, VK_SPACE through VK_DOWN are space, Page Up, Page Down, End, Home and
  // the four arrows, and 'A'..'Z' are the letter keys. Tab, Enter and Escape pass.
  return (key >= VK_SPACE && key <= VK_DOWN) || key == '9' || (key >= 'A' && key <= 'Z') || key == VK_F4;
}

// DrawText horizontal flags; taLeftJustify and any other value give DT_LEFT.
UINT AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify:
      return DT_RIGHT;
    case taCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

}  // namespace

// Counts only for lists that get no adapter yet: a box already holding one keeps it.
void SetComboListAdapterFactory(TsComboListAdapterFactory factory) { ListAdapterFactory() = std::move(factory); }

TsComboBox::TsComboBox(TComponent* AOwner)
    : TsSkinnedControl(AOwner, ckEdit), BoundLabel(std::make_unique<TsBoundLabel>(*SkinData)) {
  // 16 is also the item count above which an open list is handed to the adapter.
  SkinData->SetSkinSection("COMBOBOX");
  SkinData->ApplySkinColors();
  SetDropDownCount(16);
}

TsComboBox::~TsComboBox() {
  // The children outlive this object by a moment: they must not call back into it.
  UnhookChildren();
  ReleaseListAdapter();
}

void TsComboBox::SetAlignment(TAlignment value) {
  // Setting the same value repaints nothing.
  if (value == alignment_) return;
  alignment_ = value;
  SkinData->InvalidateOwner();
}

void TsComboBox::CreateWnd() {
  TComboBox::CreateWnd();
  // The edit and list exist only once the system window is made, so hooking must follow the base
  // call.
  HookChildren();
  if (Skinned()) TakeSectionColours();
}

void TsComboBox::DestroyWnd() {
  // The hooks come off while edit_ and list_ still name the live children, before the base
  // destroys the window.
  UnhookChildren();
  ReleaseListAdapter();
  TComboBox::DestroyWnd();
}

void TsComboBox::HookChildren() {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // On failure edit_ and list_ are left as they were. When the system names the box itself as its
  // item window, there is no separate edit: edit_ stays null and only the list is hooked.
  if (!GetComboBoxInfo(Handle(), &info)) return;
  edit_ = info.hwndItem != Handle() ? info.hwndItem : nullptr;
  list_ = info.hwndList;
  for (HWND child : {edit_, list_})
    if (child) SetWindowSubclass(child, ChildProc, kChildHookId, reinterpret_cast<DWORD_PTR>(this));
}

void TsComboBox::UnhookChildren() {
  for (HWND child : {edit_, list_})
    if (child && IsWindow(child)) RemoveWindowSubclass(child, ChildProc, kChildHookId);
  edit_ = list_ = nullptr;
}

void TsComboBox::ReleaseListAdapter() {
  if (!listAdapter_) return;
  listAdapter_.reset();
  // The adapter gave the list a sizing frame; the system list has a plain border.
  if (list_ && IsWindow(list_)) {
    const LONG_PTR style = GetWindowLongPtrW(list_, GWL_STYLE);
    // Takes off WS_THICKFRAME and puts WS_BORDER back, keeping every other style bit.
    SetWindowLongPtrW(list_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_THICKFRAME)) | WS_BORDER);
  }
}

bool TsComboBox::FocusInside() {
  if (!HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus && (focus == Handle() || focus == edit_ || focus == list_);
}

bool TsComboBox::EditShowsItself() {
  // Only a csDropDown box with a separate edit, focused, enabled and not read-only leaves the edit
  // to the system; in every other case the edit is painted from the image.
  return edit_ && Style() == csDropDown && SkinData->HasFocus && Enabled() && !readOnly_;
}

RECT TsComboBox::ButtonRect() {
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  // With a scroll-bar width of 17 on a box 160 by 21: left = 160 - 17 - 3 = 140, giving {140, 2,
  // 157, 19}.
  const int left = Width() - width - 3;
  return {left, 2, left + width, Height() - 2};
}

// An open list wins over hot, so the button stays pressed while the list is shown.
int TsComboBox::ButtonState() { return listShown_ ? 2 : SkinData->HotState() ? 1 : 0; }

void TsComboBox::PaintButton(TBitmap* cache) {
  TsSkinManager* manager = SkinData->SkinManager();
  const TsFixedIndexes& fixed = manager->FixedIndexes;
  const RECT button = ButtonRect();
  // A box too small for a button paints neither button nor arrow.
  if (button.right <= button.left || button.bottom <= button.top) return;
  const int state = ButtonState();
  CacheSourceInfo self;
  MakeCacheSourceInfo(cache, 0, 0, self);
  if (SectionIndexValid(manager, fixed.IdxComboBtn))
    RenderSectionItem(fixed.IdxComboBtn, "COMBOBTN", self, true, state, button, {0, 0}, cache, manager,
                      fixed.TexComboBtn, fixed.HotTexComboBtn);
  // The button section and the arrow mask are checked apart, so an arrow is drawn even when the
  // skin has no valid button section.
  if (!MaskIndexValid(manager, fixed.GlyphComboBox)) return;
  const TsMaskData& arrow = manager->Masks[static_cast<size_t>(fixed.GlyphComboBox)];
  const int arrowHeight = MaskStateHeight(arrow) > 0 ? MaskStateHeight(arrow) : kDefaultArrowHeight;
  // Centred across the button and down the whole box: button 140..157 with a 9-wide mask gives x =
  // 144; a height of 21 and a 16-high arrow give y = 2.
  const POINT at{button.left + (button.right - button.left - MaskStateWidth(arrow)) / 2, (Height() - arrowHeight) / 2};
  PaintMaskFrame(cache, at, state, 1, arrow, self);
}

void TsComboBox::PaintText(TBitmap* cache) {
  const std::string text = Text();
  const RECT button = ButtonRect();
  // From a 3-pixel inset to one pixel left of the button; a drop-down box loses a pixel at the
  // bottom, other styles move one pixel right.
  RECT r{3, 3, button.left - 1, Height() - 3};
  if (Style() == csDropDown) --r.bottom;
  else OffsetRect(&r, 1, 0);
  if (r.right <= r.left || r.bottom <= r.top) return;
  TCanvas& canvas = cache->Canvas();
  canvas.Font().Assign(Font());
  // A focused list box shows its choice selected, as the system's does.
  const bool selected = Style() == csDropDownList && SkinData->HasFocus && Enabled() && !listShown_;
  HDC dc = canvas.Handle();
  if (selected) {
    FillRectSolid(dc, r, clHighlight);
    SetTextColor(dc, ColorToRGB(clHighlightText));
  } else {
    SetTextColor(dc, ColorToRGB(Font().Color()));
  }
  SetBkMode(dc, TRANSPARENT);
  // With empty text, a selected box still shows the highlight and the focus rectangle.
  if (!text.empty())
    DrawTextOnDC(dc, text, r, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | AlignmentFlags(alignment_));
  if (selected) DrawFocusRect(dc, &r);
}

void TsComboBox::PrepareCache() {
  CacheSourceInfo behind;
  TBitmap* cache = BeginCache(behind);
  // Order matters: the section over the parent's background, then the button, then the text on
  // top.
  RenderControlItem(*SkinData, behind, true, CurrentState(), {0, 0, Width(), Height()}, {0, 0}, cache, false);
  PaintButton(cache);
  PaintText(cache);
  FinishCache();
}

void TsComboBox::PaintToDC(HDC given) {
  PAINTSTRUCT ps{};
  HDC dc = given ? given : BeginPaint(Handle(), &ps);
  // While the parent is still updating, nothing is painted and the box is marked as waiting. A
  // paint this method began is still ended, so the region is validated.
  if (SkinData->IsUpdating()) {
    SkinData->SetUpdating(true);
  } else {
    PrepareCache();
    RestoreCorners(*SkinData, CurrentState());
    HDC image = SkinData->CacheBitmap->Canvas().Handle();
    if (EditShowsItself()) {
      // The system draws the edit inside the skin's frame and button.
      CopyBorderFrame(dc, 0, 0, Width(), Height(), image, 0, 0, kFrameWidth);
      const RECT b = ButtonRect();
      BitBlt(dc, b.left, b.top, b.right - b.left, b.bottom - b.top, image, b.left, b.top, SRCCOPY);
    } else {
      BitBlt(dc, 0, 0, Width(), Height(), image, 0, 0, SRCCOPY);
    }
  }
  if (!given) EndPaint(Handle(), &ps);
}

void TsComboBox::PaintEditFromCache(HWND edit) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(edit, &ps);
  // While a skin change animates, the edit keeps the old picture with the rest of the box.
  if (!SkinData->IsUpdating() && !SkinChangeAnimating) {
    // The image is rebuilt when the background changed, when there is none, or when its width no
    // longer matches the box after a resize.
    if (SkinData->BackgroundChanged || !SkinData->CacheBitmap || SkinData->CacheBitmap->Width() != Width())
      PrepareCache();
    RECT r;
    GetWindowRect(edit, &r);
    // The edit's rectangle in box coordinates is where the part under the edit starts in the
    // image.
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, SkinData->CacheBitmap->Canvas().Handle(), r.left, r.top,
           SRCCOPY);
  }
  EndPaint(edit, &ps);
}

void TsComboBox::LookChanged() {
  Changed();
  // The edit is a window of its own over the image.
  if (edit_) InvalidateRect(edit_, nullptr, FALSE);
}

void TsComboBox::TakeSectionColours() {
  const TsGeneralData* section = SkinData->Section();
  if (!section) return;
  // A colour or font the program set itself is left alone.
  if (!SkinData->CustomColor()) SetColor(section->Color);
  if (!SkinData->CustomFont()) Font().SetColor(section->FontColor[0]);
}

void TsComboBox::FocusMoved(HWND newFocus) {
  const bool inside = newFocus && HandleAllocated() && (newFocus == Handle() || newFocus == edit_ || newFocus == list_);
  // Focus moving between the box, its edit and its list changes nothing and repaints nothing.
  // Losing the focus also clears the hover.
  if (inside == SkinData->HasFocus) return;
  SkinData->HasFocus = inside;
  if (!inside) SkinData->MouseOver = false;
  if (!Skinned()) return;
  LookChanged();
}

void TsComboBox::MouseEntered(bool entering) {
  // A disabled box ignores hover, and an enter while already over the box changes nothing.
  if (!Enabled()) return;
  if (entering && SkinData->MouseOver) return;
  if (!entering) {
    // Into the edit, or back from it: still over the box.
    POINT cursor;
    RECT box;
    GetCursorPos(&cursor);
    GetWindowRect(Handle(), &box);
    if (PtInRect(&box, cursor)) return;
  }
  SkinData->MouseOver = entering;
  LookChanged();
  // The glow is shown on entering and the box's own glow is released on leaving.
  if (entering) SkinData->UpdateGlow(false, nullptr);
  else SkinData->ReleaseOwnGlow();
}

bool TsComboBox::ReadOnlyDrops(const TMessage& Message) {
  // A dropped message reaches neither the base procedure nor the bound label.
  if (!readOnly_) return false;
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case CN_BASE + WM_KEYDOWN:
    case CN_BASE + WM_SYSKEYDOWN:
    case CN_BASE + WM_SYSCHAR:
      return ChangingKey(Message.WParam);
    case WM_CHAR:
    case CN_BASE + WM_CHAR:
    // The wheel walks through the items of a focused box.
    case WM_MOUSEWHEEL:
      return true;
    case CN_COMMAND:
      // Only the drop-down notification is dropped; other commands pass.
      return HIWORD(Message.WParam) == CBN_DROPDOWN;
    // The edit's news of a changed text: the box would take it and tell the program.
    case WM_COMMAND:
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Only the focus: the list stays closed.
      if (CanFocus() && !FocusInside()) SetFocus();
      if (Message.Msg == WM_LBUTTONDBLCLK) DblClick();
      return true;
    default:
      return false;
  }
}

void TsComboBox::WndProc(TMessage& Message) {
  if (ReadOnlyDrops(Message)) return;
  TsSkinnedControl::WndProc(Message);
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // After the base handling GetFocus gives the window now focused; for WM_KILLFOCUS, WParam is
      // the window that gets the focus.
      FocusMoved(GetFocus());
      break;
    case WM_KILLFOCUS:
      FocusMoved(reinterpret_cast<HWND>(Message.WParam));
      break;
    case CB_SETCURSEL:
    case WM_SETTEXT:
    case CM_TEXTCHANGED:
    case CM_SYNCITEMS:
      if (Skinned()) LookChanged();
      break;
  }
  // Runs for every message that was not dropped.
  BoundLabel->FollowControl(Message, (DisabledKind() & dkBlended) != 0);
}

bool TsComboBox::SkinCommand(TMessage& Message) {
  const WORD subCommand = SkinSubCommand(Message.WParam);
  // Passed to the adapter only when the new skin comes from the box's own manager; the base
  // handles the command in both cases.
  if (subCommand == SKC_NEWSKIN && listAdapter_ &&
      Message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager()))
    listAdapter_->SkinCommand(Message);
  // The popup border routine asks whether the open list is this box's.
  if (subCommand == SKC_SETBORDERDRAWN) {
    Message.Result = HandleAllocated() && SendMessageW(Handle(), CB_GETDROPPEDSTATE, 0, 0) ? 1 : 0;
    return true;
  }
  return TsSkinnedControl::SkinCommand(Message);
}

void TsComboBox::SkinChanged(WORD subCommand) {
  // The adapter goes first and the colours are reset, unless custom, before the window is made
  // again. Any other change takes the section's colours again and repaints the edit.
  if (subCommand == SKC_REMOVESKIN) {
    ReleaseListAdapter();
    listShown_ = false;
    if (!SkinData->CustomColor()) SetColor(clWindow);
    if (!SkinData->CustomFont()) Font().SetColor(clWindowText);
    // The system box, its edit and its list.
    RecreateWithoutSkin();
    return;
  }
  TakeSectionColours();
  if (edit_) InvalidateRect(edit_, nullptr, FALSE);
}

bool TsComboBox::SkinnedMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (PaintHeldForAnimation(reinterpret_cast<HDC>(Message.WParam))) {
        // A held paint with no DC still validates the window, or the system would keep sending
        // WM_PAINT.
        if (!Message.WParam) ValidateRect(Handle(), nullptr);
        return true;
      }
      PaintToDC(reinterpret_cast<HDC>(Message.WParam));
      return true;
    case WM_PRINT:
    case WM_PRINTCLIENT:
      if (PaintHeldForAnimation(reinterpret_cast<HDC>(Message.WParam))) return true;
      // Cleared first so that a print renders now instead of waiting for the parent.
      SkinData->SetUpdating(false);
      PaintToDC(reinterpret_cast<HDC>(Message.WParam));
      return true;
    case WM_ERASEBKGND:
      // Nothing is erased, because the image covers the whole box; the non-client frame is part of
      // the image too.
      Message.Result = 1;
      return true;
    case WM_NCPAINT:
      return true;
    case WM_SETFONT:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The base applies the font, colour or state first, so the rebuilt image shows it.
      TComboBox::WndProc(Message);
      LookChanged();
      return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // The edit and the open list in the section's colours.
      const HWND child = reinterpret_cast<HWND>(Message.LParam);
      // Made once, on the first list colour message, when a factory is set and the items outnumber
      // DropDownCount. With the count of 16, 20 items get an adapter and 12 do not.
      if (Message.Msg == WM_CTLCOLORLISTBOX && child && !listAdapter_ && ListAdapterFactory() &&
          SendMessageW(Handle(), CB_GETCOUNT, 0, 0) > DropDownCount())
        listAdapter_ = ListAdapterFactory()({child, SkinData->SkinManager(), "EDIT", false});
      Message.Result = Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
      return true;
    }
    case CN_COMMAND:
      switch (HIWORD(Message.WParam)) {
        case CBN_DROPDOWN:
          listShown_ = true;
          LookChanged();
          break;
        case CBN_CLOSEUP:
          listShown_ = false;
          LookChanged();
          break;
      }
      // False lets the common procedure handle the notification as well.
      return false;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Hover changes are ignored while the list is open.
      if (!listShown_) MouseEntered(Message.Msg == CM_MOUSEENTER);
      return false;
    default:
      return TsSkinnedControl::SkinnedMessage(Message);
  }
}

LRESULT CALLBACK TsComboBox::ChildProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  LRESULT result = 0;
  // self is the box pointer given to SetWindowSubclass in HookChildren.
  efir::Guarded([&] { result = reinterpret_cast<TsComboBox*>(self)->ChildMessage(wnd, msg, wParam, lParam); });
  return result;
}

LRESULT TsComboBox::ChildMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A read-only box swallows keys, clipboard edits, undo and the wheel in both children, returning
  // 0 without the system seeing them.
  if (readOnly_) {
    switch (msg) {
      case WM_KEYDOWN:
      case WM_KEYUP:
      case WM_CHAR:
      case WM_SYSKEYUP:
      case WM_CUT:
      case WM_PASTE:
      case WM_CLEAR:
      case WM_UNDO:
      case WM_MOUSEWHEEL:
        return 0;
    }
  }
  // The edit shows the part of the image under it whenever the system is not drawing it.
  if (wnd == edit_ && Skinned() && !EditShowsItself()) {
    switch (msg) {
      case WM_PAINT:
        PaintEditFromCache(wnd);
        return 0;
      case WM_ERASEBKGND:
      case WM_NCPAINT:
        return 1;
    }
  }
  // The system handles the message first; focus and hover follow afterwards.
  const LRESULT result = DefSubclassProc(wnd, msg, wParam, lParam);
  switch (msg) {
    case WM_SETFOCUS:
      FocusMoved(wnd);
      break;
    case WM_KILLFOCUS:
      FocusMoved(reinterpret_cast<HWND>(wParam));
      break;
    case WM_MOUSEMOVE:
      if (wnd == edit_ && Skinned()) {
        // Also when the box is hot already (entered by its frame): leaving by the edit must
        // still be heard.
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, wnd, 0};
        TrackMouseEvent(&track);
        if (!SkinData->MouseOver) MouseEntered(true);
      }
      break;
    case WM_MOUSELEAVE:
      // Leaving the edit while the list is open is ignored; MouseEntered further ignores a leave
      // that stays inside the box.
      if (wnd == edit_ && Skinned() && !listShown_) MouseEntered(false);
      break;
  }
  return result;
}
