// A skin's handler put into one of a program's events in place of whatever the program had
// there, which the handler keeps, so that the skin's going gives the program's own back. The
// handler is a type of its own with an Owner (who installed it) and Previous (the event's value
// before), so that its owner knows it among the program's: a handler the program set while the
// skin was on is the program's and stays when the skin goes.
//
//   struct BarPainter { const TAdapter* Owner; TToolBar::TDrawEvent Previous; void operator()(...) const; };
//   PutOver(bar->OnDraw, BarPainter{this});       // the skin comes (again: nothing changes)
//   TakeOff<BarPainter>(bar->OnDraw, this);       // the skin goes: the program's handler back
#pragma once

#include <utility>

// Installs `handler` over the event's value, which it keeps; an event that already holds the
// same owner's handler keeps it as it is.
template <class Handler, class Event>
void PutOver(Event& event, Handler handler) {
  if (const Handler* own = event.template target<Handler>(); own && own->Owner == handler.Owner) return;
  handler.Previous = std::move(event);
  event = std::move(handler);
}

// Gives the event back what it held before `owner`'s handler, while that handler is still there.
template <class Handler, class Event>
void TakeOff(Event& event, const void* owner) {
  Handler* own = event.template target<Handler>();
  if (!own || own->Owner != owner) return;
  Event previous = std::move(own->Previous);
  event = std::move(previous);
}
