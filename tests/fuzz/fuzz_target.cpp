/*
 * Turns broken expectations into aborts: a malformed write from the panel, or a memory file line
 * without its record form. Harness points the panel at a checking port around the scenario's own,
 * so it must exist before the first write to be checked and outlive the panel's use of it. The
 * file check splits the text into lines, then judges them by position.
 */
#include "fuzz_target.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/debug_log.h"

namespace pelora::fuzz {

namespace {

bool digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool mode_digit(char c) { return (c >= '1' && c <= '5') || c == '7'; }

}  // namespace

void failure(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::abort();
}

Harness::Harness(testing::Scenario& s)
    : checked_(s.port, [](std::string_view bytes, const std::string& why) {
          failure("malformed write " + escape_control_bytes(bytes) + ": " + why);
      }) {
    s.panel.services.port = &checked_;
    s.window.keeps_draws = false;
}

std::vector<std::string> file_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
        // The loop's own ++i passes the CR, so only the rest of the ending is skipped: "a\r\r\nb"
        // gives "a" and "b", but "a\r\rb" has an empty line between.
        if (c == '\r' && text.substr(i + 1, 2) == "\r\n") i += 2;
        else if (c == '\r' && text.substr(i + 1, 1) == "\n") i += 1;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool band_record_form(std::string_view r) {
    return r.size() == 29 && r[0] >= '0' && r[0] <= '2' && mode_digit(r[1]) && r[2] == 'A' &&
           digits(r.substr(3, 11)) && r[14] == 'B' && digits(r.substr(15, 11)) && digits(r.substr(26, 3));
}

bool channel_record_form(std::string_view r) {
    if (!r.empty() && r[0] == '9') return true;
    // The tone field: "999", or "0" and the three characters of a settled
    // tone ("0" + "008").
    std::string_view tone = r.substr(std::min<std::size_t>(r.size(), 28));
    bool tone_form = tone == "999" || (tone.size() == 4 && tone[0] == '0' && digits(tone));
    return tone_form && (r[0] == '0' || r[0] == '1') && mode_digit(r[1]) && digits(r.substr(2, 2)) &&
           r[4] == 'A' && digits(r.substr(5, 11)) && r[16] == 'B' && digits(r.substr(17, 11));
}

void check_memory_file_records(std::string_view file) {
    std::vector<std::string> lines = file_lines(file);
    if (lines.size() != 114) failure("the memory file has " + std::to_string(lines.size()) + " lines");
    for (std::size_t i = 1; i <= 13; ++i)
        if (!band_record_form(lines[i])) failure("band line " + std::to_string(i + 1) + " is \"" + lines[i] + "\"");
    for (std::size_t i = 14; i < 114; ++i)
        if (!channel_record_form(lines[i]))
            failure("channel line " + std::to_string(i + 1) + " is \"" + lines[i] + "\"");
}

}  // namespace pelora::fuzz
