// Faults the panel meets and tells its user about: each is one line on
// standard error and in the debug log, saying what happened and what to do,
// and a clip where audio works. Callers decide when a fault is new; this
// only says it.
#pragma once

#include <string>
#include <string_view>

#include "core/panel.h"

namespace pelora {

enum class Fault {
    port_not_found,
    port_busy,
    port_no_permission,
    port_not_serial,
    port_speed,
    connection_lost,
    no_answer,      // the radio has not answered since start
    port_echoes,    // what is read is what was sent: no radio behind the port
    no_audio_device,
    no_clip_folder,
    clip_missing,
    no_display,
    no_configuration,
    configuration_unreadable,  // there, but not a file that can be read
    finder_not_started,
    already_running,
    speech_service,
    config_setting,
    // The radio's port on another machine (line 1 "rfc2217://" or "tcp://").
    host_not_found,
    host_refused,
    host_unreachable,
    not_a_bridge,
    bridge_closed,
    host_echoes,
};

// Says the fault: its line, its clip, and the clip that says what to do
// where the line tells the user that. `subject` is the clip of a
// clip_missing fault, the reason of a configuration_unreadable,
// finder_not_started or speech_service fault, the line and what is wrong
// with it of a config_setting fault.
void report_fault(Panel& p, Fault fault, std::string_view subject = {});
// Only the fault's line, for a fault whose clip has been heard already.
void write_fault_line(Panel& p, Fault fault, std::string_view subject = {});
// The words of a fault; standard error has them after "pelora: ", the
// debug log after "ERR=".
std::string fault_line(const Panel& p, Fault fault, std::string_view subject = {});
// Writes a line that is not a fault where fault lines go, without "ERR=".
void report_note(Panel& p, const std::string& line);
// The radio's port as the user knows it: "COM3 (/dev/ttyUSB2)", or the
// address of a port on another machine ("rfc2217://shack.lan:3001").
std::string port_name(const Panel& p);
// Called once the debug log is open, or known to stay off: the fault lines
// said before then go into it.
void log_early_faults(Panel& p);

// The fault of a port that could not be opened or set up; lost and none
// have none (they are not opening faults): false then.
bool port_open_fault(PortFault reason, Fault& fault);

}  // namespace pelora
