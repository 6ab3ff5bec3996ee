// The painting of a skinned standard dialog: everything is drawn into one picture of the
// whole window (the adapter's cache), rebuilt only when the background changed; the frame
// bands are copied from it on WM_NCPAINT and the client part on WM_ERASEBKGND.
#include "framework/graphics/bitmap.h"
#include "framework/core/text_encoding.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/paint/item_background.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/frames/extended_frame.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

// Set while UpdateRegion applies a new window region. PaintNonClient checks it so that a paint
// arriving during that call does not rebuild the region again. There is one flag for all dialogs.
bool DialogRegionUpdating = false;

// A button's size is its mask's state size, or 21x21 when it has no mask.
SIZE ButtonSize(TsSkinManager* manager, const TitleButtonData& button) {
  const TsMaskData* m = MaskAt(manager, button.ImageIndex);
  return m ? SIZE{MaskStateWidth(*m), MaskStateHeight(*m)} : SIZE{21, 21};
}

// Source info that points at the cache itself, so parts drawn into the cache take what is already
// there as their background.
CacheSourceInfo SelfSource(TBitmap& cache) {
  CacheSourceInfo info;
  MakeCacheSourceInfo(&cache, 0, 0, info);
  return info;
}

}  // namespace

// The cache: the window, and with a border window also the extended frame and the shadow
// margins round it (the border window shows it as it is).
TBitmap& TacDialogWnd::SizedDialogCache(int w, int h) {
  // Without a border window the adapter's ordinary SizedCache is used. With one, the cache is
  // created if missing, forced to 32 bits and sized w x h, which includes the margins.
  if (!BorderForm) return SizedCache();
  TsCommonData& d = *SkinData;
  if (!d.CacheBitmap) d.CacheBitmap = NewBitmap32(w, h);
  if (d.CacheBitmap->PixelFormat() != pf32bit) d.CacheBitmap->SetPixelFormat(pf32bit);
  d.CacheBitmap->SetSize(w, h);
  return *d.CacheBitmap;
}

void TacDialogWnd::PrepareCache() {
  ReadWindowPlacement();
  TsCommonData& d = *SkinData;
  const RECT m = ExtMargins();
  const int side = IsIconic(Wnd) ? 0 : 2 * ExtSideMargin();
  // With a border window the cache grows by the extended side margin on both sides (not when
  // minimized), by the top growth plus one side margin, and by the shadow margins. For example, a
  // 400x300 window with side 3, top 10 and margins of 12 gives 400+6+24 = 430 by 300+10+3+24 =
  // 337.
  const int w = WindowSize.cx + (BorderForm ? side + m.left + m.right : 0);
  const int h = WindowSize.cy + (BorderForm ? ExtTopMargin() + ExtSideMargin() + m.top + m.bottom : 0);
  // The bitmap is created when missing even if nothing changed; it is drawn only below, and only
  // when the background changed and the size is positive.
  if (!d.CacheBitmap) d.CacheBitmap = BorderForm ? NewBitmap32(w, h) : NewBitmap24(w, h);
  if (!d.BackgroundChanged || w <= 0 || h <= 0) return;
  // Every rebuild also makes the window region stale.
  RegionChanged = true;
  TBitmap& cache = SizedDialogCache(w, h);
  TsSkinManager* manager = Manager();
  if (SectionIndexValid(manager, d.SectionIndex)) {
    const bool borderMode1 = BorderForm && manager->LoadedSkin.BorderMode == 1;
    const int headerBottom = FrameTopBorderWidth(Wnd, BorderFormInfo(), false) + CaptionHeight(true) + m.top;
    // A minimized dialog's frame ends just below its header rather than at the bottom of the
    // cache.
    const RECT frame{m.left, m.top, w - m.right, IsIconic(Wnd) ? headerBottom + 1 - m.bottom : h - m.bottom};
    const CacheSourceInfo none{nullptr, 0, 0, 0xFF00FF, false};
    // In border mode 1 with a border window only the section background is painted and no title;
    // otherwise the whole item is painted and then the title.
    if (borderMode1) RenderControlBackground(d, none, Active ? 1 : 0, frame, {0, 0}, &cache);
    else RenderControlItem(d, none, true, Active ? 1 : 0, frame, {0, 0}, &cache, false);
    if (!borderMode1) PaintTitle(cache, w, headerBottom);
    if (BorderForm) PaintDialogShadow(cache, headerBottom);
    if (CaptionHeight(true) > 0) {
      // ButtonsBg keeps the caption as it is before the buttons. RepaintTitleButton uses it to
      // wipe a button before redrawing it, and the glow source uses it as the background.
      ButtonsBg = std::make_unique<TBitmap>(cache.Width(), cache.Height(), cache.PixelFormat());
      BitBlt(ButtonsBg->Canvas().Handle(), 0, 0, w, h, cache.Canvas().Handle(), 0, 0, SRCCOPY);
      PaintTitleButtons(cache, w);
    }
  }
  d.BackgroundChanged = false;
}

// Describes the extended frame (shadow width from ExtMargins, side width, FORMTITLE and border
// masks, caption bottom) and lets PaintExtendedFrame draw it into the cache.
void TacDialogWnd::PaintDialogShadow(TBitmap& cache, int headerBottom) {
  TsSkinManager* manager = Manager();
  ExtendedFrame frame;
  frame.Manager = manager;
  frame.Active = Active;
  frame.Shadow = ExtMargins();
  frame.SideWidth = BorderWidth();
  const int title = SectionIndexByName(manager, "FORMTITLE");
  if (SectionIndexValid(manager, title)) frame.TitleMask = MaskIndexByName(manager, title, "FORMTITLE", "BORDERSMASK");
  frame.BorderMask = SkinData->BorderMaskIndex;
  frame.CaptionBottom = headerBottom;
  frame.OpaqueToEdge = true;
  // The caption is drawn again through this callback, over whatever the frame painter puts in the
  // header.
  frame.PaintCaption = [&] { PaintTitle(cache, cache.Width(), headerBottom); };
  PaintExtendedFrame(cache, frame);
}

// Draws the title section (not in border mode 1), then the icon, then the caption text.
void TacDialogWnd::PaintTitle(TBitmap& cache, int w, int headerBottom) {
  if (CaptionHeight(true) <= 0) return;
  TsSkinManager* manager = Manager();
  const RECT m = ExtMargins();
  const bool borderMode1 = BorderForm && manager->LoadedSkin.BorderMode == 1;
  const int title = SectionIndexByName(manager, "FORMTITLE");
  if (SectionIndexValid(manager, title) && !borderMode1)
    RenderSectionItem(title, "FORMTITLE", SelfSource(cache), true, Active ? 1 : 0,
                      {m.left, m.top, w - m.right, headerBottom}, {0, 0}, &cache, manager, -1, -1);
  const int border = BorderWidth(), left = border + manager->LoadedSkin.BILeft + m.left;
  const int iconSize = GetSystemMetrics(SM_CXSMICON);
  TCanvas& canvas = cache.Canvas();
  if (IconHandle) {
    const RECT icon = IconRect();
    auto draw = [&](HICON picture) {
      return DrawIconEx(canvas.Handle(), icon.left, icon.top, picture, iconSize, GetSystemMetrics(SM_CYSMICON), 0,
                        nullptr, DI_NORMAL);
    };
    // An icon the dialog has already let go still marks a window menu: the stock one stands in.
    if (!draw(IconHandle)) draw(LoadIconW(nullptr, IDI_APPLICATION));
  }
  UseCaptionFont(canvas);
  int buttons = 0;
  if (Style & WS_SYSMENU) {
    buttons = ButtonSize(manager, ButtonClose).cx;
    if (MaxVisible()) buttons += ButtonSize(manager, ButtonMax).cx;
    if (MinVisible()) buttons += ButtonSize(manager, ButtonMin).cx;
    if (HelpVisible()) buttons += ButtonSize(manager, ButtonHelp).cx;
  }
  // The text runs from after the icon to before the total width of the visible title buttons, 6
  // pixels short of them; a rectangle with no width or height draws no text.
  RECT r{left + (IconHandle ? iconSize : 0) + 4, m.top + 2, w - buttons - 6 - m.right, headerBottom};
  if (borderMode1) OffsetRect(&r, 0, manager->LoadedSkin.CenterOffset);
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The height of one line (measured with "W" when there is no caption) sets the text band, which
  // is centred in the header.
  const RECT extent = MeasureTextOnDC(canvas.Handle(), WindowText.empty() ? L"W" : WindowText, {0, 0, 0, 0},
                                      DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const int th = extent.bottom - extent.top;
  r.top += (r.bottom - r.top - th) / 2;
  r.bottom = r.top + th;
  const UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  int textSection = title;
  if (SectionIndexValid(manager, CaptionIndex)) {
    // The caption section is painted only behind the text's measured extent, grown by 4 pixels
    // across and 2 pixels down.
    RECT behind = MeasureTextOnDC(canvas.Handle(), WindowText, r, DT_CALCRECT | format);
    InflateRect(&behind, 4, 2);
    RenderSectionItem(CaptionIndex, "CAPTION", SelfSource(cache), true, Active ? 1 : 0, behind,
                      {behind.left, behind.top}, &cache, manager, -1, -1);
    textSection = CaptionIndex;
  }
  // A skin without a title section still shows the caption, in the dialog's own colours.
  if (!SectionIndexValid(manager, textSection)) textSection = SkinData->SectionIndex;
  // Text uses the caption section when valid, otherwise FORMTITLE, otherwise the dialog's own
  // section.
  WriteSectionText(canvas, WindowText, true, r, format, textSection, Active, manager);
}

// Places the buttons right to left from the right edge, inside the border, BIRight and the right
// margin. Each placed button moves x to its left edge minus the gap. The rectangles are stored on
// the buttons, so hit tests and repaints use the positions drawn here.
void TacDialogWnd::PaintTitleButtons(TBitmap& cache, int w) {
  if (!(Style & WS_SYSMENU)) return;
  TsSkinManager* manager = Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  const int global = SectionIndexByName(manager, "GLOBALINFO");
  const int closeBig = MaskIndexByName(manager, global, "GLOBALINFO", "BICONCLOSE");
  // The BISpace gap applies only to FrameKind 1 or 3, or when the close button uses the big close
  // image.
  const int gap = FrameKind == 1 || FrameKind == 3 || ButtonClose.ImageIndex == closeBig ? skin.BISpace : 0;
  const RECT m = ExtMargins();
  const int down = m.top + (BorderForm && skin.BorderMode == 1 ? skin.CenterOffset : 0);
  int x = w - skin.BIRight - BorderWidth() - m.right;
  // A maximized dialog's top border lies above the screen: its buttons come down to stay whole.
  const bool zoomedInBorder = BorderForm && IsZoomed(Wnd);
  auto place = [&](TitleButtonData& button, int image, bool enabled) {
    const TsMaskData* mask = MaskAt(manager, image);
    const SIZE size = ButtonSize(manager, button);
    button.Rect.right = x;
    button.Rect.left = x - size.cx;
    // Big icons with BIVAlign 1 sit at the top margin; the others are centred in the caption plus
    // the top border.
    const int top = button.BigIcon && skin.BIVAlign == 1
                        ? m.top + (zoomedInBorder ? 3 : 0)
                        : (CaptionHeight(true) - size.cy + FrameTopBorderWidth(Wnd, BorderFormInfo(), true)) / 2 + down +
                              (zoomedInBorder ? FrameBorderWidth(Wnd, BorderFormInfo(), false) / 2 : 0);
    button.Rect.top = top;
    button.Rect.bottom = top + size.cy;
    // Drawn active (1) only when the dialog is active and the button enabled; otherwise dimmed
    // (2).
    if (mask)
      // A fading button shows its change in its glow window; the frame keeps it normal.
      PaintMaskFrame(&cache, {button.Rect.left, top}, button.GlowTimer ? 0 : button.State, Active && enabled ? 1 : 2,
                     *mask, SelfSource(cache));
    x = button.Rect.left - gap;
  };
  // A zoomed maximize button and a minimized minimize button show this image, while close and help
  // are skipped when they have no mask.
  auto normalImage = [&] { return GlobalOrSectionMask("BICONNORM"); };
  if (MaskAt(manager, ButtonClose.ImageIndex)) place(ButtonClose, ButtonClose.ImageIndex, CloseEnabled());
  if (MaxVisible()) {
    if (IsZoomed(Wnd)) place(ButtonMax, normalImage(), RestoreEnabled());
    else if (MaskAt(manager, ButtonMax.ImageIndex)) place(ButtonMax, ButtonMax.ImageIndex, MaxEnabled());
  }
  if (MinVisible()) {
    if (IsIconic(Wnd)) place(ButtonMin, normalImage(), RestoreEnabled());
    else place(ButtonMin, ButtonMin.ImageIndex, MinEnabled());
  }
  if (HelpVisible() && MaskAt(manager, ButtonHelp.ImageIndex)) place(ButtonHelp, ButtonHelp.ImageIndex, true);
}

// A global mask with this name wins; otherwise the mask is looked up in the dialog's own section.
int TacDialogWnd::GlobalOrSectionMask(const char* name) const {
  TsSkinManager* manager = Manager();
  const int own = GlobalMaskIndex(manager, name);
  return own >= 0 ? own : MaskIndexByName(manager, SkinData->SectionIndex, SkinData->SkinSection(), name);
}

// The picture a button shows now: a maximized dialog's maximize button restores, a minimized
// dialog's minimize button restores and its maximize button shows the maximize picture.
int TacDialogWnd::ShownButtonImage(int code, const TitleButtonData& button) const {
  if (code == HTMAXBUTTON && IsZoomed(Wnd)) return GlobalOrSectionMask("BICONNORM");
  if (IsIconic(Wnd) && code == HTMINBUTTON) return GlobalOrSectionMask("BICONNORM");
  if (IsIconic(Wnd) && code == HTMAXBUTTON) return GlobalOrSectionMask("BICONMAX");
  return button.ImageIndex;
}

// The glow gets the dialog window, the border window when there is one, and a way to copy the
// caption's background.
TitleGlowSource TacDialogWnd::GlowSource() {
  TitleGlowSource source;
  source.Wnd = Wnd;
  source.BorderWnd = BorderForm ? BorderForm->Window() : nullptr;
  source.SkinData = SkinData;
  // The saved copy is the whole caption before the buttons, in window coordinates.
  source.CopyBackground = [this](HDC dc, const RECT& r) {
    // The copy fails when ButtonsBg is missing or empty.
    if (!ButtonsBg || ButtonsBg->Width() <= 0) return false;
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, ButtonsBg->Canvas().Handle(), r.left, r.top, SRCCOPY);
    return true;
  };
  return source;
}

void TacDialogWnd::StopButtonAnimations() {
  ::StopButtonAnimations({&ButtonMin, &ButtonMax, &ButtonClose, &ButtonHelp});
}

// Does nothing for a code with no button.
void TacDialogWnd::RepaintTitleButton(int code) {
  TitleButtonData* button = ButtonOfCode(code);
  if (!button) return;
  TsSkinManager* glowing = Manager();
  // With glowing allowed the change is animated and nothing is drawn here: hot and pressed start
  // their animations, and a return to normal fades out only while a glow timer is running.
  if (glowing && glowing->AllowGlowing()) {
    if (button->State == 1) StartButtonAnimation(*button, 1, 10, GlowSource(), true);
    else if (button->State == 2) StartButtonAnimation(*button, 2, 1, GlowSource(), true);
    else if (button->State == 0 && button->GlowTimer) StartButtonAnimation(*button, 0, 10, GlowSource(), false);
    return;
  }
  // Without glowing, a state of -1 draws nothing. Otherwise the button area is restored from
  // ButtonsBg and drawn again with the image it shows now. The result goes out through the border
  // window, or is copied to the window DC.
  if (button->State != -1) {
    PaintGuarded([&] {
      TsSkinManager* manager = Manager();
      TsCommonData& d = *SkinData;
      if (d.BackgroundChanged) PrepareCache();
      if (!d.CacheBitmap || !ButtonsBg) return;
      TBitmap& cache = *d.CacheBitmap;
      const RECT& r = button->Rect;
      // Skipped when the button would overlap the border and icon area. The source offset aligns
      // ButtonsBg and the cache at their right edges; when both are the same width it is simply
      // r.left.
      if (BorderWidth() + GetSystemMetrics(SM_CXSMICON) < r.left) {
        // The caption as it was before the buttons, so that no trace of the old look stays.
        BitBlt(cache.Canvas().Handle(), r.left, r.top, r.right - r.left, r.bottom - r.top, ButtonsBg->Canvas().Handle(),
               ButtonsBg->Width() + r.left - cache.Width(), r.top, SRCCOPY);
        const bool iconicMax = code == HTMAXBUTTON && IsIconic(Wnd);
        const bool enabled = code == HTCLOSE     ? CloseEnabled()
                             : iconicMax         ? MaxEnabled()
                             : code == HTMAXBUTTON ? MaxEnabled() || RestoreEnabled()
                             : code == HTMINBUTTON ? MinEnabled() || RestoreEnabled()
                                                   : true;
        if (const TsMaskData* mask = MaskAt(manager, ShownButtonImage(code, *button))) {
          // Dimmed (mode 2) when disabled, or when the dialog is inactive and the button is
          // neither hot nor pressed.
          const int mode = (!Active || !enabled) && (button->State <= 0 || !enabled) ? 2 : 1;
          PaintMaskFrame(&cache, {r.left, r.top}, button->State, mode, *mask, SelfSource(cache));
        }
      }
      if (BorderForm) return BorderForm->UpdateBorderForm(true, 255);
      HDC dc = GetWindowDC(Wnd);
      BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, cache.Canvas().Handle(), r.left, r.top, SRCCOPY);
      ReleaseDC(Wnd, dc);
    });
  }
  // A glow left from the hot state is released once the button is no longer hot; the help button
  // never keeps one.
  if ((button->State != 1 || code == HTHELP) && button->GlowIndex >= 0) {
    ReleaseGlow(button->GlowIndex);
    button->GlowIndex = -1;
  }
}

// Gathers the transparent corner pixels of the border mask (top and bottom) and of the FORMTITLE
// mask (top) as rectangles for MakeRegion to cut out.
void TacDialogWnd::CollectRegionCorners() {
  RegionCorners.clear();
  TsSkinManager* manager = Manager();
  if (const TsMaskData* border = MaskAt(manager, SkinData->BorderMaskIndex)) {
    CollectTransparentCornerRects(RegionCorners, WindowSize.cx, *border, 0, false);
    CollectTransparentCornerRects(RegionCorners, WindowSize.cx, *border, WindowSize.cy - border->WB, true);
  }
  const int title = SectionIndexByName(manager, "FORMTITLE");
  if (SectionIndexValid(manager, title))
    if (const TsMaskData* mask = MaskAt(manager, MaskIndexByName(manager, title, "FORMTITLE", "BORDERSMASK")))
      CollectTransparentCornerRects(RegionCorners, WindowSize.cx, *mask, 0, false);
}

// Starts from the full window rectangle at (x, y) and subtracts each corner. The caller owns the
// result; each temporary corner region is freed by its wrapper.
HRGN TacDialogWnd::MakeRegion(int x, int y) const {
  HRGN region = CreateRectRgn(x, y, x + WindowSize.cx, y + WindowSize.cy);
  for (const RECT& r : RegionCorners) {
    efir::gdi::Object<HRGN> corner(CreateRectRgn(r.left + x, r.top + y, r.right + x, r.bottom + y));
    CombineRgn(region, region, corner.get(), RGN_DIFF);
  }
  return region;
}

// Skipped for a FrameKind 2 dialog that is not minimized.
void TacDialogWnd::UpdateRegion(bool redraw) {
  if (!IsIconic(Wnd) && FrameKind == 2) return;
  // Also skipped when the window answers WM_ACREFUSEREGION with kRefuseRegion.
  if (static_cast<WPARAM>(SendMessageW(Wnd, WM_ACREFUSEREGION, kRefuseRegion, 0)) == kRefuseRegion) return;
  DialogRegionUpdating = true;
  HRGN region = nullptr;
  if (BorderForm) {
    // The border window shows the frame: the window keeps only its client area.
    const int b = FrameBorderWidth(Wnd, nullptr, false);
    // The plain frame border and caption are left out on all sides.
    region = CreateRectRgn(b, CaptionHeight(false) + b, WindowSize.cx - b, WindowSize.cy - b);
  } else {
    region = MakeRegion(0, 0);
  }
  // The window owns the region from here on.
  region_.Write(TWindowShape::Of(Wnd), TWindowShape::Of(region), [] { return TWriteCount{}; },
                [&] { SetWindowRgn(Wnd, region, redraw); });
  DialogRegionUpdating = false;
}

void TacDialogWnd::PaintNonClient() {
  AdaptChildren();
  // The region is rebuilt only when marked changed, not during another region update, and for
  // FrameKind 2 only with a sizing frame. The cache is prepared first because it reads the
  // placement that the corners use.
  if (!DialogRegionUpdating && RegionChanged && (FrameKind != 2 || (Style & WS_THICKFRAME))) {
    PrepareCache();
    CollectRegionCorners();
    RegionChanged = false;
    UpdateRegion(true);
  }
  HDC dc = GetWindowDC(Wnd);
  {
    efir::gdi::SavedState saved(dc);
    PaintGuarded([&] { PaintFrameToDC(dc); });
  }
  ReleaseDC(Wnd, dc);
  SkinData->Updating = false;
  DialogRegionUpdating = false;
}

// Draws nothing with a border window. Otherwise four blits copy the header, left band, bottom band
// and right band from the cache; the right band is taken at the cache's right edge.
void TacDialogWnd::PaintFrameToDC(HDC dc) {
  if (BorderForm) return;
  TsCommonData& d = *SkinData;
  if (d.BackgroundChanged) {
    PrepareCache();
    d.Updating = false;
  }
  if (!d.CacheBitmap) return;
  HDC cache = d.CacheBitmap->Canvas().Handle();
  const int w = WindowSize.cx, h = WindowSize.cy;
  const int b = BorderWidth(), bb = FrameTopBorderWidth(Wnd, nullptr, true);
  const int y = bb + CaptionHeight() + (IsIconic(Wnd) ? 1 : 0);
  const int header = HeaderHeight();
  BitBlt(dc, 0, 0, w, header, cache, 0, 0, SRCCOPY);
  BitBlt(dc, 0, y, b, h - y, cache, 0, y, SRCCOPY);
  BitBlt(dc, b, h - bb, w - b, bb, cache, b, h - bb, SRCCOPY);
  BitBlt(dc, w - b, y, b, h - y, cache, d.CacheBitmap->Width() - b, y, SRCCOPY);
}

// Uses the given DC, or fetches a client DC and releases it afterwards.
void TacDialogWnd::EraseBackground(HDC given) {
  HDC dc = given ? given : GetDC(Wnd);
  {
    efir::gdi::SavedState saved(dc);
    SkinData->Updating = false;
    // Children paint themselves: leave them out, except group boxes, whose inside is ours.
    for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
      if (!(style & WS_VISIBLE)) continue;
      const std::string name = WindowClassLower(child);
      // Tab-stop statics and group boxes are not clipped out, so the cache is painted under them;
      // hidden children are not clipped either.
      if (name == "static" && (style & WS_TABSTOP)) continue;
      if (name == "button" && (style & BS_TYPEMASK) == BS_GROUPBOX) continue;
      RECT r;
      GetWindowRect(child, &r);
      // The child's screen rectangle is mapped, as two points, into the dialog's client
      // coordinates.
      MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&r), 2);
      ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    PaintGuarded([&] { PaintClient(dc); });
  }
  if (!given) ReleaseDC(Wnd, dc);
}

// Copies the cache from the client offset to the DC origin, then notifies the child windows that
// the parent was updated.
void TacDialogWnd::PaintClient(HDC dc) {
  if (SkinData->BackgroundChanged) PrepareCache();
  if (!SkinData->CacheBitmap) return;
  BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap->Canvas().Handle(), ClientOffsetX(),
         ClientOffsetY(), SRCCOPY);
  NotifyChildWindowsParentUpdated(Wnd);
}

// Marks the background stale and invalidates the frame, the client area and the children with
// erase, so the next frame and background paints rebuild the cache.
void TacDialogWnd::RefreshFrame() {
  SkinData->BackgroundChanged = true;
  RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE);
}
