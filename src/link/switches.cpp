#include "link/switches.h"

#include "core/clip_file.h"
#include "core/screen.h"
#include "core/voice.h"
#include "link/queries.h"
#include "link/transport.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"

namespace pelora {

namespace {

// A feature's name clip, and the switch of the model's profile that
// carries its commands.
struct Feature {
    ClipName name_clip;
    Switch RadioProfile::*commands;
};

constexpr Feature kPreamp{"preamp", &RadioProfile::preamp};
constexpr Feature kAttenuator{"at", &RadioProfile::attenuator};
constexpr Feature kProcessor{"spc", &RadioProfile::processor};
// VOX and break-in are switched by the same radio command.
constexpr Feature kBreakIn{"bkin", &RadioProfile::vox};
constexpr Feature kVox{"vox", &RadioProfile::vox};

// Clip, then "on" or "off", then the command: the words come first.
void toggle(Panel& p, bool& state, const Feature& f) {
    const Switch& commands = profile(p).*f.commands;
    play_clip(p, f.name_clip);
    if (!state) {
        p.link.command = commands.on;
        play_clip(p, "on");
    } else {
        p.link.command = commands.off;
        play_clip(p, "off");
    }
    state = !state;
    send_command(p);
}

}  // namespace

void toggle_preamp(Panel& p) {
    toggle(p, p.radio.preamp_on, kPreamp);
    draw_status_line(p);
}

void toggle_attenuator(Panel& p) {
    toggle(p, p.radio.attenuator_on, kAttenuator);
    draw_status_line(p);
}

void toggle_processor(Panel& p) {
    toggle(p, p.radio.processor_on, kProcessor);
    draw_status_line(p);
}

void toggle_notch(Panel& p) {
    play_clip(p, "notch");
    play_clip(p, p.radio.notch_on ? "off" : "on");
    const Switch& notch = profile(p).notch;
    p.link.command = p.radio.notch_on ? notch.off : notch.on;
    p.radio.notch_on = !p.radio.notch_on;
    p.link.poll_suspended = false;
    send_command(p);
    draw_status_line(p);
}

void toggle_noise_blanker(Panel& p) {
    bool turning_on = !p.radio.noise_blanker_on;
    const RadioProfile& model = profile(p);
    play_clip(p, "nb");
    if (turning_on) {
        p.link.command = model.noise_blanker.on;
        play_clip(p, "on");
        p.radio.level_select = LevelChoice::noise_blanker;
    } else {
        p.link.command = model.noise_blanker.off;
        play_clip(p, "off");
        if (p.radio.level_select == LevelChoice::noise_blanker) p.radio.level_select = LevelChoice::none;
    }
    p.radio.noise_blanker_on = turning_on;
    send_command(p);
    if (turning_on) {
        read_level(p, model.nb_level, p.radio.nb_level);
    }
    p.link.tick_count = 0;
    draw_status_line(p);
}

void toggle_noise_reduction(Panel& p) {
    bool turning_on = !p.radio.noise_reduction_on;
    const RadioProfile& model = profile(p);
    play_clip(p, "nr");
    if (turning_on) {
        p.link.command = model.noise_reduction.on;
        play_clip(p, "on");
        p.radio.level_select = LevelChoice::noise_reduction;
    } else {
        p.link.command = model.noise_reduction.off;
        play_clip(p, "off");
        if (p.radio.level_select == LevelChoice::noise_reduction) p.radio.level_select = LevelChoice::none;
    }
    p.radio.noise_reduction_on = turning_on;
    send_command(p);
    if (turning_on) {
        read_level(p, model.nr_level, p.radio.nr_level);
    }
    draw_status_line(p);
}

void toggle_vox(Panel& p) {
    if (p.radio.mode == Mode::cw)
        toggle(p, p.radio.break_in_on, kBreakIn);
    else
        toggle(p, p.radio.vox_on, kVox);
    draw_status_line(p);
}

}  // namespace pelora
