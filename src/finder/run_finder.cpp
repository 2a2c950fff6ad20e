#include "finder/finder.h"

#include "core/clip_file.h"
#include "core/files.h"
#include "finder/example_config.h"

namespace pelora {

namespace {

constexpr const char* kConfigFiles[] = {"", "damura.cfg", "sivena.cfg", "pelora.cfg"};
constexpr int kPanelConfig = 3;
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

bool skipped_for(const Finder& f, PortFault reason) {
    for (const SkippedPort& s : f.skipped)
        if (s.reason == reason) return true;
    return false;
}

// Nothing answered: what the operator can mend comes before "not found",
// a permission first, as that is the likeliest reason on Linux.
void say_not_found(Finder& f) {
    if (skipped_for(f, PortFault::no_permission)) {
        say(f, "No permission to open some serial ports: join the group that owns them (on Debian: "
               "sudo adduser $USER dialout), then log in again and run koravin again.");
        play(f, "permhelp");
    }
    if (skipped_for(f, PortFault::busy)) {
        say(f, "Some serial ports are in use by another program: close it (a logger, a rig control "
               "program), then run koravin again.");
        play(f, "busyhelp");
    }
    say(f, "No radio found on any port at any speed. Check the cable and that the radio is on, "
           "then run koravin again.");
    play(f, "rnf");
}

// How the file ends its first line: CR LF when it has no line end yet.
std::string_view line_end_of(std::string_view text) {
    std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (text[at] == '\n') return "\n";
    return text.substr(at + 1, 1) == "\n" ? "\r\n" : "\r";
}

}  // namespace

std::string with_port_and_speed(std::string_view text, int port, int speed) {
    std::string_view rest;
    split_lines(text, 2, rest);
    std::string_view end = line_end_of(text);
    // A lone CR before kept lines that begin with LF or CR would join
    // their break to it, and every later line would move up one.
    if (end == "\r" && !rest.empty() && (rest[0] == '\n' || rest[0] == '\r')) end = "\r\n";
    std::string out = "com=" + std::to_string(port);
    out += end;
    out += "speed=" + std::to_string(speed);
    out += end;
    out += rest;
    return out;
}

std::string new_configuration(int port, int speed) {
    std::string text;
    for (const std::string& line : split_lines(kExampleConfiguration)) text += line + "\r\n";
    return with_port_and_speed(text, port, speed);
}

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
    const int choice = f.config_choice == 0 ? kPanelConfig : f.config_choice;
    const char* name = kConfigFiles[choice];
    // Rewritten from part of its bytes, the file would lose the rest.
    if (f.config_choice != 0 && !chosen_read.ok()) {
        report(f, file_problem(name, chosen_read) + ": it could not be read whole and is left as it is");
        return ConfigWrite::not_written;
    }
    std::string content = f.config_choice == 0 ? new_configuration(f.found_port, f.found_speed)
                                               : with_port_and_speed(chosen_text, f.found_port, f.found_speed);
    // Written back under the name it was found by: on a file system that
    // tells case apart, a renamed file would not be found by its panel.
    FileResult written = replace_file(f.files, f.file_dir + name, content);
    if (!written.ok()) {
        report(f, file_problem(name, written) + ": it was not " + (f.config_choice == 0 ? "written" : "rewritten"));
        return ConfigWrite::not_written;
    }
    bool created = f.config_choice == 0;
    f.config_choice = choice;
    return created ? ConfigWrite::created : ConfigWrite::written;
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
        say_not_found(f);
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
    // A file that was to be written new is pelora.cfg.
    const std::string name = kConfigFiles[f.config_choice > 0 ? f.config_choice : kPanelConfig];
    const std::string settings = "com=" + std::to_string(f.found_port) + ", speed=" + std::to_string(f.found_speed);
    switch (update) {
    case ConfigWrite::written: say(f, name + " updated: " + settings + "."); break;
    case ConfigWrite::created: say(f, name + " written: " + settings + ", the other settings as in the example."); break;
    case ConfigWrite::not_written:
        say(f, name + (f.config_choice == 0 ? " could not be written." : " could not be rewritten: it is left as it was."));
        break;
    }
    play(f, "delay");
    // "Updated" only when it was.
    switch (update) {
    case ConfigWrite::written: play(f, "cfuep"); break;
    case ConfigWrite::created: play(f, "cfnew"); break;
    case ConfigWrite::not_written: play(f, "cfnw"); break;
    }
    return update == ConfigWrite::written || update == ConfigWrite::created ? 0 : 1;
}

}  // namespace pelora
