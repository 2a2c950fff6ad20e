#include "link/exchange.h"

#include <algorithm>

#include "link/status_poll.h"

namespace pelora {

namespace {

// A command owed its answer for 40 ticks (2 s) was lost: a radio answers
// within a few hundred milliseconds even on a 1200 baud line.
constexpr int kOwedTicks = 40;
// More owed than this is a radio that has stopped answering: the oldest go.
constexpr std::size_t kMostOwed = 64;

constexpr std::string_view kRefusal = "?;";

bool is_query(const Exchange& e) { return !e.letters.empty(); }

std::string_view without_terminator(std::string_view command) {
    if (!command.empty() && command.back() == ';') command.remove_suffix(1);
    return command;
}

Exchange& note(Panel& p, std::string_view command) {
    Link& link = p.link;
    if (link.exchanges.size() >= kMostOwed) link.exchanges.pop_front();
    Exchange e;
    e.serial = link.next_serial++;
    e.command = command;
    e.refusal_invalid = link.refusal_invalid;
    e.key = link.key_presses;
    e.sent_tick = link.ticks;
    link.exchanges.push_back(std::move(e));
    return link.exchanges.back();
}

// Whether the text is the answer to query `e`: its letters, then more.
bool answers(const Exchange& e, std::string_view text) {
    return is_query(e) && text.size() > e.letters.size() + 1 && text.substr(0, e.letters.size()) == e.letters &&
           text != e.command;
}

bool equals_owed(const Link& link, std::string_view text, bool queries_only) {
    return std::any_of(link.exchanges.begin(), link.exchanges.end(), [&](const Exchange& e) {
        return e.command == text && (!queries_only || is_query(e));
    });
}

RadioAnswer match_one(Link& link, const std::string& text) {
    RadioAnswer a;
    a.text = text;
    std::deque<Exchange>& owed = link.exchanges;
    if (text == kRefusal) {
        a.kind = RadioAnswer::Kind::refusal;
        // A query of several answers that has had one is settled by a later
        // command's answer.
        while (!owed.empty() && owed.front().answered) owed.pop_front();
        if (owed.empty()) return a;
        a.asked = owed.front().serial;
        a.reads = owed.front().reads;
        a.refused.push_back(owed.front());
        owed.pop_front();
        if (is_query(a.refused.front())) return a;
        for (const Exchange& e : owed) {
            if (is_query(e)) break;
            a.refused.push_back(e);
        }
        return a;
    }
    for (std::size_t i = 0; i < owed.size(); ++i) {
        if (!answers(owed[i], text)) continue;
        a.asked = owed[i].serial;
        a.query = owed[i].command;
        a.reads = owed[i].reads;
        a.stale = owed[i].superseded_by != 0;
        // Everything sent before the query is settled: sets were taken,
        // queries went unanswered. A query of several answers stays for
        // the rest of them.
        owed[i].answered = true;
        std::size_t settled = owed[i].several_answers ? i : i + 1;
        owed.erase(owed.begin(), owed.begin() + static_cast<long>(settled));
        return a;
    }
    return a;
}

}  // namespace

void note_set(Panel& p, std::string_view command) {
    Exchange& set = note(p, command);
    std::string_view sets = without_terminator(command);
    for (Exchange& e : p.link.exchanges) {
        if (!is_query(e) || e.superseded_by != 0 || e.serial == set.serial) continue;
        std::string_view reads = without_terminator(e.command);
        // The radio's status ("IF") tells of nearly every setting: any set supersedes it.
        bool status = reads == kStatusQuery;
        if (status || (sets.size() > reads.size() && sets.substr(0, reads.size()) == reads))
            e.superseded_by = set.serial;
    }
}

void note_query(Panel& p, std::string_view command, std::string_view letters, Setting reads, Answers answers) {
    Exchange& q = note(p, command);
    q.letters = letters;
    q.reads = reads;
    q.several_answers = answers == Answers::several;
}

void refusal_expected(Link& link) {
    if (!link.exchanges.empty() && link.exchanges.back().serial == last_sent(link))
        link.exchanges.back().refusal_unheard = true;
}

long long last_sent(const Link& link) { return link.next_serial - 1; }

std::vector<RadioAnswer> match_answers(Link& link, const std::vector<std::string>& texts) {
    bool echo = std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& t) { return equals_owed(link, t, true); });
    std::vector<RadioAnswer> matched;
    for (const std::string& text : texts) {
        if (echo && equals_owed(link, text, false)) {
            RadioAnswer a;
            a.text = text;
            a.kind = RadioAnswer::Kind::echo;
            matched.push_back(std::move(a));
            continue;
        }
        matched.push_back(match_one(link, text));
    }
    return matched;
}

void unsupersede(Link& link, long long refused) {
    for (Exchange& e : link.exchanges)
        if (e.superseded_by == refused) e.superseded_by = 0;
}

bool owed(const Link& link, long long serial) {
    return std::any_of(link.exchanges.begin(), link.exchanges.end(),
                       [&](const Exchange& e) { return e.serial == serial; });
}

bool awaiting_answer(const Link& link, long long serial) {
    return std::any_of(link.exchanges.begin(), link.exchanges.end(),
                       [&](const Exchange& e) { return e.serial == serial && !e.answered; });
}

bool read_owed(const Link& link, Setting reads) {
    return std::any_of(link.exchanges.begin(), link.exchanges.end(),
                       [&](const Exchange& e) { return is_query(e) && e.reads == reads; });
}

void forget_exchanges(Link& link) { link.exchanges.clear(); }

void age_exchanges(Link& link) {
    ++link.ticks;
    while (!link.exchanges.empty() && link.ticks - link.exchanges.front().sent_tick > kOwedTicks)
        link.exchanges.pop_front();
}

}  // namespace pelora
