/*
 * Paints the system track bar from the skin while the system keeps all its behaviour. Geometry
 * comes from the window itself (TBM_GETTHUMBRECT, TBM_GETCHANNELRECT, TBM_GETNUMTICS), and
 * PrepareCache builds the cached image in a fixed order: section background, focus rectangle,
 * channel, ticks and selection markers, OnSkinPaint, and finally the thumb. A left press on the
 * thumb sets thumbDown_, which ThumbState turns into the pressed look, and the press and release
 * fade through RepaintFaded. Application hints are switched off from any press until the release,
 * the capture loss or the destructor. After the base has handled a scroll notification,
 * OnUserChange runs.
 */
#include "skin/engine/controls/s_track_bar.h"

#include <commctrl.h>

#include <cmath>
#include <utility>

#include "framework/controls/application.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/textures.h"
#include "framework/core/messages.h"

namespace {

// The thumb picture is drawn for a thumb this thick; any other thickness scales it.
constexpr int kNaturalThumb = 23;

// A mirror image of the bitmap, upside down or side to side.
void Mirror(TBitmap& bitmap, bool upsideDown) {
  // StretchBlt with a negative extent onto its own DC flips the bitmap in place; the copy starts
  // at the last row or column so the result keeps the same bounds.
  const int w = bitmap.Width(), h = bitmap.Height();
  HDC dc = bitmap.Canvas().Handle();
  if (upsideDown)
    StretchBlt(dc, 0, h - 1, w, -h, dc, 0, 0, w, h, SRCCOPY);
  else
    StretchBlt(dc, w - 1, 0, -w, h, dc, 0, 0, w, h, SRCCOPY);
}

// Length along and thickness across a rectangle, for the bar's orientation.
int Along(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
int Across(const RECT& r, bool vertical) { return vertical ? r.right - r.left : r.bottom - r.top; }

// Swaps the two directions of a rectangle or a point.
RECT Turned(const RECT& r) { return {r.top, r.left, r.bottom, r.right}; }
// Swaps x and y, so {0,5,20,9} becomes {5,0,9,20}; applying it twice gives the original back.
POINT Turned(POINT p) { return {p.y, p.x}; }

}  // namespace

// With csOpaque cleared, the framework does not take the bar as covering all that lies behind it.
// The thumb starts at the picture's natural thickness, so PaintThumb draws it without scaling.
TsTrackBar::TsTrackBar(TComponent* AOwner) : TsSkinnedControl(AOwner, ckTrackBar) {
  SetControlStyle(ControlStyle() & ~static_cast<TControlStyle>(csOpaque));
  SetThumbLength(kNaturalThumb);
}

TsTrackBar::~TsTrackBar() {
  // A press still held when the bar is destroyed would otherwise leave the application's hints
  // off.
  if (hintsHeld_) Application.SetShowHint(savedShowHint_);
}

RECT TsTrackBar::ThumbRect() {
  RECT r{};
  // Without a window the rectangle stays empty.
  if (HandleAllocated()) SendMessageW(Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r;
}

RECT TsTrackBar::ChannelRect() {
  RECT r{};
  if (!HandleAllocated()) return r;
  SendMessageW(Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
  // Some system bars give an upright channel lying down, as if the bar were horizontal.
  if (Vertical() && r.right - r.left > r.bottom - r.top) r = Turned(r);
  return r;
}

// Ticks sit at thumb centres, so the first one lies half a thumb inside the channel's start. With
// tsAuto, channel 10..110, thumb 10 and 5 ticks: step = (100-10)/4 = 22.5, which gives 15, 38, 60,
// 83 and 105 (lround rounds 37.5 and 82.5 up).
std::vector<int> TsTrackBar::TickPositions() {
  if (!HandleAllocated()) return {};
  const int count = static_cast<int>(SendMessageW(Handle(), TBM_GETNUMTICS, 0, 0));
  const RECT channel = ChannelRect();
  const bool vertical = Vertical();
  const int thumb = Along(ThumbRect(), vertical);
  const int start = vertical ? channel.top : channel.left;
  const int end = vertical ? channel.bottom : channel.right;
  std::vector<int> ticks;
  if (count <= 0) return ticks;
  // A single tick has no distance to the next one.
  if (count == 1) return {start + thumb / 2};
  if (TickStyle() == tsAuto) {
    const double step = static_cast<double>(end - start - thumb) / (count - 1);
    for (int i = 0; i < count; ++i) ticks.push_back(static_cast<int>(std::lround(i * step + start + thumb / 2)));
    return ticks;
  }
  // For other styles the ends are computed here. TBM_GETTICPOS indexes only the interior ticks, so
  // tick i asks for i-1.
  ticks.push_back(start + thumb / 2);
  for (int i = 1; i < count - 1; ++i)
    ticks.push_back(static_cast<int>(SendMessageW(Handle(), TBM_GETTICPOS, static_cast<WPARAM>(i - 1), 0)));
  ticks.push_back(end - thumb / 2);
  return ticks;
}

int TsTrackBar::ThumbState() {
  if (thumbDown_) return 2;
  return SkinData->HotState() ? 1 : 0;
}

// The thumb is painted last so nothing covers it. The focus rectangle is drawn one pixel inside
// the edges, before the channel.
void TsTrackBar::PrepareCache() {
  CacheSourceInfo behind;
  TBitmap* cache = BeginCache(behind);
  const RECT client{0, 0, Width(), Height()};
  RenderControlItem(*SkinData, behind, true, SkinData->HotState() ? 1 : 0, client, {0, 0}, cache, false);
  if (showFocus_ && (Focused() || thumbDown_)) DrawDottedFocusRect(cache->Canvas(), {1, 1, Width() - 1, Height() - 1});
  PaintChannel();
  if (OnSkinPaint) OnSkinPaint(this, cache->Canvas());
  PaintThumb();
  FinishCache();
}

// The "SLIDERCHANNEL" picture is centred across the system's channel at the picture's cell size.
// For a vertical channel from 10 to 18 with cell.cx 5: left = 10 + (8-5+1)/2 = 12, right = 12+5-1
// = 16.
void TsTrackBar::PaintChannel() {
  TsSkinManager* manager = SkinData->SkinManager();
  const bool vertical = Vertical();
  const RECT thumb = ThumbRect();
  RECT r = ChannelRect();
  const int mask = MaskIndexByName(manager, SkinData->SectionIndex, SkinData->SkinSection(), "SLIDERCHANNEL");
  if (MaskIndexValid(manager, mask)) {
    const SIZE cell = GlyphCellSize(manager, mask);
    if (vertical) {
      r.left += (r.right - r.left - cell.cx + 1) / 2;
      r.right = r.left + cell.cx - 1;
    } else {
      r.top += (r.bottom - r.top - cell.cy + 1) / 2;
      r.bottom = r.top + cell.cy - 1;
    }
    // The cache serves as its own background source, so the slices blend onto what is already
    // painted there.
    CacheSourceInfo self;
    MakeCacheSourceInfo(&Cache(), 0, 0, self);
    PaintSkinSlices(&Cache(), r, true, self, manager->Masks[static_cast<size_t>(mask)],
                    SkinData->HotState() ? 1 : 0, true, manager);
  }
  // Ticks and markers are placed relative to the thumb's thickness. Markers are drawn only while
  // the selection has a positive end.
  const int thickness = Across(thumb, vertical);
  if (TickStyle() != tsNone) PaintTicks(ChannelRect(), thickness);
  if (SelStart() > 0 || SelEnd() > 0) PaintSelectionMarkers(ChannelRect(), thickness);
}

// Ticks are laid out as for a horizontal bar; an upright bar turns the points.
void TsTrackBar::PaintTicks(const RECT& channel, int thumbThickness) {
  const bool vertical = Vertical();
  const RECT c = vertical ? Turned(channel) : channel;
  // d is the gap between the channel edge and the tick row: half of what the thumb sticks out
  // beyond the channel, plus 2. A 23-pixel thumb over a 4-pixel channel gives (23-4)/2+2 = 11.
  const int d = (thumbThickness - (c.bottom - c.top)) / 2 + 2;
  const bool selection = SelStart() != 0 || SelEnd() != 0;
  const std::vector<int> ticks = TickPositions();
  for (size_t i = 0; i < ticks.size(); ++i) {
    const int index = static_cast<int>(i);
    // While a selection is set, a tick whose index equals SelStart or SelEnd is left out.
    if (selection && (index == SelStart() || index == SelEnd())) continue;
    const int x = ticks[i];
    // Ticks go above unless only bottom-right marks are wanted, and below unless only top-left
    // ones are. An upper tick starts tickLength_ further up so that it ends d away from the
    // channel.
    if (TickMarks() != tmBottomRight) {
      const POINT at{x, c.top - d - tickLength_};
      PaintTick(vertical ? Turned(at) : at);
    }
    if (TickMarks() != tmTopLeft) {
      const POINT at{x, c.bottom + d};
      PaintTick(vertical ? Turned(at) : at);
    }
  }
}

void TsTrackBar::PaintTick(POINT at) {
  TsSkinManager* manager = SkinData->SkinManager();
  const bool vertical = Vertical();
  const int mask =
      MaskIndexByName(manager, SkinData->SectionIndex, SkinData->SkinSection(), vertical ? "TICKVERT" : "TICKHORZ");
  // Without a skin picture the tick is a small frame, tickLength_ by 2, in the button shadow
  // colour with white.
  if (!MaskIndexValid(manager, mask)) {
    RECT r = vertical ? RECT{at.x, at.y, at.x + tickLength_, at.y + 2} : RECT{at.x, at.y, at.x + 2, at.y + tickLength_};
    int width = 1;
    DrawColorFrame(Cache().Canvas().Handle(), r, ColorToRGB(clBtnShadow), 0xFFFFFF, width);
    return;
  }
  const TsMaskData& m = manager->Masks[static_cast<size_t>(mask)];
  // Centred on its place: back by half a state picture.
  if (vertical)
    at.y -= (m.R.bottom - m.R.top) / ((std::max(m.MaskType, 0) + 1) * 2);
  else
    at.x -= (m.R.right - m.R.left) / (std::max(m.ImageCount, 1) * 2);
  CacheSourceInfo self;
  MakeCacheSourceInfo(&Cache(), 0, 0, self);
  // Ticks follow the thumb's state, so they light up and press with it.
  PaintMaskFrame(&Cache(), at, ThumbState(), 1, m, self);
}

void TsTrackBar::PaintSelectionMarkers(const RECT& channel, int thumbThickness) {
  const int count = static_cast<int>(SendMessageW(Handle(), TBM_GETNUMTICS, 0, 0));
  // The spacing needs at least two ticks.
  if (count < 2) return;
  const bool vertical = Vertical();
  const RECT c = vertical ? Turned(channel) : channel;
  const int thumbAlong = Along(ThumbRect(), vertical);
  // Uses the same spacing as tsAuto ticks. A marker lies at (value+1)*step along the bar; with
  // step 22.5 and SelStart 1, that is lround(45) = 45.
  const double step = static_cast<double>((c.right - c.left) - thumbAlong) / (count - 1);
  const int d = (thumbThickness - (c.bottom - c.top)) / 2 + 2;
  TCanvas& canvas = Cache().Canvas();
  const TColor ink = GlobalInfoFontColor(SkinData->SkinManager());
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(ink);
  canvas.Pen().SetColor(ink);
  // A right triangle with its upright leg at x running from y to y+dy and its flat leg out to
  // x+dx. The first marker points back (dx -3), the last one forward (dx 3), and both point away
  // from the channel.
  auto triangle = [&](int x, int y, int dx, int dy) {
    POINT points[3] = {{x, y}, {x, y + dy}, {x + dx, y + dy}};
    if (vertical)
      for (POINT& p : points) p = Turned(p);
    Polygon(canvas.Handle(), points, 3);
  };
  const int first = static_cast<int>(std::lround((SelStart() + 1) * step));
  const int last = static_cast<int>(std::lround((SelEnd() + 1) * step));
  if (TickMarks() != tmBottomRight) {
    const int y = c.top - d - tickLength_;
    triangle(first, y, -3, -3);
    triangle(last, y, 3, -3);
  }
  if (TickMarks() != tmTopLeft) {
    const int y = c.bottom + d;
    triangle(first, y, -3, 3);
    triangle(last, y, 3, 3);
  }
}

void TsTrackBar::PaintThumb() {
  TsSkinManager* manager = SkinData->SkinManager();
  const bool vertical = Vertical();
  const RECT r = ThumbRect();
  const int section = SkinData->SectionIndex;
  const std::string& name = SkinData->SkinSection();
  // Only upright bars look for "SLIDERVMASK"; any bar falls back to "SLIDERMASK", and without
  // either no thumb is drawn.
  int mask = vertical ? MaskIndexByName(manager, section, name, "SLIDERVMASK") : -1;
  if (!MaskIndexValid(manager, mask)) mask = MaskIndexByName(manager, section, name, "SLIDERMASK");
  if (!MaskIndexValid(manager, mask)) return;
  const TsMaskData& m = manager->Masks[static_cast<size_t>(mask)];
  const int mw = MaskStateWidth(m), mh = MaskStateHeight(m);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Too small to be resampled or to show anything of the picture.
  if (w < 2 || h < 2 || mw < 1 || mh < 1) return;
  // Scaling is needed only when the thumb's thickness differs from the natural 23 and its
  // rectangle is not exactly one state picture.
  const bool scaled = Across(r, vertical) != kNaturalThumb && !(w == mw && h == mh);
  // With ticks only at the top or left, the picture is flipped so it points towards them: top to
  // bottom for a horizontal bar, side to side for an upright one.
  const bool mirrored = TickMarks() == tmTopLeft;
  const int state = ThumbState();
  if (!scaled && !mirrored) {
    CacheSourceInfo self;
    MakeCacheSourceInfo(&Cache(), 0, 0, self);
    // At natural size the picture is centred in the thumb rectangle.
    PaintMaskFrame(&Cache(), {r.left + (w - mw) / 2, r.top + (h - mh) / 2}, state, 1, m, self);
    return;
  }
  // The thumb is drawn at the picture's own size and brought back to the thumb's.
  TBitmap under(w, h, pf24bit);
  BitBlt(under.Canvas().Handle(), 0, 0, w, h, Cache().Canvas().Handle(), r.left, r.top, SRCCOPY);
  TBitmap work(mw, mh, pf24bit);
  ResampleBitmap(&under, &work, mw, mh, 6);
  // The background is flipped before painting and flipped back after it, so only the thumb picture
  // ends up mirrored.
  if (mirrored) Mirror(work, !vertical);
  CacheSourceInfo self;
  MakeCacheSourceInfo(&work, 0, 0, self);
  PaintMaskFrame(&work, {0, 0}, state, 1, m, self);
  if (mirrored) Mirror(work, !vertical);
  TBitmap back(w, h, pf24bit);
  ResampleBitmap(&work, &back, w, h, 6);
  BitBlt(Cache().Canvas().Handle(), r.left, r.top, w, h, back.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TsTrackBar::ButtonDown(POINT at) {
  // Hints go off once per press, whether or not the press hits the thumb.
  if (!hintsHeld_) {
    savedShowHint_ = Application.ShowHint();
    Application.SetShowHint(false);
    hintsHeld_ = true;
  }
  const RECT thumb = ThumbRect();
  // A press beside the thumb changes no look and only stops a running fade.
  if (!PtInRect(&thumb, at)) {
    StopFading();
    return;
  }
  thumbDown_ = true;
  SkinData->BackgroundChanged = false;
  RepaintFaded(aeMouseDown, true);
}

void TsTrackBar::ButtonUp(POINT at) {
  // The release always restores hints, even when the press did not hit the thumb.
  if (hintsHeld_) {
    Application.SetShowHint(savedShowHint_);
    hintsHeld_ = false;
  }
  const RECT thumb = ThumbRect();
  // A thumb let go beside itself is up again all the same.
  if (!thumbDown_ && !PtInRect(&thumb, at)) {
    StopFading();
    return;
  }
  thumbDown_ = false;
  SkinData->BackgroundChanged = false;
  RepaintFaded(aeMouseUp, true);
}

bool TsTrackBar::SkinCommand(TMessage& Message) {
  // The last blended frame is the new look only to within a step: show the image itself.
  if (SkinSubCommand(Message.WParam) == SKC_STOPANIMATION) {
    StopFading();
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
    return true;
  }
  return TsSkinnedControl::SkinCommand(Message);
}

void TsTrackBar::SkinChanged(WORD subCommand) {
  // Removing the skin is the only change that rebuilds the window, so it comes back as the
  // framework's track bar.
  if (subCommand == SKC_REMOVESKIN) RecreateWithoutSkin();
}

bool TsTrackBar::SkinnedMessage(TMessage& Message) {
  // Returning false lets the usual handling run as well, so the system bar still gets the focus,
  // the mouse and the scroll messages.
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A fade in progress shows the new look when it ends.
      if (!FadeRunning()) Changed();
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (Enabled()) ButtonDown(PointOf(Message.LParam));
      return false;
    case WM_LBUTTONUP:
      if (Enabled()) ButtonUp(PointOf(Message.LParam));
      return false;
    case CN_HSCROLL:
    case CN_VSCROLL:
      // The position moved, so the image is rebuilt with the thumb's new place.
      Changed();
      return false;
    // The press ended without a release here (another window took the mouse).
    case WM_CAPTURECHANGED:
      // A point of {-1,-1} lies outside any thumb, yet a held thumb still goes up through
      // ButtonUp.
      if (thumbDown_ && reinterpret_cast<HWND>(Message.LParam) != Handle()) ButtonUp({-1, -1});
      return false;
    case CM_ENABLEDCHANGED:
      // A bar that gets disabled while its thumb is held drops the pressed look.
      thumbDown_ = false;
      Changed();
      return false;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // While the thumb is held the look stays pressed.
      if (thumbDown_) return false;
      return TsSkinnedControl::SkinnedMessage(Message);
    default:
      return TsSkinnedControl::SkinnedMessage(Message);
  }
}

void TsTrackBar::WndProc(TMessage& Message) {
  TsSkinnedControl::WndProc(Message);
  // Runs after the base has processed the notification, so the handler sees the new position,
  // skinned or not.
  if ((Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) && OnUserChange) OnUserChange(this);
}
