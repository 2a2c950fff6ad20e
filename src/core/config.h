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
// the named settings after them.
// False when the file cannot be opened; then nothing is set.
bool read_configuration(Panel& p);
// The same rules applied to lines already read.
void apply_configuration(Panel& p, const std::vector<std::string>& lines);

}  // namespace pelora
