#include "memory/memory_file.h"

#include <vector>

#include "core/debug_log.h"
#include "core/files.h"
#include "core/voice.h"
#include "memory/band_memory.h"
#include "memory/records.h"

namespace pelora {

namespace {

constexpr std::string_view kFileTag = "PELORA v2.3c";
constexpr std::size_t kLines = 114;
// Far above any memory file: 114 lines of at most 256 bytes.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

std::string path(const Panel& p, std::string_view name) { return p.services.file_dir + std::string(name); }

// The first 114 lines, each cut to the capacity of a text; what follows
// them is kept as it is.
std::vector<std::string> memory_lines(std::string_view text, std::string& tail) {
    std::string_view rest;
    std::vector<std::string> lines = split_lines(without_byte_order_mark(text), kLines, rest);
    tail = rest;
    for (std::string& line : lines)
        if (line.size() > Text::capacity) line.resize(Text::capacity);
    return lines;
}

// A used channel line whose fields the report reads: both frequencies
// and a tone field of digits. A kept line may be one (a mode the panel
// does not have, an odd tone field): the report still shows it.
bool readable_channel_line(std::string_view r) {
    return r.size() >= 31 && r[4] == 'A' && all_digits(r.substr(5, 11)) && r[16] == 'B' &&
           all_digits(r.substr(17, 11)) && all_digits(r.substr(28));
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
    if (!readable_channel_line(r)) return line + "damaged";
    line += "A=" + whole_mhz(mid(r, 6, 5)) + "." + fraction(mid(r, 11, 6));
    line += "  B=" + whole_mhz(mid(r, 18, 5)) + "." + fraction(mid(r, 23, 6));
    char mode = char_at(r, 2);
    if (mode >= '0' && mode <= '9') line += kModes[mode - '0'];
    line += char_at(r, 1) == '1' ? "    split  " : "           ";
    std::string tone = "CTSS=" + right(r, 2);
    if (tone != "CTSS=99") line += tone;
    return line;
}

// The line written for a band: a kept line from the file while its
// stand-in is still the band's record, otherwise the record.
std::string band_line(Bands& bands, Band band) {
    const BandRecord& record = bands.band_memory[band];
    std::optional<KeptBandLine>& kept = bands.kept_band_lines[band];
    if (kept && record == kept->stand_in) return kept->line.str();
    kept.reset();
    return band_record_text(record);
}

// The header, the 13 band records and the 100 channel records.
FileResult write_memory_file(Panel& p) {
    if (p.services.files) p.services.files->remove(path(p, "savemem.dat"));
    std::string content = std::string(kFileTag) + "   " + p.config.version.str();
    if (p.bands.band) {
        content += ' ';
        content += static_cast<char>('0' + band_index(*p.bands.band));
    }
    content += "\r\n";
    for (int b = 1; b <= kBandCount; ++b) content += band_line(p.bands, *band_of_index(b)) + "\r\n";
    for (const ChannelSlot& slot : p.bands.channel_memory) content += channel_line(slot) + "\r\n";
    // Lines after the records (pushed down by a line too many, or added by
    // hand) are no one's to drop.
    content += p.bands.memory_file_tail;
    return replace_file(p.services.files, path(p, "savmem.dat"), content);
}

void leave_alone(Panel& p, const std::string& problem) {
    p.bands.memory_file_unreadable = true;
    write_fault(p, problem + "; it is left as it is, and nothing is saved to it during this run");
    play_clip(p, "memnr");
}

// A file that is not a memory file is kept under another name; the panel
// then starts from the tables as they are, as with no file.
void set_aside(Panel& p, const std::string& problem) {
    FileResult moved = p.services.files ? p.services.files->rename(path(p, "savmem.dat"), path(p, "savmem.dat.bad"))
                               : FileResult{FileStatus::failed, "no file service"};
    if (!moved.ok()) {
        leave_alone(p, problem + ", and it could not be renamed (" + moved.reason + ")");
        return;
    }
    write_fault(p, problem + "; it is kept as savmem.dat.bad and the defaults are used");
    play_clip(p, "membad");
    save_memory_file(p);
}

void take_records(Panel& p, const std::vector<std::string>& lines) {
    // The header's 21st character names the band: "1" to "9", then ":" to "=".
    if (std::optional<Band> band = band_of_index(static_cast<unsigned char>(char_at(lines[0], 21)) - '0'))
        p.bands.band = band;
    // A band line that cannot be used keeps the band's default and is
    // written back as it was; a channel line that is no record is kept as
    // read, a missing or empty one leaves the channel empty.
    for (int b = 1; b <= kBandCount; ++b) {
        std::size_t line = static_cast<std::size_t>(b);
        if (line >= lines.size()) continue;
        Band band = *band_of_index(b);
        std::optional<BandRecord> record = band_record_of_text(lines[line]);
        if (record && record_fits_band(*record, band))
            p.bands.band_memory[band] = *record;
        else
            p.bands.kept_band_lines[band] = KeptBandLine{lines[line], p.bands.band_memory[band]};
    }
    for (std::size_t i = 0; i < p.bands.channel_memory.size(); ++i) {
        std::size_t line = 14 + i;
        if (line < lines.size()) p.bands.channel_memory[i] = channel_slot_of_line(lines[line]);
    }
}

}  // namespace

void load_memory_file(Panel& p) {
    std::string text;
    FileResult read = read_file(p.services.files, path(p, "savmem.dat"), text, kMaxFileBytes);
    if (read.status == FileStatus::missing) {
        if (p.services.files) p.services.files->remove(path(p, "memory.dat"));
        save_memory_file(p);
        return;
    }
    if (read.status == FileStatus::too_large) return set_aside(p, file_problem("savmem.dat", read));
    if (!read.ok()) return leave_alone(p, file_problem("savmem.dat", read));
    std::string tail;
    std::vector<std::string> lines = memory_lines(text, tail);
    if (lines.empty() || lines[0].compare(0, kFileTag.size(), kFileTag) != 0)
        return set_aside(p, "savmem.dat is not a memory file (its first line does not begin PELORA v2.3c)");
    take_records(p, lines);
    p.bands.memory_file_tail = tail;
}

bool save_memory_file(Panel& p) {
    if (p.bands.memory_file_unreadable) {
        write_fault(p, "savmem.dat could not be read at start and is left as it is: nothing was saved");
        play_clip(p, "memns");
        return false;
    }
    FileResult written = write_memory_file(p);
    write_memory_report(p);
    if (written.ok()) return true;
    write_fault(p, file_problem("savmem.dat", written) + ": nothing was saved");
    play_clip(p, "memns");
    return false;
}

void write_memory_report(Panel& p) {
    // The report describes the memory file: while that is left alone, so is it.
    if (p.bands.memory_file_unreadable) return;
    std::string report = "Memory Bank Information\r\n  \r\n";
    bool any = false;
    for (int bank = 0; bank < kChannelBanks; ++bank) {
        bool header_written = false;
        for (int slot = 0; slot < kSlotsPerBank; ++slot) {
            const ChannelSlot& channel = p.bands.channel_memory[static_cast<std::size_t>(bank * kSlotsPerBank + slot)];
            if (!slot_used(channel)) continue;
            if (!header_written) {
                report += "  \r\nBank" + std::to_string(bank) + "\r\n";
                header_written = true;
            }
            report += slot_line(channel_line(channel), slot) + "\r\n";
            any = true;
        }
    }
    if (!any) report += "Empty\r\n";
    FileResult written = replace_file(p.services.files, path(p, "memory.txt"), report);
    if (!written.ok()) write_fault(p, file_problem("memory.txt", written) + ": the report was not written");
}

}  // namespace pelora
