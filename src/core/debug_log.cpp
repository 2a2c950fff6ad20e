#include "core/debug_log.h"

#include <cstdio>
#include <ostream>

#include "core/files.h"

#include "core/voice.h"

namespace pelora {

namespace {

std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

std::string path(const Panel& p, std::string_view name) { return p.services.file_dir + std::string(name); }

// The log is given up at its first fault, which is said once.
void give_up(Panel& p, const std::string& problem) {
    p.debug.file.reset();
    if (p.debug.failed) return;
    p.debug.failed = true;
    write_fault(p, problem + ": the debug log is not written during this run");
    play_clip(p, "lognw");
}

void start_file(Panel& p) {
    p.debug.file.reset();
    p.debug.file_bytes = 0;
    FileResult created = p.services.files ? p.services.files->create(path(p, "debug.dat"), p.debug.file)
                                 : FileResult{FileStatus::failed, "no file service"};
    if (!created.ok()) return give_up(p, file_problem("debug.dat", created));
    LocalTime t = p.services.clock ? p.services.clock->local_time() : LocalTime{};
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year % 10000);
    std::string date = two(t.day) + "-" + two(t.month) + "-" + year;
    std::string time = two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
    write_debug_line(p, "PELORA " + p.config.version + "  " + date + "   " + time);
    write_debug_line(p, "Comport=" + number_text(p.config.com_port) + "  Speed=" + number_text(p.config.baud_rate) +
                            " Baud");
}

// The full log becomes "debug.old"; when it cannot be renamed it is
// started again all the same, so the log never outgrows the limit.
void start_next_file(Panel& p) {
    p.debug.file.reset();
    if (p.services.files) p.services.files->rename(path(p, "debug.dat"), path(p, "debug.old"));
    start_file(p);
}

}  // namespace

std::string escape_control_bytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b == '\\') {
            out += "\\\\";
        } else if (b < 0x20 || b == 0x7F) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

void open_debug_log(Panel& p) { start_file(p); }

void write_debug_line(Panel& p, std::string_view text) {
    if (!p.config.debug_log || !p.debug.file) return;
    std::string line = escape_control_bytes(text) + "\r\n";
    if (p.debug.file_bytes > 0 && p.debug.file_bytes + line.size() > kDebugLogLimit) {
        start_next_file(p);
        if (!p.debug.file) return;
    }
    // One write per line, so the log is complete up to the last line even
    // when the program is killed.
    if (!p.debug.file->write(line)) return give_up(p, "a write to debug.dat failed");
    p.debug.file_bytes += line.size();
}

void close_debug_log(Panel& p) { p.debug.file.reset(); }

void write_fault(Panel& p, std::string_view text) {
    if (p.services.errors) *p.services.errors << "pelora: " << text << std::endl;
    write_debug_line(p, "ERR=" + std::string(text));
}

}  // namespace pelora
