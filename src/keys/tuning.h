// Typed frequencies, the tuning keys and the arrow-key steps.
#pragma once

#include "core/panel.h"

namespace pelora {

void start_frequency_entry(Panel& p);   // E
void frequency_digit(Panel& p);         // a digit while an entry is open
void finish_frequency_entry(Panel& p);  // Enter while an entry is open
// The end step of the key table: the tuning keys change `frequency_hz`,
// then the tuning command for it is sent, also when nothing changed.
void tune_by_key(Panel& p);
void zero_frequency(Panel& p);  // Z outside CW: to the whole kilohertz
void step_up(Panel& p);
void step_down(Panel& p);
// Sends "FA" + `frequency_hz` as eleven digits.
void send_tuning_command(Panel& p);

}  // namespace pelora
