// The record of one caption button, shared by the skinned forms, the skinned standard
// dialogs and the fades of their buttons (title_button_glow.h): its state, its picture and
// where it lies, and the fade that shows its last change.
//
//   TitleButtonData close;
//   close.ImageIndex = closeMask;   // a GLOBALINFO mask
//   close.Rect = {...};             // window coordinates
//   close.State = 1;                // hot
#pragma once

#include <windows.h>

#include <memory>

class TacSBAnimation;

// Frees a button's glow animation (title_button_glow.cpp).
struct GlowTimerDeleter {
  void operator()(TacSBAnimation* animation) const;
};

// One caption button: its look, its picture (a GLOBALINFO mask) and where it lies.
struct TitleButtonData {
  int State = 0;        // 0 normal, 1 hot, 2 pressed
  int ImageIndex = -1;  // mask index, -1 none
  RECT Rect{};          // window coordinates
  bool BigIcon = false;
  int GlowIndex = -1;
  int HitCode = 0;
  // The running or finished fade of the button (title_button_glow.h); goes with the record.
  std::unique_ptr<TacSBAnimation, GlowTimerDeleter> GlowTimer;
};
