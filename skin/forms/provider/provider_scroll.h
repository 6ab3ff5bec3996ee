// The skinned form's own scroll bars: an auto-scrolling form's window gets a scroll adapter in
// front of its procedure, which paints the bars and their corner from the skin. The form's
// provider owns one and is its host; the adapter shares the form's skin state and takes the
// bars' background from the frame image.
//
//   TacFormScrollBars bars{host};
//   bars.Update();                          // made while the skin is on and the form scrolls itself
//   int below = bars.OwnHorzBarThickness(); // the window's height counts the bar
//   bars.Free();                            // the system's bars back
//
// GUI thread only.
#pragma once

#include <windows.h>

#include <memory>

#include "skin/forms/adapters/scroll_wnd.h"
#include "skin/forms/provider/form_part_host.h"

class TForm;
class TsCommonData;
class TsSkinManager;
class TacFormFrame;

// What the form's scroll bars need of the form.
class TacFormScrollHost : public TacFormPartHost {
 public:
  // The skin paints the form now.
  virtual bool Skinned() const = 0;
  // The form's provider is being freed: nothing is made any more.
  virtual bool HostDestroying() const = 0;

 protected:
  ~TacFormScrollHost() = default;
};

class TacFormScrollBars {
 public:
  explicit TacFormScrollBars(TacFormScrollHost& host) : host_(host) {}
  TacFormScrollBars(const TacFormScrollBars&) = delete;
  TacFormScrollBars& operator=(const TacFormScrollBars&) = delete;

  // The skinned bars of an auto-scrolling form's own window; nullptr while there are none.
  TacScrollWnd* ScrollWnd() const { return scrollWnd_.get(); }
  // Made while the skin is on and the form scrolls itself; freed (the system's bars back) when
  // the skin is off.
  void Update();
  void Free();
  // The adapter's bar of SB_HORZ or SB_VERT while it shows, else nullptr.
  const TacScrollBar* OwnScrollBar(int kind) const;
  // The point (frame-image coordinates, the image's (0, 0) at `frameOrigin` on the screen) lies
  // in the square between the two bars.
  bool InScrollCorner(POINT p, POINT frameOrigin) const;
  // The skinned horizontal bar's height while it shows, else 0.
  int OwnHorzBarThickness() const;

 private:
  TacFormScrollHost& host_;
  std::unique_ptr<TacScrollWnd> scrollWnd_;
};
