/*
 * Cuts one port read into answers at each ";", has the exchange log match them to the commands
 * owed, and acts on refusals and read-backs before the caller gets the list.
 */
#include "link/answers.h"

#include "core/debug_log.h"
#include "link/settings.h"
#include "link/transport.h"

namespace pelora {

namespace {
constexpr int kMaxRead = 255;
}

std::vector<std::string> take_answers(Panel& p, std::string_view bytes) {
    std::vector<std::string> answers;
    for (char c : bytes) {
        p.link.answer_tail += c;
        if (c == ';') {
            answers.push_back(std::move(p.link.answer_tail));
            // A moved-from string's content is unspecified, so the tail is emptied explicitly.
            p.link.answer_tail.clear();
        } else if (p.link.answer_tail.size() >= kMaxAnswerTail) {
            // A ";" as the 64th byte still completes an answer; any other 64th byte drops all 64.
            p.link.answer_tail.clear();
        }
    }
    return answers;
}

std::vector<RadioAnswer> read_answers(Panel& p) {
    if (waiting_bytes(p) == 0) return {};
    std::string bytes = p.services.port->read(kMaxRead);
    if (bytes.empty()) return {};
    write_debug_line(p, "RX=" + bytes);
    std::vector<RadioAnswer> answers = match_answers(p.link, take_answers(p, bytes));
    for (const RadioAnswer& a : answers) {
        if (a.kind == RadioAnswer::Kind::echo) {
            // The last answer of a read decides: an echo followed by a reply leaves this false.
            p.link.port_echoes = true;
            continue;
        }
        p.link.port_echoes = false;
        p.link.ever_answered = true;
        if (a.kind == RadioAnswer::Kind::refusal) take_refusal(p, a);
        if (a.kind == RadioAnswer::Kind::reply && a.reads != Setting::none && !a.stale) take_read_back(p, a);
    }
    return answers;
}

// A refusal counts as heard; an empty list does not.
bool radio_heard(const std::vector<RadioAnswer>& answers) {
    for (const RadioAnswer& a : answers)
        if (a.kind != RadioAnswer::Kind::echo) return true;
    return false;
}

}  // namespace pelora
