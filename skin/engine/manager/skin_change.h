// Where a skin change stands for the controls that paint during it: the broadcasts set these
// around a change of the default manager's skin, the skinned controls read them.
//
//   if (SkinChangeAnimating && dc != AnimationTargetDC) return;   // hold the paint
#pragma once

#include <windows.h>

// Set while a skin-change animation of the default manager is pending or running: controls
// skip painting.
extern bool SkinChangeAnimating;
// The device context of the picture being rendered for an animation, else nullptr: while
// SkinChangeAnimating is set, skinned controls paint into it only.
extern HDC AnimationTargetDC;
