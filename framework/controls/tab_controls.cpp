/*
 * Keeps each tab's caption and image index in the control's own vectors, so the list survives
 * while no window exists, and mirrors every change into the system tab window only when it has
 * one. CreateWnd replays the whole list into a new window. TPageControl builds on the tab strip: a
 * TTabSheet joins through SetPageControl, which appends it to pages_ and adds a tab with its
 * caption, so a sheet's position in pages_ equals its tab index. SetTabIndex, DeleteTab and a
 * user's click all end in TabChanged, which the page control uses to show only the active sheet.
 */
#include "framework/controls/tab_controls.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/core/text_encoding.h"

namespace {

// The wide copy of the caption lives only for this function, which is long enough because
// SendMessageW returns after the control has read it.
void InsertTabItem(HWND wnd, int index, const std::string& caption, int image) {
  std::wstring text = efir::text::fromAnsi(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text.data();
  item.iImage = image;
  SendMessageW(wnd, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// ---------------------------------------------------------------------------- TTabControl

TTabControl::TTabControl(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

void TTabControl::CreateParams(TCreateParams& Params) {
  // The common control classes are registered before the system tab class is used to make the
  // window.
  efir::InitCommonControlClasses();
  TWinControl::CreateParams(Params);
  Params.SystemClass = WC_TABCONTROLW;
  // tabStyle_ is read only here, at creation, which is why SetTabStyle has to recreate the window.
  Params.Style |= WS_CLIPCHILDREN | tabStyle_;
}

void TTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window starts with no image list and no tabs, so both are replayed from the control's
  // own fields.
  if (images_) SendMessageW(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  for (int i = 0; i < TabCount(); ++i)
    InsertTabItem(Handle(), i, tabs_[static_cast<size_t>(i)], tabImages_[static_cast<size_t>(i)]);
  // With no tabs tabIndex_ is -1, which clears the selection.
  SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(tabIndex_), 0);
  // Only the window knows the display area: the pages are placed again now that it exists.
  AlignControls();
}

// A new tab has no image (-1) and is appended, so its index is TabCount() - 1. The first tab added
// becomes selected through SetTabIndex, which also raises TabChanged.
void TTabControl::AddTab(const std::string& caption) {
  tabs_.push_back(caption);
  tabImages_.push_back(-1);
  if (HandleAllocated()) InsertTabItem(Handle(), TabCount() - 1, caption, -1);
  if (tabIndex_ < 0) SetTabIndex(0);
  AlignControls();
}

void TTabControl::SetTabCaption(int index, const std::string& caption) {
  // at() throws for a bad index before the window is touched.
  tabs_.at(static_cast<size_t>(index)) = caption;
  if (!HandleAllocated()) return;
  std::wstring text = efir::text::fromAnsi(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TTabControl::SetTabImageIndex(int index, int image) {
  tabImages_.at(static_cast<size_t>(index)) = image;
  if (!HandleAllocated()) return;
  TCITEMW item{};
  item.mask = TCIF_IMAGE;
  item.iImage = image;
  SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TTabControl::SetImages(HIMAGELIST images) {
  // Setting the same list again neither resends it nor realigns the pages.
  if (images == images_) return;
  images_ = images;
  if (!HandleAllocated()) return;
  SendMessageW(Handle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  // The tabs' sizes follow the images: the pages' display area may have moved.
  AlignControls();
}

void TTabControl::DeleteTab(int index) {
  // An index out of range is ignored silently.
  if (index < 0 || index >= TabCount()) return;
  tabs_.erase(tabs_.begin() + index);
  tabImages_.erase(tabImages_.begin() + index);
  if (HandleAllocated()) SendMessageW(Handle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  // Example: with 3 tabs and tabIndex_ 2, deleting any tab leaves 2 tabs, so the selection moves
  // to 1. Deleting tab 0 while tabIndex_ is 1 keeps index 1, which now names the former third tab.
  // Deleting the only tab leaves -1.
  if (tabIndex_ >= TabCount()) tabIndex_ = TabCount() - 1;
  if (HandleAllocated()) SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(tabIndex_), 0);
  TabChanged();
}

void TTabControl::SetTabIndex(int index) {
  // -1 is accepted to clear the selection; any other index outside 0..TabCount()-1 is ignored
  // without raising TabChanged.
  if (index < -1 || index >= TabCount()) return;
  tabIndex_ = index;
  if (HandleAllocated()) SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  TabChanged();
}

void TTabControl::SetTabStyle(DWORD style) {
  if (style == tabStyle_) return;
  tabStyle_ = style;
  // The window is remade with the new style bits, and CreateWnd puts the tabs, images and
  // selection back.
  if (HandleAllocated()) RecreateWnd();
}

void TTabControl::TabChanged() {}

void TTabControl::AdjustClientRect(RECT& rect) {
  // With FALSE the rectangle shrinks from the window's area to the display area below the tabs.
  // Without a window it stays as passed; CreateWnd realigns once it exists.
  if (HandleAllocated()) SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
}

void TTabControl::WndProc(TMessage& Message) {
  // The window has already moved its selection when it notifies, so tabIndex_ is read back from it
  // rather than computed.
  if (Message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(Message.LParam)->code == static_cast<UINT>(TCN_SELCHANGE)) {
    tabIndex_ = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
    TabChanged();
    if (OnChange) OnChange(this);
    return;
  }
  TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  // Sheets fill the page control's client area and start hidden; ShowActivePage makes only the
  // active one visible.
  SetAlign(alClient);
  SetVisible(false);
}

// Leaving its page control on destruction removes the sheet's tab and its entry in pages_.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* control) {
  if (control == pageControl_) return;
  // The sheet leaves the old control before joining the new one; InsertPage appends, so its tab
  // index is the new control's page count at that moment.
  if (pageControl_) pageControl_->RemovePage(this);
  pageControl_ = control;
  SetParent(control);
  if (control) control->InsertPage(this);
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (!pageControl_) return;
  // A sheet's position in pages_ is its tab index, so a caption change updates that tab.
  const auto& pages = pageControl_->pages_;
  const auto at = std::find(pages.begin(), pages.end(), this);
  if (at != pages.end()) pageControl_->SetTabCaption(static_cast<int>(at - pages.begin()), Caption());
}

// ---------------------------------------------------------------------------- TPageControl

TPageControl::TPageControl(TComponent* AOwner) : TTabControl(AOwner) {}

TPageControl::~TPageControl() {
  // The sheets are freed with the control's children, after its own lists are gone: going,
  // they must not come back to take themselves out of them.
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

TTabSheet* TPageControl::ActivePage() const {
  // Null when no tab is selected or the index has no page.
  return TabIndex() >= 0 && TabIndex() < PageCount() ? Pages(TabIndex()) : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  // A sheet that is not on this control is ignored.
  if (at != pages_.end()) SetTabIndex(static_cast<int>(at - pages_.begin()));
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  AddTab(page->Caption());
  ShowActivePage();
}

// The sheet is erased from pages_ before DeleteTab, so the TabChanged that DeleteTab raises shows
// sheets from the list without it.
void TPageControl::RemovePage(TTabSheet* page) {
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at == pages_.end()) return;
  const int index = static_cast<int>(at - pages_.begin());
  pages_.erase(at);
  DeleteTab(index);
  ShowActivePage();
}

void TPageControl::TabChanged() { ShowActivePage(); }

void TPageControl::ShowActivePage() {
  TTabSheet* active = ActivePage();
  // Every sheet but the active one is hidden; with no active sheet all are hidden.
  for (TTabSheet* page : pages_) page->SetVisible(page == active);
}
