// The form skin provider: the component that skins one framework form. From its creation it
// owns the form's WindowProc: every message and notice of the form passes through it first.
// It keeps the form's skin state (section "FORM"), paints the client background from one
// picture of the whole window (the frame image) with the form's graphic controls over it,
// answers the skin command so that the form's skinned controls take their background from
// that picture, snaps the form to the work area's edges, runs the animated show, and hands
// the form's plain framework controls to its control adapter.
//
//   auto* provider = new TsSkinProvider(form);   // owned by the form; the hook does this
//   provider->AfterConstruction();               // prepared for the skin when one is active
//   ...
//   provider->Free();                            // the form's WindowProc as it was before
//
// Whether a message takes the skinned path is decided anew for every message: a skin that is
// switched off or removed takes effect at once, and without an active skin every message
// reaches the previous procedure unchanged. A bordered form gets its frame, caption and title
// buttons drawn from the skin over the system's frame, and its window region cut to the skin's
// corners. The provider owns the parts that do that, each of which asks it through a host
// interface: the frame (TacFormFrame, form_frame.h), the title bar (TacTitleBar,
// title_bar.h), the caption buttons (TacCaptionButtons, title_buttons.h), the menu line
// (TacMenuLine, provider_menu_line.h), the form's own scroll bars (TacFormScrollBars,
// provider_scroll.h), its MDI role (TacMDIRole, provider_mdi.h: as an MDI parent, with the
// companion that skins its client, TsMDIForm, mdi_client.h, or as an MDI child) and its mouse
// and system commands (TacFormMouse, form_mouse.h). GUI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "framework/core/component.h"
#include "framework/controls/forms.h"
#include "framework/controls/menus.h"
#include "framework/core/messages.h"
#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/colour_utils.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/adapters/adapter_host.h"
#include "skin/forms/adapters/procedure_link.h"
#include "skin/forms/adapters/skin_written.h"
#include "skin/forms/dialogs/dialog_wnd.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/dialogs/title_button_glow.h"
#include "skin/forms/provider/form_frame.h"
#include "skin/forms/provider/form_mouse.h"
#include "skin/forms/provider/mdi_client.h"
#include "skin/forms/provider/provider_mdi.h"
#include "skin/forms/provider/provider_menu_line.h"
#include "skin/forms/provider/provider_scroll.h"
#include "skin/forms/provider/title_bar.h"
#include "skin/forms/provider/title_objects.h"
#include "skin/forms/provider/title_buttons.h"

class TsCommonData;
class TsSkinManager;
class TacCtrlAdapter;
class TBitmap;
class TsSystemMenu;
class TMenuItem;

enum TsGripMode { gmNone, gmRightBottom };

// Asked before a control of the form is adapted: may veto it or name another section.
using TAddItemEvent = std::function<void(TComponent* Item, bool& CanBeAdded, std::string& SkinSection)>;

class TsSkinProvider : public TComponent,
                       public TacAdapterHost,
                       public TacMenuLineOwner,
                       public TacTitleButtonHost,
                       public TacMDIRoleHost,
                       public TacFormFrameHost,
                       public TacTitleBarHost,
                       public TacFormScrollHost,
                       public TacFormMouseHost {
 public:
  // Works on the nearest form in the owner chain; a newer provider replaces an older one.
  explicit TsSkinProvider(TComponent* AOwner);
  ~TsSkinProvider() override;
  void AfterConstruction() override;
  void Loaded() override;

  // Published properties read where they act, so that a change holds from the next time on:
  // the skin's items in the window menu at its next drop, the drag mode at the next press on
  // the frame, the snapping at the next move.
  bool MakeSkinMenu() const override { return makeSkinMenu_; }
  void SetMakeSkinMenu(bool value) { makeSkinMenu_ = value; }
  TsResizeMode ResizeMode() const override { return resizeMode_; }
  void SetResizeMode(TsResizeMode value) { resizeMode_ = value; }
  bool ScreenSnap() const { return screenSnap_; }
  void SetScreenSnap(bool value) { screenSnap_ = value; }
  int SnapBuffer() const { return snapBuffer_; }
  void SetSnapBuffer(int value) { snapBuffer_ = value; }
  // The published events.
  TAddItemEvent OnSkinItem;
  // Asked first by the border window's hit test with Result 0; a non-zero Result is the answer.
  std::function<void(TMessage& message)> OnExtHitTest;
  // Published properties whose change shows at once: the frame is painted again (the extended
  // borders' switch also makes or frees the border window).
  bool AllowExtBorders() const { return allowExtBorders_; }
  void SetAllowExtBorders(bool value);
  TAlignment CaptionAlignment() const override { return captionAlignment_; }
  void SetCaptionAlignment(TAlignment value);
  const std::string& MenuLineSkin() const override { return menuLineSkin_; }
  void SetMenuLineSkin(const std::string& value);
  bool ShowAppIcon() const override { return showAppIcon_; }
  void SetShowAppIcon(bool value);
  const std::string& TitleSkin() const override { return titleSkin_; }
  void SetTitleSkin(const std::string& value);
  bool UseGlobalColor() const { return useGlobalColor_; }
  void SetUseGlobalColor(bool value);
  bool DrawNonClientArea() const { return drawNonClientArea_; }
  void SetDrawNonClientArea(bool value);
  TsGripMode GripMode() const { return gripMode_; }
  void SetGripMode(TsGripMode value);
  // The objects published for the caption (title_objects.h): the user title buttons (hit codes
  // 1000 + index), the icon drawn instead of the form's and the text added after the caption.
  TsTitleButtons& UserTitleButtons() override { return TitleBar.TitleButtons; }
  TsTitleIcon& TitleIcon() { return TitleBar.TitleIcon; }
  TacAddedTitle& AddedTitle() { return TitleBar.AddedTitle; }
  // The skin state (section "FORM"; its CacheBitmap is the frame image), published too.
  TsCommonData* FormSkinData() const override { return SkinData.get(); }

  // A skin change holds the form's redraw (LockForSkinChange ... UnlockAfterSkinChange,
  // form_animation.h): the unlock repaints it whole.
  bool SkinChangeRunning() const { return SkinChangeLocked; }

  // What the provider shows of its state: the form's control adapter (nullptr while its
  // controls are not adapted), whether the caption's picture is built anew at the next build,
  // and whether the caption is drawn active.
  TacCtrlAdapter* ControlAdapter() const { return CtrlAdapter.get(); }
  bool TitleOutOfDate() const { return RebuildTitle; }
  bool IsFormActive() const override { return FormActive; }

  // Gives the form its border window when wanted and the form can have one, else puts it by,
  // empty, for the next time. A window made now or put by after the form went to the front
  // moves other windows of ours at its arrival, whose handling may free the form and this with
  // it: false then, and nothing of this may be touched after.
  bool UpdateBorderFormPresence(bool wanted);
  // The extended-border window (nullptr while the form has none) and whether the window region
  // is left as it is for now.
  TacBorderForm* BorderWindow() const override { return BorderForm.get(); }
  bool RegionHeld() const override { return MDI.RegionHeld(); }

  // The parts that draw and work the form's frame, each of which asks the provider as its
  // host. The frame and the title bar are handed out to be read: what changes them is the
  // provider's own doing. The caption buttons (with the system menu) and the menu line are
  // handed out whole: the title bar sets the buttons' pictures and places, and the buttons
  // find their place on the menu line. The scroll bars' part is reached only for its adapter
  // (nullptr while the form's own bars are not skinned).
  const TacFormFrame& FormFrame() const override { return Frame; }
  const TacTitleBar& FormTitleBar() const { return TitleBar; }
  TacCaptionButtons& FormCaptionButtons() override { return CaptionButtons; }
  TacMenuLine& FormMenuLine() override { return MenuLine; }
  TacScrollWnd* ScrollBarsAdapter() const { return ScrollBars.ScrollWnd(); }

  // What kind of form it is.
  bool HasBorder() const { return Frame.HasBorder(); }

  // The manager that paints the form (nullptr when none).
  TsSkinManager* Manager() const override;
  // As the form's adapter host: the form, a walk of its controls again.
  TForm* HostForm() const override { return Form; }
  // The skin paints the form now.
  bool Skinned() const override;

  // The form's controls handed to a control adapter (with an active skin), and taken back:
  // each adapted control loses its skin and the adapter goes.
  void CreateControlAdapter();
  void RemoveAdapters();

  // The frame image, built again now when it is out of date.
  void BuildFormFrameImage() override;
  // Marks the image out of date and sends WM_NCPAINT; the message's answer.
  LRESULT RefreshNonClient() override;

  // The form's MDI role, handed out to be read: the application's MDI parent's and its active
  // child's roles (TacMDIRole::Parent, ActiveChild), an MDI parent's client companion.
  const TacMDIRole& MDIRole() const { return MDI; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The border window's view of the form (provider_border.cpp), one of the provider's parts.
  friend class TsProviderBorderOwner;
  // A skin change holds the form's redraw (form_animation.h): the unlock repaints it whole.
  friend void LockForSkinChange(TForm* form);
  friend void UnlockAfterSkinChange(TForm* form, bool repaint);
  // The tests' way to set up what a real run passes through only on its way (tests/).
  friend struct TsSkinProviderTestAccess;
  // The window skinning hook, which makes the providers and keeps their list (skin_hook.h).
  friend class TacProvider;

  // ---- What the hook asks: whoever keeps a list of providers is called as the provider goes,
  // so that the list forgets it; the form's activation as it stands (an MDI child skinned with
  // its parent heard its last activation change before it had its provider).
  void WhenGone(std::function<void()> forget) { Forget = std::move(forget); }
  void TakeActivation(bool active) { FormActive = active; }

  // ---- What the provider's own parts and files ask of it: the parts through their host
  // interfaces (form_part_host.h and each part's own), the rest as members.
  void BeginSkinChange() { SkinChangeLocked = true; }
  void EndSkinChange() { SkinChangeLocked = false; }
  // WM_SETREDRAW holds the form's redraw, or a skin change does.
  bool RedrawLocked() const { return RedrawLockCount > 0 || SkinChangeLocked; }
  // The form's redraw held and let go (the MDI parent's with a child's), with the skin state's
  // update.
  void LockRedraw() override;
  void UnlockRedraw() override;
  // The form is on its way in or out of sight: its border window waits.
  bool BeingShown() const { return FormBeingShown || ShowAnimating || AnimShowPending; }
  // Before and after the form's own handling: fades end on move, hide and destroy; the border
  // window follows moves, sizes, activation and state.
  void BorderMessageBefore(const TMessage& message);
  void BorderMessageAfter(const TMessage& message);
  // What the form's window does that the spare border window must know, skinned or not; it
  // is made with the form's window.
  void SpareBorderMessage(const TMessage& message);
  bool WantsBorderWindow() const;
  // The form's WM_WINDOWPOSCHANGING after its own handling: its border window, spare or not,
  // goes to the form's new place first.
  void BorderFollowsMove(const TMessage& message);
  // The window's region cut again from the skin's corners; the window is repainted.
  void CutWindowRegion();
  // As the form's adapter host: its OnSkinItem; the MDI client's new children get their
  // providers, for any other parent the form's controls are walked again.
  void AskSkinItem(TComponent* item, bool& canBeAdded, std::string& section) override;
  bool AdaptChildren(HWND parent) override;

  // Form colour, system-menu style, section indexes, title-button pictures, menus.
  void SetupForSkin() override;
  void UpdateSysMenuStyle(bool skinActive) override;
  void SkinMenus(bool active);
  void BroadcastToAdapters(const TMessage& message);

  // The frame image and the client painting (provider_paint.cpp).
  TColor FormBackgroundColor() const override;
  bool FaceFollowsActivation() const;
  void PaintClientBackground(HDC dc, bool notifyChildren);
  void EraseBackground(HDC dc) override;
  void PaintClient(TMessage& message);
  bool HiddenClient() const;
  void RunFormPaintHandler();
  // A maximized MDI child shown or sized repaints its parent's menu line (provider_mdi.h).
  void RefreshParentOfMaximizedChild() { MDI.RefreshParentOfMaximizedChild(); }
  void PrintForm(HDC dc);
  void PrintMDIClient(HDC dc);
  void PaintNonClient();
  // Paints the frame now, without waiting for WM_NCPAINT.
  void RepaintNonClient() override;

  // As the host of its parts: the state of the form and of its other parts.
  bool PaintsNonClient() const override { return drawNonClientArea_; }
  bool GripVisible() const override;
  // The animated show runs: the form paints nothing of its own meanwhile.
  bool AnimatingShow() const override { return ShowAnimating; }
  bool HostLoading() const override { return (ComponentState() & csLoading) != 0; }
  bool HostDestroying() const override { return (ComponentState() & csDestroying) != 0; }
  int MenuLineHeight() const override { return MenuLine.MenuHeight(); }
  int OwnHorzBarThickness() const override { return ScrollBars.OwnHorzBarThickness(); }
  RECT ShownTitleIconRect() const override { return TitleBar.ShownTitleIconRect(); }
  bool InScrollCorner(POINT p) const override { return ScrollBars.InScrollCorner(p, CaptionButtons.FrameOrigin()); }
  TitleGlowSource GlowSource() override { return TitleBar.GlowSource(); }
  void DrawTitleButton(int hitCode, const TitleButtonData& button, int imageIndex) override {
    TitleBar.DrawTitleButton(hitCode, button, imageIndex);
  }
  TsSystemMenu* MDIChildMenu() const override { return MDI.ActiveChildMenu(); }
  bool HasActiveMDIChild() const override { return TacMDIRole::ActiveChild() != nullptr; }
  bool ChildIconOnMenuLine() const override { return MDI.ChildIconOnMenuLine(); }
  void PaintMDIChildButtons(TBitmap& image) override { CaptionButtons.PaintMDIChildButtons(image); }
  // The item painters find a form's menu line through its provider (skin_provider.cpp).
  static void RegisterMenuLineHosts();

  // As the MDI role's host and its client companion's (skin_provider.cpp).
  POINT MDIClientShift() const override;
  void FrameOutOfDate() override;
  void CaptionOutOfDate() override;
  void DropCaptionImage() override { TitleBar.DropCaptionImage(); }
  void ExpectMaximizedChild(bool expected) override { MDI.ExpectMaximizedChild(expected); }
  void UpdateSystemMenuItems() override { CaptionButtons.UpdateSystemMenuItems(); }

  // As the mouse commands' host (form_mouse.h): the MDI role they act through. The border
  // window ends the border drag (provider_border.cpp).
  TacMDIRole& FormMDIRole() override { return MDI; }
  void GiveRegionBack() override { Frame.GiveRegionBack(true); }
  void EndBorderDrag(int x, int y) { Mouse.EndBorderDrag(x, y); }

  // The window procedure (provider_dispatch.cpp). Every message goes through the stages:
  // AnswerAnyState answers the skin commands a form answers skinned or not (true when it
  // answered); without a skin UnskinnedMessage takes the rest; with one, SkinnedCommand takes
  // the skin commands and SkinnedMessage the window messages.
  void FormWndProc(TMessage& message);
  bool AnswerAnyState(TMessage& message);
  void UnskinnedMessage(TMessage& message);
  void SkinnedCommand(TMessage& message);
  void SkinnedMessage(TMessage& message);
  void ApplyNewSkin();
  void RemoveSkin(TsSkinManager* manager);
  void AnswerBackgroundInfo(TMessage& message);
  void Refresh();
  // SKC_REFRESH's redraw of a visible form.
  void RedrawRefreshedForm();
  // The animated show (provider_show.cpp).
  void ShowingChanged(TMessage& message);
  // The window messages SkinnedMessage hands on, one handler each (provider_messages.cpp).
  void WindowPosChanging(TMessage& message);
  void SizeMessage(TMessage& message);
  void ShowWindowMessage(TMessage& message);
  void CreateMessage(TMessage& message);
  void SetRedrawMessage(TMessage& message);
  void SetIconMessage(TMessage& message);
  void PrintMessage(TMessage& message);
  void SysColorChangeMessage(TMessage& message);
  void NotifyMessage(TMessage& message);
  void SettingChangeMessage(TMessage& message);
  void MeasureItemMessage(TMessage& message);
  void ContextMenuMessage(TMessage& message);
  void ParentNotifyMessage(TMessage& message);
  void VisibleChangedMessage(TMessage& message);
  void EnabledChangedMessage(TMessage& message);
  void ColorChangedMessage(TMessage& message);
  void MenuChangedMessage(TMessage& message);
  void ShowingChangedMessage(TMessage& message);
  void ControlListChangeMessage(TMessage& message);
  void FloatMessage(TMessage& message);
  void ActivateMessage(TMessage& message);
  void NCActivateMessage(TMessage& message);
  void NCPaintMessage(TMessage& message);
  void SetTextMessage(TMessage& message);
  // The system's own handling, kept off the screen: under Wine it repaints the caption in the
  // system's look without a WM_NCPAINT; the skinned frame is painted again after it.
  void PrevWithoutCaptionPaint(TMessage& message);
  // The same with another window kept off the screen (a maximized MDI child's caption is
  // shown in its parent's).
  void PrevWithoutCaptionPaint(TMessage& message, HWND wnd);
  // The paint messages and the frame image's steps (provider_paint.cpp).
  void EraseMessage(TMessage& message);
  void PaintMessage(TMessage& message);
  void PaintFrameBands(int w, int h);
  // The frame beneath the caption is the same as when the title bar's caption image was kept.
  bool TitleCacheValid(int w, int h) const;
  // The message may change the frame beneath the caption: the kept caption image is no longer
  // good.
  static bool DropsTitleImage(const TMessage& message);
  // With an extended-border window the 32-bit image carries the shadow picture round the frame.
  void PaintExtendedBorders(const RECT& frameArea, int captionBottom);
  void PaintBorderlessBackground(int w, int h);
  void PaintOwnPicture();
  void RunFormPaint(HDC dc, POINT origin);
  // The position change may have moved the maximized caption (Frame.ZoomedShortTitle(),
  // provider_border.cpp).
  void FollowZoomedShortTitle();
  // The form's colour, the previous window procedure and the form's state (skin_provider.cpp).
  void ApplyFormColor();
  // The form painted in the skin's colour: the program's own is kept first, once, so that a
  // second skin does not pass its colour off as the program's. Given back when the skin goes,
  // the global colour is switched off or the provider is freed.
  void TakeSkinColour(TColor colour);
  void GiveOwnColourBack();
  void Prev(TMessage& message) override;
  bool FormDestroying() const override;
  bool FormShowing() const override;

  // The parts that draw and work the form's frame; each asks the provider as its host.
  TacFormFrame Frame{*this};
  TacFormScrollBars ScrollBars{*this};
  TacTitleBar TitleBar{*this};
  // The system and the MDI child's buttons, which is hot, their hints and fades; the system menu.
  TacCaptionButtons CaptionButtons{*this};
  // The menu line: the form's main menu drawn from the skin (provider_menu_line.cpp).
  TacMenuLine MenuLine{*this};
  // The title buttons' presses, the window menu, the border drag and the system commands.
  TacFormMouse Mouse{*this};
  // The skin state (section "FORM"); its CacheBitmap is the frame image.
  std::unique_ptr<TsCommonData> SkinData;
  // The form skinned: the nearest form in the owner chain, never changed.
  TForm* Form = nullptr;
  std::function<void()> Forget;
  // The extended-border window, which asks the form through MakeProviderBorderOwner's object
  // (provider_border.cpp).
  std::unique_ptr<TacBorderForm> BorderForm;
  // The border window while the form has no extended frame (no skin, the skin removed, or one
  // without extended borders): made with the form's window, shown with it, showing nothing, and
  // following its moves, so that the frame, when it comes, lies right under the form on the
  // display. Freed with the form's window.
  std::unique_ptr<TacBorderForm> SpareBorder;
  // The form as an MDI parent or child (provider_mdi.cpp).
  TacMDIRole MDI{*this};

  // State the frame and the window procedure keep in step.
  bool SysMenuStyleRemoved = false;
  int RedrawLockCount = 0;
  bool SetupPending = false;
  RECT LastClientRect{};
  bool ShowAnimating = false;
  bool SkinChangeLocked = false;
  int ShownState = 0;  // 1 normal, 2 minimized, 3 maximized at the last show; 0 once used
  bool AnimShowPending = false;
  // The form is on its way in or out of sight (CM_SHOWINGCHANGED).
  bool FormBeingShown = false;
  std::unique_ptr<TacCtrlAdapter> CtrlAdapter;
  bool RebuildTitle = true;
  bool FormActive = true;

  // The form's procedure while the provider has it (the program may put its own over it).
  std::unique_ptr<TProcedureLink> procedure_;
  // The skin's colour in the form, and what the program gave it of its own, while the provider
  // shows the skin's in its place.
  TSkinColour colour_;
  // The program's double buffering, off while the provider has the form unless the program
  // sets it meanwhile.
  TSkinWritten<bool> doubleBuffered_;
  bool useGlobalColor_ = true;
  bool drawNonClientArea_ = true;
  TsGripMode gripMode_ = gmNone;
  bool makeSkinMenu_ = false;
  TsResizeMode resizeMode_ = rmStandard;
  bool screenSnap_ = false;
  int snapBuffer_ = 10;
  bool allowExtBorders_ = true;
  TAlignment captionAlignment_ = taLeftJustify;
  std::string menuLineSkin_;
  bool showAppIcon_ = true;
  std::string titleSkin_;
  // The frame is drawn again with what changed.
  void RepaintFrame();
};

// What the extended-border window asks of the provider's form (provider_border.cpp).
std::unique_ptr<TacBorderOwner> MakeProviderBorderOwner(TsSkinProvider& provider);

// The provider that skins the form (its SKC_GETPROVIDER answer), or nullptr.
TsSkinProvider* ProviderOfForm(TForm* form);
