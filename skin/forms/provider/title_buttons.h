// The caption buttons of a skinned bordered form: which hit code a point of the frame is,
// which one button is hot or pressed, and the repaint of one button on its own. The rules of
// the hit test depend on nothing but numbers, so they live in one function tested without
// windows; the form's caption buttons (TacCaptionButtons) gather the numbers, keep the state,
// read the form's frame (TacFormFrame) and ask their host, the provider, for the rest of the
// measures and the button's picture.
//
//   TitleHitInput in = ...;                      // frame point, window size, buttons, menus
//   TitleHit hit = TitleHitTest(in);            // hit.Code; hit.Hot: the new hot button
//
//   TacCaptionButtons buttons{host};             // one per form; the provider owns it
//   LRESULT code = buttons.HitTest(message);     // and the button under the point is hot
//   buttons.PressButton(code);
//
// Hit codes are the system's (HTCAPTION, HTSYSMENU, HTMENU, HTMINBUTTON, HTMAXBUTTON, the
// borders HTLEFT..HTBOTTOMRIGHT, HTCLOSE, HTHELP) plus 1000 + i for user title button i and
// 101..103 for a maximized MDI child's close, restore and minimize buttons on the menu line.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/core/messages.h"
#include "skin/forms/dialogs/title_button_data.h"
#include "skin/forms/provider/title_objects.h"
#include "skin/forms/provider/form_part_host.h"

class TBitmap;
class TForm;
class TacFormFrame;
class TacMenuLine;
class TsCommonData;
class TsSkinManager;
class TsSystemMenu;
struct TitleGlowSource;

// Hit code of user title button i.
constexpr int kUserButtonBase = 1000;
// Hit codes of a maximized MDI child's buttons on its parent's menu line.
constexpr int kMdiCloseHit = 101, kMdiRestoreHit = 102, kMdiMinHit = 103;
inline bool IsMdiChildButtonCode(int code) { return code >= kMdiCloseHit && code <= kMdiMinHit; }
inline bool IsUserButtonCode(int code, int count) { return code >= kUserButtonBase && code < kUserButtonBase + count; }

// What the hit test needs of one user title button.
struct UserButtonHit {
  RECT Rect{};
  bool Visible = true;
  bool Enabled = true;
};

// Everything the hit test reads, in frame coordinates.
struct TitleHitInput {
  POINT P{};
  int Width = 0, Height = 0;     // the window
  bool HasBorderForm = false;    // an extended-border window hit-tests the buttons itself
  bool SystemMenu = false;       // the form has a skinned system menu
  bool VisibleClose = false, VisibleMax = false, VisibleMin = false;
  bool EnabledMax = false, EnabledMin = false, EnabledRestore = false;
  bool HelpIcon = false;         // biHelp among the border icons
  bool Minimized = false, Maximized = false;
  bool ThickFrame = false;       // WS_THICKFRAME
  RECT Close{}, Max{}, Min{}, Help{};
  std::vector<UserButtonHit> User;
  int BorderWidth = 0;           // the side and bottom frame (extended measure)
  int TopBorder = 0;             // the top frame, plain measure
  int TopBorderExt = 0;          // the top frame, extended measure
  int Caption = 0;               // the caption band, plain measure
  int MenuHeight = 0;            // the menu line
  RECT TitleIcon{};
  bool InGrip = false;           // the point lies on the shown size grip
  // A maximized MDI child's buttons on the menu line, and the shift of the point into their
  // coordinates (the extended borders' shadow and extra margins).
  bool MDIChildButtons = false;
  POINT MDIShift{};
  RECT MDIClose{}, MDIRestore{}, MDIMin{};
};

struct TitleHit {
  int Code = HTCLIENT;
  std::optional<int> Hot;  // the button that becomes hot (0 none, -1 none on a border)
};

TitleHit TitleHitTest(const TitleHitInput& in);

// The answer of the title button under the point (HTCAPTION for one that cannot act now, a
// user button's 1000 + i when it is enabled); 0 when no button answers.
int TitleButtonCodeAt(const TitleHitInput& in);

// The button counted from the right (1 close, then maximize, minimize, help as present,
// then the user buttons) whose rectangle holds the point; 0 when none.
int TitleButtonNumberAt(const TitleHitInput& in);

// What the caption buttons need of the form that shows them.
class TacTitleButtonHost : public TacFormPartHost {
 public:
  // The skin draws the form's frame (the buttons take no hot state otherwise).
  virtual bool PaintsNonClient() const = 0;
  // The buttons are drawn active.
  virtual bool IsFormActive() const = 0;
  virtual TsTitleButtons& UserTitleButtons() = 0;
  // Where the caption's icon is (frame coordinates), empty when the caption shows none.
  virtual RECT ShownTitleIconRect() const = 0;
  // The size grip: shown, the point in the square between the scroll bars.
  virtual bool GripVisible() const = 0;
  virtual bool InScrollCorner(POINT p) const = 0;
  virtual TitleGlowSource GlowSource() = 0;
  // One button drawn, with the picture `imageIndex`, into the frame image and onto the window.
  virtual void DrawTitleButton(int hitCode, const TitleButtonData& button, int imageIndex) = 0;
  // The system menu of the MDI child whose buttons this MDI parent's menu line shows.
  virtual TsSystemMenu* MDIChildMenu() const = 0;
  // The MDI parent knows the child whose buttons its menu line shows.
  virtual bool HasActiveMDIChild() const = 0;
  // The form's menu line, which holds an MDI parent's child buttons.
  virtual TacMenuLine& FormMenuLine() = 0;

 protected:
  ~TacTitleButtonHost() = default;
};

// The caption buttons of one form: the system's, a maximized MDI child's on the menu line and
// the user's (kept by the host), which of them is hot or pressed, their hints and fades. The
// frame gives them its measures; the MDI child's buttons lie on the menu line.
class TacCaptionButtons {
 public:
  explicit TacCaptionButtons(TacTitleButtonHost& host);
  ~TacCaptionButtons();
  TacCaptionButtons(const TacCaptionButtons&) = delete;
  TacCaptionButtons& operator=(const TacCaptionButtons&) = delete;

  // The records of the system buttons: their place (laid out by the title bar, which draws
  // them), picture and state.
  TitleButtonData ButtonMin, ButtonMax, ButtonClose, ButtonHelp;
  // A maximized MDI child's buttons on this MDI parent's menu line (hit codes 101, 102, 103).
  TitleButtonData ButtonMDIClose, ButtonMDIRestore, ButtonMDIMin;

  // The hit code of the hot button (0 none, -1 none on a border), and whether a title button
  // was pressed that its release may still act on (PressButton; a new hot button ends it).
  int HotButton() const { return hotButton_; }
  bool TitleButtonDown() const { return titleButtonDown_; }
  // The skinned system menu once made (FormSystemMenu makes it), else nullptr.
  TsSystemMenu* SystemMenu() const { return systemMenu_.get(); }

  // The skinned system menu, made from the form's window menu at first use.
  TsSystemMenu* FormSystemMenu();
  // The system menu, once made, follows the form's window menu and its WS_SYSMENU style.
  void UpdateSystemMenuItems();
  void FollowSysMenuStyle(bool removed);
  TitleButtonData* TitleButtonOfCode(int hitCode);
  // The user title button of a hit code, or nullptr.
  TsTitleButton* UserButtonOfCode(int hitCode);
  // The frame image's (0, 0) on the screen, and a screen point in frame-image coordinates.
  POINT FrameOrigin() const;
  POINT ScreenToFrame(POINT screen) const;
  TitleHitInput TitleHitInputAt(POINT screen);
  // The point (frame-image coordinates) lies on the shown size grip.
  bool InSizeGrip(POINT p) const;
  // The hit code of a mouse message's screen point; makes the button under it hot.
  LRESULT HitTest(const TMessage& message);
  void SetHotButton(int hitCode, bool repaint);
  // The button shows another picture (maximize and restore): drawn again in its normal state.
  void RepaintNormal(int hitCode) {
    hotButton_ = hitCode;
    SetHotButton(0, true);
  }
  void PressButton(int hitCode);
  // Repaints one button into the frame image and onto the window.
  void PaintTitleButton(int hitCode);
  void ReleaseTitleButtonGlow(TitleButtonData& button);
  void ShowTitleButtonHint(TsTitleButton& button);
  void HideTitleButtonHint(TsTitleButton& button);

  // ---- A maximized MDI child's buttons on this MDI parent's menu line (mdi_child_buttons.cpp).
  // The active child is maximized with a system menu, and this parent has a main menu.
  bool ShowMDIChildButtons() const;
  // One state of the close picture; 16 x 16 without it.
  int MDIButtonWidth() const;
  int MDIButtonHeight() const;
  void LoadMDIChildButtonImages();
  // Lays the three buttons out at the right end of the menu line and paints them into the
  // frame image (after the MENULINE band, which they lie on).
  void PaintMDIChildButtons(TBitmap& image);
  // One of them (101, 102, 103) again, into the frame image and onto the window.
  void RepaintMDIChildButton(int hitCode);

 private:
  void TrackTitleButtonLeave();
  int TitleButtonImage(int hitCode, const TitleButtonData& button) const;
  void RepaintTitleButton(int hitCode, const TitleButtonData& button);
  void StartTitleButtonGlow(int hitCode, TitleButtonData& button);
  void ShowTitleButtonGlow(int hitCode, TitleButtonData& button);

  bool ChildMayRestore() const;
  bool ChildMayMinimize() const;
  int MDIRestoreImage() const;

  const TacFormFrame& Frame() const { return host_.FormFrame(); }
  TacMenuLine& MenuLine() const { return host_.FormMenuLine(); }

  // The tests' way to a press whose release is still to come (tests/).
  friend struct TsSkinProviderTestAccess;

  TacTitleButtonHost& host_;
  int hotButton_ = 0;
  bool titleButtonDown_ = false;
  std::unique_ptr<TsSystemMenu> systemMenu_;
};
