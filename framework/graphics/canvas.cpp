/*
 * Draws on a device context the canvas does not own. Its font, brush and pen are selected into the
 * DC lazily, the first time a drawing call needs each one, and whatever the DC held before is
 * remembered so it can be selected back. The constructor hooks each object's OnChange to deselect
 * just that object, so the next drawing call selects the new handle. SetHandle, the destructor and
 * CanvasBinding all end in DeselectAll, so every object the canvas selected is swapped out before
 * the DC is given up.
 */
#include "framework/graphics/canvas.h"

#include "framework/graphics/graphics.h"
#include "framework/core/text_encoding.h"

namespace {

int length(std::wstring_view text) { return static_cast<int>(text.size()); }

}  // namespace

TCanvas::TCanvas() {
  // Changed keeps the old handle alive until OnChange returns, so Deselect can swap it out of the
  // DC before it is deleted.
  font_.OnChange = [this] { Deselect(fontIn_, fontBefore_); };
  brush_.OnChange = [this] { Deselect(brushIn_, brushBefore_); };
  pen_.OnChange = [this] { Deselect(penIn_, penBefore_); };
}

// Delegates so the three change hooks exist before a DC is bound.
TCanvas::TCanvas(HDC dc) : TCanvas() { dc_ = dc; }

TCanvas::~TCanvas() { DeselectAll(); }

// An unbound canvas selects nothing and returns nullptr.
HDC TCanvas::Handle() {
  if (dc_) {
    SelectFont();
    SelectBrush();
    SelectPen();
  }
  return dc_;
}

void TCanvas::SetHandle(HDC dc) {
  // Rebinding the same DC returns early so the selected objects stay in place. Otherwise the old
  // DC gets its objects back before dc_ changes, because Deselect works on dc_.
  if (dc == dc_) return;
  DeselectAll();
  dc_ = dc;
}

// A null `selected` means nothing of this kind is in the DC, so there is nothing to restore.
// Clearing it makes the next Select call pick up the current handle.
void TCanvas::Deselect(HGDIOBJ& selected, HGDIOBJ before) {
  if (!selected) return;
  SelectObject(dc_, before);
  selected = nullptr;
}

void TCanvas::DeselectAll() {
  Deselect(fontIn_, fontBefore_);
  Deselect(brushIn_, brushBefore_);
  Deselect(penIn_, penBefore_);
}

// Colours and modes are set on every use: the DC may be shared with code that changes them.
void TCanvas::SelectFont() {
  // Selection happens once per binding. SelectObject's return value is the DC's previous object,
  // which Deselect restores later.
  if (!fontIn_) {
    fontIn_ = font_.Handle();
    fontBefore_ = SelectObject(dc_, fontIn_);
  }
  SetTextColor(dc_, ColorToRGB(font_.Color()));
}

void TCanvas::SelectBrush() {
  if (!brushIn_) {
    brushIn_ = brush_.Handle();
    brushBefore_ = SelectObject(dc_, brushIn_);
  }
  SetBkColor(dc_, ColorToRGB(brush_.Color()));
  // A clear brush makes text and hatch backgrounds transparent. Otherwise they are filled with the
  // brush colour.
  SetBkMode(dc_, brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::SelectPen() {
  if (!penIn_) {
    penIn_ = pen_.Handle();
    penBefore_ = SelectObject(dc_, penIn_);
  }
  // The raster mode is DC state rather than part of the pen handle, so it is set on each use.
  SetROP2(dc_, pen_.RasterOperation());
}

POINT TCanvas::PenPos() {
  POINT p{};
  GetCurrentPositionEx(dc_, &p);
  return p;
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) {
  SelectPen();
  ::LineTo(dc_, x, y);
}

void TCanvas::Polyline(std::span<const POINT> points) {
  SelectPen();
  ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
}

void TCanvas::Polygon(std::span<const POINT> points) {
  SelectPen();
  SelectBrush();
  ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  SelectPen();
  SelectBrush();
  ::Rectangle(dc_, left, top, right, bottom);
}

void TCanvas::Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }

void TCanvas::FillRect(const RECT& rect) {
  SelectBrush();
  ::FillRect(dc_, &rect, brush_.Handle());
}

void TCanvas::FrameRect(const RECT& rect) {
  SelectBrush();
  ::FrameRect(dc_, &rect, brush_.Handle());
}

void TCanvas::DrawFocusRect(const RECT& rect) { ::DrawFocusRect(dc_, &rect); }

void TCanvas::TextOut(int x, int y, std::string_view text) { TextOut(x, y, efir::text::fromAnsi(text)); }

void TCanvas::TextOut(int x, int y, std::wstring_view text) {
  SelectFont();
  SelectBrush();
  // No ETO_OPAQUE here: whether the background is filled depends on the background mode that
  // SelectBrush just set.
  ExtTextOutW(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
  // Leaves the current position at the end of the text. For example, text 40 pixels wide drawn at
  // x = 10 moves it to (50, y).
  MoveToEx(dc_, x + TextExtent(text).cx, y, nullptr);
}

void TCanvas::TextRect(const RECT& rect, int x, int y, std::string_view text) {
  TextRect(rect, x, y, efir::text::fromAnsi(text));
}

void TCanvas::TextRect(const RECT& rect, int x, int y, std::wstring_view text) {
  SelectFont();
  SelectBrush();
  UINT options = ETO_CLIPPED;
  // A clear brush leaves the part of `rect` outside the text as it was.
  if (brush_.Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOutW(dc_, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void TCanvas::TextRect(RECT& rect, std::string_view text, UINT format) {
  TextRect(rect, efir::text::fromAnsi(text), format);
}

void TCanvas::TextRect(RECT& rect, std::wstring_view text, UINT format) {
  SelectFont();
  SelectBrush();
  // DrawText may write into the text with DT_MODIFYSTRING; the caller's text is read-only.
  std::wstring copy(text);
  // Clearing DT_MODIFYSTRING stops DrawText from writing into the copy, which has no spare room
  // beyond the text's length.
  DrawTextW(dc_, copy.data(), length(copy), &rect, format & ~static_cast<UINT>(DT_MODIFYSTRING));
}

SIZE TCanvas::TextExtent(std::string_view text) { return TextExtent(efir::text::fromAnsi(text)); }

SIZE TCanvas::TextExtent(std::wstring_view text) {
  SelectFont();
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), length(text), &size);
  return size;
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  if (graphic.Empty()) return;
  // Uses the graphic's own size. For example, a 32x16 graphic at (5, 5) fills RECT{5, 5, 37, 21}.
  StretchDraw(RECT{x, y, x + graphic.Width(), y + graphic.Height()}, graphic);
}

void TCanvas::StretchDraw(const RECT& rect, const TGraphic& graphic) {
  // This is the one drawing path here that checks for a bound DC.
  if (graphic.Empty() || !dc_) return;
  graphic.Draw(*this, rect);
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
  // The brush is selected because raster operations that use a pattern take the DC's selected
  // brush. source.Handle() likewise selects the source canvas's objects.
  SelectBrush();
  StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top,
             source.Handle(), sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
             sourceRect.bottom - sourceRect.top, copyMode_);
}

// GetPixel's CLR_INVALID, all bits set, becomes -1 through the cast.
TColor TCanvas::Pixels(int x, int y) { return static_cast<TColor>(GetPixel(dc_, x, y)); }

void TCanvas::SetPixels(int x, int y, TColor color) { SetPixel(dc_, x, y, ColorToRGB(color)); }

RECT TCanvas::ClipRect() {
  RECT rect{};
  GetClipBox(dc_, &rect);
  return rect;
}

namespace efir {

// Reads dc_ directly through friendship, not through Handle(), so binding selects nothing into the
// old DC. The destructor's SetHandle deselects from `dc` before rebinding the previous one.
CanvasBinding::CanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas), previous_(canvas.dc_) {
  canvas.SetHandle(dc);
}

CanvasBinding::~CanvasBinding() { canvas_.SetHandle(previous_); }

}  // namespace efir
