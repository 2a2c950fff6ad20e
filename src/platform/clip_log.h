// A record of every clip asked for, one name a line, for tests that check
// what was spoken. Off unless PELORA_CLIP_LOG names a file. Each back end
// implements it with its own file functions (clip_log.cpp in sdl/, win32/).
#pragma once

#include <string>
#include <string_view>

namespace pelora {

class ClipLog {
public:
    explicit ClipLog(std::string file) : file_(std::move(file)) {}
    // The log named by the environment variable PELORA_CLIP_LOG, if any.
    static ClipLog from_environment();

    // Appends the name and "\n"; the line is on disk when this returns.
    void record(std::string_view clip_name) const;

private:
    std::string file_;  // empty: no log
};

}  // namespace pelora
