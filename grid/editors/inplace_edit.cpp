/*
 * Implements the in-place editor on top of TEdit. It reads and writes the text as several types
 * and sets look properties, most of which recreate the window. CreateParams turns alignment, case,
 * bidi mode and border style into window styles. WM_NCCALCSIZE and WM_NCPAINT take the bevels and
 * the BorderWidth band out of the client area and paint them. ApplyMargins and PlaceInfo make room
 * at the left for the info panel and place it; CreateWnd and the size messages run them again.
 * TNxEdit adds a select area, a themed border and the band's frames.
 */
#include "grid/editors/inplace_edit.h"

#include "framework/core/convert.h"
#include "framework/core/text_encoding.h"
#include "grid/editors/edit_info.h"
#include "grid/basics/theme_draw.h"

TNxCustomEdit::TNxCustomEdit(TComponent* AOwner)
    : TEdit(AOwner), FInfo(new TNxEditInfo(this)) {
  SetBounds(0, 0, 121, 20);
  FInfo->SetParent(this);
  Screen.RegisterCursor(crReversedArrow, L"REVERSEDARROW", IDC_ARROW);
}

// ---------------------------------------------------------------------------- typed values

bool TNxCustomEdit::GetAsBoolean() { return efir::StrToBool(Text()); }

double TNxCustomEdit::GetAsDateTime() {
  const std::string text = Text();
  // An empty text reads as 0 instead of going to the conversion; the float and integer getters do
  // the same.
  return text.empty() ? 0 : efir::StrToDateTime(text);
}

double TNxCustomEdit::GetAsFloat() {
  const std::string text = Text();
  return text.empty() ? 0 : efir::StrToFloat(text);
}

int TNxCustomEdit::GetAsInteger() {
  const std::string text = Text();
  return text.empty() ? 0 : efir::StrToInt(text);
}

std::wstring TNxCustomEdit::GetAsString() {
  // Without a window, the control's text is in the framework's code page and is widened. With a
  // window, the wide text is read from it directly.
  if (!HandleAllocated()) return efir::text::fromAnsi(Text());
  const int length = GetWindowTextLengthW(Handle());
  // The extra character is for the terminator that GetWindowTextW writes; the string is then cut
  // to the count it returns, so no trailing nulls remain.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Handle(), text.data(), length + 1)));
  return text;
}

void TNxCustomEdit::SetAsBoolean(bool Value) { SetText(efir::BoolToStr(Value)); }
void TNxCustomEdit::SetAsDateTime(double Value) { SetText(efir::DateTimeToStr(Value)); }
void TNxCustomEdit::SetAsFloat(double Value) { SetText(efir::FloatToStr(Value)); }
void TNxCustomEdit::SetAsInteger(int Value) { SetText(efir::IntToStr(Value)); }

// The window keeps the wide text as it is; only a control without a window yet holds it in
// the framework's code page until the window is made.
void TNxCustomEdit::SetAsString(const std::wstring& Value) {
  if (!HandleAllocated()) {
    SetText(efir::text::toAnsi(Value));
    return;
  }
  if (Value != GetAsString()) SetWindowTextW(Handle(), Value.c_str());
}

// ---------------------------------------------------------------------------- look

void TNxCustomEdit::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // Alignment is a window style set in CreateParams, so only a new window applies it.
  RecreateWnd();
}

void TNxCustomEdit::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TNxEditMargins::SetLeft(int Value) {
  if (Value == FLeft) return;
  FLeft = Value;
  if (FOwner.HandleAllocated()) FOwner.RecreateWnd();
}

void TNxEditMargins::SetRight(int Value) {
  if (Value == FRight) return;
  FRight = Value;
  if (FOwner.HandleAllocated()) FOwner.RecreateWnd();
}

void TNxCustomEdit::SetCharCase(TEditCharCase Value) {
  if (Value == FCharCase) return;
  FCharCase = Value;
  if (!HandleAllocated()) return;
  // The new window gets ES_UPPERCASE or ES_LOWERCASE, which affects typed characters; the text
  // already there is converted here by hand.
  RecreateWnd();
  if (Value == ecNormal) return;
  std::wstring text = GetAsString();
  if (Value == ecUpperCase) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  else CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  SetAsString(text);
}

void TNxCustomEdit::SetPasswordChar(wchar_t Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  if (!HandleAllocated()) return;
  SendMessageW(Handle(), EM_SETPASSWORDCHAR, Value, 0);
  Invalidate();
}

void TNxCustomEdit::SetBiDiMode(TBiDiMode Value) {
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TNxCustomEdit::SetBevels(const TEditBevels& Value) {
  if (Value == FBevels) return;
  FBevels = Value;
  // SWP_FRAMECHANGED makes the window send WM_NCCALCSIZE again, so the new bevels resize the
  // client area and the frame repaints without a new window.
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The window rectangle in its own coordinates, less the bevels: the place where the border is
// drawn.
RECT TNxCustomEdit::BorderRect() { return grid::InsideBevels({0, 0, Width(), Height()}, FBevels); }

void TNxCustomEdit::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  RecreateWnd();
}

// ---------------------------------------------------------------------------- glyph, preview

// The glyph's bottom-left pixel gives its transparent colour, as the grid's header glyphs.
void TNxCustomEdit::SetGlyph(const TGraphic& Value) {
  FGlyph.Assign(Value);
  if (!FGlyph.Empty()) {
    // Resetting to clDefault lets TransparentColor report the colour taken from the glyph; setting
    // that value back makes it fixed.
    FGlyph.SetTransparentColor(clDefault);
    FGlyph.SetTransparentColor(FGlyph.TransparentColor());
    FGlyph.SetTransparent(true);
  }
  ApplyMargins();
  if (HandleAllocated()) RecreateWnd();
}

void TNxCustomEdit::SetShowPreview(bool Value) {
  FShowPreview = Value;
  ApplyMargins();
  PlaceInfo();
  Invalidate();
}

void TNxCustomEdit::SetPreviewBorder(bool Value) {
  FPreviewBorder = Value;
  FInfo->Invalidate();
}

void TNxCustomEdit::GetPreviewRect(RECT& Rect) {
  Rect = ClientRect();
  Rect.left += FGlyph.Empty() ? 0 : FGlyph.Width() + 4;
  Rect.right = Rect.left + 20;
}

void TNxCustomEdit::DoPreviewDraw(TCanvas& Canvas, const RECT& Rect) {
  if (OnCustomPreviewDraw) OnCustomPreviewDraw(this, Canvas, Rect);
}

int TNxCustomEdit::InfoRight() {
  // This is 0 when the panel has no window or is hidden, so TNxEdit's select area is then only the
  // first 3 pixels.
  return FInfo->HandleAllocated() && IsWindowVisible(FInfo->Handle())
             ? FInfo->Left() + FInfo->Width()
             : 0;
}

void TNxCustomEdit::PlaceInfo() {
  if (!HandleAllocated()) return;
  // Example: a 16-pixel glyph and a preview give 16 + 4 + 20 = 40 pixels; with neither of them the
  // panel is hidden.
  const int width = (FGlyph.Empty() ? 0 : FGlyph.Width() + 4) + (FShowPreview ? 20 : 0);
  FInfo->SetBounds(0, 0, width, ClientHeight());
  FInfo->SetVisible(FShowPreview || !FGlyph.Empty());
}

void TNxCustomEdit::AdjustMargins(int& Left, int&) {
  // The preview takes 25 pixels and the glyph its width plus 4, added to the user's margin; a
  // 16-pixel glyph with a preview adds 45.
  if (FShowPreview) Left += 25;
  if (!FGlyph.Empty()) Left += FGlyph.Width() + 4;
}

void TNxCustomEdit::ApplyMargins() {
  if (!HandleAllocated()) return;
  int left = FEditMargins.Left(), right = FEditMargins.Right();
  AdjustMargins(left, right);
  // The message works only on a live window; CreateWnd calls this method again once the window
  // exists.
  SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
}

void TNxCustomEdit::CreateParams(TCreateParams& Params) {
  TEdit::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
  TAlignment alignment = FAlignment;
  // Under right-to-left, left and right justification swap; centred text stays centred.
  if (FBiDiMode == bdRightToLeft && alignment != taCenter)
    alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
  if (alignment == taRightJustify) Params.Style |= ES_RIGHT;
  else if (alignment == taCenter) Params.Style |= ES_CENTER;
  if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
  if (FBiDiMode != bdLeftToRight) Params.ExStyle |= WS_EX_RTLREADING;
  if (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign)
    Params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  if (FBorderStyle == bsNone) Params.ExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
}

void TNxCustomEdit::CreateWnd() {
  TEdit::CreateWnd();
  if (FPasswordChar) SendMessageW(Handle(), EM_SETPASSWORDCHAR, FPasswordChar, 0);
  // The window measured its frame before it was ours: once more, with the bevels and the
  // BorderWidth band.
  if (FBorderWidth > 0 || FBevels.Kind != bkNone)
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  ApplyMargins();
  PlaceInfo();
}

void TNxCustomEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      TEdit::WndProc(Message);
      // The edit always keeps the arrow keys. It keeps Tab only when FWantTabs is set, whatever
      // the base class answered.
      Message.Result |= DLGC_WANTARROWS;
      if (FWantTabs) Message.Result |= DLGC_WANTTAB;
      else Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
      return;
    case CM_FONTCHANGED:
      TEdit::WndProc(Message);
      ApplyMargins();
      return;
    case WM_NCCALCSIZE: {
      // The bevels lie outside the border, the BorderWidth band inside it, outside the text.
      RECT* client = Message.WParam
                         ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                         : reinterpret_cast<RECT*>(Message.LParam);
      *client = grid::InsideBevels(*client, FBevels);
      TEdit::WndProc(Message);
      if (Message.WParam && FBorderWidth > 0) InflateRect(client, -FBorderWidth, -FBorderWidth);
      return;
    }
    case WM_NCPAINT:
      // Without bevels the base class paints the frame as usual.
      if (FBevels.Kind == bkNone) break;
      PaintFrame();
      Message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // When EraseBackground says no, a result of 1 tells Windows the background is done, so
      // nothing is erased.
      if (EraseBackground()) break;
      Message.Result = 1;
      return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      TEdit::WndProc(Message);
      if (ComponentState() & csDestroying) return;
      // Margins are reapplied only on WM_SIZE. Both messages place the panel again, and its height
      // follows ClientHeight.
      if (Message.Msg == WM_SIZE) ApplyMargins();
      PlaceInfo();
      FInfo->Invalidate();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
      TEdit::WndProc(Message);
      if (Message.Msg == WM_SETFOCUS && FAutoSelect) SelectAll();
      // The owned parts (info panel, buttons) show the editor's state.
      for (int i = 0; i < ComponentCount(); ++i)
        if (auto* part = dynamic_cast<TControl*>(Components(i))) part->Invalidate();
      return;
  }
  TEdit::WndProc(Message);
}

// The bevels, then the border inside them: the window's own frame painting knows no bevels.
void TNxCustomEdit::PaintFrame() {
  // The window DC covers the non-client area too, with 0,0 at the window's top-left, the same
  // coordinates that PaintBevels and BorderRect use.
  HDC dc = GetWindowDC(Handle());
  const RECT window{0, 0, Width(), Height()};
  grid::PaintBevels(dc, window, FBevels, Color());
  if (FBorderStyle == bsSingle) {
    RECT border = BorderRect();
    DrawEdge(dc, &border, EDGE_SUNKEN, BF_RECT);
  }
  ReleaseDC(Handle(), dc);
}

// ---------------------------------------------------------------------------- TNxEdit

void TNxEdit::EditingStarted() {
  // Puts the caret at the end of the text instead of selecting it.
  if (HandleAllocated()) SetSelStart(GetWindowTextLengthW(Handle()));
}

// The area runs from the left edge to 2 pixels past the panel's right edge; a 40-pixel panel makes
// X from 0 to 42 select all.
bool TNxEdit::InSelectArea(int X) { return X <= InfoRight() + 2; }

void TNxEdit::MouseMove(TShiftState Shift, int X, int Y) {
  SetCursor(InSelectArea(X) ? crReversedArrow : crDefault);
  TNxCustomEdit::MouseMove(Shift, X, Y);
}

void TNxEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      // After the window's own press, which puts the caret where the mouse is.
      TNxCustomEdit::WndProc(Message);
      // X is the signed low word of LParam, so a point left of the client area gives a negative
      // value, which also counts as inside.
      if (HandleAllocated() && InSelectArea(static_cast<short>(LOWORD(Message.LParam)))) SelectAll();
      return;
    case WM_NCPAINT:
      TNxCustomEdit::WndProc(Message);
      PaintThemedBorder();
      return;
    case WM_PAINT:
      // The band's frames are painted before the client paints, and AfterPaint runs only when
      // EraseBackground is false.
      FrameBorderWidth();
      TNxCustomEdit::WndProc(Message);
      if (!EraseBackground()) AfterPaint();
      return;
  }
  TNxCustomEdit::WndProc(Message);
}

// The border in the system's edit look, the text area left alone.
void TNxEdit::PaintThemedBorder() {
  if (!grid::ThemesActive() || BorderStyle() != bsSingle || !HandleAllocated()) return;
  HDC dc = GetWindowDC(Handle());
  const RECT border = BorderRect();
  // The clip removes everything more than 2 pixels inside the border rectangle, so the themed part
  // paints only a 2-pixel ring.
  ExcludeClipRect(dc, border.left + 2, border.top + 2, border.right - 2, border.bottom - 2);
  grid::DrawThemePart(Handle(), dc, border, 0, 1, L"edit");
  ReleaseDC(Handle(), dc);
}

// One frame in the control's colour for each pixel of BorderWidth, inside the border.
void TNxEdit::FrameBorderWidth() {
  if (BorderWidth() <= 0 || !HandleAllocated()) return;
  HDC dc = GetWindowDC(Handle());
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  RECT frame = BorderRect();
  // Example: with a single border and BorderWidth 2, the frames lie 2 and 3 pixels inside
  // BorderRect, just inside a 2-pixel border. Without a border, the first frame is BorderRect's
  // own outer ring.
  const int start = BorderStyle() == bsSingle ? -1 : 1;
  InflateRect(&frame, start, start);
  for (int i = 0; i < BorderWidth(); ++i) {
    InflateRect(&frame, -1, -1);
    FrameRect(dc, &frame, brush);
  }
  DeleteObject(brush);
  ReleaseDC(Handle(), dc);
}
