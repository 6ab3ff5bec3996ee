/*
 * Implements the asking side of the background question. QueryParentBackground and
 * QueryParentWindowBackground both hand a BackgroundInfo record to the parent with SKC_GETBGINFO.
 * When the parent does not answer, the outcome depends on the record's earlier PaintNow. If it was
 * set and a DC exists, the parent paints itself into the DC. Otherwise the record gets a colour.
 * BackgroundInfoToCacheInfo turns the record into the CacheSourceInfo that painters read.
 * QueryCacheBackground and RestoreCornersEx are built on QueryParentBackground: the first fills a
 * control-sized cache with what lies behind the control, and the second copies that background
 * into the transparent corner pixels of the owner's cache.
 */
#include "skin/engine/manager/background_queries.h"

#include <algorithm>

#include "framework/controls/controls.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/paint_types.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// Sends one message the way the parent takes it: to its window when it has one, else to
// its own dispatch.
LRESULT Ask(TControl* parent, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only a windowed parent whose handle already exists gets a SendMessageW; every other parent is
  // asked through Perform.
  if (parent->IsWindowed() && static_cast<TWinControl*>(parent)->HandleAllocated())
    return SendMessageW(static_cast<TWinControl*>(parent)->Handle(), msg, wParam, lParam);
  return parent->Perform(msg, wParam, lParam);
}

// Lets the parent paint its background and face into the record's DC, its origin moved so
// that (OffsetX, OffsetY) of the parent lands on the DC's origin.
template <class Send>
void PaintParentInto(BackgroundInfo& Info, Send send) {
  efir::gdi::SavedState saved(Info.DC);
  // The record's Rect is left moved into parent coordinates for the caller. For example, with
  // OffsetX 10, OffsetY 5 and Rect {0,0,20,8}, parent point (10,5) lands on DC (0,0), and the clip
  // becomes {10,5,30,13}, so the parent paints only the control's area.
  OffsetViewportOrgEx(Info.DC, -Info.OffsetX, -Info.OffsetY, nullptr);
  OffsetRect(&Info.Rect, Info.OffsetX, Info.OffsetY);
  IntersectClipRect(Info.DC, Info.Rect.left, Info.Rect.top, Info.Rect.right, Info.Rect.bottom);
  // Erasing comes before painting so that the parent's face is drawn over its background.
  send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Info.DC));
  send(WM_PAINT, reinterpret_cast<WPARAM>(Info.DC));
}

// Hands the record to the parent; true when it answered.
template <class Send>
bool AskForInfo(BackgroundInfo& Info, bool PaintNow, Send send) {
  // Kind is reset first because the record may still hold an earlier answer; an unchanged BG_NONE
  // after the send is the only sign that nobody answered.
  Info.Kind = BG_NONE;
  Info.PaintNow = PaintNow;
  send(SM_ALPHACMD, MakeSkinWParam(SKC_GETBGINFO), reinterpret_cast<LPARAM>(&Info));
  return Info.Kind != BG_NONE;
}

}  // namespace

bool QueryParentBackground(BackgroundInfo& Info, TControl* Parent, bool PaintNow) {
  // This is the PaintNow the record held before this call, not the argument. For example,
  // QueryCacheBackground sets it to true beforehand, so a silent parent paints itself into the
  // cache rather than yielding a colour.
  bool paintedBefore = Info.PaintNow;
  auto send = [&](UINT msg, WPARAM w, LPARAM l = 0) { return Ask(Parent, msg, w, l); };
  if (AskForInfo(Info, PaintNow, send)) return true;
  if (paintedBefore && Info.DC) {
    PaintParentInto(Info, send);
    return false;
  }
  Info.Kind = BG_COLOR;
  auto answer = static_cast<TColor>(send(SM_ALPHACMD, MakeSkinWParam(SKC_GETBGCOLOR), 0));
  // A zero answer counts as no answer, so a parent that answers with black falls back to its own
  // Color.
  Info.Color = answer != 0 ? answer : static_cast<TColor>(ColorToRGB(Parent->Color()));
  // The colour is filled only when PaintNow is asked for now and the record has both a bitmap and
  // a DC.
  if (Info.PaintNow && Info.Bitmap && Info.DC) FillRectSolid(Info.DC, Info.Rect, Info.Color);
  return false;
}

bool QueryParentWindowBackground(BackgroundInfo& Info, HWND ParentWnd, bool PaintNow) {
  bool paintedBefore = Info.PaintNow;
  auto send = [&](UINT msg, WPARAM w, LPARAM l = 0) { return SendMessageW(ParentWnd, msg, w, l); };
  if (AskForInfo(Info, PaintNow, send)) return true;
  if (paintedBefore && Info.DC) {
    PaintParentInto(Info, send);
    return false;
  }
  // A bare window has no Color property to fall back on, so the default manager's GLOBALINFO
  // colour is used, or clBtnFace when there is no manager; nothing is filled, even with PaintNow.
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  Info.Color = manager ? GlobalInfoColor(manager) : clBtnFace;
  Info.Kind = BG_COLOR;
  return false;
}

void BackgroundInfoToCacheInfo(const BackgroundInfo& Info, CacheSourceInfo& CacheInfo) {
  // Every kind other than BG_BITMAP, BG_NONE included, becomes a source without a bitmap that
  // holds the colour after ColorToRGB.
  if (Info.Kind == BG_BITMAP)
    MakeCacheSourceInfo(Info.Bitmap, Info.OffsetX, Info.OffsetY, CacheInfo);
  else
    CacheInfo = CacheSourceInfo{nullptr, 0, 0, static_cast<TColor>(ColorToRGB(Info.Color)), false};
}

void QueryCacheBackground(TControl* control, TBitmap* cache, CacheSourceInfo& behind) {
  BackgroundInfo info;
  info.DC = cache->Canvas().Handle();
  info.Bitmap = cache;
  // The control's position is the offset, so the part of the parent under the control lands at the
  // cache's origin.
  info.OffsetX = control->Left();
  info.OffsetY = control->Top();
  info.Rect = {0, 0, control->Width(), control->Height()};
  // Set before asking: a parent that does not answer then paints itself into the cache
  // (a styled panel, a form's picture) instead of leaving its flat colour there.
  info.PaintNow = true;
  if (control->Parent()) QueryParentBackground(info, control->Parent(), true);
  // Whatever the parent painted now lies in the cache itself, at the cache's origin.
  if (info.Kind != BG_COLOR) {
    info.Kind = BG_BITMAP;
    info.Bitmap = cache;
    info.OffsetX = info.OffsetY = 0;
  }
  BackgroundInfoToCacheInfo(info, behind);
}

void RestoreCornersEx(TsCommonData& skinData, int state, uint8_t corners) {
  TsSkinManager* manager = skinData.SkinManager();
  TControl* owner = skinData.OwnerControl;
  // Nothing is restored without a valid border mask, without an owner, or for an owner narrower or
  // lower than 2 pixels.
  if (!MaskIndexValid(manager, skinData.BorderMaskIndex) || !owner || owner->Width() < 2 || owner->Height() < 2) return;
  const PixelRows cache = RowsOf(skinData.CacheBitmap.get());
  if (!cache) return;
  BackgroundInfo info;
  if (owner->Parent()) QueryParentBackground(info, owner->Parent(), false);
  const TsMaskData& entry = manager->Masks[static_cast<size_t>(skinData.BorderMaskIndex)];
  RECT frames = entry.R;
  int count = entry.ImageCount, maskType = entry.MaskType;
  if (entry.Image && count == 0) {
    // An own picture without a frame count holds the three states above their mask.
    maskType = 1, count = 3, frames = {0, 0, entry.Image->Width(), entry.Image->Height()};
  }
  if (count <= 0 || maskType < 0) return;
  const PixelRows image = RowsOf(entry.Image ? entry.Image.get() : manager->MasterBitmap.get());
  if (!image) return;
  CacheSourceInfo behind{nullptr, 0, 0, static_cast<TColor>(ColorToRGB(info.Color)), false};
  // The parent's bitmap offset plus the owner's position locate the owner's origin inside the
  // parent's bitmap.
  if (info.Kind == BG_BITMAP) MakeCacheSourceInfo(info.Bitmap, info.OffsetX + owner->Left(), info.OffsetY + owner->Top(), behind);
  const BackgroundReader background(behind);
  // As an example, take a frame 90 wide with 3 states and state 5. The state is clamped to 2, so a
  // = 2*90/3 = 60 and fw = 30. With a frame 40 high and maskType 1, ph = 20, so only the first
  // half of the rows is read.
  const int a = std::clamp(state, 0, count - 1) * (frames.right - frames.left) / count;
  const int fw = (frames.right - frames.left) / count, ph = (frames.bottom - frames.top) / (maskType + 1);
  const int mw = fw - entry.WL - entry.WR, W = owner->Width(), H = owner->Height();
  const int x0 = frames.left + a, xr = x0 + entry.WL + mw, yb = frames.top + ph - entry.WB;
  struct Corner {
    uint8_t Bit;
    int SX, SY, DX, DY, W, H;
  };
  // Each entry gives the source corner in the border image, the destination in the cache, and the
  // size from the mask's border widths.
  const Corner list[] = {
      {1, x0, frames.top, 0, 0, entry.WL, entry.WT},
      {2, x0, yb, 0, H - entry.WB, entry.WL, entry.WB},
      {8, xr, yb, W - entry.WR, H - entry.WB, entry.WR, entry.WB},
      {4, xr, frames.top, W - entry.WR, 0, entry.WR, entry.WT},
  };
  for (const Corner& c : list) {
    if (!(corners & c.Bit)) continue;
    for (int j = 0; j < c.H; ++j)
      for (int i = 0; i < c.W; ++i) {
        const int sx = c.SX + i, sy = c.SY + j, dx = c.DX + i, dy = c.DY + j;
        // Only pixels that hold the transparent key in the image and lie inside both bitmaps are
        // replaced.
        if (!image.Contains(sx, sy) || !cache.Contains(dx, dy) || !PixelIs(image.At(sx, sy), TransparentKeyColor)) continue;
        uint8_t* q = cache.At(dx, dy);
        if (behind.Ready)
          background.Copy(dx, dy, q);
        else if (maskType != 0 || behind.FillColor != TransparentKeyColor)
          SetPixelColor(q, behind.FillColor);
      }
  }
}
