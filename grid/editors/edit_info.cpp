/*
 * Paints the info panel and passes its presses on to the editor. Paint fills the panel with the
 * editor's colour and draws the glyph, centred vertically. Then, if the editor shows a preview, it
 * frames a 20-pixel box and hands that box to DoPreviewDraw.
 */
#include "grid/editors/edit_info.h"

#include "framework/graphics/bitmap.h"
#include "framework/core/convert.h"
#include "grid/editors/inplace_edit.h"
#include "grid/basics/theme_draw.h"

TNxEditInfo::TNxEditInfo(TNxCustomEdit* AEditor) : TCustomControl(AEditor), FEditor(AEditor) {
  SetVisible(false);
}

void TNxEditInfo::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetColor(FEditor->Color());
  canvas.FillRect(ClientRect());
  const TBitmap& glyph = FEditor->Glyph();
  if (!glyph.Empty()) {
    // Example: a 20-pixel panel and a 16-pixel glyph give top 2.
    const int top = efir::Round((ClientHeight() - glyph.Height()) / 2.0);
    // A 32-bit glyph is blended through its alpha channel; any other format is drawn plainly.
    if (glyph.PixelFormat() == pf32bit) grid::AlphaDrawBlend(canvas, 0, top, glyph);
    else canvas.Draw(0, top, glyph);
  }
  if (!FEditor->ShowPreview()) return;
  RECT preview{glyph.Empty() ? 0 : glyph.Width() + 2, 0, 0, ClientHeight()};
  preview.right = preview.left + 20;
  if (FEditor->PreviewBorder()) {
    canvas.Brush().SetColor(0x808080);
    canvas.FrameRect(preview);
    // The grey frame takes the box's outer pixel, so the owner paints an 18-pixel-wide inside.
    InflateRect(&preview, -1, -1);
  }
  FEditor->DoPreviewDraw(canvas, preview);
}

void TNxEditInfo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  FEditor->InfoMouseDown(Button, Shift, X, Y);
  if (X < FEditor->Glyph().Width() && FEditor->OnGlyphClick) FEditor->OnGlyphClick(FEditor);
}
