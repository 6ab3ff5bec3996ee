// A form that owns another form (a settings box over the main window, modal or not, the owner
// plain or stay-on-top) gets its border windows while both show: the owned form stays its
// owner's, over it on the screen and in the z-order, keeps the keys and takes its clicks, and a
// modal box's owner stays disabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::owned_form_arrival {
namespace {

// One way the border windows can arrive while an owned box shows; `name` labels the case's
// failures through SCOPED_TRACE.
struct OwnedCase {
  const char* name;
  bool ownerOnTop;
  bool modal;     // the owner is disabled while the box shows
  int way;        // 0: the manager's extended borders switched on; 1: the skin set again
};

TEST(OwnedFormArrival, TheOwnedBoxStaysItsOwnersOverItWithTheKeys) {
  // Six of the combinations of modal or modeless box, plain or stay-on-top owner, and the two
  // ways; each builds its own skin, owner and box, and frees them before the next.
  const OwnedCase cases[] = {
      {"modal box, plain owner, extended borders on", false, true, 0},
      {"modal box, plain owner, skin set again", false, true, 1},
      {"modeless box, plain owner, extended borders on", false, false, 0},
      {"modal box, stay-on-top owner, extended borders on", true, true, 0},
      {"modal box, stay-on-top owner, skin set again", true, true, 1},
      {"modeless box, stay-on-top owner, skin set again", true, false, 1},
  };
  for (const OwnedCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideFrameSkin skin(c.way == 1, WideFrameSkin::Shows::AsTheManagerHasThem);
    auto* owner = efir::Construct<TForm>(nullptr);
    owner->SetBounds(150, 150, 500, 400);
    if (c.ownerOnTop) owner->SetFormStyle(fsStayOnTop);
    owner->Show();
    pumpFor(100);
    auto* box = efir::Construct<TForm>(nullptr);
    box->SetBounds(300, 260, 360, 260);
    box->HandleNeeded();
    // The box is made the owner's at the window level, by its owner handle, after its window
    // exists; the check after the borders arrive expects exactly this owner still.
    SetWindowLongPtrW(box->Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner->Handle()));
    auto* button = efir::Place(new TButton(box), box, 20, 20, 100, 30);
    button->SetText("Probe");
    HWND marker = NewClickMarker(box->Handle(), {150, 20, 300, 120});
    // Only a modal case disables the owner, as a modal loop would; the end of each case enables it
    // again before freeing.
    if (c.modal) EnableWindow(owner->Handle(), FALSE);
    box->Show();
    SetForegroundWindow(box->Handle());
    button->SetFocus();
    pumpFor(300);
    // The state before the borders is asserted first, so a later failure can only come from their
    // arrival.
    HWND o = owner->Handle(), b = box->Handle();
    ASSERT_EQ(GetWindow(b, GW_OWNER), o);
    ASSERT_EQ(GetForegroundWindow(), b);
    ASSERT_EQ(GetFocus(), button->Handle());
    // The box's stay-on-top bit is recorded rather than fixed, since the owner's band differs by
    // case; afterwards it must merely be unchanged.
    const bool boxTopBefore = (GetWindowLongPtrW(b, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;

    // Way 0 turns the manager's extended borders on; way 1 turns the skin off and on again, with a
    // pump between so the off takes effect.
    if (c.way == 0) {
      skin.manager->SetExtendedBorders(true);
    } else {
      skin.manager->SetActive(false);
      pumpFor(100);
      skin.manager->SetActive(true);
    }
    pumpFor(300);

    TsSkinProvider* ownerProvider = ProviderOfForm(owner);
    TsSkinProvider* boxProvider = ProviderOfForm(box);
    ASSERT_NE(ownerProvider->BorderWindow(), nullptr);
    ASSERT_NE(boxProvider->BorderWindow(), nullptr);
    HWND ob = ownerProvider->BorderWindow()->Window(), bb = boxProvider->BorderWindow()->Window();
    std::string order;
    // Walks visible top-level windows from top to bottom and notes only these four, so "box
    // box-border owner owner-border" means the box is above its owner and each form is above its
    // own border window.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
      if (!IsWindowVisible(w)) continue;
      if (w == o) order += "owner ";
      if (w == ob) order += "owner-border ";
      if (w == b) order += "box ";
      if (w == bb) order += "box-border ";
    }
    EXPECT_EQ(order, "box box-border owner owner-border ");
    EXPECT_EQ(GetWindow(b, GW_OWNER), o) << "the box is its owner's again";
    EXPECT_EQ((GetWindowLongPtrW(b, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, boxTopBefore) << "the box's band";
    EXPECT_EQ(IsWindowEnabled(o) != 0, !c.modal);
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetFocus(), button->Handle());
    const RECT m = screenRectOf(marker);
    const POINT middle{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
    // The marker's centre must hit the marker itself, not a border window laid over the box.
    EXPECT_EQ(WindowFromPoint(middle), marker);
    EXPECT_EQ(pixelsNotOf(kMarkerColour, m), 0) << "the box's client shows";
    // Reset so the count measures only the click below.
    markerClicks = 0;
    clickMouse(middle);
    pumpFor(100);
    EXPECT_EQ(markerClicks, 1) << "a click in the box lands on its control";
    EnableWindow(o, TRUE);
    box->Free();
    owner->Free();
    pumpFor(50);
  }
}

}  // namespace
}  // namespace efir::test::owned_form_arrival
