// The polling cycle: each 50 ms tick either sends the next query (the
// frequency, then a meter, in turn) or reads and handles the answer to the
// previous one.
#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"

namespace pelora {

void handle_timer_tick(Panel& p);
// True for a frequency answer: "FA" or "FB", eleven digits, ";" at 14.
bool frequency_answer(std::string_view reply);
// A reply that starts with "FA" or "FB": first contact, or the frequency
// shown, stored in the band memory and taken as the working frequency.
void handle_frequency_reply(Panel& p);
// The 12-character frequency text of 11 digits of hertz: five MHz digits
// with their leading zeros as blanks, ".", six digits.
std::string frequency_display_text(std::string_view digits);
// A command that sets a VFO ("FA" or "FB" + 11 digits, without ";"): the
// panel takes the frequency sent as that VFO's and, for the working VFO,
// as the frequency it tunes from and speaks, without waiting for the
// radio's next answer.
void take_frequency_sent(Panel& p, std::string_view command);
// A VFO's frequency back as it was before a set the radio refused: shown,
// and the band the band keys start from, without a word.
void restore_frequency(Panel& p, bool vfo_b, long long hz);

}  // namespace pelora
