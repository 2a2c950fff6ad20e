// The radio's answers cut out of the bytes of the line at their ";". An
// answer may arrive over several reads, and one read may hold several
// answers: the bytes after the last ";" are an answer still arriving, kept
// in `answer_tail` and joined with the next read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/panel.h"

namespace pelora {

// A tail this long without its ";" is line noise, not an answer: dropped.
inline constexpr std::size_t kMaxAnswerTail = 64;

// Joins bytes to the tail and returns the complete answers, each with its
// ";", in the order they came.
std::vector<std::string> take_answers(Panel& p, std::string_view bytes);
// Reads the bytes waiting (at most 255) and returns the answers they
// complete; nothing when none were waiting.
std::vector<std::string> read_answers(Panel& p);

}  // namespace pelora
