/*
 * Splits text into lines, passes whole-file reads and replaces to the platform's file service, and
 * puts their results into words. A null file service becomes a failed result here, so callers
 * handle it like any other failure through file_problem or file_state.
 */
#include "core/files.h"

namespace pelora {

std::vector<std::string> split_lines(std::string_view text, std::size_t max_lines, std::string_view& rest) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    for (; i < text.size() && lines.size() < max_lines; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR CR LF is taken whole: "a\r\r\nb" gives "a" and "b", where stopping at the first
            // CR would put an empty line between them.
            if (c == '\r' && text.substr(i + 1, 2) == "\r\n") i += 2;
            else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // A last line without a terminator still counts, but a terminator at the very end adds no
    // empty line after it.
    if (!line.empty()) lines.push_back(line);
    rest = text.substr(i);
    return lines;
}

std::vector<std::string> split_lines(std::string_view text) {
    std::string_view rest;
    // Each line uses up at least one byte, so this limit is never reached.
    return split_lines(text, text.size() + 1, rest);
}

std::string_view without_byte_order_mark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
    return text;
}

FileResult read_file(FileSystem* files, const std::string& path, std::string& content, std::size_t max_bytes) {
    // Cleared first, so that a null service leaves no earlier text behind.
    content.clear();
    if (!files) return {FileStatus::failed, "no file service"};
    return files->read(path, max_bytes, content);
}

FileResult replace_file(FileSystem* files, const std::string& path, std::string_view content) {
    if (!files) return {FileStatus::failed, "no file service"};
    return files->replace(path, content);
}

std::string file_problem(std::string_view name, const FileResult& result) {
    return std::string(name) + " " + file_state(result);
}

std::string file_state(const FileResult& result) {
    std::string text;
    switch (result.status) {
        case FileStatus::ok: return "is in order";
        case FileStatus::missing: text = "is missing"; break;
        case FileStatus::not_regular: text = "is not a regular file"; break;
        case FileStatus::read_only: text = "is read-only"; break;
        case FileStatus::too_large: text = "is too large"; break;
        case FileStatus::failed: text = "could not be accessed"; break;
    }
    if (!result.reason.empty()) text += " (" + result.reason + ")";
    return text;
}

}  // namespace pelora
