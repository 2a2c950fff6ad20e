// The exchange log: every command sent is noted with what the radio owes
// for it, and every answer read is matched to the command it answers, by
// its letters and by order. The radio handles commands in the order they
// came and answers each query; a set it takes gets no answer, one it
// refuses gets "?;". So an answer settles every command sent before the
// one it answers, and "?;" is the refusal of the oldest command still owed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/panel.h"

namespace pelora {

// One answer of the radio as the log matched it.
struct RadioAnswer {
    enum class Kind {
        reply,     // an answer; `asked` is the query it answers, 0 for none
        refusal,   // "?;": `asked` is the command refused, 0 for none
        echo,      // the bytes of a command the panel sent, come back
    };
    std::string text;  // with its ";"
    Kind kind = Kind::reply;
    long long asked = 0;
    std::string query;  // the command of the query it answers
    Setting reads = Setting::none;  // what that query reads back
    // Asked before a set of what it reads: it tells of what the radio left.
    bool stale = false;
    // A refusal: the command refused, then the sets sent right after it,
    // still owed nothing, any of which the refusal may in truth be.
    std::vector<Exchange> refused;
};

// How a query is answered.
enum class Answers { one, several };

// Notes a set just sent. A set supersedes the queries still owed that read
// what it sets (their command without ";" begins it).
void note_set(Panel& p, std::string_view command);
// Notes a query just sent, whose answer begins with `letters`.
void note_query(Panel& p, std::string_view command, std::string_view letters, Setting reads = Setting::none,
                Answers answers = Answers::one);
// The command sent last is expected to be refused (the wake-up text): its
// refusal is not said.
void refusal_expected(Link& link);
// The serial of the command sent last.
long long last_sent(const Link& link);

// Matches the answers of one read, in the order they came. A read that
// gives back a query the panel sent is an echo: what in it equals a
// command sent is no answer.
std::vector<RadioAnswer> match_answers(Link& link, const std::vector<std::string>& texts);

// The queries a refused set had superseded tell of the radio again.
void unsupersede(Link& link, long long refused);
// Whether the command of that serial is still owed its answer.
bool owed(const Link& link, long long serial);
// Whether the query of that serial has had no answer yet (a query of
// several answers has had one once its first came).
bool awaiting_answer(const Link& link, long long serial);
// Whether a query reading `reads` is still owed its answer.
bool read_owed(const Link& link, Setting reads);

// Forgets every command still owed (the port opened again, contact lost).
void forget_exchanges(Link& link);
// Once a tick: what has been owed for longer than 2 s never comes.
void age_exchanges(Link& link);

}  // namespace pelora
