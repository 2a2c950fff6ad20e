// The memory file "savmem.dat" (header, 13 band records, 100 channel
// records, CR LF lines) and the readable report "memory.txt".
#pragma once

#include "core/panel.h"

namespace pelora {

// A file that cannot be read is left as it is and never written during
// the run; one that is not a memory file (a foreign first line, or too
// large to be one) is renamed "savmem.dat.bad" and the defaults are used.
// Either is said aloud ("memnr", "membad") and written as a fault.
void load_memory_file(Panel& p);
// False when nothing was written; that is said aloud ("memns") and written
// as a fault at once.
bool save_memory_file(Panel& p);
void write_memory_report(Panel& p);

}  // namespace pelora
