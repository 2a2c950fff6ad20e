#include "finder/finder.h"

#include "core/clip_file.h"
#include "core/files.h"

namespace pelora {

namespace {

constexpr const char* kConfigFiles[] = {"", "damura.cfg", "sivena.cfg", "pelora.cfg"};
// A configuration file is a few short lines; one larger than this is not
// one the finder may rewrite.
constexpr std::size_t kMaxConfigBytes = 64 * 1024;

void play(Finder& f, std::string_view clip) { play_clip_file(f.audio, f.clip_dir, clip); }

void report(Finder& f, const std::string& text) {
    if (f.errors) *f.errors << "koravin: " << text << std::endl;
}

void say(Finder& f, const std::string& line) {
    if (f.console) f.console->write_line(line);
}

void speak_digits(Finder& f, int n) {
    for (char c : std::to_string(n)) play(f, std::string_view(&c, 1));
}

}  // namespace

ConfigWrite update_configuration(Finder& f) {
    f.config_choice = 0;
    std::string chosen_text;
    FileResult chosen_read;
    // The last one that exists wins, whether or not it can be read: a
    // configuration file that cannot be read is not passed over for another.
    for (int choice = 1; choice <= 3; ++choice) {
        std::string text;
        FileResult read = read_file(f.files, f.file_dir + kConfigFiles[choice], text, kMaxConfigBytes);
        if (read.status == FileStatus::missing) continue;
        f.config_choice = choice;
        chosen_text = text;
        chosen_read = read;
    }
    for (Text& line : f.config_lines) line.clear();
    if (f.config_choice == 0) return ConfigWrite::none_found;
    const char* name = kConfigFiles[f.config_choice];
    // Rewritten from part of its lines, the file would lose the rest.
    if (!chosen_read.ok()) {
        report(f, file_problem(name, chosen_read) + ": it could not be read whole and is left as it is");
        return ConfigWrite::not_written;
    }
    std::vector<std::string> lines = split_lines(chosen_text);
    for (std::size_t n = 1; n <= 19 && n <= lines.size(); ++n) f.config_lines[n] = lines[n - 1];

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
    FileResult written = replace_file(f.files, f.file_dir + name, content);
    if (!written.ok()) {
        report(f, file_problem(name, written) + ": it was not rewritten");
        return ConfigWrite::not_written;
    }
    return ConfigWrite::written;
}

int run_finder(Finder& f) {
    f.clip_dir = "wave\\";
    say(f, std::string("*** Koravin V") + kFinderVersion + " ***");
    // The finder's name, its version 1.0, and that it starts searching.
    static constexpr ClipName kStartClips[] = {"korv", "1", "point", "0", "kors"};
    for (ClipName clip : kStartClips) play(f, clip);
    if (std::optional<NetworkAddress> address = configured_network_port(f)) return run_network_finder(f, *address);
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
    ConfigWrite update = update_configuration(f);
    const std::string name = f.config_choice > 0 ? kConfigFiles[f.config_choice] : "";
    if (update == ConfigWrite::written)
        say(f, name + " updated: com=" + std::to_string(f.found_port) + ", speed=" + std::to_string(f.found_speed) +
                   ".");
    if (update == ConfigWrite::none_found)
        say(f, "No configuration file here (pelora.cfg, sivena.cfg or damura.cfg): nothing written.");
    if (update == ConfigWrite::not_written) say(f, name + " could not be rewritten: it is left as it was.");
    play(f, "delay");
    // "Updated" only when it was.
    if (update == ConfigWrite::written) play(f, "cfuep");
    if (update == ConfigWrite::none_found) play(f, "cfgnf");
    if (update == ConfigWrite::not_written) play(f, "cfnw");
    return update == ConfigWrite::written ? 0 : 1;
}

}  // namespace pelora
