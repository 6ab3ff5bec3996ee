// The extended-border window: when the skin has extended borders, a skinned form shows a frame
// wider than its window with a soft shadow around it. That frame lives in this second window,
// a hidden, never-activated layered tool window laid directly behind its owner and painted
// with per-pixel alpha from the owner's 32-bit frame image (whose size it takes: the owner's
// window plus the extended frame and the shadow margins).
//
//   BorderForm = std::make_unique<TacBorderForm>(std::move(ownerServices));  // best before the owner shows
//   BorderForm->OwnerMoving(pos);              // at the owner's WM_WINDOWPOSCHANGING
//   BorderForm->UpdateBorderForm(true, 255);   // after every frame, position or activation change
//   ...
//   BorderForm.reset();                        // stops the owner's button fades, frees the window
//
// It answers hit tests for the title buttons and sizing borders it covers (non-client clicks
// go on to the owner with wParam -1, so the owner hit-tests through it), sets the sizing
// cursors, and lets clicks on the shadow through to whatever lies below. A maximized owner
// has no shadow: the region keeps only the frame inside the margins. It is made layered and
// with an empty region (nothing shown, no click) till its first picture: made before its owner
// shows and following the owner's moves, it lies under the owner on the display too. GUI thread
// only.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "skin/engine/manager/alpha_blend.h"

class TBitmap;
class TsCommonData;
class TsSkinManager;

// What the border window asks of its owner: a form's provider or a standard dialog.
class TacBorderOwner {
 public:
  virtual ~TacBorderOwner() = default;

  virtual HWND OwnerWnd() const = 0;
  // The owner's skin data: its manager, and its frame image (CacheBitmap) is what is shown.
  virtual TsCommonData* OwnerSkinData() const = 0;
  // Why the border window may not follow now.
  enum class UpdateState { Go, Wait, Hide };
  virtual UpdateState OwnerUpdateState() const = 0;
  virtual void SetOwnerHotButton(int hitCode) = 0;
  virtual int OwnerCaptionHeight(bool useExt) const = 0;
  virtual int OwnerMenuHeight() const = 0;
  // The caption icon in border-window coordinates.
  virtual RECT OwnerIconRect() const = 0;
  // The hit code of the title button under a border-window point, 0 when none.
  virtual int OwnerButtonAt(POINT p) const = 0;
  virtual void RebuildOwnerImage() = 0;
  virtual void StopOwnerGlows() = 0;
  // A double click on the caption band (maximize or restore when the owner allows it).
  virtual void OwnerCaptionDoubleClick() = 0;
  // The owner's own answer asked first; false when it has none.
  virtual bool OwnerExtHitTest(POINT /*screen*/, LRESULT& /*code*/) { return false; }
  // The owner's constant opacity when it has one; the client part is then cut from the region.
  virtual bool OwnerAlphaBlend(BYTE& /*value*/) const { return false; }
  virtual RECT OwnerClientInImage() const { return {}; }
  // A modal owner keeps the region whole while a click passes through.
  virtual bool OwnerModal() const { return false; }
  // The size grip under a border-window point.
  virtual bool OwnerGripAt(POINT /*p*/) const { return false; }
  // A maximized owner with a short title lies right below the top margin and the extended
  // frame's top: that offset (`ExtTopMargin`, which may be negative), or none when the
  // caption measures place it.
  virtual std::optional<int> OwnerShortTitleTop() const { return std::nullopt; }
  // A double click ends the owner's own frame drag at that screen point.
  virtual void OwnerEndDrag(POINT /*screen*/) {}
};

class TacBorderForm {
 public:
  explicit TacBorderForm(std::unique_ptr<TacBorderOwner> owner);
  ~TacBorderForm();
  TacBorderForm(const TacBorderForm&) = delete;
  TacBorderForm& operator=(const TacBorderForm&) = delete;

  HWND Window() const { return wnd_; }
  TacBorderOwner& Owner() const { return *owner_; }

  // Places, sizes and (when its size changed or `repaint`) pushes the picture with `alpha`.
  // Other windows' handling of the moves may free the owner and this with it: a caller that
  // goes on afterwards checks its owner's window still lives.
  void UpdateBorderForm(bool repaint, int alpha);
  // The owner is about to take a new place in the z-order, or to show (its WM_WINDOWPOSCHANGING,
  // after its own handling): this window goes there first, shown with it, so that the owner's
  // move lays the owner over it. Such a display raises a window only when it goes first, and
  // shows a window made or shown again where it lies: following the owner so, this window stays
  // right under it without moving any other window.
  void OwnerMoving(const WINDOWPOS& pos);
  // The owner was activated (WM_ACTIVATE, not WA_INACTIVE). The system brings an activated
  // window to the front; this display does so later, unasked and without a message, so this
  // window would not follow: the owner is brought to the front here, with its messages.
  void OwnerActivated();
  // Hides the window where it lies in the z-order.
  void Hide();
  // Put by while its owner has no extended frame: shown still, with nothing in it (no pixel, no
  // click), following its owner's moves and hiding. Unparked, the next update gives it its picture
  // where it lies.
  void Park();
  void Unpark() { parked_ = false; }
  // Shows the window directly behind its owner. Made while its owner showed, it lies over every
  // window on the display: the owner (with the windows it owns) is laid over it again when no
  // other window lies over the owner where this shows, else it waits there for the owner's next
  // raise. The owner's own
  // handling may free the owner and this with it: false then, and nothing of this may be
  // touched after.
  bool ShowBehindOwner();
  // The non-client hit code of a screen point (HTTRANSPARENT for a disabled owner and where no
  // part of the frame answers), making the button under it hot.
  LRESULT HitTest(POINT screen);
  // The point of a message lies in the shadow margins (never for a maximized owner).
  bool InShadowZone(UINT msg, LPARAM lParam);
  // The window region, or nullptr for none (the caller owns it); it leaves out the see-through
  // pixels of the picture shown, the owner's frame image unless another is given.
  HRGN MakeRegion(const TBitmap* shown = nullptr) const;

  // Where the owner's window lies in the border window, and the shadow margins.
  int TopOffset() const;
  int LeftOffset() const;
  RECT ShadowMargins() const;

  bool MouseForwarding = false;
  bool Updating = false;
  // What the last push gave the system (the system may not show alpha: tests read these).
  int LastAlpha = -1;
  SIZE LastSize{};

 private:
  static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT BorderWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void ForwardToWindowBelow(UINT msg, WPARAM wParam, LPARAM lParam);
  void SendBelow(UINT msg, WPARAM wParam, LPARAM lParam);
  bool UpdateCursor();
  bool OwnerMaximized() const;
  TsSkinManager* Manager() const;
  bool Follow(bool repaint, int alpha, HWND owner, const RECT& r);
  bool PushImage(int alpha, HWND owner);
  // The region the owner's state asks for, or nullptr for none.
  HRGN FrameRegion() const;

  std::unique_ptr<TacBorderOwner> owner_;
  HWND wnd_ = nullptr;
  // Where the display shows this window: in its place, or over every window (made while its
  // owner showed, or gone into the owner's stay-on-top band by itself).
  enum class DisplayPlace { Right, OverAll };
  DisplayPlace place_ = DisplayPlace::Right;
  bool parked_ = false;
  // It shows nothing (made, parked, or shown with its owner before its picture was made anew):
  // the next update gives it its region and picture.
  bool showsNothing_ = true;
};
