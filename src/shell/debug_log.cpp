/*
 * Keeps a trace of the session in a stream held by the panel. Opening empties the file and writes
 * two header lines, and closing ends it. The header goes through the same line writer as later
 * text, so the stream must be open before any line can land.
 */
#include "shell/debug_log.h"

#include <cstdio>

namespace pelora {

namespace {

// The modulo caps the number at two digits: 7 gives "07", 123 gives "23".
std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n % 100);
    return buf;
}

}  // namespace

void open_debug_log(Panel& p) {
    p.debug_file.close();
    // Closing a stream that was not open sets its fail bit; this drops it before the new open.
    p.debug_file.clear();
    p.debug_file.open(p.file_dir + "debug.dat", std::ios::binary | std::ios::trunc);
    LocalTime t = p.clock ? p.clock->local_time() : LocalTime{};
    char year[8];
    std::snprintf(year, sizeof year, "%04d", t.year % 10000);
    std::string date = two(t.day) + "-" + two(t.month) + "-" + year;
    std::string time = two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
    write_debug_line(p, "PELORA " + p.version + "  " + date + "   " + time);
    write_debug_line(p, "Comport=" + number_text(p.com_port) + "  Speed=" + number_text(p.baud_rate) +
                            " Baud");
}

void write_debug_line(Panel& p, std::string_view text) {
    if (p.debug_log != 1 || !p.debug_file.is_open()) return;
    p.debug_file.write(text.data(), static_cast<std::streamsize>(text.size()));
    p.debug_file.write("\r\n", 2);
    // Flushed per line, so the log is complete up to the last line even
    // when the program is killed.
    p.debug_file.flush();
}

void close_debug_log(Panel& p) {
    if (p.debug_file.is_open()) p.debug_file.close();
}

}  // namespace pelora
