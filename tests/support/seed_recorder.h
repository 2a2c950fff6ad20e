// Seeds for the fuzz targets, taken from the traffic of the tests. When
// PELORA_SEED_DIR names a directory, the test support writes into it what
// the programs read (answers from the line, configuration and memory files)
// and each scenario's keys, times and answers as fuzz scripts, one file per
// seed under a folder per kind. tools/fuzz --seeds runs the tests that way
// and merges what they wrote into tests/fuzz/corpus.
#pragma once

#include <string_view>

namespace pelora::testing {

bool recording_seeds();
// Writes bytes as <dir>/<kind>/<hash of the bytes>; nothing when not recording.
void record_seed(std::string_view kind, std::string_view bytes);

}  // namespace pelora::testing
