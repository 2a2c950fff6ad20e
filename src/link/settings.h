// What the panel holds of the radio, setting by setting: which of the
// model's commands set it, how it is read back, and how the panel's belief
// follows the radio when the radio refuses a set.
#pragma once

#include <string_view>

#include "core/panel.h"
#include "link/exchange.h"
#include "radio/radio_profile.h"

namespace pelora {

// The setting a command of the model sets; none for a command the panel
// holds no belief of (a filter, a menu item, the tuner, transmitting).
Setting setting_of(const RadioProfile& model, std::string_view command);

// A "?;" to a set: said ("refused", or "invalid" for an entry's command)
// once for the commands of one key, and the panel's belief put back to the
// radio's.
// A refusal with no set before it among the sets sent together is the
// refused set's own: its setting goes back as it was (the frequency before
// it, a switch the other way, a level not read). Among several, the radio's
// answer cannot tell which it refused: each of their settings is read back.
void take_refusal(Panel& p, const RadioAnswer& refusal);
// The answer to a read-back, taken as the radio's setting.
void take_read_back(Panel& p, const RadioAnswer& answer);

}  // namespace pelora
