// The optional debug log "debug.dat": a header, then every command sent,
// every read and every key, one CR LF line each.
#pragma once

#include <string_view>

#include "shell/panel.h"

namespace pelora {

void open_debug_log(Panel& p);
// Appends the text and CR LF when the log is on; otherwise does nothing.
void write_debug_line(Panel& p, std::string_view text);
void close_debug_log(Panel& p);

}  // namespace pelora
