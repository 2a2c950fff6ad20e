/*
 * Checks each write against the general form of a command and reports the first rule it breaks,
 * then forwards the bytes unchanged either way.
 */
#include "support/wire_check.h"

namespace pelora::testing {

namespace {

bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string malformed_command(std::string_view bytes) {
    // The length test comes first because the letter test below reads the first two bytes.
    if (bytes.size() < 3) return "shorter than two letters and \";\"";
    if (bytes.size() > kMaxCommandBytes) return "longer than " + std::to_string(kMaxCommandBytes) + " bytes";
    if (!letter(bytes[0]) || !letter(bytes[1])) return "does not begin with two letters";
    for (char c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return "holds a byte that is not printable ASCII";
    std::size_t end = bytes.find(';');
    // "FA0" has no ";" at all, while "IF;IF;" has its first at index 2 instead of 5, so two
    // commands in one write are reported.
    if (end != bytes.size() - 1) return end == std::string_view::npos ? "has no \";\"" : "holds \";\" before its end";
    return {};
}

bool CheckedPort::write(std::string_view bytes) {
    std::string why = malformed_command(bytes);
    if (!why.empty() && report_) report_(bytes, why);
    return inner_.write(bytes);
}

}  // namespace pelora::testing
