/*
 * Skins a standard combo box and its drop-down list. On WM_PAINT the box paints itself first; the
 * adapter then copies a 3-pixel frame from the skin cache over the window and draws the drop
 * button on a copy of that cache. WM_PRINT instead renders the whole cache, text included, before
 * the button. The first WM_CTLCOLORLISTBOX brings the list's handle: a TacComboListWnd is attached
 * to it, and later colour requests are answered from the list's skin section with one cached
 * brush. The list adapter keeps a plain framed cache, draws the skinned scroll bars, and follows
 * the combo's start and end of tracking through ListShown. RegisterComboListAdapters installs a
 * factory through which the engine's skinned combo box hands over its lists, each wrapped in
 * ComboListHandOff.
 */
#include "skin/forms/controls/combo_wnd.h"

#include <string>
#include <typeinfo>

#include "framework/controls/stdctrls.h"

#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/controls/s_combo_box.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/data/skin_data.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_painters.h"
#include "skin/engine/manager/textures.h"
#include "framework/core/messages.h"
#include "skin/forms/scroll/scroll_engine.h"

namespace {

// Sent to a combo box's list when the combo starts and ends tracking it open.
constexpr UINT kListStartTrack = 0x1AE;
constexpr UINT kListEndTrack = 0x1AF;

// Border widths in pixels copied from a cache onto a window: the combo's frame, and the list's
// frame in its WM_NCPAINT.
constexpr int kComboFrame = 3, kListFrame = 2;

// The window DC, or the one the message brought.
class PaintDC {
 public:
  // A nonzero WPARAM is taken as the DC to use and is not released; otherwise the window DC is
  // fetched and owned. A failed GetWindowDC leaves a null handle, which the destructor skips.
  PaintDC(HWND wnd, WPARAM given)
      : wnd_(wnd), dc_(given ? reinterpret_cast<HDC>(given) : GetWindowDC(wnd)), own_(!given) {}
  ~PaintDC() {
    if (own_ && dc_) ReleaseDC(wnd_, dc_);
  }
  // Not copyable, so an owned DC is released exactly once.
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  bool own_;
};

// Copies only the border band `width` pixels wide, at the same coordinates in cache and window;
// nothing happens when either is null.
void CopyFrameFromCache(HDC dc, TBitmap* cache, int width) {
  if (cache && dc)
    CopyBorderFrame(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, width);
}

// With a selection, the selected item's list text; an error or a length over 4096 gives an empty
// string. Example: length 5 allocates 6 wide chars for the terminator, then trims to 5. Without a
// selection, the window text is read into a buffer of length + 1 and cut to the count actually
// copied.
std::wstring SelectedOrWindowText(HWND combo) {
  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (selected != CB_ERR) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0);
    if (length == CB_ERR || length > 4096) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    if (SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data())) == CB_ERR) return {};
    text.resize(static_cast<size_t>(length));
    return text;
  }
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(combo)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(combo, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

// ---- the drop-down list ----

TacComboListWnd::TacComboListWnd(HWND wnd, TsCommonData* skinData, TsSkinManager* manager, const std::string& section)
    : TacEditWnd(wnd, skinData, manager, section) {}

// Only a list of a non-framework combo that is not CBS_SIMPLE keeps the mouse after a bar press.
bool TacComboListWnd::KeepsCaptureOnRelease() const { return !SkinData->OwnerControl && !SimpleStyle; }

// A simple style's list is prepared by the engine's own SKC_PREPARECACHE. Otherwise the cache is
// drawn as a window-sized Rectangle: the 1-pixel pen outlines it and the brush fills the inside.
void TacComboListWnd::PrepareListCache() {
  ReadWindowPlacement();
  if (SimpleStyle) {
    SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
    return;
  }
  TsCommonData& d = *SkinData;
  UpdateSkinIndexes(d);
  ApplySkinLook();
  // Created once and resized on every call, so the cache always matches the current window size.
  if (!d.CacheBitmap) d.CacheBitmap = NewBitmap24(WindowSize.cx, WindowSize.cy);
  d.CacheBitmap->SetSize(WindowSize.cx, WindowSize.cy);
  HDC dc = d.CacheBitmap->Canvas().Handle();
  efir::gdi::Object<HBRUSH> fill(CreateSolidBrush(ColorToRGB(FillColor)));
  efir::gdi::Object<HPEN> outline(CreatePen(PS_SOLID, 1, ColorToRGB(OutlineColor)));
  HGDIOBJ oldBrush = SelectObject(dc, fill.get()), oldPen = SelectObject(dc, outline.get());
  Rectangle(dc, 0, 0, WindowSize.cx, WindowSize.cy);
  // The old objects go back into the DC before `fill` and `outline` leave scope.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  // Cleared so that later paints count the cache as current.
  d.BackgroundChanged = false;
}

// Acts only when the list ends above the combo's bottom. Example: box top 40 and list bottom 100
// on screen give a strip from y 60 to the combo's height, across its full width, in combo window
// coordinates. The parent picture is read at the combo's client position plus the cache's X/Y
// offset plus the strip's own offset.
void TacComboListWnd::FillStripBelowList() {
  HWND combo = GetParent(Wnd);
  RECT list, box;
  if (!combo || !GetWindowRect(Wnd, &list) || !GetWindowRect(combo, &box) || list.bottom >= box.bottom) return;
  CacheSourceInfo behind;
  WindowParentCacheInfo(combo, behind);
  HWND parent = GetParent(combo);
  // A parent of one colour gives no picture: left alone, the strip keeps the system's window
  // colour, a band that belongs to nothing on the skinned face.
  const bool picture = behind.Ready && behind.Bitmap;
  // Without a parent picture, a FillColor of 0xFF00FF leaves the strip unpainted.
  if (!parent || (!picture && behind.FillColor == 0xFF00FF)) return;
  POINT at{box.left, box.top};
  ScreenToClient(parent, &at);
  const RECT strip{0, list.bottom - box.top, box.right - box.left, box.bottom - box.top};
  HDC dc = GetWindowDC(combo);
  if (picture)
    BitBlt(dc, strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top,
           behind.Bitmap->Canvas().Handle(), at.x + behind.X + strip.left, at.y + behind.Y + strip.top, SRCCOPY);
  else
    FillRectSolid(dc, strip, behind.FillColor);
  ReleaseDC(combo, dc);
}

// True when the list message is fully handled here; false sends it on to
// TacEditWnd::AdapterWndProc.
bool TacComboListWnd::HandleListMessage(TMessage& message) {
  switch (message.Msg) {
    // These skip the edit adapter and go straight to the list's own procedure.
    case WM_ERASEBKGND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      ForwardToReplacedWndProc(message);
      return true;
    case WM_NCCALCSIZE:
      LayoutScrollBars(message);
      return true;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      // The list forwards presses it sees while holding the mouse: the hit code is ours to find.
      const LRESULT code = ScrollHitTest(PointOf(message.LParam));
      message.Result = 0;
      // Only hits on a scroll bar start a press; any other hit code is swallowed with result 0.
      if (code == HTHSCROLL || code == HTVSCROLL) {
        message.WParam = static_cast<WPARAM>(code);
        PressBar(message);
      }
      return true;
    }
    // While scrolling, the base adapter paints instead. The order matters: the cache is rebuilt,
    // corners are restored (outside dialog mode), and then the frame and bars are copied. A simple
    // list fills the strip below it last.
    case WM_NCPAINT: {
      if (Scrolling) return false;
      PrepareListCache();
      if (!DialogMode) RestoreAdapterCorners(*SkinData, 0, *this);
      PaintDC dc(Wnd, 0);
      CopyFrameFromCache(dc.Get(), SkinData->CacheBitmap.get(), kListFrame);
      message.Result = PaintScrollBars(dc.Get(), -1);
      if (SimpleStyle) FillStripBelowList();
      return true;
    }
    case WM_LBUTTONUP:
      // A press on the bars ends wherever the button comes up.
      if (ReleasePress(message)) {
        if (SimpleStyle) ReleaseCapture();
      } else {
        ForwardToReplacedWndProc(message);
        if (GetCapture() == Wnd) ReleaseCapture();
      }
      return true;
    // Needs a DC and a visible list. The list's own procedure prints the items first, and the
    // frame and bars are drawn over them. That happens only for WM_PRINT of a list with at least
    // one item. The frame is copied only while no bar part is pressed and the list is not being
    // tracked open.
    case WM_PRINT:
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      if (!dc || !IsWindowVisible(Wnd)) return false;
      PrepareListCache();
      ForwardToReplacedWndProc(message);
      if (message.Msg == WM_PRINT && SendMessageW(Wnd, LB_GETCOUNT, 0, 0) >= 1) {
        if (ScrollState.PressedPart == spNone && !ListShown)
          CopyFrameFromCache(dc, SkinData->CacheBitmap.get(), kComboFrame);
        message.Result = PaintScrollBars(dc, -1);
      }
      return true;
    }
    // Both track notices return false, so the base adapter still sees them. The end of tracking
    // marks the background changed, so the next paint rebuilds the cache.
    case kListStartTrack:
      ListShown = true;
      return false;
    case kListEndTrack:
      ListShown = false;
      SkinData->BackgroundChanged = true;
      return false;
    default:
      return false;
  }
}

void TacComboListWnd::AdapterWndProc(TMessage& message) {
  if (Skinned() && HandleListMessage(message)) return;
  TacEditWnd::AdapterWndProc(message);
  // After the base handles a move or resize, the bars are refreshed unless the adapter is
  // detached.
  if (message.Msg == WM_WINDOWPOSCHANGED && !Detached) RefreshScrollBars(true);
}

// ---- the combo box ----

TacComboBoxWnd::~TacComboBoxWnd() = default;

// The combo type sits in the style's low two bits.
bool TacComboBoxWnd::SimpleCombo() const { return (GetWindowLongPtrW(Wnd, GWL_STYLE) & 3) == CBS_SIMPLE; }

RECT TacComboBoxWnd::DropButtonBounds() const {
  // CBS_DROPDOWN's bit is also set in CBS_DROPDOWNLIST, so only a simple box gets a zero-width
  // button.
  return DropButtonBoundsOfWidth(GetWindowLongPtrW(Wnd, GWL_STYLE) & CBS_DROPDOWN ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// Example: a 120x24 window with w 17 gives {101, 2, 118, 22}; with WS_EX_RTLREADING it gives {2,
// 2, 19, 22}.
RECT TacComboBoxWnd::DropButtonBoundsOfWidth(int w) const {
  RECT window;
  GetWindowRect(Wnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  const int left = GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_RTLREADING ? 2 : width - w - 2;
  return {left, 2, left + w, height - 2};
}

// ---------------------------------------------------------------------------- TacWWComboBoxWnd

TacWWComboBoxWnd::TacWWComboBoxWnd(TWinControl* control, TsCommonData* skinData, TsSkinManager* manager,
                                   const std::string& section)
    : TacComboBoxWnd(control->Handle(), skinData, manager, section) {
  // The framework's combo box has no simple or owner-drawn style: both of its styles drop.
  if (auto* combo = dynamic_cast<TComboBox*>(control); combo && typeid(*combo) == typeid(TComboBox))
    HasDropButton = combo->Style() == csDropDown || combo->Style() == csDropDownList;
}

RECT TacWWComboBoxWnd::DropButtonBounds() const {
  return DropButtonBoundsOfWidth(HasDropButton ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

// The open list wins over hot. Hot means the skin data's hot state or being the default manager's
// HotWindow.
int TacComboBoxWnd::DropButtonState() const {
  if (ListWnd && IsWindowVisible(ListWnd)) return 2;
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return SkinData->HotState() || (manager && manager->HotWindow == Wnd) ? 1 : 0;
}

// Works on a full copy of the cache, so the cache keeps no button, and only the button's rectangle
// reaches the DC. Nothing is drawn without a cache, manager or DC, or for a zero-width button.
void TacComboBoxWnd::PaintDropButton(HDC dc) {
  TBitmap* cache = SkinData->CacheBitmap.get();
  TsSkinManager* manager = Manager();
  const RECT r = DropButtonBounds();
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (!cache || !manager || !dc || w <= 0 || h <= 0) return;
  auto picture = NewBitmap24(cache->Width(), cache->Height());
  HDC pictureDC = picture->Canvas().Handle();
  BitBlt(pictureDC, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, SRCCOPY);
  CacheSourceInfo self;
  MakeCacheSourceInfo(picture.get(), 0, 0, self);
  const int state = DropButtonState();
  const TsFixedIndexes& fixed = manager->FixedIndexes;
  if (SectionIndexValid(manager, fixed.IdxComboBtn))
    RenderSectionItem(fixed.IdxComboBtn, "COMBOBTN", self, true, state, r, {r.left, r.top}, picture.get(), manager,
                      fixed.TexComboBtn, fixed.HotTexComboBtn);
  if (MaskIndexValid(manager, fixed.GlyphComboBox)) {
    const TsMaskData& glyph = manager->Masks[fixed.GlyphComboBox];
    // Centred across the button and down the whole cache. Example: w 17 and a 9-pixel mask give x
    // = r.left + 4; a cache 24 high and a 10-pixel mask give y 7.
    const POINT at{r.left + (w - MaskStateWidth(glyph)) / 2, (cache->Height() - MaskStateHeight(glyph)) / 2};
    PaintMaskFrame(picture.get(), at, state, 1, glyph, self);
  }
  BitBlt(dc, r.left, r.top, w, h, pictureDC, r.left, r.top, SRCCOPY);
}

void TacComboBoxWnd::PrepareSimpleCache() {
  TsCommonData& d = *SkinData;
  // The selection field's item height plus 8. Example: 16 gives a 24-pixel cache.
  const int height = static_cast<int>(SendMessageW(Wnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 8;
  if (!d.CacheBitmap) d.CacheBitmap = NewBitmap24(WindowSize.cx, height);
  d.CacheBitmap->SetSize(WindowSize.cx, height);
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  const TColor border = manager ? manager->LoadedSkin.BorderColor : 0xFF00FF;
  // In dialog mode with a skin border colour, the cache is plain clWindow inside a 1-pixel border.
  // Otherwise the skin item is rendered over the parent's background.
  if (DialogMode && border != 0xFF00FF) {
    HDC dc = d.CacheBitmap->Canvas().Handle();
    FillRectSolid(dc, {0, 0, WindowSize.cx, height}, clWindow);
    RECT frame{0, 0, WindowSize.cx, height};
    int width = 1;
    DrawColorFrame(dc, frame, border, border, width);
    return;
  }
  CacheSourceInfo behind;
  WindowParentCacheInfo(Wnd, behind);
  RenderControlItem(d, behind, true, d.HotState() ? 1 : 0, {0, 0, WindowSize.cx, height}, WindowPos,
                    d.CacheBitmap.get(), true);
}

// The box paints its field and text first; the frame and button are then laid over them. While
// updating, only the box's own painting happens. A non-simple box marks the background changed so
// SKC_PREPARECACHE rebuilds the cache.
void TacComboBoxWnd::Paint(TMessage& message) {
  ApplyLookOnce();
  ReadWindowPlacement();
  ForwardToReplacedWndProc(message);
  PaintDC dc(Wnd, message.WParam);
  TsCommonData& d = *SkinData;
  d.Updating = d.IsUpdating();
  if (d.Updating) return;
  if (SimpleCombo()) {
    PrepareSimpleCache();
    CopyFrameFromCache(dc.Get(), d.CacheBitmap.get(), kComboFrame);
    return;
  }
  d.BackgroundChanged = true;
  SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
  CopyFrameFromCache(dc.Get(), d.CacheBitmap.get(), kComboFrame);
  PaintDropButton(dc.Get());
}

// The text area runs from inside the 3-pixel frame to the drop button, or from the button to the
// frame under right-to-left reading. A focused drop list gets a highlight fill, highlight ink, a
// 1-pixel text offset and a focus rectangle, as the box shows a selection. The window's font is
// selected for drawing and then restored.
void TacComboBoxWnd::PaintTextInto(TBitmap& cache) {
  const RECT button = DropButtonBounds();
  const int height = cache.Height();
  const bool rtl = GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_RTLREADING;
  RECT r = rtl ? RECT{button.right, 3, cache.Width() - 3, height - 3} : RECT{3, 3, button.left, height - 3};
  const bool dropList = (GetWindowLongPtrW(Wnd, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
  const bool focused = GetFocus() == Wnd;
  HDC dc = cache.Canvas().Handle();
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Wnd, WM_GETFONT, 0, 0)));
  const TsGeneralData* section = SkinData->Section();
  COLORREF ink = ColorToRGB(section ? section->FontColor[0] : clWindowText);
  if (dropList && focused) {
    FillRectSolid(dc, r, clHighlight);
    ink = ColorToRGB(clHighlightText);
  }
  const int d = dropList ? 1 : 0;
  RECT text{r.left + d, r.top + d, r.right, r.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  std::wstring s = SelectedOrWindowText(Wnd);
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &text, DT_SINGLELINE | DT_NOPREFIX);
  if (dropList && focused) DrawFocusRect(dc, &r);
  SelectObject(dc, oldFont);
}

void TacComboBoxWnd::Print(TMessage& message) {
  ReadWindowPlacement();
  TsCommonData& d = *SkinData;
  // Updating is cleared so that a print always renders.
  d.SetUpdating(false);
  d.BackgroundChanged = true;
  ApplyLookOnce();
  if (SimpleCombo()) PrepareSimpleCache();
  else SendSkinCommandToWindow(Wnd, SKC_PREPARECACHE);
  d.BackgroundChanged = true;
  RenderWindowBackgroundCache(d, Wnd, DialogMode);
  TBitmap* cache = d.CacheBitmap.get();
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (!cache || !dc) return;
  // The text is drawn into the cache itself, which then holds it until the next rebuild.
  PaintTextInto(*cache);
  RestoreAdapterCorners(d, 0, *this);
  BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, SRCCOPY);
  PaintDropButton(dc);
}

// WM_CTLCOLORLISTBOX carries the list's DC in WParam and its handle in LParam. The base adapter
// answers first; this adapter then replaces the answer when the list's section is usable.
void TacComboBoxWnd::AdaptList(TMessage& message) {
  TacEditWnd::AdapterWndProc(message);
  HWND list = reinterpret_cast<HWND>(message.LParam);
  if (!ListWnd && IsWindow(list)) {
    ListWnd = list;
    if (!ListAdapter) {
      const bool framework = SkinData->OwnerControl != nullptr;
      // For a non-framework combo, DialogAdaptMode takes this box's DialogMode only while the list
      // adapter is attached, then goes back.
      const bool before = DialogAdaptMode;
      if (!framework) DialogAdaptMode = DialogMode;
      const bool hasItems = SendMessageW(Wnd, CB_GETCOUNT, 0, 0) >= 1;
      ListAdapter = AttachAdapter<TacComboListWnd>(list, nullptr, Manager(), "EDIT", hasItems);
      DialogAdaptMode = before;
      ListAdapter->SimpleStyle = SimpleCombo();
    }
  }
  if (list != ListWnd || DialogMode) return;
  // The command's answer less one; an answer of 0 gives -1 and leaves the base answer in place.
  const LRESULT index = SendSkinCommandToWindow(list, SKC_GETSECTIONINDEX) - 1;
  TsSkinManager* manager = Manager();
  if (index < 0 || !SectionIndexValid(manager, static_cast<int>(index))) return;
  // Every later paint of the list asks again: it gets the same colours and the one brush.
  const TsGeneralData& section = manager->GeneralData[static_cast<size_t>(index)];
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  if (section.FontColor[0] >= 0) SetTextColor(dc, ColorToRGB(section.FontColor[0]));
  SetBkColor(dc, ColorToRGB(section.Color));
  // The brush takes the section colour at its first creation and is reused afterwards; it lives as
  // long as this adapter.
  if (!listBrush_) listBrush_.reset(CreateSolidBrush(ColorToRGB(section.Color)));
  message.Result = reinterpret_cast<LRESULT>(listBrush_.get());
}

// Focus counts when it is on the box or on any child window of it, such as its edit field.
void TacComboBoxWnd::FollowKeysInField() {
  const HWND focus = GetFocus();
  SkinData->HasFocus = focus && (focus == Wnd || IsChild(Wnd, focus));
  SkinData->BackgroundChanged = true;
  FollowState();
  PaintDC dc(Wnd, 0);
  PaintDropButton(dc.Get());
}

void TacComboBoxWnd::AdapterWndProc(TMessage& message) {
  if (!Skinned()) {
    TacEditWnd::AdapterWndProc(message);
    return;
  }
  switch (message.Msg) {
    case SM_ALPHACMD:
      // Only mouse enter and leave commands fall through to repaint the drop button after the
      // base.
      if (SkinSubCommand(message.WParam) != SKC_MOUSEENTER && SkinSubCommand(message.WParam) != SKC_MOUSELEAVE) break;
      [[fallthrough]];
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONUP: {
      TacEditWnd::AdapterWndProc(message);
      PaintDC dc(Wnd, 0);
      PaintDropButton(dc.Get());
      return;
    }
    case WM_COMMAND:
      // Only the field's EN_SETFOCUS and EN_KILLFOCUS notices are followed here; other commands go
      // to the base.
      if (HIWORD(message.WParam) != EN_SETFOCUS && HIWORD(message.WParam) != EN_KILLFOCUS) break;
      TacEditWnd::AdapterWndProc(message);
      FollowKeysInField();
      return;
    case WM_PAINT:
      Paint(message);
      return;
    case WM_ERASEBKGND:
      // Reports the background as erased without drawing; Paint covers the whole window.
      message.Result = 1;
      return;
    case WM_DRAWITEM:
      // Owner-drawn items go straight to the box's own procedure.
      ForwardToReplacedWndProc(message);
      return;
    case WM_NCCALCSIZE:
      TacEditWnd::AdapterWndProc(message);
      // Set after the base has computed the client area.
      LeftEdge = kComboFrame;
      return;
    case WM_CTLCOLORLISTBOX:
      AdaptList(message);
      return;
    case WM_PRINT:
      Print(message);
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TacEditWnd::AdapterWndProc(message);
      // MouseOver follows the framework's enter and leave messages.
      SkinData->MouseOver = message.Msg == CM_MOUSEENTER;
      return;
  }
  TacEditWnd::AdapterWndProc(message);
}

namespace {

// The engine's skinned combo box hands its long drop-down list over through this: the list
// window is adapted here and given its standard procedure back when the box lets it go.
class ComboListHandOff : public TsComboListAdapter {
 public:
  // Owns the list adapter for as long as the engine keeps the hand-off.
  explicit ComboListHandOff(std::unique_ptr<TacComboListWnd> list) : list_(std::move(list)) {}
  // The list window gets its standard procedure back through UnhookScrollWndAdapter.
  ~ComboListHandOff() override { UnhookScrollWndAdapter(true, false, list_); }
  // Engine commands are passed to the list window and its answer is kept, but only while that
  // window still exists.
  void SkinCommand(TMessage& message) override {
    if (list_ && IsWindow(list_->Wnd)) message.Result = SendMessageW(list_->Wnd, message.Msg, message.WParam, message.LParam);
  }

 private:
  std::unique_ptr<TacScrollWnd> list_;
};

}  // namespace

void RegisterComboListAdapters() {
  SetComboListAdapterFactory([](const TsComboListRequest& request) -> std::unique_ptr<TsComboListAdapter> {
    // Each request is attached with its own list window, manager and section; the list is always
    // told it has items.
    auto list = AttachAdapter<TacComboListWnd>(request.List, nullptr, request.Manager, request.Section, true);
    list->SimpleStyle = request.Simple;
    return std::make_unique<ComboListHandOff>(std::move(list));
  });
}
