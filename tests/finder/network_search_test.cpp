// Koravin when line 1 of pelora.cfg names a port on another machine: the
// speeds tried on that one port and no other, line 2 the only one
// rewritten, and each way the port cannot be used said with its address.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "finder_rig.h"
#include "radio.h"

namespace pelora::testing {
namespace {

using Lines = std::vector<std::string>;

constexpr int kBridgedPort = 7;  // the simulated line the bridge leads to

// The bridge's port as the finder sees it, over the simulated line
// kBridgedPort: a far end that cannot be used fails at open as the network
// port does (open() true, then closed with its fault); a speed the bridge
// will not set closes the port.
class BridgePort : public SerialPort {
public:
    BridgePort(ProbeLog& line, NetworkAddress address, int& count)
        : connections(count), line_(line), address_(std::move(address)) {}

    PortFault far_end = PortFault::none;
    std::string far_end_words;
    std::set<int> unset_speeds;
    int& connections;  // the rig's count: the port ends with the search

    bool open(int) override {
        ++connections;
        fault_ = far_end;
        if (far_end != PortFault::none) return true;
        return line_.open(kBridgedPort);
    }
    bool set_read_timeouts(const ReadTimeouts& t) override { return !is_open() || line_.set_read_timeouts(t); }
    bool set_line(int baud, int data_bits, Parity parity, int stop_bits) override {
        if (!is_open()) return false;
        if (unset_speeds.count(baud)) {
            line_.close();
            fault_ = PortFault::unsupported_speed;
            return true;
        }
        return line_.set_line(baud, data_bits, parity, stop_bits);
    }
    int waiting() override { return line_.waiting(); }
    std::string read(int max_bytes) override { return is_open() ? line_.read(max_bytes) : ""; }
    bool write(std::string_view bytes) override { return is_open() && line_.write(bytes); }
    void close() override { line_.close(); }
    bool is_open() const override { return line_.is_open(); }
    PortFault fault() const override { return fault_; }
    std::string fault_detail() const override { return fault_ == PortFault::none ? "" : far_end_words; }
    std::string device_name(int) const override { return network_address_text(address_); }

private:
    ProbeLog& line_;
    NetworkAddress address_;
    PortFault fault_ = PortFault::none;
};

struct NetworkRig : FinderRig {
    explicit NetworkRig(int answer_baud, const std::string& line1 = "com=rfc2217://shack.lan:3001") {
        radio.set_answer_baud(answer_baud);
        sim.attach(kBridgedPort, SimLine{&radio, 20});
        // A radio on a local port too: the search must not go looking there.
        sim.attach(2, SimLine{&radio, 20});
        config = line1 + "\r\nspeed=9600\r\npower=100\r\nswr=0\r\n\r\ntopband=7\r\n# kept\n";
        dir.write("pelora.cfg", config);
        finder.make_network_port = [this](const NetworkAddress& a) {
            addresses.push_back(network_address_text(a));
            auto p = std::make_unique<BridgePort>(port, a, connections);
            p->far_end = far_end;
            p->far_end_words = far_end_words;
            p->unset_speeds = unset_speeds;
            return p;
        };
    }
    // The port numbers that saw a write.
    std::set<int> ports_written() const {
        std::set<int> out;
        for (const Write& w : port.writes) out.insert(w.port);
        return out;
    }

    radiosim::Radio radio;
    std::string config;
    PortFault far_end = PortFault::none;
    std::string far_end_words;
    std::set<int> unset_speeds;
    std::vector<std::string> addresses;
    int connections = 0;
};

TEST(NetworkSearch, TriesTheSpeedsOnTheNamedPortOnlyAndRewritesLineTwoOnly) {
    NetworkRig rig(4800);
    rig.unset_speeds = {57600};  // this bridge will not set it: a new connection for the next speed
    EXPECT_EQ(run_finder(rig.finder), 0);

    EXPECT_EQ(rig.addresses, Lines{"rfc2217://shack.lan:3001"});
    EXPECT_EQ(rig.ports_written(), std::set<int>{kBridgedPort});
    EXPECT_EQ(rig.port.probe_speeds(kBridgedPort), (std::vector<int>{115200, 38400, 19200, 9600, 4800}));
    EXPECT_EQ(rig.connections, 2);
    EXPECT_TRUE(rig.port.framing_ok);
    EXPECT_EQ(rig.dir.read("pelora.cfg"),
              "com=rfc2217://shack.lan:3001\r\nspeed=4800\r\npower=100\r\nswr=0\r\n\r\ntopband=7\r\n# kept\n");
    const Lines& out = rig.console.lines;
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(Lines(out.end() - 3, out.end()),
              (Lines{"Network port: rfc2217://shack.lan:3001 ", "Radio found on rfc2217://shack.lan:3001 at 4800 baud.",
                     "pelora.cfg updated: speed=4800."}));
    EXPECT_EQ(rig.audio.words(), (Lines{"korv", "1", "point", "0", "kors", "fcps", "radionet", "speed", "4", "8",
                                        "0", "0", "baud", "cfuep"}));
}

TEST(NetworkSearch, ARawPortIsAskedOnceAtTheBridgesSpeedAndTheFileStays) {
    NetworkRig rig(9600, "com=tcp://[fd00::7]:4001");
    EXPECT_EQ(run_finder(rig.finder), 0);
    EXPECT_EQ(rig.port.probe_speeds(kBridgedPort).size(), 1u);
    EXPECT_EQ(rig.dir.read("pelora.cfg"), rig.config);
    EXPECT_EQ(rig.console.lines.back(), "Radio found on tcp://[fd00::7]:4001 at the bridge's own speed: pelora.cfg left as it is.");
    EXPECT_EQ(rig.audio.words().back(), "radionet");
}

// Each far end that is no way to the radio is said once, with its
// address and words, after one connection; nothing is written.
TEST(NetworkSearch, AFarEndThatCannotBeUsedIsSaidWithItsAddressAndNothingIsWritten) {
    struct Case {
        PortFault fault;
        const char* words;
        const char* clip;
        const char* line;
    } cases[] = {
        {PortFault::host_not_found, "Name or service not known", "hostnf",
         "rfc2217://shack.lan:3001: the host was not found (Name or service not known)"},
        {PortFault::refused, "", "hostrefused",
         "rfc2217://shack.lan:3001: the host refused the connection: nothing listens on that TCP port"},
        {PortFault::unreachable, "No route to host", "hostunreach",
         "rfc2217://shack.lan:3001: the host cannot be reached (No route to host)"},
        {PortFault::not_a_bridge, "no IAC DO COM-PORT-OPTION within 2 s", "nobridge",
         "rfc2217://shack.lan:3001: it does not speak RFC 2217: it is not a serial bridge's telnet port (no IAC DO "
         "COM-PORT-OPTION within 2 s)"},
        {PortFault::bridge_closed, "Port already in use", "bridgeclosed",
         "rfc2217://shack.lan:3001: the serial bridge closed the connection (Port already in use)"},
        {PortFault::echoes, "\";\" came back", "hostecho",
         "rfc2217://shack.lan:3001: it sends back what it is sent: an echo, not a radio (\";\" came back)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        NetworkRig rig(9600);
        rig.far_end = c.fault;
        rig.far_end_words = c.words;
        EXPECT_EQ(run_finder(rig.finder), 1);
        EXPECT_EQ(rig.connections, 1);
        EXPECT_TRUE(rig.port.writes.empty());
        EXPECT_EQ(rig.dir.read("pelora.cfg"), rig.config);
        EXPECT_EQ(rig.console.lines.back(), std::string(c.line) + ". Check line 1 of pelora.cfg and the bridge; nothing written.");
        EXPECT_EQ(rig.errors.str(), "koravin: " + std::string(c.line) + "\n");
        EXPECT_EQ(rig.audio.words().back(), c.clip);
    }
}

TEST(NetworkSearch, NoAnswerAtAnySpeedOrAStopLeavesTheFile) {
    struct Case {
        const char* what;
        bool radio_on;
        std::deque<int> keys;
        const char* last_word;
    } cases[] = {
        {"silent radio", false, {}, "rnf"},
        {"stopped", true, {-1, -1, 'Q'}, "fcstop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkRig rig(1200);
        rig.radio.set_power(c.radio_on);
        rig.console.keys = c.keys;
        EXPECT_EQ(run_finder(rig.finder), 1);
        EXPECT_EQ(rig.dir.read("pelora.cfg"), rig.config);
        EXPECT_EQ(rig.audio.words().back(), c.last_word);
        if (!c.radio_on) {
            EXPECT_EQ(rig.port.probe_speeds(kBridgedPort).size(), kSpeeds.size());
        }
    }
}

TEST(NetworkSearch, LineTwoIsReplacedAndEveryOtherByteKept) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"com=rfc2217://h:1\r\nspeed=9600\r\npower=5\r\n", "com=rfc2217://h:1\r\nspeed=4800\r\npower=5\r\n"},
        {"com=rfc2217://h:1\nspeed=9600\npower=5", "com=rfc2217://h:1\nspeed=4800\npower=5"},
        {"com=rfc2217://h:1\r\nspeed = 115200", "com=rfc2217://h:1\r\nspeed=4800\r\n"},
        {"com=rfc2217://h:1\r\n", "com=rfc2217://h:1\r\nspeed=4800\r\n"},
        {"com=rfc2217://h:1", "com=rfc2217://h:1\r\nspeed=4800\r\n"},
        {"com=rfc2217://h:1\r\n\r\n\r\nx\r\n", "com=rfc2217://h:1\r\nspeed=4800\r\n\r\nx\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(with_speed_line(c.text, 4800), c.result) << c.text;
}

}  // namespace
}  // namespace pelora::testing
