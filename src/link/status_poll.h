// The radio's own changes: once a second, in place of a meter query, the
// poll reads the radio's status ("IF;": frequency, mode, transmit, split
// together), so that a mode chosen on the radio's own keys reaches the
// panel and is said once. Its answer is taken only when no set went out
// after the query (exchange.h: a set supersedes it).
#pragma once

#include "core/panel.h"

namespace pelora {

// Meter polls between two status reads: ten, one second at 20 queries a second.
inline constexpr int kMeterPollsPerStatus = 10;
// The query and its answer's letters.
inline constexpr std::string_view kStatusQuery = "IF";

// At each meter poll: true when this one reads the status instead.
bool status_read_due(Panel& p);
// An answer to the status query, in `reply`: a mode other than the panel's
// becomes the panel's, shown, and said among the changes not made by the
// operator's keys (at most once a second).
void take_status_answer(Panel& p);

}  // namespace pelora
