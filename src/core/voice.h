// The panel's voice: one clip played at a time from `clip_dir`. A clip
// that cannot be heard is a fault said once a run (no audio device, no
// clip folder, each missing clip), so every layer may speak.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

// Plays `clip_dir` + name to its end; a missing clip is silent and instant.
void play_clip(Panel& p, std::string_view name);
// Starts a clip in the background; the next clip cuts it off.
void play_clip_async(Panel& p, std::string_view name);

}  // namespace pelora
