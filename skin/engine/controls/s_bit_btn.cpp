/*
 * Paints the glyph button in one of two ways. With a skin, PrepareCache builds the cache bitmap:
 * the background, the cut window region, then the frame and face in the order DrawOverBorder sets,
 * and finally OnPaint. Without a skin, DrawUnskinned builds a 24-bit face from the visual style
 * (its calls loaded at run time from uxtheme.dll) or the classic frame control, adds caption,
 * glyph and focus, and copies it to the item's DC. Measures feeds both CaptionRect and GlyphRect.
 * Changing Images or ImageIndex runs FollowOwnerDrawing, which rebuilds the window when the need
 * for owner drawing flips.
 */
#include "skin/engine/controls/s_bit_btn.h"

#include <shlwapi.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>

#include "framework/graphics/graphics.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_background.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/manager/png_graphic.h"

namespace {

// How far inside the button's edge the focus of a button without a caption lies: clear of the
// skin's frame, as the system's focus of a plain button.
constexpr int kFaceFocusInset = 3;

// The visual-style calls, looked up at run time: a system without them draws classic buttons.
struct ThemeCalls {
  // Each pointer stays null when uxtheme.dll cannot be loaded or lacks that export.
  HTHEME(WINAPI* Open)(HWND, LPCWSTR) = nullptr;
  HRESULT(WINAPI* Close)(HTHEME) = nullptr;
  HRESULT(WINAPI* DrawBackground)(HTHEME, HDC, int, int, const RECT*, const RECT*) = nullptr;
  HRESULT(WINAPI* DrawParentBackground)(HWND, HDC, const RECT*) = nullptr;
  BOOL(WINAPI* IsActive)() = nullptr;
  BOOL(WINAPI* IsAppThemed)() = nullptr;

  // Styles are on for the system, the program, and the program's controls (these follow
  // them only with version 6 of the common controls).
  bool InUse() const {
    // The pointers are tested before IsActive and IsAppThemed are called through them;
    // DrawParentBackground is left optional and is tested where it is used.
    return Open && Close && DrawBackground && IsActive && IsAppThemed && IsActive() && IsAppThemed() &&
           CommonControlsVersion() >= 6;
  }

  static DWORD CommonControlsVersion() {
    // GetModuleHandleW does not load the library, so a process without comctl32 loaded gets
    // version 0.
    HMODULE module = GetModuleHandleW(L"comctl32.dll");
    using GetVersionCall = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto getVersion = module ? reinterpret_cast<GetVersionCall>(GetProcAddress(module, "DllGetVersion")) : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof info;
    // A missing DllGetVersion or a failed call yields 0, which keeps InUse false.
    return getVersion && SUCCEEDED(getVersion(&info)) ? info.dwMajorVersion : 0;
  }
};

template <class Call>
void FindCall(HMODULE module, Call& call, const char* name) {
  // A null module leaves the call null rather than calling GetProcAddress.
  call = module ? reinterpret_cast<Call>(GetProcAddress(module, name)) : nullptr;
}

const ThemeCalls& Themes() {
  // The lambda runs once, on the first call; the library is never freed, so the pointers stay
  // valid for the process.
  static const ThemeCalls calls = [] {
    ThemeCalls c;
    HMODULE module = LoadLibraryW(L"uxtheme.dll");
    FindCall(module, c.Open, "OpenThemeData");
    FindCall(module, c.Close, "CloseThemeData");
    FindCall(module, c.DrawBackground, "DrawThemeBackground");
    FindCall(module, c.DrawParentBackground, "DrawThemeParentBackground");
    FindCall(module, c.IsActive, "IsThemeActive");
    FindCall(module, c.IsAppThemed, "IsAppThemed");
    return c;
  }();
  return calls;
}

}  // namespace

int ImageListCount(const TsAlphaImageList* list) { return list ? list->Count() : 0; }

TsBitBtn::TsBitBtn(TComponent* AOwner) : TsSkinnedButton(AOwner, ckBitBtn) {}

void TsBitBtn::Loaded() {
  TsSkinnedButton::Loaded();
  // This happens only when ImageIndex is inside the list at load time; an index outside it keeps
  // the stored bitmap.
  if (UsesImageList() && Glyph().Graphic()) Glyph().Assign(nullptr);
}

// Out-of-range values are pinned, e.g. 150 becomes 100 and -5 becomes 0.
void TsBitBtn::SetBlend(int value) { SetAndShow(blend_, std::clamp(value, 0, 100)); }

void TsBitBtn::SetImages(TsAlphaImageList* value) {
  // Returning on the same list avoids registering a second free notification.
  if (value == images_) return;
  // Registration is what makes Notification clear images_ when the list is destroyed.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  // A list can turn owner drawing on or off, so the window may need to be rebuilt before it is
  // repainted.
  FollowOwnerDrawing();
  InvalidateLook();
}

void TsBitBtn::SetImageIndex(int value) {
  if (value == imageIndex_) return;
  imageIndex_ = value;
  FollowOwnerDrawing();
  InvalidateLook();
}

void TsBitBtn::FollowOwnerDrawing() {
  if (!HandleAllocated()) return;
  // The low four bits of the style hold the button type; the window is recreated only when that
  // type disagrees with OwnerDrawn.
  const bool ownerDrawn = (GetWindowLongW(Handle(), GWL_STYLE) & 0x0F) == BS_OWNERDRAW;
  if (ownerDrawn != OwnerDrawn()) RecreateWnd();
}

void TsBitBtn::Notification(TComponent* AComponent, TOperation Operation) {
  TsSkinnedButton::Notification(AComponent, Operation);
  // Only the removal of this button's own list clears the pointer; other components are left to
  // the base class.
  if (Operation == opRemove && AComponent == images_) {
    images_ = nullptr;
    FollowOwnerDrawing();
    InvalidateLook();
  }
}

bool TsBitBtn::UsesImageList() const {
  // The default index of -1, or an index past Count, falls back to Glyph.
  return images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count();
}

// Null when there is no glyph or it is not a bitmap.
TBitmap* TsBitBtn::GlyphBitmap() const { return dynamic_cast<TBitmap*>(Glyph().Graphic()); }

bool TsBitBtn::OwnerDrawn() {
  // A skin or an image list always means owner drawing.
  if (Skinned() || UsesImageList()) return true;
  // The system button would show a 32-bit glyph without its alpha.
  const TBitmap* glyph = GlyphBitmap();
  return glyph && glyph->PixelFormat() == pf32bit;
}

UINT TsBitBtn::CaptionFormat() const {
  // The horizontal flags come from TextAlignment, not Alignment.
  return AlignmentDrawTextFlags(textAlignment_) | DT_EXPANDTABS | (WordWrap() ? DT_WORDBREAK : 0);
}

BitBtnMeasures TsBitBtn::Measures() {
  BitBtnMeasures m;
  m.Width = Width();
  m.Height = Height();
  if (UsesImageList()) {
    // The picture holds NumGlyphs frames side by side: a 64-pixel-wide list with 4 glyphs gives
    // frames 16 wide.
    m.GlyphWidth = images_->Width() / NumGlyphs();
    m.GlyphHeight = images_->Height();
  } else if (Glyph().Graphic()) {
    m.GlyphWidth = Glyph().Width() / NumGlyphs();
    m.GlyphHeight = Glyph().Height();
  }
  m.Layout = Layout();
  m.Alignment = alignment_;
  m.Margin = Margin();
  m.Spacing = Spacing();
  const std::string caption = Caption();
  if (showCaption_ && !caption.empty()) {
    // The glyph takes width away from the caption only in the left and right layouts, and only
    // when there is a glyph.
    const bool beside = (m.Layout == blGlyphLeft || m.Layout == blGlyphRight) && m.GlyphWidth > 0;
    // For example, width 100, margin 4, glyph 16 and spacing 4 leave 100 - 8 - 20 = 72 pixels for
    // the text.
    const int limit = m.Width - 2 * m.Margin - (beside ? m.GlyphWidth + m.Spacing : 0);
    TCanvas& canvas = SkinData->CacheBitmap->Canvas();
    canvas.Font().Assign(Font());
    // The cache bitmap's canvas takes the button's font for measuring; a negative limit is raised
    // to 0.
    const RECT text = MeasureTextOnDC(canvas.Handle(), caption, {0, 0, std::max(limit, 0), 0}, CaptionFormat());
    m.TextWidth = text.right - text.left;
    m.TextHeight = text.bottom - text.top;
    // Set true only when a caption is measured and there is a glyph.
    m.CaptionShown = m.GlyphWidth > 0;
  }
  return m;
}

RECT TsBitBtn::CaptionRect(int state) {
  const BitBtnMeasures m = Measures();
  POINT glyphAt{};
  RECT text{};
  // Everything is placed in the button's own coordinates; the glyph position computed here is
  // thrown away.
  CalcGlyphTextLayout({0, 0, m.Width, m.Height}, {m.GlyphWidth, m.GlyphHeight}, {m.TextWidth, m.TextHeight},
                      m.Layout, m.Alignment, m.Margin, m.Spacing, glyphAt, text, 0);
  // The pressed look (state 2) moves the caption one pixel right and down.
  if (state == 2) OffsetRect(&text, 1, 1);
  return text;
}

void TsBitBtn::PaintCaption(TBitmap* target, int state, bool skinned) {
  const std::string caption = Caption();
  // A hidden or empty caption draws nothing, not even focus.
  if (!showCaption_ || caption.empty()) return;
  const RECT r = CaptionRect(state);
  TCanvas& canvas = target->Canvas();
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(bsClear);
  if (skinned) {
    // Any state other than 0 asks for the hot text look; the focus goes round the caption
    // rectangle.
    WriteSkinText(canvas, caption, Enabled(), r, CaptionFormat(), *SkinData, state != 0);
    PaintFocus(canvas, r);
    return;
  }
  HDC dc = canvas.Handle();
  // A transparent background lets the face drawn before show through the text.
  SetBkMode(dc, TRANSPARENT);
  if (Enabled()) {
    SetTextColor(dc, ColorToRGB(Font().Color()));
    DrawTextOnDC(dc, caption, r, CaptionFormat());
    return;
  }
  // Engraved: a light copy a pixel down and right under the shadowed text.
  RECT below = r;
  OffsetRect(&below, 1, 1);
  SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawTextOnDC(dc, caption, below, CaptionFormat());
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextOnDC(dc, caption, r, CaptionFormat());
}

void TsBitBtn::PaintAlphaGlyph(TBitmap* target, const TBitmap& glyph, const RECT& at, int state, bool skinned) {
  TPNGGraphic png;
  // The glyph is copied into a PNG graphic so that drawing goes through its alpha channel.
  png.Assign(glyph);
  png.Reflected = reflected_;
  // With a skin the disabled look covers the whole button; without one the glyph takes it.
  const bool disabledLook = !skinned && !Enabled();
  // The fade is 50 for a disabled blended glyph, Blend at rest, and 0 when hot or pressed.
  const int fade = disabledLook && (disabledGlyphKind_ & dgBlended) ? 50 : state == 0 ? blend_ : 0;
  // A disabled glyph is grey when dgGrayed is set; an enabled one only when Grayed is set and the
  // button is at rest.
  const bool grey = disabledLook ? (disabledGlyphKind_ & dgGrayed) != 0 : grayed_ && state == 0;
  if (fade > 0 || grey) {
    for (int y = 0; y < png.Height(); ++y) {
      auto* p = static_cast<uint8_t*>(png.ScanLine(y));
      for (int x = 0; x < png.Width(); ++x, p += 4) {
        // Bytes run blue, green, red, alpha. For example, B 100, G 200, R 50 gives (1100 + 11800 +
        // 1500) / 100 = 144 for all three.
        if (grey) p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] * 11 + p[1] * 59 + p[2] * 30) / 100);
        // The alpha is scaled down by the fade: 255 at a fade of 50 becomes 127.
        p[3] = static_cast<uint8_t>(p[3] * (100 - fade) / 100);
      }
    }
  }
  target->Canvas().Draw(at.left, at.top, png);
}

void TsBitBtn::PaintButtonGlyph(TBitmap* target, int state, bool skinned) {
  const RECT at = GlyphRect(state);
  if (UsesImageList()) {
    const bool disabledLook = !skinned && !Enabled();
    const TsGeneralData* section = skinned ? SkinData->Section() : nullptr;
    // The grey tint is the skin section's colour, or the system button face without a section.
    const TColor greyTint = section ? section->Color : ColorToRGB(clBtnFace);
    const bool grey = disabledLook ? (disabledGlyphKind_ & dgGrayed) != 0 : grayed_ && state == 0;
    const int fade = disabledLook && (disabledGlyphKind_ & dgBlended) ? 50 : state == 0 ? blend_ : 0;
    SIZE size{};
    // The frame index is the state plus 1 while Down; clNone means no greying.
    images_->DrawToBitmap(target, at.left, size, reflected_, NumGlyphs(), state + (Down() ? 1 : 0),
                          grey ? greyTint : clNone, fade, imageIndex_, at.top);
    return;
  }
  const TGraphic* graphic = Glyph().Graphic();
  if (!graphic) return;
  TBitmap* glyph = GlyphBitmap();
  // A glyph that is not a bitmap is drawn as it is, without fading, greying or state frames.
  if (!glyph) {
    target->Canvas().Draw(at.left, at.top, *graphic);
    return;
  }
  // Only a single 32-bit frame goes through the alpha path; strips of several frames go to
  // DrawGlyphEffects.
  if (NumGlyphs() == 1 && glyph->PixelFormat() == pf32bit) {
    PaintAlphaGlyph(target, *glyph, at, state, skinned);
    return;
  }
  DrawGlyphEffects(glyph, target, at, NumGlyphs(), Enabled(), disabledGlyphKind_, state, blend_, Down() ? 1 : 0);
}

void TsBitBtn::PaintFrame(int state) {
  TsSkinManager* manager = SkinData->SkinManager();
  const int border = SkinData->BorderMaskIndex;
  // A skin without a valid border mask gets no frame.
  if (!MaskIndexValid(manager, border)) return;
  const TsMaskData& mask = manager->Masks[static_cast<size_t>(border)];
  // At rest, a mask with bit 2 of StretchMode set is skipped; the hot and pressed looks always
  // draw it.
  if (state != 0 || (mask.StretchMode & 2) == 0)
    PaintMaskOverBitmap(SkinData->CacheBitmap.get(), nullptr, true, mask, state);
}

void TsBitBtn::PaintFace(int state) {
  PaintCaption(SkinData->CacheBitmap.get(), state, true);
  PaintButtonGlyph(SkinData->CacheBitmap.get(), state, true);
  // A button of a picture only (play, stop) is a Tab stop too: its focus goes round the face.
  if (!showCaption_ || Caption().empty())
    PaintFocus(SkinData->CacheBitmap->Canvas(), {kFaceFocusInset, kFaceFocusInset, Width() - kFaceFocusInset - 1,
                                                 Height() - kFaceFocusInset - 1});
}

void TsBitBtn::PrepareCache() {
  CacheSourceInfo behind;
  TBitmap* cache = BeginCache(behind);
  const int state = CurrentState();
  RenderControlBackground(*SkinData, behind, state, {0, 0, Width(), Height()}, {0, 0}, cache);
  // The region is cut before anything is painted over the background.
  CutRegion(state);
  if (drawOverBorder_) PaintFrame(state);
  PaintFace(state);
  if (!drawOverBorder_) PaintFrame(state);
  FinishCache();
  // OnPaint receives the finished cache.
  if (OnPaint) OnPaint(this, cache);
}

void TsBitBtn::DrawUnskinned(const DRAWITEMSTRUCT& item) {
  const int w = Width(), h = Height();
  // A zero-sized button paints nothing.
  if (w <= 0 || h <= 0) return;
  // The face is built off-screen and copied to the item's DC in one step.
  auto face = NewBitmap24(w, h);
  HDC dc = face->Canvas().Handle();
  // Down keeps the button drawn pressed even while the system does not report it selected.
  const bool pressed = (item.itemState & ODS_SELECTED) != 0 || Down();
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  // Being the default button or having the focus gives the framed, defaulted look.
  const bool active = Default() || focused;
  if (!DrawThemedFace(dc, pressed, active)) DrawClassicFace(dc, pressed, active);
  // The unskinned caption and glyph use only the rest and pressed looks, never hot.
  const int state = pressed ? 2 : 0;
  PaintCaption(face.get(), state, false);
  PaintButtonGlyph(face.get(), state, false);
  // The focus rectangle is drawn only with the focus, not merely for being the default button.
  if (active && focused) {
    RECT focus{4, 4, w - 4, h - 4};
    DrawFocusRect(dc, &focus);
  }
  BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, dc, 0, 0, SRCCOPY);
}

bool TsBitBtn::DrawThemedFace(HDC dc, bool pressed, bool active) {
  const ThemeCalls& themes = Themes();
  if (!themes.InUse()) return false;
  HTHEME theme = themes.Open(Handle(), L"BUTTON");
  if (!theme) return false;
  // The checks run in priority order: disabled, then pressed, hot, defaulted, and normal last.
  const int state = !Enabled()             ? PBS_DISABLED
                    : pressed              ? PBS_PRESSED
                    : SkinData->MouseOver  ? PBS_HOT
                    : active               ? PBS_DEFAULTED
                                           : PBS_NORMAL;
  const RECT r{0, 0, Width(), Height()};
  // The rounded face's corners show what lies behind the button.
  if (themes.DrawParentBackground) themes.DrawParentBackground(Handle(), dc, &r);
  themes.DrawBackground(theme, dc, BP_PUSHBUTTON, state, &r, nullptr);
  // The theme handle is opened and closed on every paint.
  themes.Close(theme);
  return true;
}

void TsBitBtn::DrawClassicFace(HDC dc, bool pressed, bool active) {
  RECT r{0, 0, Width(), Height()};
  // The active look gets a one-pixel window frame, and the face shrinks inside it.
  if (active) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  // Pressed is drawn as a flat face with a shadow frame rather than through DrawFrameControl.
  if (pressed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (Enabled() ? 0 : DFCS_INACTIVE));
  }
}
