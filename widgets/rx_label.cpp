/*
 * Draws the shadowed label and tracks the mouse over it. DrawTextWithShadow paints a shifted
 * shadow copy and then the text. DrawLabelText picks the colours for it, and both Paint and
 * FitLabelSize call DrawLabelText, Paint after measuring with DT_CALCRECT to place the text
 * vertically. WndProc, MouseDown and MouseUp keep mouseInside_ current, and UpdateMouseInside
 * re-reads the cursor whenever an event was held back or may have been lost. While dragging_ is
 * set, a leave is held back until the button is released or the capture is lost. Setters repaint
 * or refit only when the value really changes.
 */
#include "widgets/rx_label.h"

#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"

namespace {

// For example, spLeftTop with size 2 gives (-2, -2); a value outside the four positions gives no
// shift.
POINT ShadowOffset(TShadowPosition direction, int size) {
  switch (direction) {
    case spLeftTop: return {-size, -size};
    case spLeftBottom: return {-size, size};
    case spRightBottom: return {size, size};
    case spRightTop: return {size, -size};
  }
  return {0, 0};
}

UINT AlignmentFlag(TAlignment alignment) {
  if (alignment == taRightJustify) return DT_RIGHT;
  if (alignment == taCenter) return DT_CENTER;
  return DT_LEFT;
}

}  // namespace

namespace efir {

// Each draw works on its own copy of `rect`, so with DT_CALCRECT each extent is kept and their
// union can cover both. For example, a height of 13 with size 1 returns 14.
int DrawTextWithShadow(HDC dc, std::wstring_view text, TShadowPosition direction,
                       COLORREF shadowColor, int size, UINT flags, RECT& rect) {
  RECT textRect = rect, shadowRect = rect;
  POINT offset = ShadowOffset(direction, size);
  OffsetRect(&shadowRect, offset.x, offset.y);
  int length = static_cast<int>(text.size());
  // Restoring the colour makes the second draw use the colour the caller put in the DC.
  COLORREF before = SetTextColor(dc, shadowColor);
  int height = DrawTextW(dc, text.data(), length, &shadowRect, flags);
  SetTextColor(dc, before);
  DrawTextW(dc, text.data(), length, &textRect, flags);
  UnionRect(&rect, &textRect, &shadowRect);
  return height > 0 ? height + size : height;
}

// GetWindowThreadProcessId returns the id of the thread that created the window, so a window of
// another thread or process does not count.
bool OwnWindowActive() {
  HWND active = GetActiveWindow();
  return active && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId();
}

}  // namespace efir

// The label starts opaque, so Paint fills its background, and starts at 65 by 17 pixels.
TRxCustomLabel::TRxCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() | csOpaque);
  SetParentColor(true);
  SetBounds(0, 0, 65, 17);
  Screen.RegisterCursor(crRxHand, L"RX_HANDCUR");
  Screen.RegisterCursor(crRxDrag, L"RX_DRAGCUR");
}

void TRxCustomLabel::SetAlignment(TAlignment value) {
  if (value == alignment_) return;
  alignment_ = value;
  Invalidate();
}

void TRxCustomLabel::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  FitLabelSize();
}

void TRxCustomLabel::SetLayout(TTextLayout value) {
  if (value == layout_) return;
  layout_ = value;
  Invalidate();
}

void TRxCustomLabel::SetShadowColor(TColor value) {
  if (value == shadowColor_) return;
  shadowColor_ = value;
  Invalidate();
}

void TRxCustomLabel::SetShadowSize(uint8_t value) {
  if (value == shadowSize_) return;
  shadowSize_ = value;
  FitLabelSize();
  Invalidate();
}

void TRxCustomLabel::SetShadowPos(TShadowPosition value) {
  if (value == shadowPos_) return;
  shadowPos_ = value;
  Invalidate();
}

void TRxCustomLabel::SetShowAccelChar(bool value) {
  if (value == showAccelChar_) return;
  showAccelChar_ = value;
  Invalidate();
}

void TRxCustomLabel::SetShowFocus(bool value) {
  if (value == showFocus_) return;
  showFocus_ = value;
  Invalidate();
}

// The free notification lets Notification clear the pointer when the control is destroyed; the old
// control's notification is removed first.
void TRxCustomLabel::SetFocusControl(TWinControl* value) {
  if (value == focusControl_) return;
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = value;
  if (value) FreeNotification(value);
  if (showFocus_) Invalidate();
}

void TRxCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// The transparency state lives only in ControlStyle, as the absence of csOpaque.
void TRxCustomLabel::SetTransparent(bool value) {
  if (value == Transparent()) return;
  TControlStyle style = ControlStyle();
  SetControlStyle(value ? style & ~static_cast<TControlStyle>(csOpaque) : style | csOpaque);
  Invalidate();
}

void TRxCustomLabel::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  FitLabelSize();
}

void TRxCustomLabel::SetEndEllipsis(bool value) {
  if (value == endEllipsis_) return;
  endEllipsis_ = value;
  Invalidate();
}

void TRxCustomLabel::TextChanged() {
  Invalidate();
  FitLabelSize();
}

void TRxCustomLabel::DrawLabelText(HDC dc, RECT& rect, UINT flags) {
  std::string text = LabelText();
  // An empty caption, or a lone "&" that is shown as an accelerator, would measure as zero height;
  // a space keeps one line's height.
  if ((flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += " ";
  if (!showAccelChar_) flags |= DT_NOPREFIX;
  TShadowPosition direction = shadowPos_;
  int size = shadowSize_;
  TColor textColor = TextColor();
  TColor shadowColor = shadowColor_;
  // When disabled, the label gets an embossed look even when ShadowSize is 0, because the shadow
  // is forced to 1 pixel towards the bottom right.
  if (!Enabled()) {
    if (size == 0) {
      direction = spRightBottom;
      size = 1;
    }
    textColor = clGrayText;
    shadowColor = clBtnHighlight;
  }
  COLORREF before = SetTextColor(dc, ColorToRGB(textColor));
  efir::DrawTextWithShadow(dc, efir::text::fromAnsi(text), direction, ColorToRGB(shadowColor),
                           size, flags, rect);
  SetTextColor(dc, before);
}

void TRxCustomLabel::Paint() {
  // A disabled label cannot end a press, so the held-back leave is not kept waiting.
  if (!Enabled()) dragging_ = false;
  TCanvas& canvas = Canvas();
  RECT client = ClientRect();
  if (!Transparent()) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
  }
  canvas.Brush().SetStyle(bsClear);
  HDC dc = canvas.Handle();
  SetBkMode(dc, TRANSPARENT);
  // The 1-pixel margin on each side matches the one FitLabelSize takes off and adds back.
  RECT r{client.left + 1, client.top, client.right - 1, client.bottom};
  UINT flags = DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | AlignmentFlag(alignment_);
  if (endEllipsis_ && !wordWrap_) flags |= DT_END_ELLIPSIS;
  // The measuring call narrows `r`, so the full width is restored for alignment. For example, with
  // Height 40 and a text height of 14, tlBottom moves the text down 26 pixels and tlCenter moves
  // it down 13.
  if (layout_ != tlTop) {
    DrawLabelText(dc, r, flags | DT_CALCRECT);
    r.left = client.left;
    r.right = client.right;
    int shift = Height() - r.bottom;
    OffsetRect(&r, 0, layout_ == tlBottom ? shift : shift / 2);
  }
  DrawLabelText(dc, r, flags);
  // The rectangle is widened by 1 pixel so that it also covers the side margins.
  if (showFocus_ && focusControl_ && focusControl_->Focused()) {
    InflateRect(&r, 1, 0);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.DrawFocusRect(r);
  }
}

// The DC is released when the block ends, before SetBounds. The new width is the text width plus
// the 2 margin pixels. A right-justified label keeps its right edge: with Left 100, Width 80 and a
// new width of 50, x becomes 130.
void TRxCustomLabel::FitLabelSize() {
  if (!autoSize_) return;
  RECT r = ClientRect();
  InflateRect(&r, -1, 0);
  {
    TCanvas measure;
    efir::gdi::WindowDC screen;
    efir::CanvasBinding bound(measure, screen);
    measure.Font().Assign(Font());
    DrawLabelText(measure.Handle(), r,
                  (wordWrap_ ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_CALCRECT);
  }
  InflateRect(&r, 1, 0);
  int x = Left();
  if (alignment_ == taRightJustify) x += Width() - r.right;
  SetBounds(x, Top(), r.right, r.bottom);
}

void TRxCustomLabel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // An enter is counted only while one of the program's windows is active.
      if (!mouseInside_ && Enabled() && efir::OwnWindowActive()) {
        mouseInside_ = true;
        RaiseMouseEnter();
      }
      return;
    case CM_MOUSELEAVE:
      // While the left button is pressed on the label, the leave waits; MouseUp or
      // WM_CAPTURECHANGED reports it later through UpdateMouseInside.
      if (mouseInside_ && Enabled() && !dragging_) {
        mouseInside_ = false;
        RaiseMouseLeave();
      }
      return;
    case WM_CAPTURECHANGED:
      // Another window took the mouse from a press (a modal box, a window of the program): the
      // release goes there, and the leave the press held back is told now if it is due.
      if (dragging_) {
        dragging_ = false;
        UpdateMouseInside();
      }
      break;
    case CM_FONTCHANGED:
      TGraphicControl::WndProc(Message);
      FitLabelSize();
      return;
    case CM_ENABLEDCHANGED:
    case CM_VISIBLECHANGED:
      TGraphicControl::WndProc(Message);
      UpdateMouseInside();
      return;
    // The base handler may run a loop of its own, such as a popup menu, during which the mouse can
    // move away, so the position is read again afterwards.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      TGraphicControl::WndProc(Message);
      UpdateMouseInside();
      return;
    // LParam carries the newly focused control, and the label repaints only when its focus state
    // flips while ShowFocus is on.
    case CM_FOCUSCHANGED: {
      const bool focused =
          focusControl_ && focusControl_ == reinterpret_cast<TControl*>(Message.LParam);
      if (focused != focused_ && showFocus_) Invalidate();
      focused_ = focused;
      break;
    }
    case CM_DIALOGCHAR:
      DialogChar(Message);
      return;
  }
  TGraphicControl::WndProc(Message);
}

void TRxCustomLabel::DialogChar(TMessage& Message) {
  if (!focusControl_ || !Enabled() || !showAccelChar_) return;
  if (!IsAccelerator(static_cast<wchar_t>(Message.WParam)) || !focusControl_->CanFocus()) return;
  focusControl_->SetFocus();
  // A Result of 1 tells the form that the character was used.
  Message.Result = 1;
}

bool TRxCustomLabel::IsAccelerator(wchar_t key) {
  const std::wstring caption = efir::text::fromAnsi(Caption());
  // The first single "&" decides the result. A "&" that ends the caption is never tested, because
  // the loop needs a following character. For example, in "Save && &Quit" the accelerator is Q, so
  // 'q' matches.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;  // "&&" is a plain "&"
      continue;
    }
    // CharUpperW converts a single character when that character is passed in the pointer's low
    // word.
    return CharUpperW(reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(caption[i + 1]))) ==
           CharUpperW(reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(key)));
  }
  return false;
}

void TRxCustomLabel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  // A handler that ran a loop of its own (a popup menu) may have taken the button's release
  // and the mouse with it: the press drags only while the label still holds the mouse, or
  // the label would never hear that the mouse left.
  if (Button == mbLeft && Enabled()) dragging_ = MouseCapture();
}

void TRxCustomLabel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  dragging_ = false;
  UpdateMouseInside();
}

void TRxCustomLabel::UpdateMouseInside() {
  bool inside = false;
  // Being disabled, hidden, without a parent window, or outside an active own window counts as
  // outside, so a leave is raised.
  if (Enabled() && Visible() && Parent() && Parent()->HandleAllocated() && efir::OwnWindowActive()) {
    POINT cursor;
    GetCursorPos(&cursor);
    // The topmost control there, a disabled one too: a sibling laid over the label hides it.
    inside = WindowFromPoint(cursor) == Parent()->Handle() &&
             Parent()->ControlAtPos(Parent()->ScreenToClient(cursor), true) == this;
  }
  if (inside == mouseInside_) return;
  mouseInside_ = inside;
  if (inside) RaiseMouseEnter();
  else RaiseMouseLeave();
}

void TRxCustomLabel::RaiseMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TRxCustomLabel::RaiseMouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
