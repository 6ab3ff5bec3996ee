// The menu line of a skinned form: its main menu's bar drawn from the skin into the form's
// frame image. The frame image holds the MENULINE band; the line keeps that band alone, so
// that an item can be drawn again over its own background whenever the system asks (the item
// painters are the skinned menus', installed on the bar's top-level items, which find the
// line as their TacMenuLineHost). The form's provider owns one and is its owner.
//
//   TacMenuLine line{owner};
//   line.PaintMenuLine(frameImage);          // a step of the frame image's build
//   int top = ... - line.MenuLineRows() * line.MenuHeight();
//   line.CountRowsAgain();                    // the width changed: the rows are counted again
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/controls/menus.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/provider/form_part_host.h"

class TBitmap;
class TForm;
class TacFormFrame;
class TsCommonData;
class TsSkinManager;

// What the menu line needs of the form that shows it.
class TacMenuLineOwner : public TacFormPartHost {
 public:
  // The skin draws the form's frame.
  virtual bool PaintsNonClient() const = 0;
  // The section that paints the line; empty: MENULINE.
  virtual const std::string& MenuLineSkin() const = 0;
  // This form is the MDI parent whose maximized child shows its icon at the start of the line.
  virtual bool ChildIconOnMenuLine() const = 0;
  // A maximized MDI child's buttons painted onto the line, after the band they lie on.
  virtual void PaintMDIChildButtons(TBitmap& image) = 0;

 protected:
  ~TacMenuLineOwner() = default;
};

class TacMenuLine : public TacMenuLineHost {
 public:
  // The owner's frame gives the line its place in the frame image.
  explicit TacMenuLine(TacMenuLineOwner& owner);
  ~TacMenuLine();
  TacMenuLine(const TacMenuLine&) = delete;
  TacMenuLine& operator=(const TacMenuLine&) = delete;

  // The bar's rows are counted again at the next use (its items or the form's width changed).
  void CountRowsAgain() { menuLineCount_ = -1; }
  // The bar's owner-drawn items are measured again at the next paint; whether they were
  // measured since the last skin.
  void MeasureItemsAgain() { mainMenuRefreshed_ = false; }
  bool MainMenuRefreshed() const { return mainMenuRefreshed_; }
  int MenuHeight() const;
  bool MenuLineVisible() const;
  int MenuLineRows();
  bool RefreshMainMenu();
  // The first successful RefreshMainMenu only: a new skin measures the
  // owner-drawn bar items again once, not at every paint.
  void RefreshMainMenuOnce();
  // Steps of the frame image: the MENULINE band with its items, its picture kept from it
  // (MenuLinePicture, nullptr before the first).
  void PaintMenuLine(TBitmap& image);
  void PaintMenuLineItems(TBitmap& image);
  // Whether the form's bar holds the item's menu: its own, or an MDI parent's active child's.
  bool HoldsItem(const TMenuItem* item) const;
  // As the host of the skinned menus' item painters (skinnable_menus.h).
  POINT MenuLinePlace(const RECT& rect, bool onFrameImage) override;
  TBitmap* FrameImage() const override;
  TBitmap* MenuLinePicture() const override { return menuLineBmp_.get(); }

 private:
  template <class Each>
  int Walk(Each each);

  const TacFormFrame& Frame() const { return owner_.FormFrame(); }

  TacMenuLineOwner& owner_;
  int menuLineCount_ = -1;  // rows of the bar; -1: count again
  std::unique_ptr<TBitmap> menuLineBmp_;
  bool mainMenuRefreshed_ = false;
};
