// The rest of the form skinning on real windows: an MDI parent whose client shows the skin's
// MDIAREA round its children, a main menu whose bar items are drawn from MENUITEM over the
// MENULINE band, and the frame adapter that only reports it was misplaced.
#include "framework/graphics/bitmap.h"
#include "framework/controls/main_menu.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/engine_routines.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/controls/skin_constants.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/frames/frame_adapter.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/mdi_fixtures.h"
#include "skin/forms/tests/menu_fixtures.h"
#include "skin/forms/tests/provider_test_access.h"
#include "skin/forms/tests/scroll_skin_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using namespace efir::test::mdi;

// A windowless control that counts the notices that its picture is about to be taken.
class TPictureCounter : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  int Notices = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_REPAINTGRAPHICS) ++Notices;
    TGraphicControl::WndProc(message);
  }
};

// Only an aligned windowless child of an MDI frame hears before its picture is taken; one at
// a free place, or on an ordinary form, is just painted.
TEST_F(MdiAndMenuLine, AnAlignedPictureOfAnMdiFrameHearsBeforeItIsTaken) {
  struct Case {
    TFormStyle style;
    TAlign align;
    int notices;
  };
  const Case cases[] = {{fsMDIForm, alTop, 1}, {fsMDIForm, alNone, 0}, {fsNormal, alTop, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.align);
    TForm* form = NewForm(c.style, nullptr, {60, 60, 300, 240});
    auto* picture = efir::Place(new TPictureCounter(form), form, 10, 10, 40, 20);
    picture->SetAlign(c.align);
    form->Show();
    efir::test::pumpFor(50);
    picture->Notices = 0;
    // A picture of the whole client area: an MDI frame's own DC is covered by its client window.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 240);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PaintGraphicControls(dc, form, {0, 0});
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_EQ(picture->Notices, c.notices);
    form->Hide();
  }
}

TEST_F(MdiAndMenuLine, MdiParentShowsTheMdiAreaAroundTwoChildren) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  ASSERT_NE(parent->ClientHandle(), nullptr);
  TForm* first = NewForm(fsMDIChild, parent, {0, 0, 150, 120});
  TForm* second = NewForm(fsMDIChild, parent, {200, 0, 350, 120});
  first->Show();
  second->Show();
  EXPECT_EQ(parent->MDIChildCount(), 2);
  EXPECT_EQ(parent->ActiveMDIChild(), second);
  EXPECT_EQ(GetParent(first->Handle()), parent->ClientHandle());

  // Activating the parent skins it and, with it, its children.
  ShowInFront(parent);
  TsSkinProvider* provider = ProviderOfForm(parent);
  ASSERT_NE(provider, nullptr);
  for (TForm* child : {first, second}) EXPECT_NE(ProviderOfForm(child), nullptr);
  ASSERT_NE(provider->MDIRole().Companion(), nullptr) << "the provider keeps the MDI companion";
  EXPECT_EQ(TacMDIRole::Parent(), &provider->MDIRole());
  TacMDIWnd* adapter = provider->MDIRole().Companion()->ClientAdapter.get();
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(AdapterOfWindow(parent->ClientHandle()), adapter);
  provider->MDIRole().Companion()->ConnectToClient();
  EXPECT_EQ(provider->MDIRole().Companion()->ClientAdapter.get(), adapter) << "a second connection makes no second adapter";

  RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  efir::test::pumpFor(100);
  const RECT client = ScreenRectOf(parent->ClientHandle());
  const efir::test::Image screen = efir::test::captureScreen(client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  EXPECT_EQ(screen.at(w - 20, h - 20), kMdiArea) << "the free client area is the skin's MDIAREA";
  EXPECT_EQ(screen.at(20, h - 20), kMdiArea);
  EXPECT_EQ(screen.at(175, 60), kMdiArea) << "between the children";
  for (TForm* child : {first, second}) {
    RECT inside;
    GetClientRect(child->Handle(), &inside);
    MapWindowPoints(child->Handle(), nullptr, reinterpret_cast<POINT*>(&inside), 2);
    const efir::test::Image pixels = efir::test::captureScreen(inside);
    EXPECT_EQ(pixels.at(pixels.width / 2, pixels.height / 2), kForm) << "a skinned child over the area";
  }
  efir::test::saveScreenshot(parent->Handle(), "mdi_parent_two_children");

  // Erasing the client paints the area, unless a maximized child covers it all.
  TBitmap probe(8, 8, pf24bit);
  for (bool maximized : {false, true}) {
    if (maximized) SendMessageW(parent->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(second->Handle()), 0);
    probe.Canvas().Brush().SetColor(clWhite);
    probe.Canvas().FillRect({0, 0, 8, 8});
    EXPECT_EQ(SendMessageW(parent->ClientHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Canvas().Handle()), 0), 1);
    EXPECT_EQ(GetPixel(probe.Canvas().Handle(), 4, 4), maximized ? clWhite : kMdiArea) << maximized;
  }
}

// The client shows the form's picture of the MDI area, and its scroll bars lie over that
// picture where the client is, with and without the extended border round the form: what
// lies under its bars is the area, not the frame.
TEST_F(MdiAndMenuLine, TheMdiClientAndItsBarsShowTheFormsPictureOfTheArea) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    manager->SetExtendedBorders(extended);
    TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
    parent->HandleNeeded();
    NewForm(fsMDIChild, parent, {0, 0, 150, 120})->Show();
    parent->Show();
    SetForegroundWindow(parent->Handle());
    efir::test::pumpFor(100);
    TsSkinProvider* provider = ProviderOfForm(parent);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->BorderWindow() != nullptr, extended);
    ASSERT_NE(provider->MDIRole().Companion(), nullptr);
    TacMDIWnd* adapter = provider->MDIRole().Companion()->ClientAdapter.get();
    ASSERT_NE(adapter, nullptr);

    RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    efir::test::pumpFor(100);
    const RECT client = ScreenRectOf(parent->ClientHandle());
    const int w = client.right - client.left, h = client.bottom - client.top;
    const efir::test::Image shown = efir::test::captureScreen(client);
    EXPECT_EQ(shown.at(w - 4, 4), kMdiArea) << "the client's top right corner";
    EXPECT_EQ(shown.at(4, h - 4), kMdiArea) << "its bottom left corner";
    EXPECT_EQ(shown.at(w - 4, h - 4), kMdiArea) << "its bottom right corner";

    const CacheSourceInfo behind = adapter->BarBackground();
    ASSERT_EQ(behind.Bitmap, provider->FormSkinData()->CacheBitmap.get()) << "the form's picture";
    const RECT place = adapter->ClientRectInImage();
    EXPECT_EQ(behind.X, place.left);
    EXPECT_EQ(behind.Y, place.top);
    HDC picture = behind.Bitmap->Canvas().Handle();
    EXPECT_EQ(GetPixel(picture, behind.X + w - 8, behind.Y + h / 2), kMdiArea) << "under the vertical bar";
    EXPECT_EQ(GetPixel(picture, behind.X + w / 2, behind.Y + h - 8), kMdiArea) << "under the horizontal bar";
    made.back()->Free();
    made.pop_back();
    efir::test::pumpFor(30);
  }
}

TEST_F(MdiAndMenuLine, MenuLineItemsAreDrawnFromTheSkin) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 480, 300});
  auto* menu = new TMainMenu(form);
  for (const char* caption : {"&Файл", "&Правка", "&Скрытый"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    auto* sub = new TMenuItem(form);
    sub->SetCaption("Пункт");
    item->Add(sub);
    menu->Items()->Add(item);
  }
  menu->Items()->Items(2)->SetVisible(false);
  form->SetMenu(menu);
  ShowInFront(form);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  EXPECT_TRUE(menu->OwnerDraw());
  TsSkinableMenus& menus = SkinableMenusOf(*manager);
  EXPECT_TRUE(menus.IsOwnMenuLineHandler(menu->Items()->Items(0)));
  EXPECT_FALSE(menus.IsOwnDraw(menu->Items()->Items(0))) << "top-level items never get the popup painters";
  EXPECT_TRUE(menus.IsOwnDraw(menu->Items()->Items(0)->Items(0)));
  EXPECT_TRUE(provider->FormMenuLine().MenuLineVisible());
  EXPECT_EQ(provider->FormMenuLine().MenuHeight(), GetSystemMetrics(SM_CYMENU) - 1);
  EXPECT_EQ(provider->FormMenuLine().MenuLineRows(), 1);

  form->Invalidate();
  efir::test::pumpFor(150);
  ASSERT_NE(provider->FormMenuLine().MenuLinePicture(), nullptr);
  TBitmap& band = *provider->FormMenuLine().MenuLinePicture();
  ASSERT_GT(band.Width(), 0);
  EXPECT_EQ(GetPixel(band.Canvas().Handle(), band.Width() / 2, band.Height() / 2), kMenuLine)
      << "the band behind the items is MENULINE";
  for (int position : {0, 1}) {
    RECT item;
    ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), position, &item));
    const efir::test::Image pixels = efir::test::captureScreen(item);
    EXPECT_EQ(pixels.at(pixels.width / 2, 1), kMenuItem) << "item " << position << " is MENUITEM on screen";
  }
  efir::test::saveScreenshot(form->Handle(), "menu_line");

  // An item with an image of the menu's list: wider by the image and a gap, the image at its left.
  RECT plain;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), 0, &plain));
  HIMAGELIST images = efir::test::SolidImageList(16, kImage);
  menu->Items()->Items(0)->SetImageIndex(0);
  menu->SetImages(images);
  provider->RefreshNonClient();
  efir::test::pumpFor(150);
  RECT pictured;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), 0, &pictured));
  EXPECT_EQ(pictured.right - pictured.left, plain.right - plain.left + 16 + 6);
  const efir::test::Image withImage = efir::test::captureScreen(pictured);
  EXPECT_EQ(withImage.at(3 + 8, withImage.height / 2), kImage) << "the image 3 pixels from the item's left";
  efir::test::saveScreenshot(form->Handle(), "menu_line_with_image");
  menu->SetImages(nullptr);
  ImageList_Destroy(images);

  menu->Items()->Items(0)->SetVisible(false);
  menu->Items()->Items(1)->SetVisible(false);
  EXPECT_FALSE(provider->FormMenuLine().MenuLineVisible()) << "only invisible items: no menu line";
  EXPECT_NE(provider->FormMenuLine().MenuHeight(), 0);

  manager->SetActive(false);
  EXPECT_FALSE(menu->OwnerDraw()) << "the bar is the system's again";
  EXPECT_FALSE(menus.IsOwnMenuLineHandler(menu->Items()->Items(0)));
}

// A program that draws its own menu line (owner-drawn, with its handlers on the bar's items)
// draws it again once the skin goes, whether it gave an item's handlers before the skin came
// or while the skin was on: the system's redraw of the bar calls the program's handlers.
TEST_F(MdiAndMenuLine, AProgramsOwnMenuLineDrawingComesBackWhenTheSkinGoes) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 480, 300});
  TMainMenu* menu = GiveMenu(form, {"&Файл", "&Правка"});
  menu->SetOwnerDraw(true);
  int drawn[2] = {0, 0};
  auto drawItself = [&](int i) {
    TMenuItem* item = menu->Items()->Items(i);
    item->OnMeasureItem = [](TObject*, TCanvas*, int& width, int& height) {
      width = 60;
      height = 18;
    };
    item->OnAdvancedDrawItem = [&drawn, i](TObject*, TCanvas*, const RECT&, TOwnerDrawState) { ++drawn[i]; };
  };
  drawItself(0);  // before the skin
  ShowInFront(form);
  TsSkinableMenus& menus = SkinableMenusOf(*manager);
  ASSERT_TRUE(menus.IsOwnMenuLineHandler(menu->Items()->Items(0))) << "the skin paints the line";
  drawItself(1);  // while skinned

  manager->SetActive(false);
  efir::test::pumpFor(100);
  ASSERT_TRUE(menu->OwnerDraw()) << "the program's own drawing of the bar";
  drawn[0] = drawn[1] = 0;
  DrawMenuBar(form->Handle());
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  efir::test::pumpFor(100);
  EXPECT_GT(drawn[0], 0) << "given before the skin";
  EXPECT_GT(drawn[1], 0) << "given while skinned";
}

// A form made narrower wraps its bar into more rows: the skinned line follows, and every
// item shows from the skin where the system puts it.
TEST_F(MdiAndMenuLine, ANarrowerFormDrawsItsWrappedMenuLineFromTheSkin) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 560, 300});
  TMainMenu* menu = GiveMenu(form, {"&Файл", "&Правка", "&Вид", "&Окно", "&Справка"});
  ShowInFront(form);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  ASSERT_EQ(provider->FormMenuLine().MenuLineRows(), 1);
  form->SetBounds(80, 80, 150, 300);
  efir::test::pumpFor(150);
  const int last = menu->Items()->Count() - 1;
  RECT first, wrapped;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), 0, &first));
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), GetMenu(form->Handle()), last, &wrapped));
  ASSERT_GT(wrapped.top, first.top) << "the system wrapped the bar";
  EXPECT_GT(provider->FormMenuLine().MenuLineRows(), 1);
  const efir::test::Image pixels = efir::test::captureScreen(wrapped);
  EXPECT_EQ(pixels.at(pixels.width / 2, 1), kMenuItem) << "the item on the last row is drawn from the skin";
}

// A skin that comes again after the last one went gives the parent back its companion: the
// free client area is the skin's MDI area again.
TEST_F(MdiAndMenuLine, AParentTakesTheMdiAreaAgainFromASkinThatComesBack) {
  const auto [parent, child, provider] = ParentWithChild();
  ASSERT_NE(provider, nullptr);
  manager->SetActive(false);
  efir::test::pumpFor(50);
  EXPECT_EQ(provider->MDIRole().Companion(), nullptr);
  manager->SetActive(true);
  efir::test::pumpFor(100);
  ASSERT_NE(provider->MDIRole().Companion(), nullptr);
  RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  efir::test::pumpFor(100);
  const RECT client = ScreenRectOf(parent->ClientHandle());
  const efir::test::Image screen = efir::test::captureScreen(client);
  EXPECT_EQ(screen.at(client.right - client.left - 20, client.bottom - client.top - 20), kMdiArea);
}

// The sub-items of an item the form keeps outside its menus (to be put in one later) are
// drawn by the skin, and given back with it.
TEST_F(MdiAndMenuLine, ItemsTheFormKeepsOutsideItsMenusAreSkinnedWithIt) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 380, 300});
  auto* loose = new TMenuItem(form);
  loose->SetCaption("Отдельный");
  auto* sub = new TMenuItem(form);
  sub->SetCaption("Пункт");
  loose->Add(sub);
  ShowInFront(form);
  ASSERT_NE(ProviderOfForm(form), nullptr);
  TsSkinableMenus& menus = SkinableMenusOf(*manager);
  EXPECT_TRUE(menus.IsOwnDraw(sub)) << "drawn by the skin in whatever popup the item opens";
  manager->SetActive(false);
  EXPECT_FALSE(menus.IsOwnDraw(sub));
}

// Menu-bar items measured by the system for the forms, counted in front of the provider.
int barItemsMeasured = 0;

TEST_F(MdiAndMenuLine, BarItemsAreMeasuredAgainAfterASkinChange) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 480, 300});
  GiveMenu(form, {"&Файл", "&Правка"});
  ShowInFront(form);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  EXPECT_TRUE(provider->FormMenuLine().MainMenuRefreshed());
  TWndMethod previous = form->WindowProc();
  form->SetWindowProc([previous](TMessage& m) {
    if (m.Msg == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam)->CtlType == ODT_MENU)
      ++barItemsMeasured;
    previous(m);
  });
  barItemsMeasured = 0;
  manager->SetSkinName("Mdi2");
  efir::test::pumpFor(150);
  EXPECT_GE(barItemsMeasured, 2) << "each bar item measured for the new skin";
  form->SetWindowProc(previous);
}

// A child that lost its skin while its parent was out of sight is skinned again when the
// parent shows.
TEST_F(MdiAndMenuLine, AParentShownAgainSkinsItsUnskinnedChildren) {
  const MergedMenus merged = ParentWithMergedChild();
  TsSkinProvider* own = ProviderOfForm(merged.Child);
  ASSERT_NE(own, nullptr);
  merged.Parent->Hide();
  efir::test::pumpFor(50);
  own->Free();
  ASSERT_EQ(ProviderOfForm(merged.Child), nullptr);
  merged.Parent->Show();
  efir::test::pumpFor(100);
  EXPECT_NE(ProviderOfForm(merged.Child), nullptr);
  EXPECT_TRUE(WindowAcknowledgesSkinCommand(merged.Child->Handle(), SKC_ISSKINNED));
}

TEST_F(MdiAndMenuLine, TheActiveChildsItemsAreDrawnInTheParentsMenuLine) {
  const MergedMenus merged = ParentWithMergedChild();
  TForm* parent = merged.Parent;
  TMenuItem* edit = merged.ChildItem;
  TsSkinProvider* provider = ProviderOfForm(parent);
  ASSERT_NE(provider, nullptr);
  ASSERT_EQ(GetMenuItemCount(GetMenu(parent->Handle())), 3) << "the child's item sits between the parent's";
  parent->Invalidate();
  efir::test::pumpFor(150);
  EXPECT_TRUE(SkinableMenusOf(*manager).IsOwnMenuLineHandler(edit)) << "the merged item is painted by the skin";
  EXPECT_EQ(provider->FormMenuLine().MenuLineRows(), 1);
  RECT item;
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), GetMenu(parent->Handle()), 1, &item));
  const efir::test::Image pixels = efir::test::captureScreen(item);
  EXPECT_EQ(pixels.at(pixels.width / 2, 1), kMenuItem) << "the child's item is MENUITEM on screen";
  efir::test::saveScreenshot(parent->Handle(), "mdi_merged_menu_line");
}

// The child's own menu leaves the parent's line with the child's provider: the parent's frame
// is painted anew.
TEST_F(MdiAndMenuLine, FreeingAChildsProviderRepaintsTheParentsFrame) {
  const MergedMenus merged = ParentWithMergedChild();
  TsSkinProvider* childProvider = ProviderOfForm(merged.Child);
  ASSERT_NE(childProvider, nullptr);
  int framePaints = 0;
  TWndMethod previous = merged.Parent->WindowProc();
  merged.Parent->SetWindowProc([&framePaints, previous](TMessage& m) {
    if (m.Msg == WM_NCPAINT) ++framePaints;
    previous(m);
  });
  childProvider->Free();
  EXPECT_GT(framePaints, 0);
  merged.Parent->SetWindowProc(previous);
}

// The main menu's rebuild holds the byte a button's pressed repaint holds, and is skipped while
// that byte is held.
TEST_F(MdiAndMenuLine, TheMainMenuRebuildHoldsTheSharedPressedPaintByte) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 400, 300});
  GiveMenu(form, {"&Вид"});
  ShowInFront(form);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  int heard = 0, heardHeld = 0;
  TWndMethod previous = form->WindowProc();
  form->SetWindowProc([&heard, &heardHeld, previous](TMessage& m) {
    ++heard;
    if (ButtonPressedPaint) ++heardHeld;
    previous(m);
  });
  ButtonPressedPaint = true;
  EXPECT_FALSE(provider->FormMenuLine().RefreshMainMenu()) << "skipped while held";
  ButtonPressedPaint = false;
  heard = heardHeld = 0;
  EXPECT_TRUE(provider->FormMenuLine().RefreshMainMenu());
  EXPECT_GT(heard, 0) << "the bar was rebuilt";
  EXPECT_EQ(heardHeld, heard) << "held all through";
  EXPECT_FALSE(ButtonPressedPaint) << "given back";
  form->SetWindowProc(previous);
}

TEST_F(MdiAndMenuLine, HookMainMenuChangesNothingWithoutSkinnedPopups) {
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 400, 300});
  auto* menu = new TMainMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("&Вид");
  menu->Items()->Add(item);
  manager->SetSkinnedPopups(false);
  SkinableMenusOf(*manager).HookMainMenu(menu, true);
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(item->OnAdvancedDrawItem);
  EXPECT_FALSE(item->OnMeasureItem);
}

TEST_F(MdiAndMenuLine, FrameAdapterReportsOnceThatItIsMisplaced) {
  std::vector<std::string> texts;
  auto saved = ShowMessageBoxCall;
  ShowMessageBoxCall = [&](HWND, const std::string& text, const std::string&, UINT) {
    texts.push_back(text);
    return IDOK;
  };
  TForm* form = NewForm(fsNormal, nullptr, {80, 80, 300, 200});
  const TColor colour = form->Color();
  const int components = form->ComponentCount();
  auto* adapter = new TsFrameAdapter(form);
  ShowMessageBoxCall = saved;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "TsFrameAdapter adapter must be placed on the handled frame");
  EXPECT_EQ(adapter->SkinData()->SkinSection(), "GROUPBOX");
  EXPECT_EQ(adapter->SkinData()->ControlKind, ckFrame);
  EXPECT_EQ(form->Color(), colour);
  EXPECT_EQ(form->ComponentCount(), components + 1) << "only the adapter itself joined the owner";
}

// The buttons of a maximized child on the parent's menu line act on the active child when
// released after a press, and not on a bare release.
TEST_F(MdiAndMenuLine, TheMaximizedChildsMenuLineButtonsActOnTheActiveChild) {
  const auto [parent, child, provider] = ParentWithChild();
  ASSERT_NE(provider, nullptr);
  HWND wnd = child->Handle();
  auto release = [&](int code, bool pressed) {
    TsSkinProviderTestAccess::SetTitleButtonDown(*provider, pressed);
    SendMessageW(parent->Handle(), WM_NCLBUTTONUP, code, 0);
    TsSkinProviderTestAccess::SetTitleButtonDown(*provider, false);
    efir::test::pumpFor(50);
  };
  ShowWindow(wnd, SW_MAXIMIZE);
  release(102, false);
  EXPECT_TRUE(IsZoomed(wnd)) << "a release without its press does nothing";
  release(102, true);
  EXPECT_FALSE(IsZoomed(wnd)) << "restore";
  release(103, true);
  EXPECT_TRUE(IsIconic(wnd)) << "minimize";
  ShowWindow(wnd, SW_RESTORE);
  bool asked = false;
  child->OnClose = [&](TObject*, TCloseAction&) { asked = true; };
  release(101, true);
  EXPECT_TRUE(asked) << "close";
}

// An MDI parent with a main menu and two children on the picture skin, the second one
// maximized by its own command, as its maximize button sends it.
class MdiChildButtons : public MdiAndMenuLine {
 protected:
  void SetUp() override {
    MdiAndMenuLine::SetUp();
    parent = NewForm(fsMDIForm, nullptr, {60, 60, 560, 420});
    auto* menu = new TMainMenu(parent);
    auto* item = new TMenuItem(parent);
    item->SetCaption("&Файл");
    menu->Items()->Add(item);
    parent->SetMenu(menu);
    parent->HandleNeeded();
    first = NewForm(fsMDIChild, parent, {0, 0, 150, 120});
    second = NewForm(fsMDIChild, parent, {200, 0, 350, 120});
  }

  // Shows everything, skins it and maximizes the second child.
  void ShowMaximized() {
    first->Show();
    second->Show();
    parent->Show();
    SetForegroundWindow(parent->Handle());
    efir::test::pumpFor(100);
    provider = ProviderOfForm(parent);
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(ProviderOfForm(second), nullptr);
    SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    efir::test::pumpFor(150);
    ASSERT_TRUE(IsZoomed(second->Handle()));
    ASSERT_EQ(TacMDIRole::ActiveChild(), &ProviderOfForm(second)->MDIRole());
    ASSERT_TRUE(provider->FormCaptionButtons().ShowMDIChildButtons());
  }

  POINT ScreenPoint(POINT inWindow) const {
    RECT r;
    GetWindowRect(parent->Handle(), &r);
    return {r.left + inWindow.x, r.top + inWindow.y};
  }
  TColor OnScreen(POINT inWindow) const { return efir::test::captureScreenOf(parent->Handle()).at(inWindow.x, inWindow.y); }
  LRESULT HitAt(POINT inWindow) const {
    const POINT p = ScreenPoint(inWindow);
    return SendMessageW(parent->Handle(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  }
  void ClickAt(POINT inWindow) {
    const POINT p = ScreenPoint(inWindow);
    efir::test::dragMouse(p, p, 1);
    efir::test::pumpFor(150);
  }

  TForm* parent = nullptr;
  TForm* first = nullptr;
  TForm* second = nullptr;
  TsSkinProvider* provider = nullptr;
};

constexpr TColor kChildIcon = 0x30C0E0;

// The second child with an icon of one colour, shown maximized.
class MdiChildIcon : public MdiChildButtons {
 protected:
  void ShowMaximizedWithIcon(bool extendedBorder) {
    if (extendedBorder && !ShadowPngActive) StartSkinEngine();  // the built-in shadow: margins round the frame
    manager->SetExtendedBorders(extendedBorder);
    TIcon icon;
    icon.SetHandle(SolidIcon(kChildIcon));
    second->SetIcon(icon);
    ShowMaximized();
    ASSERT_TRUE(MDIChildIconOnMenuLine());
    ASSERT_EQ(provider->BorderWindow() != nullptr, extendedBorder);
    ASSERT_EQ(provider->FormFrame().ExtShadowMargins().left > 0, extendedBorder);
    RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    efir::test::pumpFor(100);
  }
  // The icon lies one pixel right of the client's left edge, on the menu line's top row, as
  // big as the line less two pixels: its first column and its middle.
  void ExpectTheIconAtTheLineStart() const {
    const RECT frame = ScreenRectOf(parent->Handle());
    POINT client{0, 0};
    ClientToScreen(parent->Handle(), &client);
    const int size = provider->FormMenuLine().MenuHeight() - 2, top = client.y - provider->FormMenuLine().MenuLineRows() * provider->FormMenuLine().MenuHeight();
    const POINT middle{client.x + 1 + size / 2 - frame.left, top + size / 2 - frame.top};
    EXPECT_EQ(OnScreen(middle), kChildIcon) << "its middle";
    EXPECT_EQ(OnScreen({client.x + 1 - frame.left, middle.y}), kChildIcon) << "its first column";
  }
};

// The maximized child's icon stands at the start of the parent's menu line, just inside the
// frame, also when the parent's picture holds the extended border's shadow round the frame.
TEST_F(MdiChildIcon, TheMaximizedChildsIconStartsTheParentsMenuLine) {
  ShowMaximizedWithIcon(false);
  ExpectTheIconAtTheLineStart();
}

TEST_F(MdiChildIcon, WithTheExtendedBorderTheMaximizedChildsIconStillStartsTheMenuLine) {
  ShowMaximizedWithIcon(true);
  ExpectTheIconAtTheLineStart();
}

TEST_F(MdiChildButtons, AMaximizedChildsButtonsAreDrawnAndHitTestedOnTheParentsMenuLine) {
  ShowMaximized();
  const RECT min = provider->FormCaptionButtons().ButtonMDIMin.Rect, restore = provider->FormCaptionButtons().ButtonMDIRestore.Rect,
             close = provider->FormCaptionButtons().ButtonMDIClose.Rect;
  EXPECT_EQ(provider->FormCaptionButtons().MDIButtonWidth(), kPic);
  EXPECT_EQ(provider->FormCaptionButtons().MDIButtonHeight(), kPic);
  // From the line's right end inwards, one pixel apart.
  EXPECT_EQ(close.right, parent->Width() - GetSystemMetrics(SM_CXFRAME) - 1);
  EXPECT_EQ(close.right - close.left, kPic);
  EXPECT_EQ(restore.right, close.left - 1);
  EXPECT_EQ(min.right, restore.left - 1);
  RECT item;
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), GetMenu(parent->Handle()), 1, &item));
  const RECT frame = ScreenRectOf(parent->Handle());
  EXPECT_GE(close.top, item.top - frame.top) << "on the menu line";
  EXPECT_LE(close.bottom, item.bottom - frame.top);

  struct Place {
    const char* name;
    POINT at;
    LRESULT code;
    TColor normal;
  };
  const Place places[] = {
      {"minimize", efir::test::centre(min), 103, kMinPic[0]},
      {"restore (the normal picture)", efir::test::centre(restore), 102, kNormPic[0]},
      {"close", efir::test::centre(close), 101, kClosePic[0]},
      {"the line left of the buttons", {min.left - 40, efir::test::centre(min).y}, HTMENU, kMenuLine},
      {"between restore and close", {restore.right, efir::test::centre(close).y}, HTMENU, kMenuLine},
  };
  for (const Place& place : places) EXPECT_EQ(OnScreen(place.at), place.normal) << place.name;
  efir::test::saveScreenshot(parent->Handle(), "mdi_child_buttons");
  for (const Place& place : places) {
    EXPECT_EQ(HitAt(place.at), place.code) << place.name;
    efir::test::pumpFor(30);
    if (place.code == HTMENU) {
      EXPECT_EQ(provider->FormCaptionButtons().HotButton(), 0) << place.name << ": no button stays hot";
      continue;
    }
    EXPECT_EQ(provider->FormCaptionButtons().HotButton(), place.code) << place.name;
    const TColor hot = place.code == 103 ? kMinPic[1] : place.code == 102 ? kNormPic[1] : kClosePic[1];
    EXPECT_EQ(OnScreen(place.at), hot) << place.name << " turns hot";
  }
  // Without the maximized child the line has no buttons.
  SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  efir::test::pumpFor(150);
  EXPECT_FALSE(IsZoomed(second->Handle()));
  EXPECT_FALSE(provider->FormCaptionButtons().ShowMDIChildButtons());
  EXPECT_EQ(HitAt(efir::test::centre(close)), HTMENU);
  EXPECT_EQ(OnScreen(efir::test::centre(close)), kMenuLine);
}

TEST_F(MdiChildButtons, ClicksOnTheButtonsActOnTheActiveChild) {
  ShowMaximized();
  HWND wnd = second->Handle();
  ClickAt(efir::test::centre(provider->FormCaptionButtons().ButtonMDIRestore.Rect));
  EXPECT_FALSE(IsZoomed(wnd)) << "restore";
  EXPECT_EQ(provider->FormCaptionButtons().HotButton(), 0);

  SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  efir::test::pumpFor(150);
  ASSERT_TRUE(provider->FormCaptionButtons().ShowMDIChildButtons());
  ClickAt(efir::test::centre(provider->FormCaptionButtons().ButtonMDIMin.Rect));
  EXPECT_TRUE(IsIconic(wnd)) << "minimize";

  SendMessageW(wnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  efir::test::pumpFor(150);
  ASSERT_TRUE(provider->FormCaptionButtons().ShowMDIChildButtons());
  bool closed = false;
  second->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
  ClickAt(efir::test::centre(provider->FormCaptionButtons().ButtonMDIClose.Rect));
  EXPECT_TRUE(closed) << "close";
  EXPECT_FALSE(IsZoomed(first->Handle())) << "the other child is left alone";
}

// A child that may not be minimized (or restored) shows that button pale and ignores it.
TEST_F(MdiChildButtons, AButtonTheChildMayNotUseIsPaleAndDoesNothing) {
  struct Case {
    const char* name;
    TBorderIcons icons;
    int code;
  };
  const Case cases[] = {
      {"no minimize", TBorderIcons(biSystemMenu | biMaximize), 103},
      {"no restore", TBorderIcons(biSystemMenu | biMinimize), 102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    second->SetBorderIcons(c.icons);
    if (!provider) ShowMaximized();
    else {
      SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      efir::test::pumpFor(150);
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(IsZoomed(second->Handle()));
    provider->FormSkinData()->BackgroundChanged = true;
    RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    efir::test::pumpFor(100);
    const RECT r = c.code == 103 ? provider->FormCaptionButtons().ButtonMDIMin.Rect : provider->FormCaptionButtons().ButtonMDIRestore.Rect;
    const TColor normal = c.code == 103 ? kMinPic[0] : kNormPic[0];
    const TColor pale = OnScreen(efir::test::centre(r));
    EXPECT_NE(pale, normal) << "drawn disabled";
    EXPECT_NE(pale, kMenuLine) << "but drawn";
    ClickAt(efir::test::centre(r));
    EXPECT_TRUE(IsZoomed(second->Handle())) << "the click does nothing";
    EXPECT_FALSE(IsIconic(second->Handle()));
    if (c.code == 103) {
      EXPECT_EQ(OnScreen(efir::test::centre(r)), pale) << "the disabled minimize button never turns hot";
    }
    second->SetBorderIcons(TBorderIcons(biSystemMenu | biMinimize | biMaximize));
    SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    efir::test::pumpFor(100);
  }
}

TEST_F(MdiChildButtons, AChildMadeBesideAMaximizedOneComesUpMaximized) {
  ShowMaximized();
  TForm* third = NewForm(fsMDIChild, parent, {20, 20, 180, 140});
  third->Show();
  efir::test::pumpFor(200);
  EXPECT_TRUE(IsZoomed(third->Handle()));
  EXPECT_EQ(parent->ActiveMDIChild(), third);
  EXPECT_FALSE(TacMDIRole::MaximizePending()) << "done once the child is up";
  EXPECT_TRUE(provider->FormCaptionButtons().ShowMDIChildButtons());
  // Its buttons act on it.
  ClickAt(efir::test::centre(provider->FormCaptionButtons().ButtonMDIRestore.Rect));
  EXPECT_FALSE(IsZoomed(third->Handle()));
}

// A child behind the maximized one paints neither its client nor its frame; once the
// maximized one is restored it paints again.
TEST_F(MdiChildButtons, AChildBehindTheMaximizedOnePaintsNothingTillItShowsAgain) {
  ShowMaximized();
  TsSkinProvider* covered = ProviderOfForm(first);
  ASSERT_NE(covered, nullptr);
  constexpr TColor kMarker = 0x123456;
  // Whether the message painted into a bitmap of one marker colour.
  auto paintsInto = [&](UINT msg) {
    TBitmap bitmap(40, 40, pf24bit);
    HDC dc = bitmap.Canvas().Handle();
    const RECT all{0, 0, 40, 40};
    FillRectSolid(dc, all, kMarker);
    SendMessageW(first->Handle(), msg, reinterpret_cast<WPARAM>(dc), 0);
    return static_cast<TColor>(GetPixel(dc, 20, 20)) != kMarker;
  };
  EXPECT_FALSE(paintsInto(WM_ERASEBKGND));
  EXPECT_FALSE(paintsInto(WM_PAINT));
  const int builds = covered->FormFrame().ImageBuilds();
  covered->FormSkinData()->BackgroundChanged = true;
  SendMessageW(first->Handle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(covered->FormFrame().ImageBuilds(), builds) << "no frame built for the screen";

  SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  efir::test::pumpFor(150);
  ASSERT_FALSE(IsZoomed(second->Handle()));
  EXPECT_GT(covered->FormFrame().ImageBuilds(), builds);
  EXPECT_TRUE(paintsInto(WM_ERASEBKGND) || paintsInto(WM_PAINT));
}

// A size notice of the maximized child marks the parent's frame, which shows the child's
// caption and buttons, for building anew; one of the parent whose frame keeps its size
// repaints that frame.
TEST_F(MdiChildButtons, SizeNoticesOfTheMaximizedChildAndTheParentRepaintTheParentsFrame) {
  ShowMaximized();
  TsSkinProviderTestAccess::SetTitleOutOfDate(*provider, false);
  provider->FormSkinData()->BackgroundChanged = false;
  RECT client;
  GetClientRect(second->Handle(), &client);
  SendMessageW(second->Handle(), WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.right, client.bottom));
  EXPECT_TRUE(provider->TitleOutOfDate());
  EXPECT_TRUE(provider->FormSkinData()->BackgroundChanged);
  efir::test::pumpFor(50);

  // Only a parent whose picture can be reused repaints its frame; the test skin's form
  // section is a plain colour, so the parent keeps a picture here as a pictured section would.
  provider->FormSkinData()->SkinState &= static_cast<uint16_t>(~1u);
  const int builds = provider->FormFrame().ImageBuilds();
  GetClientRect(parent->Handle(), &client);
  SendMessageW(parent->Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  EXPECT_GT(provider->FormFrame().ImageBuilds(), builds) << "the frame painted again";
}

// A child's inverted drag frame is drawn on the desktop where the child lies on the screen,
// and drawn once more it is gone.
TEST_F(MdiChildButtons, AChildsDragFrameIsDrawnWhereTheChildLies) {
  first->Show();
  ShowInFront(parent);
  TsSkinProvider* child = ProviderOfForm(first);
  ASSERT_NE(child, nullptr);
  child->SetResizeMode(rmBorder);
  const RECT r = ScreenRectOf(first->Handle());
  const RECT edge{r.left, (r.top + r.bottom) / 2, r.left + 1, (r.top + r.bottom) / 2 + 1};
  const TColor before = efir::test::captureScreen(edge).at(0, 0);
  SendMessageW(first->Handle(), WM_SYSCOMMAND, SC_MOVE, 0);
  TsSkinProviderTestAccess::StartBorderDrag(*child, r.left + 5, r.top + 5);
  const TColor during = efir::test::captureScreen(edge).at(0, 0);
  TsSkinProviderTestAccess::EndBorderDrag(*child, r.left + 5, r.top + 5);
  ReleaseCapture();
  EXPECT_EQ(during, before ^ 0xFFFFFF) << "the frame's left side runs down the child's left edge";
  EXPECT_EQ(efir::test::captureScreen(edge).at(0, 0), before) << "erased";
  const RECT after = ScreenRectOf(first->Handle());
  EXPECT_TRUE(EqualRect(&after, &r)) << "not moved";
}

// What a timer saw of the popup menu open inside a menu loop, which it then closed.
struct PopupSeen {
  HWND Popup = nullptr;
  RECT Rect{};
  bool OwnerDrawn = false;
  int MenuLoops = 0;
  HWND LoopOwner = nullptr;
};
PopupSeen g_popupSeen;

void CALLBACK LookAtPopup(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND popup = efir::test::VisiblePopupWindow()) {
    g_popupSeen.Popup = popup;
    GetWindowRect(popup, &g_popupSeen.Rect);
    auto menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
    MENUITEMINFOW info{sizeof info, MIIM_FTYPE};
    g_popupSeen.OwnerDrawn = menu && GetMenuItemInfoW(menu, 0, TRUE, &info) && (info.fType & MFT_OWNERDRAW);
  }
  EndMenu();
}

LRESULT CALLBACK CountMenuLoops(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_ENTERMENULOOP) {
    ++g_popupSeen.MenuLoops;
    g_popupSeen.LoopOwner = sent->hwnd;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A release on a minimized child's title opens the child's skinned window menu at the mouse.
TEST_F(MdiChildButtons, AReleaseOnAMinimizedChildOpensItsSkinnedWindowMenuAtTheMouse) {
  first->Show();
  second->Show();
  ShowInFront(parent);
  SendMessageW(first->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  efir::test::pumpFor(100);
  ASSERT_TRUE(IsIconic(first->Handle()));
  const RECT r = ScreenRectOf(first->Handle());
  const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  SetCursorPos(at.x, at.y);
  g_popupSeen = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookAtPopup);
  SendMessageW(first->Handle(), WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(at.x, at.y));
  KillTimer(nullptr, timer);
  ASSERT_NE(g_popupSeen.Popup, nullptr) << "a popup menu opened";
  EXPECT_TRUE(g_popupSeen.OwnerDrawn) << "drawn by the skin";
  EXPECT_EQ(g_popupSeen.Rect.left, at.x);
  EXPECT_EQ(g_popupSeen.Rect.top, at.y);
}

// The keyboard's window-menu command on a child opens no menu of the system's.
TEST_F(MdiChildButtons, TheKeyboardMenuCommandOnAChildOpensNoSystemMenu) {
  first->Show();
  ShowInFront(parent);
  g_popupSeen = {};
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMenuLoops, nullptr, GetCurrentThreadId());
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookAtPopup);
  for (LPARAM key : {LPARAM{0}, LPARAM{'-'}, LPARAM{' '}}) SendMessageW(first->Handle(), WM_SYSCOMMAND, SC_KEYMENU, key);
  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(g_popupSeen.MenuLoops, 0);
  EXPECT_EQ(g_popupSeen.Popup, nullptr);
}

// Alt and a letter typed into a child still open the parent's menu with that letter, restored
// or maximized.
TEST_F(MdiChildButtons, AltAndALetterInAChildOpenTheParentsMenu) {
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "maximized" : "restored");
    first->Show();
    parent->Show();
    SetForegroundWindow(parent->Handle());
    efir::test::pumpFor(100);
    ASSERT_NE(ProviderOfForm(first), nullptr);
    if (maximized) {
      SendMessageW(first->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      efir::test::pumpFor(150);
      ASSERT_TRUE(IsZoomed(first->Handle()));
    }
    SetFocus(first->Handle());
    ASSERT_EQ(GetFocus(), first->Handle());
    g_popupSeen = {};
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CountMenuLoops, nullptr, GetCurrentThreadId());
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, LookAtPopup);
    efir::test::pressKey('F', false, true);
    efir::test::pumpFor(400);
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(g_popupSeen.MenuLoops, 1) << "one menu loop ran";
    EXPECT_EQ(g_popupSeen.LoopOwner, parent->Handle()) << "the parent's menu bar";
    if (maximized) SendMessageW(first->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    efir::test::pumpFor(100);
  }
}

// The provider of a child that goes leaves nothing behind.
TEST_F(MdiChildButtons, TheActiveChildsProviderIsForgottenWithIt) {
  ShowMaximized();
  TsSkinProvider* childProvider = ProviderOfForm(second);
  ASSERT_EQ(TacMDIRole::ActiveChild(), &childProvider->MDIRole());
  childProvider->Free();
  EXPECT_EQ(TacMDIRole::ActiveChild(), nullptr);
  EXPECT_FALSE(provider->FormCaptionButtons().ShowMDIChildButtons());
}

// The last child going takes its buttons off the parent's menu line, and the client shows
// the skin's MDI area where the child was.
TEST_F(MdiChildButtons, TheLastChildClosingLeavesTheParentsMenuLineAndClientClean) {
  ShowMaximized();
  first->Free();
  efir::test::pumpFor(100);
  const RECT close = provider->FormCaptionButtons().ButtonMDIClose.Rect;
  ASSERT_EQ(OnScreen(efir::test::centre(close)), kClosePic[0]);
  second->Free();
  second = nullptr;
  efir::test::pumpFor(150);
  EXPECT_EQ(parent->ActiveMDIChild(), nullptr);
  EXPECT_FALSE(provider->FormCaptionButtons().ShowMDIChildButtons());
  EXPECT_EQ(OnScreen(efir::test::centre(close)), kMenuLine) << "the close button is gone from the line";
  RECT client;
  GetWindowRect(parent->ClientHandle(), &client);
  const RECT frame = ScreenRectOf(parent->Handle());
  const POINT middle{(client.left + client.right) / 2 - frame.left, (client.top + client.bottom) / 2 - frame.top};
  EXPECT_EQ(OnScreen(middle), kMdiArea) << "the client shows no child any more";
}


// What the display showed of the maximized child's buttons while the parent's menu was open:
// read by a timer inside the menu loop, which then closes the menu.
struct InsideMenuLoop {
  TsSkinProvider* provider = nullptr;
  POINT min{}, close{};
  bool ran = false, held = false, inMenu = false;
  TColor minShown = 0, closeShown = 0;
};
InsideMenuLoop* g_insideMenuLoop = nullptr;

void CALLBACK LookInsideMenuLoop(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  InsideMenuLoop& look = *g_insideMenuLoop;
  look.ran = true;
  look.held = look.provider->RegionHeld();
  GUITHREADINFO info{sizeof(info)};
  look.inMenu = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
  const efir::test::Image screen = efir::test::captureScreenOf(look.provider->HostForm()->Handle());
  look.minShown = screen.at(look.min.x, look.min.y);
  look.closeShown = screen.at(look.close.x, look.close.y);
  EndMenu();
}

TEST_F(MdiChildButtons, OpeningTheParentsMenuKeepsTheChildsButtonsDrawnFromTheSkin) {
  // The bar item opens a list below it, so the menu stays open after the click.
  auto* open = new TMenuItem(parent);
  open->SetCaption("&Открыть");
  parent->Menu()->Items()->Items(0)->Add(open);
  ShowMaximized();
  RECT item;
  ASSERT_TRUE(GetMenuItemRect(parent->Handle(), GetMenu(parent->Handle()), 1, &item));
  const RECT frame = ScreenRectOf(parent->Handle());
  InsideMenuLoop look{provider, efir::test::centre(provider->FormCaptionButtons().ButtonMDIMin.Rect), efir::test::centre(provider->FormCaptionButtons().ButtonMDIClose.Rect)};
  g_insideMenuLoop = &look;
  SetTimer(nullptr, 0, 300, &LookInsideMenuLoop);
  ClickAt({(item.left + item.right) / 2 - frame.left, (item.top + item.bottom) / 2 - frame.top});
  efir::test::pumpFor(400);
  g_insideMenuLoop = nullptr;
  ASSERT_TRUE(look.ran);
  ASSERT_TRUE(look.inMenu) << "the click opened the menu";
  EXPECT_TRUE(look.held) << "the region waits while the menu is open";
  EXPECT_EQ(look.minShown, kMinPic[0]) << "while the menu is open";
  EXPECT_EQ(look.closeShown, kClosePic[0]) << "while the menu is open";
  EXPECT_FALSE(provider->RegionHeld());
  EXPECT_EQ(OnScreen(look.min), kMinPic[0]) << "after the menu closed";
  EXPECT_EQ(OnScreen(look.close), kClosePic[0]) << "after the menu closed";
}

// The maximized child closed by its system command: the parent's frame on the screen is what
// it draws afresh, with no buttons left on the menu line.
TEST_F(MdiChildButtons, ClosingTheMaximizedChildLeavesTheParentsFrameRight) {
  ShowMaximized();
  const POINT close = efir::test::centre(provider->FormCaptionButtons().ButtonMDIClose.Rect);
  ASSERT_EQ(OnScreen(close), kClosePic[0]);
  bool regionHeld = false;
  second->OnClose = [&](TObject*, TCloseAction& action) {
    regionHeld = provider->RegionHeld();
    action = caFree;
  };
  SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  second = nullptr;
  efir::test::pumpFor(200);
  EXPECT_TRUE(regionHeld) << "the parent's region waits while the child closes";
  EXPECT_FALSE(provider->RegionHeld());
  ASSERT_EQ(parent->ActiveMDIChild(), first);
  // The system hands the maximized state on to the child that comes to the front.
  EXPECT_EQ(OnScreen(close), provider->FormCaptionButtons().ShowMDIChildButtons() ? kClosePic[0] : kMenuLine)
      << "the line shows the buttons of the child now in front, or none";
  const efir::test::Image after = efir::test::captureScreenOf(parent->Handle());
  provider->FormSkinData()->BackgroundChanged = true;
  RedrawWindow(parent->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  efir::test::pumpFor(150);
  const efir::test::Image fresh = efir::test::captureScreenOf(parent->Handle());
  ASSERT_EQ(after.width, fresh.width);
  ASSERT_EQ(after.height, fresh.height);
  RECT client;
  GetWindowRect(parent->ClientHandle(), &client);
  const RECT frame = ScreenRectOf(parent->Handle());
  OffsetRect(&client, -frame.left, -frame.top);
  int differing = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x)
      if (!PtInRect(&client, POINT{x, y}) && after.at(x, y) != fresh.at(x, y)) ++differing;
  EXPECT_EQ(differing, 0) << "frame pixels that differ from a fresh paint";
}

// The share of a client window's vertical bar in the skin's bar colours, in the window's own
// pixels (what it painted, whether or not the display has it yet).
double OwnVertBarShare(HWND wnd, const RECT& bar) {
  RECT window;
  GetWindowRect(wnd, &window);
  const efir::test::Image pixels = efir::test::captureWindow(wnd);
  int skinned = 0, all = 0;
  for (int y = bar.top; y < bar.bottom; ++y)
    for (int x = bar.left; x < bar.right; ++x, ++all)
      skinned += efir::test::scrollskin::BarColour(static_cast<TColor>(pixels.at(x - window.left, y - window.top)));
  return all ? static_cast<double>(skinned) / all : 0;
}

// A skin that comes while an MDI parent is in front with a child active draws the parent
// active, though the parent heard its activation while it had no skin.
TEST_F(MdiAndMenuLine, ASkinComingWhileAChildIsActiveDrawsItsParentActive) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  TForm* child = NewForm(fsMDIChild, parent, {0, 0, 150, 120});
  child->Show();
  TForm* other = NewForm(fsNormal, nullptr, {560, 60, 760, 200});
  ShowInFront(parent);
  TsSkinProvider* provider = ProviderOfForm(parent);
  ASSERT_NE(provider, nullptr);
  ShowInFront(other);
  ASSERT_FALSE(provider->IsFormActive());
  EXPECT_GT(TitleShare(parent, kTitleInactive), 0.5);
  manager->SetActive(false);
  efir::test::pumpFor(50);
  ShowInFront(parent);
  ASSERT_EQ(Screen.ActiveForm(), parent) << "the framework's active form is the frame";
  ASSERT_EQ(parent->ActiveMDIChild(), child);
  manager->SetActive(true);
  efir::test::pumpFor(150);
  EXPECT_TRUE(provider->IsFormActive());
  EXPECT_GT(TitleShare(parent, kTitleActive), 0.5);
  efir::test::saveScreenshot(parent->Handle(), "mdi_parent_active_after_new_skin");
}

// An MDI child whose picture is not reused keeps only the title part of it at an erase while
// it lies wholly inside the client, marked to be built again: its frame paint builds it whole,
// and the screen shows the frame as before. One that reaches out of the client keeps its
// picture.
TEST_F(MdiAndMenuLine, AnMdiChildsEraseCutsItsPictureToTheTitleWhileItLiesInsideTheClient) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  struct Case {
    RECT bounds;
    bool cut;
  };
  const Case cases[] = {{{10, 10, 170, 130}, true}, {{300, 200, 560, 400}, false}};
  for (const Case& c : cases) NewForm(fsMDIChild, parent, c.bounds)->Show();
  ShowInFront(parent);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    TForm* child = parent->MDIChildren(i);
    const Case& c = cases[child->Left() == cases[0].bounds.left ? 0 : 1];
    TsSkinProvider* provider = ProviderOfForm(child);
    ASSERT_NE(provider, nullptr);
    ASSERT_FALSE(provider->FormSkinData()->CacheReusable()) << "a plain-colour form section";
    RedrawWindow(child->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    efir::test::pumpFor(50);
    const efir::test::Image before = efir::test::captureScreenOf(child->Handle());
    provider->FormSkinData()->BackgroundChanged = true;
    provider->BuildFormFrameImage();
    ASSERT_NE(provider->FormSkinData()->CacheBitmap, nullptr);
    const int whole = provider->FormFrame().FrameImageHeight();
    ASSERT_EQ(provider->FormSkinData()->CacheBitmap->Height(), whole);

    TBitmap probe(8, 8, pf24bit);
    EXPECT_EQ(SendMessageW(child->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Canvas().Handle()), 0), 1);
    const int title = provider->FormFrame().FrameTopBorderWidth(true) + provider->FormFrame().CaptionHeight(true) +
                      provider->FormMenuLine().MenuLineRows() * provider->FormMenuLine().MenuHeight() + 1;
    ASSERT_LT(title, whole);
    EXPECT_EQ(provider->FormSkinData()->CacheBitmap->Height(), c.cut ? title : whole);
    EXPECT_EQ(provider->FormSkinData()->BackgroundChanged, c.cut) << "marked to be built again";

    SendMessageW(child->Handle(), WM_NCPAINT, 1, 0);
    EXPECT_EQ(provider->FormSkinData()->CacheBitmap->Height(), whole) << "built whole for the frame";
    RedrawWindow(child->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    efir::test::pumpFor(50);
    const efir::test::Image after = efir::test::captureScreenOf(child->Handle());
    ASSERT_EQ(after.height, before.height);
    for (int y : {1, before.height / 2, before.height - 2})
      EXPECT_EQ(after.at(1, y), before.at(1, y)) << "the frame's left edge at row " << y;
  }
}

// Behind a maximized child the parent erases its client itself, from its picture, though the
// picture is one it reuses; otherwise such a parent leaves its client to its paint.
TEST_F(MdiChildButtons, AParentBehindAMaximizedChildErasesItsClientFromItsPicture) {
  ShowMaximized();
  // A picture the parent reuses, as a pictured section gives (the test skin's is plain).
  provider->FormSkinData()->SkinState &= static_cast<uint16_t>(~1u);
  for (bool maximized : {true, false}) {
    SCOPED_TRACE(maximized);
    if (!maximized) {
      SendMessageW(second->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
      efir::test::pumpFor(150);
      ASSERT_FALSE(IsZoomed(second->Handle()));
      provider->FormSkinData()->SkinState &= static_cast<uint16_t>(~1u);
    }
    ASSERT_TRUE(provider->FormSkinData()->CacheReusable());
    constexpr TColor kMarker = 0x123456;
    TBitmap probe(8, 8, pf24bit);
    FillRectSolid(probe.Canvas().Handle(), {0, 0, 8, 8}, kMarker);
    EXPECT_EQ(SendMessageW(parent->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.Canvas().Handle()), 0), 1);
    TBitmap* picture = provider->FormSkinData()->CacheBitmap.get();
    ASSERT_NE(picture, nullptr);
    const COLORREF there =
        GetPixel(picture->Canvas().Handle(), provider->FormFrame().ClientOffsetX() + 4, provider->FormFrame().ClientOffsetY() + 4);
    EXPECT_EQ(GetPixel(probe.Canvas().Handle(), 4, 4), maximized ? there : kMarker);
  }
}

// While a skin change fades in, an MDI child's frame paint goes to the child's own procedure
// and builds no picture (the child lies out of sight in its locked parent); after the change
// its frame shows the new skin.
TEST_F(MdiAndMenuLine, DuringASkinChangeAnMdiChildsFramePaintGoesToItsOwnProcedure) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  TForm* child = NewForm(fsMDIChild, parent, {10, 10, 250, 180});
  // In front of the child's own procedure: the provider comes later, in front of this.
  int ownPaints = 0;
  TWndMethod own = child->WindowProc();
  child->SetWindowProc([&ownPaints, own](TMessage& m) {
    if (m.Msg == WM_NCPAINT) ++ownPaints;
    own(m);
  });
  child->Show();
  ShowInFront(parent);
  TsSkinProvider* provider = ProviderOfForm(child);
  ASSERT_NE(provider, nullptr);
  manager->AnimEffects.SkinChanging.Active = true;
  manager->AnimEffects.SkinChanging.Time = 40;
  bool seen = false, passedOn = false, built = true;
  AnimationFrameShown = [&](HWND, int) {
    if (seen) return;
    seen = true;
    EXPECT_TRUE(SkinChangeAnimating);
    const int builds = provider->FormFrame().ImageBuilds();
    const int before = ownPaints;
    SendMessageW(child->Handle(), WM_NCPAINT, 1, 0);
    passedOn = ownPaints > before;
    built = provider->FormFrame().ImageBuilds() > builds;
  };
  manager->SetSkinName("Mdi2");
  AnimationFrameShown = nullptr;
  ASSERT_TRUE(seen) << "the change faded in";
  EXPECT_TRUE(passedOn);
  EXPECT_FALSE(built);
  efir::test::pumpFor(150);
  EXPECT_GT(TitleShare(child, kTitle2), 0.3) << "the child's title in the new skin";
  child->SetWindowProc(own);
}

// A child closed behind the active one brings the client's bars up to date at once, from the
// skin: what lay over them (as the system's bars drawn straight into the frame would) does not
// stay till the client's frame is next painted.
TEST_F(MdiAndMenuLine, AChildClosedBehindTheActiveOnePaintsTheClientsBarsAtOnce) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  NewForm(fsMDIChild, parent, {300, 220, 600, 460})->Show();  // beyond the client: bars
  TForm* behind = NewForm(fsMDIChild, parent, {20, 20, 120, 100});
  behind->Show();
  TForm* front = NewForm(fsMDIChild, parent, {140, 20, 240, 100});
  front->Show();
  ShowInFront(parent);
  ASSERT_EQ(parent->ActiveMDIChild(), front);
  TsSkinProvider* provider = ProviderOfForm(parent);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->MDIRole().Companion(), nullptr);
  TacMDIWnd* adapter = provider->MDIRole().Companion()->ClientAdapter.get();
  ASSERT_NE(adapter, nullptr);
  HWND client = parent->ClientHandle();
  ASSERT_TRUE(GetWindowLongPtrW(client, GWL_STYLE) & WS_VSCROLL);
  ASSERT_TRUE(adapter->VertBar->Visible);
  const RECT bar = adapter->BarRect(*adapter->VertBar);
  EXPECT_GT(OwnVertBarShare(client, bar), 0.9);

  RECT window;
  GetWindowRect(client, &window);
  RECT over = bar;
  OffsetRect(&over, -window.left, -window.top);
  HDC dc = GetWindowDC(client);
  FillRect(dc, &over, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(client, dc);
  ASSERT_LT(OwnVertBarShare(client, bar), 0.1);
  behind->Free();
  EXPECT_EQ(parent->ActiveMDIChild(), front);
  EXPECT_GT(OwnVertBarShare(client, bar), 0.9) << "before any message is pumped";
}

// A print of the frame (the picture its fade-in shows) holds the client's area and skinned bars
// where the screen shows them, with and without the border window round the frame: the frame's
// print places the client's own print in its picture either way.
TEST_F(MdiAndMenuLine, APrintOfTheFrameHoldsTheClientsBarsWithOrWithoutABorderWindow) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    manager->SetExtendedBorders(extended);
    TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
    parent->HandleNeeded();
    NewForm(fsMDIChild, parent, {300, 220, 600, 460})->Show();  // beyond the client: bars
    ShowInFront(parent);
    TsSkinProvider* provider = ProviderOfForm(parent);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->BorderWindow() != nullptr, extended);
    ASSERT_NE(provider->MDIRole().Companion(), nullptr);
    TacMDIWnd* adapter = provider->MDIRole().Companion()->ClientAdapter.get();
    ASSERT_NE(adapter, nullptr);
    ASSERT_TRUE(adapter->VertBar->Visible);
    provider->BuildFormFrameImage();
    TBitmap* picture = provider->FormSkinData()->CacheBitmap.get();
    ASSERT_NE(picture, nullptr);
    TBitmap printed(picture->Width(), picture->Height(), pf24bit);
    HDC dc = printed.Canvas().Handle();
    SendMessageW(parent->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);

    RECT window;
    GetWindowRect(parent->Handle(), &window);
    const POINT at = provider->FormFrame().WindowInFrame();
    const RECT bar = adapter->BarRect(*adapter->VertBar);
    int skinned = 0, all = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
      for (int x = bar.left; x < bar.right; ++x, ++all)
        skinned += efir::test::scrollskin::BarColour(
            static_cast<TColor>(GetPixel(dc, x - window.left + at.x, y - window.top + at.y)));
    EXPECT_GT(static_cast<double>(skinned) / all, 0.8) << "the client's vertical bar in the print";
    RECT client;
    GetWindowRect(parent->ClientHandle(), &client);
    EXPECT_EQ(GetPixel(dc, client.left - window.left + at.x + 20, client.bottom - window.top + at.y - 40), kMdiArea)
        << "the client's area";
    made.back()->Free();
    made.pop_back();
    efir::test::pumpFor(30);
  }
}

}  // namespace
