/*
 * Draws and drives a family of custom-painted controls. The free functions fill 24-bit bitmaps
 * with gradients, shrink a 3× rendering back to full size, and draw captions with a shadow or an
 * embossed disabled look. TRbCustomControl routes window messages to overridable hooks, keeps its
 * registration with a style manager, and steps a fade on timer 1. TRbPanel renders its bordered
 * face into the cached panelImage_. faceStale_ records when that cache needs redrawing, and
 * RenderPanel redraws it only once a window exists. Otherwise PanelImage redraws it on demand at
 * the first paint. Paint copies the cached face and draws the caption over it.
 */
#include "widgets/rb_panel.h"

#include "framework/core/text_encoding.h"
#include "widgets/rb_style_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------------------- drawing

namespace efir::rb {

void GradientFill(TBitmap& bitmap, const RECT& rect, TColor from, TColor to, TGradientType type,
                  HRGN region) {
  if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
  // With equal colours there is nothing to interpolate, so a plain fill, clipped to the region
  // when one is given, is enough.
  if (from == to) {
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(from);
    if (region) FillRgn(canvas.Handle(), region, canvas.Brush().Handle());
    else canvas.FillRect(rect);
    return;
  }
  const COLORREF a = ColorToRGB(from), b = ColorToRGB(to);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  const int diag = static_cast<int>(std::lround(std::sqrt(double(w) * w + double(h) * h)));
  int span = 1;
  switch (type) {
    case gtHorizontal: span = w; break;
    case gtVertical: span = h; break;
    case gtFromTopLeft: case gtFromTopRight: span = diag - rect.left; break;
    case gtRadial: span = (diag - rect.left) / 2; break;
    case gtDoubleHorz: span = w / 2; break;
    case gtDoubleVert: span = h / 2; break;
  }
  span = std::max(span, 1);  // a one-pixel band has nothing to spread over
  // Channels are held in B, G, R order, which is the byte order of a 24-bit scan line. The fill
  // therefore assumes the bitmap is pf24bit, as RenderFace's bitmaps are.
  const double start[3] = {double(GetBValue(a)), double(GetGValue(a)), double(GetRValue(a))};
  // Colour changes by this much per pixel of distance. Black to white over a horizontal span of
  // 100 gives 2.55 per pixel, so x = left + 50 gets 127.5, which rounds to 128.
  const double step[3] = {(GetBValue(b) - start[0]) / span, (GetGValue(b) - start[1]) / span,
                          (GetRValue(b) - start[2]) / span};
  auto distance = [&](int x, int y) -> double {
    switch (type) {
      case gtHorizontal: return x - rect.left;
      case gtVertical: return y - rect.top;
      case gtFromTopLeft: return std::hypot(x - rect.left, y - rect.top);
      case gtFromTopRight: return std::hypot(rect.right - x, y - rect.top);
      case gtRadial: return std::hypot(w / 2 - x, y - h / 2);
      // Distance is measured from the middle (span is half the width), so `from` sits at the
      // centre and `to` at both edges.
      case gtDoubleHorz: return std::abs(x - span - rect.left);
      case gtDoubleVert: return std::abs(y - span - rect.top);
    }
    return 0;
  };
  // Clipped to the bitmap so the scan lines are never indexed outside it.
  const int bottom = std::min<int>(rect.bottom, bitmap.Height());
  const int right = std::min<int>(rect.right, bitmap.Width());
  for (int y = std::max<int>(rect.top, 0); y < bottom; ++y) {
    auto* row = static_cast<uint8_t*>(bitmap.ScanLine(y));
    for (int x = std::max<int>(rect.left, 0); x < right; ++x) {
      if (region && !PtInRegion(region, x, y)) continue;
      double d = distance(x, y);
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] = static_cast<uint8_t>(std::clamp(std::nearbyint(start[c] + step[c] * d), 0.0, 255.0));
    }
  }
}

void DownscaleBitmap(TBitmap& source, TBitmap& dest, int factor, int band, TColor interior) {
  // `c` is half the band width. With factor 3 and band 30 it is 15, so only pixels within about 15
  // of an edge are averaged.
  const int c = band < 1 ? factor / 2 : band / 2;
  const int w = dest.Width(), h = dest.Height();
  const int n = factor;
  // When the source is too small, the averaging is skipped and only the interior fill below runs.
  const bool fits = source.Width() >= w * n && source.Height() >= h * n;
  for (int y = 0; fits && y < h; ++y) {
    auto* out = static_cast<uint8_t*>(dest.ScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (x > c && y > c && x < w - c && y < h - c) continue;
      int sum[3] = {0, 0, 0};
      for (int sy = n * y; sy < n * y + n; ++sy) {
        auto* in = static_cast<const uint8_t*>(source.ScanLine(sy));
        for (int sx = n * x; sx < n * x + n; ++sx)
          for (int ch = 0; ch < 3; ++ch) sum[ch] += in[sx * 3 + ch];
      }
      // Each output pixel is the plain mean of its n×n source block, and the integer division
      // rounds down.
      for (int ch = 0; ch < 3; ++ch) out[x * 3 + ch] = static_cast<uint8_t>(sum[ch] / (n * n));
    }
  }
  TCanvas& canvas = dest.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(interior);
  // The interior is one flat colour, so a single fill replaces it instead of averaging it pixel by
  // pixel.
  canvas.FillRect({c, c, w - c, h - c});
}

void DrawShadowedText(TCanvas& canvas, const std::string& text, TColor shadowColor, bool shadow,
                      UINT flags, RECT rect, bool enabled) {
  std::wstring wide = efir::text::fromAnsi(text);
  HDC dc = canvas.Handle();
  auto draw = [&](TColor color, int offset) {
    RECT r = rect;
    OffsetRect(&r, offset, offset);
    SetTextColor(dc, ColorToRGB(color));
    DrawTextExW(dc, wide.data(), static_cast<int>(wide.size()), &r, flags, nullptr);
  };
  if (enabled) {
    // The shadow goes one pixel down and to the right and is drawn first, so the text covers it.
    if (shadow) draw(shadowColor, 1);
    draw(canvas.Font().Color(), 0);
  } else {
    // A disabled caption is a highlight copy offset by one pixel under a shadow-coloured copy,
    // which gives an embossed look.
    draw(clBtnHighlight, 1);
    draw(clBtnShadow, 0);
  }
}

}  // namespace efir::rb

// ---------------------------------------------------------------------------- TRbCustomControl

TRbCustomControl::TRbCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // Double clicks are taken out of the base style, and csOpaque with double buffering means every
  // paint covers the whole client area.
  SetControlStyle((ControlStyle() & ~static_cast<TControlStyle>(csDoubleClicks)) | csOpaque);
  SetDoubleBuffered(true);
  SetTabStop(true);
}

TRbCustomControl::~TRbCustomControl() {
  // Unregisters so the manager keeps no pointer to a control that is being destroyed.
  if (styleManager_) styleManager_->UnregisterControl(this);
}

void TRbCustomControl::SetTextShadow(bool value) {
  if (value == textShadow_) return;
  textShadow_ = value;
  Invalidate();
}

void TRbCustomControl::SetShowCaption(bool value) {
  if (value == showCaption_) return;
  showCaption_ = value;
  Invalidate();
}

// Registered with one manager at a time: the old one forgets the control.
void TRbCustomControl::SetRbStyleManager(TRbStyleManager* value) {
  if (value == styleManager_) return;
  if (styleManager_) {
    styleManager_->UnregisterControl(this);
    // The old manager's free notice is dropped. The new one's, set below, makes Notification clear
    // the pointer if that manager is freed first.
    RemoveFreeNotification(styleManager_);
  }
  styleManager_ = value;
  if (value) {
    value->RegisterControl(this);
    FreeNotification(value);
  }
}

void TRbCustomControl::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == styleManager_) styleManager_ = nullptr;
}

void TRbCustomControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      break;
    case CM_FOCUSCHANGED:
      FocusChanged(reinterpret_cast<TControl*>(Message.LParam));
      break;
    case CM_PARENTCOLORCHANGED:
      ParentColorChanged();
      break;
    case CM_MOUSEENTER:
      MouseEntered();
      // Mouse enter and leave are consumed here and never reach the base WndProc.
      return;
    case CM_MOUSELEAVE:
      MouseLeft();
      return;
    case WM_LBUTTONDOWN:
      FocusOnClick();
      break;
    case WM_LBUTTONUP:
      // The base handles button-up and mouse-move first, so the hooks run after its own
      // processing.
      TCustomControl::WndProc(Message);
      LeftButtonReleased();
      return;
    case WM_MOUSEMOVE:
      TCustomControl::WndProc(Message);
      MouseMoved();
      return;
    case WM_SIZE:
      Resized();
      break;
    case WM_TIMER:
      // Timer id 1 is the fade timer, the same id StopFade kills.
      if (Message.WParam == 1 && FadeTimerEvent) {
        try {
          FadeTimerEvent();
        } catch (...) {
          // A fade step that fails is skipped: the next tick tries again.
        }
      }
      break;
  }
  TCustomControl::WndProc(Message);
}

void TRbCustomControl::TextChanged() {
  TCustomControl::TextChanged();
  Invalidate();
}

void TRbCustomControl::FocusOnClick() {
  if (!Focused() && CanFocus()) SetFocus();
}

void TRbCustomControl::MouseEntered() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TRbCustomControl::MouseLeft() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TRbCustomControl::StopFade() {
  if (HandleAllocated()) KillTimer(Handle(), 1);
}

void TRbCustomControl::FadeInStep() {
  if ((FadeState & 3) == 3) {
    // In this branch FadeLevelFast climbs by 25 per tick, so from 0 it reaches 100 in four ticks
    // and the timer then stops.
    if (FadeLevelFast >= 100) {
      FadeLevelFast = 100;
      Invalidate();
      StopFade();
      return;
    }
    FadeLevelFast += 25;
  } else {
    if (FadeLevelFast > 0) FadeLevelFast -= 25;
    // In this branch FadeLevelFast falls by 25 and FadeLevel rises by 10 per tick, and the timer
    // stops once FadeLevelFast has fallen to 0 and FadeLevel has reached 100.
    FadeLevel = std::min(FadeLevel + 10, 100);
    if (FadeLevelFast <= 0 && FadeLevel >= 100) {
      Invalidate();
      StopFade();
      return;
    }
  }
  Invalidate();
}

void TRbCustomControl::FadeOutStep() {
  if (FadeLevelFast > 0) FadeLevelFast -= 25;
  if (FadeLevel > 0 || FadeLevelFast > 0) {
    FadeLevel -= 10;
  } else {
    // Both levels are reset to exactly 0 before the timer stops.
    FadeLevel = FadeLevelFast = 0;
    StopFade();
  }
  Invalidate();
}

// ---------------------------------------------------------------------------- TRbPanel

TRbPanel::TRbPanel(TComponent* AOwner) : TRbCustomControl(AOwner) {
  SetControlStyle(ControlStyle() | csAcceptsControls | csCaptureMouse | csClickEvents |
                  csDoubleClicks);
  SetColor(0xE3DFDF);
  Font().SetColor(0xCE0000);
  panelImage_.SetPixelFormat(pf24bit);
  // No window exists yet, so RenderPanel only marks the face as stale.
  SetBounds(0, 0, 185, 105);
  RenderPanel();
}

template <class T>
bool TRbPanel::Store(T& field, T value) {
  // Reports whether the value changed, so each setter does no work when it is given the current
  // value.
  if (field == value) return false;
  field = value;
  return true;
}

void TRbPanel::SetCaptionPosition(TRbCaptionPos value) {
  TRbCaptionPos old = captionPosition_;
  if (!Store(captionPosition_, value)) return;
  // AdjustClientRect depends on the caption position, so the child controls are laid out again.
  AlignControls();
  // Only the group-box style changes the face, because it lowers the border's top. The other
  // positions affect only where the caption is drawn.
  if (old == cpGroupBox || value == cpGroupBox) RenderPanel();
  else Invalidate();
}

void TRbPanel::SetCornerWidth(int value) {
  if (value >= 0 && Store(cornerWidth_, value)) RenderPanel();
}

void TRbPanel::SetBorderWidth(int value) {
  if (value <= 0 || !Store(borderWidth_, value)) return;
  // The client area is inset by borderWidth_ + 1, so the child controls move with the border.
  AlignControls();
  RenderPanel();
}

void TRbPanel::SetBorderColor(TColor value) {
  if (Store(borderColor_, value)) RenderPanel();
}

void TRbPanel::SetOuterColor(TColor value) {
  if (Store(outerColor_, value)) RenderPanel();
}

void TRbPanel::SetTextShadowColor(TColor value) {
  if (Store(textShadowColor_, value)) Invalidate();
}

void TRbPanel::SetAntialiased(bool value) {
  if (!Store(antialiased_, value)) return;
  // Antialiasing switches the gradient off, and SetGradient refuses to turn it on while
  // antialiasing is set, so the two are never on together.
  if (value) gradient_ = false;
  RenderPanel();
}

void TRbPanel::SetGradient(bool value) {
  if (Store(gradient_, value && !antialiased_)) RenderPanel();
}

// The gradient is part of the rendered face, so its colours render it anew.
void TRbPanel::SetDefaultFrom(TColor value) {
  if (Store(defaultFrom_, value)) RenderPanel();
}

void TRbPanel::SetDefaultTo(TColor value) {
  if (Store(defaultTo_, value)) RenderPanel();
}

void TRbPanel::SetGradientType(TGradientType value) {
  if (Store(gradientType_, value)) RenderPanel();
}

void TRbPanel::WndProc(TMessage& Message) {
  TRbCustomControl::WndProc(Message);
  // Color is the face's fill and the font sets the group-box caption height, so either change
  // alters the rendered face.
  if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_FONTCHANGED) RenderPanel();
}

void TRbPanel::ParentColorChanged() {
  if (ParentColor() && Parent()) SetOuterColor(Parent()->Color());
}

void TRbPanel::AdjustClientRect(RECT& Rect) {
  TRbCustomControl::AdjustClientRect(Rect);
  const int side = borderWidth_ + 1;
  if (captionPosition_ != cpGroupBox) {
    InflateRect(&Rect, -side, -side);
    return;
  }
  const int half = CaptionHeight() / 2;
  InflateRect(&Rect, -side, -(half + 2));
  // With a border of 2 (side 3) and a caption 16 high (half 8), the top moves in by 17 and the
  // bottom by 3, leaving the caption band above the children.
  OffsetRect(&Rect, 0, half - 1);
}

void TRbPanel::Loaded() {
  TRbCustomControl::Loaded();
  // Renders now because RenderPanel skipped rendering while csLoading was set.
  RenderPanel();
}

void TRbPanel::Resize() {
  // The face is rendered at the new size before the base's resize handling runs.
  RenderPanel();
  TRbCustomControl::Resize();
}

int TRbPanel::CaptionHeight() {
  TCanvas measure;
  efir::gdi::WindowDC screen;
  efir::CanvasBinding bound(measure, screen);
  measure.Font().Assign(Font());
  // An empty caption is measured as "W", so the group-box band keeps a line's height.
  return measure.TextHeight(Caption().empty() ? std::string("W") : Caption());
}

// A panel with a window draws its face at once; one without (a dialog that was never shown)
// leaves it for its first paint: a dialog's panels cost the program's start nothing.
void TRbPanel::RenderPanel() {
  // While loading, changes come one property at a time, and Loaded renders once at the end.
  if (ComponentState() & csLoading) return;
  faceStale_ = true;
  if (!HandleAllocated()) return;
  RenderFace();
  Invalidate();
}

const TBitmap& TRbPanel::PanelImage() {
  if (faceStale_) RenderFace();
  return panelImage_;
}

void TRbPanel::RenderFace() {
  faceStale_ = false;
  const int w = Width(), h = Height();
  panelImage_.SetSize(w, h);
  if (w <= 0 || h <= 0) return;
  // The antialiased face is drawn at 3× size and shrunk, so its curved corners come out smooth.
  const int a = antialiased_ ? 3 : 1;
  std::unique_ptr<TBitmap> large;
  if (a == 3) large = std::make_unique<TBitmap>(3 * w, 3 * h, pf24bit);
  TBitmap& work = large ? *large : panelImage_;
  TCanvas& canvas = work.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(outerColor_);
  canvas.FillRect({0, 0, a * w, a * h});
  // The border's pen width scales with the factor, and half of it is inset so the stroke stays
  // inside the bitmap.
  const int pen = a * borderWidth_ - 1;
  const int inset = pen / 2;
  const int top = captionPosition_ == cpGroupBox ? inset + (a * CaptionHeight()) / 2 : inset;
  const int corner = a * cornerWidth_;
  canvas.Pen().SetWidth(pen);
  canvas.Pen().SetColor(borderColor_);
  canvas.Brush().SetColor(Color());
  if (gradient_) {
    efir::gdi::Object<HRGN> region(
        CreateRoundRectRgn(inset, top, a * w - inset, a * h - inset, corner, corner));
    efir::rb::GradientFill(work, {0, 0, a * w, a * h}, defaultFrom_, defaultTo_, gradientType_,
                           region.get());
    // The region already holds the gradient, so RoundRect is given a clear brush and draws only
    // the outline.
    canvas.Brush().SetStyle(bsClear);
  }
  RoundRect(canvas.Handle(), inset, top, a * w - inset, a * h - inset, corner, corner);
  canvas.Brush().SetStyle(bsSolid);
  // Only the band at the edges, cornerWidth_ + 20 wide, is averaged, and the interior becomes
  // Color(). This does not erase a gradient, because an antialiased panel never has one.
  if (large) efir::rb::DownscaleBitmap(*large, panelImage_, 3, cornerWidth_ + 20, Color());
}

void TRbPanel::Paint() {
  TCanvas& canvas = Canvas();
  const int w = Width(), h = Height();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(outerColor_);
  canvas.FillRect(canvas.ClipRect());
  // PanelImage renders the face first if it is stale, which covers a panel that was never rendered
  // before its window existed.
  canvas.Draw(0, 0, PanelImage());
  if (!ShowCaption()) return;
  HDC dc = canvas.Handle();
  if (captionPosition_ != cpGroupBox) SetBkMode(dc, TRANSPARENT);
  const int m = (cornerWidth_ + borderWidth_) / 2;
  RECT r{m, borderWidth_, w - m, h - borderWidth_};
  const int side = (cornerWidth_ - borderWidth_) / 2;
  static const UINT horizontal[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  static const UINT vertical[3] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  UINT flags = DT_SINGLELINE | DT_END_ELLIPSIS;
  if (captionPosition_ == cpGroupBox) {
    r.top = 0;
    if (cornerWidth_ + borderWidth_ < 2) r.left += 5;
  } else {
    int place = captionPosition_ - cpTopLeft;
    // Positions after cpTopLeft are read as rows of three. A place of 5 gives 5 % 3 = 2, which is
    // DT_RIGHT, and 5 / 3 = 1, which is DT_VCENTER.
    flags |= horizontal[place % 3] | vertical[place / 3];
    if (captionPosition_ == cpMiddleLeft) r.left -= side;
    if (captionPosition_ == cpMiddleRight) r.right += side;
  }
  const std::string caption = Caption();
  if (captionPosition_ == cpGroupBox) {
    const int th = canvas.TextHeight(caption.empty() ? std::string("W") : caption);
    const int tw = canvas.TextWidth(caption);
    canvas.Brush().SetColor(outerColor_);
    // Paints the outer colour above the border line and over the stretch of border under the
    // caption, so the line appears broken where the text sits.
    canvas.FillRect({0, 0, r.right, th / 2 + r.top});
    canvas.FillRect({r.left, th / 2 + r.top, r.left + tw,
                     th / 2 + r.top + std::min(borderWidth_, th / 2)});
    SetBkMode(dc, TRANSPARENT);
  }
  efir::rb::DrawShadowedText(canvas, caption, textShadowColor_, TextShadow(), flags, r,
                             Enabled());
}
