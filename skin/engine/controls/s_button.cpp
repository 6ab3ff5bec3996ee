/*
 * Paints the skinned push button into its cache bitmap. The background and skin frame are rendered
 * for the current state, the window region is cut, and the centred caption is written on top, with
 * focus around it.
 */
#include "skin/engine/controls/s_button.h"

#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"

TsButton::TsButton(TComponent* AOwner) : TsSkinnedButton(AOwner, ckButton) {}

UINT TsButton::CaptionFormat() const { return DT_EXPANDTABS | DT_CENTER | (WordWrap() ? DT_WORDBREAK : 0); }

RECT TsButton::CaptionRect(int state) {
  const std::string caption = Caption();
  // A width of Width - 2 wraps the text inside the button; an empty caption measures with 0.
  const int limit = caption.empty() ? 0 : Width() - 2;
  const UINT lines = WordWrap() ? DT_WORDBREAK : DT_SINGLELINE;
  const RECT text = MeasureTextOnDC(SkinData->CacheBitmap->Canvas().Handle(), caption, {0, 0, limit, 0},
                                    DT_EXPANDTABS | DT_CENTER | lines);
  // Centring example: width 75 with text 30 wide gives dx 22, so r spans 21 to 55.
  const int dx = (Width() - (text.right - text.left)) / 2;
  const int dy = (Height() - (text.bottom - text.top)) / 2;
  RECT r{dx - 1, dy, Width() - dx + 2, Height() - dy};
  if (state == 2) OffsetRect(&r, 1, 1);
  return r;
}

void TsButton::PaintCaption(int state) {
  TCanvas& canvas = SkinData->CacheBitmap->Canvas();
  canvas.Brush().SetStyle(bsClear);
  const RECT r = CaptionRect(state);
  WriteSkinText(canvas, Caption(), Enabled(), r, CaptionFormat(), *SkinData, state != 0);
  // A button without a caption shows no focus.
  if (!Caption().empty()) PaintFocus(canvas, r);
}

void TsButton::PrepareCache() {
  CacheSourceInfo behind;
  TBitmap* cache = BeginCache(behind);
  const int state = CurrentState();
  RenderControlItem(*SkinData, behind, true, state, {0, 0, Width(), Height()}, {0, 0}, cache, false);
  CutRegion(state);
  PaintCaption(state);
  FinishCache();
}
