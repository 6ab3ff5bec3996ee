// A skinned form's mouse and system commands: the hit test over the skin's title buttons,
// their presses and releases, double clicks on the caption and the icon, the skinned window
// menu, the border drag of rmBorder forms (moved and sized by the provider's own drag frame,
// drawn inverted on the desktop, instead of the system's live drag), the maximized bounds and
// the system commands with what they change in the frame. The form's provider owns one and is
// its host; its window procedure offers every message of the skinned form to MouseMessage.
//
//   TacFormMouse mouse{host};
//   if (mouse.MouseMessage(message)) return;   // mouse, window menu and system commands
//   mouse.MinMaxInfo(message);                 // WM_GETMINMAXINFO: the skin's maximized bounds
//
// Below it, the rules behind those commands that depend on nothing but numbers: the rectangle
// of the border drag and where a maximized form lies on its monitor; they are tested without
// windows. GUI thread only.
//
//   RECT frame = BorderDragRect(HTLEFT, formBounds, current, {dx, dy}, {minW, minH});
//   MaximizedPlacement max = MaximizedBounds(measures);   // into MINMAXINFO
#pragma once

#include <windows.h>

#include "framework/core/messages.h"
#include "skin/forms/provider/form_part_host.h"

class TForm;
class TacBorderForm;
class TacCaptionButtons;
class TacFormFrame;
class TsCommonData;
class TacMDIRole;
class TacMenuLine;
class TsSystemMenu;
class TsTitleButton;

// How a press on the frame moves and sizes the form: the system's live drag, or the provider's
// own drag frame.
enum TsResizeMode { rmStandard, rmBorder };

// What the form's mouse and system commands need of its provider.
class TacFormMouseHost : public TacFormPartHost {
 public:
  // The form's previous window procedure.
  virtual void Prev(TMessage& message) = 0;
  // The form or the provider is being freed (or there is no form).
  virtual bool FormDestroying() const = 0;
  // The skin draws the frame (else the system's frame and commands work unchanged).
  virtual bool PaintsNonClient() const = 0;
  // The published choices, read where they act: the drag mode at the next press on the frame,
  // the skin's items in the window menu at its next drop.
  virtual TsResizeMode ResizeMode() const = 0;
  virtual bool MakeSkinMenu() const = 0;
  // The icon's place on the caption.
  virtual RECT ShownTitleIconRect() const = 0;
  // The sibling parts the commands work with.
  virtual TacBorderForm* BorderWindow() const = 0;
  virtual TacCaptionButtons& FormCaptionButtons() = 0;
  virtual TacMenuLine& FormMenuLine() = 0;
  virtual TacMDIRole& FormMDIRole() = 0;
  // The window's shape the program gave it back, where the skin's cut still holds.
  virtual void GiveRegionBack() = 0;

 protected:
  ~TacFormMouseHost() = default;
};

class TacFormMouse {
 public:
  explicit TacFormMouse(TacFormMouseHost& host) : host_(host) {}
  TacFormMouse(const TacFormMouse&) = delete;
  TacFormMouse& operator=(const TacFormMouse&) = delete;

  // The frame's mouse messages, the window-menu request and WM_SYSCOMMAND; true when the
  // message was one of them (it is done).
  bool MouseMessage(TMessage& message);
  // WM_GETMINMAXINFO: a top-level skinned frame is maximized to the skin's bounds.
  void MinMaxInfo(TMessage& message);
  // WM_INITMENUPOPUP: the window menu of a form that cannot be sized shows Size greyed; any
  // other popup is measured afresh by the skinned menus.
  void InitMenuPopup(TMessage& message);
  // The rmBorder drag ends at the screen point (x, y): the form takes the drag frame's place.
  void EndBorderDrag(int x, int y);

 private:
  friend struct TsSkinProviderTestAccess;

  void NCHitTestMessage(TMessage& message);
  void NCLButtonDownMessage(TMessage& message);
  void ButtonUpMessage(TMessage& message);
  // The release over each kind of button, and over a minimized MDI child's title.
  void CloseButtonUp(bool pressed);
  void MaxButtonUp(TMessage& message, TsSystemMenu* menu, bool pressed);
  void MinButtonUp(TMessage& message, bool pressed);
  void HelpButtonUp(TsSystemMenu* menu, bool pressed);
  void UserButtonUp(TsTitleButton& user, const TMessage& message, bool pressed);
  void IconicButtonUp(TMessage& message);
  void MdiChildButtonUp(int code, bool pressed);
  void NCLButtonDblClkMessage(TMessage& message);
  void NCRButtonUpMessage(TMessage& message);
  void MouseMoveMessage(TMessage& message);
  void SysCommandMessage(TMessage& message);
  // The skinned window menu at (x, y) on the screen; under the system's popups, the window's
  // own menu with its items enabled as the skinned one would show them.
  void DropSystemMenu(int x, int y);
  void DropSystemMenuUnderIcon();
  void PopupWindowMenu(TsSystemMenu& menu, int x, int y);
  // The rmBorder drag frame, drawn inverted on the desktop.
  void StartBorderDrag(int x, int y);
  void DrawDragFrame(int x, int y);

  TForm* Form() const { return host_.HostForm(); }
  TsCommonData& SkinData() const { return *host_.FormSkinData(); }
  const TacFormFrame& Frame() const { return host_.FormFrame(); }
  TacCaptionButtons& Buttons() const { return host_.FormCaptionButtons(); }

  TacFormMouseHost& host_;
};

// The drag frame after the mouse moved by `delta` since the drag began: the edges of the
// dragged border (`kind`, HTLEFT..HTBOTTOMRIGHT) follow the mouse from where the form lay
// (`form`), the others stay as in `current`, and the frame never gets smaller than `minSize`
// (0: no limit).
RECT BorderDragRect(int kind, const RECT& form, const RECT& current, POINT delta, SIZE minSize);

// What the maximized bounds of a skinned frame depend on.
struct MaximizeMeasures {
  RECT WorkArea{};
  int FrameWidth = 0;         // the window's own side frame
  bool FullCaption = false;   // both bits of WS_CAPTION
  int CaptionExt = 0;         // the caption band, extended measure
  int CaptionPlain = 0;       // the caption band, plain measure
  int TitleHeight = 0, MaxHeight = 0, CenterOffset = 0;  // the skin's caption heights
};

struct MaximizedPlacement {
  int PositionY = 0;  // the horizontal position stays the system's
  SIZE Size{};
};

// The frame's side and bottom bands lie outside the work area; the top band and a skin's
// taller normal title lie above it so that the maximized caption is the skin's MAXHEIGHT.
MaximizedPlacement MaximizedBounds(const MaximizeMeasures& m);
