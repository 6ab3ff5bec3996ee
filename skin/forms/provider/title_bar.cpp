// The caption band of a skinned form, inside its frame image: the title section, the icon,
// the TITLEBAR strip, the system and user title buttons, and the caption text with its
// optional CAPTION plate and added title. The buttons' rectangles are kept in their records
// (frame coordinates) for the hit test and for repainting one button.
#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/controls/bit_btn_layout.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/frames/frame_geometry.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/title_layout.h"

namespace {

int StateWidth(const TsMaskData& mask) {
  return mask.Image ? mask.Image->Width() / std::max(mask.ImageCount, 1) : MaskStateWidth(mask);
}

int StateHeight(const TsMaskData& mask) {
  return mask.Image ? mask.Image->Height() / 2 : MaskStateHeight(mask);
}

const UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

// ---------------------------------------------------------------------------- measures

int TsSkinProvider::GetTitleSection() {
  if (TitleSectionIndex == -1) TitleSectionIndex = TitleSectionOfSkin();
  return TitleSectionIndex;
}

// The section TitleSkin names, or FORMTITLE when it names none of the skin's.
int TsSkinProvider::TitleSectionOfSkin() const {
  TsSkinManager* manager = Manager();
  const int named = TitleSkin().empty() ? -1 : SectionIndexByName(manager, TitleSkin());
  return SectionIndexValid(manager, named) ? named : SectionIndexByName(manager, "FORMTITLE");
}

bool TsSkinProvider::TitleIconVisible() const {
  return Form && Form->HandleAllocated() && (Form->BorderStyle() == bsSingle || Form->BorderStyle() == bsSizeable) &&
         ShowAppIcon() && GetSystemMenu(Form->Handle(), FALSE) != nullptr;
}

int TsSkinProvider::TitleIconWidth() const {
  if (!TitleIconVisible()) return 0;
  return TitleIcon.Width != 0 ? TitleIcon.Width : TitleIconSize(CaptionHeight(true));
}

int TsSkinProvider::TitleIconHeight() const {
  if (!TitleIconVisible()) return 0;
  return TitleIcon.Height != 0 ? TitleIcon.Height : TitleIconSize(CaptionHeight(true));
}

RECT TsSkinProvider::TitleIconRect() const {
  const TsSkinData& skin = Manager()->LoadedSkin;
  const RECT shadow = ExtShadowMargins();
  RECT r{};
  r.left = FrameBorderWidth(true) + skin.BILeft + shadow.left;
  r.right = r.left + TitleIconWidth();
  r.top = FrameBorderWidth(false) / 2 + shadow.top - 1;
  r.top += (FrameTopBorderWidth(false) + CaptionHeight(true) + shadow.top - r.top - TitleIconHeight()) / 2;
  r.bottom = r.top + TitleIconHeight();
  if (BorderFormInfo()) {
    int down = skin.CenterOffset;
    if (IsZoomed(Form->Handle()) && skin.TitleHeight != skin.MaxHeight) down += (skin.TitleHeight - skin.MaxHeight) / 2 - 2;
    OffsetRect(&r, 0, down);
  }
  return r;
}

int TsSkinProvider::SysButtonWidth(const TitleButtonData& button) const {
  const TsMaskData* mask = MaskAt(Manager(), button.ImageIndex);
  return mask ? StateWidth(*mask) : 21;
}

int TsSkinProvider::SysButtonHeight() const {
  const TsMaskData* mask = MaskAt(Manager(), CaptionButtons.ButtonClose.ImageIndex);
  return mask ? StateHeight(*mask) : 21;
}

int TsSkinProvider::VisibleSysButtonCount() const {
  if (!CaptionButtons.SystemMenu || !CaptionButtons.SystemMenu->VisibleClose()) return 0;
  return 1 + (CaptionButtons.SystemMenu->VisibleMax() ? 1 : 0) + (CaptionButtons.SystemMenu->VisibleMin() ? 1 : 0) +
         ((Form->BorderIcons() & biHelp) ? 1 : 0);
}

int TsSkinProvider::TitleButtonWidth(const TsTitleButton& button) const {
  const TsMaskData* mask = MaskAt(Manager(), UserButtonMaskIndex);
  return std::max(button.Glyph.Width() + 2, mask ? StateWidth(*mask) : 21);
}

int TsSkinProvider::TitleButtonsWidth() const {
  const TsSkinData& skin = Manager()->LoadedSkin;
  std::vector<int> system, user;
  if (CaptionButtons.SystemMenu && CaptionButtons.SystemMenu->VisibleClose()) {
    system.push_back(SysButtonWidth(CaptionButtons.ButtonClose));
    if (CaptionButtons.SystemMenu->VisibleMax()) system.push_back(SysButtonWidth(CaptionButtons.ButtonMax));
    if (CaptionButtons.SystemMenu->VisibleMin()) system.push_back(SysButtonWidth(CaptionButtons.ButtonMin));
    if (Form->BorderIcons() & biHelp) system.push_back(SysButtonWidth(CaptionButtons.ButtonHelp));
  }
  for (int i = 0; i < TitleButtons.Count(); ++i) user.push_back(TitleButtonWidth(TitleButtons.Items(i)));
  return ::TitleButtonsWidth(skin.BIRight, HasNormalCaption() ? skin.BISpace : 0, system, user);
}

POINT TsSkinProvider::GripPosition(int maskIndex) const {
  const TsMaskData* mask = MaskAt(Manager(), maskIndex);
  const int w = mask ? MaskStateWidth(*mask) : 0, h = mask ? MaskStateHeight(*mask) : 0;
  const RECT shadow = ExtShadowMargins();
  return {FrameImageWidth() - w - FrameBorderWidth(true) - shadow.right - 1,
          FrameImageHeight() - h - FrameBorderWidth(true) - shadow.bottom - 1};
}

// ---------------------------------------------------------------------------- painting

void TsSkinProvider::PaintTitleBand(const RECT& frameArea, int captionBottom) {
  if (CaptionHeight(true) == 0 || !DrawNonClientArea) return;
  TsSkinManager* manager = Manager();
  TBitmap& image = *SkinData->CacheBitmap;
  const int title = GetTitleSection();
  const bool borderMode1 = BorderFormInfo() && manager->LoadedSkin.BorderMode == 1;
  if (SectionIndexValid(manager, title) && !borderMode1) {
    RECT band{frameArea.left, frameArea.top, frameArea.right, captionBottom};
    if (IsIconic(Form->Handle())) band = frameArea;
    RenderSectionItem(title, manager->GeneralData[static_cast<size_t>(title)].SectionName, BitmapSource(image), true,
                      FormActive ? 1 : 0, band, {0, 0}, &image, manager, -1, -1);
  }
  PaintTitleIcon();
  const int bar = MaskIndexByName(manager, SkinData->SectionIndex, SkinData->SkinSection(), "TITLEBAR");
  if (VisibleSysButtonCount() > 0 && MaskIndexValid(manager, bar)) {
    const TsMaskData& mask = manager->Masks[static_cast<size_t>(bar)];
    const int third = mask.Image ? mask.Image->Width() / 9 : (mask.R.right - mask.R.left) / std::max(mask.ImageCount * 3, 1);
    const int strip = 2 * third + TitleButtonsWidth();
    PaintSkinSlices(&image, {image.Width() - strip, 0, image.Width(), CaptionHeight(true) + FrameTopBorderWidth(false)},
                    true, BitmapSource(image), mask, FormActive ? 1 : 0, true, manager);
  }
}

void TsSkinProvider::PaintCaptionText(const RECT& frameArea, int captionBottom) {
  if (CaptionHeight(true) == 0 || !DrawNonClientArea) return;
  TsSkinManager* manager = Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  TBitmap& image = *SkinData->CacheBitmap;
  const RECT shadow = ExtShadowMargins();
  const bool captionPlate = SectionIndexValid(manager, CaptionSectionIndex);
  RECT t{};
  t.left = FrameBorderWidth(true) + (TitleIconVisible() ? TitleIconWidth() : 0) + skin.BILeft + shadow.left +
           (captionPlate ? 2 : 0) + 4;
  t.right = frameArea.right - TitleButtonsWidth() - shadow.right - 6;
  t.bottom = captionBottom;
  t.top = IsZoomed(Form->Handle()) ? FrameBorderWidth(false) / 2 + shadow.top + 1 : shadow.top + 2;
  if (BorderFormInfo() && skin.BorderMode == 1) {
    int down = skin.CenterOffset;
    if (IsZoomed(Form->Handle()) && skin.TitleHeight != skin.MaxHeight) down += (skin.TitleHeight - skin.MaxHeight) / 2 - 2;
    OffsetRect(&t, 0, down);
  }
  if (t.right <= t.left || t.bottom <= t.top) return;
  TCanvas& canvas = image.Canvas();
  UseCaptionFont(canvas);
  const std::string caption = Form->Caption();
  const int h = CanvasTextExtent(canvas, caption.empty() ? "W" : caption).cy;
  t.top += (t.bottom - t.top - h) / 2;
  t.bottom = t.top + h;
  const UINT format = AlignmentDrawTextFlags(CaptionAlignment()) | kCaptionFormat;
  const int title = GetTitleSection();
  if (!captionPlate) {
    WriteSectionText(canvas, caption, Form->Enabled(), t, format, title, FormActive, manager);
    t.left += CanvasTextWidth(canvas, caption);
  } else {
    RECT plate = MeasureTextOnDC(canvas.Handle(), caption, t, format | DT_CALCRECT);
    const int room = (t.right - t.left) - (plate.right - plate.left);
    if (CaptionAlignment() == taRightJustify) OffsetRect(&plate, room, 0);
    else if (CaptionAlignment() == taCenter) OffsetRect(&plate, room / 2, 0);
    InflateRect(&plate, 4, 2);
    // The plate's see-through parts show the caption band as it is now.
    auto band = NewBitmap32(image.Width(), captionBottom);
    BitBlt(band->Canvas().Handle(), 0, 0, image.Width(), captionBottom, canvas.Handle(), 0, 0, SRCCOPY);
    RenderSectionItem(CaptionSectionIndex, "CAPTION", BitmapSource(*band), true, FormActive ? 1 : 0, plate, {0, 0},
                      &image, manager, -1, -1);
    WriteSectionText(canvas, caption, Form->Enabled(), t, format, CaptionSectionIndex, FormActive, manager);
    t.left = plate.right;
  }
  if (AddedTitle.Text().empty()) return;
  t.left += 4;
  if (t.left + 8 >= t.right) return;
  canvas.Font().Assign(AddedTitle.Font());
  const TColor wanted = AddedTitle.Font().Color();
  const TsGeneralData* section = SectionIndexValid(manager, title) ? &manager->GeneralData[static_cast<size_t>(title)] : nullptr;
  if (section) {
    if (wanted == clNone || wanted == clWindowText) canvas.Font().SetColor(FormActive ? section->HotFontColor[0] : section->FontColor[0]);
    else if (!FormActive) canvas.Font().SetColor(MixColors(section->FontColor[0], wanted, 0.5));
  }
  SetBkMode(canvas.Handle(), TRANSPARENT);
  DrawTextOnDC(canvas.Handle(), AddedTitle.Text(), t, format);
}

void TsSkinProvider::PlaceTitleButton(TitleButtonData& button, int imageIndex, const TsTitleButton* user, bool enabled) {
  TsSkinManager* manager = Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  button.Rect.left = button.Rect.right - (user ? TitleButtonWidth(*user) : SysButtonWidth(button));
  TitleButtonTopMeasures m;
  m.BigIcon = button.BigIcon;
  m.BIVAlign = skin.BIVAlign;
  m.Maximized = IsZoomed(Form->Handle()) != 0;
  m.HasBorderForm = BorderFormInfo() != nullptr;
  m.HasNormalCaption = HasNormalCaption();
  m.ShadowTop = ExtShadowMargins().top;
  m.FrameBorderWidth = FrameBorderWidth(false);
  m.FrameTopBorderWidth = FrameTopBorderWidth(true);
  m.CaptionHeight = CaptionHeight(true);
  m.ButtonHeight = SysButtonHeight();
  m.TitleHeight = skin.TitleHeight;
  m.MaxHeight = skin.MaxHeight;
  m.CenterOffset = skin.CenterOffset;
  m.BorderMode = skin.BorderMode;
  button.Rect.top = TitleButtonTop(m);
  button.Rect.bottom = button.Rect.top + m.ButtonHeight;
  const TsMaskData* mask = MaskAt(manager, imageIndex);
  if (!mask) return;
  TBitmap& image = *SkinData->CacheBitmap;
  // A fading button draws its lit looks in its own window over the normal one.
  const int state = button.GlowTimer ? 0 : std::clamp(button.State, 0, 2);
  const int mode = (!FormActive || !enabled) && state == 0 ? 2 : 1;
  PaintMaskFrame(&image, {button.Rect.left, button.Rect.top}, state, mode, *mask, BitmapSource(image));
}

void TsSkinProvider::PaintTitleButtons() {
  if (!HasBorder()) return;
  TsSkinManager* manager = Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  RestoreTitleButtonsBg();
  struct Shown {
    TitleButtonData* Button;
    int Image;
    bool Enabled;
  };
  std::vector<Shown> system;  // from the right
  auto show = [&](TitleButtonData& button, int image, bool enabled) {
    if (MaskIndexValid(manager, image)) system.push_back({&button, image, enabled});
  };
  auto normalImage = [&] {
    const int own = GlobalMaskIndex(manager, "BICONNORM");
    return own >= 0 ? own : MaskIndexByName(manager, SkinData->SectionIndex, SkinData->SkinSection(), "BICONNORM");
  };
  HWND wnd = Form->Handle();
  TacCaptionButtons& buttons = CaptionButtons;
  TsSystemMenu* menu = buttons.SystemMenu.get();
  if (menu && menu->VisibleClose()) {
    show(buttons.ButtonClose, buttons.ButtonClose.ImageIndex, true);
    if (menu->VisibleMax()) {
      const bool zoomed = IsZoomed(wnd) != 0;
      buttons.ButtonMax.ImageIndex = zoomed ? normalImage() : GlobalMaskIndex(manager, "BICONMAX");
      show(buttons.ButtonMax, buttons.ButtonMax.ImageIndex, zoomed ? menu->EnabledRestore() : menu->EnabledMax());
    }
    if (menu->VisibleMin()) {
      const bool iconic = IsIconic(wnd) != 0;
      show(buttons.ButtonMin, iconic ? normalImage() : buttons.ButtonMin.ImageIndex,
           iconic ? menu->EnabledRestore() : menu->EnabledMin());
    }
    if (Form->BorderIcons() & biHelp) show(buttons.ButtonHelp, buttons.ButtonHelp.ImageIndex, true);
  }
  TitleRowInput input;
  input.FrameImageWidth = FrameImageWidth();
  input.BIRight = skin.BIRight;
  input.ShadowRight = ExtShadowMargins().right;
  input.BorderWidth = FrameBorderWidth(true);
  input.Gap = HasNormalCaption() ? skin.BISpace : 0;
  for (const Shown& s : system) input.SystemWidths.push_back(SysButtonWidth(*s.Button));
  for (int i = 0; i < TitleButtons.Count(); ++i) {
    const TsTitleButton& user = TitleButtons.Items(i);
    input.UserWidths.push_back(user.Visible() ? TitleButtonWidth(user) : 0);
  }
  const TitleRow row = LayoutTitleRow(input);
  for (size_t i = 0; i < system.size(); ++i) {
    system[i].Button->Rect.right = row.System[i].Right;
    PlaceTitleButton(*system[i].Button, system[i].Image, nullptr, system[i].Enabled);
  }
  for (int i = 0; i < TitleButtons.Count(); ++i) {
    TsTitleButton& user = TitleButtons.Items(i);
    if (!user.Visible()) continue;
    user.Data.ImageIndex = user.UseSkinData && MaskIndexValid(manager, UserButtonMaskIndex) ? UserButtonMaskIndex : -1;
    user.Data.Rect.right = row.User[static_cast<size_t>(i)].Right;
    PlaceTitleButton(user.Data, user.Data.ImageIndex, &user, user.Enabled);
    user.Data.HitCode = 1000 + i;
    PaintUserButtonGlyph(user, *SkinData->CacheBitmap, {user.Data.Rect.left, user.Data.Rect.top});
  }
}

// The glyph centred in its button, one pixel right and down while pressed.
void TsSkinProvider::PaintUserButtonGlyph(TsTitleButton& user, TBitmap& image, POINT corner) {
  if (user.Glyph.Empty()) return;
  const int shift = user.Data.State == 2 ? 1 : 0;
  const int left = corner.x + (TitleButtonWidth(user) - user.Glyph.Width()) / 2 + shift;
  const int top = corner.y + (SysButtonHeight() - user.Glyph.Height()) / 2 + shift;
  if (user.Glyph.PixelFormat() == pf32bit) {
    CopyMaskCellTransparent({left, top, left + user.Glyph.Width(), top + user.Glyph.Height()},
                            {0, 0, user.Glyph.Width(), user.Glyph.Height()}, &image, &user.Glyph,
                            EmptyCacheSourceInfo, false);
    return;
  }
  auto glyph = NewBitmap24(user.Glyph.Width(), user.Glyph.Height());
  glyph->Canvas().Draw(0, 0, user.Glyph);
  const TColor key = static_cast<TColor>(GetPixel(glyph->Canvas().Handle(), 0, glyph->Height() - 1));
  CopyBitmapKeyed(&image, glyph.get(), left, top, key);
}

void TsSkinProvider::SaveTitleButtonsBg(bool fullHeight) {
  TBitmap& image = *SkinData->CacheBitmap;
  const RECT shadow = ExtShadowMargins();
  const int w = FrameBorderWidth(true) + TitleButtonsWidth() + shadow.right + 10;
  const int h = FrameTopBorderWidth(true) + CaptionHeight(true) + FrameBorderWidth(false) + MenuLine.MenuHeight() + shadow.top;
  if (!TitleButtonsBg) TitleButtonsBg = std::make_unique<TBitmap>();
  TitleButtonsBg->SetPixelFormat(image.PixelFormat());
  TitleButtonsBg->SetSize(w, h);
  const int rows = fullHeight ? h : FrameTopBorderWidth(true) + CaptionHeight(true);
  BitBlt(TitleButtonsBg->Canvas().Handle(), 0, 0, w, rows, image.Canvas().Handle(), image.Width() - w - 1, 0, SRCCOPY);
}

void TsSkinProvider::RestoreTitleButtonsBg() {
  if (!TitleButtonsBg || TitleButtonsBg->Empty() || !SkinData->CacheBitmap) return;
  TBitmap& image = *SkinData->CacheBitmap;
  BitBlt(image.Canvas().Handle(), image.Width() - TitleButtonsBg->Width() - 1, 0, TitleButtonsBg->Width(),
         TitleButtonsBg->Height(), TitleButtonsBg->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TsSkinProvider::FrameHitMeasures(TitleHitInput& in) const {
  in.BorderWidth = FrameBorderWidth(true);
  in.TopBorder = FrameTopBorderWidth(false);
  in.TopBorderExt = FrameTopBorderWidth(true);
  in.Caption = CaptionHeight(false);
  in.MenuHeight = MenuLine.MenuLineVisible() ? MenuLine.MenuHeight() : 0;
  in.TitleIcon = ShownTitleIconRect();
  if (!ShowMDIChildButtons()) return;
  const RECT shadow = ExtShadowMargins();
  in.MDIChildButtons = true;
  in.MDIShift = {shadow.left + ExtSideMargin(), shadow.top + ExtTopMargin()};
}

void TsSkinProvider::DrawTitleButton(int hitCode, const TitleButtonData& button, int index) {
  PaintGuarded([&] {
    TBitmap* image = SkinData->CacheBitmap.get();
    if (!image || image->Width() <= 0) return;
    const RECT& r = button.Rect;
    // A button over the icon is left alone.
    if (r.left <= ShownTitleIconRect().right) return;
    TsTitleButton* user = CaptionButtons.UserButtonOfCode(hitCode);
    const int w = user ? TitleButtonWidth(*user) : SysButtonWidth(button), h = SysButtonHeight();
    HDC dc = image->Canvas().Handle();
    if (TitleButtonsBg)
      BitBlt(dc, r.left, r.top, w, h, TitleButtonsBg->Canvas().Handle(), TitleButtonsBgX(r.left), r.top, SRCCOPY);
    TsSkinManager* manager = Manager();
    const bool disabled = hitCode == HTMAXBUTTON && IsIconic(Form->Handle()) && CaptionButtons.SystemMenu &&
                          !CaptionButtons.SystemMenu->EnabledMax();
    if (MaskIndexValid(manager, index)) {
      const int mode = (!FormActive || disabled) && (button.State == 0 || disabled) ? 2 : 1;
      CacheSourceInfo self;
      MakeCacheSourceInfo(image, 0, 0, self);
      PaintMaskFrame(image, {r.left, r.top}, button.State, mode, manager->Masks[static_cast<size_t>(index)], self);
    }
    if (user) PaintUserButtonGlyph(*user, *image, {r.left, r.top});
    // With a border window the caption is that window's picture.
    if (BorderForm) return BorderForm->UpdateBorderForm(true, 255);
    HDC window = GetWindowDC(Form->Handle());
    BitBlt(window, r.left, r.top, w, h, dc, r.left, r.top, SRCCOPY);
    ReleaseDC(Form->Handle(), window);
  });
}
