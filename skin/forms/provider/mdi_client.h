// The skinning of an MDI parent's client window. The form's provider keeps a TsMDIForm while
// the form is an MDI parent; it puts a TacMDIWnd on the client window, which shows the part
// of the form's frame image under it (the MDIAREA section), a two-pixel border from the same
// image and skinned scroll bars.
//
//   TsMDIForm companion(host);      // the MDI parent's provider makes it (UpdateMDIForm)
//   companion.ConnectToClient();    // the client hooked; again after a skin came: hooks once
//
// The adapter lives only while the skin is active: HookClient replaces it, UnhookClient
// frees it with its own skin data. Both speak to the form's provider through TacMDIHost.
// GUI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "skin/forms/adapters/base_wnd.h"
#include "skin/forms/provider/form_part_host.h"

class TForm;
class TsCommonData;
class TsSkinManager;
class TsMDIForm;

// What the client's skinning needs of the MDI parent's provider.
class TacMDIHost : public TacFormPartHost {
 public:
  // Where the window's top-left corner lies in the frame image (a border window's shadow and
  // extended frame lie round it).
  virtual POINT MDIClientShift() const = 0;
  // The form runs its animated show: the client paints nothing meanwhile.
  virtual bool AnimatingShow() const = 0;
  virtual TColor FormBackgroundColor() const = 0;
  virtual void BuildFormFrameImage() = 0;
  // The frame image and the menu line are built again at the next paint.
  virtual void FrameOutOfDate() = 0;
  // The system menu's items follow the form's state.
  virtual void UpdateSystemMenuItems() = 0;
  // Skins what `parent` holds and is not skinned yet (for the client: a new MDI child).
  virtual bool AdaptChildren(HWND parent) = 0;
  // A child is being made: beside a maximized active one (`expected`) it maximizes itself at
  // its first erase or paint.
  virtual void ExpectMaximizedChild(bool expected) = 0;

 protected:
  ~TacMDIHost() = default;
};

class TacMDIWnd : public TacBaseWnd {
 public:
  using TacBaseWnd::TacBaseWnd;
  ~TacMDIWnd() override;
  void AdapterWndProc(TMessage& message) override;

  // The client window's rectangle in the frame image's coordinates.
  RECT ClientRectInImage() const;
  // The frame image under the client window into dc (client coordinates); shifted past the
  // client edge unless printing.
  void PaintMDIArea(HDC dc, bool printing);
  // The two-pixel client edge from the frame image into the client's window DC.
  void PaintClientBorder(HDC dc);
  // The bars lie over the form's picture where the client window is.
  CacheSourceInfo BarBackground() const override;

  TForm* Form = nullptr;
  TsCommonData* FormSkinData = nullptr;
  TacMDIHost* Provider = nullptr;
  // The companion that put the adapter on the client.
  TsMDIForm* Owner = nullptr;

 private:
  bool FormSkinned() const;
  bool MaximizedChild() const;
  bool ImageShared() const;
  void Arranged(TMessage& message);
  bool ActiveChildMaximized(HWND besides) const;
  void ChildCreated(HWND child, bool besideMaximized);
  void AfterBaseProc(TMessage& message);
};

class TsMDIForm {
 public:
  // Makes the form's window, and with it the client window.
  explicit TsMDIForm(TacMDIHost* provider);
  ~TsMDIForm();
  TsMDIForm(const TsMDIForm&) = delete;
  TsMDIForm& operator=(const TsMDIForm&) = delete;

  // HookClient unless an adapter is there already.
  void ConnectToClient();
  // A new adapter on the client while the provider's skin is active; none otherwise.
  void HookClient();
  void UnhookClient();
  // The form builds and repaints its frame again.
  void RefreshFrame();

  TForm* Form = nullptr;
  std::unique_ptr<TacMDIWnd> ClientAdapter;
  TacMDIHost* SkinProvider = nullptr;
};

// The MDI parent's menu changed: its frame, title and menu line are built again at the next
// paint.
void MDIParentMenuChanged();
// The maximized active child of the application's MDI parent shows an icon at the start of
// the parent's menu line (it has a system menu): its own, else the program's or the stock one.
bool MDIChildIconOnMenuLine();
