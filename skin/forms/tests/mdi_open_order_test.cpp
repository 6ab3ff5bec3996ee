// An MDI program's windows in the order a program opens them: the frame shown first, then
// document windows opened one by one, each read on the screen right after it shows (no redraw
// the test forces), then worked by the real mouse; and a frame skinned after its children were
// shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/main_menu.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/provider/title_buttons.h"
#include "skin/forms/tests/mdi_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using namespace efir::test::mdi;

// The share of the window's frame (its pixels outside its client area, on the screen) in the
// skin's frame and title colours.
double FrameShare(HWND wnd) {
  RECT window, client;
  GetWindowRect(wnd, &window);
  GetClientRect(wnd, &client);
  MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  const efir::test::Image shown = efir::test::captureScreen(window);
  int skinned = 0, all = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      if (PtInRect(&client, POINT{x, y})) continue;
      const auto c = static_cast<TColor>(shown.at(x, y));
      ++all;
      skinned += c == kForm || c == kTitleActive || c == kTitleInactive || c == kInk;
    }
  return all ? static_cast<double>(skinned) / all : 0;
}

// The share of the frame's free client area (away from its children) in the MDI area colour.
double AreaShare(TForm* frame, const RECT& free) {
  RECT client;
  GetWindowRect(frame->ClientHandle(), &client);
  RECT r = free;
  OffsetRect(&r, client.left, client.top);
  const efir::test::Image shown = efir::test::captureScreen(r);
  int area = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) area += static_cast<TColor>(shown.at(x, y)) == kMdiArea;
  const int pixels = shown.width * shown.height;
  return pixels != 0 ? static_cast<double>(area) / pixels : 0;
}

// The frame's window as the display shows it, with its MDI client area blanked: the
// documents there are not the frame's to draw.
efir::test::Image FrameOutsideItsClient(TForm* frame) {
  RECT window, client;
  GetWindowRect(frame->Handle(), &window);
  GetWindowRect(frame->ClientHandle(), &client);
  OffsetRect(&client, -window.left, -window.top);
  efir::test::Image shown = efir::test::captureScreen(window);
  for (int y = std::max(0L, client.top); y < std::min<LONG>(shown.height, client.bottom); ++y)
    for (int x = std::max(0L, client.left); x < std::min<LONG>(shown.width, client.right); ++x)
      shown.pixels[static_cast<size_t>(y) * shown.width + x] = 0;
  return shown;
}

class MdiOpenOrder : public MdiAndMenuLine {
 protected:
  // A frame with a main menu, shown in front and skinned.
  TForm* ShownFrame() {
    TForm* frame = NewForm(fsMDIForm, nullptr, {60, 60, 620, 480});
    GiveMenu(frame, {"&Файл", "&Окно"});
    frame->Show();
    SetForegroundWindow(frame->Handle());
    efir::test::pumpFor(100);
    return frame;
  }
  // A document window opened in the frame as a program opens one: made and shown.
  TForm* Open(TForm* frame, RECT bounds) {
    TForm* child = NewForm(fsMDIChild, frame, bounds);
    child->Show();
    efir::test::pumpFor(100);
    return child;
  }
  // A real click on the middle of a title button of the provider's form (the button's place
  // is in frame-image coordinates, which hold the border window's shadow when there is one).
  static void Click(TsSkinProvider* provider, const RECT& button) {
    RECT r;
    GetWindowRect(provider->HostForm()->Handle(), &r);
    const POINT centre = efir::test::centre(button), origin = provider->FormFrame().WindowInFrame();
    const POINT p{r.left + centre.x - origin.x, r.top + centre.y - origin.y};
    efir::test::dragMouse(p, p, 1);
    efir::test::pumpFor(150);
  }
  // A frame shown fresh with documents opened at these places, the one at `maximized` (if
  // any) brought to the front and maximized.
  TForm* FreshFrameWith(const std::vector<RECT>& places, int maximized) {
    TForm* frame = ShownFrame();
    std::vector<TForm*> documents;
    for (const RECT& place : places) documents.push_back(Open(frame, place));
    if (maximized >= 0) {
      documents[maximized]->BringToFront();
      SendMessageW(documents[maximized]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
    efir::test::pumpFor(150);
    return frame;
  }
  // The frame's pixels outside its client are those of the same frame made fresh, in the same
  // place, with these documents (the one at `maximized` maximized); both frames are freed after.
  void ExpectLooksFreshThenFree(TForm* frame, const std::vector<RECT>& places, int maximized, const std::string& name) {
    const efir::test::Image shown = FrameOutsideItsClient(frame);
    TForm* fresh = FreshFrameWith(places, maximized);
    const efir::test::Image expected = FrameOutsideItsClient(fresh);
    const int differing = efir::test::differingPixels(shown, expected);
    EXPECT_EQ(differing, 0) << "frame pixels that differ from a fresh frame's";
    if (differing > 0) {
      efir::test::savePng(shown, efir::test::saveScreenshot(frame->Handle(), name));
      efir::test::savePng(expected, efir::test::saveScreenshot(fresh->Handle(), name + "_fresh"));
    }
    for (TForm* form : {fresh, frame}) {
      made.erase(std::find(made.begin(), made.end(), form));
      form->Free();
    }
    efir::test::pumpFor(50);
  }
};

TEST_F(MdiOpenOrder, ChildrenOpenedOneByOneInAShownFrameAreSkinnedAsTheyOpen) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "with the border window" : "plain frame");
    if (extended && !ShadowPngActive) StartSkinEngine();  // the built-in shadow: margins round the frame
    manager->SetExtendedBorders(extended);
    TForm* frame = ShownFrame();
    TsSkinProvider* provider = ProviderOfForm(frame);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->BorderWindow() != nullptr, extended);
    EXPECT_GT(AreaShare(frame, {300, 200, 500, 300}), 0.95) << "the client in the MDI area at once";

    std::vector<TForm*> children;
    const RECT places[] = {{0, 0, 200, 150}, {40, 40, 240, 190}, {80, 80, 280, 230}};
    for (const RECT& place : places) {
      SCOPED_TRACE(children.size());
      TForm* child = Open(frame, place);
      children.push_back(child);
      ASSERT_EQ(frame->ActiveMDIChild(), child);
      TsSkinProvider* own = ProviderOfForm(child);
      ASSERT_NE(own, nullptr);
      EXPECT_GT(FrameShare(child->Handle()), 0.8) << "its frame and caption as it opens";
      EXPECT_GT(TitleShare(child, kTitleActive), 0.5) << "the active title";
      EXPECT_GT(own->FormCaptionButtons().ButtonClose.Rect.right, own->FormCaptionButtons().ButtonClose.Rect.left) << "its title buttons laid out";
      for (TForm* before : children) {
        if (before == child) continue;
        EXPECT_GT(TitleShare(before, kTitleInactive), 0.5) << "an inactive title";
      }
      EXPECT_GT(AreaShare(frame, {300, 200, 500, 300}), 0.95) << "the client beside the children";
    }
    efir::test::saveScreenshot(frame->Handle(), extended ? "mdi_opened_children_border" : "mdi_opened_children");

    // The last child through its own title buttons and the frame's menu line, by the mouse.
    TForm* last = children.back();
    TsSkinProvider* own = ProviderOfForm(last);
    Click(own, own->FormCaptionButtons().ButtonMax.Rect);
    ASSERT_TRUE(IsZoomed(last->Handle())) << "maximized by its button";
    ASSERT_TRUE(provider->FormCaptionButtons().ShowMDIChildButtons());
    Click(provider, provider->FormCaptionButtons().ButtonMDIRestore.Rect);
    EXPECT_FALSE(IsZoomed(last->Handle())) << "restored from the menu line";
    EXPECT_GT(FrameShare(last->Handle()), 0.8) << "its frame back after the restore";
    Click(own, own->FormCaptionButtons().ButtonMin.Rect);
    EXPECT_TRUE(IsIconic(last->Handle())) << "minimized by its button";
    SendMessageW(last->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    efir::test::pumpFor(100);
    ASSERT_FALSE(IsIconic(last->Handle()));
    bool closed = false;
    last->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    Click(own, own->FormCaptionButtons().ButtonClose.Rect);
    EXPECT_TRUE(closed) << "closed by its button";
    made.back()->Free();
    made.pop_back();
    efir::test::pumpFor(50);
  }
}

// A maximized document window leaves the frame in each way a user or the program takes it
// away (the menu line's close and restore buttons, its window menu's command, the program,
// another document brought to the front, skins switched meanwhile): the frame then shows as
// a fresh frame made with the same documents, nothing of the line's maximized look left.
TEST_F(MdiOpenOrder, WhatTheMenuLineDrewForAMaximizedChildGoesWithIt) {
  struct Case {
    const char* Name;
    int Children;  // opened, the last one maximized by its button
    std::function<void(TsSkinProvider*, std::vector<TForm*>&)> Leave;
    // What stays: the documents still open, and the one left maximized (-1: none).
    int Left, MaximizedLeft;
  };
  const auto lineButton = [](bool close) {
    return [close](TsSkinProvider* frame, std::vector<TForm*>& children) {
      const TacCaptionButtons& buttons = frame->FormCaptionButtons();
      Click(frame, close ? buttons.ButtonMDIClose.Rect : buttons.ButtonMDIRestore.Rect);
      if (close) children.pop_back();
    };
  };
  const Case cases[] = {
      {"line_close", 1, lineButton(true), 0, -1},
      {"window_menu_close", 1,
       [](TsSkinProvider*, std::vector<TForm*>& children) {
         SendMessageW(children.back()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
         children.pop_back();
       },
       0, -1},
      {"program_frees", 1,
       [](TsSkinProvider*, std::vector<TForm*>& children) {
         children.back()->Free();
         children.pop_back();
       },
       0, -1},
      {"line_restore", 1, lineButton(false), 1, -1},
      {"other_in_front", 2,
       [](TsSkinProvider*, std::vector<TForm*>& children) { children.front()->BringToFront(); }, 2, 0},
      {"skins_switched_then_line_close", 1,
       [this, lineButton](TsSkinProvider* frame, std::vector<TForm*>& children) {
         manager->SetSkinName("Mdi2");
         efir::test::pumpFor(150);
         manager->AnimEffects.SkinChanging.Active = true;
         manager->SetSkinName("Mdi");
         efir::test::pumpFor(150);
         lineButton(true)(frame, children);
       },
       0, -1},
  };
  const RECT places[] = {{0, 0, 200, 150}, {40, 40, 240, 190}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    manager->AnimEffects.SkinChanging.Active = false;
    manager->SetSkinName("Mdi");
    TForm* frame = ShownFrame();
    TsSkinProvider* provider = ProviderOfForm(frame);
    ASSERT_NE(provider, nullptr);
    std::vector<TForm*> children;
    for (int i = 0; i < c.Children; ++i) children.push_back(Open(frame, places[i]));
    Click(ProviderOfForm(children.back()), ProviderOfForm(children.back())->FormCaptionButtons().ButtonMax.Rect);
    ASSERT_TRUE(IsZoomed(children.back()->Handle())) << "maximized by its button";
    ASSERT_TRUE(MDIChildIconOnMenuLine());
    for (TForm* child : children) child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };

    c.Leave(provider, children);
    efir::test::pumpFor(200);
    ASSERT_EQ(static_cast<int>(children.size()), c.Left);
    ASSERT_EQ(frame->MDIChildCount(), c.Left);
    ExpectLooksFreshThenFree(frame, std::vector<RECT>(places, places + c.Left), c.MaximizedLeft,
                             std::string("mdi_left_") + c.Name);
  }
}

// A maximized child that has no icon of its own shows the program's icon (else the stock one)
// at the start of the frame's menu line, and the frame's first item in its own place after it.
TEST_F(MdiOpenOrder, AMaximizedChildWithoutAnIconShowsTheProgramsIconOnTheMenuLine) {
  TForm* frame = ShownFrame();
  TsSkinProvider* provider = ProviderOfForm(frame);
  ASSERT_NE(provider, nullptr);
  TForm* child = Open(frame, {0, 0, 200, 150});
  ASSERT_EQ(child->Icon().Handle(), nullptr) << "no icon of its own";
  Click(ProviderOfForm(child), ProviderOfForm(child)->FormCaptionButtons().ButtonMax.Rect);
  ASSERT_TRUE(IsZoomed(child->Handle()));
  EXPECT_TRUE(MDIChildIconOnMenuLine()) << "an icon on the line all the same";
  HMENU bar = GetMenu(frame->Handle());
  RECT icon, file;
  ASSERT_TRUE(GetMenuItemRect(frame->Handle(), bar, 0, &icon));
  ASSERT_TRUE(GetMenuItemRect(frame->Handle(), bar, 1, &file));
  const efir::test::Image line = efir::test::captureScreen({icon.left, icon.top, file.right, file.bottom});
  const int iconWidth = icon.right - icon.left;
  int iconInk = 0;
  for (int y = 1; y < line.height - 1; ++y)
    for (int x = 1; x < iconWidth - 1; ++x) {
      const auto c = static_cast<TColor>(line.at(x, y));
      iconInk += c != kMenuLine && c != kMenuItem;
    }
  EXPECT_GT(iconInk, 10) << "an icon drawn in the icon's place";
  EXPECT_EQ(line.at(iconWidth + (file.right - file.left) / 2, 1), kMenuItem) << "the first item in its own place";
  efir::test::saveScreenshot(frame->Handle(), "mdi_maximized_child_without_icon");
}

// A frame skinned when it first shows, after its children were shown: its client is in the MDI
// area colour at once, and its children's titles are in their two colours.
TEST_F(MdiOpenOrder, AFrameSkinnedAfterItsChildrenShowedPaintsAtOnce) {
  TForm* frame = NewForm(fsMDIForm, nullptr, {60, 60, 620, 480});
  GiveMenu(frame, {"&Файл", "&Окно"});
  frame->HandleNeeded();
  TForm* first = NewForm(fsMDIChild, frame, {0, 0, 200, 150});
  TForm* second = NewForm(fsMDIChild, frame, {220, 0, 420, 150});
  first->Show();
  second->Show();
  frame->Show();
  SetForegroundWindow(frame->Handle());
  efir::test::pumpFor(100);
  ASSERT_NE(ProviderOfForm(frame), nullptr);
  ASSERT_EQ(frame->ActiveMDIChild(), second);
  EXPECT_GT(AreaShare(frame, {300, 200, 500, 300}), 0.95) << "right after the show";
  EXPECT_FALSE(ProviderOfForm(first)->IsFormActive());
  EXPECT_GT(TitleShare(first, kTitleInactive), 0.5) << "the inactive child";
  EXPECT_GT(TitleShare(second, kTitleActive), 0.5) << "the active child";
  efir::test::pumpFor(1000);
  EXPECT_GT(AreaShare(frame, {300, 200, 500, 300}), 0.95) << "and a second later";
  efir::test::saveScreenshot(frame->Handle(), "mdi_frame_skinned_after_children");
}

}  // namespace
