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

// The noise blanker and noise reduction: switched on, each becomes the
// level L adjusts, and its level is read from the radio.
struct NoiseFeature {
    Feature feature;
    bool RadioSettings::*on;
    LevelChoice choice;
    Level RadioProfile::*level;
    std::optional<int> RadioSettings::*level_value;
};

constexpr NoiseFeature kNoiseBlanker{{"nb", &RadioProfile::noise_blanker}, &RadioSettings::noise_blanker_on,
                                     LevelChoice::noise_blanker, &RadioProfile::nb_level, &RadioSettings::nb_level};
constexpr NoiseFeature kNoiseReduction{{"nr", &RadioProfile::noise_reduction}, &RadioSettings::noise_reduction_on,
                                       LevelChoice::noise_reduction, &RadioProfile::nr_level, &RadioSettings::nr_level};

void toggle_noise(Panel& p, const NoiseFeature& f) {
    bool turning_on = !(p.radio.*f.on);
    if (turning_on)
        p.radio.level_select = f.choice;
    else if (p.radio.level_select == f.choice)
        p.radio.level_select = LevelChoice::none;
    toggle(p, p.radio.*f.on, f.feature);
    if (turning_on) read_level(p, profile(p).*f.level, p.radio.*f.level_value);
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

std::string_view notch_name(const Panel& p) {
    constexpr ClipName kNotch = "notch", kBeatCanceller = "bc";
    return profile(p).notch_kind == NotchKind::beat_canceller ? kBeatCanceller : kNotch;
}

void toggle_notch(Panel& p) {
    // The TS-480's beat canceller in the notch's place, by its own name.
    play_clip(p, notch_name(p));
    play_clip(p, p.radio.notch_on ? "off" : "on");
    const Switch& notch = profile(p).notch;
    p.link.command = p.radio.notch_on ? notch.off : notch.on;
    p.radio.notch_on = !p.radio.notch_on;
    p.link.poll_suspended = false;
    send_command(p);
    draw_status_line(p);
}

void toggle_noise_blanker(Panel& p) {
    toggle_noise(p, kNoiseBlanker);
    p.link.tick_count = 0;
    draw_status_line(p);
}

void toggle_noise_reduction(Panel& p) {
    toggle_noise(p, kNoiseReduction);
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
