/*
 * Draws the panel's texts through a position and a font kept in MainWindow, which stay as the last
 * call left them. A caller therefore moves and selects a font first, then draws. The status line
 * switches to its small font and back, because draw_mode selects none and relies on the display
 * font being current.
 */
#include "core/screen.h"

namespace pelora {

namespace {

constexpr const char* kHelpLine1 =
    "b=Band  f=Freq  e=Entry m=Mode  s=Meter/SWR  Z=Zero frequency  w=Filter width p=Power";
constexpr const char* kHelpLine2 =
    "         v=VFO B/Split/Repeater  c=channel save  g=goto channel  a=af gain  r=rfgain  n=Menu Nr.";
constexpr const char* kHelpLine3 =
    "        F1=Preamp F2=Attenuator F3=Noise Blanker F4=Noise Reduction F5=Notch  h=help  q=quit";

// A field that is off is overdrawn with blanks, or its word would stay on the window. The blanks
// outnumber the word's characters, as 12 for the 7 of "preamp ".
void draw_field(Panel& p, int x, bool shown, std::string_view word, int blanks) {
    move_to(p, x, 250);
    draw_text(p, shown ? std::string(word) : std::string(static_cast<std::size_t>(blanks), ' '));
}

}  // namespace

void move_to(Panel& p, int x, int y) {
    p.main_window.x = x;
    p.main_window.y = y;
}

void draw_text(Panel& p, std::string_view text) {
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    }
    MainWindow& w = p.main_window;
    // Without a window the position does not move; with one, the next text continues where this
    // one ended.
    if (w.native && !text.empty()) w.x += w.native->draw_text(w.x, w.y, w.font, text);
}

// Adding 36, half of 72, rounds to the nearest pixel: 50 points at 96 pixels per inch give 4836 /
// 72 = 67. 96 also stands in when there is no window or it reports no usable value.
void select_font(Panel& p, std::string_view face, int points, int weight) {
    int ppi = p.main_window.native ? p.main_window.native->pixels_per_inch() : 96;
    if (ppi <= 0) ppi = 96;
    // Points to a character height in pixels, rounded as the system does.
    int height = (points * ppi + 36) / 72;
    p.main_window.font = FontSpec{std::string(face), height, weight};
}

void select_display_font(Panel& p) { select_font(p, kDisplayFace, 50, 700); }

void select_status_font(Panel& p) { select_font(p, kDisplayFace, 20, 20); }

// Selects no font, so it has to run before the first font selection to appear in the default one.
void draw_start_screen(Panel& p) {
    move_to(p, 300, 10);
    draw_text(p, p.config.title_text);
    move_to(p, 190, 355);
    draw_text(p, kHelpLine1);
    move_to(p, 155, 380);
    draw_text(p, kHelpLine2);
    move_to(p, 155, 405);
    draw_text(p, kHelpLine3);
}

void draw_mode(Panel& p) {
    const RadioSettings& r = p.radio;
    move_to(p, kModeAt);
    switch (r.mode) {
        case Mode::lsb: draw_text(p, "LSB "); break;
        case Mode::usb: draw_text(p, "USB "); break;
        case Mode::cw:
            // FSK is held as CW in its own form.
            if (r.mode_form == "RTTYR")
                draw_text(p, "RTTYR");
            else
                draw_text(p, r.mode_form == "RTTY" ? "RTTY " : "CW   ");
            break;
        case Mode::am: draw_text(p, "AM   "); break;
        case Mode::fm_narrow: draw_text(p, "FMN  "); break;
        case Mode::fm: draw_text(p, "FM   "); break;
    }
}

void draw_status_line(Panel& p) {
    select_status_font(p);
    const RadioSettings& r = p.radio;
    draw_field(p, 50, r.preamp_on, "preamp ", 12);
    draw_field(p, 180, r.attenuator_on, "att", 5);
    draw_field(p, 250, r.noise_blanker_on, "nb", 4);
    draw_field(p, 320, r.noise_reduction_on, "nr", 3);
    draw_field(p, 380, r.notch_on, "notch", 9);
    draw_field(p, 480, r.processor_on, "spc", 5);
    if (r.mode == Mode::cw)
        draw_field(p, 580, r.break_in_on, "bin ", 5);
    else
        draw_field(p, 580, r.vox_on, "vox", 5);
    // The text is built even when no tone is held, so value_or keeps that case from throwing;
    // blanks are drawn instead of its "00". Tone 8 shows as "ctcss=08".
    draw_field(p, 680, r.ctcss_tone.has_value(), "ctcss=" + zero_padded(r.ctcss_tone.value_or(0), 2), 16);
    select_display_font(p);
}

}  // namespace pelora
