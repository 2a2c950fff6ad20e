/*
 * Turns a configuration line into the host, TCP port and bridge kind of a port on another machine.
 * The value is cut at "://", then at the first slash, then at the last colon. A line without "://"
 * gives no address, while a flawed one gives an address with port 0, so a caller can tell the two
 * apart.
 */
#include "core/network_address.h"

#include <cctype>
#include <string>

namespace pelora {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Only a is lowered, so b must be given in lower case.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// 1 to 65535 in decimal, or 0.
int tcp_port(std::string_view digits) {
    // At most five digits keep n within 99999, so it cannot overflow before the range test.
    if (digits.empty() || digits.size() > 5) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= 65535 ? n : 0;
}

}  // namespace

std::optional<NetworkAddress> network_address_of(std::string_view line) {
    std::size_t eq = line.find('=');
    std::string_view value = trimmed(eq == std::string_view::npos ? line : line.substr(eq + 1));
    std::size_t scheme_end = value.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    NetworkAddress address;
    std::string_view scheme = value.substr(0, scheme_end);
    std::string_view rest = value.substr(scheme_end + 3);
    // A slash after the port (a copied URL) ends the address.
    rest = rest.substr(0, rest.find('/'));
    bool known = true;
    if (same_letters(scheme, "rfc2217"))
        address.bridge = Bridge::rfc2217;
    else if (same_letters(scheme, "tcp"))
        address.bridge = Bridge::raw;
    else
        known = false;
    // The last colon is the port's, since an IPv6 host has colons of its own: "[::1]:3001" splits
    // into "[::1]" and "3001".
    std::size_t colon = rest.rfind(':');
    std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    address.host = std::string(host);
    address.port = known && colon != std::string_view::npos && !host.empty() ? tcp_port(rest.substr(colon + 1)) : 0;
    return address;
}

}  // namespace pelora
