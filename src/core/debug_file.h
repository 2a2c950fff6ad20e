// The debug log's file while it is written. Changed by core/debug_log.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/platform.h"

namespace pelora {

struct DebugLog {
    std::unique_ptr<OutputFile> file;  // "debug.dat" while it is written
    std::size_t file_bytes = 0;
    bool failed = false;  // once the log could not be written
};

}  // namespace pelora
