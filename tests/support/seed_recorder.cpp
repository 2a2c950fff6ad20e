/*
 * Stores test traffic as files named after the hash of their content, so a repeated seed rewrites
 * its own file with the same bytes. Both functions ask the same environment lookup, and an unset
 * or empty variable turns recording off.
 */
#include "support/seed_recorder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace pelora::testing {

namespace {

// The static is filled on the first call, so a variable set later in the process has no effect.
const char* seed_dir() {
    static const char* dir = std::getenv("PELORA_SEED_DIR");
    return dir && *dir ? dir : nullptr;
}

// FNV-1a: equal seeds land in one file.
std::uint64_t hash_of(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

bool recording_seeds() { return seed_dir() != nullptr; }

void record_seed(std::string_view kind, std::string_view bytes) {
    if (!recording_seeds() || bytes.empty()) return;
    std::filesystem::path dir = std::filesystem::path(seed_dir()) / std::string(kind);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    char name[32];
    // Sixteen hex digits, zero-filled, give names of equal length.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash_of(bytes)));
    std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pelora::testing
