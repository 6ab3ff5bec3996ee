/*
 * Paints the pieces of skinned controls straight onto device contexts and bitmap rows. Fills,
 * border copies and clip exclusion work through GDI; the disabled looks and the soft shadow work
 * on the pixels. Text in either encoding is converted to wide and ends in DrawTextOnDC. Caption
 * colours come from a skin section, which CaptionSection picks and which may be a see-through
 * parent's. Up to four one-pixel contours are drawn before the text itself.
 */
#include "skin/engine/manager/fills.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/core/text_encoding.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fast_pixels.h"
#include "skin/engine/manager/paint_types.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

void FillRectSolid(HDC dc, const RECT& rect, TColor color) {
  efir::gdi::SavedState saved(dc);
  efir::gdi::Object<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color)));
  FillRect(dc, &rect, brush.get());
}

void FillBorderBand(HDC dc, const RECT& rect, int wl, int wt, int wr, int wb, TColor color) {
  efir::gdi::SavedState saved(dc);
  efir::gdi::Object<HBRUSH> brush(CreateSolidBrush(ColorToRGB(color)));
  // Top band across the full width, left band below it, bottom band right of the left band, right
  // band between top and bottom, so no pixel is filled twice while wl + wr and wt + wb fit the
  // rectangle.
  const RECT bands[] = {
      {rect.left, rect.top, rect.right, rect.top + wt},
      {rect.left, rect.top + wt, rect.left + wl, rect.bottom},
      {rect.left + wl, rect.bottom - wb, rect.right, rect.bottom},
      {rect.right - wr, rect.top + wt, rect.right, rect.bottom - wb},
  };
  for (const RECT& band : bands) FillRect(dc, &band, brush.get());
}

void CopyBorderFrame(HDC destDC, int x, int y, int width, int height, HDC sourceDC, int sourceX, int sourceY,
                     int borderWidth) {
  // Left column at full height, top row right of it, right column below that, bottom row between
  // the columns, each at the same offset in source and destination. Example: width 10, height 6,
  // border 2 copy 2×6 at (0,0), 8×2 at (2,0), 2×4 at (8,2) and 6×2 at (2,4).
  const int b = borderWidth;
  auto copy = [&](int dx, int dy, int w, int h) {
    // Non-positive sizes are skipped, as when the width is below twice the border.
    if (w > 0 && h > 0) BitBlt(destDC, x + dx, y + dy, w, h, sourceDC, sourceX + dx, sourceY + dy, SRCCOPY);
  };
  copy(0, 0, b, height);
  copy(b, 0, width - b, b);
  copy(width - b, b, b, height - b);
  copy(b, height - b, width - 2 * b, b);
}

namespace {

// Leaves out of dc's clipping the shape the window gives a windowed child, its top left corner
// at (x, y); false when the window has no shape of its own (it is its whole rectangle).
bool ExcludeWindowShape(HDC dc, TWinControl* child, int x, int y) {
  if (!child->HandleAllocated()) return false;
  // The region starts empty and GetWindowRgn copies the window's region into it; ERROR means the
  // window has none.
  efir::gdi::Object<HRGN> shape(CreateRectRgn(0, 0, 0, 0));
  if (GetWindowRgn(child->Handle(), shape.get()) == ERROR) return false;
  // The first call with no buffer returns the size needed and the second fills the buffer; each
  // rectangle of the region is then moved by (x, y) and cut from the clip.
  const DWORD size = GetRegionData(shape.get(), 0, nullptr);
  std::vector<std::byte> bytes(size);
  auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
  if (size == 0 || !GetRegionData(shape.get(), size, data)) return false;
  const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i)
    ExcludeClipRect(dc, x + rects[i].left, y + rects[i].top, x + rects[i].right, y + rects[i].bottom);
  return true;
}

}  // namespace

void ExcludeChildControlRects(HDC dc, TWinControl* parent, int offsetX, int offsetY, ExcludedChildren kinds) {
  if (!parent) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* child = parent->Controls(i);
    // kinds is a bit set, and a child is skipped unless the bit of its own kind is set.
    const ExcludedChildrenItem kind = child->IsWindowed() ? ecWindowed : ecGraphic;
    if (!child->Visible() || !(kinds & kind)) continue;
    const int x = child->Left() + offsetX, y = child->Top() + offsetY;
    // A window cut to a shape (a button's rounded corners) shows the parent round it.
    if (kind == ecWindowed && ExcludeWindowShape(dc, static_cast<TWinControl*>(child), x, y)) continue;
    // Reached for graphic children and for windows without a region of their own.
    ExcludeClipRect(dc, x, y, x + child->Width(), y + child->Height());
  }
}

namespace {

void Grayscale(TBitmap* bitmap, bool keyed, TColor keyColor) {
  const PixelRows rows = RowsOf(bitmap);
  // Only 24-bit bitmaps are greyed; any other format comes back unchanged.
  if (!rows || rows.Bytes != 3) return;
  for (int y = 0; y < rows.Height; ++y) {
    uint8_t* p = rows.At(0, y);
    for (int x = 0; x < rows.Width; ++x, p += 3) {
      if (keyed && PixelIs(p, keyColor)) continue;
      // A plain average of the three channels: (30, 60, 90) becomes 60 in each.
      p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
  }
}

}  // namespace

void GrayscaleBitmap(TBitmap* bitmap) { Grayscale(bitmap, false, 0); }
// Pixels that exactly match keyColor keep it, so a transparent key colour survives the greying.
void GrayscaleBitmapExcept(TBitmap* bitmap, TColor keyColor) { Grayscale(bitmap, true, keyColor); }

void ApplyDisabledLook(TBitmap* bitmap, TsDisabledKind kind, TControl* control, const CacheSourceInfo& cacheInfo,
                       POINT offset) {
  const PixelRows rows = RowsOf(bitmap);
  if (!rows) return;
  if (kind & dkGrayed) GrayscaleBitmap(bitmap);
  if (!(kind & dkBlended)) return;
  // With a ready cache the pixels are mixed with the background at their place in it, with 0.4
  // passed to CopyBlendedRect. Otherwise they are tinted halfway towards the cache's fill colour,
  // or towards the control's background colour when that fill is the transparent key.
  if (cacheInfo.Ready && RowsOf(cacheInfo.Bitmap)) {
    const int x = cacheInfo.X + offset.x, y = cacheInfo.Y + offset.y;
    CopyBlendedRect(bitmap, 0, 0, cacheInfo.Bitmap, {x, y, x + rows.Width, y + rows.Height}, 0.4, kNoKeyColor);
    return;
  }
  const TColor colour =
      cacheInfo.FillColor != TransparentKeyColor ? cacheInfo.FillColor : ControlBackgroundColor(control);
  TintRect(bitmap, {0, 0, rows.Width, rows.Height}, 50, colour);
}

std::wstring CutTextWithEllipsis(TCanvas& canvas, std::wstring_view text, int maxWidth) {
  if (maxWidth <= 0) return {};
  std::wstring result(text);
  if (canvas.TextWidth(result) <= maxWidth) return result;
  // Characters are dropped from the end until the text plus "..." fits; a high surrogate left at
  // the end goes with its pair.
  while (!result.empty() && canvas.TextWidth(result + L"...") > maxWidth) {
    result.pop_back();
    if (!result.empty() && IS_HIGH_SURROGATE(result.back())) result.pop_back();
  }
  // When even "..." alone is too wide, the loop empties the text and the result is empty rather
  // than a bare ellipsis.
  return result.empty() ? result : result + L"...";
}

RECT DrawTextOnDC(HDC dc, std::wstring_view text, RECT rect, UINT format) {
  // DrawTextW may write into the text with DT_MODIFYSTRING, which is never asked for here:
  // the copy only gives it the writable buffer its signature wants.
  std::wstring copy(text);
  DrawTextW(dc, copy.data(), static_cast<int>(copy.size()), &rect, format & ~static_cast<UINT>(DT_MODIFYSTRING));
  return rect;
}

RECT DrawTextOnDC(HDC dc, std::string_view text, RECT rect, UINT format) {
  return DrawTextOnDC(dc, efir::text::fromAnsi(text), rect, format);
}

RECT MeasureTextOnDC(HDC dc, std::wstring_view text, RECT rect, UINT format) {
  // DT_CALCRECT makes DrawTextW size the rectangle instead of drawing, so the returned rect is the
  // measured one.
  return DrawTextOnDC(dc, text, rect, format | DT_CALCRECT);
}

RECT MeasureTextOnDC(HDC dc, std::string_view text, RECT rect, UINT format) {
  return MeasureTextOnDC(dc, efir::text::fromAnsi(text), rect, format);
}

int CanvasTextWidth(TCanvas& canvas, std::wstring_view text) { return canvas.TextWidth(text); }
int CanvasTextWidth(TCanvas& canvas, std::string_view text) { return canvas.TextWidth(text); }
SIZE CanvasTextExtent(TCanvas& canvas, std::wstring_view text) { return canvas.TextExtent(text); }
SIZE CanvasTextExtent(TCanvas& canvas, std::string_view text) { return canvas.TextExtent(text); }

namespace {

void DrawInColour(TCanvas& canvas, std::wstring_view text, RECT rect, UINT format, TColor color) {
  canvas.Font().SetColor(color);
  DrawTextOnDC(canvas.Handle(), text, rect, format);
}

// The contours of a section's font colours: 1 to 4 (left, top, right, bottom) each draw the
// text one pixel out that way, and -1 draws none.
void DrawContours(TCanvas& canvas, std::wstring_view text, RECT rect, UINT format,
                  const std::array<TColor, 5>& colours) {
  const POINT shifts[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (size_t i = 0; i < 4; ++i) {
    // -1 marks a side with no contour. colours[0] is the text's own colour, which callers draw
    // last so it lies over the contours.
    if (colours[i + 1] == -1) continue;
    RECT moved = rect;
    OffsetRect(&moved, shifts[i].x, shifts[i].y);
    DrawInColour(canvas, text, moved, format, colours[i + 1]);
  }
}

}  // namespace

void DrawSectionText(TCanvas& canvas, std::wstring_view text, bool enabled, RECT rect, UINT format, int sectionIndex,
                     bool hot, TsSkinManager* manager) {
  manager = ManagerOrDefault(manager);
  // Nothing is drawn when there is no default manager or when the index is invalid for the chosen
  // manager.
  if (!TsSkinManager::DefaultManager() || !SectionIndexValid(manager, sectionIndex)) return;
  // The brush is cleared before the empty-text return, so the canvas is left with a clear brush
  // either way.
  canvas.Brush().SetStyle(bsClear);
  if (text.empty()) return;
  const TsGeneralData& section = manager->GeneralData[static_cast<size_t>(sectionIndex)];
  const auto& colours = hot ? section.HotFontColor : section.FontColor;
  // Disabled text is one pass with no contours, in the section's font colour mixed with the
  // section colour using 0.4.
  if (!enabled) return DrawInColour(canvas, text, rect, format, MixColors(section.FontColor[0], section.Color, 0.4));
  DrawContours(canvas, text, rect, format, colours);
  DrawInColour(canvas, text, rect, format, colours[0]);
}

void DrawSectionText(TCanvas& canvas, std::string_view text, bool enabled, RECT rect, UINT format, int sectionIndex,
                     bool hot, TsSkinManager* manager) {
  DrawSectionText(canvas, efir::text::fromAnsi(text), enabled, rect, format, sectionIndex, hot, manager);
}

int ParentFontSectionIndex(TControl* control, int fallback, TsSkinManager* manager) {
  if (!manager) manager = TsSkinManager::DefaultManager();
  while (control && control->Parent()) {
    // The reply to the skin command is taken as the section index plus one.
    int index = static_cast<int>(AskControlSkinCommand(control->Parent(), SKC_GETSECTIONINDEX)) - 1;
    if (!SectionIndexValid(manager, index)) return fallback;
    const TsGeneralData& s = manager->GeneralData[static_cast<size_t>(index)];
    // A parent with transparency up to 50 counts as the background: its section is used if it
    // gives its own font, else the fallback. More see-through parents pass the walk on to their
    // own parent.
    if (s.Transparency <= 50) return s.GiveOwnFont ? index : fallback;
    control = control->Parent();
  }
  return fallback;
}

namespace {

// The section whose font colours a control's caption takes.
int CaptionSection(TsCommonData& skinData, bool hot, TsSkinManager* manager) {
  TControl* owner = skinData.OwnerControl;
  const TsGeneralData* section = skinData.Section();
  if (!owner || !section || !owner->Parent() || !owner->ParentFont()) return skinData.SectionIndex;
  const int kind = skinData.ControlKind;
  const bool fontFromParent = kind == 32 || kind == 33 || kind == 74 || dynamic_cast<TGraphicControl*>(owner);
  const int transparency = hot ? section->HotTransparency : section->Transparency;
  // A control of another kind, or one opaque in the state being drawn, keeps its own section.
  if (!fontFromParent || transparency < 1) return skinData.SectionIndex;
  return ParentFontSectionIndex(owner, skinData.SectionIndex, manager);
}

}  // namespace

void WriteSkinText(TCanvas& canvas, std::wstring_view text, bool enabled, RECT rect, UINT format,
                   TsCommonData& skinData, bool hot) {
  if (TControl* owner = skinData.OwnerControl) {
    canvas.Font().Assign(owner->Font());
    if (hot && skinData.SkinSection() == "WEBBUTTON") canvas.Font().SetStyle(canvas.Font().Style() | fsUnderline);
  }
  HDC dc = canvas.Handle();
  efir::gdi::SavedState saved(dc);
  // The clip is set before anything is drawn, so even drawing with DT_NOCLIP stays inside rect.
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  if (text.empty()) return;
  TsSkinManager* manager = skinData.SkinManager();
  const int sectionIndex = CaptionSection(skinData, hot, manager);
  const bool valid = SectionIndexValid(manager, sectionIndex);
  canvas.Brush().SetStyle(bsClear);
  if (!valid) {
    // With no valid section the text keeps the owner's font colour, and DT_NOCLIP is added only
    // when enabled.
    DrawTextOnDC(canvas.Handle(), text, rect, enabled ? format | DT_NOCLIP : format);
    return;
  }
  const TsGeneralData& section = manager->GeneralData[static_cast<size_t>(sectionIndex)];
  if (!enabled) {
    // Disabled captions mix the font colour with GlobalInfoColor, not with the section colour as
    // DrawSectionText does.
    canvas.Font().SetColor(MixColors(section.FontColor[0], GlobalInfoColor(manager), 0.4));
    DrawTextOnDC(canvas.Handle(), text, rect, format);
    return;
  }
  // A custom font keeps its own colour and gets no contours.
  if (!skinData.CustomFont()) {
    const auto& colours = hot ? section.HotFontColor : section.FontColor;
    DrawContours(canvas, text, rect, format, colours);
    canvas.Font().SetColor(colours[0]);
  }
  DrawTextOnDC(canvas.Handle(), text, rect, format | DT_NOCLIP);
}

void WriteSkinText(TCanvas& canvas, std::string_view text, bool enabled, RECT rect, UINT format,
                   TsCommonData& skinData, bool hot) {
  WriteSkinText(canvas, efir::text::fromAnsi(text), enabled, rect, format, skinData, hot);
}

void PaintSoftShadow(TBitmap* bitmap, const RECT& rect, int transparency, TColor color, int blur, int radius) {
  if (!RowsOf(bitmap)) return;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  // Blur steps and corner radius are capped at half the smaller side, so the rings never cross:
  // 30×12 with blur 10 and radius 8 gives 6 and 6.
  const int steps = std::min({w / 2, h / 2, blur});
  radius = std::min({w / 2, h / 2, radius});
  // e is the innermost grey, the transparency percentage scaled to 0 to 255: 40 gives 102.
  const int e = transparency * 255 / 100;
  auto copy = NewBitmap24(w, h);
  auto mask = NewBitmap24(w, h);
  BitBlt(copy->Canvas().Handle(), 0, 0, w, h, bitmap->Canvas().Handle(), rect.left, rect.top, SRCCOPY);
  TCanvas& m = mask->Canvas();
  m.Pen().SetStyle(psClear);
  m.Brush().SetStyle(bsSolid);
  auto ring = [&](int inset, int corner, int grey) {
    m.Brush().SetColor(RGB(grey, grey, grey));
    RoundRect(m.Handle(), inset, inset, w - inset, h - inset, corner, corner);
  };
  for (int t = 0; t <= steps; ++t) {
    // Rings are drawn from the outside in, each one pixel further in, the first white, the rest
    // falling evenly towards e. Example: e 102 and 2 steps give 204 for ring 1 and 153 for ring 2.
    const int grey = t == 0 ? 255 : e + static_cast<int>(std::nearbyint((255.0 - e) / (steps + 1) * (steps - t + 1)));
    ring(t, radius, grey);
  }
  // The centre is filled last with grey e, its corners rounded by the step count.
  ring(steps, steps, e);
  // The copy is blended with the colour through the mask, then put back at rect's place.
  BlendColorThroughMask(copy.get(), mask.get(), color);
  BitBlt(bitmap->Canvas().Handle(), rect.left, rect.top, w, h, copy->Canvas().Handle(), 0, 0, SRCCOPY);
}
