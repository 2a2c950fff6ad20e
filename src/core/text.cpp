/*
 * Cuts, searches and converts text with positions counted from 1, so that 0 can mean "not found".
 * Positions outside the text give an empty string or '\0', and numbers out of range are clamped,
 * so callers need no checks of their own beforehand.
 */
#include "core/text.h"

#include <climits>

namespace pelora {

std::string mid(std::string_view s, int pos, int len) {
    if (len <= 0) return {};
    // In long long, pos + len cannot overflow. Positions before 1 still use up the length:
    // mid("ABCDE", 0, 3) covers 0 to 2 and gives "AB".
    long long first = pos;
    long long last = first + len - 1;  // inclusive, from 1
    if (first < 1) first = 1;
    if (last > static_cast<long long>(s.size())) last = static_cast<long long>(s.size());
    if (first > last) return {};
    return std::string(s.substr(static_cast<std::size_t>(first - 1),
                                static_cast<std::size_t>(last - first + 1)));
}

std::string from(std::string_view s, int pos) {
    if (pos < 1) pos = 1;
    if (static_cast<std::size_t>(pos) > s.size()) return {};
    return std::string(s.substr(static_cast<std::size_t>(pos - 1)));
}

std::string right(std::string_view s, int n) {
    if (n <= 0) return {};
    if (static_cast<std::size_t>(n) >= s.size()) return std::string(s);
    return std::string(s.substr(s.size() - static_cast<std::size_t>(n)));
}

char char_at(std::string_view s, int pos) {
    if (pos < 1 || static_cast<std::size_t>(pos) > s.size()) return '\0';
    return s[static_cast<std::size_t>(pos - 1)];
}

int find_text(std::string_view s, std::string_view needle) {
    auto at = s.find(needle);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int text_to_number(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && s[i] == '-') {
        negative = true;
        ++i;
    }
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // Growth stops once the value is past INT_MAX, so a long run of digits cannot overflow
        // long long and is clamped below. Text without leading digits gives 0.
        if (value <= INT_MAX) value = value * 10 + (s[i] - '0');
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string number_text(long long n) {
    return " " + std::to_string(n);
}

std::string zero_padded(long long value, int width) {
    // top is the first number too wide for the field: with width 2 it is 100, so 7 gives "07", 123
    // gives "99" and -5 gives "00". The loop's bound keeps top itself from overflowing at large
    // widths.
    long long top = 1;
    for (int i = 0; i < width && top <= LLONG_MAX / 10; ++i) top *= 10;
    if (value < 0) value = 0;
    if (value > top - 1) value = top - 1;
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace pelora
