// The painting of a skinned form: one picture of the whole window (the frame image, the
// provider's cache) holds the form section's background and what the form's OnPaint draws;
// client paints copy the client part of it, leave out what the child controls cover, and
// paint the graphic controls over it through one off-screen picture, so nothing flickers.
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/paint/borders.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_background.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/frames/extended_frame.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/adapters/window_relays.h"

namespace {

using efir::Loading;
using efir::Destroying;

// The section is drawn alike for an active and an inactive form.
bool SameLookWhenActive(const TsGeneralData& s) {
  return s.Color == s.HotColor && s.Transparency == s.HotTransparency && s.ImagePercent == s.HotImagePercent &&
         s.GradientPercent == s.HotGradientPercent && (s.GradientPercent == 0 || s.GradientData == s.HotGradientData);
}

RECT ClientBounds(TForm* form) {
  RECT r{};
  if (form->HandleAllocated()) GetClientRect(form->Handle(), &r);
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------- the form's colour

TColor TsSkinProvider::FormBackgroundColor() const {
  const TsGeneralData* section = SkinData->Section();
  if (!SkinActiveFor(SkinData.get(), true) || SkinData->CustomColor() || !section)
    return static_cast<TColor>(ColorToRGB(Form->Color()));
  return FormActive ? section->HotColor : section->Color;
}

// The client looks otherwise while another window is active.
bool TsSkinProvider::FaceFollowsActivation() const {
  const TsGeneralData* section = SkinData->Section();
  return section && SkinActiveFor(SkinData.get(), true) && !SkinData->CustomColor() && !SameLookWhenActive(*section);
}

// ---------------------------------------------------------------------------- the image

void TsSkinProvider::BuildFormFrameImage() {
  if (!Form || (Form->ControlState() & csCreating)) return;
  const int w = Frame.FrameImageWidth(), h = Frame.FrameImageHeight();
  TsCommonData& d = *SkinData;
  if (!d.CacheBitmap) {
    d.CacheBitmap = Frame.BorderFormInfo() ? NewBitmap32(std::max(w, 0), std::max(h, 0))
                                           : NewBitmap24(std::max(w, 0), std::max(h, 0));
    d.UpdateCacheMode(false);
    if (!Loading(Form)) RelaySkinMessageToControls(Form, SKC_CHILDTRANSPARENCY, 1);
  }
  if (d.BackgroundChanged && w > 0 && h > 0 && TitleCacheValid(w, h)) {
    // Only the activation changed: the frame beneath the caption is as it was.
    if (drawNonClientArea_) TitleBar.RepaintTitleFromCache(Frame.FrameArea(w, h), Frame.CaptionBottom());
  } else if (d.BackgroundChanged && w > 0 && h > 0) {
    Frame.RegionOutOfDate();
    d.CacheBitmap->SetSize(w, h);
    // A rebuild starts from an empty picture, as the first build does: what an earlier frame
    // drew where nothing paints now (the bar items a maximized MDI child's icon had shifted,
    // on the row below the menu line) must not stay.
    PatBlt(d.CacheBitmap->Canvas().Handle(), 0, 0, w, h, BLACKNESS);
    if (HasBorder()) PaintFrameBands(w, h);
    else PaintBorderlessBackground(w, h);
    MenuLine.PaintMenuLine(*d.CacheBitmap);
    MDI.PaintArea(*d.CacheBitmap);
    RebuildTitle = false;
    d.BackgroundChanged = false;
    PaintOwnPicture();
  }
  Frame.ImageWasBuilt();
  d.BackgroundChanged = false;
  d.SetUpdating(false);
}

void TsSkinProvider::PaintBorderlessBackground(int w, int h) {
  TsCommonData& d = *SkinData;
  TBitmap& image = *d.CacheBitmap;
  const RECT frame{0, 0, w, h};
  // A skin without a FORM section leaves the form its own colour.
  if (!d.Section() || (d.SkinState & 1))
    FillRectSolid(image.Canvas().Handle(), frame, FormBackgroundColor());
  else
    RenderControlBackground(d, EmptyCacheSourceInfo, FormActive ? 1 : 0, frame, {0, 0}, &image);
}

// The frame lies on nothing: a see-through section shows its own colour, not black.
constexpr CacheSourceInfo kNothingBehind{nullptr, 0, 0, TransparentKeyColor, false};

// The frame, the caption band with its icon, text and buttons, and the size grip.
void TsSkinProvider::PaintFrameBands(int w, int h) {
  TsCommonData& d = *SkinData;
  TBitmap& image = *d.CacheBitmap;
  TsSkinManager* manager = Manager();
  const bool borderMode1 = Frame.BorderFormInfo() && manager && manager->LoadedSkin.BorderMode == 1;
  const int captionBottom = Frame.CaptionBottom();
  const RECT frameArea = Frame.FrameArea(w, h);
  const int state = FormActive ? 1 : 0;
  if (d.SkinState & 1) {
    const RECT fill =
        Frame.BorderFormInfo() ? frameArea : RECT{0, 0, w, Frame.CaptionHeight(true) + Frame.FrameSideWidth(true) + 1};
    FillRectSolid(image.Canvas().Handle(), fill, FormBackgroundColor());
    if (!borderMode1) {
      RECT client{};
      PaintControlBorder(image.Canvas().Handle(), frameArea, Frame.FrameSideWidth(true), d, state, client);
    }
  } else if (d.Section() && !borderMode1) {
    RenderControlItem(d, kNothingBehind, true, state, frameArea, {0, 0}, &image, false);
  } else if (d.Section()) {
    RenderControlBackground(d, kNothingBehind, state, frameArea, {0, 0}, &image);
  } else {
    FillRectSolid(image.Canvas().Handle(), frameArea, FormBackgroundColor());
  }
  if (GripVisible() && d.CacheReusable()) Frame.PaintSizeGrip(image.Canvas().Handle());
  // Kept before the caption is drawn, so that a repaint over it shows no trace of the old one.
  if (!Frame.BorderFormInfo() && MaskMissingOrSingle(d.BorderMaskIndex, manager)) TitleBar.SaveTitleImage();
  if (!borderMode1) TitleBar.PaintTitleBand(frameArea, captionBottom);
  if (Frame.BorderFormInfo() && !borderMode1) TitleBar.PaintCaptionText(frameArea, captionBottom);
  PaintExtendedBorders(frameArea, captionBottom);
  if (!Frame.BorderFormInfo()) TitleBar.PaintCaptionText(frameArea, captionBottom);
  if (Frame.CaptionHeight(true) != 0 && drawNonClientArea_) {
    TitleBar.SaveTitleButtonsBg(true);
    TitleBar.PaintTitleButtons();
  }
}

// With an extended-border window the 32-bit image carries the shadow picture round the frame;
// the frame itself is opaque.
void TsSkinProvider::PaintExtendedBorders(const RECT& frameArea, int captionBottom) {
  if (!Frame.BorderFormInfo() || !SkinData->CacheBitmap) return;
  TsSkinManager* manager = Manager();
  ExtendedFrame frame;
  frame.Manager = manager;
  frame.Active = FormActive;
  frame.Shadow = Frame.ExtShadowMargins();
  frame.SideWidth = Frame.FrameSideWidth(true);
  const int title = TitleBar.GetTitleSection();
  if (SectionIndexValid(manager, title))
    frame.TitleMask = MaskIndexByName(manager, title, manager->GeneralData[static_cast<size_t>(title)].SectionName,
                                      "BORDERSMASK");
  frame.BorderMask = SkinData->BorderMaskIndex;
  frame.CaptionBottom = captionBottom;
  frame.PaintCaption = [&] {
    TitleBar.PaintTitleBand(frameArea, captionBottom);
    TitleBar.PaintCaptionText(frameArea, captionBottom);
  };
  PaintExtendedFrame(*SkinData->CacheBitmap, frame);
}

// ---------------------------------------------------------------------------- the frame on the window

void TsSkinProvider::PaintNonClient() {
  if (!drawNonClientArea_ || !Form) return;
  // A child made beside a maximized one is maximized at its first paint: its frame waits; one
  // behind a maximized sibling shows no frame at all.
  const bool mdiChild = Form->FormStyle() == fsMDIChild;
  if (mdiChild && (TacMDIRole::MaximizePending() || MDI.CoveredByMaximizedChild())) return;
  MenuLine.RefreshMainMenuOnce();
  HWND wnd = Form->Handle();
  if (!Frame.SettingRegion() && !MDI.RegionHeld() && Frame.RegionToCut() && (HasBorder() || IsIconic(wnd))) {
    if (SkinData->BackgroundChanged) BuildFormFrameImage();
    // The frame is painted at the WM_NCPAINT that follows the region's repaint, which must not
    // set the region once more.
    CutWindowRegion();
    Frame.RegionCut();
    return;
  }
  SkinData->SetUpdating(false);
  if (SkinData->CacheBitmap && SkinData->CacheBitmap->Width() == 0) SkinData->BackgroundChanged = true;
  Frame.PaintOnWindow();
  Frame.EndRegionUpdate();
}

void TsSkinProvider::CutWindowRegion() {
  Frame.CollectRegionCorners(TitleBar.GetTitleSection());
  // Setting the region repaints the window: a region set without redrawing may leave the
  // client area blank on the screen.
  Frame.UpdateWindowRegion(true);
}

void TsSkinProvider::RepaintNonClient() {
  if (ShowAnimating || !Form || !Form->HandleAllocated() || !IsWindowVisible(Form->Handle()) || !drawNonClientArea_)
    return;
  if (!HasBorder() || !Skinned()) return;
  // A maximized child's caption and buttons are drawn in its parent's frame.
  if (TacMDIRoleHost* parent = MDI.ZoomedChildParent(); parent && parent != this) return parent->RepaintNonClient();
  SkinData->BackgroundChanged = true;
  // With a border window the caption lies in it; the form's own window keeps the band above
  // its client (the menu line).
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  Frame.PaintOnWindow();
}

LRESULT TsSkinProvider::RefreshNonClient() {
  SkinData->BackgroundChanged = true;
  RebuildTitle = true;
  if (!Form || !Form->HandleAllocated()) return 0;
  const LRESULT result = SendMessageW(Form->Handle(), WM_NCPAINT, 0, 0);
  // With a border window the caption and the frame lie in it.
  if (BorderForm) BorderForm->UpdateBorderForm(true, 255);
  return result;
}

bool TsSkinProvider::TitleCacheValid(int w, int h) const {
  const TBitmap* image = SkinData->CacheBitmap.get();
  if (RebuildTitle || Frame.BorderFormInfo() || !HasBorder() || Frame.CaptionHeight(true) == 0) return false;
  // A maximized child's buttons on the menu line are laid out with the full image only.
  if (CaptionButtons.ShowMDIChildButtons()) return false;
  const TBitmap* kept = TitleBar.KeptCaptionImage();
  if (!kept || kept->Width() != w || !image || image->Width() != w || image->Height() != h)
    return false;
  if (!MaskMissingOrSingle(SkinData->BorderMaskIndex, Manager())) return false;
  const TsGeneralData* section = SkinData->Section();
  return !section || SameLookWhenActive(*section);
}

bool TsSkinProvider::DropsTitleImage(const TMessage& message) {
  switch (message.Msg) {
    case WM_CREATE:
    case WM_SETTINGCHANGE:
    case CM_COLORCHANGED: return true;
    case WM_SYSCOMMAND: return (message.WParam & 0xFFF0) == SC_MINIMIZE;
    case SM_ALPHACMD: {
      const int command = SkinSubCommand(message.WParam);
      return command == SKC_REFRESH || command == SKC_NEWSKIN || command == SKC_REMOVESKIN;
    }
  }
  return false;
}

// What the form paints itself in OnPaint becomes part of the picture.
void TsSkinProvider::PaintOwnPicture() {
  if (!SkinData->CacheReusable()) return;
  RunFormPaint(SkinData->CacheBitmap->Canvas().Handle(), {Frame.ClientOffsetX(), Frame.ClientOffsetY()});
}

// The form's OnPaint on `dc`, with the form's client origin at `origin`.
void TsSkinProvider::RunFormPaint(HDC dc, POINT origin) {
  if (!Form->OnPaint) return;
  efir::gdi::SavedState saved(dc);
  OffsetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  efir::CanvasBinding bound(Form->Canvas(), dc);
  Form->OnPaint(Form);
}

void TsSkinProvider::PaintClientBackground(HDC dc, bool notifyChildren) {
  const RECT client = ClientBounds(Form);
  if (SkinData->SkinState & 1) {
    // A plain form keeps no picture: its colour, then what it paints itself; its graphic
    // controls come over both.
    FillRectSolid(dc, client, FormBackgroundColor());
    RunFormPaint(dc, {0, 0});
  } else {
    if (!SkinData->CacheLocked) BuildFormFrameImage();
    if (!SkinData->CacheBitmap) return;
    const int x = Frame.ClientOffsetX(), y = Frame.ClientOffsetY();
    CopyCacheExceptControls(Form, *SkinData, RECT{x, y, x + client.right, y + client.bottom}, 0, 0, dc, client);
  }
  PaintGraphicControls(dc, Form, {0, 0});
  if (!notifyChildren) return;
  NotifyChildrenParentUpdated(Form);
  BroadcastToAdapters(TMessage{SM_ALPHACMD, MakeSkinWParam(SKC_PARENTUPDATED), 0, 0});
}

namespace {

// While a skin change or a form's show animates, the screen keeps the old picture: the client
// is painted only into the picture the animation renders.
bool HeldForAnimation(HDC dc) { return SkinChangeAnimating && (!dc || dc != AnimationTargetDC); }

}  // namespace

// Behind a maximized sibling nothing of the client shows; a child still waiting to be
// maximized itself paints.
bool TsSkinProvider::HiddenClient() const { return !TacMDIRole::MaximizePending() && MDI.CoveredByMaximizedChild(); }

void TsSkinProvider::EraseBackground(HDC given) {
  if (HeldForAnimation(given)) return;
  HDC dc = given ? given : GetDC(Form->Handle());
  struct Release {
    HWND wnd;
    HDC dc;
    bool own;
    ~Release() {
      if (own) ReleaseDC(wnd, dc);
    }
  } release{Form->Handle(), dc, given == nullptr};
  SkinData->Updating = false;
  if (AnimShowPending || FormDestroying() || HiddenClient()) return;
  efir::gdi::SavedState saved(dc);
  // The windows paint themselves; the graphic controls come with the background.
  ExcludeChildControlRects(dc, Form, 0, 0, ecWindowed);
  PaintClientBackground(dc, true);
  if (GripVisible()) {
    OffsetViewportOrgEx(dc, -Frame.ClientOffsetX(), -Frame.ClientOffsetY(), nullptr);
    Frame.PaintSizeGrip(dc);
  }
}

void TsSkinProvider::PaintClient(TMessage& message) {
  HDC given = reinterpret_cast<HDC>(message.WParam);
  if (HeldForAnimation(given)) return;
  PAINTSTRUCT ps{};
  HDC dc = given ? given : BeginPaint(Form->Handle(), &ps);
  struct End {
    HWND wnd;
    PAINTSTRUCT* ps;
    bool began;
    ~End() {
      if (began) EndPaint(wnd, ps);
    }
  } end{Form->Handle(), &ps, given == nullptr};
  SkinData->Updating = false;
  if (AnimShowPending || FormDestroying() || HiddenClient()) return;
  efir::gdi::SavedState saved(dc);
  PaintClientBackground(dc, true);
}

// WM_PRINT: the whole window into the DC, as the animation and the background queries want it.
void TsSkinProvider::PrintForm(HDC dc) {
  if (!dc) return;
  SkinData->SetUpdating(false);
  if (SkinData->BackgroundChanged) BuildFormFrameImage();
  if (SkinData->CacheBitmap && HasBorder())
    BitBlt(dc, 0, 0, SkinData->CacheBitmap->Width(), SkinData->CacheBitmap->Height(),
           SkinData->CacheBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
  else if (Frame.SizableWithoutBorder() && drawNonClientArea_)
    Frame.PaintSizingBands(dc);
  efir::gdi::SavedState saved(dc);
  OffsetViewportOrgEx(dc, Frame.ClientOffsetX(), Frame.ClientOffsetY(), nullptr);
  const RECT client = ClientBounds(Form);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  PaintClientBackground(dc, true);
  PrintMDIClient(dc);
  // What the form paints now: the picture holds it only as of its last build (a plain form's
  // background has just painted it).
  if (!(SkinData->SkinState & 1)) RunFormPaint(dc, {0, 0});
}

// An MDI frame's client window prints its own area and bars at its place in the client.
void TsSkinProvider::PrintMDIClient(HDC dc) {
  HWND client = MDI.ClientWnd();
  if (!client || !IsWindowVisible(client)) return;
  POINT place{0, 0};
  MapWindowPoints(client, Form->Handle(), &place, 1);
  efir::gdi::SavedState saved(dc);
  OffsetViewportOrgEx(dc, place.x, place.y, nullptr);
  SendMessageW(client, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
}

void TsSkinProvider::EraseMessage(TMessage& message) {
  if (!FormShowing()) return Prev(message);
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if ((Form->ControlState() & csPaintCopy) || message.WParam == static_cast<WPARAM>(message.LParam)) {
    if (dc) {
      if (SkinData->BackgroundChanged) BuildFormFrameImage();
      const RECT area{0, 0, Form->Width(), Form->Height()};
      if (SkinData->CacheBitmap && SkinData->CacheReusable())
        BitBlt(dc, 0, 0, area.right, area.bottom, SkinData->CacheBitmap->Canvas().Handle(), Frame.ClientOffsetX(),
               Frame.ClientOffsetY(), SRCCOPY);
      else
        FillRectSolid(dc, area, WindowBackgroundColor(Form->Handle()));
    }
    message.Result = 1;
    return;
  }
  if (!SkinData->CacheReusable()) {
    EraseBackground(dc);
    MDI.EndMaximizePending();
    message.Result = 1;
    return;
  }
  if (SkinData->Updating) return;
  RECT clip{};
  if (dc && GetClipBox(dc, &clip) <= NULLREGION) {
    NotifyChildrenParentUpdated(Form);
    return;
  }
  message.Result = 1;
}

void TsSkinProvider::PaintMessage(TMessage& message) {
  if (Form->ControlState() & csPaintCopy) return;
  // A border window that went out of sight comes back with the form's paint (pushed anew: only
  // a push shows it).
  if (BorderForm && !ShowAnimating && !IsWindowVisible(BorderForm->Window())) BorderForm->UpdateBorderForm(true, 255);
  if (!FormShowing()) return Prev(message);
  if (SkinData->CacheReusable()) {
    PaintClient(message);
    MDI.EndMaximizePending();
  } else {
    if (SkinData->BackgroundChanged && !Destroying(this)) InvalidateRect(Form->Handle(), nullptr, TRUE);
    PAINTSTRUCT ps{};
    BeginPaint(Form->Handle(), &ps);
    EndPaint(Form->Handle(), &ps);
  }
  message.Result = 0;
  RunFormPaintHandler();
}

// The form's own painting goes over the skinned client as it would over a plain one (the
// picture holds it only as of its last build).
void TsSkinProvider::RunFormPaintHandler() {
  if (ShowAnimating || !Form->OnPaint || !Form->HandleAllocated()) return;
  HWND wnd = Form->Handle();
  HDC dc = GetDC(wnd);
  RunFormPaint(dc, {0, 0});
  ReleaseDC(wnd, dc);
}

// ---------------------------------------------------------------------------- graphic controls

