#include "shell/files.h"

#include <cstdio>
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
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool read_file(const std::string& path, std::string& content, std::size_t max_bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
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
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
    // Windows does not rename over an existing file.
    std::remove(path.c_str());
    if (std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

}  // namespace pelora
