// The optional debug log "debug.dat": a header, then every command sent,
// every read and every key, one CR LF line each, and every fault the panel
// met. Past kDebugLogLimit bytes the log is renamed "debug.old" (replacing
// an older one) and a new "debug.dat" begins, with the header again. A
// "debug.dat" that is not a regular file, or one that cannot be written, is
// left as it is: the fault is said once ("lognw") and the run goes on
// without the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/panel.h"

namespace pelora {

inline constexpr std::size_t kDebugLogLimit = 4 * 1024 * 1024;

void open_debug_log(Panel& p);
// Appends the text and CR LF when the log is on; otherwise does nothing.
// Control bytes and backslashes are written as \xHH and \\ in every line
// (a read from the radio, a key such as Escape or Tab, a fault naming a
// file), so one entry stays one line of plain text.
void write_debug_line(Panel& p, std::string_view text);
void close_debug_log(Panel& p);
// Writes a fault to standard error and as "ERR=" + text to the debug log;
// the caller says it aloud.
void write_fault(Panel& p, std::string_view text);
std::string escape_control_bytes(std::string_view bytes);

}  // namespace pelora
