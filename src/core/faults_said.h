// The faults said so far this run, so that each is said once. Changed by
// core/voice and core/faults.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace pelora {

struct FaultsSaid {
    std::set<std::string> clips_said_missing;
    bool no_audio_said = false, no_clips_said = false, missing_clip_heard = false;
    // Fault lines from before the debug log was opened.
    std::vector<std::string> early_fault_lines;
    bool early_faults_logged = false;
};

}  // namespace pelora
