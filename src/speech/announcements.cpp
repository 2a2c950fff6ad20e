/*
 * Turns the radio's state into clips, played in the order the words are to be heard. A frequency
 * comes either as the display's text or as a number of hertz, which is first put into the same
 * 12-character form, so one routine speaks both. Values with a decimal are split by integer
 * division around the "point" clip. Where a reading is missing, a clip of its own takes its place.
 */
#include "speech/announcements.h"

#include "core/clip_file.h"
#include "core/voice.h"
#include "radio/radio_profile.h"
#include "speech/numbers.h"

namespace pelora {

namespace {
// The single-hertz digit, position 12 of the 12-character form, is never spoken.
constexpr int kLastSpokenPosition = 11;
}  // namespace

// The frequency's text: the MHz, ".", the decimals, of which the digits up
// to the last that is not 0 are said (the single hertz never).
void speak_frequency_text(Panel& p, std::string_view text) {
    int point = find_text(text, ".");
    // Positions count from 1 and 0 means not found; the place behind the last character then
    // stands in for the point.
    if (point == 0) point = static_cast<int>(text.size()) + 1;
    for (int i = 1; i < point; ++i) play_clip(p, mid(text, i, 1));
    // Whole megahertz get no decimals: "   14.000000" is said as 1, 4, mhz.
    if (right(text, 6) == "000000") {
        play_clip(p, "mhz");
        return;
    }
    play_clip(p, "point");
    // The smaller of the two keeps a shorter text from being read past its end.
    int last = std::min(kLastSpokenPosition, static_cast<int>(text.size()));
    for (int i = point + 1; i <= last; ++i) {
        play_clip(p, mid(text, i, 1));
        // Stops once only zeros are left: "   14.074000" gives 1, 4, point, 0, 7, 4, mhz, as "00"
        // remains after the 4.
        if (text_to_number(mid(text, i + 1, last - i)) == 0) {
            play_clip(p, "mhz");
            return;
        }
    }
    play_clip(p, "mhz");
}

void speak_frequency(Panel& p) {
    std::string_view text = p.radio.frequency_text;
    if (text.empty()) {
        play_clip(p, "nc");
        return;
    }
    if (split_on(p.radio.vfo_b)) play_clip(p, "vfob");
    speak_frequency_text(p, text);
}

void speak_hz(Panel& p, long long hz) {
    if (hz < 0) hz = 0;
    // The modulo holds the number to 11 digits, so that with the point the text has exactly 12
    // characters.
    std::string digits = zero_padded(hz % 100000000000LL, 11);
    // The display's form: the MHz with blanks for their leading zeros.
    std::string text = digits.substr(0, 5) + "." + digits.substr(5);
    for (char& c : text) {
        // Ends at the point at the latest, so zeros in the decimals stay: 7030000 becomes "
        // 7.030000".
        if (c != '0') break;
        c = ' ';
    }
    speak_frequency_text(p, text);
}

void speak_mode_name(Panel& p, Mode mode) {
    switch (mode) {
        case Mode::lsb: play_clip(p, "lsb.wav"); break;
        case Mode::usb: play_clip(p, "usb.wav"); break;
        case Mode::cw: play_clip(p, "cw.wav"); break;
        case Mode::am: play_clip(p, "am.wav"); break;
        case Mode::fm_narrow:
            play_clip(p, "fm.wav");
            play_clip(p, "nar.wav");
            break;
        case Mode::fm: play_clip(p, "fm.wav"); break;
    }
}

void speak_mode(Panel& p) {
    // The radio's own forms of the modes, by Hamlib's names: FSK (RTTY) is
    // held as CW.
    std::string_view form = p.radio.mode_form.str();
    bool fsk = form == "RTTY" || form == "RTTYR";
    if (fsk)
        play_clip(p, "rtty");
    else
        speak_mode_name(p, p.radio.mode);
    // These follow the mode's name: PKTUSB with the mode held as USB gives "usb", "data", and
    // RTTYR gives "rtty", "reverse".
    if (form.substr(0, 3) == "PKT") play_clip(p, "data");
    if (form == "CWR" || form == "RTTYR") play_clip(p, "reverse");
}

void speak_filter_width(Panel& p) {
    play_clip(p, "bw");
    speak_width_value(p);
}

// The stored width is a table index in SSB but hertz in CW; in other modes nothing is said.
void speak_width_value(Panel& p) {
    int w = p.radio.filter_width;
    if (is_ssb(p.radio.mode)) {
        // The index's high cut by the model's table, in kilohertz to one decimal.
        const RadioProfile& model = profile(p);
        // Held within the table, as the index is used on the array unchecked.
        int i = w < 0 ? 0 : (w > model.ssb_max_index ? model.ssb_max_index : w);
        // A cut of 2800 Hz gives 28, said as 2, point, 8.
        int hundreds = model.ssb_high_cut_hz[i] / 100;
        play_clip(p, digit_clip(hundreds / 10));
        play_clip(p, "point");
        play_clip(p, digit_clip(hundreds % 10));
        play_clip(p, "khz");
    } else if (p.radio.mode == Mode::cw) {
        if (w < 1000) {
            speak_number(p, w);
            play_clip(p, "hz");
        } else {
            play_clip(p, w < 2000 ? "1" : "2");
            play_clip(p, "point");
            // The second digit is the hundreds: 1500 is said as 1, point, 5, khz.
            play_clip(p, mid(std::to_string(w), 2, 1));
            play_clip(p, "khz");
        }
    }
}

void speak_power(Panel& p) {
    speak_number(p, p.radio.power_watts);
    play_clip(p, "watts");
}

void speak_band(Panel& p) {
    // Must stay in the order of band_index(), which counts from 1: "40" is at place 4.
    static constexpr ClipName kNames[] = {"",   "160", "80", "60", "40", "30", "20",
                                                  "17", "15",  "12", "10", "6",  "2",  "70"};
    if (p.bands.band) {
        play_clip(p, kNames[band_index(*p.bands.band)]);
        play_clip(p, "metres");
    } else {
        play_clip(p, "un");
    }
}

void speak_tone(Panel& p, int n) {
    play_clip(p, "ctcss");
    std::optional<int> tenths = tone_tenths_hz(profile(p), n);
    // A number outside the table is still said, digit by digit: 50 as 5, 0.
    if (!tenths) {
        speak_digits(p, zero_padded(n, 2));
        return;
    }
    // Tenths are split here: 885 gives 88, point, 5, while 1000 gives just 100.
    speak_number(p, *tenths / 10);
    if (*tenths % 10 != 0) {
        play_clip(p, "point");
        play_clip(p, digit_clip(*tenths % 10));
    }
}

void speak_utc_time(Panel& p) {
    LocalTime t = p.services.clock ? p.services.clock->utc_time() : LocalTime{};
    // Padding keeps four digits: 9:05 is said as 0, 9, 0, 5.
    speak_digits(p, zero_padded(t.hour, 2) + zero_padded(t.minute, 2));
    play_clip(p, "utc");
}

}  // namespace pelora
