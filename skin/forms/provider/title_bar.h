// The title bar of a skinned bordered form, inside its frame image: the title section, the
// icon, the TITLEBAR strip, the system and user title buttons laid out and drawn, and the
// caption text with its optional CAPTION plate and added title. The buttons' rectangles are
// kept in their records (frame coordinates) for the hit test and for repainting one button.
// The form's provider owns one and is its host; the frame gives it its measures, the caption
// buttons hold the system buttons it lays out.
//
//   TacTitleBar bar{host};
//   bar.LoadButtonImages();                      // after a new skin
//   bar.PaintTitleBand(area, captionBottom);     // steps of the frame image's build
//   bar.PaintCaptionText(area, captionBottom);
//   bar.SaveTitleButtonsBg(true);
//   bar.PaintTitleButtons();
//
// The kept caption image holds the image's top as it was before the caption was drawn: an activation change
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

  // The objects the form publishes for its caption (title_objects.h): the program sets them
  // up through their own interfaces, whose changes that show draw the frame again.
  TsTitleIcon TitleIcon;
  TsTitleButtons TitleButtons;
  TacAddedTitle AddedTitle;

  // The frame image's top as the last full build left it before the caption was drawn
  // (nullptr while none is kept), and the caption's repaints over it so far (tests count them).
  const TBitmap* KeptCaptionImage() const { return titleBmp_.get(); }
  int TitleCacheRepaints() const { return titleCacheRepaints_; }

  // The sections of the skin: the title's (TitleSkin, else FORMTITLE) and the CAPTION plate's.
  int GetTitleSection();
  int TitleSectionOfSkin() const;
  void FindSections();
  void ForgetSections();
  // The form's TitleSkin changed: its section is looked up now.
  void TitleSkinChanged() { titleSectionIndex_ = TitleSectionOfSkin(); }
  // The frame beneath the caption may have changed: the next caption paint builds it anew.
  void DropCaptionImage() { titleBmp_.reset(); }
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
  // The column of the strip behind the frame image's column `frameX` (the strip was saved
  // from one column left of its width from the image's right edge).
  int TitleButtonsBgX(int frameX) const;
  void RestoreTitleButtonsBg();
  void SaveTitleImage();
  // The caption band, its text and the title buttons painted anew over the kept caption image.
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

  // The tests' way to a strip behind buttons they placed themselves (tests/).
  friend struct TsSkinProviderTestAccess;

  TacTitleBarHost& host_;
  std::unique_ptr<TBitmap> titleButtonsBg_;  // the frame image's strip behind the title buttons
  // Freed where the frame beneath may have changed (new skin or section, settings, minimizing).
  std::unique_ptr<TBitmap> titleBmp_;
  int titleCacheRepaints_ = 0;
  int userButtonMaskIndex_ = -1;  // GLOBALINFO "TITLEBUTTON"
  int titleSectionIndex_ = -1;
  int captionSectionIndex_ = -1;
};
