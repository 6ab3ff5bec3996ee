// The frame of a skinned form: its measures, the window region cut from the skin's corners,
// and the copies of the frame image to the window's non-client area.
#include "skin/forms/provider/form_frame.h"

#include "framework/controls/forms.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/frames/frame_geometry.h"

namespace {

// Handle() is not const, so the const is cast away here; every caller in this file reaches it only
// after checking HandleAllocated, except PaintSizingBands, which is entered from PaintWindowFrame
// on a window being painted.
HWND WndOf(const TForm* form) { return const_cast<TForm*>(form)->Handle(); }

// Without a window the rectangle starts at the origin and takes the form's Width and Height; with
// one it is the screen rectangle, so callers use only its differences.
RECT WindowBounds(TForm* form) {
  RECT r{0, 0, form->Width(), form->Height()};
  if (form->HandleAllocated()) GetWindowRect(form->Handle(), &r);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------- kinds

bool TacFormFrame::HasBorder() const {
  TForm* form = host_.HostForm();
  // An MDI child counts as bordered even when its BorderStyle is bsNone.
  return form && (form->BorderStyle() != bsNone || form->FormStyle() == fsMDIChild);
}

bool TacFormFrame::HasNormalCaption() const {
  // Only bsSingle and bsSizeable count; dialog and tool-window styles do not.
  TForm* form = host_.HostForm();
  return form && (form->BorderStyle() == bsSingle || form->BorderStyle() == bsSizeable);
}

bool TacFormFrame::SizableWithoutBorder() const {
  TForm* form = host_.HostForm();
  // A form that is bsNone, and not an MDI child, whose window still has WS_THICKFRAME; false while
  // it has no window.
  return form && !HasBorder() && form->HandleAllocated() && (GetWindowLongPtrW(WndOf(form), GWL_STYLE) & WS_THICKFRAME);
}

// ---------------------------------------------------------------------------- measures

const TacBorderFormInfo* TacFormFrame::BorderFormInfo() const {
  // Null without a border window; otherwise the manager is written in on each call, so the
  // returned pointer, which points into this frame, always carries the provider's current manager.
  if (!host_.BorderWindow()) return nullptr;
  borderFormInfo_.Manager = host_.Manager();
  return &borderFormInfo_;
}

int TacFormFrame::FrameBorderWidth(bool useExt) const {
  TForm* form = host_.HostForm();
  // 0 without a window; with one, the width comes from the window and from the border-form info
  // when there is a border window, `useExt` choosing the extended measure.
  return form && form->HandleAllocated() ? ::FrameBorderWidth(WndOf(form), BorderFormInfo(), useExt) : 0;
}

int TacFormFrame::FrameTopBorderWidth(bool useExt) const {
  TForm* form = host_.HostForm();
  return form && form->HandleAllocated() ? ::FrameTopBorderWidth(WndOf(form), BorderFormInfo(), useExt) : 0;
}

// The form has no inner border width of its own: the side and top widths are the frame's.
int TacFormFrame::FrameSideWidth(bool useExt) const { return FrameBorderWidth(useExt); }

int TacFormFrame::FrameTopWidth(bool useExt) const { return FrameTopBorderWidth(useExt); }

int TacFormFrame::CaptionHeight(bool useExt) const {
  TForm* form = host_.HostForm();
  if (!form || !form->HandleAllocated()) return 0;
  HWND wnd = WndOf(form);
  // The caption's measures are gathered from the window's state and style, the border style, the
  // extended title height and the zoomed-short-title flag, which UpdateZoomedShortTitle sets.
  CaptionMeasures caption{IsIconic(wnd) != 0, HasBorder(), static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE)),
                          form->BorderStyle(), ExtTitleHeight(BorderFormInfo()), zoomedShortTitle_};
  return ::CaptionHeight(caption, useExt);
}

// How much wider and higher the extended frame is than the window's own.
int TacFormFrame::ExtSideMargin() const {
  // For example, an extended frame 8 wide round a window frame 4 wide gives 4; 0 without a border
  // window.
  return BorderFormInfo() ? FrameBorderWidth(true) - FrameBorderWidth(false) : 0;
}

int TacFormFrame::ExtTopMargin() const {
  // The extra height above the window: for example, an extended caption of 40, a caption of 30 and
  // a frame of 4 give 6.
  return BorderFormInfo() ? CaptionHeight(true) - CaptionHeight(false) - FrameBorderWidth(false) : 0;
}

RECT TacFormFrame::ExtShadowMargins() const {
  TsSkinManager* manager = host_.Manager();
  // Zero margins unless there is both a border window and a manager.
  return BorderFormInfo() && manager ? manager->ExtBorderMargins : RECT{0, 0, 0, 0};
}

int TacFormFrame::HeaderHeight() const {
  TForm* form = host_.HostForm();
  if (!form || !form->HandleAllocated()) return 0;
  HWND wnd = WndOf(form);
  int header;
  // With a border window the header is the window's top border plus the extended caption; in the
  // two other cases it is read from the window itself.
  if (BorderFormInfo()) {
    header = FrameTopBorderWidth(false) + CaptionHeight(true);
  } else if (!IsIconic(wnd)) {
    // Read where the client begins: the room below it holds whichever horizontal bar the
    // window has now, the system's too while the skin's is not there yet (the skinned frame
    // back on a shown form, a skin set, bars just given).
    RECT client;
    ClientRectInWindowCoords(wnd, client);
    // This path returns at once, before the iconic border is added and before the horizontal bar
    // is taken off below.
    return std::max<int>(client.top, 0);
  } else {
    RECT window, client;
    GetWindowRect(wnd, &window);
    GetClientRect(wnd, &client);
    // Iconic: the window's height less the client's height; the top frame is taken off again when
    // there is a caption or WS_BORDER, and the top border is then added back below.
    header = (window.bottom - window.top) - client.bottom;
    if (CaptionHeight(true) != 0 || (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_BORDER)) header -= FrameTopWidth(true);
  }
  header = std::max(header, 0);
  if (IsIconic(wnd)) header += FrameTopBorderWidth(false);
  // The window's height includes the skinned horizontal bar below the client area.
  return header - host_.OwnHorzBarThickness();
}

bool TacFormFrame::UpdateZoomedShortTitle() {
  // Returns true only when the flag flips, and only then marks the region as changed.
  const bool was = zoomedShortTitle_;
  TForm* form = host_.HostForm();
  // Measured without the adjustment the flag itself makes to the caption.
  zoomedShortTitle_ = false;
  zoomedShortTitle_ = host_.BorderWindow() && form && form->HandleAllocated() && IsZoomed(form->Handle()) &&
                     CaptionHeight(true) < CaptionHeight(false) + 4;
  if (zoomedShortTitle_ == was) return false;
  regionChanged_ = true;
  return true;
}

// ---------------------------------------------------------------------------- the image's geometry

int TacFormFrame::FrameImageWidth() const {
  // Nothing here checks for a missing host form.
  TForm* form = host_.HostForm();
  const RECT r = WindowBounds(form);
  const RECT shadow = ExtShadowMargins();
  const bool iconic = form->HandleAllocated() && IsIconic(form->Handle());
  // For example, a window 800 wide with an extended margin of 4 and shadows of 10 on each side
  // gives 800 + 8 + 20 = 828; an iconic window gets no side margins.
  return r.right - r.left + (iconic ? 0 : 2 * ExtSideMargin()) + shadow.left + shadow.right;
}

int TacFormFrame::FrameImageHeight() const {
  TForm* form = host_.HostForm();
  const RECT r = WindowBounds(form);
  // Without a border window the image is exactly the window's height.
  if (!BorderFormInfo()) return r.bottom - r.top;
  const RECT shadow = ExtShadowMargins();
  // The side margin stands for the bottom edge, and a window with a menu gets one more row.
  return r.bottom - r.top + ExtSideMargin() + ExtTopMargin() + shadow.top + shadow.bottom +
         (GetMenu(form->Handle()) ? 1 : 0);
}

bool TacFormFrame::FrameImageSizeChanged() const {
  const TBitmap* image = host_.FormSkinData()->CacheBitmap.get();
  // True when no image exists yet, so the first call always asks for a build.
  return !image || image->Width() != FrameImageWidth() || image->Height() != FrameImageHeight();
}

POINT TacFormFrame::WindowInFrame() const {
  TacBorderForm* border = host_.BorderWindow();
  // With a border window this is the window's offset inside that window's picture; otherwise the
  // window and the image share their origin.
  return border ? POINT{border->LeftOffset(), border->TopOffset()} : POINT{0, 0};
}

// Where the client area lies in the frame image: inside the system's frame round it, when there
// is one, moved by where the window lies in the image.
POINT TacFormFrame::ClientInFrame() const {
  TForm* form = host_.HostForm();
  // For example, a client at (8, 31) in the window and a window at (12, 12) in the image give (20,
  // 43); (0, 0) without a window.
  if (!form || !form->HandleAllocated()) return {0, 0};
  RECT client;
  ClientRectInWindowCoords(form->Handle(), client);
  const POINT window = WindowInFrame();
  return {client.left + window.x, client.top + window.y};
}

int TacFormFrame::ClientOffsetX() const { return ClientInFrame().x; }

int TacFormFrame::ClientOffsetY() const { return ClientInFrame().y; }

int TacFormFrame::CaptionBottom() const {
  // The image row just below the caption: top border plus extended caption plus the shadow's top.
  return FrameTopBorderWidth(false) + CaptionHeight(true) + ExtShadowMargins().top;
}

RECT TacFormFrame::FrameArea(int w, int h) const {
  TForm* form = host_.HostForm();
  const RECT shadow = ExtShadowMargins();
  RECT area{shadow.left, shadow.top, w - shadow.right, h - shadow.bottom};
  // An iconic window's area ends one row below the caption, with the bottom shadow taken off: for
  // example, a caption bottom of 40 and a bottom shadow of 10 give 31.
  if (form->HandleAllocated() && IsIconic(form->Handle())) area.bottom = CaptionBottom() + 1 - shadow.bottom;
  return area;
}

POINT TacFormFrame::GripPosition(int maskIndex) const {
  const TsMaskData* mask = MaskAt(host_.Manager(), maskIndex);
  const int w = mask ? MaskStateWidth(*mask) : 0, h = mask ? MaskStateHeight(*mask) : 0;
  const RECT shadow = ExtShadowMargins();
  // The grip sits one pixel inside the extended border and the shadow at the image's bottom right;
  // an invalid mask gives it no size.
  return {FrameImageWidth() - w - FrameBorderWidth(true) - shadow.right - 1,
          FrameImageHeight() - h - FrameBorderWidth(true) - shadow.bottom - 1};
}

// ---------------------------------------------------------------------------- region

void TacFormFrame::CollectRegionCorners(int title) {
  // The list is rebuilt from scratch: the border mask's corners at the top and at the form's
  // height less the mask's WB, then the title section's BORDERSMASK corners at the top; an invalid
  // title section leaves only the border's corners.
  regionCorners_.clear();
  TsSkinManager* manager = host_.Manager();
  const int border = host_.FormSkinData()->BorderMaskIndex;
  if (MaskIndexValid(manager, border)) {
    const TsMaskData& mask = manager->Masks[static_cast<size_t>(border)];
    CollectTransparentCornerRects(regionCorners_, FrameImageWidth(), mask, 0, false);
    CollectTransparentCornerRects(regionCorners_, FrameImageWidth(), mask, host_.HostForm()->Height() - mask.WB, true);
  }
  if (!SectionIndexValid(manager, title)) return;
  const int titleMask = MaskIndexByName(manager, title, manager->GeneralData[static_cast<size_t>(title)].SectionName,
                                        "BORDERSMASK");
  if (MaskIndexValid(manager, titleMask))
    CollectTransparentCornerRects(regionCorners_, FrameImageWidth(), manager->Masks[static_cast<size_t>(titleMask)], 0,
                                  false);
}

void TacFormFrame::UpdateWindowRegion(bool redraw) {
  TForm* form = host_.HostForm();
  // Nothing is done while the provider does not paint the non-client area, the region is held, or
  // there is no form or window.
  if (!host_.PaintsNonClient() || host_.RegionHeld() || !form || !form->HandleAllocated()) return;
  HWND wnd = form->Handle();
  // A borderless window gets a region only while iconic.
  if (!HasBorder() && !IsIconic(wnd)) return;
  // Outside an image build the window is asked first, and a window that answers kRefuseRegion
  // keeps whatever region it has.
  if (imageBuilds_ == 0 && static_cast<WPARAM>(SendMessageW(wnd, WM_ACREFUSEREGION, kRefuseRegion, 0)) == kRefuseRegion)
    return;
  // regionUpdating_ marks the span in which the region is being made and set, and is cleared once
  // it is written.
  regionUpdating_ = true;
  RegionMeasures measures;
  measures.Width = form->Width();
  measures.Height = form->Height();
  measures.FrameWidth = FrameBorderWidth(false);
  measures.FrameTopWidth = FrameTopBorderWidth(false);
  measures.CaptionHeight = CaptionHeight(false);
  measures.HasBorderForm = BorderFormInfo() != nullptr;
  measures.ZoomedShortTitle = zoomedShortTitle_;
  measures.Maximized = IsZoomed(wnd) != 0;
  measures.MdiChild = form->FormStyle() == fsMDIChild;
  measures.Constraints = form->Constraints();
  const std::optional<RECT> plain = PlainWindowRegion(measures);
  HRGN region =
      plain ? CreateRectRgnIndirect(&*plain) : MakeRegion(0, 0, FrameImageWidth(), form->Height(), regionCorners_);
  regionChanged_ = true;
  // The window owns the region from here on.
  region_.Write(TWindowShape::Of(wnd), TWindowShape::Of(region), [] { return TWriteCount{}; },
                [&] { SetWindowRgn(wnd, region, redraw); });
  regionUpdating_ = false;
}

void TacFormFrame::GiveRegionBack(bool redraw) {
  TForm* form = host_.HostForm();
  if (!form || !form->HandleAllocated()) return;
  HWND wnd = form->Handle();
  // Only when region_ yields a shape it owns for this window is that shape handed back to it;
  // otherwise the window is left as it is.
  if (const std::optional<TWindowShape> own = region_.TakeOwn(TWindowShape::Of(wnd))) own->GiveTo(wnd, redraw);
}

// ---------------------------------------------------------------------------- painting

void TacFormFrame::PaintFrameToDC(HDC dc) {
  TsCommonData& d = *host_.FormSkinData();
  TForm* form = host_.HostForm();
  // A changed background or a cache that can't be reused brings a rebuild, after which both flags
  // are cleared.
  if (d.BackgroundChanged || !d.CacheReusable()) {
    host_.BuildFormFrameImage();
    d.BackgroundChanged = false;
    d.SetUpdating(false);
  }
  // With no image, or an empty one, nothing is painted.
  if (!d.CacheBitmap || d.CacheBitmap->Empty()) return;
  HDC image = d.CacheBitmap->Canvas().Handle();
  const int imageW = d.CacheBitmap->Width(), imageH = d.CacheBitmap->Height();
  const int w = form->Width(), h = form->Height();
  // An iconic window's top takes one more row, as in FrameArea.
  const int topH = FrameTopBorderWidth(true) + CaptionHeight(true) + (IsIconic(form->Handle()) ? 1 : 0);
  const int header = HeaderHeight(), side = FrameSideWidth(true), bottom = FrameTopWidth(true);
  // Whatever lies between the caption and the client (a menu bar) comes with the sides.
  const int menu = std::max(header - topH, 0);
  // The frame's paint follows no client paint: whatever it drew there would stay.
  RECT client;
  ClientRectInWindowCoords(form->Handle(), client);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  // Four copies, the whole top, the left side, the bottom and the right side; the client, excluded
  // above, is left untouched.
  BitBlt(dc, 0, 0, w, header, image, 0, 0, SRCCOPY);
  BitBlt(dc, 0, header, side, imageH - header, image, 0, topH + menu, SRCCOPY);
  // The bottom band is read from the window's bottom rows of the image, starting one extended
  // frame width in.
  BitBlt(dc, side, h - bottom, w - side, bottom, image, FrameBorderWidth(true), h - FrameTopBorderWidth(true), SRCCOPY);
  const int right = imageW - FrameBorderWidth(true);
  BitBlt(dc, right, header, FrameTopBorderWidth(true), imageH - bottom, image, right, topH + menu, SRCCOPY);
}

void TacFormFrame::PaintWindowFrame(HDC dc) {
  // Exactly one of the three paints runs: the band above the client with a border window, sizing
  // bands for a borderless sizable window that is not iconic, otherwise the whole frame.
  if (host_.BorderWindow())
    PaintBandAboveClient(dc);
  else if (SizableWithoutBorder() && !IsIconic(host_.HostForm()->Handle()))
    PaintSizingBands(dc);
  else
    PaintFrameToDC(dc);
}

// The window's DC with its state kept, for painting the frame outside WM_NCPAINT.
void TacFormFrame::PaintOnWindow() {
  HWND wnd = host_.HostForm()->Handle();
  HDC dc = GetWindowDC(wnd);
  // GetWindowDC can fail, and then nothing is painted.
  if (!dc) return;
  {
    // The DC's state is restored when this scope closes, before the DC is released.
    efir::gdi::SavedState saved(dc);
    PaintGuarded([&] { PaintWindowFrame(dc); });
  }
  ReleaseDC(wnd, dc);
}

// A borderless form's sizing frame: bands of one thickness round the window, from the same
// places of the frame image, which holds the form's background there. The client is left out.
void TacFormFrame::PaintSizingBands(HDC dc) {
  TsCommonData& d = *host_.FormSkinData();
  TForm* form = host_.HostForm();
  if (d.BackgroundChanged || !d.CacheReusable()) host_.BuildFormFrameImage();
  if (!d.CacheBitmap || d.CacheBitmap->Empty()) return;
  efir::gdi::SavedState saved(dc);
  RECT client;
  ClientRectInWindowCoords(WndOf(form), client);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  HDC image = d.CacheBitmap->Canvas().Handle();
  // The band is 3 pixels thicker than the side: for example, a side of 4 gives bands 7 wide, read
  // from the same places of the image, whose coordinates match the window's.
  const int b = FrameSideWidth(true) + 3, w = form->Width(), h = form->Height(), imageH = d.CacheBitmap->Height();
  BitBlt(dc, 0, 0, w, b, image, 0, 0, SRCCOPY);
  BitBlt(dc, 0, b, b, imageH, image, 0, b, SRCCOPY);
  BitBlt(dc, b, h - b, w - b, b, image, b, h - b, SRCCOPY);
  BitBlt(dc, w - b, b, b, imageH, image, w - b, b, SRCCOPY);
}

// The border window shows the frame; the window's region leaves it only the menu line between
// its top and the client, which comes from the same place of the frame image.
void TacFormFrame::PaintBandAboveClient(HDC dc) {
  TsCommonData& d = *host_.FormSkinData();
  TForm* form = host_.HostForm();
  // Unlike the two other paints, only a changed background brings a rebuild here.
  if (d.BackgroundChanged) {
    host_.BuildFormFrameImage();
    d.BackgroundChanged = false;
    d.SetUpdating(false);
  }
  if (!d.CacheBitmap || d.CacheBitmap->Empty()) return;
  RECT client;
  ClientRectInWindowCoords(form->Handle(), client);
  ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
  const POINT origin = WindowInFrame();
  // The copy starts at the window's offset in the image, so each window pixel takes the image
  // pixel that lies under it.
  BitBlt(dc, 0, 0, form->Width(), form->Height(), d.CacheBitmap->Canvas().Handle(), origin.x, origin.y, SRCCOPY);
}

void TacFormFrame::PaintSizeGrip(HDC dc) {
  TsSkinManager* manager = host_.Manager();
  TsCommonData& d = *host_.FormSkinData();
  // The grip is the GLOBALINFO section's GRIPIMAGE mask; with no such mask, or no frame image,
  // nothing is painted.
  const int grip = MaskIndexByName(manager, SectionIndexByName(manager, "GLOBALINFO"), "GLOBALINFO", "GRIPIMAGE");
  if (!MaskIndexValid(manager, grip) || !d.CacheBitmap) return;
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(grip)];
  auto picture = NewBitmap24(MaskStateWidth(mask), MaskStateHeight(mask));
  const POINT at = GripPosition(grip);
  TBitmap& image = *d.CacheBitmap;
  BackgroundInfo behind;
  QueryParentBackground(behind, host_.HostForm(), false);
  const int pw = picture->Width(), ph = picture->Height();
  // On a solid-colour parent the grip's picture starts from that colour; otherwise it starts from
  // the frame image at the grip's place.
  if (behind.Kind == BG_COLOR) {
    FillRectSolid(picture->Canvas().Handle(), {0, 0, pw, ph}, behind.Color);
    // Where the skin's right and bottom borders reach into the client, they show under the grip.
    const int rb = MaskBorderRight(manager, d.BorderMaskIndex);
    const int bb = MaskBorderBottom(manager, d.BorderMaskIndex);
    // For example, a right border of 10 over a frame of 4 reaches 6 pixels into the client, so the
    // picture's right 6 columns come from the image.
    const int f = FrameBorderWidth(true), dr = rb - f, db = bb - f;
    const RECT m = ExtShadowMargins();
    // The right strip is copied only when both the right and the bottom borders reach inside.
    if (dr > 0 && db > 0)
      BitBlt(picture->Canvas().Handle(), pw - dr, 0, dr, ph, image.Canvas().Handle(), image.Width() - rb - m.right,
             image.Height() - f - ph - m.bottom, SRCCOPY);
    if (db > 0)
      BitBlt(picture->Canvas().Handle(), 0, ph - db, pw, db, image.Canvas().Handle(), image.Width() - f - pw - m.right,
             image.Height() - bb - m.bottom, SRCCOPY);
  } else {
    BitBlt(picture->Canvas().Handle(), 0, 0, pw, ph, image.Canvas().Handle(), at.x, at.y, SRCCOPY);
  }
  PaintMaskFrame(picture.get(), {0, 0}, 0, 1, mask, BitmapSource(*picture));
  // The picture is drawn at the grip's place in image coordinates, so `dc` must share the frame
  // image's origin.
  BitBlt(dc, at.x, at.y, pw, ph, picture->Canvas().Handle(), 0, 0, SRCCOPY);
}
