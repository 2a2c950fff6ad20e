// Whole-file reads and writes of the small text files in the working directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelora {

// Splits text into lines ended by CR LF, LF or CR; the terminators are not kept.
std::vector<std::string> split_lines(std::string_view text);
// Reads at most max_bytes of a file; false when it cannot be opened.
bool read_file(const std::string& path, std::string& content, std::size_t max_bytes);
// Replaces the file with `content` by way of a temporary file, so that a
// failed or interrupted write leaves the old file whole. False on failure.
bool replace_file(const std::string& path, const std::string& content);

}  // namespace pelora
