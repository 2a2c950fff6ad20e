// Typed frequencies, the tuning keys and the arrow-key steps.
#pragma once

#include "core/panel.h"

namespace pelora {

void start_frequency_entry(Panel& p);   // E
void frequency_digit(Panel& p);         // a digit while an entry is open
void finish_frequency_entry(Panel& p);  // Enter while an entry is open
// The end step of the key table: the tuning keys change `frequency_hz`,
// and when the key (or the arrows' step before it) moved it from
// `hz_before`, the tuning command for it is sent. Any other key sends
// nothing: the panel's frequency may be older than the radio's.
void tune_by_key(Panel& p, int hz_before);
void zero_frequency(Panel& p);  // Z outside CW: to the whole kilohertz
void step_up(Panel& p);
void step_down(Panel& p);
// Sends "FA" + `frequency_hz` as eleven digits.
void send_tuning_command(Panel& p);

// +, -, Page Up, Page Down, Left, Right and the keypad's + and -.
bool is_tuning_key(int key);
// After a tuning key or an arrow that tuned: with saytune=1 the frequency
// is said once the keys have rested for half a second of timer ticks.
void start_tuning_rest(Panel& p);
// Each timer tick: counts the rest down and says the frequency at its end.
void tuning_rest_tick(Panel& p);

}  // namespace pelora
