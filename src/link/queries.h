// Queries that wait for their own answer: the answer that carries the
// query's letters is waited for, pause after pause, up to a bound; answers
// to other queries that arrive meanwhile (late poll answers) are passed
// over, and an answer read late is never taken for the next query's.
#pragma once

#include <optional>
#include <string_view>

#include "core/panel.h"
#include "radio/radio_profile.h"

namespace pelora {

// Sends `command` and waits for the answer holding `letters`. Returns the
// position of the letters in `reply`, which then holds that answer; 0 when
// none came. After a query that brought no byte at all `radio_silent` is
// set, and while it is set a query gets one pause.
int await_answer(Panel& p, std::string_view command, std::string_view letters, bool& radio_silent);

// Sends a query, waits for its answer as await_answer does, and reads the
// value after the answer's letters (not found when none came or its digits
// are not whole).
Reading ask(Panel& p, const Query& q, bool& radio_silent);
Reading ask(Panel& p, const Query& q);

// Reads a level from the radio into `value`, held within the level's range;
// none when no reading came.
bool read_level(Panel& p, const Level& level, std::optional<int>& value);
// Before a level is stepped: true when `value` holds the radio's value. A
// level not read is asked for again; when no reading comes "noread" is said
// and the result is false, so that no guess is sent.
bool level_in_hand(Panel& p, const Level& level, std::optional<int>& value);

}  // namespace pelora
