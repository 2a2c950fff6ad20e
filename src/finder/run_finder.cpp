#include "finder/finder.h"

#include "shell/files.h"
#include "speech/clip_file.h"

namespace pelora {

namespace {

constexpr const char* kConfigFiles[] = {"", "damura.cfg", "sivena.cfg", "pelora.cfg"};

void play(Finder& f, std::string_view clip) { play_clip_file(f.audio, f.clip_dir, clip); }

void say(Finder& f, const std::string& line) {
    if (f.console) f.console->write_line(line);
}

void speak_digits(Finder& f, int n) {
    for (char c : std::to_string(n)) play(f, std::string_view(&c, 1));
}

}  // namespace

bool update_configuration(Finder& f) {
    f.config_choice = 0;
    std::string chosen_text;
    for (int choice = 1; choice <= 3; ++choice) {
        std::string text;
        if (read_file(f.file_dir + kConfigFiles[choice], text, 64 * 1024)) {
            f.config_choice = choice;
            chosen_text = text;
        }
    }
    for (Text& line : f.config_lines) line.clear();
    std::vector<std::string> lines = split_lines(chosen_text);
    for (std::size_t n = 1; n <= 19 && n <= lines.size(); ++n) f.config_lines[n] = lines[n - 1];
    if (f.config_choice == 0) return false;

    std::string content = "com=" + std::to_string(f.found_port) + "\r\n";
    content += "speed=" + std::to_string(f.found_speed) + "\r\n";
    // The panels read their lines by position: an empty line keeps its
    // place, so the lines after it are not read as the wrong settings.
    std::size_t last = 0;
    for (std::size_t n = 3; n <= 19; ++n)
        if (!f.config_lines[n].empty()) last = n;
    for (std::size_t n = 3; n <= last; ++n) content += f.config_lines[n].str() + "\r\n";
    // Written back under the name it was found by: on a file system that
    // tells case apart, a renamed file would not be found by its panel.
    return replace_file(f.file_dir + kConfigFiles[f.config_choice], content);
}

int run_finder(Finder& f) {
    f.clip_dir = "wave\\";
    say(f, "*** Koravin V1.0d ***");
    // The finder's name, its version 1.0, and that it starts searching.
    static constexpr ClipName kStartClips[] = {"korv", "1", "point", "0", "kors"};
    for (ClipName clip : kStartClips) play(f, clip);
    find_radio(f);
    if (f.scan_result == -1) {
        say(f, "Search stopped: nothing written.");
        play(f, "fcstop");
        return 1;
    }
    if (f.scan_result == 0) {
        say(f, "No radio found on any port at any speed. Check the cable and that the radio is on, "
               "then run koravin again.");
        play(f, "rnf");
        return 1;
    }
    say(f, "Radio found on COM" + std::to_string(f.found_port) + " at " + std::to_string(f.found_speed) +
               " baud.");
    play(f, "radiofound");
    speak_digits(f, f.found_port);
    play(f, "speed");
    speak_digits(f, f.found_speed);
    play(f, "baud");
    play(f, "delay");
    bool updated = update_configuration(f);
    if (updated)
        say(f, std::string(kConfigFiles[f.config_choice]) + " updated: com=" + std::to_string(f.found_port) +
                   ", speed=" + std::to_string(f.found_speed) + ".");
    else if (f.config_choice == 0)
        say(f, "No configuration file here (pelora.cfg, sivena.cfg or damura.cfg): nothing written.");
    else
        say(f, std::string(kConfigFiles[f.config_choice]) + " could not be rewritten: it is left as it was.");
    play(f, "delay");
    // "Updated" only when it was: without a configuration file to rewrite,
    // or when the rewrite failed, the operator hears that none was found.
    play(f, updated ? "cfuep" : "cfgnf");
    return updated ? 0 : 1;
}

}  // namespace pelora
