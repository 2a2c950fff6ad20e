// A record of every clip asked for, one name a line, for tests that check
// what was spoken. Off unless the environment variable PELORA_CLIP_LOG
// names a file.
#pragma once

#include <string>
#include <string_view>

namespace pelora {

class ClipLog {
public:
    explicit ClipLog(std::string file) : file_(std::move(file)) {}
    static ClipLog from_environment();

    // Appends the name and "\n"; the line is in the file when this returns.
    void record(std::string_view clip_name) const;

private:
    std::string file_;  // empty: no log
};

}  // namespace pelora
