/*
 * Shared painting steps for adapters: copying a font from a window, a handle or a LOGFONT into a
 * framework font; running a paint under a guard that reports each distinct fault once; copying or
 * blending the background described by a CacheSourceInfo; and drawing skin glyphs from the
 * manager's masks. PaintGraphicControls composites a parent's windowless children in three passes
 * over one off-screen bitmap: a background for every child, then each child's WM_PAINT in control
 * order, then each child's rectangle copied to the target DC. The list of reported faults and its
 * reentry flag are function statics shared by all callers.
 */
#include "skin/forms/adapters/adapter_paint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/controls/application.h"
#include "framework/controls/controls.h"
#include "framework/core/flag_scope.h"
#include "framework/controls/forms.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/data/skin_command.h"

namespace {

// The graphic children that take part in PaintGraphicControls.
bool PaintsAsGraphic(TControl* child, HDC dc) {
  // Windowed children paint through their own windows, and hidden or empty children have nothing
  // to add.
  if (child->IsWindowed() || !child->Visible() || child->Width() < 1 || child->Height() < 1) return false;
  if (child->ComponentState() & csDestroying) return false;
  const RECT bounds = child->BoundsRect();
  // Only children whose bounds meet the DC's clip region are kept.
  return RectVisible(dc, &bounds) != 0;
}

}  // namespace

void AssignWindowFont(TFont& font, HWND wnd) {
  auto handle = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  // WM_GETFONT answers null for a window that uses the system font, so DEFAULT_GUI_FONT stands in.
  AssignFontHandle(font, handle ? handle : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

void AssignFontHandle(TFont& font, HFONT handle) {
  LOGFONTW lf{};
  // When GetObjectW fills nothing, the font keeps its previous settings.
  if (GetObjectW(handle, sizeof lf, &lf)) AssignLogFont(font, lf);
}

void AssignLogFont(TFont& font, const LOGFONTW& lf) {
  font.SetName(efir::text::toAnsi(lf.lfFaceName));
  font.SetHeight(lf.lfHeight);
  TFontStyles style = 0;
  // Weight 600 (semibold) stays regular; only 700 and above counts as bold.
  if (lf.lfWeight >= FW_BOLD) style |= fsBold;
  if (lf.lfItalic) style |= fsItalic;
  if (lf.lfUnderline) style |= fsUnderline;
  font.SetStyle(style);
  font.SetCharset(lf.lfCharSet);
}

void PaintGuarded(const std::function<void()>& paint) {
  try {
    paint();
  } catch (...) {
    // A paint that fails leaves the old picture; the next change paints again.
    ReportPaintFault(efir::CurrentExceptionMessage());
  }
}

void ReportPaintFault(const std::string& message) {
  // What the painting reported: a fault comes back at every repaint, the report's own
  // message box included, so each is told once, and none while one is being told.
  static std::vector<std::string> reported;
  static bool reporting = false;
  if (reporting || std::find(reported.begin(), reported.end(), message) != reported.end()) return;
  // The message is recorded before the box is shown, so a repaint raised by the box with the same
  // fault returns at once.
  reported.push_back(message);
  FlagScope telling(reporting);
  Application.ShowException(message);
}

void ApplyDisabledWindowLook(TBitmap& cache, const CacheSourceInfo& behind, POINT at) {
  if (behind.Ready && behind.Bitmap) {
    const int x = at.x + behind.X, y = at.y + behind.Y;
    // The rectangle is inclusive: a 20x10 cache at at=(5,3) with behind X=2, Y=1 reads
    // {7,4,26,13}.
    const RECT source{x, y, x + cache.Width() - 1, y + cache.Height() - 1};  // inclusive
    CopyBlendedRect(&cache, 0, 0, behind.Bitmap, source, 0.4, kNoKeyColor);
  } else {
    // With no ready picture behind, the cache is tinted toward the fill colour with the same 0.4
    // weight.
    TintBitmap(&cache, behind.FillColor, 0xFF00FF, 0.4);
  }
}

void PaintParentBackground(HWND wnd, TBitmap& bitmap, POINT at) {
  BackgroundInfo info;
  info.DC = bitmap.Canvas().Handle();
  info.Rect = {0, 0, bitmap.Width(), bitmap.Height()};
  info.OffsetX = at.x;
  info.OffsetY = at.y;
  info.PaintNow = true;
  // The offsets place the window within its parent, so the parent's background lands in the bitmap
  // where it lies behind the window.
  QueryParentWindowBackground(info, GetParent(wnd), true);
}

void CopyBackgroundBehind(TBitmap& bitmap, const RECT& rect, const CacheSourceInfo& behind, POINT at) {
  HDC dc = bitmap.Canvas().Handle();
  if (behind.Ready && behind.Bitmap)
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, behind.Bitmap->Canvas().Handle(),
           at.x + behind.X, at.y + behind.Y, SRCCOPY);
  else
    FillRectSolid(dc, rect, behind.FillColor);
}

CacheSourceInfo BitmapSource(TBitmap& bitmap) {
  CacheSourceInfo info;
  // Zero offsets: the bitmap is its own background, pixel for pixel.
  MakeCacheSourceInfo(&bitmap, 0, 0, info);
  return info;
}

bool PaintSkinGlyph(TBitmap& bitmap, TsSkinManager* manager, int maskIndex, POINT at, int state) {
  // Masks is indexed only after MaskIndexValid has accepted the index.
  if (!MaskIndexValid(manager, maskIndex)) return false;
  PaintMaskFrame(&bitmap, at, state, 1, manager->Masks[static_cast<size_t>(maskIndex)], BitmapSource(bitmap));
  return true;
}

void UseCaptionFont(TCanvas& canvas) {
  efir::gdi::Object<HFONT> caption(efir::skin::CreateCaptionFont());
  LOGFONTW lf{};
  // On failure the canvas font is left as it was; on success only bold is carried over, while
  // italic and underline are cleared.
  if (!caption || !GetObjectW(caption.get(), sizeof lf, &lf)) return;
  canvas.Font().SetName(efir::text::toAnsi(lf.lfFaceName));
  canvas.Font().SetHeight(lf.lfHeight);
  canvas.Font().SetStyle(lf.lfWeight >= FW_BOLD ? fsBold : 0);
  canvas.Font().SetCharset(lf.lfCharSet);
}

void PaintGraphicControls(HDC dc, TWinControl* parent, POINT offset) {
  if (!parent || !parent->Visible() || parent->ControlCount() == 0) return;
  RECT clip{};
  // With nothing visible to paint into, the parent is only sent SKC_SETPARENTPENDING, and nothing
  // is drawn.
  if (GetClipBox(dc, &clip) <= NULLREGION || IsRectEmpty(&clip)) {
    if (parent->HandleAllocated()) SendSkinCommandToWindow(parent->Handle(), SKC_SETPARENTPENDING, 0);
    return;
  }
  std::vector<TControl*> children;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    if (PaintsAsGraphic(child, dc)) children.push_back(child);
  }
  if (children.empty()) return;
  // An aligned child of an MDI frame sits beside the client area: it hears that its picture
  // is about to be taken, so it can bring it up to date.
  auto* form = dynamic_cast<TForm*>(parent);
  if (form && form->FormStyle() == fsMDIForm)
    for (TControl* child : children)
      if (child->Align() != alNone) child->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_REPAINTGRAPHICS), 0);
  BackgroundInfo behind;
  // The parent's background is queried once and shared by every child below.
  QueryParentBackground(behind, parent, false);
  const RECT area = parent->ClientRect();
  HDC screen = GetDC(nullptr);
  efir::gdi::MemoryDC memory(screen);
  // Sized to the client area, with each side at least 1, so an empty client still yields a bitmap.
  efir::gdi::Object<HBITMAP> bitmap(CreateCompatibleBitmap(screen, std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1)));
  ReleaseDC(nullptr, screen);
  efir::gdi::Selection keep(memory, bitmap.get());
  // Each child's place first takes what lies behind it, then every child paints in order, so
  // a see-through child shows the ones below it.
  for (TControl* child : children) {
    const RECT r = child->BoundsRect();
    // Opaque children get their own background colour; the others get the parent's picture at its
    // offsets, or its plain colour.
    if (child->ControlStyle() & csOpaque)
      FillRectSolid(memory, r, ControlBackgroundColor(child));
    else if (behind.Kind == BG_BITMAP && behind.Bitmap)
      BitBlt(memory, r.left, r.top, r.right - r.left, r.bottom - r.top, behind.Bitmap->Canvas().Handle(),
             r.left + behind.OffsetX, r.top + behind.OffsetY, SRCCOPY);
    else
      FillRectSolid(memory, r, behind.Color);
  }
  // The parent's csPaintCopy state is lent to each child only for its own WM_PAINT, then taken
  // back.
  const bool copy = (parent->ControlState() & csPaintCopy) != 0;
  for (TControl* child : children) {
    // The saved state restores the origin and clip after each child, so the next child starts from
    // the parent's coordinates.
    efir::gdi::SavedState saved(memory);
    OffsetViewportOrgEx(memory, child->Left(), child->Top(), nullptr);
    IntersectClipRect(memory, 0, 0, child->Width(), child->Height());
    if (copy) child->SetControlState(child->ControlState() | csPaintCopy);
    // The off-screen DC travels in wParam, and the child paints at its own 0,0 within it.
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(static_cast<HDC>(memory)), 0);
    if (copy) child->SetControlState(child->ControlState() & ~csPaintCopy);
  }
  for (TControl* child : children) {
    // The test reads the child's top-left in off-screen coordinates; the copy adds the offset, so
    // a child at (10,5) with offset (3,4) lands at (13,9).
    if (GetPixel(memory, child->Left(), child->Top()) == 0xFF00FF) continue;
    BitBlt(dc, child->Left() + offset.x, child->Top() + offset.y, child->Width(), child->Height(), memory,
           child->Left(), child->Top(), SRCCOPY);
  }
}
