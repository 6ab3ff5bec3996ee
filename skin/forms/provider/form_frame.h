// The frame of a skinned form: its measures, the window region cut from the skin's corners,
// and the copies of the frame image (the form's picture of its whole window, its skin data's
// CacheBitmap) to the window's non-client area. The system's frame stays where the window's
// style puts it; the skin's picture is painted over it. The form's provider owns one and is
// its host; the title bar, the caption buttons and the menu line read its measures.
//
//   TacFormFrame frame{host};
//   int top = frame.FrameTopBorderWidth(true) + frame.CaptionHeight(true);
//   frame.CollectRegionCorners(titleSection);
//   frame.UpdateWindowRegion(true);           // the window's shape from the corners
//   frame.PaintOnWindow();                    // the frame now, without waiting for WM_NCPAINT
//
// Frame coordinates are places in the frame image; with an extended-border window the image
// carries the extended frame and the shadow round the window, whose top-left corner lies at
// WindowInFrame. GUI thread only.
#pragma once

#include <windows.h>

#include "skin/engine/manager/colour_utils.h"
#include "skin/forms/adapters/skin_written.h"
#include "skin/forms/frames/frame_metrics.h"
#include "skin/forms/provider/form_part_host.h"
#include "skin/forms/adapters/window_shape.h"

class TForm;
class TsCommonData;
class TsSkinManager;
class TacBorderForm;

// What the frame needs of the form it is drawn round.
class TacFormFrameHost : public TacFormPartHost {
 public:
  // The extended-border window; nullptr while the form has none.
  virtual TacBorderForm* BorderWindow() const = 0;
  // The skin draws the form's frame.
  virtual bool PaintsNonClient() const = 0;
  // The skinned horizontal bar's height while it shows (it lies below the client area).
  virtual int OwnHorzBarThickness() const = 0;
  // The frame image built again when it is out of date.
  virtual void BuildFormFrameImage() = 0;
  // The window region is left as it is for now (an MDI parent's menu loop over a maximized
  // child's buttons, a maximized child being closed).
  virtual bool RegionHeld() const = 0;

 protected:
  ~TacFormFrameHost() = default;
};

class TacFormFrame {
 public:
  explicit TacFormFrame(TacFormFrameHost& host) : host_(host) {}
  TacFormFrame(const TacFormFrame&) = delete;
  TacFormFrame& operator=(const TacFormFrame&) = delete;

  // The window's shape is to be cut again at the next frame paint (RegionOutOfDate), or was
  // just cut (RegionCut).
  bool RegionToCut() const { return regionChanged_; }
  void RegionOutOfDate() { regionChanged_ = true; }
  void RegionCut() { regionChanged_ = false; }
  // The region is being set: the position change and paint it causes are not the user's. Set
  // without a redraw, it has gone through once the paint that follows is a normal one.
  bool SettingRegion() const { return regionUpdating_; }
  void EndRegionUpdate() { regionUpdating_ = false; }
  // The frame image was built (ImageWasBuilt), how many times so far: till the first the window
  // may refuse a region.
  int ImageBuilds() const { return imageBuilds_; }
  void ImageWasBuilt() { ++imageBuilds_; }
  // Maximized with a border window and an extended caption less than 4 pixels above the
  // window's own: the caption, region and border window then sit lower. Set after every
  // position change (UpdateZoomedShortTitle).
  bool ZoomedShortTitle() const { return zoomedShortTitle_; }

  // What kind of frame it is: any border (an MDI child always has one), a full caption.
  bool HasBorder() const;
  bool HasNormalCaption() const;
  // A borderless form the user can size: its sizing frame is painted from the frame image.
  bool SizableWithoutBorder() const;

  // The extended-border window's measures; nullptr while the form has none.
  const TacBorderFormInfo* BorderFormInfo() const;
  TacBorderForm* BorderWindow() const { return host_.BorderWindow(); }
  int FrameBorderWidth(bool useExt) const;
  int FrameTopBorderWidth(bool useExt) const;
  int FrameSideWidth(bool useExt) const;
  int FrameTopWidth(bool useExt) const;
  int CaptionHeight(bool useExt) const;
  int ExtSideMargin() const;
  int ExtTopMargin() const;
  RECT ExtShadowMargins() const;
  int HeaderHeight() const;
  // True when the flag changed: the caption, the region and the menu line's place with it.
  bool UpdateZoomedShortTitle();

  // The frame image's measures and where the window and its client lie in it.
  int FrameImageWidth() const;
  int FrameImageHeight() const;
  bool FrameImageSizeChanged() const;
  POINT WindowInFrame() const;
  POINT ClientInFrame() const;
  int ClientOffsetX() const;
  int ClientOffsetY() const;
  // The caption band's bottom in the image.
  int CaptionBottom() const;
  // The frame inside the shadow margins; a minimized form's ends below the caption.
  RECT FrameArea(int w, int h) const;
  // Where the size grip of the mask `maskIndex` lies in the image.
  POINT GripPosition(int maskIndex) const;

  // The corners of the border mask and of the title section's BORDERSMASK.
  void CollectRegionCorners(int titleSection);
  void UpdateWindowRegion(bool redraw);
  // The skin's shape goes: the window has the shape the program last gave it again (none, or
  // its own region), unless the program has given it another since the skin's last cut.
  void GiveRegionBack(bool redraw);

  // The window's share of the frame into its window DC: all of it, or with a border window the
  // band above the client, or a borderless form's sizing bands.
  void PaintWindowFrame(HDC dc);
  // The same now, through the window's own DC.
  void PaintOnWindow();
  void PaintFrameToDC(HDC dc);
  void PaintBandAboveClient(HDC dc);
  void PaintSizingBands(HDC dc);
  // The skin's grip picture over what lies behind it, at GripPosition of `dc`.
  void PaintSizeGrip(HDC dc);

 private:
  TacFormFrameHost& host_;
  mutable TacBorderFormInfo borderFormInfo_;
  bool regionChanged_ = true;
  bool regionUpdating_ = false;
  int imageBuilds_ = 0;
  TAOR regionCorners_;  // key-colour corner runs cut out of the region
  // The skin's last cut and the program's shape under it. A window region counts no writes: a
  // region the program gives that equals the skin's cut is taken for the skin's.
  TSkinWritten<TWindowShape> region_;
  bool zoomedShortTitle_ = false;
};
