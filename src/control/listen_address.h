// The address the control port listens on (configuration line 10): a
// numeric IPv4 or IPv6 address, read as inet_pton reads one. Names, and
// the short forms the system would also take ("0" for every address,
// "127.1"), are not addresses here: an easy slip must not open the radio
// to the network.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pelora {

// The 16 bytes of an IPv6 address; an IPv4 address as IPv6 sees it
// (::ffff:a.b.c.d).
using AddressBytes = std::array<unsigned char, 16>;

std::optional<AddressBytes> parse_listen_address(std::string_view text);
// Only programs on this computer reach it: 127.0.0.0/8, ::1, and 127.x
// written as IPv6.
bool is_loopback(const AddressBytes& address);
// An IPv4 address (or one written as IPv6): its four numbers.
std::optional<std::array<int, 4>> ipv4_numbers(const AddressBytes& address);

}  // namespace pelora
