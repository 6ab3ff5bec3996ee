// A form's skin provider as the engine's tests need it: the engine knows a provider by its
// class name alone, so a component of that name stands in for the window skinning's.
#pragma once

#include "framework/core/component.h"

class TsSkinProvider : public TComponent {
 public:
  using TComponent::TComponent;
};
