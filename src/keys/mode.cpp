#include "keys/mode.h"

#include "keys/toggles.h"
#include "link/commands.h"
#include "link/transport.h"
#include "shell/screen.h"
#include "speech/clip_player.h"

namespace pelora {

namespace {

// CW widths the radio takes: the arrows step by 100 Hz, these rules pull
// each step onto the next width that exists, in this order.
int cw_width(int w) {
    if (w > 2500) w = 2500;
    if (w == 2400) w = 2000;
    if (w == 1900) w = 1500;
    if (w == 1400) w = 1000;
    if (w == 900) w = 600;
    if (w < 100) w = 50;
    if (w == 150) w = 200;
    if (w == 700) w = 1000;
    if (w == 1100) w = 1500;
    if (w == 1600) w = 2000;
    if (w == 2100) w = 2500;
    return w;
}

void send(Panel& p, std::string_view command) {
    p.command = command;
    send_command(p);
}

}  // namespace

void send_filter_width(Panel& p) {
    std::string command;
    if (p.mode == 1 || p.mode == 2) {
        if (p.filter_width < 0) p.filter_width = 0;
        if (p.filter_width > 12) p.filter_width = 12;
        p.ssb_filter_index = p.filter_width;
        command = radio::ssb_filter(p.filter_width);
        if (p.filter_width == 0) play_clip(p, "min");
        if (p.filter_width == 12) play_clip(p, "max");
    } else if (p.mode == 3) {
        p.filter_width = cw_width(p.filter_width);
        p.cw_filter_width = p.filter_width;
        command = radio::cw_filter(p.filter_width);
        if (p.filter_width == 50) play_clip(p, "min");
        if (p.filter_width == 2500) play_clip(p, "max");
    } else {
        int last_digit = p.filter_width % 10;
        if (last_digit < 0) last_digit = -last_digit;
        command = "SH0" + std::to_string(last_digit);
    }
    send(p, command);
    if (p.mode == 5) send(p, radio::fm_narrow);
    if (p.mode == 7) send(p, radio::fm_wide);
}

void set_mode(Panel& p) {
    if ((p.ctcss_on == 1 || p.tone_entry == 1) && p.mode != 5) {
        send(p, radio::tone_off);
        p.ctcss_on = 0;
        p.tone_entry = 0;
        p.ctcss_tone = "999";
    }
    move_to(p, 50, 45);
    switch (p.mode) {
        case 1:
        case 2:
            send(p, p.mode == 1 ? p.mode_command_lsb : p.mode_command_usb);
            p.filter_width = p.ssb_filter_index;
            send_filter_width(p);
            draw_text(p, p.mode == 1 ? "LSB " : "USB ");
            break;
        case 3:
            send(p, p.mode_command_cw);
            p.filter_width = p.cw_filter_width;
            send_filter_width(p);
            draw_text(p, "CW   ");
            break;
        case 4:
            send(p, p.mode_command_am);
            p.filter_width = 2;
            send_filter_width(p);
            draw_text(p, "AM   ");
            break;
        case 5:
        case 7:
            send(p, p.mode_command_fm);
            draw_text(p, p.mode == 5 ? "FMN  " : "FM   ");
            break;
        default:
            break;
    }
    if (p.mode == 5 || p.mode == 7) {
        p.filter_width = 8;
        send_filter_width(p);
        read_reply(p);
        pause(p);
        send(p, radio::query_squelch);
        pause(p);
        read_reply(p);
        // "SQ0" + three digits, read where it stands: a poll answer that was
        // on its way may come first in the same read.
        if (int at = find_text(p.reply, "SQ")) p.squelch = text_to_number(mid(p.reply, at + 3, 3));
        if (p.squelch == 0) p.squelch = 60;
    }
    if (p.band == 99 || p.band < 1 || p.band > 13) return;
    Text& record = p.band_memory[static_cast<std::size_t>(p.band)];
    std::string tail = right(record, 27);
    record = std::to_string(p.vfo_b >= 0 && p.vfo_b <= 9 ? p.vfo_b : 0) +
             std::to_string(p.mode >= 0 && p.mode <= 9 ? p.mode : 0) + tail;
    draw_status_line(p);
}

}  // namespace pelora
