// The memory file "savmem.dat" (header, 13 band records, 100 channel
// records, CR LF lines) and the readable report "memory.txt".
#pragma once

#include "shell/panel.h"

namespace pelora {

void load_memory_file(Panel& p);
void save_memory_file(Panel& p);
void write_memory_report(Panel& p);

}  // namespace pelora
