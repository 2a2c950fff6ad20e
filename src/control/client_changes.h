// What the clients change is said to the operator, but never faster than
// once a second however fast a program changes things: each time the
// latest state of what changed (the band, the mode, split with its
// transmit frequency), not every step on the way.
#pragma once

#include "core/panel.h"

namespace pelora {

// Timer ticks between two sayings: one second.
inline constexpr int kTicksBetweenSayings = 20;

// Every timer tick: says what the clients changed when a second has passed
// since it last did.
void say_client_changes(Panel& p);

}  // namespace pelora
