/*
 * Implements the standard controls on the framework's control classes. Windowed ones name a system
 * class and style in CreateParams, copy their kept state into each new window in CreateWnd, and
 * turn the reflected notifications (CN_COMMAND, CN_HSCROLL, CN_VSCROLL) into Click, Change or the
 * named events in WndProc. Setters keep the value in a field and touch the window only when a
 * handle exists, so values set before creation survive it. TMemo and TComboBox keep their lists as
 * TStringList and post CM_SYNCITEMS to copy a changed list into the window later, with syncPosted_
 * keeping at most one post pending.
 */
#include "framework/controls/stdctrls.h"

#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace {

// Controls built on a system class do their own mouse capture; the framework's would end it
// before they see the button's release.
void UseSystemMouse(TControl* control, bool clicks) {
  // Both flags are cleared, and csClickEvents comes back only when asked for: TButton and
  // TCheckBox pass false, since their clicks arrive as BN_CLICKED in WndProc instead.
  TControlStyle style = control->ControlStyle() & ~static_cast<TControlStyle>(csCaptureMouse | csClickEvents);
  control->SetControlStyle(clicks ? style | csClickEvents : style);
}

// A list's text without the line end after its last line.
std::string JoinedLines(const TStringList& lines) {
  std::string text = lines.Text();
  // Cuts a single trailing "\r\n"; text shorter than two characters, or not ending so, comes back
  // unchanged.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  ++transparentWrites_;
  if (value == transparent_) return;
  transparent_ = value;
  // csOpaque is the inverse of Transparent, and Paint fills the background only for an opaque
  // label.
  SetControlStyle(value ? ControlStyle() & ~static_cast<TControlStyle>(csOpaque) : ControlStyle() | csOpaque);
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // Wrapping changes the measured height, so the bounds are measured again before the repaint.
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  AdjustBounds();
}

UINT TLabel::DrawFlags() const {
  UINT flags = DT_EXPANDTABS | DT_NOPREFIX;
  if (wordWrap_) flags |= DT_WORDBREAK;
  if (alignment_ == taCenter) flags |= DT_CENTER;
  if (alignment_ == taRightJustify) flags |= DT_RIGHT;
  return flags;
}

void TLabel::Paint() {
  RECT r = ClientRect();
  TCanvas& canvas = Canvas();
  // Only an opaque label fills its rectangle with the brush. The brush is then made clear so the
  // text goes on without a background box.
  if (!transparent_) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(r);
  }
  canvas.Brush().SetStyle(bsClear);
  DrawLabelText(r, DrawFlags());
}

void TLabel::DrawLabelText(RECT rect, UINT flags) {
  if (!Enabled()) Canvas().Font().SetColor(clGrayText);
  Canvas().TextRect(rect, text_, flags);
}

void TLabel::AdjustBounds() {
  if (!autoSize_) return;
  // Measures on a canvas bound to a screen DC carrying the label's font, since the label itself
  // has no window of its own to measure with.
  TCanvas measure;
  efir::gdi::WindowDC screen;
  efir::CanvasBinding bound(measure, screen);
  measure.Font().Assign(Font());
  // A wrapped label keeps its width and is measured for height within it. An unwrapped one starts
  // at width 0, and DT_CALCRECT widens r to fit the text.
  RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
  // An empty text is measured as one space, so the label keeps one line's height.
  measure.TextRect(r, text_.empty() ? std::string(" ") : text_, DrawFlags() | DT_CALCRECT);
  int width = wordWrap_ ? Width() : r.right;
  int left = Left();
  // The aligned edge stays put: a right-justified label 100 wide whose text measures 60 moves its
  // left by 40; a centred one moves it by 20.
  if (alignment_ == taRightJustify) left += Width() - width;
  if (alignment_ == taCenter) left += (Width() - width) / 2;
  SetBounds(left, Top(), width, r.bottom);
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::WndProc(TMessage& Message) {
  // The new font is measured before the base class handles the message.
  if (Message.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  UseSystemMouse(this, false);
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  // A window already made has its style switched in place; otherwise CreateParams picks up
  // default_.
  if (HandleAllocated())
    SendMessageW(Handle(), BM_SETSTYLE, value ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"BUTTON";
  Params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::Click() {
  // The form's ModalResult is set before the base Click runs, so an OnClick handler already sees
  // it set.
  if (modalResult_ != 0)
    if (TForm* form = GetParentForm()) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::WndProc(TMessage& Message) {
  // The parent reflects BN_CLICKED back as CN_COMMAND; it is handled here and not passed on.
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == BN_CLICKED) {
    Click();
    return;
  }
  TWinControl::WndProc(Message);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
  // Any change of the glyph rebuilds the window, so CreateParams decides BS_BITMAP again and
  // CreateWnd draws the face again.
  glyph_.OnChange = [this] {
    if (HandleAllocated()) RecreateWnd();
  };
}

void TBitBtn::SetLayout(TButtonLayout value) {
  if (value == layout_) return;
  layout_ = value;
  LayoutChanged();
}

void TBitBtn::SetMargin(int value) {
  if (value == margin_) return;
  margin_ = value;
  LayoutChanged();
}

void TBitBtn::SetSpacing(int value) {
  if (value == spacing_) return;
  spacing_ = value;
  LayoutChanged();
}

void TBitBtn::SetNumGlyphs(int value) {
  // Kept at 1 or more, so the width division in ShowSystemGlyph never divides by zero.
  value = std::max(value, 1);
  if (value == numGlyphs_) return;
  numGlyphs_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TBitBtn::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  Params.Style |= BS_MULTILINE;
  // BS_BITMAP only with a glyph and an empty caption; the system button then shows the face in
  // place of text.
  if (ShowsSystemGlyph()) Params.Style |= BS_BITMAP;
}

void TBitBtn::CreateWnd() {
  TButton::CreateWnd();
  if (ShowsSystemGlyph()) ShowSystemGlyph();
}

void TBitBtn::ShowSystemGlyph() {
  const TGraphic& glyph = *glyph_.Graphic();
  // The width of the first of NumGlyphs pictures: a strip 64 wide with NumGlyphs 4 gives 16, and
  // never less than 1.
  const int width = std::max(glyph.Width() / numGlyphs_, 1);
  // Drawn on a scratch bitmap: the system button selects the face into a DC of its own,
  // which a bitmap still held by a canvas would refuse.
  TBitmap scratch(width, glyph.Height(), pf24bit);
  TCanvas& canvas = scratch.Canvas();
  // The system greys a disabled picture by its non-white pixels: on white only the glyph
  // keeps its outline.
  canvas.Brush().SetColor(Enabled() ? Color() : clWhite);
  canvas.FillRect({0, 0, width, glyph.Height()});
  canvas.Draw(0, 0, glyph);
  face_.Assign(scratch);
  SendMessageW(Handle(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(face_.Handle()));
}

void TBitBtn::WndProc(TMessage& Message) {
  TButton::WndProc(Message);
  // After the base class handles an enable change, the face is drawn again on white or on the
  // button's colour. This happens only if the window still has BS_BITMAP, because the caption may
  // have changed since the window was made.
  if (Message.Msg == CM_ENABLEDCHANGED && HandleAllocated() && ShowsSystemGlyph() &&
      (GetWindowLongW(Handle(), GWL_STYLE) & BS_BITMAP))
    ShowSystemGlyph();
}

// ---------------------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
  UseSystemMouse(this, true);
}

void TEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"EDIT";
  // ReadOnly set before creation becomes a style; after creation SetReadOnly sends EM_SETREADONLY
  // instead.
  Params.Style |= ES_AUTOHSCROLL | (readOnly_ ? ES_READONLY : 0);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::SetReadOnly(bool value) {
  readOnly_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_SETREADONLY, value, 0);
}

void TEdit::SetMaxLength(int value) {
  maxLength_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(value), 0);
}

int TEdit::SelStart() {
  DWORD start = 0;
  // Only the start is asked for, through wParam; the end pointer stays null.
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

void TEdit::SetSelStart(int value) {
  // Start and end are equal, so the selection is empty and the caret sits at value; it is then
  // scrolled into view.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(value), value);
  SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

int TEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TEdit::SetSelLength(int value) {
  int start = SelStart();
  // Keeps the current start and sets the end at start + value.
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(start), start + value);
}

void TEdit::SelectAll() {
  // 0 to -1 selects the whole text.
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::WndProc(TMessage& Message) {
  // EN_CHANGE comes reflected as CN_COMMAND and goes to Change, which TMemo overrides to refresh
  // its list.
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == EN_CHANGE) {
    Change();
    return;
  }
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- TMemo

TMemo::TMemo(TComponent* AOwner) : TEdit(AOwner) {
  SetBounds(0, 0, 185, 89);
}

void TMemo::CreateParams(TCreateParams& Params) {
  TEdit::CreateParams(Params);
  // Without ES_AUTOHSCROLL a multi-line edit wraps its lines at the window's width.
  Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  // The window starts with the text of Lines, so lines added before creation show.
  Params.Caption = efir::text::fromAnsi(JoinedLines(lines_));
}

void TMemo::CreateWnd() {
  TEdit::CreateWnd();
  // A post aimed at the old window goes with it; the new window already got the lines through
  // CreateParams.
  syncPosted_ = false;
}

TStringList& TMemo::Lines() {
  // The list is reloaded from the window once per pending sync. Further calls before CM_SYNCITEMS
  // return the list as the caller edited it, so those edits are not overwritten.
  if (HandleAllocated() && !syncPosted_) {
    // What the window shows is what the user typed (a multi-line edit does not report text
    // set by others); the caller may change the list, which the window then shows.
    lines_.SetText(TEdit::GetText());
    syncPosted_ = true;
    PostMessageW(Handle(), CM_SYNCITEMS, 0, 0);
  }
  return lines_;
}

void TMemo::SyncLines() {
  // The flag is cleared first, so the next Lines() call reads the window again.
  syncPosted_ = false;
  if (!HandleAllocated()) return;
  std::string text = JoinedLines(lines_);
  // The window is written only when its text differs from the list.
  if (text != TEdit::GetText()) SetWindowTextW(Handle(), efir::text::fromAnsi(text).c_str());
}

std::string TMemo::GetText() {
  // While a sync is pending, the list holds newer text than the window.
  if (!HandleAllocated() || syncPosted_) return JoinedLines(lines_);
  return TEdit::GetText();
}

void TMemo::TextChanged() {
  // Text set through the framework reaches the list too.
  lines_.SetText(text_);
  TEdit::TextChanged();
}

void TMemo::Change() {
  // While a sync is pending the list holds edits the window lacks; reading the window would
  // overwrite them.
  if (!syncPosted_) lines_.SetText(TEdit::GetText());
  TEdit::Change();
}

void TMemo::WndProc(TMessage& Message) {
  if (Message.Msg == CM_SYNCITEMS) {
    // A post whose sync was already done by SyncLines, or by a new window, does nothing.
    if (syncPosted_) SyncLines();
    return;
  }
  TEdit::WndProc(Message);
}

// ---------------------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
  SetParentColor(true);
  UseSystemMouse(this, false);
}

void TCheckBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"BUTTON";
  // BS_3STATE is not an automatic style, so the box never changes its own check; Toggle picks the
  // next state and SetState shows it.
  Params.Style |= BS_3STATE;
}

namespace {

WPARAM CheckOf(TCheckBoxState state) {
  return state == cbChecked ? BST_CHECKED : state == cbGrayed ? BST_INDETERMINATE : BST_UNCHECKED;
}

}  // namespace

void TCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  // The kept state is put into each new window.
  SendMessageW(Handle(), BM_SETCHECK, CheckOf(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (value == state_) return;
  state_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, CheckOf(value), 0);
  // Click runs for changes made from code too, but only when the state really changed.
  Click();
}

void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked:
      SetState(allowGrayed_ ? cbGrayed : cbChecked);
      break;
    case cbChecked:
      SetState(cbUnchecked);
      break;
    case cbGrayed:
      SetState(cbChecked);
      break;
  }
}

void TCheckBox::WndProc(TMessage& Message) {
  if (Message.Msg == CN_COMMAND && HIWORD(Message.WParam) == BN_CLICKED) {
    // The user's click goes through Toggle and SetState, so OnClick follows from there.
    Toggle();
    return;
  }
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetColor(clWindow);
  UseSystemMouse(this, true);
}

void TComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"COMBOBOX";
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | (style_ == csDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  // The window's height includes the drop-down list: height 21 with DropDownCount 8 gives 21 +
  // 8*16 + 2 = 151.
  Params.Height = Height() + dropDownCount_ * 16 + 2;
}

// The field has the keys while the user types: its Tab, Enter and Esc reach the form as the
// box's own do, as a dialog gives them to the system's combo box.
void TComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // Only the editable style has a separate edit window; an hwndItem equal to the box itself is
  // ignored.
  if (style_ == csDropDown && GetComboBoxInfo(Handle(), &info) && info.hwndItem && info.hwndItem != Handle()) {
    field_ = info.hwndItem;
    // The box is passed as reference data so FieldProc can find it; DestroyWnd removes the
    // subclass.
    SetWindowSubclass(field_, FieldProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  FillWindow();
}

void TComboBox::DestroyWnd() {
  // The edit child may already be gone with the box, hence the IsWindow check.
  if (field_ && IsWindow(field_)) RemoveWindowSubclass(field_, FieldProc, 0);
  field_ = nullptr;
  TWinControl::DestroyWnd();
}

LRESULT CALLBACK TComboBox::FieldProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  if (msg == WM_KEYDOWN) {
    auto* box = reinterpret_cast<TComboBox*>(self);
    // A key the form takes as a dialog key is swallowed; any other key goes on to the edit.
    if (TForm* form = box->GetParentForm(); form && box->HandleDialogKey(*form, TMessage{msg, wParam, lParam, 0}, wnd))
      return 0;
  }
  return DefSubclassProc(wnd, msg, wParam, lParam);
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The framework keeps the closed height, and the window gets the list's height on top, as in
  // CreateParams.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, AWidth, AHeight + dropDownCount_ * 16 + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::SetStyle(TComboBoxStyle value) {
  if (value == style_) return;
  style_ = value;
  RecreateWnd();
}

TStringList& TComboBox::Items() {
  // Access to Items may change them, so a refill is posted whenever they are asked for.
  PostSync();
  return items_;
}

void TComboBox::PostSync() {
  if (HandleAllocated() && !syncPosted_) {
    syncPosted_ = true;
    PostMessageW(Handle(), CM_SYNCITEMS, 0, 0);
  }
}

void TComboBox::FillWindow() {
  // Cleared first: by the end of this method the window matches items_.
  syncPosted_ = false;
  HWND h = Handle();
  std::wstring text = efir::text::fromAnsi(text_);
  // Redrawing is held off while the list is rebuilt, and turned on again at the end.
  SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < items_.Count(); ++i)
    SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(efir::text::fromAnsi(items_[i]).c_str()));
  // An index past the new list becomes -1: with 3 items, index 5 is dropped.
  if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
  SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
  // With nothing chosen, an editable box gets back its kept text after the reset.
  if (itemIndex_ < 0 && style_ == csDropDown) SetWindowTextW(h, text.c_str());
  SendMessageW(h, WM_SETREDRAW, TRUE, 0);
}

void TComboBox::SaveWindowState() {
  // The choice is read before the window goes, so FillWindow selects it again in the next window.
  itemIndex_ = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  TWinControl::SaveWindowState();
}

int TComboBox::ItemIndex() {
  if (!HandleAllocated()) return itemIndex_;
  // A pending refill is done first, so the index comes from the window as it will be.
  if (syncPosted_) FillWindow();
  return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int value) {
  // Out-of-range values such as -2 or Count become -1; -1 leaves the kept text as it is.
  if (value < -1 || value >= items_.Count()) value = -1;
  itemIndex_ = value;
  if (value >= 0) text_ = items_[value];
  if (!HandleAllocated()) return;
  if (syncPosted_) FillWindow();
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

std::string TComboBox::GetText() { return announcing_ ? text_ : TWinControl::GetText(); }

void TComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SYNCITEMS:
      if (syncPosted_) {
        // The typed text and the choice are read from the window before the refill resets it.
        text_ = GetText();
        itemIndex_ = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
        FillWindow();
      }
      return;
    case CN_COMMAND:
      switch (HIWORD(Message.WParam)) {
        case CBN_SELCHANGE: {
          // The index and text are kept before the handlers run. announcing_ is set only for a
          // valid item, so GetText gives the item's text while the edit still shows the old one.
          int index = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
          itemIndex_ = index;
          if (index >= 0 && index < items_.Count()) text_ = items_[index];
          const bool wasAnnouncing = std::exchange(announcing_, index >= 0 && index < items_.Count());
          // Restore puts the old flag back on every way out of this block, including when a
          // handler throws.
          struct Restore {
            bool& flag;
            bool value;
            ~Restore() { flag = value; }
          } restore{announcing_, wasAnnouncing};
          Click();
          // OnChange runs only when there is no OnSelect.
          if (OnSelect) OnSelect(this);
          else if (OnChange) OnChange(this);
          return;
        }
        case CBN_EDITCHANGE:
          if (OnChange) OnChange(this);
          return;
      }
      break;
  }
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- range controls

TRangeControl::TRangeControl(TComponent* AOwner, int max) : TWinControl(AOwner), max_(max) {
  SetTabStop(true);
  UseSystemMouse(this, false);
}

void TRangeControl::SetParams(int position, int min, int max) {
  // Max is raised to min first, then the position is clamped: SetParams(150, 0, 100) keeps 100,
  // and SetParams(5, 10, 3) gives 10, 10, 10.
  max = std::max(min, max);
  position = std::clamp(position, min, max);
  // Nothing happens unless a value changes. Change runs only when the position moved, after the
  // window shows it.
  if (position == position_ && min == min_ && max == max_) return;
  bool moved = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  if (HandleAllocated()) UpdateWindow();
  if (moved) Change();
}

void TRangeControl::Change() {
  if (OnChange) OnChange(this);
}

TScrollBar::TScrollBar(TComponent* AOwner) : TRangeControl(AOwner, 100) {
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

void TScrollBar::SetKind(TScrollBarKind value) {
  if (value == kind_) return;
  kind_ = value;
  RecreateWnd();
}

void TScrollBar::SetPageSize(int value) {
  if (value == pageSize_) return;
  pageSize_ = value;
  if (HandleAllocated()) UpdateWindow();
}

void TScrollBar::CreateParams(TCreateParams& Params) {
  TRangeControl::CreateParams(Params);
  Params.SystemClass = L"SCROLLBAR";
  Params.Style |= kind_ == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
  TRangeControl::CreateWnd();
  UpdateWindow();
}

void TScrollBar::UpdateWindow() {
  SCROLLINFO info{sizeof(info), SIF_ALL, min_, max_, static_cast<UINT>(pageSize_), position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

void TScrollBar::Scrolled(WORD code) {
  // Each code gives a proposed position from the current one. OnScroll may change it through its
  // reference, then SetPosition clamps it and raises OnChange if it moved. Codes not listed report
  // scEndScroll and leave the position as it was.
  int position = position_;
  TScrollCode scrollCode = scEndScroll;
  switch (code) {
    case SB_LINEUP: scrollCode = scLineUp; position -= smallChange_; break;
    case SB_LINEDOWN: scrollCode = scLineDown; position += smallChange_; break;
    case SB_PAGEUP: scrollCode = scPageUp; position -= largeChange_; break;
    case SB_PAGEDOWN: scrollCode = scPageDown; position += largeChange_; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The drag position comes from the bar's track position, not from the message.
      SCROLLINFO info{sizeof(info), SIF_TRACKPOS};
      GetScrollInfo(Handle(), SB_CTL, &info);
      scrollCode = code == SB_THUMBTRACK ? scTrack : scPosition;
      position = info.nTrackPos;
      break;
    }
    case SB_TOP: scrollCode = scTop; position = min_; break;
    case SB_BOTTOM: scrollCode = scBottom; position = max_; break;
    default: break;
  }
  if (OnScroll) OnScroll(this, scrollCode, position);
  SetPosition(position);
}

void TScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    Scrolled(LOWORD(Message.WParam));
    return;
  }
  TRangeControl::WndProc(Message);
}

TTrackBar::TTrackBar(TComponent* AOwner) : TRangeControl(AOwner, 10) {
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  // Width and height swap, so a 150x45 horizontal bar becomes 45x150.
  SetBounds(Left(), Top(), Height(), Width());
  RecreateWnd();
}

void TTrackBar::SetTickStyle(TTickStyle value) {
  if (value == tickStyle_) return;
  tickStyle_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::SetTickMarks(TTickMark value) {
  if (value == tickMarks_) return;
  tickMarks_ = value;
  if (HandleAllocated()) RecreateWnd();
}

void TTrackBar::SetSelStart(int value) { SetSelection(value, selEnd_); }

void TTrackBar::SetSelEnd(int value) { SetSelection(selStart_, value); }

void TTrackBar::SetSelection(int start, int end) {
  if (start == selStart_ && end == selEnd_) return;
  const bool had = HasSelection();
  selStart_ = start;
  selEnd_ = end;
  if (!HandleAllocated()) return;
  // The system bar draws a selection band only with its style, and an empty one without it.
  if (had != HasSelection())
    RecreateWnd();
  else
    UpdateWindow();
}

void TTrackBar::SetThumbLength(int value) {
  if (value == thumbLength_) return;
  thumbLength_ = value;
  if (HandleAllocated()) ShowThumbLength();
}

// The system bar places its channel for a new thumb length only when it is next painted or
// sized: until then it reports the old channel, which a painter of the bar's own reads.
void TTrackBar::ShowThumbLength() {
  SendMessageW(Handle(), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(thumbLength_), 0);
  RECT client{};
  GetClientRect(Handle(), &client);
  // A WM_SIZE carrying the bar's own client size makes it lay out again without changing its size.
  SendMessageW(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

void TTrackBar::CreateParams(TCreateParams& Params) {
  TRangeControl::CreateParams(Params);
  Params.SystemClass = TRACKBAR_CLASSW;
  Params.Style |= TBS_FIXEDLENGTH | (orientation_ == trHorizontal ? TBS_HORZ : TBS_VERT);
  // The selection-range style is given only when a selection is set; SetSelection makes the window
  // again when this changes.
  if (HasSelection()) Params.Style |= TBS_ENABLESELRANGE;
  if (tickStyle_ == tsAuto) Params.Style |= TBS_AUTOTICKS;
  if (tickStyle_ == tsNone) Params.Style |= TBS_NOTICKS;
  if (tickMarks_ == tmTopLeft) Params.Style |= TBS_TOP;
  if (tickMarks_ == tmBoth) Params.Style |= TBS_BOTH;
}

void TTrackBar::CreateWnd() {
  TRangeControl::CreateWnd();
  // Thumb length first, then range, selection and position, into each new window.
  ShowThumbLength();
  UpdateWindow();
  // The system bar lays out its automatic ticks only when its range changes: a window made
  // again for 0..100, the range it starts with, would show the two end ticks alone.
  if (tickStyle_ == tsAuto) SendMessageW(Handle(), TBM_SETTICFREQ, 1, 0);
}

void TTrackBar::UpdateWindow() {
  // Range and selection are set without redrawing; the final TBM_SETPOS with TRUE redraws once.
  SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min_);
  SendMessageW(Handle(), TBM_SETRANGEMAX, FALSE, max_);
  SendMessageW(Handle(), TBM_SETSEL, FALSE, MAKELPARAM(selStart_, selEnd_));
  SendMessageW(Handle(), TBM_SETPOS, TRUE, position_);
}

void TTrackBar::WndProc(TMessage& Message) {
  if (Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) {
    // The position is read from the bar, and through SetParams it raises OnChange only if it
    // moved.
    SetPosition(static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)));
    return;
  }
  TRangeControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetControlStyle(ControlStyle() | csOpaque);
}

void TPanel::SetBevelOuter(TBevelCut value) {
  if (value == bevelOuter_) return;
  bevelOuter_ = value;
  Invalidate();
}

void TPanel::SetBevelInner(TBevelCut value) {
  if (value == bevelInner_) return;
  bevelInner_ = value;
  Invalidate();
}

void TPanel::Paint() {
  TCanvas& canvas = Canvas();
  RECT r = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(r);
  UINT edge = 0;
  if (bevelOuter_ == bvRaised) edge |= BDR_RAISEDOUTER;
  if (bevelOuter_ == bvLowered) edge |= BDR_SUNKENOUTER;
  if (bevelInner_ == bvRaised) edge |= BDR_RAISEDINNER;
  if (bevelInner_ == bvLowered) edge |= BDR_SUNKENINNER;
  // BF_ADJUST shrinks r to inside the drawn edge, so the caption is centred in what remains. With
  // no raised or lowered bevel, no edge is drawn.
  if (edge) DrawEdge(canvas.Handle(), &r, edge, BF_RECT | BF_ADJUST);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect(r, text_, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}
