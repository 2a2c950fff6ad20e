/*
 * Ties the commands sent to the radio to the values the panel believes it has, and corrects those
 * values when a set is refused. Tables pair the settings with the model's commands and the panel's
 * fields, so one lookup serves recognition, reading back and storing. A refusal is traced from the
 * command text to its setting, which is either restored on the spot or asked for by a query noted
 * with that setting. The query's answer later comes back under the same setting and overwrites the
 * belief.
 */
#include "link/settings.h"

#include "core/debug_log.h"
#include "core/screen.h"
#include "core/voice.h"
#include "link/polling.h"
#include "link/transport.h"

namespace pelora {

namespace {

// A switch of the model and the panel's flag of it; VOX's flag is break-in
// in CW.
struct SwitchSetting {
    Setting setting;
    // Member pointers keep the table independent of the model: the commands are looked up in
    // whichever profile is in use at the call.
    Switch RadioProfile::*commands;
    bool RadioSettings::*flag;
};

constexpr SwitchSetting kSwitches[] = {
    {Setting::preamp, &RadioProfile::preamp, &RadioSettings::preamp_on},
    {Setting::attenuator, &RadioProfile::attenuator, &RadioSettings::attenuator_on},
    {Setting::noise_blanker, &RadioProfile::noise_blanker, &RadioSettings::noise_blanker_on},
    {Setting::noise_reduction, &RadioProfile::noise_reduction, &RadioSettings::noise_reduction_on},
    {Setting::notch, &RadioProfile::notch, &RadioSettings::notch_on},
    {Setting::processor, &RadioProfile::processor, &RadioSettings::processor_on},
    {Setting::vox, &RadioProfile::vox, &RadioSettings::vox_on},
    {Setting::tone, &RadioProfile::tone, &RadioSettings::ctcss_on},
};

// Levels the panel holds as numbers, read back by their own query.
struct LevelSetting {
    Setting setting;
    Level RadioProfile::*level;
    int RadioSettings::*value;
};

constexpr LevelSetting kLevels[] = {
    {Setting::af_gain, &RadioProfile::af_gain, &RadioSettings::af_gain},
    {Setting::rf_gain, &RadioProfile::rf_gain, &RadioSettings::rf_gain},
    {Setting::squelch, &RadioProfile::squelch, &RadioSettings::squelch},
};

// Levels the panel only steps from the radio's own value: a refused one is
// not read, and asked for before its next step.
struct UnreadLevel {
    Level RadioProfile::*level;
    // Empty means not read, so a refused level can be dropped without putting a wrong number in
    // its place.
    std::optional<int> RadioSettings::*value;
};

constexpr UnreadLevel kUnreadLevels[] = {
    {&RadioProfile::mic_gain, &RadioSettings::mic_gain},
    {&RadioProfile::keyer_speed, &RadioSettings::keyer_speed},
    {&RadioProfile::nb_level, &RadioSettings::nb_level},
    {&RadioProfile::nr_level, &RadioSettings::nr_level},
};

// The command sent, the letters its answer begins with, and the digits after them: the same 11
// that setting_of demands of a frequency set.
constexpr Query kFrequencyA{"FA", "FA", 11};
constexpr Query kFrequencyB{"FB", "FB", 11};
constexpr Query kMode{"MD", "MD", 1};
constexpr Query kPower{"PC", "PC", 3};

std::string_view without_terminator(std::string_view command) {
    if (!command.empty() && command.back() == ';') command.remove_suffix(1);
    return command;
}

// A command of the letters and exactly `digits` digits after them.
bool with_digits(std::string_view command, std::string_view letters, int digits) {
    // The exact length keeps a query from passing as a set: "PC050" fits "PC" with 3 digits, while
    // "PC" alone does not. Empty letters match nothing, otherwise bare digits would pass.
    return !letters.empty() && command.size() == letters.size() + static_cast<std::size_t>(digits) &&
           command.substr(0, letters.size()) == letters && all_digits(command.substr(letters.size()));
}

bool sets_level(std::string_view command, const Level& level) {
    return with_digits(command, level.set, level.set_digits);
}

bool& flag_of(Panel& p, const SwitchSetting& s) {
    // The mode is looked at when the flag is used, so the same VOX command reaches break-in or VOX
    // according to the mode the panel holds then.
    if (s.setting == Setting::vox && p.radio.mode == Mode::cw) return p.radio.break_in_on;
    return p.radio.*s.flag;
}

const SwitchSetting* switch_setting(Setting setting) {
    for (const SwitchSetting& s : kSwitches)
        if (s.setting == setting) return &s;
    return nullptr;
}

const LevelSetting* level_setting(Setting setting) {
    for (const LevelSetting& s : kLevels)
        if (s.setting == setting) return &s;
    return nullptr;
}

Query read_query(const RadioProfile& model, Setting setting) {
    if (setting == Setting::frequency_a) return kFrequencyA;
    if (setting == Setting::frequency_b) return kFrequencyB;
    if (setting == Setting::mode) return kMode;
    if (setting == Setting::power) return kPower;
    if (const SwitchSetting* s = switch_setting(setting)) return (model.*s->commands).read;
    if (const LevelSetting* s = level_setting(setting)) return (model.*s->level).query;
    // An empty command tells read_back that there is nothing to ask.
    return {"", "", 0};
}

// Asks the radio for the setting, unless a read of it is on its way.
void read_back(Panel& p, Setting setting) {
    if (setting == Setting::none || read_owed(p.link, setting)) return;
    Query q = read_query(profile(p), setting);
    if (q.command.empty()) return;
    // send_query sends what stands in the link's command, so whatever was there is overwritten.
    p.link.command = q.command;
    send_query(p, q.letters, setting);
}

// The belief a single refused set leaves: as it was before the set.
void put_back(Panel& p, const Exchange& refused, Setting setting) {
    const RadioProfile& model = profile(p);
    // The log holds the command as it was sent, with its ";", while the profile's commands have
    // none.
    std::string_view command = without_terminator(refused.command);
    if ((setting == Setting::frequency_a || setting == Setting::frequency_b) && refused.hz_before) {
        restore_frequency(p, setting == Setting::frequency_b, *refused.hz_before);
        // The answers to the frequency queries sent before it tell of the
        // radio after all.
        unsupersede(p.link, refused.serial);
        return;
    }
    const SwitchSetting* s = switch_setting(setting);
    // Tone is left to a read-back because setting_of also gives it for commands that choose a
    // tone, where the opposite of on or off says nothing.
    if (s && setting != Setting::tone && (command == (model.*s->commands).on || command == (model.*s->commands).off)) {
        // A refused "off" leaves the switch on, so the flag becomes true; a refused "on" makes it
        // false.
        flag_of(p, *s) = command == (model.*s->commands).off;
        draw_status_line(p);
        return;
    }
    // Modes, levels, power and tone come here, as does a frequency with no earlier value noted;
    // Setting::none sends nothing.
    read_back(p, setting);
}

Mode mode_of_digit(const Panel& p, int digit) {
    switch (digit) {
        case 1: return Mode::lsb;
        case 2: return Mode::usb;
        case 3: return Mode::cw;
        case 5: return Mode::am;
        // take_read_back lets only 1 to 5 through, so this serves digit 4: FM, kept narrow if the
        // panel already holds narrow FM.
        default: return is_fm(p.radio.mode) ? p.radio.mode : Mode::fm;
    }
}

}  // namespace

Setting setting_of(const RadioProfile& model, std::string_view command) {
    command = without_terminator(command);
    if (with_digits(command, "FA", 11)) return Setting::frequency_a;
    if (with_digits(command, "FB", 11)) return Setting::frequency_b;
    // The third character is not checked to be a digit, so a mode given as a letter is recognised
    // too.
    if (command.size() == 3 && command.substr(0, 2) == "MD") return Setting::mode;
    for (const SwitchSetting& s : kSwitches) {
        const Switch& sw = model.*s.commands;
        if (command == sw.on || command == sw.off) return s.setting;
    }
    if (with_digits(command, model.tones.tone_letters, 2) || with_digits(command, model.tones.squelch_letters, 2))
        return Setting::tone;
    for (const LevelSetting& s : kLevels)
        if (sets_level(command, model.*s.level)) return s.setting;
    if (with_digits(command, "PC", 3)) return Setting::power;
    return Setting::none;
}

void take_refusal(Panel& p, const RadioAnswer& refusal) {
    // Must come before front(), which is undefined on an empty list.
    if (refusal.refused.empty()) return;
    const Exchange& refused = refusal.refused.front();
    // A refused query leaves its caller without a reading.
    if (!refused.letters.empty() || refused.refusal_unheard) return;
    write_debug_line(p, "REF=" + refused.command);
    // Several refusals of one key's commands are said once.
    if (refused.key != p.link.refusal_said_key) {
        p.link.refusal_said_key = refused.key;
        play_clip(p, refused.refusal_invalid ? "invalid" : "refused");
    }
    const RadioProfile& model = profile(p);
    // Counts the whole list, including sets the loop skips: with two sets of which one is skipped,
    // the other is still read back rather than put back.
    bool alone = refusal.refused.size() == 1;
    for (const Exchange& set : refusal.refused) {
        if (set.refusal_unheard) continue;
        std::string_view command = without_terminator(set.command);
        // These levels are not in kLevels, so setting_of does not find them; they are emptied here
        // whether the refused set stood alone or among several.
        for (const UnreadLevel& level : kUnreadLevels)
            if (sets_level(command, model.*level.level)) (p.radio.*level.value).reset();
        Setting setting = setting_of(model, command);
        if (alone)
            put_back(p, set, setting);
        else
            read_back(p, setting);
    }
}

void take_read_back(Panel& p, const RadioAnswer& answer) {
    const RadioProfile& model = profile(p);
    Setting setting = answer.reads;
    if (setting == Setting::frequency_a || setting == Setting::frequency_b) {
        // First contact reads the settings itself.
        if (!p.link.connected || !frequency_answer(answer.text)) return;
        // handle_frequency_reply is given no text of its own, so the answer is placed in the
        // link's reply first.
        p.link.reply = answer.text;
        handle_frequency_reply(p);
        return;
    }
    Reading r = read_value(answer.text, read_query(model, setting));
    if (!r.found) return;
    if (setting == Setting::mode) {
        Mode mode = mode_of_digit(p, r.value);
        // A digit outside 1 to 5 leaves both the mode and its form as they were.
        if (r.value < 1 || r.value > 5) return;
        // The form survives when the mode is unchanged: a panel holding USB as PKTUSB that reads 2
        // stays PKTUSB, while reading 1 makes it plain LSB.
        if (mode != p.radio.mode) p.radio.mode_form.clear();
        p.radio.mode = mode;
        draw_mode(p);
        return;
    }
    if (setting == Setting::power) {
        p.radio.power_watts = r.value;
        return;
    }
    if (const SwitchSetting* s = switch_setting(setting)) {
        flag_of(p, *s) = r.value != 0;
        // With tone off no tone is held; a nonzero answer sets the flag alone and leaves the held
        // tone as it is.
        if (setting == Setting::tone && r.value == 0) p.radio.ctcss_tone.reset();
        draw_status_line(p);
        return;
    }
    if (const LevelSetting* s = level_setting(setting)) p.radio.*s->value = held_to(model.*s->level, r.value);
}

}  // namespace pelora
