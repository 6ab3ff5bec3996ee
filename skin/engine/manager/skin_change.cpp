/*
 * Holds the skin-change flags that the broadcasts set and that skinned controls read while
 * painting.
 */
#include "skin/engine/manager/skin_change.h"

bool SkinChangeAnimating = false;
HDC AnimationTargetDC = nullptr;
