/*
 * Keeps a numeric edit's text a number and lets a spin editor step its value. CleanNumber is the
 * shared filter: Value reads the text through it, Paste cleans clipboard text with it, and
 * AcceptsChar applies the same character rules key by key. FormatValue builds the shown text from
 * a number (NullText for 0, precision, TextBefore and TextAfter), and ShowValue writes it unless
 * Configuring() holds. The setters, BeforeApply, window creation and focus loss rewrite the text
 * from Value(). TNxSpinEdit adds a spin pair at the right and an execute button at the left, steps
 * the value in Spin, and reserves their room through AdjustMargins and PlaceButtons.
 */
#include "grid/columns/number_editors.h"

#include <algorithm>

#include "framework/core/text_encoding.h"
#include "grid/basics/grid_text.h"

namespace {

bool IsSign(wchar_t c) { return c == L'+' || c == L'-'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsNumberChar(wchar_t c) {
  // Code 8 passes along with the digits, the signs and the locale's decimal separator; every other
  // character counts as no part of a number.
  return c == 8 || IsSign(c) || IsDigit(c) || c == grid::DecimalSeparator();
}

// Both bounds at 0 means no range. Otherwise the upper bound is at least Min, so std::clamp never
// gets a reversed range: Min 5 and Max 0 clamp every value to 5, while Min 1 and Max 10 turn 12
// into 10.
double Limited(double Value, double Min, double Max) {
  if (Max == 0 && Min == 0) return Value;
  return std::clamp(Value, Min, std::max(Min, Max));
}

std::wstring Shortest(double Value) { return efir::text::fromAnsi(efir::FloatToStr(Value)); }

// The clipboard's text, empty when it holds none.
std::wstring ClipboardText(HWND Owner) {
  std::wstring text;
  // If the clipboard cannot be opened, the empty text is returned.
  if (!OpenClipboard(Owner)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    // The lock is released right after the copy, and CloseClipboard runs on every path after a
    // successful open.
    if (auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

namespace grid {

std::wstring CleanNumber(const std::wstring& Text, bool AllowFloat, bool AllowSigns, double Min,
                         double Max) {
  std::wstring text = Text;
  const wchar_t separator = DecimalSeparator();
  bool separatorMet = false;
  // i advances only when a character is kept, because erase shifts the next character into
  // position i.
  for (size_t i = 0; i < text.size();) {
    const wchar_t c = text[i];
    bool drop = !IsNumberChar(c);
    if (!drop && c == separator) {
      // separatorMet is set even for a dropped separator; it only matters when AllowFloat holds.
      drop = !AllowFloat || separatorMet;
      separatorMet = true;
    }
    // The sign test uses the position in the text cleaned so far, so "a-1" keeps its sign: "a" is
    // erased first and "-" then sits at 0. With '.' as separator and both flags on, "a-1.2.3"
    // becomes "-1.23".
    if (!drop && IsSign(c)) drop = !AllowSigns || i != 0;
    if (drop) text.erase(i, 1);
    else ++i;
  }
  // A lone sign is no number, so it becomes 0 before conversion.
  if (text == L"-" || text == L"+") text = L"0";
  if (text.empty()) return Shortest(Min);
  // The converted number is limited to the range, then written back in its shortest form.
  return Shortest(Limited(efir::StrToFloat(efir::text::toAnsi(text)), Min, Max));
}

}  // namespace grid

// ---------------------------------------------------------------------------- number editor

TNxCustomNumberEdit::TNxCustomNumberEdit(TComponent* AOwner) : TNxEdit(AOwner) {}

// Whatever the current value, the text becomes zero's display, which is the new NullText when that
// is not empty.
void TNxCustomNumberEdit::SetNullText(const std::wstring& Value) {
  FNullText = Value;
  ShowValue(0);
}

void TNxCustomNumberEdit::SetPrecision(int Value) {
  FPrecision = Value;
  // Rewrites the current value in the new precision; for example, 1.5 at precision 3 shows as
  // 1.500.
  ShowValue(this->Value());
}

void TNxCustomNumberEdit::SetTextAfter(const std::wstring& Value) {
  FTextAfter = Value;
  // With eoAllowAll the text stays free-form, so it is not reformatted.
  if (!Allows(eoAllowAll)) ShowValue(this->Value());
}

void TNxCustomNumberEdit::SetTextBefore(const std::wstring& Value) {
  FTextBefore = Value;
  if (!Allows(eoAllowAll)) ShowValue(this->Value());
}

std::wstring TNxCustomNumberEdit::FormatValue(double Value) const {
  // NullText stands only for 0: any 0 shows it, and Value reads it back as 0.
  if (Value == 0 && !FNullText.empty()) return FNullText;
  std::string number;
  // Without eoAllowFloat the number gets no decimals. Precision 0 or less gives the shortest form,
  // and a larger precision gives a fixed count of decimals.
  if (!Allows(eoAllowFloat)) number = efir::FloatToStrFixed(Value, 0, 17);
  else if (FPrecision <= 0) number = efir::FloatToStr(Value);
  else number = efir::FloatToStrFixed(Value, FPrecision, 17);
  return FTextBefore + efir::text::fromAnsi(number) + FTextAfter;
}

void TNxCustomNumberEdit::ShowValue(double Value) {
  if (!Configuring()) SetAsString(FormatValue(Value));
}

double TNxCustomNumberEdit::Value() {
  const std::wstring text = GetAsString();
  // An empty NullText also matches an empty text, which then reads as 0 and shows zero's display
  // rather than giving Min.
  if (text == FNullText) {
    ShowValue(0);
    return 0;
  }
  if (text.empty()) return FMin;
  // Cleaning drops characters no number has, such as letters in TextBefore and TextAfter, and
  // limits the result to Min..Max.
  const std::wstring cleaned =
      grid::CleanNumber(text, Allows(eoAllowFloat), Allows(eoAllowSigns), FMin, FMax);
  double value = 0;
  // A cleaned text that still does not convert falls back to the last value read successfully;
  // each success updates it.
  if (!efir::TryStrToFloat(efir::text::toAnsi(cleaned), value)) return FLastValid;
  FLastValid = value;
  return value;
}

void TNxCustomNumberEdit::SetAsFloat(double Value) {
  TNxEdit::SetAsFloat(Value);
  // After the base class stores the value, the text is rewritten in this editor's format.
  SetValue(Value);
}

void TNxCustomNumberEdit::SetAsInteger(int Value) {
  TNxEdit::SetAsInteger(Value);
  SetValue(Value);
}

void TNxCustomNumberEdit::ReformatText() {
  // Reading and then showing the value normalizes the text: it is limited to the range, put in the
  // set format, and shows NullText for 0.
  if (!Allows(eoAllowAll)) ShowValue(Value());
}

void TNxCustomNumberEdit::BeforeApply() { ReformatText(); }

void TNxCustomNumberEdit::CreateWnd() {
  TNxEdit::CreateWnd();
  ReformatText();
}

// Whether the typed character may go into the text at the caret.
bool TNxCustomNumberEdit::AcceptsChar(wchar_t Key) {
  if (Allows(eoDisableTyping)) return false;
  if (Allows(eoAllowAll)) return true;
  // A few control character codes pass before the number test. Code 13 passes that test too and is
  // accepted at the end, like a digit.
  if (Key == 3 || Key == 9 || Key == 22 || Key == 24) return true;
  if (!IsNumberChar(Key) && Key != 13) return false;
  const std::wstring text = GetAsString();
  const size_t start = static_cast<size_t>(SelStart());
  const size_t end = start + static_cast<size_t>(SelLength());
  // Looks only at the characters outside the selection, which are the ones that remain when the
  // typed key replaces it.
  auto outsideSelection = [&](auto test) {
    for (size_t i = 0; i < text.size(); ++i)
      if ((i < start || i >= end) && test(text[i])) return true;
    return false;
  };
  if (Key == grid::DecimalSeparator()) {
    // A separator is refused while another one would remain: it is refused over "1.5" with nothing
    // selected, and accepted with "1.5" fully selected.
    return Allows(eoAllowFloat) &&
           !outsideSelection([](wchar_t c) { return c == grid::DecimalSeparator(); });
  }
  if (IsSign(Key)) {
    if (!Allows(eoAllowSigns)) return false;
    const bool hasSign = std::any_of(text.begin(), text.end(), IsSign);
    const bool signSelected = hasSign && !outsideSelection(IsSign);
    // With "5" a sign is accepted only with the caret at 0; with "-5" only when every sign is
    // inside the selection and so gets replaced.
    return (start == 0 && !hasSign) || signSelected;
  }
  return true;
}

void TNxCustomNumberEdit::KeyPress(char& Key) {
  TNxEdit::KeyPress(Key);
  if (!Key) return;
  // The ANSI key is widened so it can be compared with the wide separator; setting Key to 0
  // swallows it.
  const std::wstring typed = efir::text::fromAnsi(std::string(1, Key));
  if (typed.empty() || !AcceptsChar(typed[0])) Key = 0;
}

void TNxCustomNumberEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TNxEdit::KeyDown(Key, Shift);
  // Deleting comes through key-down, not as a typed character, so AcceptsChar cannot block it;
  // these keys are cleared here when typing is disabled.
  if (Allows(eoDisableTyping) && (Key == VK_BACK || Key == VK_CLEAR || Key == VK_DELETE)) Key = 0;
}

// The clipboard's text, cleaned to what the text around the selection can still take,
// replaces the selection.
void TNxCustomNumberEdit::Paste() {
  const std::wstring text = GetAsString();
  const int start = SelStart();
  const size_t end = static_cast<size_t>(start + SelLength());
  const std::wstring outside = text.substr(0, static_cast<size_t>(start)) + text.substr(end);
  // The pasted part may bring a separator only if none remains outside the selection, and a sign
  // only when the selection starts at 0.
  const bool floats = Allows(eoAllowFloat) && outside.find(grid::DecimalSeparator()) == std::wstring::npos;
  const bool signs = Allows(eoAllowSigns) && start == 0;
  // An empty clipboard still cleans to Min's text, which is then pasted; the range is applied to
  // the pasted part alone.
  const std::wstring cleaned = grid::CleanNumber(ClipboardText(Handle()), floats, signs, FMin, FMax);
  // TRUE lets the replacement be undone; the caret then returns to the start of the pasted text.
  SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(cleaned.c_str()));
  SetSelStart(start);
}

void TNxCustomNumberEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    // Pasting is handled here alone: the message never reaches the base class, so with
    // eoDisablePaste nothing happens.
    case WM_PASTE:
      if (!Allows(eoDisablePaste)) Paste();
      return;
    case WM_KILLFOCUS:
      TNxEdit::WndProc(Message);
      // The base class handles the focus loss first; the text is reformatted only while a window
      // exists.
      if (HandleAllocated()) ReformatText();
      return;
  }
  TNxEdit::WndProc(Message);
}

// ---------------------------------------------------------------------------- spin editor

TNxSpinEdit::TNxSpinEdit(TComponent* AOwner)
    : TNxCustomNumberEdit(AOwner),
      FButtons(new TNxSpinButtonPair(this)),
      FExecute(new TNxExecuteButton(this)) {
  // Precision 0 shows floats in their shortest form.
  SetPrecision(0);
  FButtons->SetParent(this);
  // The pair steps the value through Spin, and the execute button raises OnButtonClick with the
  // editor as sender.
  FButtons->OnSpin = [this](TSpinButtons Buttons) { Spin(Buttons); };
  FExecute->SetParent(this);
  FExecute->OnClick = [this](TObject*) {
    if (OnButtonClick) OnButtonClick(this);
  };
}

void TNxSpinEdit::SetSpinButtons(bool Value) {
  FSpinButtons = Value;
  FButtons->SetVisible(Value);
  ApplyMargins();
}

void TNxSpinEdit::SetShowButton(bool Value) {
  FShowButton = Value;
  FExecute->SetVisible(Value);
  ApplyMargins();
  // Margins change first so the text area resizes, and then the buttons move within the new client
  // rectangle.
  PlaceButtons();
}

void TNxSpinEdit::SetButtonWidth(int Value) {
  FButtonWidth = Value;
  FExecute->SetWidth(Value);
  ApplyMargins();
  PlaceButtons();
}

void TNxSpinEdit::SetButtonCaption(const std::wstring& Value) {
  FButtonCaption = Value;
  FExecute->SetCaption(Value);
}

void TNxSpinEdit::Spin(TSpinButtons Buttons) {
  if (ReadOnly()) return;
  // Focus moves to the editor before stepping.
  if (HandleAllocated() && IsWindowVisible(Handle()) && !Focused()) SetFocus();
  const bool signs = Allows(eoAllowSigns);
  double value = Value();
  if (Buttons & sbUp) {
    // A step that would pass Max is refused whole, not cut short: with Max 10, a value of 9 goes
    // to 10 and 10 stays at 10.
    if (RangeInForce() && value + FIncrement > Max()) return;
    value += FIncrement;
  } else if (Buttons & sbDown) {
    if (value == 0 && !signs) return;
    // A step below Min is refused in the same way: with Min 0 and Max 10, a value of 0.5 stays at
    // 0.5 rather than going to -0.5.
    if (RangeInForce() && value - FIncrement < Min()) return;
    // Without signs the text could not show a negative value: the step stops at 0.
    value = signs ? value - FIncrement : std::max(value - FIncrement, 0.0);
  } else {
    return;
  }
  SetValue(value);
  if (!HandleAllocated()) return;
  // The caret moves to the end, OnSpin fires, and EM_SETMODIFY marks the edit control's text as
  // modified.
  SetSelStart(GetWindowTextLengthW(Handle()));
  if (OnSpin) OnSpin(this, Buttons);
  SendMessageW(Handle(), EM_SETMODIFY, TRUE, 0);
}

void TNxSpinEdit::AdjustMargins(int& Left, int& Right) {
  TNxCustomNumberEdit::AdjustMargins(Left, Right);
  // The spin pair takes a scroll bar's width on the right and the execute button its own width on
  // the left, the same sizes PlaceButtons uses.
  if (FSpinButtons) Right += GetSystemMetrics(SM_CXVSCROLL);
  if (FShowButton) Left += FButtonWidth;
}

void TNxSpinEdit::PlaceButtons() {
  if (!HandleAllocated()) return;
  RECT client = ClientRect();
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  // With a single border the pair starts one pixel down; without one it spans the full height plus
  // one.
  if (BorderStyle() == bsSingle) FButtons->SetBounds(client.right - width, 1, width, client.bottom - 1);
  else FButtons->SetBounds(client.right - width, 0, width, client.bottom + 1);
  FExecute->SetBounds(0, 0, FButtonWidth, client.bottom);
  FButtons->Invalidate();
  FExecute->Invalidate();
}

void TNxSpinEdit::CreateWnd() {
  TNxCustomNumberEdit::CreateWnd();
  // The buttons can be placed only once the window exists.
  PlaceButtons();
}

void TNxSpinEdit::EditingStarted() {
  TNxCustomNumberEdit::EditingStarted();
  FButtons->Invalidate();
  FExecute->Invalidate();
}

void TNxSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  TNxCustomNumberEdit::KeyDown(Key, Shift);
  // Up and Down show the matching button of a visible pair pressed; KeyUp clears the pressed
  // state.
  if ((Key == VK_UP || Key == VK_DOWN) && !SpinLock() && FSpinButtons)
    FButtons->SetPressed(Key == VK_UP ? sbUp : sbDown);
}

void TNxSpinEdit::KeyUp(WORD& Key, TShiftState Shift) {
  TNxCustomNumberEdit::KeyUp(Key, Shift);
  if (!SpinLock()) FButtons->SetPressed(0);
}

void TNxSpinEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      TNxCustomNumberEdit::WndProc(Message);
      PlaceButtons();
      return;
    case WM_MOUSEWHEEL:
      if (!SpinLock() && FSpinButtons) {
        // A negative wheel delta steps down and a positive one steps up. The message is answered
        // and not passed on, even when no step is made.
        Spin(GET_WHEEL_DELTA_WPARAM(Message.WParam) < 0 ? sbDown : sbUp);
        FButtons->SetPressed(0);
      }
      Message.Result = 0;
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // Entering lights both buttons and leaving unlights them; the message then goes on to the
      // base class.
      FButtons->SetHot(Message.Msg == CM_MOUSEENTER ? sbUp | sbDown : 0);
      break;
  }
  TNxCustomNumberEdit::WndProc(Message);
}
