// Texts of fixed capacity and the fixed-position reads the panel makes on
// them. Positions count from 1, as the records and radio answers are laid
// out; every read is bounds-checked, because radio answers and memory
// records come from outside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelora {

template <std::size_t Capacity>
class FixedText {
public:
    static constexpr std::size_t capacity = Capacity;

    FixedText() = default;
    FixedText(std::string_view s) { assign(s); }
    FixedText(const char* s) { assign(s); }
    FixedText(const std::string& s) { assign(s); }

    FixedText& operator=(std::string_view s) { assign(s); return *this; }
    FixedText& operator=(const char* s) { assign(s); return *this; }
    FixedText& operator=(const std::string& s) { assign(s); return *this; }
    FixedText& operator+=(std::string_view s) {
        if (text_.size() < Capacity) text_.append(s.substr(0, Capacity - text_.size()));
        return *this;
    }
    FixedText& operator+=(char c) {
        if (text_.size() < Capacity) text_.push_back(c);
        return *this;
    }

    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }
    char operator[](std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    bool starts_with(std::string_view prefix) const {
        return text_.compare(0, prefix.size(), prefix) == 0;
    }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.text_ == b; }
    friend bool operator!=(const FixedText& a, std::string_view b) { return a.text_ != b; }
    friend std::string operator+(const FixedText& a, std::string_view b) {
        return a.text_ + std::string(b);
    }
    friend std::string operator+(std::string_view a, const FixedText& b) {
        return std::string(a) + b.text_;
    }

private:
    void assign(std::string_view s) { text_.assign(s.substr(0, Capacity)); }
    std::string text_;
};

using Text = FixedText<254>;       // every text of the panel
using ReplyText = FixedText<255>;  // the bytes of one read

// Characters pos .. pos+len-1 (from 1); the part outside s is left out.
std::string mid(std::string_view s, int pos, int len);
// Characters from pos (from 1) to the end.
std::string from(std::string_view s, int pos);
// The last n characters (all of s when shorter).
std::string right(std::string_view s, int n);
// The character at pos (from 1), or '\0' outside s.
char char_at(std::string_view s, int pos);
// Position (from 1) of the first occurrence of needle, 0 when absent.
int find_text(std::string_view s, std::string_view needle);

// Text to number: leading blanks and tabs are skipped, an optional "-" and
// the digits are read, reading stops at the first other character; no
// digits give 0. Values beyond the integer range are held at its ends.
int text_to_number(std::string_view s);
// Number text: one blank, then "-" for a negative number, then the digits.
std::string number_text(long long n);
// The value as exactly `width` decimal digits with leading zeros, held
// within 0 .. 10^width - 1 so that a command never grows or shrinks.
std::string zero_padded(long long value, int width);
// True when s is not empty and holds only the digits 0-9.
bool all_digits(std::string_view s);

}  // namespace pelora
