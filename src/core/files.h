// Whole-file reads and replaces of the small text files in the working
// directory, through the platform's file service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace pelora {

// Splits text into lines ended by CR LF, LF or CR; the terminators are not
// kept. CR CR LF is one line end: it is what a CR LF file becomes when its
// line ends are converted a second time.
std::vector<std::string> split_lines(std::string_view text);
// The first max_lines lines the same way; rest gets the bytes after them.
std::vector<std::string> split_lines(std::string_view text, std::size_t max_lines, std::string_view& rest);
// The text without a leading UTF-8 byte-order mark.
std::string_view without_byte_order_mark(std::string_view text);

// Reads at most max_bytes of a regular file (see FileSystem::read).
FileResult read_file(FileSystem* files, const std::string& path, std::string& content, std::size_t max_bytes);
// Replaces the file with `content` (see FileSystem::replace).
FileResult replace_file(FileSystem* files, const std::string& path, std::string_view content);
// What a failed read or replace of `name` means, in words for the log:
// "savmem.dat is read-only (no write permission)".
std::string file_problem(std::string_view name, const FileResult& result);
// The same words without the name: "is read-only (no write permission)".
std::string file_state(const FileResult& result);

}  // namespace pelora
