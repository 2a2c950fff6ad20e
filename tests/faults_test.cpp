// Failures the panel meets and says: each once, as one line on standard
// error and in the debug log and with its clip; a port that is missing or
// goes away is tried again every 2 s, and the radio is announced when it
// answers again.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/faults.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

int count_of(const Strings& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The configuration with the debug log on, to find each fault's line there.
void write_config_with_debug_log(Scenario& s) {
    auto config = default_config();
    config[7] = "debug=1";
    s.write_config(config);
}

// Runs until first contact has been handled; false when it did not come
// within `limit_ms`.
bool run_until_connected(Scenario& s, int limit_ms) {
    for (int t = 0; t < limit_ms && s.panel.link.connected == 0; t += 50) s.run_for(50);
    return s.panel.link.connected == 1;
}

TEST(PortFaults, AMissingPortIsSaidOnceAndTriedEveryTwoSecondsUntilTheRadioComes) {
    Scenario s;
    s.port.unplug(Scenario::kRadioPort);
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "portnf"}));
    ASSERT_EQ(s.error_lines().size(), 1u);
    EXPECT_TRUE(starts_with(s.error_lines()[0], "pelora: radio port COM3 (/dev/sim3) not found. "))
        << s.error_lines()[0];

    // The radio is switched on 10 s later.
    s.clear();
    std::size_t opens = s.port.opens.size();
    s.run_for(10000);
    EXPECT_EQ(s.port.opens.size() - opens, 5u);  // every 2 s, never more often
    EXPECT_TRUE(s.words().empty());
    EXPECT_EQ(s.error_lines().size(), 1u);
    s.port.attach(Scenario::kRadioPort, SimLine{&s.radio, 20});
    std::int64_t on_at = s.clock.now_ms;
    ASSERT_TRUE(run_until_connected(s, 10000));
    EXPECT_EQ(s.words().back(), "connected");
    EXPECT_EQ(count_of(s.sent(), "ID;"), 1);
    // At most one 2 s wait, then the first poll and the settings read.
    EXPECT_LE(s.clock.now_ms - on_at, 2000 + 3000);
    EXPECT_EQ(s.error_lines().back(), "pelora: radio port COM3 (/dev/sim3) is open.");
}

TEST(PortFaults, APulledPortLosesContactOnceAndTheRadioIsAnnouncedWhenItReturns) {
    Scenario s;
    s.start_connected();
    s.port.unplug(Scenario::kRadioPort);
    s.run_for(6000);
    EXPECT_EQ(s.words(), (Strings{"connlost", "portnf"}));
    EXPECT_EQ(s.panel.link.connected, 0);
    EXPECT_FALSE(s.port.is_open());
    Strings lines = s.error_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(starts_with(lines[0], "pelora: connection to the radio lost."));
    EXPECT_TRUE(starts_with(lines[1], "pelora: radio port COM3 (/dev/sim3) not found."));

    s.port.attach(Scenario::kRadioPort, SimLine{&s.radio, 20});
    s.clear();
    ASSERT_TRUE(run_until_connected(s, 5000));
    EXPECT_EQ(s.words().back(), "connected");
    EXPECT_EQ(count_of(s.sent(), "ID;"), 1);
    s.run_for(500);
    EXPECT_EQ(s.window.text_at(285, 150), "    7.100000             ");
}

TEST(PortFaults, ASilentRadioIsSaidLostOnceAndConnectedAgain) {
    Scenario s;
    s.start_connected();
    s.radio.set_power(false);
    s.run_for(10000);
    EXPECT_EQ(s.words(), (Strings{"connlost"}));
    EXPECT_EQ(s.error_lines().size(), 1u);
    EXPECT_TRUE(s.port.is_open());  // a silent radio is not a missing port
    s.radio.set_power(true);
    ASSERT_TRUE(run_until_connected(s, 2000));
    EXPECT_EQ(s.words(), (Strings{"connlost", "lsb.wav", "7", "point", "1", "mhz", "connected"}));
}

struct OpenFaultCase {
    const char* what;
    SimLine line;
    const char* clip;
    const char* line_start;
    bool runs;  // the panel goes on (and keeps trying) rather than end
};

TEST(PortFaults, EachReasonIsSaidWithItsClipAndLine) {
    SimLine busy{nullptr}, barred{nullptr}, refused{nullptr};
    busy.busy = true;
    barred.no_permission = true;
    refused.refused_speed = 9600;
    const OpenFaultCase cases[] = {
        {"busy", busy, "portbusy", "pelora: radio port COM3 (/dev/sim3) is in use by another program.", false},
        {"no permission", barred, "portperm", "pelora: no permission to open radio port COM3 (/dev/sim3).", true},
        {"speed", refused, "portspeed", "pelora: radio port COM3 (/dev/sim3) cannot run at 9600 baud.", true},
    };
    for (const OpenFaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        write_config_with_debug_log(s);
        s.port.attach(Scenario::kRadioPort, c.line);
        EXPECT_EQ(s.start(), c.runs);
        s.run_for(5000);
        EXPECT_EQ(count_of(s.words(), c.clip), 1);
        ASSERT_EQ(s.error_lines().size(), 1u);
        EXPECT_TRUE(starts_with(s.error_lines()[0], c.line_start)) << s.error_lines()[0];
        // In the debug log after "ERR=" in place of "pelora: ".
        EXPECT_NE(s.read_file("debug.dat").find("ERR=" + s.error_lines()[0].substr(8) + "\r\n"), std::string::npos);
    }
}

// A port another program holds is that program's radio: the panel ends
// without tuning it or rewriting the memory file.
TEST(PortFaults, ABusyPortEndsTheRunBeforeAnyCommand) {
    Scenario s;
    SimLine busy{&s.radio};
    busy.busy = true;
    s.port.attach(Scenario::kRadioPort, busy);
    EXPECT_FALSE(s.start());
    EXPECT_TRUE(s.sent().empty());
    EXPECT_FALSE(s.file_exists("savmem.dat"));
}

// A radio that never answers (switched off, or at another speed than the
// configuration's) is said once, after the 20 silent reads, with the port
// and speed: on standard error, in the debug log, aloud.
TEST(LinkFaults, ARadioThatNeverAnsweredIsSaidOnce) {
    const Strings kNoAnswer = {"noanswer", "3", "atrate", "9", "6", "0", "0", "baud", "chkradio"};
    struct Case {
        const char* what;
        void (*silence)(radiosim::Radio&);
    } cases[] = {
        {"switched off", [](radiosim::Radio& r) { r.set_power(false); }},
        {"at 4800 baud", [](radiosim::Radio& r) { r.set_answer_baud(4800); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        write_config_with_debug_log(s);
        c.silence(s.radio);
        ASSERT_TRUE(s.start());
        s.clear();
        s.run_for(1900);
        EXPECT_TRUE(s.words().empty());
        s.run_for(200);
        EXPECT_EQ(s.words(), kNoAnswer);
        ASSERT_EQ(s.error_lines().size(), 1u);
        EXPECT_EQ(s.error_lines()[0],
                  "pelora: no answer from the radio on COM3 (/dev/sim3) at 9600 baud. Check that it is switched on "
                  "and its speed (line 2 of pelora.cfg). Pelora keeps asking.");
        EXPECT_NE(s.read_file("debug.dat").find("ERR=" + s.error_lines()[0].substr(8) + "\r\n"), std::string::npos);
        s.run_for(10000);
        EXPECT_EQ(s.words(), kNoAnswer);
        EXPECT_EQ(s.error_lines().size(), 1u);
        // The panel keeps asking: the radio is found when it answers.
        s.radio.set_power(true);
        s.radio.set_answer_baud(0);
        s.clear();
        s.run_for(1000);
        EXPECT_EQ(s.words().back(), "connected");
    }
}

// A port that gives back what it is sent (a USB cable with nothing behind
// it, a loop-back) is no radio: no contact, nothing guessed is sent, and
// the echo is said once; the panel keeps asking as for a silent radio. Also
// on a paced line, where the echo of start-up's tuning comes back late.
TEST(LinkFaults, AnEchoingPortIsNoRadio) {
    struct Line {
        int baud, latency_ms;  // 0 baud: not paced
    } lines[] = {{0, 0}, {1200, 16}, {4800, 40}, {9600, 40}};
    for (const Line& line : lines) {
        SCOPED_TRACE(std::to_string(line.baud) + " baud");
        Scenario s;
        if (line.baud) {
            auto config = default_config();
            config[1] = "speed=" + std::to_string(line.baud);
            s.write_config(config);
            SimLine paced{&s.radio, line.latency_ms};
            paced.paced = true;
            s.port.attach(Scenario::kRadioPort, paced);
        }
        s.radio.set_echo(true);
        ASSERT_TRUE(s.start());
        const std::string speed = line.baud ? std::to_string(line.baud) : "9600";
        s.clear();
        s.run_for(5000);
        EXPECT_EQ(s.panel.link.connected, 0);
        EXPECT_EQ(s.words(), (Strings{"echo"}));
        ASSERT_EQ(s.error_lines().size(), 1u);
        EXPECT_EQ(s.error_lines()[0],
                  "pelora: the port COM3 (/dev/sim3) echoes what it is sent: no radio answers. Check that the radio "
                  "is connected to the cable and switched on. Pelora keeps asking.");
        for (const std::string& c : s.sent()) EXPECT_TRUE(c == "FA;" || c == "ID;") << c;
        s.clear();
        s.key('F');
        EXPECT_EQ(s.words(), (Strings{"nc"}));
        // A radio behind it at last.
        s.radio.set_echo(false);
        s.clear();
        s.run_for(3000);
        ASSERT_FALSE(s.words().empty());
        EXPECT_EQ(s.words().back(), "connected");
    }
}

// Contact lost to a port that starts echoing: the echoes are no answers.
TEST(LinkFaults, ContactIsLostWhenThePortOnlyEchoes) {
    Scenario s;
    s.start_connected();
    s.radio.set_echo(true);
    s.run_for(2200);
    EXPECT_EQ(s.panel.link.connected, 0);
    EXPECT_EQ(s.words(), (Strings{"connlost"}));
}

TEST(StartFaults, NoDisplayEndsBeforeTheRadioOrAnyFileIsTouched) {
    Scenario s;
    auto config = default_config();
    config[6] = "switch=1";
    config[7] = "debug=1";
    s.write_config(config);
    s.window.no_display = true;
    EXPECT_FALSE(s.start());
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "nodisplay"}));
    ASSERT_EQ(s.error_lines().size(), 1u);
    EXPECT_TRUE(starts_with(s.error_lines()[0], "pelora: no display: the window cannot be opened."));
    EXPECT_TRUE(s.port.opens.empty());
    EXPECT_TRUE(s.sent().empty());
    EXPECT_FALSE(s.file_exists("savmem.dat"));
    EXPECT_FALSE(s.file_exists("debug.dat"));
}

class HeldDirectory : public DirectoryLock {
public:
    bool claim(const std::string& dir) override {
        claimed = dir;
        return false;
    }
    std::string claimed;
};

TEST(StartFaults, ASecondPanelInTheSameDirectorySaysSoAndEnds) {
    Scenario s;
    HeldDirectory lock;
    s.panel.services.directory_lock = &lock;
    s.write_config(default_config());
    EXPECT_FALSE(s.start());
    EXPECT_EQ(lock.claimed, s.panel.services.file_dir);
    EXPECT_FALSE(s.window.opened);  // the first panel keeps the keyboard
    EXPECT_EQ(s.words(), (Strings{"pel", "2", "point", "9", "running"}));
    ASSERT_EQ(s.error_lines().size(), 1u);
    EXPECT_TRUE(starts_with(s.error_lines()[0], "pelora: another Pelora is already running in "));
    EXPECT_TRUE(s.port.opens.empty());
    EXPECT_FALSE(s.file_exists("savmem.dat"));
}

TEST(AudioFaults, AMissingClipIsNamedOnceAndItsClipHeardOnce) {
    Scenario s;
    s.audio.files.erase("ag.wav");
    s.audio.files.erase("rf.wav");
    s.start_connected();
    s.key('A');
    s.key('A');
    s.key('R');
    EXPECT_EQ(count_of(s.words(), "clipmiss"), 1);
    Strings lines = s.error_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(starts_with(lines[0], "pelora: clip wave/ag.wav is missing or cannot be played."));
    EXPECT_TRUE(starts_with(lines[1], "pelora: clip wave/rf.wav is missing"));
    // Texts that ask for clips that do not exist on purpose (the blanks
    // before the megahertz digits) are no fault.
    s.radio.move_dial(7000000);
    s.run_for(300);
    s.key('F');
    EXPECT_EQ(s.error_lines().size(), 2u);
}

TEST(AudioFaults, NoClipFolderOrNoDeviceIsOneLineAtStartAndInTheDebugLog) {
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "no folder" : "no device");
        Scenario s;
        write_config_with_debug_log(s);
        (folder ? s.audio.no_folder : s.audio.no_device) = true;
        s.start_connected();
        s.key('F');
        Strings lines = s.error_lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(starts_with(lines[0], folder ? "pelora: no clip folder wave in " : "pelora: no audio device"))
            << lines[0];
        // Said before the log was opened, written right after its header.
        std::string log = s.read_file("debug.dat");
        std::size_t header_end = log.find(" Baud\r\n");
        ASSERT_NE(header_end, std::string::npos);
        std::string logged = "ERR=" + lines[0].substr(8);
        EXPECT_EQ(log.substr(header_end + 7, logged.size()), logged);
    }
}

TEST(FaultLines, SayWhatToDo) {
    Panel p;
    p.config.com_port = 3;
    p.config.baud_rate = 14400;
    EXPECT_EQ(fault_line(p, Fault::port_speed),
              "radio port COM3 cannot run at 14400 baud. Put the radio's speed on line 2 of "
              "pelora.cfg (for example speed=9600).");
    EXPECT_NE(fault_line(p, Fault::port_no_permission).find("dialout"), std::string::npos);
    EXPECT_NE(fault_line(p, Fault::clip_missing, "lsb.wav").find("wave/lsb.wav"), std::string::npos);
    EXPECT_NE(fault_line(p, Fault::clip_missing, "on").find("wave/on.wav"), std::string::npos);
}

}  // namespace
}  // namespace pelora::testing
