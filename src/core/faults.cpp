/*
 * Turns a fault into a line of text and, where the table has a row for it, into clips to be heard.
 * On the full path, report_fault has the sentence built by fault_line, written to standard error
 * and the debug log, and then plays the clips. Lines written while no log file is open wait in the
 * panel's fault state until log_early_faults hands them over; that call belongs after
 * open_debug_log, because without an open file the waiting lines are dropped. port_open_fault
 * serves the step before, translating a port's reason for not opening into a fault.
 */
#include "core/faults.h"

#include <filesystem>

#include "core/clip_file.h"
#include "core/debug_log.h"
#include "core/voice.h"

namespace pelora {

namespace {

// Heard faults and their clips, then what to do where the fault's line
// says it; a fault that stops all sound has none.
struct FaultClip {
    Fault fault;
    ClipName clip;
    ClipName advice;
};
// report_fault finds rows by their fault, so their order is free. no_answer, no_audio_device and
// no_clip_folder have no row: their line is written and nothing is played. With an empty advice
// the fault's clip is played alone.
constexpr FaultClip kFaultClips[] = {
    {Fault::port_not_found, "portnf", ""},
    {Fault::port_busy, "portbusy", "busyhelp"},
    {Fault::port_no_permission, "portperm", "permhelp"},
    {Fault::port_not_serial, "portns", "line1help"},
    {Fault::port_speed, "portspeed", "line2help"},
    {Fault::connection_lost, "connlost", ""},
    {Fault::port_echoes, "echo", ""},
    {Fault::clip_missing, "clipmiss", ""},
    {Fault::no_display, "nodisplay", ""},
    {Fault::no_configuration, "cfgnf", "cfghelp"},
    {Fault::configuration_unreadable, "cfgnr", "cfgnrhelp"},
    {Fault::finder_not_started, "fndnf", ""},
    {Fault::already_running, "running", ""},
    {Fault::speech_service, "spdfail", ""},
    {Fault::config_setting, "cfgset", ""},
    {Fault::host_not_found, "hostnf", ""},
    {Fault::host_refused, "hostrefused", ""},
    {Fault::host_unreachable, "hostunreach", ""},
    {Fault::not_a_bridge, "nobridge", ""},
    {Fault::bridge_closed, "bridgeclosed", ""},
    {Fault::host_echoes, "hostecho", ""},
};

// Begins with a space because it is appended straight after a full stop. This is only wording and
// sets no interval; port_not_found carries the same sentence inside its own text, so a change of
// interval means editing both.
constexpr const char* kTryingAgain = " Trying again every 2 seconds.";

// The port's own words for its last fault, in brackets; "" when none.
std::string port_detail(const Panel& p) {
    // The leading space and the brackets are added only when there is a detail, so callers append
    // the result directly: "timed out" becomes " (timed out)", and no port or no detail leaves the
    // sentence unbroken.
    std::string detail = p.services.port ? p.services.port->fault_detail() : "";
    return detail.empty() ? "" : " (" + detail + ")";
}

// The folder as a full path for the fault lines, since an empty file_dir would tell the operator
// nothing. An empty one is taken as ".", which normalises to a path with a separator at its end,
// such as "/home/op/"; that separator is cut, but a lone "/" stays. If the path cannot be
// resolved, file_dir is returned as it stands, without an exception.
std::string working_directory(const Panel& p) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(p.services.file_dir.empty() ? "." : p.services.file_dir, ec);
    if (ec) return p.services.file_dir.empty() ? "." : p.services.file_dir;
    std::string text = dir.lexically_normal().string();
    if (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
    return text;
}

// Fault lines said before the debug log is open wait for it.
void keep_for_the_log(Panel& p, const std::string& log_line) {
    // With the file open, write_debug_line has already been given the line, and keeping it as well
    // would log it twice.
    if (!p.debug.file && !p.faults.early_faults_logged) p.faults.early_fault_lines.push_back(log_line);
}

}  // namespace

// The port as the operator knows it. A network port wins over com_port, which is 0 in that case.
// The device name is added only when it says something new: COM3 with the device /dev/ttyUSB0
// gives "COM3 (/dev/ttyUSB0)", while a device called "COM3" gives just "COM3".
std::string port_name(const Panel& p) {
    if (p.config.network_port) return network_address_text(*p.config.network_port);
    std::string name = "COM" + std::to_string(p.config.com_port);
    std::string device = p.services.port ? p.services.port->device_name(p.config.com_port) : "";
    if (!device.empty() && device != name) name += " (" + device + ")";
    return name;
}

// Builds the sentence without writing it anywhere. What subject must hold depends on the fault: a
// clip name, a reason or a whole statement; the port faults ignore it. The switch has no default,
// so a fault added without a case here comes out as an empty line.
std::string fault_line(const Panel& p, Fault fault, std::string_view subject) {
    const std::string port = port_name(p);
    std::string line;
    switch (fault) {
    case Fault::port_not_found:
        line += "radio port " + port + " not found. Check the cable, that the radio is switched on, "
                "and the port number on line 1 of pelora.cfg. Trying again every 2 seconds.";
        break;
    case Fault::port_busy:
        line += "radio port " + port + " is in use by another program. Close that program, "
                "then start Pelora again.";
        break;
    case Fault::port_no_permission:
        line += "no permission to open radio port " + port + ". Join the group that owns it "
                "(on Debian: sudo adduser $USER dialout), then log in again.";
        break;
    case Fault::port_not_serial:
        line += port + " is not a serial port. Check the port number on line 1 of pelora.cfg.";
        break;
    case Fault::port_speed:
        line += "radio port " + port + " cannot run at " + std::to_string(p.config.baud_rate) + " baud" +
                port_detail(p) + ". Put the radio's speed on line 2 of pelora.cfg (for example speed=9600).";
        break;
    case Fault::host_not_found:
        line += "radio host of " + port + " not found" + port_detail(p) +
                ". Check the host name and TCP port on line 1 of pelora.cfg, and the network." + kTryingAgain;
        break;
    case Fault::host_refused:
        line += "radio host " + port + " refused the connection: nothing listens on that TCP port. Check that "
                "the serial bridge (ser2net) runs there and the TCP port on line 1 of pelora.cfg." + kTryingAgain;
        break;
    case Fault::host_unreachable:
        line += "radio host " + port + " cannot be reached" + port_detail(p) +
                ". Check the network and that the machine is on." + kTryingAgain;
        break;
    case Fault::not_a_bridge:
        line += port + " does not speak RFC 2217" + port_detail(p) +
                ": it is not a serial bridge's telnet port. Name the bridge's telnet(rfc2217) port on line 1 "
                "of pelora.cfg, or a raw port as tcp://host:port." + kTryingAgain;
        break;
    case Fault::bridge_closed:
        line += "the serial bridge at " + port + " closed the connection before the radio answered" +
                port_detail(p) + ". Check that no other program uses the radio there and that its serial "
                "device is plugged in." + kTryingAgain;
        break;
    case Fault::host_echoes:
        line += port + " sends back what it is sent" + port_detail(p) +
                ": an echo, not a radio. Check the host and TCP port on line 1 of pelora.cfg." + kTryingAgain;
        break;
    case Fault::connection_lost:
        line += "connection to the radio lost. Pelora connects again by itself when the radio answers.";
        break;
    case Fault::no_answer:
        line += "no answer from the radio on " + port + " at " + std::to_string(p.config.baud_rate) +
                " baud. Check that it is switched on and its speed (line 2 of pelora.cfg). Pelora keeps asking.";
        break;
    case Fault::port_echoes:
        line += "the port " + port + " echoes what it is sent: no radio answers. Check that the radio is "
                "connected to the cable and switched on. Pelora keeps asking.";
        break;
    case Fault::no_audio_device:
        line += "no audio device can be opened: nothing can be heard. Check the sound card and "
                "its settings (SDL_AUDIODRIVER chooses the driver on Linux).";
        break;
    case Fault::no_clip_folder:
        line += "no clip folder wave in " + working_directory(p) +
                ": nothing can be spoken. Make the clips there (tools/make-clips DIR) or copy the wave folder.";
        break;
    case Fault::clip_missing:
        // The path is built by the same rule playback uses, so the subject "portnf" is shown as
        // wave/portnf.wav.
        line += "clip " + clip_file_path("wave/", subject) +
                " is missing or cannot be played. Make the clips again (tools/make-clips DIR) "
                "or put a recording under that name.";
        break;
    case Fault::no_display:
        line += "no display: the window cannot be opened. Start Pelora in the desktop session "
                "(DISPLAY must name a running X server).";
        break;
    case Fault::no_configuration:
        line += "pelora.cfg not found in " + working_directory(p) +
                ". Run koravin there to find the radio and write it, or copy a pelora.cfg there.";
        break;
    case Fault::configuration_unreadable:
        // The subject follows the folder directly and has to read as the rest of the clause, for
        // example "is not a regular file".
        line += "pelora.cfg in " + working_directory(p) + " " + std::string(subject) +
                ": Pelora cannot read its settings from it. Remove it, then run koravin there to write a new one.";
        break;
    case Fault::finder_not_started:
        line += "koravin could not be started (" + std::string(subject) + "). Run koravin in " +
                working_directory(p) + " yourself, then start Pelora again.";
        break;
    case Fault::already_running:
        line += "another Pelora is already running in " + working_directory(p) +
                ". Use that one, or close it before starting a new one.";
        break;
    case Fault::speech_service:
        line += "the system's speech service cannot speak (" + std::string(subject) +
                "): Pelora speaks with its clips. Start the speech service (speech-dispatcher on Linux, "
                "a voice in the Windows settings), or take voice=system out of pelora.cfg.";
        break;
    case Fault::config_setting:
        // Here the subject is the statement itself, with file, line number and reason, as
        // apply_named_settings in config.cpp puts it together; it comes without its full stop.
        line += std::string(subject) + ". That setting keeps its default.";
        break;
    }
    return line;
}

void write_fault_line(Panel& p, Fault fault, std::string_view subject) {
    std::string line = fault_line(p, fault, subject);
    write_fault(p, line);
    // write_fault adds "ERR=" only on its way to the log, so the kept copy needs the mark put on
    // here to look the same when it is logged later.
    keep_for_the_log(p, "ERR=" + line);
}

void report_fault(Panel& p, Fault fault, std::string_view subject) {
    write_fault_line(p, fault, subject);
    for (const FaultClip& fc : kFaultClips) {
        // The search goes on after a match, so a second row for the same fault would be played
        // too.
        if (fc.fault != fault) continue;
        play_clip(p, fc.clip);
        // Started from the menu, the panel offers to run koravin itself.
        bool offered = fault == Fault::no_configuration && p.services.offer_finder;
        // The advice comes after the clip that names the fault: port_busy plays "portbusy", then
        // "busyhelp".
        if (!fc.advice.empty() && !offered) play_clip(p, fc.advice);
    }
}

// For lines that are not faults: the same route to standard error and the log, early lines
// included, but without the "ERR=" mark and without a clip.
void report_note(Panel& p, const std::string& line) {
    if (p.services.errors) *p.services.errors << "pelora: " << line << std::endl;
    write_debug_line(p, line);
    keep_for_the_log(p, line);
}

void log_early_faults(Panel& p) {
    for (const std::string& line : p.faults.early_fault_lines) write_debug_line(p, line);
    // The list is emptied even when the debug log is off, and the flag then stops keep_for_the_log
    // from storing more, so the list cannot grow during a long run.
    p.faults.early_fault_lines.clear();
    p.faults.early_faults_logged = true;
}

// True when the reason has a fault to report, which is then stored in fault. On false, fault is
// left untouched, so the caller must test the result before using it.
bool port_open_fault(PortFault reason, Fault& fault) {
    switch (reason) {
    case PortFault::not_found: fault = Fault::port_not_found; return true;
    case PortFault::busy: fault = Fault::port_busy; return true;
    case PortFault::no_permission: fault = Fault::port_no_permission; return true;
    case PortFault::not_a_port: fault = Fault::port_not_serial; return true;
    case PortFault::unsupported_speed: fault = Fault::port_speed; return true;
    case PortFault::host_not_found: fault = Fault::host_not_found; return true;
    case PortFault::refused: fault = Fault::host_refused; return true;
    case PortFault::unreachable: fault = Fault::host_unreachable; return true;
    case PortFault::not_a_bridge: fault = Fault::not_a_bridge; return true;
    case PortFault::bridge_closed: fault = Fault::bridge_closed; return true;
    case PortFault::echoes: fault = Fault::host_echoes; return true;
    case PortFault::none:
    // A connection lost later is not a failure to open, so it gets no fault from here, just like
    // none.
    case PortFault::lost: return false;
    }
    return false;
}

}  // namespace pelora
