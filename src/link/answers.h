// The radio's answers cut out of the bytes of the line at their ";". An
// answer may arrive over several reads, and one read may hold several
// answers: the bytes after the last ";" are an answer still arriving, kept
// in `answer_tail` and joined with the next read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/panel.h"
#include "link/exchange.h"

namespace pelora {

// A tail this long without its ";" is line noise, not an answer: dropped.
inline constexpr std::size_t kMaxAnswerTail = 64;

// Joins bytes to the tail and returns the complete answers, each with its
// ";", in the order they came.
std::vector<std::string> take_answers(Panel& p, std::string_view bytes);
// Reads the bytes waiting (at most 255) and returns the answers they
// complete, each matched to the command it answers (link/exchange); nothing
// when none were waiting. Whoever reads, a refusal is heard and the panel's
// belief put back (link/settings), a read-back is taken, and an echo is
// noted: the caller takes the answers to its own queries.
std::vector<RadioAnswer> read_answers(Panel& p);
// Whether any of the answers is the radio's (not an echo).
bool radio_heard(const std::vector<RadioAnswer>& answers);

}  // namespace pelora
