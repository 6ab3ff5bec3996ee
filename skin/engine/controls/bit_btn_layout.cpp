/*
 * Places a bit button's glyph from its measures and layout, and maps a text alignment to DrawText
 * flags.
 */
#include "skin/engine/controls/bit_btn_layout.h"

RECT BitBtnGlyphRect(const BitBtnMeasures& m, int state, bool reflected) {
  // A negative margin means none; any other margin gains 3 pixels.
  const int margin = m.Margin < 0 ? 0 : m.Margin + 3;
  const int gw = m.GlyphWidth, gh = m.GlyphHeight, tw = m.TextWidth, th = m.TextHeight;
  const int spacing = m.CaptionShown ? m.Spacing : 0;
  // Half the width left after glyph, spacing and text, less the margin: Width 100, glyph 16,
  // spacing 4, text 40, margin 0 give dx 20, so a centred left glyph starts at x 20.
  const int dx = (m.Width - gw - spacing - tw) / 2 - margin;
  const int dy = (m.Height - gh - spacing - th) / 2 - margin;
  const int middle = (m.Height - gh) / 2;
  POINT p{};
  switch (m.Layout) {
    case blGlyphLeft:
      p = {m.Alignment == taLeftJustify ? margin : m.Alignment == taRightJustify ? margin + 2 * dx : margin + dx,
           middle};
      break;
    case blGlyphRight:
      p = {m.Alignment == taLeftJustify    ? m.Width - margin - 2 * dx - spacing - gw
           : m.Alignment == taRightJustify ? m.Width - gw - margin
                                           : (tw + m.Width + spacing - gw) / 2,
           middle};
      break;
    case blGlyphTop:
      p = {(m.Width - gw) / 2 + 1, margin + dy};
      break;
    case blGlyphBottom:
      p = {(m.Width - gw) / 2 + 1, m.Height - margin - dy - gh};
      break;
  }
  // State 2 shifts the glyph one pixel right and down.
  if (state == 2) {
    ++p.x;
    ++p.y;
  }
  // A reflected glyph rises by a sixth of its width.
  if (reflected) p.y -= gw / 6;
  return {p.x, p.y, p.x + gw, p.y + gh};
}

UINT AlignmentDrawTextFlags(TAlignment alignment) {
  const UINT always = DT_VCENTER | DT_EXPANDTABS;
  // Every alignment keeps DT_VCENTER and DT_EXPANDTABS; any value other than left or right
  // centres.
  switch (alignment) {
    case taLeftJustify:
      return DT_LEFT | always;
    case taRightJustify:
      return DT_RIGHT | always;
    default:
      return DT_CENTER | always;
  }
}
