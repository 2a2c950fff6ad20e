/*
 * Speaks and then clears the client changes flagged in p.control.
 */
#include "control/client_changes.h"

#include "keys/answers.h"
#include "speech/announcements.h"

namespace pelora {

void say_client_changes(Panel& p) {
    ControlClients& c = p.control;
    // The count stops at 20, so a change after a quiet spell is said at once.
    if (c.ticks_since_said < kTicksBetweenSayings) ++c.ticks_since_said;
    if (!c.unsaid.any() || c.ticks_since_said < kTicksBetweenSayings) return;
    if (c.unsaid.band) speak_band(p);
    if (c.unsaid.mode) speak_mode(p);
    if (c.unsaid.split) speak_split(p);
    c.unsaid = {};
    c.ticks_since_said = 0;
}

}  // namespace pelora
