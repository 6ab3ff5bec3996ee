/*
 * Paints a windowless button and tracks its press. down_ holds the latched state and state_ the
 * drawn one. MouseDown sets bsDown. MouseUp sets state_ back from down_, flips down_ on an inside
 * release when AllowAllUp is set, and clicks only on an inside release. WndProc drops a press when
 * the mouse capture moves away. Each setter repaints through Changed.
 */
#include "framework/controls/speed_button.h"

#include <algorithm>

#include "framework/core/text_encoding.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 23, 22);
  // csCaptureMouse delivers MouseUp even when the mouse is released outside the button, so the
  // press can end there without a click.
  SetControlStyle(csCaptureMouse | csDoubleClicks);
}

void TSpeedButton::SetNumGlyphs(int value) {
  // Kept at 1 or more because Paint divides the glyph's width by it.
  numGlyphs_ = std::max(1, value);
  Changed();
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  layout_ = value;
  Changed();
}

void TSpeedButton::SetSpacing(int value) {
  spacing_ = value;
  Changed();
}

void TSpeedButton::SetMargin(int value) {
  margin_ = value;
  Changed();
}

void TSpeedButton::SetFlat(bool value) {
  flat_ = value;
  Changed();
}

void TSpeedButton::SetDown(bool value) {
  down_ = value;
  // state_ follows down_, so a button set down is painted sunken.
  state_ = value ? bsExclusive : bsUp;
  Changed();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // Only a left press on an enabled button shows as pressed.
  if (Button != mbLeft || !Enabled()) return;
  state_ = bsDown;
  Repaint();
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || state_ != bsDown) return;
  // A release outside the bounds cancels the press: no toggle and no click.
  const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
  // Without AllowAllUp, clicking leaves down_ as SetDown set it.
  if (inside && allowAllUp_) down_ = !down_;
  state_ = down_ ? bsExclusive : bsUp;
  Repaint();
  if (inside) Click();
}

// A press ends when another window takes the mouse (a modal box, a window of the program):
// the release then goes to that window, and the button would stay drawn pressed.
void TSpeedButton::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CAPTURECHANGED && state_ == bsDown) {
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  }
  TGraphicControl::WndProc(Message);
}

void TSpeedButton::Paint() {
  TCanvas& canvas = Canvas();
  HDC dc = canvas.Handle();
  RECT r{0, 0, Width(), Height()};
  // Both pressed states draw sunken and move the content by one pixel.
  const bool pressed = state_ == bsDown || state_ == bsExclusive;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // A flat button draws no edge until it is pressed.
  if (!flat_ || pressed) DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const int shift = pressed ? 1 : 0;
  int textLeft = 0;
  if (!glyph_.Empty()) {
    // The glyph holds NumGlyphs pictures side by side, and only the first is drawn. For example,
    // 64 pixels wide with NumGlyphs 4 gives a 16-pixel picture.
    const int gw = glyph_.Width() / numGlyphs_, gh = glyph_.Height();
    const int x = (Width() - gw) / 2 + shift;
    // The glyph is centred when there is no caption, otherwise placed 4 pixels from the left with
    // the text after it.
    BitBlt(dc, Caption().empty() ? x : 4 + shift, (Height() - gh) / 2 + shift, gw, gh, glyph_.Canvas().Handle(), 0, 0,
           SRCCOPY);
    textLeft = 4 + gw;
  }
  if (Caption().empty()) return;
  RECT text{textLeft + shift, shift, Width() + shift, Height() + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The ANSI caption is widened for DrawTextW.
  const std::wstring caption = efir::text::fromAnsi(Caption());
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
