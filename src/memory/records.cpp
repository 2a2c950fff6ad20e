/*
 * Turns band and channel records into fixed-position text and back. The writers join the fields in
 * order; the readers test length, markers and field values before they hand anything back, so a
 * text gives a whole record or none. The slot functions build on the channel pair: a line that is
 * no channel record travels as a kept line, and is written from that instead of being lost.
 */
#include "memory/records.h"

#include "core/text.h"

namespace pelora {

namespace {

constexpr std::string_view kNoTone = "999";
constexpr std::string_view kEmptyChannel = "9";

std::string frequency_digits(long long hz) { return zero_padded(hz, 11); }

// The 11 digits at `at` (from 0) as hertz; none unless all are digits.
std::optional<long long> frequency_at(std::string_view text, std::size_t at) {
    // substr throws when `at` lies past the end, so the callers test the length first; a text that
    // ends early gives fewer than 11 characters and is refused below.
    std::string_view digits = text.substr(at, 11);
    if (digits.size() != 11 || !all_digits(digits)) return std::nullopt;
    // Eleven digits can exceed 32 bits but fit a long long, so this cannot overflow.
    return std::stoll(std::string(digits));
}

std::optional<int> digit_at(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
    return text[at] - '0';
}

// "999", or `lead` followed by the tone number's two digits.
std::string tone_field(const std::optional<int>& tone, std::string_view lead) {
    // Tone 5 gives "005" with the lead "0" and "0005" with "00", so a channel line is one
    // character longer with a tone than without.
    return tone ? std::string(lead) + zero_padded(*tone, 2) : std::string(kNoTone);
}

// The tone of a field written by tone_field; false when it is not one.
bool read_tone_field(std::string_view field, std::string_view lead, std::optional<int>& tone) {
    if (field == kNoTone) {
        tone.reset();
        return true;
    }
    // The length is compared first, so both substr calls stay in range and trailing characters are
    // refused.
    if (field.size() != lead.size() + 2 || field.substr(0, lead.size()) != lead || !all_digits(field.substr(lead.size())))
        return false;
    tone = text_to_number(field.substr(lead.size()));
    return true;
}

std::string band_field(const std::optional<Band>& band) {
    return band ? zero_padded(band_index(*band), 2) : std::string("99");
}

}  // namespace

std::string band_record_text(const BandRecord& r) {
    return std::to_string(static_cast<int>(r.split)) + std::to_string(mode_code(r.mode)) + "A" +
           frequency_digits(r.vfo_a_hz) + "B" + frequency_digits(r.vfo_b_hz) + tone_field(r.tone, "0");
}

std::optional<BandRecord> band_record_of_text(std::string_view t) {
    // 29 is 2 + 12 + 12 + 3: two codes, two marked frequencies and the tone field.
    if (t.size() != 29 || t[2] != 'A' || t[14] != 'B') return std::nullopt;
    std::optional<int> split = digit_at(t, 0), mode = digit_at(t, 1);
    std::optional<long long> a = frequency_at(t, 3), b = frequency_at(t, 15);
    // A band's split has three values, 0 to 2; a channel's flag has only two.
    if (!split || *split > 2 || !mode || !mode_of_code(*mode) || !a || !b) return std::nullopt;
    BandRecord r;
    if (!read_tone_field(t.substr(26), "0", r.tone)) return std::nullopt;
    r.split = static_cast<Split>(*split);
    r.mode = *mode_of_code(*mode);
    r.vfo_a_hz = *a;
    r.vfo_b_hz = *b;
    return r;
}

std::string channel_record_text(const ChannelRecord& r) {
    return std::string(r.split ? "1" : "0") + std::to_string(mode_code(r.mode)) + band_field(r.band) + "A" +
           frequency_digits(r.vfo_a_hz) + "B" + frequency_digits(r.vfo_b_hz) + tone_field(r.tone, "00");
}

std::optional<ChannelRecord> channel_record_of_text(std::string_view t) {
    // 31 is the length without a tone. The exact length is settled by read_tone_field, which gets
    // everything from offset 28.
    if (t.size() < 31 || t[4] != 'A' || t[16] != 'B') return std::nullopt;
    std::optional<int> split = digit_at(t, 0), mode = digit_at(t, 1);
    std::optional<long long> a = frequency_at(t, 5), b = frequency_at(t, 17);
    if (!split || *split > 1 || !mode || !mode_of_code(*mode) || !a || !b) return std::nullopt;
    std::string_view band = t.substr(2, 2);
    if (!all_digits(band)) return std::nullopt;
    ChannelRecord r;
    // "99" leaves r.band empty; another number must name a band, or the whole line is refused.
    if (band != "99") {
        r.band = band_of_index(text_to_number(band));
        if (!r.band) return std::nullopt;
    }
    if (!read_tone_field(t.substr(28), "00", r.tone)) return std::nullopt;
    r.split = *split == 1;
    r.mode = *mode_of_code(*mode);
    r.vfo_a_hz = *a;
    r.vfo_b_hz = *b;
    return r;
}

std::string channel_line(const ChannelSlot& slot) {
    if (const auto* record = std::get_if<ChannelRecord>(&slot)) return channel_record_text(*record);
    if (const auto* kept = std::get_if<KeptChannelLine>(&slot)) return kept->line.str();
    return std::string(kEmptyChannel);
}

ChannelSlot channel_slot_of_line(std::string_view line) {
    // An empty slot holds neither a record nor a kept line, which is how channel_line comes to
    // write "9".
    if (line.empty() || line == kEmptyChannel) return {};
    if (std::optional<ChannelRecord> record = channel_record_of_text(line)) return *record;
    return KeptChannelLine{line};
}

bool slot_used(const ChannelSlot& slot) {
    if (std::holds_alternative<ChannelRecord>(slot)) return true;
    const auto* kept = std::get_if<KeptChannelLine>(&slot);
    // A longer line that begins with "9" is kept for writing back, yet counts as unused.
    return kept && !kept->line.empty() && kept->line[0] != '9';
}

}  // namespace pelora
