// The title bar of a skinned form, inside its frame image (title_bar.h).
#include "skin/forms/provider/title_bar.h"

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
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
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/title_layout.h"

namespace {

// Splits the image's width evenly into ImageCount state cells, with the count floored at 1 so a
// zero count cannot divide by zero. For example, a 63-pixel image with 3 states gives 21. A mask
// with no image falls back to MaskStateWidth.
int StateWidth(const TsMaskData& mask) {
  return mask.Image ? mask.Image->Width() / std::max(mask.ImageCount, 1) : MaskStateWidth(mask);
}

// With an image, the height is taken as two equal rows, so a 42-pixel image gives 21. Without one,
// it falls back to MaskStateHeight.
int StateHeight(const TsMaskData& mask) {
  return mask.Image ? mask.Image->Height() / 2 : MaskStateHeight(mask);
}

// Standard DrawText flags: one line, centred vertically, '&' drawn literally, and an ellipsis when
// the text does not fit. PaintCaptionText adds the alignment flags to these.
const UINT kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

// Both callbacks run only after construction, when host_ is set. A change to the title buttons
// always repaints the non-client area. A change to the added title repaints it only while the host
// is not loading.
TacTitleBar::TacTitleBar(TacTitleBarHost& host)
    : TitleButtons([this] { host_.RepaintNonClient(); }),
      AddedTitle([this] {
        if (!host_.HostLoading()) host_.RepaintNonClient();
      }),
      host_(host) {}

TacTitleBar::~TacTitleBar() = default;

// ---------------------------------------------------------------------------- sections and pictures

int TacTitleBar::GetTitleSection() {
  // Looked up lazily: -1 means "not looked up yet", and ForgetSections returns it to that state.
  if (titleSectionIndex_ == -1) titleSectionIndex_ = TitleSectionOfSkin();
  return titleSectionIndex_;
}

// The section TitleSkin names, or FORMTITLE when it names none of the skin's.
int TacTitleBar::TitleSectionOfSkin() const {
  TsSkinManager* manager = host_.Manager();
  // An empty TitleSkin skips the lookup, and the resulting -1 fails the validity check. Both that
  // case and an unknown name fall through to FORMTITLE.
  const int named = host_.TitleSkin().empty() ? -1 : SectionIndexByName(manager, host_.TitleSkin());
  return SectionIndexValid(manager, named) ? named : SectionIndexByName(manager, "FORMTITLE");
}

void TacTitleBar::FindSections() {
  // Unlike GetTitleSection, this refreshes both indexes at once. An invalid CAPTION index is how
  // PaintCaptionText knows to draw no caption plate.
  titleSectionIndex_ = TitleSectionOfSkin();
  captionSectionIndex_ = SectionIndexByName(host_.Manager(), "CAPTION");
}

// Only GetTitleSection re-finds its index by itself. The caption index stays -1, meaning no plate,
// until FindSections runs again.
void TacTitleBar::ForgetSections() { titleSectionIndex_ = captionSectionIndex_ = -1; }

void TacTitleBar::LoadButtonImages() {
  TacCaptionButtons& buttons = Buttons();
  TsSkinManager* manager = host_.Manager();
  const int global = SectionIndexByName(manager, "GLOBALINFO");
  // Without a manager or a GLOBALINFO section, every button keeps the image indexes it already
  // had.
  if (!manager || !SectionIndexValid(manager, global)) return;
  userButtonMaskIndex_ = MaskIndexByName(manager, global, "GLOBALINFO", "TITLEBUTTON");
  for (int i = 0; i < TitleButtons.Count(); ++i) {
    TsTitleButton& user = TitleButtons.Items(i);
    // This only marks user buttons that opt out of skin data with -1. PaintTitleButtons sets these
    // indexes again on every paint.
    user.Data.ImageIndex = user.UseSkinData ? userButtonMaskIndex_ : -1;
  }
  // Standard WM_NCHITTEST codes, so the system buttons match the window's own hit-test results.
  buttons.ButtonMin.HitCode = HTMINBUTTON;
  buttons.ButtonMax.HitCode = HTMAXBUTTON;
  buttons.ButtonClose.HitCode = HTCLOSE;
  buttons.ButtonHelp.HitCode = HTHELP;
  auto mask = [&](const char* name) { return MaskIndexByName(manager, global, "GLOBALINFO", name); };
  // The B-prefixed masks are used with a normal caption and the S-prefixed ones otherwise.
  const bool big = Frame().HasNormalCaption();
  buttons.ButtonMin.ImageIndex = mask(big ? "BICONMIN" : "SICONMIN");
  buttons.ButtonMax.ImageIndex = mask(big ? "BICONMAX" : "SICONMAX");
  buttons.ButtonClose.ImageIndex = mask(big ? "BICONCLOSE" : "SICONCLOSE");
  buttons.ButtonHelp.ImageIndex = big ? mask("BICONHELP") : mask("SICONHELP");
  // A skin with no small help mask borrows the big one. Its BigIcon flag is still set to false
  // just below, like the other buttons.
  if (!big && buttons.ButtonHelp.ImageIndex < 0) buttons.ButtonHelp.ImageIndex = mask("BICONHELP");
  const auto all = {&buttons.ButtonMin, &buttons.ButtonMax, &buttons.ButtonClose, &buttons.ButtonHelp};
  for (TitleButtonData* b : all) b->BigIcon = big;
  // A missing close mask in the chosen size switches all four buttons to the big set. If the big
  // masks are missing too, the indexes stay negative and those buttons get no mask.
  if (buttons.ButtonClose.ImageIndex < 0) {
    buttons.ButtonMin.ImageIndex = mask("BICONMIN");
    buttons.ButtonMax.ImageIndex = mask("BICONMAX");
    buttons.ButtonClose.ImageIndex = mask("BICONCLOSE");
    buttons.ButtonHelp.ImageIndex = mask("BICONHELP");
    for (TitleButtonData* b : all) b->BigIcon = true;
  }
  buttons.LoadMDIChildButtonImages();
}

// ---------------------------------------------------------------------------- measures

bool TacTitleBar::TitleIconVisible() const {
  // The icon is shown only for a form whose handle exists and whose border is single or sizeable,
  // when the host wants the app icon and the window has a system menu. GetSystemMenu with FALSE
  // returns null when there is none.
  return Form() && Form()->HandleAllocated() &&
         (Form()->BorderStyle() == bsSingle || Form()->BorderStyle() == bsSizeable) && host_.ShowAppIcon() &&
         GetSystemMenu(Form()->Handle(), FALSE) != nullptr;
}

int TacTitleBar::TitleIconWidth() const {
  if (!TitleIconVisible()) return 0;
  // An explicit TitleIcon width wins; otherwise the size is derived from the caption height. Width
  // is 0 whenever the icon is hidden, so the caption text then starts at the border.
  return TitleIcon.Width != 0 ? TitleIcon.Width : TitleIconSize(Frame().CaptionHeight(true));
}

int TacTitleBar::TitleIconHeight() const {
  if (!TitleIconVisible()) return 0;
  return TitleIcon.Height != 0 ? TitleIcon.Height : TitleIconSize(Frame().CaptionHeight(true));
}

RECT TacTitleBar::TitleIconRect() const {
  const TsSkinData& skin = host_.Manager()->LoadedSkin;
  const RECT shadow = Frame().ExtShadowMargins();
  RECT r{};
  r.left = Frame().FrameBorderWidth(true) + skin.BILeft + shadow.left;
  r.right = r.left + TitleIconWidth();
  // Worked example: border 8 and no shadow give a starting top of 3. With a top border of 4,
  // caption 22 and icon 16, (4+22+0-3-16)/2 = 3 is added, so the icon spans rows 6 to 22.
  r.top = Frame().FrameBorderWidth(false) / 2 + shadow.top - 1;
  r.top +=
      (Frame().FrameTopBorderWidth(false) + Frame().CaptionHeight(true) + shadow.top - r.top - TitleIconHeight()) / 2;
  r.bottom = r.top + TitleIconHeight();
  // Any border form shifts the icon down by CenterOffset. A maximised form whose TitleHeight and
  // MaxHeight differ shifts by a further half the difference minus 2; for example, 30 and 22 add
  // 2.
  if (Frame().BorderFormInfo()) {
    int down = skin.CenterOffset;
    if (IsZoomed(Form()->Handle()) && skin.TitleHeight != skin.MaxHeight)
      down += (skin.TitleHeight - skin.MaxHeight) / 2 - 2;
    OffsetRect(&r, 0, down);
  }
  return r;
}

int TacTitleBar::SysButtonWidth(const TitleButtonData& button) const {
  const TsMaskData* mask = MaskAt(host_.Manager(), button.ImageIndex);
  // 21 pixels is the fallback when the image index resolves to no mask.
  return mask ? StateWidth(*mask) : 21;
}

int TacTitleBar::SysButtonHeight() const {
  const TsMaskData* mask = MaskAt(host_.Manager(), Buttons().ButtonClose.ImageIndex);
  // All system buttons share the close button's height, and user buttons use the same value.
  return mask ? StateHeight(*mask) : 21;
}

int TacTitleBar::VisibleSysButtonCount() const {
  // The count is zero when there is no system menu or the close button is hidden, because every
  // other button depends on close being shown. Help counts whenever biHelp is set.
  if (!Buttons().SystemMenu() || !Buttons().SystemMenu()->VisibleClose()) return 0;
  return 1 + (Buttons().SystemMenu()->VisibleMax() ? 1 : 0) + (Buttons().SystemMenu()->VisibleMin() ? 1 : 0) +
         ((Form()->BorderIcons() & biHelp) ? 1 : 0);
}

int TacTitleBar::TitleButtonWidth(const TsTitleButton& button) const {
  const TsMaskData* mask = MaskAt(host_.Manager(), userButtonMaskIndex_);
  // A button is at least its glyph width plus 2, so a wide glyph can make it wider than the skin
  // mask. For example, a 30-pixel glyph beside a 21-pixel mask gives 32.
  return std::max(button.Glyph.Width() + 2, mask ? StateWidth(*mask) : 21);
}

int TacTitleBar::TitleButtonsWidth() const {
  const TsSkinData& skin = host_.Manager()->LoadedSkin;
  // The system widths are listed from the right: close, then max, min and help if shown. Every
  // user button's width is added after them.
  std::vector<int> system, user;
  if (Buttons().SystemMenu() && Buttons().SystemMenu()->VisibleClose()) {
    system.push_back(SysButtonWidth(Buttons().ButtonClose));
    if (Buttons().SystemMenu()->VisibleMax()) system.push_back(SysButtonWidth(Buttons().ButtonMax));
    if (Buttons().SystemMenu()->VisibleMin()) system.push_back(SysButtonWidth(Buttons().ButtonMin));
    if (Form()->BorderIcons() & biHelp) system.push_back(SysButtonWidth(Buttons().ButtonHelp));
  }
  for (int i = 0; i < TitleButtons.Count(); ++i) user.push_back(TitleButtonWidth(TitleButtons.Items(i)));
  // The leading :: calls the free layout function rather than this member. The BISpace gap between
  // buttons applies only with a normal caption.
  return ::TitleButtonsWidth(skin.BIRight, Frame().HasNormalCaption() ? skin.BISpace : 0, system, user);
}

// ---------------------------------------------------------------------------- painting

void TacTitleBar::PaintTitleBand(const RECT& frameArea, int captionBottom) {
  // Nothing is drawn when there is no caption or when the host does not paint the non-client area.
  // The same guard starts PaintCaptionText.
  if (Frame().CaptionHeight(true) == 0 || !host_.PaintsNonClient()) return;
  TsSkinManager* manager = host_.Manager();
  TBitmap& image = *SkinData().CacheBitmap;
  const int title = GetTitleSection();
  // A border form whose skin uses BorderMode 1 gets no title-section fill here; the icon and
  // button strip are still drawn.
  const bool borderMode1 = Frame().BorderFormInfo() && manager->LoadedSkin.BorderMode == 1;
  if (SectionIndexValid(manager, title) && !borderMode1) {
    RECT band{frameArea.left, frameArea.top, frameArea.right, captionBottom};
    // A minimised window fills its whole frame area with the title section, not just the band
    // above captionBottom.
    if (IsIconic(Form()->Handle())) band = frameArea;
    RenderSectionItem(title, manager->GeneralData[static_cast<size_t>(title)].SectionName, BitmapSource(image), true,
                      host_.IsFormActive() ? 1 : 0, band, {0, 0}, &image, manager, -1, -1);
  }
  // The icon is painted after the band so that it sits on top of it.
  PaintTitleIcon();
  // The TITLEBAR mask from the form's own skin section is the backdrop behind the system buttons,
  // drawn only when at least one of them is visible.
  const int bar = MaskIndexByName(manager, SkinData().SectionIndex, SkinData().SkinSection(), "TITLEBAR");
  if (VisibleSysButtonCount() > 0 && MaskIndexValid(manager, bar)) {
    const TsMaskData& mask = manager->Masks[static_cast<size_t>(bar)];
    // `third` is one edge slice's width. Without an image, it comes from the mask rectangle split
    // into three slices per state.
    const int third =
        mask.Image ? mask.Image->Width() / 9 : (mask.R.right - mask.R.left) / std::max(mask.ImageCount * 3, 1);
    // The strip is anchored to the image's right edge and covers the buttons plus two edge slices.
    // For example, slices of 6 and buttons of 90 give a 102-pixel strip spanning the top border
    // and caption.
    const int strip = 2 * third + TitleButtonsWidth();
    PaintSkinSlices(
        &image,
        {image.Width() - strip, 0, image.Width(), Frame().CaptionHeight(true) + Frame().FrameTopBorderWidth(false)}, true,
        BitmapSource(image), mask, host_.IsFormActive() ? 1 : 0, true, manager);
  }
}

void TacTitleBar::PaintCaptionText(const RECT& frameArea, int captionBottom) {
  if (Frame().CaptionHeight(true) == 0 || !host_.PaintsNonClient()) return;
  TsSkinManager* manager = host_.Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  TBitmap& image = *SkinData().CacheBitmap;
  const RECT shadow = Frame().ExtShadowMargins();
  const bool captionPlate = SectionIndexValid(manager, captionSectionIndex_);
  RECT t{};
  // Text starts after the border, the icon, BILeft and the shadow, plus 4 pixels, or 6 when a
  // caption plate is drawn. It ends 6 pixels before the buttons and the right shadow.
  t.left = Frame().FrameBorderWidth(true) + (TitleIconVisible() ? TitleIconWidth() : 0) + skin.BILeft + shadow.left +
           (captionPlate ? 2 : 0) + 4;
  t.right = frameArea.right - TitleButtonsWidth() - shadow.right - 6;
  t.bottom = captionBottom;
  t.top = IsZoomed(Form()->Handle()) ? Frame().FrameBorderWidth(false) / 2 + shadow.top + 1 : shadow.top + 2;
  // The same downward shift as the icon's, but here only for BorderMode 1; the icon shifts for any
  // border form.
  if (Frame().BorderFormInfo() && skin.BorderMode == 1) {
    int down = skin.CenterOffset;
    if (IsZoomed(Form()->Handle()) && skin.TitleHeight != skin.MaxHeight)
      down += (skin.TitleHeight - skin.MaxHeight) / 2 - 2;
    OffsetRect(&t, 0, down);
  }
  // With no room left, neither the caption nor the added title is drawn.
  if (t.right <= t.left || t.bottom <= t.top) return;
  TCanvas& canvas = image.Canvas();
  UseCaptionFont(canvas);
  const std::string caption = Form()->Caption();
  // An empty caption is measured as "W" so the rectangle still gets one line's height. The text is
  // then centred: top 2, bottom 28 and height 16 give rows 7 to 23.
  const int h = CanvasTextExtent(canvas, caption.empty() ? "W" : caption).cy;
  t.top += (t.bottom - t.top - h) / 2;
  t.bottom = t.top + h;
  const UINT format = AlignmentDrawTextFlags(host_.CaptionAlignment()) | kCaptionFormat;
  const int title = GetTitleSection();
  if (!captionPlate) {
    WriteSectionText(canvas, caption, Form()->Enabled(), t, format, title, host_.IsFormActive(), manager);
    // The added title is placed after the caption's width measured from the rectangle's left edge.
    t.left += CanvasTextWidth(canvas, caption);
  } else {
    // DT_CALCRECT only measures, giving a left-aligned rectangle, which is then moved to match the
    // alignment. With 100 pixels of spare room, centring moves it 50 and right-justifying moves it
    // 100.
    RECT plate = MeasureTextOnDC(canvas.Handle(), caption, t, format | DT_CALCRECT);
    const int room = (t.right - t.left) - (plate.right - plate.left);
    if (host_.CaptionAlignment() == taRightJustify) OffsetRect(&plate, room, 0);
    else if (host_.CaptionAlignment() == taCenter) OffsetRect(&plate, room / 2, 0);
    // The plate gets 4 pixels of padding on each side and 2 above and below the text.
    InflateRect(&plate, 4, 2);
    // The plate's see-through parts show the caption band as it is now.
    auto band = NewBitmap32(image.Width(), captionBottom);
    // This copy is taken before the plate is drawn, so it holds the band without the plate.
    BitBlt(band->Canvas().Handle(), 0, 0, image.Width(), captionBottom, canvas.Handle(), 0, 0, SRCCOPY);
    RenderSectionItem(captionSectionIndex_, "CAPTION", BitmapSource(*band), true, host_.IsFormActive() ? 1 : 0, plate,
                      {0, 0}, &image, manager, -1, -1);
    // With a plate, the caption takes its colours from the CAPTION section rather than the title
    // section.
    WriteSectionText(canvas, caption, Form()->Enabled(), t, format, captionSectionIndex_, host_.IsFormActive(), manager);
    t.left = plate.right;
  }
  if (AddedTitle.Text().empty()) return;
  t.left += 4;
  // The added title needs a 4-pixel gap and then more than 8 pixels of room, or it is skipped.
  if (t.left + 8 >= t.right) return;
  canvas.Font().Assign(AddedTitle.Font());
  const TColor wanted = AddedTitle.Font().Color();
  const TsGeneralData* section =
      SectionIndexValid(manager, title) ? &manager->GeneralData[static_cast<size_t>(title)] : nullptr;
  if (section) {
    // The default colours clNone and clWindowText are replaced by the section's hot or normal font
    // colour, depending on activity. A custom colour is kept while active and mixed half-and-half
    // with the section colour while inactive. Without a valid section, the font's own colour
    // stays.
    if (wanted == clNone || wanted == clWindowText)
      canvas.Font().SetColor(host_.IsFormActive() ? section->HotFontColor[0] : section->FontColor[0]);
    else if (!host_.IsFormActive()) canvas.Font().SetColor(MixColors(section->FontColor[0], wanted, 0.5));
  }
  // A transparent background lets the band show through the added title.
  SetBkMode(canvas.Handle(), TRANSPARENT);
  DrawTextOnDC(canvas.Handle(), AddedTitle.Text(), t, format);
}

void TacTitleBar::PlaceTitleButton(TitleButtonData& button, int imageIndex, const TsTitleButton* user, bool enabled) {
  TsSkinManager* manager = host_.Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  // The caller sets Rect.right, and the left edge follows from that button's width. The vertical
  // place comes from TitleButtonTop using the measures gathered below.
  button.Rect.left = button.Rect.right - (user ? TitleButtonWidth(*user) : SysButtonWidth(button));
  TitleButtonTopMeasures m;
  m.BigIcon = button.BigIcon;
  m.BIVAlign = skin.BIVAlign;
  m.Maximized = IsZoomed(Form()->Handle()) != 0;
  m.HasBorderForm = Frame().BorderFormInfo() != nullptr;
  m.HasNormalCaption = Frame().HasNormalCaption();
  m.ShadowTop = Frame().ExtShadowMargins().top;
  m.FrameBorderWidth = Frame().FrameBorderWidth(false);
  m.FrameTopBorderWidth = Frame().FrameTopBorderWidth(true);
  m.CaptionHeight = Frame().CaptionHeight(true);
  m.ButtonHeight = SysButtonHeight();
  m.TitleHeight = skin.TitleHeight;
  m.MaxHeight = skin.MaxHeight;
  m.CenterOffset = skin.CenterOffset;
  m.BorderMode = skin.BorderMode;
  button.Rect.top = TitleButtonTop(m);
  button.Rect.bottom = button.Rect.top + m.ButtonHeight;
  const TsMaskData* mask = MaskAt(manager, imageIndex);
  // Without a mask the rectangle is still set, so hit testing and later redraws have it, but
  // nothing is painted.
  if (!mask) return;
  TBitmap& image = *SkinData().CacheBitmap;
  // A fading button draws its lit looks in its own window over the normal one.
  const int state = button.GlowTimer ? 0 : std::clamp(button.State, 0, 2);
  // Mode 2 is used only for an idle button (state 0) when the form is inactive or the button is
  // disabled. Every other case uses mode 1.
  const int mode = (!host_.IsFormActive() || !enabled) && state == 0 ? 2 : 1;
  PaintMaskFrame(&image, {button.Rect.left, button.Rect.top}, state, mode, *mask, BitmapSource(image));
}

void TacTitleBar::PaintTitleButtons() {
  // Nothing is drawn on a frame without a border.
  if (!Frame().HasBorder()) return;
  TsSkinManager* manager = host_.Manager();
  const TsSkinData& skin = manager->LoadedSkin;
  // The saved strip is restored first, so pixels left by earlier buttons (for example, a wider
  // maximise image) are wiped before repainting.
  RestoreTitleButtonsBg();
  struct Shown {
    TitleButtonData* Button;
    int Image;
    bool Enabled;
  };
  // A system button without a valid mask is left out entirely, so the layout closes the gap
  // instead of leaving an empty slot.
  std::vector<Shown> system;  // from the right
  auto show = [&](TitleButtonData& button, int image, bool enabled) {
    if (MaskIndexValid(manager, image)) system.push_back({&button, image, enabled});
  };
  auto normalImage = [&] {
    // The global BICONNORM mask is preferred, with the form's skin section as a fallback.
    const int own = GlobalMaskIndex(manager, "BICONNORM");
    return own >= 0 ? own : MaskIndexByName(manager, SkinData().SectionIndex, SkinData().SkinSection(), "BICONNORM");
  };
  HWND wnd = Form()->Handle();
  TacCaptionButtons& buttons = Buttons();
  TsSystemMenu* menu = buttons.SystemMenu();
  if (menu && menu->VisibleClose()) {
    show(buttons.ButtonClose, buttons.ButtonClose.ImageIndex, true);
    if (menu->VisibleMax()) {
      const bool zoomed = IsZoomed(wnd) != 0;
      // The stored index is rewritten on every paint: the restore image while zoomed, otherwise
      // the global BICONMAX mask, whatever size LoadButtonImages chose.
      buttons.ButtonMax.ImageIndex = zoomed ? normalImage() : GlobalMaskIndex(manager, "BICONMAX");
      show(buttons.ButtonMax, buttons.ButtonMax.ImageIndex, zoomed ? menu->EnabledRestore() : menu->EnabledMax());
    }
    if (menu->VisibleMin()) {
      const bool iconic = IsIconic(wnd) != 0;
      // Unlike the max button, a minimised form swaps the min button's image only for this paint
      // and keeps its stored index.
      show(buttons.ButtonMin, iconic ? normalImage() : buttons.ButtonMin.ImageIndex,
           iconic ? menu->EnabledRestore() : menu->EnabledMin());
    }
    if (Form()->BorderIcons() & biHelp) show(buttons.ButtonHelp, buttons.ButtonHelp.ImageIndex, true);
  }
  TitleRowInput input;
  input.FrameImageWidth = Frame().FrameImageWidth();
  input.BIRight = skin.BIRight;
  input.ShadowRight = Frame().ExtShadowMargins().right;
  input.BorderWidth = Frame().FrameBorderWidth(true);
  input.Gap = Frame().HasNormalCaption() ? skin.BISpace : 0;
  for (const Shown& s : system) input.SystemWidths.push_back(SysButtonWidth(*s.Button));
  for (int i = 0; i < TitleButtons.Count(); ++i) {
    const TsTitleButton& user = TitleButtons.Items(i);
    // A hidden user button gets width 0 rather than being dropped, so row.User stays indexed like
    // TitleButtons.
    input.UserWidths.push_back(user.Visible() ? TitleButtonWidth(user) : 0);
  }
  const TitleRow row = LayoutTitleRow(input);
  // Each row.System entry matches the entry at the same place in system, in the same right-to-left
  // order.
  for (size_t i = 0; i < system.size(); ++i) {
    system[i].Button->Rect.right = row.System[i].Right;
    PlaceTitleButton(*system[i].Button, system[i].Image, nullptr, system[i].Enabled);
  }
  for (int i = 0; i < TitleButtons.Count(); ++i) {
    TsTitleButton& user = TitleButtons.Items(i);
    if (!user.Visible()) continue;
    // The image index is re-chosen each paint: -1 when the button does not use skin data or the
    // skin has no TITLEBUTTON mask.
    user.Data.ImageIndex = user.UseSkinData && MaskIndexValid(manager, userButtonMaskIndex_) ? userButtonMaskIndex_ : -1;
    user.Data.Rect.right = row.User[static_cast<size_t>(i)].Right;
    PlaceTitleButton(user.Data, user.Data.ImageIndex, &user, user.Enabled);
    // User button i gets hit code 1000 + i, so the third one gets 1002.
    user.Data.HitCode = 1000 + i;
    PaintUserButtonGlyph(user, *SkinData().CacheBitmap, {user.Data.Rect.left, user.Data.Rect.top});
  }
}

// The glyph centred in its button, one pixel right and down while pressed.
void TacTitleBar::PaintUserButtonGlyph(TsTitleButton& user, TBitmap& image, POINT corner) {
  if (user.Glyph.Empty()) return;
  // The glyph shifts one pixel right and down while the button is in state 2.
  const int shift = user.Data.State == 2 ? 1 : 0;
  const int left = corner.x + (TitleButtonWidth(user) - user.Glyph.Width()) / 2 + shift;
  const int top = corner.y + (SysButtonHeight() - user.Glyph.Height()) / 2 + shift;
  if (user.Glyph.PixelFormat() == pf32bit) {
    CopyMaskCellTransparent({left, top, left + user.Glyph.Width(), top + user.Glyph.Height()},
                            {0, 0, user.Glyph.Width(), user.Glyph.Height()}, &image, &user.Glyph,
                            EmptyCacheSourceInfo, false);
    return;
  }
  // A non-32-bit glyph is first drawn onto a 24-bit copy. Its bottom-left pixel is then taken as
  // the transparent key colour.
  auto glyph = NewBitmap24(user.Glyph.Width(), user.Glyph.Height());
  glyph->Canvas().Draw(0, 0, user.Glyph);
  const TColor key = static_cast<TColor>(GetPixel(glyph->Canvas().Handle(), 0, glyph->Height() - 1));
  CopyBitmapKeyed(&image, glyph.get(), left, top, key);
}

void TacTitleBar::SaveTitleButtonsBg(bool fullHeight) {
  TBitmap& image = *SkinData().CacheBitmap;
  const RECT shadow = Frame().ExtShadowMargins();
  // The strip is wider than the buttons by the border, the right shadow and 10 pixels. Its height
  // also takes in the menu line, so a full save covers everything a button paint could touch.
  const int w = Frame().FrameBorderWidth(true) + TitleButtonsWidth() + shadow.right + 10;
  const int h = Frame().FrameTopBorderWidth(true) + Frame().CaptionHeight(true) + Frame().FrameBorderWidth(false) +
                host_.MenuLineHeight() + shadow.top;
  if (!titleButtonsBg_) titleButtonsBg_ = std::make_unique<TBitmap>();
  // Matching the cache's pixel format keeps the BitBlt copies one-to-one.
  titleButtonsBg_->SetPixelFormat(image.PixelFormat());
  titleButtonsBg_->SetSize(w, h);
  // A partial save copies only the top border and caption rows; lower rows keep whatever the
  // bitmap already held.
  const int rows = fullHeight ? h : Frame().FrameTopBorderWidth(true) + Frame().CaptionHeight(true);
  // The source is one pixel in from the image's right edge, the same place RestoreTitleButtonsBg
  // writes back to.
  BitBlt(titleButtonsBg_->Canvas().Handle(), 0, 0, w, rows, image.Canvas().Handle(), image.Width() - w - 1, 0, SRCCOPY);
}

void TacTitleBar::RestoreTitleButtonsBg() {
  // Nothing happens before a strip has been saved or when the cache bitmap is missing.
  if (!titleButtonsBg_ || titleButtonsBg_->Empty() || !SkinData().CacheBitmap) return;
  TBitmap& image = *SkinData().CacheBitmap;
  BitBlt(image.Canvas().Handle(), image.Width() - titleButtonsBg_->Width() - 1, 0, titleButtonsBg_->Width(),
         titleButtonsBg_->Height(), titleButtonsBg_->Canvas().Handle(), 0, 0, SRCCOPY);
}

// Redraws one button, such as after a state change, without rebuilding the frame. It restores that
// button's background from the saved strip, paints its mask and glyph, and then puts the result on
// screen.
void TacTitleBar::DrawTitleButton(int hitCode, const TitleButtonData& button, int index) {
  PaintGuarded([&] {
    TBitmap* image = SkinData().CacheBitmap.get();
    if (!image || image->Width() <= 0) return;
    const RECT& r = button.Rect;
    // A button over the icon is left alone.
    if (r.left <= ShownTitleIconRect().right) return;
    TsTitleButton* user = Buttons().UserButtonOfCode(hitCode);
    // A user button found by its hit code uses its own width; a system button uses its mask width.
    // Both use the shared close-button height.
    const int w = user ? TitleButtonWidth(*user) : SysButtonWidth(button), h = SysButtonHeight();
    HDC dc = image->Canvas().Handle();
    if (titleButtonsBg_)
      BitBlt(dc, r.left, r.top, w, h, titleButtonsBg_->Canvas().Handle(), TitleButtonsBgX(r.left), r.top, SRCCOPY);
    TsSkinManager* manager = host_.Manager();
    // Only the max button counts as disabled here, and only while the form is minimised and the
    // menu disallows maximising.
    const bool disabled = hitCode == HTMAXBUTTON && IsIconic(Form()->Handle()) && Buttons().SystemMenu() &&
                          !Buttons().SystemMenu()->EnabledMax();
    if (MaskIndexValid(manager, index)) {
      // An inactive form dims only an idle button, while a disabled one is dimmed in every state.
      const int mode = (!host_.IsFormActive() || disabled) && (button.State == 0 || disabled) ? 2 : 1;
      CacheSourceInfo self;
      // The cache bitmap serves as both the painting target and the mask's background source.
      MakeCacheSourceInfo(image, 0, 0, self);
      PaintMaskFrame(image, {r.left, r.top}, button.State, mode, manager->Masks[static_cast<size_t>(index)], self);
    }
    if (user) PaintUserButtonGlyph(*user, *image, {r.left, r.top});
    // With a border window the caption is that window's picture.
    if (Frame().BorderWindow()) return Frame().BorderWindow()->UpdateBorderForm(true, 255);
    // A window DC is used because the button's coordinates are non-client, relative to the
    // window's top-left like the frame image. It is released straight after the copy.
    HDC window = GetWindowDC(Form()->Handle());
    BitBlt(window, r.left, r.top, w, h, dc, r.left, r.top, SRCCOPY);
    ReleaseDC(Form()->Handle(), window);
  });
}

int TacTitleBar::TitleButtonsBgX(int frameX) const {
  // This maps a frame x to an x inside the saved strip, whose right edge sits one pixel in from
  // the image's right edge. For example, image 800 and strip 150 map frame x 700 to 150+700-800+1
  // = 51.
  return titleButtonsBg_->Width() + frameX - Frame().FrameImageWidth() + 1;
}

void TacTitleBar::PaintTitleIcon() {
  if (!TitleIconVisible() || !SkinData().CacheBitmap) return;
  TBitmap& image = *SkinData().CacheBitmap;
  const RECT r = TitleIconRect();
  HDC dc = image.Canvas().Handle();
  // A custom glyph replaces the window icon. A 32-bit glyph is copied at its own size with
  // transparency; any other glyph is stretched to the icon size and keyed on a fixed colour.
  if (!TitleIcon.Glyph.Empty()) {
    // The default edge for a custom glyph comes from the header height minus 2, not from the
    // caption height used by TitleIconRect.
    const int edge = TitleIconSize(Frame().HeaderHeight() - 2);
    const int w = TitleIcon.Width ? TitleIcon.Width : edge, h = TitleIcon.Height ? TitleIcon.Height : edge;
    TBitmap& glyph = TitleIcon.Glyph;
    if (glyph.PixelFormat() == pf32bit) {
      CopyMaskCellTransparent({r.left, r.top, r.left + glyph.Width(), r.top + glyph.Height()},
                              {0, 0, glyph.Width(), glyph.Height()}, &image, &glyph, EmptyCacheSourceInfo, false);
    } else {
      auto scaled = NewBitmap24(w, h);
      SetStretchBltMode(scaled->Canvas().Handle(), COLORONCOLOR);
      StretchBlt(scaled->Canvas().Handle(), 0, 0, w, h, glyph.Canvas().Handle(), 0, 0, glyph.Width(), glyph.Height(),
                 SRCCOPY);
      CopyBitmapKeyed(&image, scaled.get(), r.left, r.top, 0xFF00FF);
    }
    return;
  }
  const int w = TitleIconWidth(), h = TitleIconHeight();
  // Fallbacks are tried in order: the form's icon, the application window's small icon, the
  // application's large icon if drawn taller than 16 pixels, its small icon, and finally the
  // system's default application icon.
  HICON icon = Form()->Icon().Handle();
  if (!icon && Application.Handle())
    icon = reinterpret_cast<HICON>(SendMessageW(Application.Handle(), WM_GETICON, ICON_SMALL2, 0));
  if (!icon) icon = h > 16 && AppIconLarge() ? AppIconLarge() : AppIconSmall();
  if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
  DrawIconEx(dc, r.left, r.top, icon, w, h, 0, nullptr, DI_NORMAL);
}

// ---------------------------------------------------------------------------- the kept caption

void TacTitleBar::SaveTitleImage() {
  TBitmap& image = *SkinData().CacheBitmap;
  // Only the rows above the client area are kept: the top border, caption and top shadow. The
  // bitmap height is floored at 0.
  const int h = Frame().FrameTopBorderWidth(true) + Frame().CaptionHeight(true) + Frame().ExtShadowMargins().top;
  titleBmp_ = NewBitmap32(image.Width(), std::max(h, 0));
  BitBlt(titleBmp_->Canvas().Handle(), 0, 0, image.Width(), h, image.Canvas().Handle(), 0, 0, SRCCOPY);
}

// The caption as a full build paints it (plate and added title included), over the frame it
// lay on; the buttons' strip is saved again from the new caption.
void TacTitleBar::RepaintTitleFromCache(const RECT& frameArea, int captionBottom) {
  // titleBmp_ must already hold a caption saved by SaveTitleImage.
  TBitmap& image = *SkinData().CacheBitmap;
  BitBlt(image.Canvas().Handle(), 0, 0, titleBmp_->Width(), titleBmp_->Height(), titleBmp_->Canvas().Handle(), 0, 0,
         SRCCOPY);
  ++titleCacheRepaints_;
  PaintTitleBand(frameArea, captionBottom);
  PaintCaptionText(frameArea, captionBottom);
  // The strip is saved after the band and text but before the buttons, so it holds a background
  // free of buttons for later restores and single-button redraws.
  SaveTitleButtonsBg(true);
  PaintTitleButtons();
}

// ---------------------------------------------------------------------------- fades

TitleGlowSource TacTitleBar::GlowSource() {
  // Bundles the window handles and callbacks a button fade needs, so the glow can draw the
  // background and user glyphs without reaching into this class.
  TitleGlowSource source;
  TForm* form = Form();
  TacBorderForm* border = Frame().BorderWindow();
  source.Wnd = form && form->HandleAllocated() ? form->Handle() : nullptr;
  source.BorderWnd = border ? border->Window() : nullptr;
  source.SkinData = &SkinData();
  source.CopyBackground = [this](HDC dc, const RECT& r) {
    // Returns false when no strip has been saved, so the fade knows it has no background. The
    // rectangle is in frame coordinates and lands at the DC's origin.
    if (!titleButtonsBg_ || titleButtonsBg_->Empty() || !SkinData().CacheBitmap) return false;
    BitBlt(dc, 0, 0, r.right - r.left, r.bottom - r.top, titleButtonsBg_->Canvas().Handle(), TitleButtonsBgX(r.left),
           r.top, SRCCOPY);
    return true;
  };
  source.PaintExtra = [this](TBitmap& frame, const TitleButtonData& button) {
    // Only user buttons have extra drawing; their glyph goes at the fade frame's top-left corner.
    if (TsTitleButton* user = Buttons().UserButtonOfCode(button.HitCode)) PaintUserButtonGlyph(*user, frame, {0, 0});
  };
  return source;
}

void TacTitleBar::StopButtonAnimations() {
  // Stops the fades on the four system buttons and on each user button.
  TacCaptionButtons& buttons = Buttons();
  ::StopButtonAnimations({&buttons.ButtonMin, &buttons.ButtonMax, &buttons.ButtonClose, &buttons.ButtonHelp});
  for (int i = 0; i < TitleButtons.Count(); ++i) ::StopButtonAnimations({&TitleButtons.Items(i).Data});
}
