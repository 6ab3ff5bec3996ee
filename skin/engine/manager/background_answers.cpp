/*
 * Answers what lies behind a skinned control or window, for drawing see-through parts.
 * FillBackgroundInfo fills a BackgroundInfo with a colour or a cache bitmap, or passes the
 * question up to the parent and shifts the offsets by this control's position on the way back.
 * BackgroundColor gives a single colour for the same cases, and the CacheInfo functions turn a
 * parent's answer into a CacheSourceInfo. The two CopyCache functions copy part of a cache into a
 * DC while clipping out children. One depth counter, shared by every control and every thread,
 * stops the upward passing.
 */
#include "skin/engine/manager/background_answers.h"

#include <cwchar>

#include "framework/controls/controls.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// A chain of see-through controls passes the question up once per level; a parent that
// hands it back to the asker (an adapter passing it on, parent links that loop) would pass
// it on for ever, so the passing stops at this depth and the answer becomes a plain colour.
constexpr int MaxPassDepth = 64;
// Counts the FillBackgroundInfo calls now passing the question up, across all controls.
int passDepth = 0;

// Raises the depth for its lifetime and lowers it again when the scope ends, even through an
// exception from a parent query. Copies are deleted so that each scope counts exactly once.
class PassScope {
 public:
  PassScope() { ++passDepth; }
  ~PassScope() { --passDepth; }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
};

// The record describes `cache` at the answerer's origin, or paints from it.
void AnswerFromCache(BackgroundInfo& Info, TBitmap& cache) {
  // When painting, the offsets are the caller's source position in the cache. Otherwise they are
  // reset to 0 and each level adds its own position on the way down: with the parent at (3,4) and
  // the asker at (10,5), the asker ends with (13,9).
  Info.Kind = BG_BITMAP;
  if (Info.PaintNow) {
    // Through the cache's own canvas: a bitmap can sit in one DC only.
    BitBlt(Info.DC, Info.Rect.left, Info.Rect.top, Info.Rect.right - Info.Rect.left, Info.Rect.bottom - Info.Rect.top,
           cache.Canvas().Handle(), Info.OffsetX, Info.OffsetY, SRCCOPY);
  } else {
    Info.Bitmap = &cache;
    Info.OffsetX = Info.OffsetY = 0;
  }
}

void AnswerColor(BackgroundInfo& Info, TColor color) {
  Info.Kind = BG_COLOR;
  Info.Color = color;
}

// Without a default manager the answer is the button-face colour.
TColor DefaultGlobalColor() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return manager ? GlobalInfoColor(manager) : static_cast<TColor>(ColorToRGB(clBtnFace));
}

}  // namespace

// Without a skin, with a custom colour or with no section, the owner's colour is the answer;
// without an owner only the kind is set and Info.Color is left as it came.
void TsCommonData::FillBackgroundInfo(BackgroundInfo& Info, bool Hot, HWND Wnd) {
  const TsGeneralData* s = Section();
  if (!SkinActiveFor(this, false) || CustomColor() || !s) {
    if (OwnerControl) AnswerColor(Info, OwnerControl->Color());
    else Info.Kind = BG_COLOR;
    return;
  }
  int t = Hot ? s->HotTransparency : s->Transparency;
  int g = Hot ? s->HotGradientPercent : s->GradientPercent;
  int i = Hot ? s->HotImagePercent : s->ImagePercent;
  // A fully opaque background with no gradient and no image gives a plain colour. Bitmap still
  // gets the cache, which may be null.
  if (t == 0 && g <= 0 && i <= 0) {
    Info.Bitmap = CacheBitmap.get();
    AnswerColor(Info, BackgroundColor(Hot, nullptr));
    if (Info.PaintNow && Info.DC) FillRectSolid(Info.DC, Info.Rect, Info.Color);
    return;
  }
  // The control answers from itself when it is not fully see-through, or when its border mask is
  // wide. For example, WL=12 and WR=13 make 25, which is over 24.
  bool ownImage = t != 100 || [&] {
    TsSkinManager* manager = SkinManager();
    if (!MaskIndexValid(manager, s->BorderIndex)) return false;
    const TsMaskData& m = manager->Masks[static_cast<size_t>(s->BorderIndex)];
    return m.WL + m.WR > 24 || m.WT + m.WB > 24;
  }();
  if (ownImage) {
    if (CacheBitmap) return AnswerFromCache(Info, *CacheBitmap);
    // With no cache yet, a partly see-through control answers a fixed colour and a fully
    // see-through one answers its parent's colour.
    if (t != 100) return AnswerColor(Info, 0xFF00FF);
    return AnswerColor(Info, OwnerControl && OwnerControl->Parent() ? ControlBackgroundColor(OwnerControl->Parent())
                                                                    : DefaultGlobalColor());
  }
  // At the depth limit the question is not passed on, and a plain colour is given.
  if (passDepth >= MaxPassDepth) return AnswerColor(Info, DefaultGlobalColor());
  PassScope pass;
  if (OwnerControl && OwnerControl->Parent()) {
    int left = OwnerControl->Left(), top = OwnerControl->Top();
    if (Info.PaintNow) {
      // The offsets say where to copy from in the answerer: in the parent that place lies
      // further by this control's position.
      Info.OffsetX += left;
      Info.OffsetY += top;
      QueryParentBackground(Info, OwnerControl->Parent(), true);
    } else if (QueryParentBackground(Info, OwnerControl->Parent(), false) && Info.Kind == BG_BITMAP) {
      Info.OffsetX += left;
      Info.OffsetY += top;
    }
  } else if (Wnd) {
    // Without a control, the parent window is asked instead. The window's screen rectangle is
    // mapped into the parent's client coordinates, and its top-left corner is the shift. This
    // branch ignores PaintNow.
    HWND parent = GetParent(Wnd);
    if (QueryParentWindowBackground(Info, parent, false) && Info.Kind == BG_BITMAP) {
      RECT r;
      GetWindowRect(Wnd, &r);
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
      Info.OffsetX += r.left;
      Info.OffsetY += r.top;
    }
  } else {
    AnswerColor(Info, DefaultGlobalColor());
  }
}

// t is 0 for the section colour, 100 for the parent's colour, and anything between mixes the two
// by t/100 (t=30 gives 0.3). A custom colour with t=0 falls through to the owner's colour.
TColor TsCommonData::BackgroundColor(bool Hot, HWND Wnd) {
  const TsGeneralData* s = Section();
  if (SkinActiveFor(this, false) && s) {
    TColor c = Hot ? s->HotColor : s->Color;
    int t = Hot ? s->HotTransparency : s->Transparency;
    if (t == 0 && !CustomColor()) return c;
    if (t == 100) {
      if (OwnerControl) return ControlBackgroundColor(OwnerControl->Parent());
      if (Wnd) return WindowBackgroundColor(GetParent(Wnd));
      return clBtnFace;
    }
    if (t != 0) {
      // A partly see-through background with no owner control gives 0.
      if (!OwnerControl) return 0;
      return MixColors(c, ControlBackgroundColor(OwnerControl->Parent()), t / 100.0);
    }
  }
  return OwnerControl ? OwnerControl->Color() : clBtnFace;
}

// Asks the parent without painting and converts its answer. Otherwise there is no cache: offsets
// are 0, the fill colour is this control's own background, and Ready is false.
void TsCommonData::ParentCacheInfo(CacheSourceInfo& Info) {
  if (SkinActiveFor(this, false) && OwnerControl && OwnerControl->Parent()) {
    BackgroundInfo local;
    QueryParentBackground(local, OwnerControl->Parent(), false);
    BackgroundInfoToCacheInfo(local, Info);
    return;
  }
  Info.X = Info.Y = 0;
  Info.FillColor = BackgroundColor(false, nullptr);
  Info.Ready = false;
}

// Skin off, a locked cache, no owner, a hidden owner or one still being created all count as
// following the parent.
bool TsCommonData::BackgroundFollowsParent() {
  if (CacheLocked || !SkinActiveFor(this, false) || !OwnerControl || !OwnerControl->Visible() ||
      (OwnerControl->ControlState() & csCreating))
    return true;
  const TsGeneralData* s = Section();
  if (!s) return false;
  bool varies = !OwnerControl->Enabled() || s->Transparency > 0;
  TWinControl* parent = OwnerControl->Parent();
  // Only a varying background (disabled or see-through) asks the parent, and only when the parent
  // has a handle; the parent must answer 1.
  if (varies && parent && parent->HandleAllocated()) return AskControlSkinCommand(parent, SKC_ISBGVARYING) == 1;
  return varies;
}

// A null or parentless window gives the empty info.
void WindowParentCacheInfo(HWND Wnd, CacheSourceInfo& Info) {
  Info.Ready = false;
  HWND parent = Wnd ? GetParent(Wnd) : nullptr;
  if (!parent) {
    Info = EmptyCacheSourceInfo;
    return;
  }
  BackgroundInfo local;
  QueryParentWindowBackground(local, parent, false);
  BackgroundInfoToCacheInfo(local, Info);
}

bool IsParentBackgroundVarying(TsCommonData& SkinData) {
  TWinControl* parent = SkinData.OwnerControl ? SkinData.OwnerControl->Parent() : nullptr;
  return parent && parent->HandleAllocated() && AskControlSkinCommand(parent, SKC_ISBGVARYING) == 1;
}

namespace {

// ClipRect sets both where and how much to copy; only the top-left of SourceRect is used.
void CopyCacheArea(TBitmap& cache, const RECT& SourceRect, HDC dc, const RECT& ClipRect) {
  BitBlt(dc, ClipRect.left, ClipRect.top, ClipRect.right - ClipRect.left, ClipRect.bottom - ClipRect.top,
         cache.Canvas().Handle(), SourceRect.left, SourceRect.top, SRCCOPY);
}

void Exclude(HDC dc, const RECT& r) { ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom); }

bool IsGroupBox(HWND wnd) {
  wchar_t name[16];
  if (!GetClassNameW(wnd, name, 16) || _wcsicmp(name, L"Button") != 0) return false;
  return (GetWindowLongW(wnd, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX && !(GetWindowLongW(wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// Leaves out a group box's caption band and frame; without a manager it is not left out.
void ExcludeGroupBoxFrame(HDC dc, HWND box, const RECT& r) {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (!manager) return;
  // The caption height comes from the box itself, and the border widths from the GROUPBOX
  // section's BORDERSMASK. The box's inside stays in the clip, so the cache shows there.
  int section = SectionIndexByName(manager, "GROUPBOX");
  int mask = MaskIndexByName(manager, section, "GROUPBOX", "BORDERSMASK");
  int caption = static_cast<int>(SendSkinCommandToWindow(box, SKC_GETCAPTIONHEIGHT));
  int left = MaskBorderLeft(manager, mask), right = MaskBorderRight(manager, mask), bottom = MaskBorderBottom(manager, mask);
  Exclude(dc, {r.left, r.top, r.right, r.top + caption});
  Exclude(dc, {r.left, r.top, r.left + left, r.bottom});
  Exclude(dc, {r.right - right, r.top, r.right, r.bottom});
  Exclude(dc, {r.left, r.bottom - bottom, r.right, r.bottom});
}

}  // namespace

// Windowed children that are not opaque stay in the clip; other children are cut out after being
// shifted by (dx, dy) from parent coordinates. SavedState restores the DC's clip on return, and a
// missing cache or parent copies nothing.
void CopyCacheExceptControls(TWinControl* parent, TsCommonData& SkinData, const RECT& SourceRect, int dy, int dx,
                             HDC dc, const RECT& ClipRect) {
  if (!SkinData.CacheBitmap || !parent) return;
  efir::gdi::SavedState saved(dc);
  IntersectClipRect(dc, ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom);
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    RECT bounds = child->BoundsRect();
    if (!child->Visible() || !efir::skin::RectsOverlap(ClipRect, bounds)) continue;
    if (!child->IsWindowed() || (child->ControlStyle() & csOpaque)) {
      OffsetRect(&bounds, dx, dy);
      Exclude(dc, bounds);
    }
  }
  CopyCacheArea(*SkinData.CacheBitmap, SourceRect, dc, ClipRect);
}

void CopyCacheExceptWindows(HWND wnd, TsCommonData& SkinData, const RECT& SourceRect, int dy, int dx, HDC dc,
                            const RECT& ClipRect) {
  if (!SkinData.CacheBitmap || !wnd) return;
  efir::gdi::SavedState saved(dc);
  IntersectClipRect(dc, ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom);
  RECT outer;
  GetWindowRect(wnd, &outer);
  // Children's screen rectangles are made relative to the parent's window rectangle (not its
  // client area) and then shifted by (dx, dy). Group boxes lose only their frame.
  for (HWND child = GetWindow(wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r;
    GetWindowRect(child, &r);
    // The same sign as for controls: the offsets move the children's places.
    OffsetRect(&r, dx - outer.left, dy - outer.top);
    if (IsGroupBox(child))
      ExcludeGroupBoxFrame(dc, child, r);
    else
      Exclude(dc, r);
  }
  CopyCacheArea(*SkinData.CacheBitmap, SourceRect, dc, ClipRect);
}
