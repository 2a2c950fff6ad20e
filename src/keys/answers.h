// Keys that only answer: the help in topics, the key describer, and the
// status of split, tone and time.
#pragma once

#include "core/panel.h"

namespace pelora {

// H: the help's menu, then each press the next topic, then the whole
// help, then the menu again.
void help_key(Panel& p);
// A digit while the help is open: that topic, 0 the whole help.
void help_topic_digit(Panel& p);
// D, then a key: what that key does, in its words of the key table.
void describe_key(Panel& p, int key);
// F6: "split off", or "split", "transmit on" and VFO B's frequency.
void speak_split(Panel& p);
// F9: the tone in hertz, or "tone off".
void speak_tone_status(Panel& p);

}  // namespace pelora
