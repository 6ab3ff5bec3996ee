#include "skin/forms/provider/provider_menu_line.h"

#include "framework/graphics/bitmap.h"
#include "framework/core/flag_scope.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/forms.h"
#include "framework/controls/main_menu.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/controls/skin_constants.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/provider/form_frame.h"

namespace {

bool HasBarHandlers(const TMenuItem* item) { return item->OnMeasureItem && item->OnAdvancedDrawItem; }

RECT MenuItemScreenRect(HWND wnd, int position) {
  RECT r{};
  if (!GetMenuItemRect(wnd, GetMenu(wnd), static_cast<UINT>(position), &r)) SetRectEmpty(&r);
  return r;
}

// The icon a maximized child shows on the menu line: its own, else the program's, else the
// system's stock one (the system's menu keeps the first place for it either way).
HICON MenuLineIconOf(TForm& child) {
  if (HICON own = child.Icon().Handle()) return own;
  if (HICON program = AppIconSmall()) return program;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

TacMenuLine::TacMenuLine(TacMenuLineOwner& owner) : owner_(owner) {}

TacMenuLine::~TacMenuLine() = default;

// Calls each(item, screen rectangle, row) for the top-level items the menu line draws, in
// order, wrapping rows where the next item no longer fits the form's width. Every item of
// the bar holds a position, drawn by the line or not; a maximized MDI child's icon holds the
// first.
template <class Each>
int TacMenuLine::Walk(Each each) {
  TForm* form = owner_.HostForm();
  TMainMenu* menu = form ? form->Menu() : nullptr;
  if (!menu || !form->HandleAllocated()) return 1;
  const HWND wnd = form->Handle();
  const int start = Frame().FrameBorderWidth(true);
  const int room = form->Width() - 2 * start;
  int rows = 1, x = start, position = 0;
  if (owner_.ChildIconOnMenuLine()) {
    const RECT icon = MenuItemScreenRect(wnd, 0);
    x += icon.right - icon.left;
    position = 1;
  }
  // An MDI parent's bar holds its active child's items merged in, in the bar's order.
  TForm* child = form->FormStyle() == fsMDIForm ? form->ActiveMDIChild() : nullptr;
  for (TMenuItem* item : efir::MergedBarItems(*menu->Items(), child && child->Menu() ? child->Menu()->Items() : nullptr)) {
    const int at = position++;
    if (!HasBarHandlers(item)) continue;
    const RECT r = MenuItemScreenRect(wnd, at);
    const int w = r.right - r.left;
    if (room < x + w) {
      ++rows;
      x = start;
    }
    x += w;
    each(item, r, rows);
  }
  return rows;
}

bool TacMenuLine::HoldsItem(const TMenuItem* item) const {
  const TForm* form = owner_.HostForm();
  const TMenu* menu = item->GetParentMenu();
  if (!form || !menu) return false;
  if (menu == form->Menu()) return true;
  const TForm* child = form->FormStyle() == fsMDIForm ? form->ActiveMDIChild() : nullptr;
  return child && menu == child->Menu();
}

int TacMenuLine::MenuHeight() const {
  TForm* form = owner_.HostForm();
  return form && form->Menu() ? GetSystemMetrics(SM_CYMENU) - 1 : 0;
}

bool TacMenuLine::MenuLineVisible() const {
  TForm* form = owner_.HostForm();
  if (!form || form->BorderStyle() == bsDialog || form->FormStyle() == fsMDIChild) return false;
  auto hasVisibleItem = [](const TMainMenu* menu) {
    if (!menu) return false;
    for (int i = 0; i < menu->Items()->Count(); ++i)
      if (menu->Items()->Items(i)->Visible()) return true;
    return false;
  };
  if (!form->Menu()) return false;
  if (hasVisibleItem(form->Menu())) return true;
  TForm* child = form->FormStyle() == fsMDIForm ? form->ActiveMDIChild() : nullptr;
  return child && hasVisibleItem(child->Menu());
}

int TacMenuLine::MenuLineRows() {
  if (menuLineCount_ < 0) menuLineCount_ = Walk([](TMenuItem*, const RECT&, int) {});
  return menuLineCount_;
}

// The shared byte is held while the bar is rebuilt: the rebuild asking for it again (or one
// asked for during a button's pressed repaint) is skipped.
bool TacMenuLine::RefreshMainMenu() {
  if (ButtonPressedPaint) return false;
  TForm* form = owner_.HostForm();
  TMainMenu* menu = form ? form->Menu() : nullptr;
  if (!menu || menu->Items()->Count() == 0) return false;
  FlagScope held(ButtonPressedPaint);
  menu->Refresh();
  return true;
}

void TacMenuLine::RefreshMainMenuOnce() {
  if (!mainMenuRefreshed_ && RefreshMainMenu()) mainMenuRefreshed_ = true;
}

TBitmap* TacMenuLine::FrameImage() const {
  TsCommonData* data = owner_.FormSkinData();
  return data ? data->CacheBitmap.get() : nullptr;
}

// An item rectangle in window coordinates lies in the frame image where the window does.
POINT TacMenuLine::MenuLinePlace(const RECT& rect, bool onFrameImage) {
  const POINT origin = onFrameImage ? POINT{0, 0} : Frame().WindowInFrame();
  const int top = Frame().ClientOffsetY() - MenuLineRows() * MenuHeight() - 1;
  return {rect.left + origin.x - Frame().ClientOffsetX(), rect.top + origin.y - top};
}

void TacMenuLine::PaintMenuLine(TBitmap& image) {
  TForm* form = owner_.HostForm();
  if (!form || !form->Menu() || !MenuLineVisible() || MenuHeight() <= 0) return;
  menuLineCount_ = -1;  // the width may have changed the wrapping
  TsSkinManager* manager = owner_.Manager();
  const std::string& skin = owner_.MenuLineSkin();
  int section = skin.empty() ? -1 : SectionIndexByName(manager, skin);
  const std::string name = SectionIndexValid(manager, section) ? skin : "MENULINE";
  if (!SectionIndexValid(manager, section)) section = SectionIndexByName(manager, "MENULINE");
  const int bandHeight = MenuLineRows() * MenuHeight();
  const int top = Frame().ClientOffsetY() - bandHeight - 1;
  const RECT band{0, top, image.Width(), top + bandHeight};
  CacheSourceInfo behind;
  MakeCacheSourceInfo(&image, 0, 0, behind);
  if (SectionIndexValid(manager, section))
    RenderSectionItemToDC(section, name, behind, true, 0, band, {band.left, band.top}, image.Canvas().Handle(),
                          manager);
  if (!menuLineBmp_) menuLineBmp_ = NewBitmap24(0, 0);
  menuLineBmp_->SetSize(image.Width(), bandHeight);
  BitBlt(menuLineBmp_->Canvas().Handle(), 0, 0, image.Width(), bandHeight, image.Canvas().Handle(),
         Frame().ClientOffsetX(), top, SRCCOPY);
  PaintMenuLineItems(image);
  owner_.PaintMDIChildButtons(image);
  // Where the system draws the frame it draws the bar too, asking the items again: they now
  // find the new band. Only the band is repainted (client coordinates reach the frame).
  const int clientX = Frame().ClientOffsetX();
  const RECT inClient{-clientX, top - Frame().ClientOffsetY(), image.Width() - clientX, -1};
  RedrawWindow(form->Handle(), &inClient, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TacMenuLine::PaintMenuLineItems(TBitmap& image) {
  TForm* form = owner_.HostForm();
  if (owner_.ChildIconOnMenuLine()) {
    TForm* child = form->ActiveMDIChild();
    const int size = MenuHeight() - 2;
    // On the menu line, which starts inside the shadow round the frame.
    DrawIconEx(image.Canvas().Handle(), Frame().ExtShadowMargins().left + Frame().FrameBorderWidth(true) + 1,
               Frame().ClientOffsetY() - MenuLineRows() * MenuHeight(), MenuLineIconOf(*child), size, size, 0, nullptr,
               DI_NORMAL);
  }
  TsSkinManager* manager = owner_.Manager();
  if (DwmCompositionEnabled() && manager) SkinableMenusOf(*manager).HookMainMenu(form->Menu(), owner_.PaintsNonClient());
  RECT window;
  GetWindowRect(form->Handle(), &window);
  const POINT origin = Frame().WindowInFrame();
  Walk([&](TMenuItem* item, RECT r, int) {
    OffsetRect(&r, origin.x - window.left, origin.y - window.top);
    item->OnAdvancedDrawItem(item, &image.Canvas(), r, odNoAccel | 0x400);
  });
}

