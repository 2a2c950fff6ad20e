// The finder wired to fakes on simulated time: ports from SimSerial seen
// through a port that logs every probe, a console with queued keys, the
// recording audio sink, and a scratch directory for the configuration files.
#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "finder/finder.h"
#include "support/recording_audio.h"
#include "support/sim_clock.h"
#include "support/sim_serial.h"

namespace pelora::testing {

class FakeConsole : public Console {
public:
    void write_line(std::string_view text) override { lines.emplace_back(text); }
    // One queued entry per keyboard check; -1 is a check with no key.
    int poll_key() override {
        ++checks;
        if (keys.empty()) return -1;
        int key = keys.front();
        keys.pop_front();
        return key;
    }

    std::vector<std::string> lines;
    std::deque<int> keys;
    int checks = 0;
};

// One write to a port, as the line carried it.
struct Write {
    int port = 0;
    int baud = 0;
    std::string bytes;
    std::int64_t at_ms = 0;
};

// Passes everything to SimSerial and records each write with the port and
// speed it went out on. Two kinds of device SimSerial has no switch for:
// a driver that refuses some speeds and stays at its own, and a device
// that answers "FA;" with fixed bytes at fixed delays.
class ProbeLog : public SerialPort {
public:
    ProbeLog(SimSerial& sim, SimClock& clock) : sim_(sim), clock_(clock) {}

    struct Chunk {
        std::string bytes;
        int delay_ms = 0;  // after the "FA;" write
    };
    struct Driver {
        std::set<int> refused;  // set_line fails at these speeds ...
        int own_baud = 0;       // ... and the line stays at this one
    };
    std::map<int, Driver> drivers;                // by port number
    std::map<int, std::vector<Chunk>> answers;    // by port number

    bool open(int port_number) override {
        bool ok = sim_.open(port_number);
        port_ = ok ? port_number : 0;
        return ok;
    }
    bool set_read_timeouts(const ReadTimeouts& t) override { return sim_.set_read_timeouts(t); }
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override {
        auto d = drivers.find(port_);
        if (d != drivers.end() && d->second.refused.count(baud)) {
            sim_.set_line(d->second.own_baud, data_bits, parity, stop_bits);
            return false;
        }
        return sim_.set_line(baud, data_bits, parity, stop_bits);
    }
    int waiting() override { return sim_.waiting(); }
    std::string read(int max_bytes) override {
        read_sizes.push_back(max_bytes);
        return sim_.read(max_bytes);
    }
    bool write(std::string_view bytes) override {
        if (!sim_.is_open()) return false;
        writes.push_back({port_, sim_.baud, std::string(bytes), clock_.now_ms});
        framing_ok = framing_ok && sim_.data_bits == 8 && sim_.parity == Parity::none &&
                     sim_.stop_bits == 1;
        auto a = answers.find(port_);
        if (a != answers.end() && bytes == "FA;")
            for (const Chunk& c : a->second) sim_.deliver(c.bytes, c.delay_ms);
        return sim_.write(bytes);
    }
    void close() override {
        sim_.close();
        port_ = 0;
    }
    bool is_open() const override { return sim_.is_open(); }
    PortFault fault() const override { return sim_.fault(); }
    std::string device_name(int n) const override { return sim_.device_name(n); }

    // The speeds that port n was probed at, one per "FA;" sent.
    std::vector<int> probe_speeds(int n) const {
        std::vector<int> speeds;
        for (const Write& w : writes)
            if (w.port == n && w.bytes == "FA;") speeds.push_back(w.baud);
        return speeds;
    }

    std::vector<Write> writes;
    std::vector<int> read_sizes;
    bool framing_ok = true;  // 8 data bits, no parity, one stop bit on every write

private:
    SimSerial& sim_;
    SimClock& clock_;
    int port_ = 0;
};

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "koravin-XXXXXX").string();
        // Without it the files would land in the file system's root.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Names of every entry, sorted.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            out.insert(e.path().filename().string());
        return out;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct FinderRig {
    FinderRig() {
        finder.audio = &audio;
        finder.port = &port;
        finder.console = &console;
        finder.files = files.get();
        finder.errors = &errors;
        finder.file_dir = dir.path() + "/";
        finder.clip_dir = "wave\\";
    }

    SimClock clock;
    RecordingAudio audio{clock};
    SimSerial sim{clock};
    ProbeLog port{sim, clock};
    FakeConsole console;
    ScratchDir dir;
    std::unique_ptr<FileSystem> files = make_file_system();
    std::ostringstream errors;
    Finder finder;
};

}  // namespace pelora::testing
