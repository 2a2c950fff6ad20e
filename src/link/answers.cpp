#include "link/answers.h"

#include "core/debug_log.h"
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
            note_poll_answer(p.link, p.link.answer_tail);
            answers.push_back(std::move(p.link.answer_tail));
            p.link.answer_tail.clear();
        } else if (p.link.answer_tail.size() >= kMaxAnswerTail) {
            p.link.answer_tail.clear();
        }
    }
    return answers;
}

std::vector<std::string> read_answers(Panel& p) {
    if (waiting_bytes(p) == 0) return {};
    std::string bytes = p.services.port->read(kMaxRead);
    if (bytes.empty()) return {};
    write_debug_line(p, "RX=" + bytes);
    return take_answers(p, bytes);
}

}  // namespace pelora
