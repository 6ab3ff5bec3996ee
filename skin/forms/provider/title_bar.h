// The title bar of a skinned bordered form, inside its frame image: the title section, the
// icon, the TITLEBAR strip, the system and user title buttons laid out and drawn, and the
// caption text with its optional CAPTION plate and added title. The buttons' rectangles are
// kept in their records (frame coordinates) for the hit test and for repainting one button.
// The form's provider owns one and is its host; the frame gives it its measures, the caption
// buttons hold the system buttons it lays out.
//
//   TacTitleBar bar{host, frame, captionButtons};
//   bar.LoadButtonImages();                      // after a new skin
//   bar.PaintTitleBand(area, captionBottom);     // steps of the frame image's build
//   bar.PaintCaptionText(area, captionBottom);
//   bar.SaveTitleButtonsBg(true);
//   bar.PaintTitleButtons();
//
// TitleBmp keeps the image's top as it was before the caption was drawn: an activation change
// repaints only the caption over it (RepaintTitleFromCache). GUI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/controls/stdctrls.h"
#include "skin/forms/dialogs/title_button_data.h"
#include "skin/forms/provider/title_objects.h"
#include "skin/forms/provider/form_part_host.h"

class TBitmap;
class TForm;
class TsCommonData;
class TsSkinManager;
class TacCaptionButtons;
class TacFormFrame;
struct TitleGlowSource;

// What the title bar needs of the form that shows it.
class TacTitleBarHost : public TacFormPartHost {
 public:
  // The skin draws the form's frame.
  virtual bool PaintsNonClient() const = 0;
  // The caption is drawn active.
  virtual bool IsFormActive() const = 0;
  // The form's settings of the caption.
  virtual TAlignment CaptionAlignment() const = 0;
  virtual bool ShowAppIcon() const = 0;
  virtual const std::string& TitleSkin() const = 0;
  // The menu line's height (one row).
  virtual int MenuLineHeight() const = 0;
  // The frame painted now; not while the form is being loaded.
  virtual void RepaintNonClient() = 0;
  virtual bool HostLoading() const = 0;
  // The form's caption buttons, which the title bar places and paints.
  virtual TacCaptionButtons& FormCaptionButtons() = 0;

 protected:
  ~TacTitleBarHost() = default;
};

class TacTitleBar {
 public:
  explicit TacTitleBar(TacTitleBarHost& host);
  ~TacTitleBar();
  TacTitleBar(const TacTitleBar&) = delete;
  TacTitleBar& operator=(const TacTitleBar&) = delete;

  TsTitleIcon TitleIcon;
  TsTitleButtons TitleButtons;
  TacAddedTitle AddedTitle;
  std::unique_ptr<TBitmap> TitleButtonsBg;  // the frame image's strip behind the title buttons
  // The frame image's top as the last full build left it before the caption was drawn. Freed
  // where the frame beneath may have changed (new skin or section, settings, minimizing).
  std::unique_ptr<TBitmap> TitleBmp;
  int TitleCacheRepaints = 0;               // caption repaints over TitleBmp (tests count them)
  int UserButtonMaskIndex = -1;             // GLOBALINFO "TITLEBUTTON"
  int TitleSectionIndex = -1;
  int CaptionSectionIndex = -1;

  // The sections of the skin: the title's (TitleSkin, else FORMTITLE) and the CAPTION plate's.
  int GetTitleSection();
  int TitleSectionOfSkin() const;
  void FindSections();
  void ForgetSections();
  // The form's TitleSkin changed: its section is looked up now.
  void TitleSkinChanged() { TitleSectionIndex = TitleSectionOfSkin(); }
  // The frame beneath the caption may have changed: the next caption paint builds it anew.
  void DropCaptionImage() { TitleBmp.reset(); }
  // The pictures of the system, user and MDI child buttons of the skin.
  void LoadButtonImages();

  // Measures.
  bool TitleIconVisible() const;
  int TitleIconWidth() const;
  int TitleIconHeight() const;
  RECT TitleIconRect() const;
  // Where the caption's icon is, empty when the caption shows none.
  RECT ShownTitleIconRect() const { return TitleIconVisible() ? TitleIconRect() : RECT{}; }
  int SysButtonWidth(const TitleButtonData& button) const;
  int SysButtonHeight() const;
  int VisibleSysButtonCount() const;
  int TitleButtonWidth(const TsTitleButton& button) const;
  int TitleButtonsWidth() const;

  // Steps of the frame image.
  void PaintTitleBand(const RECT& frameArea, int captionBottom);
  void PaintCaptionText(const RECT& frameArea, int captionBottom);
  void PaintTitleIcon();
  void PaintTitleButtons();
  // Into `target`, where the button's corner lies at `corner`.
  void PaintUserButtonGlyph(TsTitleButton& user, TBitmap& target, POINT corner);
  void SaveTitleButtonsBg(bool fullHeight);
  // The column of TitleButtonsBg behind the frame image's column `frameX` (the strip was saved
  // from one column left of its width from the image's right edge).
  int TitleButtonsBgX(int frameX) const;
  void RestoreTitleButtonsBg();
  void SaveTitleImage();
  // The caption band, its text and the title buttons painted anew over TitleBmp.
  void RepaintTitleFromCache(const RECT& frameArea, int captionBottom);
  // One button drawn, with the picture `imageIndex`, into the frame image and onto the window.
  void DrawTitleButton(int hitCode, const TitleButtonData& button, int imageIndex);

  // What the buttons' fades need of this form; their end.
  TitleGlowSource GlowSource();
  void StopButtonAnimations();

 private:
  void PlaceTitleButton(TitleButtonData& button, int imageIndex, const TsTitleButton* user, bool enabled);
  TForm* Form() const { return host_.HostForm(); }
  TsCommonData& SkinData() const { return *host_.FormSkinData(); }

  const TacFormFrame& Frame() const { return host_.FormFrame(); }
  TacCaptionButtons& Buttons() const { return host_.FormCaptionButtons(); }

  TacTitleBarHost& host_;
};
