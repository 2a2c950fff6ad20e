// The configuration file "pelora.cfg": ten lines read by position, then
// settings by name (voice=, interrupt=, saytune=).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/files.h"
#include "core/panel.h"

namespace pelora {

// Reads lines 1 to 10 into the panel (a missing line reads as empty), and
// the named settings after them. When the file cannot be read (missing, not
// a regular file, unreadable), nothing is set and the result says why.
FileResult read_configuration(Panel& p);
// The same rules applied to lines already read. Blanks at the end of a
// line and around its first "=" are not counted ("speed = 4800").
void apply_configuration(Panel& p, const std::vector<std::string>& lines);

}  // namespace pelora
