// The buttons of a maximized MDI child on its MDI parent's menu line: minimize, restore and
// close at the line's right end, drawn from the skin's small title-button pictures into the
// parent's frame image over the MENULINE band. They are hot, pressed and released like the
// caption's buttons (hit codes 101, 102, 103, title_buttons.cpp, form_mouse.cpp) and act on
// the active child; what the child's system menu does not allow is drawn disabled.
#include <algorithm>

#include "framework/controls/forms.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/provider_menu_line.h"
#include "skin/forms/provider/title_buttons.h"

bool TacCaptionButtons::ChildMayRestore() const {
  TsSystemMenu* menu = host_.MDIChildMenu();
  return menu && menu->EnabledRestore();
}

bool TacCaptionButtons::ChildMayMinimize() const {
  TsSystemMenu* menu = host_.MDIChildMenu();
  return menu && menu->EnabledMin();
}

bool TacCaptionButtons::ShowMDIChildButtons() const {
  TForm* form = host_.HostForm();
  if (!host_.HasActiveMDIChild() || !form || form->FormStyle() != fsMDIForm || !form->Menu()) return false;
  TForm* child = form->ActiveMDIChild();
  return child && child->HandleAllocated() && IsZoomed(child->Handle()) && (child->BorderIcons() & biSystemMenu);
}

int TacCaptionButtons::MDIButtonWidth() const {
  const TsMaskData* mask = MaskAt(host_.Manager(), ButtonMDIClose.ImageIndex);
  if (!mask) return 16;
  return mask->Image ? mask->Image->Width() / 3 : MaskStateWidth(*mask);
}

int TacCaptionButtons::MDIButtonHeight() const {
  const TsMaskData* mask = MaskAt(host_.Manager(), ButtonMDIClose.ImageIndex);
  if (!mask) return 16;
  return mask->Image ? mask->Image->Height() / 2 : MaskStateHeight(*mask);
}

void TacCaptionButtons::LoadMDIChildButtonImages() {
  TsSkinManager* manager = host_.Manager();
  TForm* form = host_.HostForm();
  if (!form || form->FormStyle() != fsMDIForm || !manager) return;
  ButtonMDIMin.HitCode = kMdiMinHit;
  ButtonMDIRestore.HitCode = kMdiRestoreHit;
  ButtonMDIClose.HitCode = kMdiCloseHit;
  // The small pictures, or the big ones for a skin without them.
  const bool small = GlobalMaskIndex(manager, "SICONCLOSE") >= 0 && GlobalMaskIndex(manager, "SICONMIN") >= 0;
  ButtonMDIMin.ImageIndex = GlobalMaskIndex(manager, small ? "SICONMIN" : "BICONMIN");
  ButtonMDIRestore.ImageIndex = GlobalMaskIndex(manager, small ? "SICONMAX" : "BICONMAX");
  ButtonMDIClose.ImageIndex = GlobalMaskIndex(manager, small ? "SICONCLOSE" : "BICONCLOSE");
  for (TitleButtonData* b : {&ButtonMDIMin, &ButtonMDIRestore, &ButtonMDIClose}) b->BigIcon = !small;
}

// The restore picture of a maximized child: SICONNORM, else the form section's BICONNORM.
int TacCaptionButtons::MDIRestoreImage() const {
  TsSkinManager* manager = host_.Manager();
  const int own = GlobalMaskIndex(manager, "SICONNORM");
  if (own >= 0) return own;
  const TsCommonData* data = host_.FormSkinData();
  return MaskIndexByName(manager, data->SectionIndex, data->SkinSection(), "BICONNORM");
}

void TacCaptionButtons::PaintMDIChildButtons(TBitmap& image) {
  for (TitleButtonData* b : {&ButtonMDIMin, &ButtonMDIRestore, &ButtonMDIClose}) SetRectEmpty(&b->Rect);
  if (!ShowMDIChildButtons()) return;
  TsSkinManager* manager = host_.Manager();
  const RECT shadow = Frame().ExtShadowMargins();
  const int w = MDIButtonWidth(), h = MDIButtonHeight();
  const int y =
      Frame().FrameTopBorderWidth(true) + Frame().CaptionHeight(true) + shadow.top + (MenuLine().MenuHeight() - h) / 2;
  const int right = Frame().FrameImageWidth() - Frame().FrameBorderWidth(true) - shadow.right;
  const bool active = host_.IsFormActive();
  auto place = [&](TitleButtonData& button, int x, int imageIndex, bool enabled) {
    button.Rect = {x, y, x + w, y + h};
    const TsMaskData* mask = MaskAt(manager, imageIndex);
    if (!mask) return;
    const int mode = active && enabled ? 1 : 2;
    PaintMaskFrame(&image, {x, y}, std::clamp(button.State, 0, 2), mode, *mask, BitmapSource(image));
  };
  if (MaskAt(manager, ButtonMDIMin.ImageIndex))
    place(ButtonMDIMin, right - 3 * w - 3, ButtonMDIMin.ImageIndex, ChildMayMinimize());
  place(ButtonMDIRestore, right - 2 * w - 2, MDIRestoreImage(), ChildMayRestore());
  if (MaskAt(manager, ButtonMDIClose.ImageIndex)) place(ButtonMDIClose, right - w - 1, ButtonMDIClose.ImageIndex, true);
}

void TacCaptionButtons::RepaintMDIChildButton(int hitCode) {
  TitleButtonData* button = TitleButtonOfCode(hitCode);
  TBitmap* image = host_.FormSkinData()->CacheBitmap.get();
  if (!button || !image || image->Width() <= 0 || !MenuLine().MenuLinePicture() || !ShowMDIChildButtons() ||
      IsRectEmpty(&button->Rect))
    return;
  const bool disabled =
      (hitCode == kMdiRestoreHit && !ChildMayRestore()) || (hitCode == kMdiMinHit && !ChildMayMinimize());
  // A minimize button the child may not use keeps its disabled look: it never turns hot.
  if (hitCode == kMdiMinHit && disabled) return;
  PaintGuarded([&] {
    const RECT& r = button->Rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC dc = image->Canvas().Handle();
    // The band without its items lies behind the buttons.
    const POINT behind = MenuLine().MenuLinePlace(r, true);
    BitBlt(dc, r.left, r.top, w, h, MenuLine().MenuLinePicture()->Canvas().Handle(), behind.x, behind.y, SRCCOPY);
    TsSkinManager* manager = host_.Manager();
    const int index = hitCode == kMdiRestoreHit ? MDIRestoreImage() : button->ImageIndex;
    if (const TsMaskData* mask = MaskAt(manager, index)) {
      const int mode = (!host_.IsFormActive() || disabled) && (button->State == 0 || disabled) ? 2 : 1;
      PaintMaskFrame(image, {r.left, r.top}, std::clamp(button->State, 0, 2), mode, *mask, BitmapSource(*image));
    }
    const RECT shadow = Frame().ExtShadowMargins();
    const POINT at{r.left - Frame().ExtSideMargin() - shadow.left, r.top - Frame().ExtTopMargin() - shadow.top};
    HWND wnd = host_.HostForm()->Handle();
    HDC window = GetWindowDC(wnd);
    BitBlt(window, at.x, at.y, w, h, dc, r.left, r.top, SRCCOPY);
    ReleaseDC(wnd, window);
  });
}
