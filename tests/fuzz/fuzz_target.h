// What every fuzz target shares: how a finding is reported, the check of
// the wire, and the record layouts checked apart from the panel's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/scenario.h"
#include "support/wire_check.h"

namespace pelora::fuzz {

// Reports a finding on standard error and aborts, so that libFuzzer keeps
// the input (and a replay of the corpus fails).
[[noreturn]] void failure(const std::string& what);

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The panel's writes go through a check, a malformed one being a finding,
// and the window keeps no record of what it draws.
class Harness {
public:
    explicit Harness(testing::Scenario& s);

private:
    testing::CheckedPort checked_;
};

// Lines as the files are read: ended by CR LF, LF, CR or CR CR LF.
std::vector<std::string> file_lines(std::string_view text);

// A band record: VFO digit 0-2, a mode digit of the panel (1-5, 7), "A" and
// 11 digits, "B" and 11 digits, a tone field of 3 digits.
bool band_record_form(std::string_view r);
// A channel record: "9..." (empty), or VFO digit 0-1, mode digit, two band
// digits, "A" and 11 digits, "B" and 11 digits, and the tone field: "999"
// or "0" followed by the three digits of the tone ("0008").
bool channel_record_form(std::string_view r);

// Every band and channel line of a memory file written by the panel in a
// run that started from no file has its record form.
void check_memory_file_records(std::string_view file);

}  // namespace pelora::fuzz
