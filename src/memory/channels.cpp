/*
 * Checks a stored channel line by the position of its characters, without turning it into a record
 * or changing it.
 */
#include "memory/channels.h"

#include "memory/band_memory.h"

namespace pelora {

bool channel_used(std::string_view record) { return !record.empty() && record[0] != '9'; }

bool valid_channel_record(std::string_view r) {
    if (r.size() < 31 || (r[0] != '0' && r[0] != '1')) return false;
    if (!panel_mode_digit(r[1]) || !all_digits(r.substr(2, 2))) return false;
    int band = text_to_number(r.substr(2, 2));
    if (!((band >= 1 && band <= 13) || band == 99)) return false;
    // The size test above keeps these offsets in range; the last three characters must be digits
    // wherever the line ends.
    return r[4] == 'A' && all_digits(r.substr(5, 11)) && r[16] == 'B' &&
           all_digits(r.substr(17, 11)) && all_digits(r.substr(r.size() - 3));
}

}  // namespace pelora
