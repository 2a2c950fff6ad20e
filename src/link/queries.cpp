#include "link/queries.h"

#include <string>
#include <vector>

#include "core/voice.h"
#include "link/answers.h"
#include "link/transport.h"

namespace pelora {

namespace {

// An answer is waited for this many pauses at most (1.5 s with the 300 ms
// pause): a radio may answer well after one pause (a slow line, a busy
// radio).
constexpr int kMaxPausesPerAnswer = 5;

}  // namespace

int await_answer(Panel& p, std::string_view command, std::string_view letters, bool& radio_silent) {
    p.link.command = command;
    long long asked = send_query(p, letters);
    const std::string sent = p.link.command.str();
    bool heard = false;
    int pauses = radio_silent ? 1 : kMaxPausesPerAnswer;
    for (int i = 0; i < pauses; ++i) {
        pause(p);
        std::vector<RadioAnswer> answers = read_answers(p);
        heard = heard || radio_heard(answers) || (!p.link.answer_tail.empty() && !p.link.port_echoes);
        bool given_back = false;
        for (const RadioAnswer& answer : answers) {
            given_back = given_back || (answer.kind == RadioAnswer::Kind::echo && answer.text == sent);
            // Ours, or one to the same query sent before ours that went
            // unanswered till now: it tells the same, unless a set came
            // between.
            bool same_query = answer.kind == RadioAnswer::Kind::reply && answer.query == sent && !answer.stale;
            if (asked == 0 || (answer.asked != asked && !same_query)) continue;
            radio_silent = false;
            // Refused: the radio has no such reading.
            if (answer.kind != RadioAnswer::Kind::reply) break;
            p.link.reply = answer.text;
            return find_text(answer.text, letters);
        }
        // Settled without an answer (a later one came), or given back.
        if (given_back || (asked != 0 && !owed(p.link, asked))) break;
    }
    radio_silent = !heard;
    p.link.reply.clear();
    return 0;
}

Reading ask(Panel& p, const Query& q, bool& radio_silent) {
    if (await_answer(p, q.command, q.letters, radio_silent) == 0) return {};
    return read_value(p.link.reply, q);
}

Reading ask(Panel& p, const Query& q) {
    bool radio_silent = false;
    return ask(p, q, radio_silent);
}

bool read_level(Panel& p, const Level& level, std::optional<int>& value) {
    Reading r = ask(p, level.query);
    value = r.found ? std::optional<int>(held_to(level, r.value)) : std::nullopt;
    return r.found;
}

bool level_in_hand(Panel& p, const Level& level, std::optional<int>& value) {
    if (value || read_level(p, level, value)) return true;
    play_clip(p, "noread");
    return false;
}

}  // namespace pelora
