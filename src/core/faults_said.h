// The faults said so far this run, so that each is said once. Changed by
// core/voice and core/faults.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace pelora {

struct FaultsSaid {
    std::set<std::string> clips_said_missing;
    int no_audio_said = 0, no_clips_said = 0, missing_clip_heard = 0;
    // Fault lines from before the debug log was opened.
    std::vector<std::string> early_fault_lines;
    int early_faults_logged = 0;
};

}  // namespace pelora
