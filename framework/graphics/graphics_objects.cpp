/*
 * Implements the font, brush and pen. Setters go through Store, or through Write for the font,
 * which ignore equal values and otherwise raise Changed. Changed drops the GDI handle unless the
 * setting lives only in DC state, as font colour and pen mode do. Handle() then builds a fresh
 * object from the current settings on demand. TFont also counts writes, equal values included, so
 * a helper can tell that someone else wrote it.
 */
#include "framework/graphics/graphics_objects.h"

#include "framework/core/text_encoding.h"

namespace {

// Asked once: the screen's resolution stays for the life of the process, and every font made
// asks it (hundreds at a start), while each screen DC costs its visible region under Wine.
int screenPixelsPerInch() {
  // A function-local static is initialised once, even across threads. The screen DC is released
  // when the lambda returns.
  static const int pixelsPerInch = [] {
    efir::gdi::WindowDC screen;
    return GetDeviceCaps(screen, LOGPIXELSY);
  }();
  return pixelsPerInch;
}

}  // namespace

// ---- TFont ----

TFont::TFont() : name_("Tahoma"), height_(-MulDiv(8, screenPixelsPerInch(), 72)) {}

void TFont::SetName(const std::string& name) { Write(name_, name); }
void TFont::SetHeight(int height) { Write(height_, height); }
int TFont::Size() const { return -MulDiv(height_, 72, screenPixelsPerInch()); }
// For example, at 96 pixels per inch, 8 points gives -MulDiv(8, 96, 72) = -11. Size() maps -11
// back to 8, since MulDiv rounds -8.25 to -8.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, screenPixelsPerInch(), 72)); }
void TFont::SetStyle(TFontStyles style) { Write(style_, style); }
void TFont::SetColor(TColor color) {
  // Text colour is set on the DC by the canvas, not baked into the HFONT, so the handle is kept.
  // The colour write also counts in writes_ through Write.
  ++colorWrites_;
  Write(color_, color, false);
}
void TFont::SetCharset(BYTE charset) { Write(charset_, charset); }

// Compares all five settings; Assign uses it to skip copies that change nothing.
bool TFont::SameAs(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && style_ == other.style_ &&
         color_ == other.color_ && charset_ == other.charset_;
}

void TFont::Assign(const TFont& source) {
  if (this == &source) return;
  // Both counters are bumped before the early return, so even a copy of identical settings counts
  // as a write.
  ++writes_;
  ++colorWrites_;
  if (SameAs(source)) return;
  // When only the colour differs, Changed keeps the existing handle.
  const bool sameFace = name_ == source.name_ && height_ == source.height_ &&
                        style_ == source.style_ && charset_ == source.charset_;
  name_ = source.name_;
  height_ = source.height_;
  style_ = source.style_;
  color_ = source.color_;
  charset_ = source.charset_;
  Changed(!sameFace);
}

HFONT TFont::Handle() {
  if (!handle_) {
    LOGFONTW lf{};
    lf.lfHeight = height_;
    lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style_ & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (style_ & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (style_ & fsStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    std::wstring face = efir::text::fromAnsi(name_);
    // The face name is cut to LF_FACESIZE - 1 characters, so the zero that lf{} left at the end
    // still terminates it.
    face.resize(std::min<size_t>(face.size(), LF_FACESIZE - 1));
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    handle_.reset(CreateFontIndirectW(&lf));
  }
  return handle_.get();
}

// ---- TBrush ----

void TBrush::SetColor(TColor color) {
  // Painters set a colour to fill with it: a clear brush given a colour becomes solid.
  if (color_ == color && style_ == bsSolid) return;
  color_ = color;
  style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) { Store(style_, style); }

void TBrush::Assign(const TBrush& source) {
  if (color_ == source.color_ && style_ == source.style_) return;
  color_ = source.color_;
  style_ = source.style_;
  Changed();
}

HBRUSH TBrush::Handle() {
  // The stock null brush is never stored in handle_, so it is never deleted.
  if (style_ == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  if (!handle_) handle_.reset(CreateSolidBrush(ColorToRGB(color_)));
  return handle_.get();
}

// ---- TPen ----

void TPen::SetColor(TColor color) { Store(color_, color); }
void TPen::SetWidth(int width) { Store(width_, width); }
void TPen::SetStyle(TPenStyle style) { Store(style_, style); }
// The mode is applied by SetROP2 rather than held by the HPEN, so the handle is kept.
void TPen::SetMode(TPenMode mode) { Store(mode_, mode, false); }

int TPen::RasterOperation() const {
  static constexpr int kOperations[] = {
      R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
      R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN,
      R2_XORPEN, R2_NOTXORPEN};
  // Indexed by the enum value, whose order matches this table. For example, pmXor (14) gives
  // R2_XORPEN.
  return kOperations[mode_];
}

void TPen::Assign(const TPen& source) {
  if (color_ == source.color_ && width_ == source.width_ && style_ == source.style_ &&
      mode_ == source.mode_)
    return;
  // A difference in mode alone keeps the current pen handle.
  const bool samePen = color_ == source.color_ && width_ == source.width_ && style_ == source.style_;
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  mode_ = source.mode_;
  Changed(!samePen);
}

HPEN TPen::Handle() {
  // TPenStyle values line up with the PS_ constants, so the style is passed through unchanged.
  if (!handle_) handle_.reset(CreatePen(style_, width_, ColorToRGB(color_)));
  return handle_.get();
}
