/*
 * Draws and drives a button split along its bottom-left to top-right diagonal, each half acting as
 * its own repeating button. MouseDown finds the half with OnLowerHalf, clicks it at once and
 * starts a timer. The timer's ticks click again while a half is shown pressed and the mouse is
 * still held. Paint keeps three cached faces, rebuilds them when the size changes or facesStale_
 * is set, and copies the one that pressedHalf_ indexes. lastPressedHalf_ keeps the half a press
 * began on, so moving off and back restores it.
 */
#include "widgets/rx_spin_button.h"

#include "framework/core/convert.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/timer.h"

namespace efir::spin {

// Compares y with the diagonal's height at x, h - (h/w)·x. For 20 × 20 and (15, 10) that height is
// 5 and 10 > 5, so the point is lower. (10, 10) lies on the diagonal and fails the strict test, so
// it is upper. A width of zero or less gives upper and never divides.
bool OnLowerHalf(int x, int y, int w, int h) {
  if (w <= 0) return false;
  return y > h - (static_cast<double>(h) / w) * x;
}

// Each row is centred with left = (6 - width) / 2, so a width of 2 fills columns 2 and 3. The up
// arrow puts the narrow tip on the top row; the down arrow writes row r at y = 5 - r, which flips
// it.
std::unique_ptr<TBitmap> DefaultGlyph(bool up) {
  // Columns of black per row, top row first, for the up arrow.
  static const int widths[6] = {2, 4, 6, 2, 2, 2};
  auto glyph = std::make_unique<TBitmap>(6, 6, pf24bit);
  TCanvas& canvas = glyph->Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect({0, 0, 6, 6});
  canvas.Brush().SetColor(clBlack);
  for (int row = 0; row < 6; ++row) {
    int y = up ? row : 5 - row;
    int left = (6 - widths[row]) / 2;
    canvas.FillRect({left, y, left + widths[row], y + 1});
  }
  glyph->SetTransparent(true);
  return glyph;
}

}  // namespace efir::spin

TRxSpinButton::TRxSpinButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      upGlyph_(efir::spin::DefaultGlyph(true)),
      downGlyph_(efir::spin::DefaultGlyph(false)) {
  upGlyph_->OnChange = [this] { GlyphChanged(); };
  downGlyph_->OnChange = [this] { GlyphChanged(); };
  SetBounds(0, 0, 20, 20);
}

TRxSpinButton::~TRxSpinButton() = default;

void TRxSpinButton::SetUpGlyph(const TBitmap* value) {
  if (value) upGlyph_->Assign(*value);
  else upGlyph_->Assign(*efir::spin::DefaultGlyph(true));
  upGlyph_->SetTransparent(true);
  GlyphChanged();
}

void TRxSpinButton::SetDownGlyph(const TBitmap* value) {
  if (value) downGlyph_->Assign(*value);
  else downGlyph_->Assign(*efir::spin::DefaultGlyph(false));
  downGlyph_->SetTransparent(true);
  GlyphChanged();
}

void TRxSpinButton::GlyphChanged() {
  facesStale_ = true;
  Invalidate();
}

void TRxSpinButton::SetFacePainter(FacePainter painter) {
  facePainter_ = std::move(painter);
  GlyphChanged();
}

void TRxSpinButton::SetFocusControl(TWinControl* value) {
  if (value == focusControl_) return;
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = value;
  if (value) FreeNotification(value);
}

void TRxSpinButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

// A press ends when another window takes the mouse (a modal box, a window of the program):
// the release then goes to that window, and the half would stay drawn pressed.
void TRxSpinButton::WndProc(TMessage& Message) {
  // Losing capture mid-press clears the press, so the face goes back to rest and later repeat
  // ticks find no half and click nothing.
  if (Message.Msg == CM_ENABLEDCHANGED) facesStale_ = true;
  if (Message.Msg == WM_CAPTURECHANGED && dragging_) {
    dragging_ = false;
    lastPressedHalf_ = shNone;
    ShowHalf(shNone);
  }
  TGraphicControl::WndProc(Message);
}

TSpinHalf TRxSpinButton::HalfAt(int X, int Y) {
  return efir::spin::OnLowerHalf(X, Y, Width(), Height()) ? shLower : shUpper;
}

void TRxSpinButton::ShowHalf(TSpinHalf half) {
  if (half == pressedHalf_) return;
  pressedHalf_ = half;
  Repaint();
}

void TRxSpinButton::TopClick() {
  if (OnTopClick) OnTopClick(this);
  AfterClick();
}

void TRxSpinButton::BottomClick() {
  if (OnBottomClick) OnBottomClick(this);
  AfterClick();
}

// A handler that took the mouse away (a message box, say) ended the press. A repeat comes
// while the face shows the half pressed, so the face is drawn normal again.
void TRxSpinButton::AfterClick() {
  if (HoldsMouse() || pressedHalf_ == shNone) return;
  pressedHalf_ = shNone;
  Invalidate();
}

void TRxSpinButton::ClickHalf(TSpinHalf half) {
  if (half == shLower) BottomClick();
  else TopClick();
}

void TRxSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  if (focusControl_ && focusControl_->TabStop() && focusControl_->CanFocus() &&
      !focusControl_->Focused())
    focusControl_->SetFocus();
  if (pressedHalf_ == shNone) {
    // Cleared so the check below can tell whether a click handler's AfterClick reset pressedHalf_.
    // If it did, lastPressedHalf_ stays none, and later moves and ticks show and click nothing.
    lastPressedHalf_ = shNone;
    pressedHalf_ = HalfAt(X, Y);
    ClickHalf(pressedHalf_);
    // A handler that took the mouse has ended the press already: the face stays normal.
    if (pressedHalf_ != lastPressedHalf_) {
      lastPressedHalf_ = pressedHalf_;
      Repaint();
    }
    if (!repeatTimer_) {
      repeatTimer_ = std::make_unique<TTimer>(nullptr);
      repeatTimer_->OnTimer = [this](TObject*) { RepeatTimerTick(); };
    }
    // The timer is made on the first press and kept. Switching it off and on restarts the count,
    // so the first repeat comes 400 ms after this press.
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetInterval(400);
    repeatTimer_->SetEnabled(true);
  }
  dragging_ = true;
}

void TRxSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!dragging_) return;
  if (X < 0 || Y < 0 || X > Width() || Y > Height()) {
    ShowHalf(shNone);
    return;
  }
  TSpinHalf half = HalfAt(X, Y);
  // Only the half the press began on can show pressed again. Press upper and slide into lower: the
  // face shows none and the ticks pause. Slide back: it shows upper again and the clicks resume.
  if (pressedHalf_ != half) ShowHalf(lastPressedHalf_ == half ? half : shNone);
}

void TRxSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!dragging_) return;
  dragging_ = false;
  // The repeat timer runs on: with no half pressed and the mouse let go, its ticks do nothing
  // until the next press sets it again.
  if (X >= 0 && Y >= 0 && X <= Width() && Y <= Height()) {
    // A release outside leaves the face as MouseMove left it. A release inside clears both halves,
    // so the next press starts fresh.
    lastPressedHalf_ = shNone;
    ShowHalf(shNone);
  }
}

void TRxSpinButton::RepeatTimerTick() {
  // The first tick, at 400 ms, switches the interval to 100 ms for every later tick.
  repeatTimer_->SetInterval(100);
  if (pressedHalf_ == shNone || !HoldsMouse()) return;
  try {
    ClickHalf(pressedHalf_);
  } catch (...) {
    // A failing handler stops the repeat before the exception goes on, so it is not raised again
    // every 100 ms.
    repeatTimer_->SetEnabled(false);
    throw;
  }
}

unsigned TRxSpinButton::RepeatInterval() const {
  return repeatTimer_ && repeatTimer_->Enabled() ? repeatTimer_->Interval() : 0;
}

void TRxSpinButton::Paint() {
  if (!Enabled()) dragging_ = false;
  TBitmap& normal = faces_[shNone];
  // faces_ is indexed by TSpinHalf, so pressedHalf_ picks the face to copy. A size that differs
  // from the rest face also forces a rebuild.
  if (normal.Width() != Width() || normal.Height() != Height() || facesStale_) {
    DrawFace(faces_[shUpper], shUpper);
    DrawFace(faces_[shLower], shLower);
    DrawFace(normal, shNone);
    facesStale_ = false;
  }
  Canvas().Draw(0, 0, faces_[pressedHalf_]);
}

void TRxSpinButton::DrawFace(TBitmap& face, TSpinHalf kind) {
  if (facePainter_) return DrawPaintedFace(face, kind);
  const int w = Width(), h = Height();
  face.SetSize(w, h);
  TCanvas& c = face.Canvas();
  auto line = [&c](TColor color, std::initializer_list<POINT> points) {
    c.Pen().SetColor(color);
    auto p = points.begin();
    c.MoveTo(p->x, p->y);
    for (++p; p != points.end(); ++p) c.LineTo(p->x, p->y);
  };
  c.Pen().SetWidth(1);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clBtnFace);
  c.FillRect({0, 0, w, h});
  c.Pen().SetColor(clWindowFrame);
  c.Brush().SetStyle(bsClear);
  c.Rectangle(0, 0, w, h);
  c.Brush().SetStyle(bsSolid);
  line(clWindowFrame, {{-1, h}, {w, -1}});
  // Top-left edges take shadow when the upper half is pressed and highlight otherwise.
  // Bottom-right edges do the reverse for the lower half, so the pressed half looks sunken.
  line(kind == shUpper ? clBtnShadow : clBtnHighlight, {{1, h - 4}, {1, 1}, {w - 3, 1}});
  if (kind != shUpper) line(clBtnShadow, {{1, h - 3}, {w - 2, 0}});
  line(kind == shLower ? clBtnHighlight : clBtnShadow, {{2, h - 2}, {w - 2, h - 2}, {w - 2, 1}});
  line(kind == shLower ? clBtnShadow : clBtnHighlight, {{2, h - 2}, {w - 1, 1}});
  DrawGlyphs(c, kind);
  if (kind == shLower) line(clBtnShadow, {{3, h - 2}, {w - 1, 2}});
}

void TRxSpinButton::DrawGlyphs(TCanvas& c, TSpinHalf kind) {
  const int w = Width(), h = Height();
  // Each glyph is centred on its quarter point. With 20 × 20 and 6 × 6 arrows, the up arrow sits
  // at 5 - 3 = 2 plus k: 3 at rest and 4 when the upper half is pressed, so it sinks. The down
  // arrow sits at 15 - 3 - 1 = 11 in every face.
  int k = kind == shUpper ? 2 : 1;
  const TBitmap& up = *upGlyph_;
  const TBitmap& down = *downGlyph_;
  c.Draw(efir::Round(w / 4.0 - up.Width() / 2.0) + k, efir::Round(h / 4.0 - up.Height() / 2.0) + k, up);
  c.Draw(efir::Round(3 * w / 4.0 - down.Width() / 2.0) - 1,
         efir::Round(3 * h / 4.0 - down.Height() / 2.0) - 1, down);
}

void TRxSpinButton::DrawPaintedFace(TBitmap& face, TSpinHalf kind) {
  const int w = Width(), h = Height();
  face.SetSize(w, h);
  // The rest picture covers the whole face. For a pressed face, the pressed picture is painted
  // into a temporary bitmap and only the half's triangle is copied across under a clip region. The
  // clip is then removed, so the diagonal and glyphs draw everywhere.
  facePainter_(face, 0);
  TCanvas& c = face.Canvas();
  if (kind != shNone) {
    TBitmap pressed(w, h, pf24bit);
    facePainter_(pressed, 2);
    // The half's triangle, its diagonal included, from the pressed picture.
    const POINT upper[] = {{0, 0}, {w + 1, 0}, {0, h + 1}};
    const POINT lower[] = {{w, -1}, {w, h}, {-1, h}};
    efir::gdi::Object<HRGN> half(CreatePolygonRgn(kind == shUpper ? upper : lower, 3, WINDING));
    HDC dc = c.Handle();
    SelectClipRgn(dc, half.get());
    BitBlt(dc, 0, 0, w, h, pressed.Canvas().Handle(), 0, 0, SRCCOPY);
    SelectClipRgn(dc, nullptr);
  }
  // The diagonal in the colour of the picture's own border.
  c.Pen().SetWidth(1);
  // Read after any pressed copy, so for an upper-pressed face the colour comes from the pressed
  // picture.
  c.Pen().SetColor(c.Pixels(0, h / 2));
  c.MoveTo(-1, h);
  c.LineTo(w, -1);
  DrawGlyphs(c, kind);
}
