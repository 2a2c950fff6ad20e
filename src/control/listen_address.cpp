#include "control/listen_address.h"

#include <vector>

namespace pelora {

namespace {

constexpr AddressBytes kMappedPrefix = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four numbers of 0 to 255, one to three digits each, no other character.
std::optional<std::array<unsigned char, 4>> parse_ipv4(std::string_view text) {
    std::array<unsigned char, 4> out{};
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text[0] != '.') return std::nullopt;
            text.remove_prefix(1);
        }
        std::size_t n = 0;
        int value = 0;
        while (n < text.size() && digit(text[n]) && n < 3) value = value * 10 + (text[n++] - '0');
        // The loop stops after three digits, so value stays below 1000 and cannot overflow; a
        // fourth digit, as in "1234", is refused here.
        if (n == 0 || value > 255 || (n < text.size() && digit(text[n]))) return std::nullopt;
        out[part] = static_cast<unsigned char>(value);
        text.remove_prefix(n);
    }
    if (!text.empty()) return std::nullopt;
    return out;
}

// Groups of one to four hexadecimal digits, one "::" for a run of zero
// groups, and an IPv4 address as the last two groups.
std::optional<AddressBytes> parse_ipv6(std::string_view text) {
    // Groups before the "::" go to head, those after it to tail; without a "::" tail stays empty.
    std::vector<unsigned> head, tail;
    std::vector<unsigned>* groups = &head;
    bool gap = false;
    if (text.substr(0, 2) == "::") {
        gap = true;
        groups = &tail;
        text.remove_prefix(2);
    } else if (!text.empty() && text[0] == ':') {
        return std::nullopt;
    }
    while (!text.empty()) {
        std::size_t end = text.find(':');
        std::string_view group = text.substr(0, end);
        // Only the last group may be dotted; an earlier one fails as hexadecimal below.
        if (group.find('.') != std::string_view::npos && end == std::string_view::npos) {
            auto v4 = parse_ipv4(group);
            if (!v4) return std::nullopt;
            groups->push_back((*v4)[0] << 8 | (*v4)[1]);
            groups->push_back((*v4)[2] << 8 | (*v4)[3]);
            text = {};
            break;
        }
        if (group.empty() || group.size() > 4) return std::nullopt;
        unsigned value = 0;
        for (char c : group) {
            int v = hex_value(c);
            if (v < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(v);
        }
        groups->push_back(value);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        if (!text.empty() && text[0] == ':') {
            // A second "::" would leave the length of each zero run undecided.
            if (gap) return std::nullopt;
            gap = true;
            groups = &tail;
            text.remove_prefix(1);
        } else if (text.empty()) {
            return std::nullopt;  // a single ":" at the end
        }
    }
    std::size_t count = head.size() + tail.size();
    // A "::" must stand for at least one group, so at most seven may be written beside it.
    if (gap ? count > 7 : count != 8) return std::nullopt;
    AddressBytes out{};
    std::size_t at = 0;
    for (unsigned g : head) {
        out[at++] = static_cast<unsigned char>(g >> 8);
        out[at++] = static_cast<unsigned char>(g & 0xff);
    }
    at = 16 - 2 * tail.size();
    for (unsigned g : tail) {
        out[at++] = static_cast<unsigned char>(g >> 8);
        out[at++] = static_cast<unsigned char>(g & 0xff);
    }
    return out;
}

bool mapped(const AddressBytes& a) {
    for (int i = 0; i < 12; ++i)
        if (a[i] != kMappedPrefix[i]) return false;
    return true;
}

}  // namespace

std::optional<AddressBytes> parse_listen_address(std::string_view text) {
    if (auto v4 = parse_ipv4(text)) {
        AddressBytes out = kMappedPrefix;
        for (int i = 0; i < 4; ++i) out[12 + i] = (*v4)[i];
        return out;
    }
    if (text.find(':') != std::string_view::npos) return parse_ipv6(text);
    return std::nullopt;
}

bool is_loopback(const AddressBytes& a) {
    if (mapped(a)) return a[12] == 127;
    for (int i = 0; i < 15; ++i)
        if (a[i] != 0) return false;
    return a[15] == 1;
}

// Empty for an address that is not mapped, ::1 included.
std::optional<std::array<int, 4>> ipv4_numbers(const AddressBytes& a) {
    if (!mapped(a)) return std::nullopt;
    return std::array<int, 4>{a[12], a[13], a[14], a[15]};
}

}  // namespace pelora
