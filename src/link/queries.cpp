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
    send_command(p);
    bool heard = false;
    int pauses = radio_silent ? 1 : kMaxPausesPerAnswer;
    for (int i = 0; i < pauses; ++i) {
        pause(p);
        std::vector<std::string> answers = read_answers(p);
        heard = heard || !answers.empty() || !p.link.answer_tail.empty();
        for (const std::string& answer : answers) {
            if (int at = find_text(answer, letters)) {
                p.link.reply = answer;
                radio_silent = false;
                return at;
            }
        }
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
