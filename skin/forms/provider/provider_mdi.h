// A skinned form's MDI role: what its provider does as the application's MDI parent or as one
// of its MDI children. The parent keeps the companion that skins its client window (TsMDIForm,
// mdi_client.h), paints the MDIAREA section into its frame image and keeps which child shows
// its buttons on the parent's menu line and whether a new child is still to maximize itself;
// a child's activation, state and leaving change its parent's frame. Every form's provider
// owns one and is its host; for a form that is neither, the role only hands its menu bar's
// items to the skinned menus' painters as they are measured (MeasureMenuBarItem).
//
//   TacMDIRole mdi{host};
//   mdi.SetupForSkin();                       // with an active skin: a parent gets its companion
//   if (mdi.ChildMessage(message)) return;    // an MDI child's messages that change its parent
//   mdi.ForgetParent();                       // the provider goes: no longer the MDI parent
//
// A role reaches the parent's role through Parent() and asks the parent's provider only
// through that role's host, as a child's provider would. GUI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/core/messages.h"
#include "skin/forms/provider/mdi_client.h"

class TBitmap;
class TForm;
class TacBorderForm;
class TacCaptionButtons;
class TacMenuLine;
class TsSystemMenu;

// What the MDI role needs of its form's provider, beyond what the client's skinning needs.
class TacMDIRoleHost : public TacMDIHost {
 public:
  // The form or the provider is being freed (or there is no form).
  virtual bool FormDestroying() const = 0;
  // The form's window is there and visible.
  virtual bool FormShowing() const = 0;
  // The form's previous window procedure.
  virtual void Prev(TMessage& message) = 0;
  // The form's set-up for the skin (its system menu among it).
  virtual void SetupForSkin() = 0;
  virtual void UpdateSysMenuStyle(bool skinActive) = 0;
  // The form's redraw held and let go, with the skin state's update.
  virtual void LockRedraw() = 0;
  virtual void UnlockRedraw() = 0;
  // The client's background from the frame image into dc.
  virtual void EraseBackground(HDC dc) = 0;
  // The caption's kept picture is dropped: the next build draws the caption anew.
  virtual void DropCaptionImage() = 0;
  // The frame image and the caption's picture are built again at the next paint.
  virtual void CaptionOutOfDate() = 0;
  // Marks the image out of date and sends WM_NCPAINT; the message's answer.
  virtual LRESULT RefreshNonClient() = 0;
  // Paints the frame now, without waiting for WM_NCPAINT.
  virtual void RepaintNonClient() = 0;
  // The sibling parts the role works with.
  virtual TacBorderForm* BorderWindow() const = 0;
  virtual TacMenuLine& FormMenuLine() = 0;
  virtual TacCaptionButtons& FormCaptionButtons() = 0;

 protected:
  ~TacMDIRoleHost() = default;
};

class TacMDIRole {
 public:
  explicit TacMDIRole(TacMDIRoleHost& host) : host_(host) {}
  TacMDIRole(const TacMDIRole&) = delete;
  TacMDIRole& operator=(const TacMDIRole&) = delete;

  // The role of the application's MDI parent form (nullptr without one). Kept by that role
  // (nullptr and false without one): the role of the child whose buttons the parent's menu
  // line shows, and whether a child made beside a maximized one is still to maximize itself at
  // its first erase or paint (restoring waits till then).
  static TacMDIRole* Parent();
  static TacMDIRole* ActiveChild();
  static bool MaximizePending();
  // The provider this is the role of, as the other forms' roles ask it.
  TacMDIRoleHost& Host() const { return host_; }

  // The companion that skins an MDI parent's client window; nullptr for any other form and
  // while no skin is active.
  TsMDIForm* Companion() const { return companion_.get(); }
  // Made for an MDI parent (`create`) or freed.
  void UpdateCompanion(bool create);
  // With an active skin: an MDI parent gets its companion, an MDI child marks its parent's
  // frame out of date.
  void SetupForSkin();
  // This form stops being the application's MDI parent (and its active child).
  void ForgetParent();
  // The MDI client window of an MDI parent; nullptr for any other form.
  HWND ClientWnd() const;

  // Frame-image step: the MDIAREA section over the client part an MDI parent leaves free.
  void PaintArea(TBitmap& image);
  // The companion's host's answers: a child made beside a maximized one (`expected`) maximizes
  // itself at its first erase or paint.
  void ExpectMaximizedChild(bool expected) { maximizePending_ = expected; }
  // An MDI parent's menu loop runs over a maximized child's buttons, or a maximized child is
  // being closed: the window region is left as it is till then.
  bool RegionHeld() const { return regionHeld_; }
  // The active child's system menu (nullptr without one), for the buttons on the menu line.
  TsSystemMenu* ActiveChildMenu() const;
  // This parent's menu line starts with its maximized child's icon.
  bool ChildIconOnMenuLine() const;
  // The MDI client's new children get their providers: true when `parent` is this form's
  // client window (the children are walked), false for any other window.
  bool AdaptClientChildren(HWND parent);

  // The messages of an MDI form that its parent or children follow.
  // An MDI child's messages that change its parent's frame (activation, leaving); true when
  // the message is done.
  bool ChildMessage(TMessage& message);
  // WM_ERASEBKGND of an MDI form ahead of the form's own handling: a parent behind a maximized
  // child erases its client itself; a child whose picture is not reused keeps only the title
  // part of it. True when the message is answered.
  bool EraseMessage(TMessage& message);
  // WM_ENTERMENULOOP and WM_EXITMENULOOP.
  void MenuLoopMessage(TMessage& message);
  // An MDI child's system commands: the parent's frame follows the child's state.
  void ChildSysCommand(TMessage& message);
  // WM_MEASUREITEM: a main-menu item measured by the system gets the skinned menus' painters.
  void MeasureMenuBarItem(const TMessage& message);
  // An MDI child's activation shows in its parent's frame (the buttons of the menu line).
  void RefreshParentOnActivation();
  // WM_ACTIVATE of an MDI child: the other visible children repaint their frames.
  void RepaintOtherChildren();
  // A maximized child's buttons and icon live on the parent's menu line: shown or sized, the
  // child repaints it.
  void RefreshParentOfMaximizedChild();
  // A child's own main menu is merged into the parent's line, which is counted and drawn anew.
  void RefreshMergedMenuLine();
  // A maximized child's caption and buttons are drawn in its parent's frame: that parent's
  // provider when this form is such a child and its parent is not being freed, else nullptr.
  TacMDIRoleHost* ZoomedChildParent() const;
  // An MDI child that was maximized: its parent's caption is out of date; false (nothing done)
  // for any other form.
  bool MaximizedChildSized();
  // A child's maximize button is released: its buttons leave the parent's menu line for its
  // own caption, or come back.
  void ChildZoomChanging();
  // The MDI parent's skin state starts an update, which the child's system command that
  // follows (ChildSysCommand) finishes.
  static void ParentUpdateStarts();

  // At the first erase or paint of a child made beside a maximized one: it shows its buttons
  // on the parent's menu line and is maximized as well.
  void EndMaximizePending();
  // An MDI child behind its parent's maximized active child: it paints neither frame nor client.
  bool CoveredByMaximizedChild() const;
  // The active child of this MDI parent when it is maximized; nullptr otherwise.
  TForm* MaximizedChild() const;
  // This MDI parent is the program's active window with a child in front: the form the user
  // works in is that child, and the parent's frame is drawn active with it.
  bool ActiveChildIsActiveForm() const;
  // An MDI child has gone: the parent's frame, menu line and (with no child left active) its
  // client are drawn again.
  static void RefreshParentAfterChild();

 private:
  // The MDI parent builds its frame again and redraws it with its client window (now, when
  // `repaint`).
  static void RefreshParentFrame(bool repaint);
  // The MDI parent's frame and menu line are out of date: built again at the next paint.
  static void InvalidateParentFrame();
  static void SetActiveChild(TacMDIRole* child);
  static void SetMaximizePending(bool pending);
  // The child's picture cut to its title part and marked out of date, while the child lies
  // wholly inside its parent's client area.
  void CutChildImageToTitle();
  // A child is being closed: the window region stays as it is till the refresh after sets it.
  void HoldRegionWhileChildCloses(bool held) { regionHeld_ = held; }

  TacMDIRoleHost& host_;
  std::unique_ptr<TsMDIForm> companion_;
  // As the MDI parent: see ActiveChild and MaximizePending.
  TacMDIRole* activeChild_ = nullptr;
  bool maximizePending_ = false;
  bool regionHeld_ = false;
};
