// Koravin's reading of answers and its rewrite of pelora.cfg. The input is
// a length byte, that many bytes arriving on the line after the probe (in
// two parts, the second up to 1.2 s later), then the configuration file.
// The probe finds the radio exactly when what it read holds "FA", eleven
// digits and ";"; the rewritten file gives the panel the port and speed
// found and every other setting it had before.
#include "finder/finder.h"
#include "fuzz_target.h"
#include "core/config.h"
#include "support/memory_files.h"
#include "support/recording_audio.h"
#include "support/sim_serial.h"

using namespace pelora;

namespace {

bool holds_answer(std::string_view read) {
    for (std::size_t at = 0; at + 14 <= read.size(); ++at) {
        if (read.substr(at, 2) != "FA" || read[at + 13] != ';') continue;
        bool digits = true;
        for (std::size_t i = at + 2; i < at + 13; ++i) digits = digits && read[i] >= '0' && read[i] <= '9';
        if (digits) return true;
    }
    return false;
}

// The settings of lines 3 to 8 as the panel reads them.
std::string panel_settings(const std::string& file, int* port, int* speed) {
    testing::MemoryFiles files;
    files.put("pelora.cfg", file);
    Panel p;
    p.services.files = &files;
    if (!read_configuration(p).ok()) fuzz::failure("the panel could not read the configuration file");
    if (port) *port = p.config.com_port;
    if (speed) *speed = p.config.baud_rate;
    const Configuration& c = p.config;
    return std::to_string(p.radio.power_watts) + " " + std::to_string(c.swr_speech) + " " +
           std::to_string(static_cast<int>(c.tuner_mode)) + " " +
           (c.top_band ? std::to_string(band_index(*c.top_band)) : "none") + " " + std::to_string(c.power_switching) +
           " " + std::to_string(c.debug_log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in = fuzz::as_text(data, size);
    if (in.empty()) return 0;
    std::size_t n = static_cast<unsigned char>(in[0]);
    std::string answer(in.substr(1, n));
    std::string config(in.substr(std::min(in.size(), 1 + n)));

    testing::SimClock clock;
    testing::RecordingAudio audio(clock);
    testing::SimSerial port(clock);
    testing::MemoryFiles files;
    port.attach(7, testing::SimLine{nullptr, 0});
    files.put("pelora.cfg", config);
    Finder f;
    f.audio = &audio;
    f.port = &port;
    f.files = &files;
    f.clip_dir = "wave\\";
    f.try_port = 7;
    f.try_speed = 4800;
    port.open(7);
    port.set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0));
    port.set_line(4800, 8, Parity::none, 1);
    std::size_t half = answer.size() / 2;
    port.deliver(answer.substr(0, half), 200);
    port.deliver(answer.substr(half), 200 + 400 * (answer.size() % 4));
    probe_radio(f);

    std::string read = f.reply_text.str();
    if (answer.compare(0, read.size(), read) != 0) fuzz::failure("the probe read bytes that never came");
    if ((f.scan_result == 1) != holds_answer(read))
        fuzz::failure(std::string("the probe ") + (f.scan_result == 1 ? "took" : "missed") + " \"" + read + "\"");

    f.found_port = 7;
    f.found_speed = 4800;
    ConfigWrite written = update_configuration(f);
    std::string after = files.content("pelora.cfg");
    if (written != ConfigWrite::written) {
        if (after != config) fuzz::failure("a configuration file not rewritten was changed");
        return 0;
    }
    int read_port = 0, read_speed = 0;
    if (panel_settings(after, &read_port, &read_speed) != panel_settings(config, nullptr, nullptr))
        fuzz::failure("the rewrite changed the panel's settings of lines 3 to 8");
    if (read_port != 7 || read_speed != 4800)
        fuzz::failure("the panel reads port " + std::to_string(read_port) + " at " + std::to_string(read_speed));
    return 0;
}
