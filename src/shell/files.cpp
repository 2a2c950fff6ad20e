/*
 * Cuts text into lines, and reads and writes whole files without ever writing to the target
 * itself.
 */
#include "shell/files.h"

#include <filesystem>
#include <fstream>

namespace pelora {

std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one ending: "a\r\nb" gives two lines, but "a\n\nb" gives an empty
            // one between them.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Only a last line without a terminator is still held here, so "a\n" gives one line, not two.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool read_file(const std::string& path, std::string& content, std::size_t max_bytes) {
    // A directory of that name opens on some systems; it is not the file.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    // Sized to the limit first, then cut to the bytes that arrived; a short file is normal, so the
    // failed read state is not an error.
    content.assign(max_bytes, '\0');
    file.read(&content[0], static_cast<std::streamsize>(max_bytes));
    content.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

bool replace_file(const std::string& path, const std::string& content) {
    std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Forces buffered bytes out, so that a full disk shows in the stream's state before the
        // rename.
        out.flush();
        if (!out) {
            // Windows does not remove a file that is still open.
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // Replaces an existing file in one step, on Windows too.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (!ec) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

}  // namespace pelora
