// An adapter is never freed while one of its own messages runs. Each test drives a message of
// an adapted window whose handling lets that window's adapter go (the tab control re-reads its
// arrows while they are clicked, the skin is removed from a click, a window is destroyed from
// its own message): the adapter must live until its message returns, give its window back at
// once, and be freed afterwards. Freed any sooner, its code runs on in freed memory, which
// crashes only when the memory was handed out again meanwhile.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/tab_controls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/controls/tab_adapters.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

// What the probe adapter saw. Kept outside the probe: once freed, the probe's own fields are
// not to be read.
struct ProbeRecord {
  bool Running = false;
  bool FreedWhileRunning = false;
  int Freed = 0;
  HWND AdapterInside = nullptr;  // the window's adapter right after the action, seen from inside
};
ProbeRecord probe;

constexpr UINT kProbeMessage = WM_APP + 0x35;

// An adapter that runs `action` inside its handling of kProbeMessage, the way a click runs a
// program's handler, and notes whether it is freed before that message returns.
template <class Base>
class ProbeAdapter : public Base {
 public:
  ProbeAdapter(HWND wnd, TsCommonData* data, TsSkinManager* manager, const std::string& section,
               std::function<void()> action)
      : Base(wnd, data, manager, section), action_(std::move(action)) {}
  ~ProbeAdapter() override {
    ++probe.Freed;
    if (probe.Running) probe.FreedWhileRunning = true;
  }
  void AdapterWndProc(TMessage& message) override {
    if (message.Msg != kProbeMessage) return Base::AdapterWndProc(message);
    const HWND wnd = this->Wnd;
    const std::function<void()> action = action_;
    probe.Running = true;
    action();
    probe.AdapterInside = AdapterOfWindow(wnd) ? wnd : nullptr;
    probe.Running = false;
  }

 private:
  std::function<void()> action_;
};

void ExpectOutlivedItsMessage() {
  EXPECT_FALSE(probe.FreedWhileRunning) << "freed while its own message ran";
  EXPECT_EQ(probe.Freed, 1) << "freed once its message returned";
}

class AdapterLifetime : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    probe = {};
  }
};

// ---- a skinned form: its control adapter, and a page control whose tabs do not fit

class FormLifetime : public AdapterLifetime {
 protected:
  void SetUp() override {
    AdapterLifetime::SetUp();
    SkinExtras extras = ControlSkinExtras();
    extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nHOTCOLOR=" + Hex(dlg::Face) + "\r\n";
    skin = std::make_unique<DialogSkin>(extras);
    skin->Name(ThirdPageControl, "TPageControl");
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 260, 120);
    button = efir::Place(new TButton(form), form, 150, 20, 100, 30);
    pages = efir::Place(new TPageControl(form), form, 4, 4, 120, 80);
    for (const char* caption : {"First", "Second", "Third", "Fourth", "Fifth"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetPageControl(pages);
      sheet->SetCaption(caption);
    }
    form->HandleNeeded();
    provider = ShowWithControlAdapter(form);
    RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpFor(50);
    ASSERT_NE(provider->ControlAdapter(), nullptr);
    ASSERT_NE(PagesAdapter(), nullptr);
    ASSERT_NE(Arrows(), nullptr) << "five tabs do not fit: the control shows its arrows";
  }
  void TearDown() override {
    form->Free();
    skin.reset();
    AdapterLifetime::TearDown();
  }
  TacTabControlWnd* PagesAdapter() const { return dynamic_cast<TacTabControlWnd*>(AdapterOfWindow(pages->Handle())); }
  HWND Arrows() const { return FindWindowExW(pages->Handle(), nullptr, UPDOWN_CLASSW, nullptr); }
  // The button's window gets the probe as the adapter of a control-adapter item.
  void ProbeTheButton(std::function<void()> action) {
    TacCtrlAdapter& adapter = *provider->ControlAdapter();
    for (int i = adapter.Count() - 1; i >= 0; --i)
      if (adapter.ItemAt(i)->Ctrl == button) adapter.DeleteItemAt(i);
    auto item = std::make_unique<TacAdapterItem>();
    item->Ctrl = button;
    item->SkinData->OwnerControl = button;
    item->SkinData->SetSkinManager(skin->manager.get());
    item->WndAdapter = AttachAdapter<ProbeAdapter<TacMainWnd>>(button->Handle(), item->SkinData.get(),
                                                               skin->manager.get(), "BUTTON", true, std::move(action));
    adapter.Items.push_back(std::move(item));
    ASSERT_NE(AdapterOfWindow(button->Handle()), nullptr);
  }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TButton* button = nullptr;
  TPageControl* pages = nullptr;
  TsSkinProvider* provider = nullptr;
};

// The user holds the mouse on an arrow: the tabs scroll and the page control repaints, and
// the arrow stays pressed (the adapter that knows the button is down is the one that paints).
TEST_F(FormLifetime, TabArrowsStayPressedAndKeepTheirAdapterWhileTheTabsRepaint) {
  TacSpinWnd* arrows = PagesAdapter()->SpinAdapter.get();
  ASSERT_NE(arrows, nullptr);
  ASSERT_EQ(AdapterOfWindow(Arrows()), arrows);
  arrows->ReadWindowPlacement();
  RECT left, right;
  arrows->ButtonRects(left, right);
  const RECT box = arrows->WindowRect;
  const POINT press{box.left + (right.left + right.right) / 2, box.top + (right.top + right.bottom) / 2};
  const POINT face{box.left + right.left + ctl::RimWidth, box.top + right.top + ctl::RimWidth};
  RECT first{};
  SendMessageW(pages->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));

  dragMouse(press, press, 1, true);
  pumpFor(150);
  RECT scrolled{};
  SendMessageW(pages->Handle(), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&scrolled));
  const bool keptAdapter = PagesAdapter()->SpinAdapter.get() == arrows && AdapterOfWindow(Arrows()) == arrows;
  const bool heldDown = keptAdapter && arrows->MouseDown;
  const COLORREF shown = captureScreen({face.x, face.y, face.x + 1, face.y + 1}).at(0, 0);
  releaseMouse(press);
  pumpFor(50);

  EXPECT_LT(scrolled.left, first.left) << "the click scrolled the tabs";
  EXPECT_TRUE(keptAdapter) << "the arrows keep their adapter while the page control repaints";
  EXPECT_TRUE(heldDown);
  EXPECT_EQ(shown, static_cast<COLORREF>(dlg::ButtonFace[2])) << "the held arrow shows pressed";
}

// One of the arrows' own messages makes the page control repaint at once (as a program's
// handler of the scroll may): the control re-reads its arrows, and the adapter whose message
// runs is kept.
TEST_F(FormLifetime, APageControlRepaintedInsideItsArrowsMessageKeepsTheArrowsAdapter) {
  TacTabControlWnd* adapter = PagesAdapter();
  HWND arrowsWnd = Arrows();
  HWND pagesWnd = pages->Handle();
  // The probe takes the arrows' place, as the page control's own adapter holds it.
  adapter->SpinAdapter.reset();
  adapter->SpinAdapter = AttachAdapter<ProbeAdapter<TacSpinWnd>>(
      arrowsWnd, nullptr, skin->manager.get(), "UPDOWNBTN", true,
      [pagesWnd] { RedrawWindow(pagesWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW); });
  TacSpinWnd* placed = adapter->SpinAdapter.get();
  ASSERT_EQ(AdapterOfWindow(arrowsWnd), placed);

  SendMessageW(arrowsWnd, kProbeMessage, 0, 0);
  EXPECT_FALSE(probe.FreedWhileRunning) << "freed while its own message ran";
  EXPECT_EQ(probe.AdapterInside, arrowsWnd);
  EXPECT_EQ(adapter->SpinAdapter.get(), placed) << "kept: its window is the same";
  EXPECT_EQ(probe.Freed, 0);
}

TEST_F(FormLifetime, TheSkinRemovedFromAnAdaptedControlsMessageFreesItsAdapterAfterwards) {
  ProbeTheButton([this] { skin->manager->SetActive(false); });
  SendMessageW(button->Handle(), kProbeMessage, 0, 0);
  ExpectOutlivedItsMessage();
  EXPECT_EQ(probe.AdapterInside, nullptr) << "the window was given back at once";
  EXPECT_EQ(provider->ControlAdapter(), nullptr);
  EXPECT_EQ(AdapterOfWindow(button->Handle()), nullptr);
}

// A control whose window is made anew from its own message: the walk that follows (a page
// shown, a child window made) drops the old window's adapter.
TEST_F(FormLifetime, AWindowDestroyedFromItsOwnMessageKeepsItsAdapterUntilTheMessageReturns) {
  ProbeTheButton([this] {
    button->RecreateWnd();
    provider->ControlAdapter()->AdaptControls(nullptr);
  });
  HWND before = button->Handle();
  SendMessageW(before, kProbeMessage, 0, 0);
  ExpectOutlivedItsMessage();
  EXPECT_NE(button->Handle(), before);
}

// ---- the children of a standard dialog

TEST_F(AdapterLifetime, TheSkinRemovedFromADialogChildsMessageFreesItsAdapterAfterwards) {
  DialogSkin skin(ControlSkinExtras());
  constexpr WORD kButton = 20;
  TemplateDialog dialog({{L"BUTTON", BS_PUSHBUTTON, 10, 10, 60, 16, kButton, L"Off"}}, 100, 50);
  pumpFor(100);
  TacProvider* provider = FindProviderOfWindow(dialog.Wnd());
  ASSERT_NE(provider, nullptr) << "the dialog is skinned";
  HWND button = dialog.Item(kButton);
  // The probe takes the button's place among the dialog's child adapters.
  std::erase_if(provider->ChildAdapters, [&](const std::unique_ptr<TacMainWnd>& a) { return a && a->Wnd == button; });
  ASSERT_EQ(AdapterOfWindow(button), nullptr);
  TsSkinManager* manager = skin.manager.get();
  provider->ChildAdapters.push_back(AttachAdapter<ProbeAdapter<TacMainWnd>>(
      button, nullptr, manager, "BUTTON", true, [manager] { manager->SetActive(false); }));

  SendMessageW(button, kProbeMessage, 0, 0);
  ExpectOutlivedItsMessage();
  EXPECT_EQ(probe.AdapterInside, nullptr) << "the window was given back at once";
  EXPECT_EQ(AdapterOfWindow(button), nullptr);
}

}  // namespace
}  // namespace efir::test
