#include "memory/memory_file.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "memory/band_memory.h"
#include "memory/channels.h"
#include "shell/files.h"

namespace pelora {

namespace {

constexpr std::string_view kFileTag = "PELORA v2.3c";
constexpr int kLines = 114;

std::string path(const Panel& p, std::string_view name) { return p.file_dir + std::string(name); }

// Reads the first `count` lines of a file, each cut to the capacity of a
// text; a line ends at CR, LF or CR LF. Long lines are skipped over, not
// held, so a damaged file cannot push the later records out of reach.
bool read_lines(const std::string& file, std::size_t count, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::streambuf* buffer = in.rdbuf();
    std::string line;
    bool line_open = false;
    for (int c = buffer->sbumpc(); c != EOF && lines.size() < count; c = buffer->sbumpc()) {
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            line_open = false;
            if (c == '\r' && buffer->sgetc() == '\n') buffer->sbumpc();
        } else {
            if (line.size() < Text::capacity) line += static_cast<char>(c);
            line_open = true;
        }
    }
    if (line_open && lines.size() < count) lines.push_back(line);
    return true;
}

std::string whole_mhz(std::string_view digits) { return std::to_string(text_to_number(digits)); }

// The six digits below the MHz without trailing zeros; the first is kept.
std::string fraction(std::string_view six) {
    std::string f(six);
    while (f.size() > 1 && f.back() == '0') f.pop_back();
    return f;
}

std::string slot_line(std::string_view r, int slot) {
    static constexpr std::string_view kModes[] = {"",      "  LSB", "  USB", "  CW",  "  AM",
                                                  "  FMN", "  C4FM", "  FMW", "",     ""};
    std::string line = "Slot " + std::to_string(slot) + " ";
    line += "A=" + whole_mhz(mid(r, 6, 5)) + "." + fraction(mid(r, 11, 6));
    line += "  B=" + whole_mhz(mid(r, 18, 5)) + "." + fraction(mid(r, 23, 6));
    char mode = char_at(r, 2);
    if (mode >= '0' && mode <= '9') line += kModes[mode - '0'];
    line += char_at(r, 1) == '1' ? "    split  " : "           ";
    std::string tone = "CTSS=" + right(r, 2);
    if (tone != "CTSS=99") line += tone;
    return line;
}

// The header, the 13 band records and the 100 channel records; false when
// the file could not be replaced (the old one is then left whole).
bool write_memory_file(const Panel& p) {
    std::remove(path(p, "savemem.dat").c_str());
    std::string content = std::string(kFileTag) + "   " + p.version.str();
    if (p.band >= 1 && p.band <= 13) {
        content += ' ';
        content += static_cast<char>('0' + p.band);
    }
    content += "\r\n";
    for (int b = 1; b <= 13; ++b) content += p.band_memory[static_cast<std::size_t>(b)].str() + "\r\n";
    for (const Text& channel : p.channel_memory) content += channel.str() + "\r\n";
    return replace_file(path(p, "savmem.dat"), content);
}

}  // namespace

void load_memory_file(Panel& p) {
    // A foreign file is replaced by one written from the tables, then read
    // back once; if it cannot be replaced the tables keep what they hold.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<std::string> lines;
        if (!read_lines(path(p, "savmem.dat"), kLines, lines)) {
            std::remove(path(p, "memory.dat").c_str());
            save_memory_file(p);
            return;
        }
        std::string header = lines.empty() ? std::string() : lines[0];
        if (header.compare(0, kFileTag.size(), kFileTag) != 0) {
            bool replaced = write_memory_file(p);
            write_memory_report(p);
            if (!replaced) return;
            continue;
        }
        int band = static_cast<unsigned char>(char_at(header, 21)) - 48;
        p.band = band >= 1 && band <= 13 ? band : 0;
        // A band record that is missing or not of the record layout keeps
        // the band's default; a channel line is kept as read (its recall
        // checks it), a missing one leaves the channel empty.
        for (int b = 1; b <= 13; ++b) {
            std::size_t line = static_cast<std::size_t>(b);
            if (line < lines.size() && valid_band_record(lines[line])) p.band_memory[line] = lines[line];
        }
        for (int i = 0; i < 100; ++i) {
            std::size_t line = static_cast<std::size_t>(14 + i);
            if (line < lines.size() && !lines[line].empty())
                p.channel_memory[static_cast<std::size_t>(i)] = lines[line];
        }
        return;
    }
}

void save_memory_file(Panel& p) {
    write_memory_file(p);
    write_memory_report(p);
}

void write_memory_report(Panel& p) {
    std::string report = "Memory Bank Information\r\n  \r\n";
    bool any = false;
    for (int bank = 0; bank < 10; ++bank) {
        bool header_written = false;
        for (int slot = 0; slot < 10; ++slot) {
            const Text& r = p.channel_memory[static_cast<std::size_t>(bank * 10 + slot)];
            if (!channel_used(r)) continue;
            if (!header_written) {
                report += "  \r\nBank" + std::to_string(bank) + "\r\n";
                header_written = true;
            }
            report += slot_line(r, slot) + "\r\n";
            any = true;
        }
    }
    if (!any) report += "Empty\r\n";
    replace_file(path(p, "memory.txt"), report);
}

}  // namespace pelora
