// Appends clip names to the log file, opening it for each line so that a
// test may read, truncate or remove it at any time.
#include "platform/clip_log.h"

#include <cstdio>
#include <cstdlib>

namespace pelora {

ClipLog ClipLog::from_environment() {
    const char* file = std::getenv("PELORA_CLIP_LOG");
    return ClipLog(file ? file : "");
}

void ClipLog::record(std::string_view clip_name) const {
    if (file_.empty()) return;
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    if (!f) return;
    std::string line(clip_name);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

}  // namespace pelora
