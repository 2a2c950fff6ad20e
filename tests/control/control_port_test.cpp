// The network control port driven through network events and timer ticks
// against the simulated radio: what the clients get back, the exact
// commands on the radio's line and the clips spoken, in order.
#include <algorithm>

#include <gtest/gtest.h>

#include "control/client_changes.h"
#include "control/control_port.h"
#include "keys/vk.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

std::vector<std::string> config_with(std::vector<std::string> extra) {
    std::vector<std::string> lines = default_config();
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

// A connected panel listening on the control port, one client connected.
class ControlPort : public ::testing::Test {
protected:
    void SetUp() override {
        s.write_config(config_with({"rigctl=4532"}));
        s.start_connected();
        ASSERT_TRUE(s.network.listening());
        client = std::make_unique<FakeClient>(s.network.connect());
    }
    // One request, with a fresh allowance of sets as after a timer tick.
    std::string ask(std::string_view line) {
        s.panel.control.rigctl_sets = 0;
        return s.ask(*client, line);
    }
    // What the next timer tick says of the clients' changes.
    Strings said() {
        s.clear();
        s.tick();
        return s.words();
    }
    // Polls until the next frequency answer has been shown.
    void poll() { s.run_for(200); }

    Scenario s;
    std::unique_ptr<FakeClient> client;
};

TEST(ControlPortConfig, ListensOnlyWhenLineNineAsks) {
    struct Case {
        std::vector<std::string> extra;
        bool listens;
        const char* address;
    };
    const Case cases[] = {
        {{}, false, ""},
        {{"rigctl="}, false, ""},
        {{"rigctl=0"}, false, ""},
        {{"rigctl=4532"}, true, "127.0.0.1"},
        {{"rigctl=4532", "rigctladdr="}, true, "127.0.0.1"},
        {{"rigctl=4532", "rigctladdr=::1"}, true, "::1"},
        // IPv4's loopback written as IPv6.
        {{"rigctl=4532", "rigctladdr=::ffff:127.0.0.1"}, true, "::ffff:127.0.0.1"},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.write_config(config_with(c.extra));
        ASSERT_TRUE(s.start());
        EXPECT_EQ(s.network.listening(), c.listens) << ::testing::PrintToString(c.extra);
        if (c.listens) {
            EXPECT_EQ(s.network.address(), c.address);
        }
        Strings words = s.words();
        EXPECT_EQ(std::count(words.begin(), words.end(), "netfail"), 0);
        EXPECT_EQ(std::count(words.begin(), words.end(), "netopen"), 0);
        EXPECT_TRUE(s.error_lines().empty()) << ::testing::PrintToString(s.error_lines());
    }
}

TEST(ControlPortConfig, AnAddressBeyondThisComputerIsSaidPrintedAndLoggedOnce) {
    struct Case {
        const char* address;
        Strings words;  // after "netopen"
    };
    const Case cases[] = {
        {"0.0.0.0", {"0", "point", "0", "point", "0", "point", "0"}},
        {"192.168.1.20", {"1", "9", "2", "point", "1", "6", "8", "point", "1", "point", "2", "0"}},
        {"::", {}},
        {"fe80::1", {}},
    };
    for (const Case& c : cases) {
        Scenario s;
        std::vector<std::string> lines = config_with({"rigctl=4532", std::string("rigctladdr=") + c.address});
        lines[7] = "debug=1";
        s.write_config(lines);
        ASSERT_TRUE(s.start());
        s.run_for(500);
        EXPECT_TRUE(s.network.listening()) << c.address;
        Strings words = s.words();
        auto at = std::find(words.begin(), words.end(), "netopen");
        ASSERT_NE(at, words.end()) << c.address;
        EXPECT_EQ(std::count(words.begin(), words.end(), "netopen"), 1);
        EXPECT_EQ(Strings(at + 1, at + 1 + static_cast<long>(c.words.size())), c.words) << c.address;
        const std::string line = std::string("control port open to the network on ") + c.address;
        EXPECT_EQ(s.error_lines(), (Strings{"pelora: " + line}));
        s.shutdown();
        EXPECT_NE(s.read_file("debug.dat").find(line), std::string::npos) << c.address;
    }
}

TEST(ControlPortConfig, WhatIsNotAnAddressIsRefusedAndSaid) {
    // "0" and the short forms the system takes would listen on every
    // address, or somewhere unexpected.
    for (const char* address : {"0", "127.1", "2130706433", "localhost", "bogus.invalid", "1.2.3.4.5", "::ffff:1:2::3",
                                "256.1.1.1", "127.0.0.1:4532"}) {
        Scenario s;
        s.write_config(config_with({"rigctl=4532", std::string("rigctladdr=") + address}));
        ASSERT_TRUE(s.start());
        EXPECT_FALSE(s.network.listening()) << address;
        Strings words = s.words();
        EXPECT_EQ(std::count(words.begin(), words.end(), "netfail"), 1) << address;
        ASSERT_EQ(s.error_lines().size(), 1u) << address;
        EXPECT_EQ(s.error_lines()[0].rfind("pelora: network control port not opened: pelora.cfg line 10: \"" +
                                               std::string(address) + "\" is not a numeric IPv4 or IPv6 address",
                                           0),
                  0u)
            << s.error_lines()[0];
    }
}

TEST(ControlPortConfig, AFailureToListenIsSaidOnceAndLogged) {
    for (const char* line9 : {"rigctl=4532", "rigctl=70000"}) {
        Scenario s;
        s.network.refusal = "127.0.0.1 port 4532: Address already in use";
        std::vector<std::string> lines = default_config();
        lines[7] = "debug=1";
        lines.push_back(line9);
        s.write_config(lines);
        ASSERT_TRUE(s.start());
        s.run_for(1000);
        EXPECT_FALSE(s.network.listening());
        Strings words = s.words();
        EXPECT_EQ(std::count(words.begin(), words.end(), "netfail"), 1) << line9;
        // Said during start-up, before the first tune speaks nothing more.
        EXPECT_EQ(Strings(words.begin(), words.begin() + 5), (Strings{"pel", "2", "point", "9", "netfail"}));
        s.shutdown();
        EXPECT_NE(s.read_file("debug.dat").find("ERR=network control port not opened: "), std::string::npos)
            << line9;
        EXPECT_NE(s.errors.str().find("pelora: network control port not opened: "), std::string::npos);
    }
}

TEST_F(ControlPort, ReadsComeFromThePanelAndAddNoTrafficOnTheLine) {
    s.radio.state().s_meter = 15;
    poll();
    s.clear();
    EXPECT_EQ(ask("f"), "7100000\n");
    EXPECT_EQ(ask("m"), "LSB\n2400\n");
    EXPECT_EQ(ask("v"), "VFOA\n");
    EXPECT_EQ(ask("t"), "0\n");
    EXPECT_EQ(ask("s"), "0\nVFOA\n");
    EXPECT_EQ(ask("i"), "7100000\n");
    EXPECT_EQ(ask("x"), "LSB\n2400\n");
    EXPECT_EQ(ask("l STRENGTH"), "0\n");  // reading 15 is S9 on the TS-590S
    EXPECT_EQ(ask("l RFPOWER"), "1.000000\n");
    EXPECT_EQ(ask("l SWR"), "1.000000\n");  // no reading on the air yet
    EXPECT_EQ(ask("l ALC"), "0.000000\n");
    EXPECT_EQ(ask("\\get_powerstat"), "1\n");
    EXPECT_EQ(ask("\\chk_vfo"), "0\n");
    EXPECT_EQ(ask("\\get_vfo_info VFOA"), "7100000\nLSB\n2400\n0\n0\n");
    // A logger asking a thousand times: not one byte more for the radio.
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "f\n";
    client->send(many);
    for (int i = 0; i < 10; ++i) s.network_event();
    std::string answers = client->take();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), '\n'), 1000);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, SeveralCommandsOnOneLineAreAnsweredInOrder) {
    // CQRLOG's poll, and the same in the other forms.
    EXPECT_EQ(ask("+f +m +v"),
              "get_freq:\nFrequency: 7100000\nRPRT 0\nget_mode:\nMode: LSB\nPassband: 2400\nRPRT 0\n"
              "get_vfo:\nVFO: VFOA\nRPRT 0\n");
    EXPECT_EQ(ask("f m v"), "7100000\nLSB\n2400\nVFOA\n");
    EXPECT_EQ(ask("fmv"), "7100000\nLSB\n2400\nVFOA\n");
    EXPECT_EQ(ask("+fmv"), "get_freq:\nFrequency: 7100000\nRPRT 0\nLSB\n2400\nVFOA\n");
    // A set among them, in its place.
    EXPECT_EQ(ask("F 7074000 f +m"), "RPRT 0\n7074000\nget_mode:\nMode: LSB\nPassband: 2400\nRPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00007074000;"}));
    // A command split over packets is answered when it is whole.
    client->send("F 70");
    s.network_event();
    EXPECT_EQ(client->take(), "");
    EXPECT_EQ(ask("75000 f"), "RPRT 0\n7075000\n");
}

TEST_F(ControlPort, AFrequencyGoesOutAsTheTuningCommandAndTheDisplayFollows) {
    EXPECT_EQ(ask("F 14074000.000000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00014074000;"}));
    // A new band: said once, at the next tick.
    EXPECT_TRUE(s.words().empty());
    EXPECT_EQ(said(), (Strings{"20", "metres"}));
    EXPECT_EQ(ask("f"), "14074000\n");
    poll();
    EXPECT_EQ(s.window.text_at(285, 150), "   14.074000             ");
    EXPECT_EQ(s.panel.bands.band, Band::m20);
    // The mode stays: LSB on 20 m now.
    EXPECT_EQ(band_text(s.panel, 6), "01A00014074000B00014200000999");
    EXPECT_EQ(band_text(s.panel, 4), "01A00007100000B00007100000999");
    s.clear();
    // Within the band: nothing is said.
    EXPECT_EQ(ask("F 14076000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00014076000;"}));
    EXPECT_TRUE(said().empty());
}

TEST(ControlPortModels, ASetOutsideTheModelsRangesIsRefusedBeforeAnythingIsSaidOrSent) {
    struct Case {
        int model;
        const char* request;
        const char* answer;
        const char* first_sent;  // empty: nothing goes to the radio
    };
    const Case cases[] = {
        {21, "F 145500000", "RPRT -1\n", ""},  // the TS-590S has no 2 m
        {21, "F 60000000", "RPRT -1\n", ""},
        {21, "F 29999", "RPRT -1\n", ""},
        {21, "F 1300000000", "RPRT -1\n", ""},
        {21, "F -5", "RPRT -1\n", ""},
        {21, "F abc", "RPRT -1\n", ""},
        {21, "F 1e300", "RPRT -1\n", ""},
        {21, "I 145500000", "RPRT -1\n", ""},
        {21, "K 145500000 USB 0", "RPRT -1\n", ""},
        {20, "F 50000", "RPRT -1\n", ""},     // the TS-480 starts at 100 kHz
        {20, "F 100000", "RPRT 0\n", "FA00000100000;"},
        {19, "F 145500000", "RPRT 0\n", "FA00145500000;"},  // the TS-2000 has 2 m
        {19, "F 1300000001", "RPRT -1\n", ""},
        {24, "F 61000000", "RPRT -1\n", ""},  // the TS-890S: 4 m, not 6 to 70 MHz
        {24, "F 70200000", "RPRT 0\n", "FA00070200000;"},
    };
    for (const Case& c : cases) {
        Scenario s(c.model);
        s.write_config(config_with({"rigctl=4532"}));
        s.start_connected();
        FakeClient client = s.network.connect();
        s.clear();
        EXPECT_EQ(s.ask(client, c.request), c.answer) << c.model << " " << c.request;
        Strings sent = s.sent();
        EXPECT_EQ(sent.empty() ? "" : sent.front(), c.first_sent) << c.model << " " << c.request;
        if (*c.first_sent) continue;
        s.run_for(1500);
        EXPECT_TRUE(s.words().empty()) << c.model << " " << c.request;
    }
}

TEST_F(ControlPort, ModesGoThroughSetModeAndANewOneIsSaidOnce) {
    EXPECT_EQ(ask("M USB 2400"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH07;"}));
    EXPECT_EQ(said(), (Strings{"usb.wav"}));
    EXPECT_EQ(s.window.text_at(50, 45), "USB ");
    EXPECT_EQ(band_text(s.panel, 4), "02A00007100000B00007100000999");
    s.clear();
    EXPECT_EQ(ask("M USB 1800"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH04;"}));
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(ask("m"), "USB\n1800\n");
    s.clear();
    // Held a second after the last saying, then said.
    EXPECT_EQ(ask("M CW 520"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD3;", "FW0500;"}));
    s.run_for(1500);
    EXPECT_EQ(s.words(), (Strings{"cw.wav"}));
    EXPECT_EQ(ask("m"), "CW\n500\n");
    s.clear();
    // -1 and 0 keep the width the panel remembers for the mode.
    EXPECT_EQ(ask("M USB -1"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH04;"}));
    s.run_for(1500);
    EXPECT_EQ(s.words(), (Strings{"usb.wav"}));
    s.clear();
    // Neither the panel nor the radio has wide FM; Hamlib's aliases are taken.
    EXPECT_EQ(ask("M WFM 0"), "RPRT -1\n");
    EXPECT_EQ(ask("M USB -2"), "RPRT -1\n");
    EXPECT_EQ(ask("M XYZ 0"), "RPRT -1\n");
    // The panel offers FM from 10 m up.
    EXPECT_EQ(ask("M FM 0"), "RPRT -9\n");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(ask("M USB-D 0"), "RPRT 0\n");
    EXPECT_EQ(ask("m"), "PKTUSB\n1800\n");
}

TEST_F(ControlPort, TheRadiosFormsOfAModeAreHeldAsThatMode) {
    EXPECT_EQ(ask("M PKTUSB 2400"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "DA1;", "SH07;"}));
    EXPECT_EQ(said(), (Strings{"usb.wav", "data"}));
    EXPECT_EQ(s.window.text_at(50, 45), "USB ");
    EXPECT_EQ(band_text(s.panel, 4), "02A00007100000B00007100000999");
    EXPECT_EQ(ask("m"), "PKTUSB\n2400\n");
    s.run_for(1500);
    s.clear();
    // Back to USB: the data switch goes off first.
    EXPECT_EQ(ask("M USB 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"DA0;", "MD2;", "SH07;"}));
    EXPECT_EQ(said(), (Strings{"usb.wav"}));
    s.run_for(1500);
    s.clear();
    EXPECT_EQ(ask("M CWR 500"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD7;", "FW0500;"}));
    EXPECT_EQ(said(), (Strings{"cw.wav", "reverse"}));
    EXPECT_EQ(ask("m"), "CWR\n500\n");
    // The panel's own keys return the radio to the mode itself.
    EXPECT_EQ(ask("M PKTUSB 0"), "RPRT 0\n");
    s.clear();
    s.key('M');
    EXPECT_EQ(s.sent().front(), "DA0;");
    EXPECT_EQ(ask("m").substr(0, 3), "CW\n");
}

TEST_F(ControlPort, RttyIsTheRadiosFskHeldAsCwWithTheFskWidths) {
    EXPECT_EQ(ask("M CW 400"), "RPRT 0\n");
    s.run_for(1500);
    s.clear();
    EXPECT_EQ(ask("M RTTY 600"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD6;", "FW0500;"}));
    EXPECT_EQ(said(), (Strings{"rtty"}));
    EXPECT_EQ(s.window.text_at(50, 45), "RTTY ");
    EXPECT_EQ(band_text(s.panel, 4).substr(0, 2), "03");
    EXPECT_EQ(ask("m"), "RTTY\n500\n");
    s.clear();
    // The width keys step through the FSK widths.
    s.key('W');
    s.key(vk::up);
    s.key(vk::up);
    s.key(vk::up);
    s.key(vk::down);
    Strings widths;
    for (const std::string& command : s.sent())
        if (command.rfind("FW", 0) == 0) widths.push_back(command);
    EXPECT_EQ(widths, (Strings{"FW1000;", "FW1500;", "FW1500;", "FW1000;"}));
    s.run_for(1500);
    s.clear();
    EXPECT_EQ(ask("M RTTYR 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD9;", "FW1000;"}));
    EXPECT_EQ(said(), (Strings{"rtty", "reverse"}));
    s.clear();
    // F says the form; CW keeps its own width.
    s.key('F');
    Strings words = s.words();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(Strings(words.begin(), words.begin() + 2), (Strings{"rtty", "reverse"}));
    EXPECT_EQ(ask("M CW 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD3;", "FW0400;"}));
    EXPECT_EQ(ask("m"), "CW\n400\n");
}

TEST(ControlPortModels, EachModelOffersTheFormsItHas) {
    struct Case {
        int model;
        const char* request;
        const char* answer;
        Strings sent;
    };
    const Case cases[] = {
        {21, "M PKTLSB 0", "RPRT 0\n", {"MD1;", "DA1;", "SH07;"}},
        {19, "M PKTUSB 0", "RPRT -1\n", {}},  // the TS-2000 has no data modes
        {19, "M CWR 0", "RPRT 0\n", {"MD7;", "FW0600;"}},
        {20, "M PKTUSB 0", "RPRT -1\n", {}},
        {24, "M PKTUSB 0", "RPRT 0\n", {"MDD;", "SH07;"}},  // the TS-890S's own digit
        {24, "M RTTY 0", "RPRT 0\n", {"MD6;", "FW0500;"}},
        {20, "M RTTYR 1500", "RPRT 0\n", {"MD9;", "FW1500;"}},
    };
    for (const Case& c : cases) {
        Scenario s(c.model);
        s.write_config(config_with({"rigctl=4532"}));
        s.start_connected();
        FakeClient client = s.network.connect();
        EXPECT_EQ(s.ask(client, c.request), c.answer) << c.model << " " << c.request;
        EXPECT_EQ(s.sent(), c.sent) << c.model << " " << c.request;
    }
}

TEST_F(ControlPort, PttKeysAndReleasesTheTransmitter) {
    EXPECT_EQ(ask("T 1"), "RPRT 0\n");
    EXPECT_EQ(ask("t"), "1\n");
    EXPECT_EQ(ask("T 0"), "RPRT 0\n");
    EXPECT_EQ(ask("t"), "0\n");
    // t answers the form it was keyed with, as rigctld does.
    EXPECT_EQ(ask("T 2"), "RPRT 0\n");
    EXPECT_EQ(ask("t"), "2\n");
    EXPECT_EQ(ask("T 3 t"), "RPRT 0\n3\n");
    EXPECT_EQ(ask("T 0"), "RPRT 0\n");
    EXPECT_EQ(ask("t"), "0\n");
    EXPECT_EQ(ask("T 4"), "RPRT -1\n");
    EXPECT_EQ(s.sent(), (Strings{"TX;", "RX;", "TX0;", "TX1;", "RX;"}));
    EXPECT_TRUE(said().empty());
}

TEST_F(ControlPort, WhileAClientTransmitsThePollReadsTheMeters) {
    EXPECT_EQ(ask("T 3"), "RPRT 0\n");
    s.radio.state().swr = 12;  // 2.0:1 on the TS-590S's scale
    s.radio.state().alc = 15;
    s.clear();
    s.run_for(200);
    Strings sent = s.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "RM;"), sent.end());
    EXPECT_EQ(std::find(sent.begin(), sent.end(), "SM0;"), sent.end());
    EXPECT_EQ(ask("l SWR"), "2.000000\n");
    EXPECT_EQ(ask("l ALC"), "2.500000\n");
    EXPECT_EQ(ask("T 0"), "RPRT 0\n");
    s.clear();
    s.run_for(200);
    sent = s.sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "SM0;"), sent.end());
}

TEST_F(ControlPort, AClientThatLeavesWhileTransmittingLetsGo) {
    FakeClient other = s.network.connect();
    EXPECT_EQ(s.ask(other, "T 1"), "RPRT 0\n");
    client->close();  // another client leaving does not matter
    s.network_event();
    EXPECT_EQ(s.sent(), (Strings{"TX;"}));
    other.send("f\nF 1407");  // gone mid-command
    other.close();
    s.network_event();
    EXPECT_EQ(s.sent(), (Strings{"TX;", "RX;"}));
    EXPECT_TRUE(other.closed_by_panel());
}

TEST_F(ControlPort, SplitIsServedAsRigctldServesIt) {
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FT1;", "FB00007100000;"}));
    // Said once, with the transmit frequency.
    EXPECT_EQ(said(), (Strings{"split", "txon", "7", "point", "1", "mhz"}));
    s.run_for(300);
    EXPECT_EQ(s.window.text_at(80, 150), "B   ");
    EXPECT_EQ(ask("s"), "1\nVFOB\n");
    s.clear();
    // I and i are VFO B, the transmit VFO; F and f stay with VFO A.
    EXPECT_EQ(ask("I 7075000.000000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FB00007075000;"}));
    EXPECT_EQ(ask("i"), "7075000\n");
    EXPECT_EQ(ask("f"), "7100000\n");
    s.clear();
    EXPECT_EQ(ask("F 7074000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00007074000;"}));
    EXPECT_EQ(ask("f"), "7074000\n");
    EXPECT_EQ(ask("i"), "7075000\n");
    s.run_for(500);
    EXPECT_EQ(ask("f i"), "7074000\n7075000\n");
    EXPECT_EQ(ask("\\get_split_freq"), "7075000\n");
    EXPECT_EQ(ask("\\get_split_mode"), "LSB\n2400\n");
    EXPECT_EQ(ask("k"), "7075000\nLSB\n2400\n");
    EXPECT_EQ(ask("+x"), "get_split_mode:\nTX Mode: LSB\nTX Passband: 2400\nRPRT 0\n");
    s.clear();
    // The transmit mode is the panel's one mode: the same is nothing to do.
    EXPECT_EQ(ask("X LSB -1"), "RPRT 0\n");
    EXPECT_EQ(ask("\\set_split_mode LSB 0"), "RPRT 0\n");
    EXPECT_TRUE(s.sent().empty());
    // The panel splits within one band.
    EXPECT_EQ(ask("I 14074000"), "RPRT -9\n");
    EXPECT_EQ(ask("S 1 VFOC"), "RPRT -1\n");
    EXPECT_EQ(ask("S 1 1"), "RPRT -1\n");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");  // already on
    EXPECT_TRUE(said().empty());
    s.run_for(1500);
    s.clear();
    EXPECT_EQ(ask("S 0 VFOA"), "RPRT 0\n");
    // Simplex on VFO A, where the client left it.
    EXPECT_EQ(s.sent(), (Strings{"FT0;", "FR0;", "FA00007074000;"}));
    EXPECT_EQ(said(), (Strings{"split", "off"}));
    EXPECT_EQ(ask("s i f"), "0\nVFOA\n7074000\n7074000\n");
    // The next command is sent, not swallowed as after the V key.
    s.clear();
    EXPECT_EQ(ask("F 7073000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00007073000;"}));
}

TEST_F(ControlPort, VfoBKeepsWhatAClientSetForItUntilSplitComesOn) {
    // WSJT-X's "Split: Rig" sets the transmit frequency, then split.
    EXPECT_EQ(ask("I 7076000"), "RPRT 0\n");
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FB00007076000;", "FT1;", "FB00007076000;"}));
    EXPECT_EQ(ask("f i"), "7100000\n7076000\n");
    EXPECT_EQ(said(), (Strings{"split", "txon", "7", "point", "0", "7", "6", "mhz"}));
}

TEST_F(ControlPort, AFrequencyInAnotherBandEndsSplit) {
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");
    s.clear();
    EXPECT_EQ(ask("F 14074000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FT0;", "FR0;", "FA00007100000;", "FA00014074000;"}));
    EXPECT_EQ(ask("s f"), "0\nVFOA\n14074000\n");
    EXPECT_EQ(said(), (Strings{"20", "metres", "split", "off"}));
}

TEST_F(ControlPort, ChangesAreSaidAtMostOnceASecondAsTheyStandThen) {
    // A program changing band and mode ten times a second for three seconds.
    const char* frequencies[] = {"14074000", "7074000", "21074000", "3573000", "28074000"};
    const char* modes[] = {"USB", "CW", "LSB"};
    std::int64_t start = s.clock.now_ms;
    for (int i = 0; i < 30; ++i) {
        client->send(std::string("F ") + frequencies[i % 5] + "\nM " + modes[i % 3] + " 0\n");
        s.network_event();
        s.run_for(100);
    }
    std::int64_t end = s.clock.now_ms;
    // Said at most four times in those three seconds, each time the
    // band and mode of the moment.
    int sayings = 0;
    std::int64_t last = -1000000;
    for (const PlayedClip& clip : s.audio.played()) {
        if (clip.name != "metres") continue;
        ++sayings;
        EXPECT_GE(clip.at_ms - last, 1000);
        last = clip.at_ms;
    }
    EXPECT_GE(sayings, 2);
    EXPECT_LE(sayings, (end - start) / 1000 + 1);
    // Then quiet: the last state is said once more, and nothing after.
    s.clear();
    s.run_for(2000);
    EXPECT_EQ(s.words(), (Strings{"10", "metres", "lsb.wav"}));
    // Polling goes on beside the words.
    EXPECT_GE(s.sent().size(), 20u);
}

TEST_F(ControlPort, KeyerSpeedAndPowerAreReadAndSet) {
    EXPECT_EQ(ask("l KEYSPD"), "RPRT -9\n");  // the radio has not told it yet
    EXPECT_EQ(ask("L KEYSPD 25"), "RPRT 0\n");
    EXPECT_EQ(ask("l KEYSPD"), "25\n");
    EXPECT_EQ(ask("+l KEYSPD"), "get_level: KEYSPD\n25\nRPRT 0\n");
    EXPECT_EQ(ask("L KEYSPD 61"), "RPRT -1\n");
    EXPECT_EQ(ask("L KEYSPD x"), "RPRT -1\n");
    EXPECT_EQ(ask("L RFPOWER 0,5"), "RPRT 0\n");
    EXPECT_EQ(ask("l RFPOWER"), "0.500000\n");
    EXPECT_EQ(ask("L RFPOWER 2"), "RPRT -1\n");
    EXPECT_EQ(ask("L SWR 2"), "RPRT -11\n");
    EXPECT_EQ(ask("l FOO"), "RPRT -1\n");
    EXPECT_EQ(ask("l ?"), "RFPOWER KEYSPD SWR ALC STRENGTH \n");
    EXPECT_EQ(ask("L ?"), "RFPOWER KEYSPD \nRPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"KS025;", "PC050;"}));
    EXPECT_TRUE(said().empty());
}

TEST_F(ControlPort, MorseGoesToTheRadiosKeyerInCwOnly) {
    EXPECT_EQ(ask("b CQ TEST"), "RPRT -9\n");
    EXPECT_EQ(ask("M CW 0"), "RPRT 0\n");
    s.clear();
    EXPECT_EQ(ask("b cq test de k1abc"), "RPRT 0\n");
    EXPECT_EQ(ask("+\\send_morse 5NN"), "send_morse:  5NN\nRPRT 0\n");
    EXPECT_EQ(ask("\\stop_morse"), "RPRT 0\n");
    EXPECT_EQ(ask("\\wait_morse"), "RPRT 0\n");
    // Longer texts go in the keyer's pieces of 24.
    EXPECT_EQ(ask("b ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"KY  CQ TEST DE K1ABC       ;", "KY  5NN                    ;", "KY0;",
                                 "KY  ABCDEFGHIJKLMNOPQRSTUVW;", "KY XYZ0123456789           ;"}));
}

TEST(ControlPortPower, TheRadioIsSwitchedOnlyWhereLineSevenLetsThePanel) {
    for (bool switching : {false, true}) {
        Scenario s;
        std::vector<std::string> lines = config_with({"rigctl=4532"});
        lines[6] = switching ? "switch=1" : "switch=0";
        s.write_config(lines);
        s.start_connected();
        FakeClient client = s.network.connect();
        EXPECT_EQ(s.ask(client, "\\set_powerstat 1"), "RPRT 0\n");  // it is on
        EXPECT_TRUE(s.sent().empty());
        std::string caps = s.ask(client, "\\dump_caps");
        EXPECT_NE(caps.find(switching ? "Can set Power Stat:\tY\n" : "Can set Power Stat:\tN\n"), std::string::npos);
        EXPECT_EQ(s.ask(client, "\\set_powerstat 0"), switching ? "RPRT 0\n" : "RPRT -9\n");
        EXPECT_EQ(s.sent(), switching ? Strings{"PS9;"} : Strings{});
    }
}

TEST_F(ControlPort, DumpCapsHasWhatLoggersReadFromIt) {
    std::string caps = ask("+\\dump_caps");
    EXPECT_EQ(caps.rfind("dump_caps:\nCaps dump for model: 2\nModel name:\tTS-590S\n", 0), 0u) << caps;
    for (const char* line : {"Can get VFO:\tY\n", "Can send Morse:\tY\n", "Can send Voice:\tN\n",
                             "\nOverall backend warnings: 0   \nRPRT 0\n"})
        EXPECT_NE(caps.find(line), std::string::npos) << line;
    EXPECT_EQ(caps.substr(caps.size() - 7), "RPRT 0\n");
}

TEST_F(ControlPort, TheRadioDescribesItself) {
    EXPECT_EQ(ask("\\get_vfo_info VFOB"), "7100000\nLSB\n2400\n0\n0\n");
    EXPECT_EQ(ask("+\\get_vfo_info VFOA"),
              "get_vfo_info: VFOA\nFreq: 7100000\nMode: LSB\nWidth: 2400\nSplit: 0\nSatMode: 0\nRPRT 0\n");
    EXPECT_EQ(ask("\\get_vfo_info VFOX"), "RPRT -1\n");
    std::string info = ask("\\get_rig_info");
    EXPECT_EQ(info.rfind("VFO=VFOA Freq=7100000 Mode=LSB Width=2400 RX=1 TX=1\n"
                         "VFO=VFOB Freq=7100000 Mode=LSB Width=2400 RX=0 TX=0\n"
                         "Split=0 SatMode=0\nRig=TS-590S\nApp=Pelora\nVersion=20210506 1.0.0\nCRC=0x",
                         0),
              0u)
        << info;
    EXPECT_EQ(info.size(), info.find("CRC=0x") + 6 + 8 + 2);
    std::string modes = ask("\\get_modes");
    EXPECT_EQ(modes.rfind("AM CW USB LSB RTTY FM FM-D CWR CW-R RTTYR RTTY-R PKTLSB PKTUSB LSB-D USB-D PKTFM FMN\n"
                          "Bandwidths:\n\tAM\tNormal: 6.0000 kHz,\tNarrow: 0.0 Hz,\tWide: 0.0 Hz\n",
                          0),
              0u)
        << modes;
    EXPECT_EQ(ask("\\get_vfo_list"), "VFOA VFOB \n");
}

TEST_F(ControlPort, VfoModeNamesTheVfoBeforeTheArguments) {
    // gpredict's engage: rigctld answers -11 but switches; the panel switches.
    EXPECT_EQ(ask("\\set_vfo_opt 1"), "RPRT 0\n");
    EXPECT_EQ(ask("\\chk_vfo"), "1\n");
    EXPECT_EQ(ask("f currVFO"), "7100000\n");
    EXPECT_EQ(ask("F currVFO   7074000"), "RPRT 0\n");
    EXPECT_EQ(ask("+f VFOA"), "get_freq: VFOA\nFrequency: 7074000\nRPRT 0\n");
    EXPECT_EQ(ask("t currVFO"), "0\n");
    EXPECT_EQ(ask("\\set_vfo_opt 0"), "RPRT 0\n");
    EXPECT_EQ(ask("f"), "7074000\n");
    // Another client is not in VFO mode.
    FakeClient other = s.network.connect();
    EXPECT_EQ(s.ask(other, "\\chk_vfo"), "0\n");
}

TEST_F(ControlPort, VfoBCannotBeTheReceiveVfo) {
    EXPECT_EQ(ask("V VFOA"), "RPRT 0\n");
    EXPECT_EQ(ask("V currVFO"), "RPRT 0\n");
    EXPECT_EQ(ask("V VFOB"), "RPRT -11\n");
    EXPECT_EQ(ask("V VFOX"), "RPRT -1\n");
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(ControlPort, ExtendedAnswersRepeatTheCommand) {
    EXPECT_EQ(ask("+f"), "get_freq:\nFrequency: 7100000\nRPRT 0\n");
    EXPECT_EQ(ask(";F 7074000"), "set_freq: 7074000;RPRT 0\n");
    EXPECT_EQ(ask("+\\get_powerstat"), "get_powerstat:\nPower Status: 1\nRPRT 0\n");
    EXPECT_EQ(ask("+M USB x"), "set_mode: USB x\nRPRT -1\n");
    EXPECT_EQ(ask("+\\set_freq 7074000"), "set_freq: 7074000\nRPRT 0\n");
}

TEST_F(ControlPort, CommandsNotServedAreNotAvailableAndReachNothing) {
    for (const char* line : {"w FA;", "\\send_cmd PS0", "U TUNER 1", "\\halt", "G TOGGLE", "J 100", "Z 1000",
                             "\\set_xit 1000", "\\set_func XIT 1", "\\dump_conf", "\\get_dcd", "AOS"})
        EXPECT_EQ(ask(line).substr(0, 9), "RPRT -11\n") << line;
    // Bytes and names that are no command get no answer at all.
    EXPECT_EQ(ask("\\bogus"), "");
    EXPECT_EQ(ask("5 0 #comment"), "");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_TRUE(s.words().empty());
}

TEST(ControlPortModels, DumpStateDescribesTheModel) {
    struct Case {
        int model;
        const char* starts;           // the receive ranges
        Strings has, lacks;           // lines of the transmit ranges and filters
    };
    const Case cases[] = {
        // The TS-590S: LSB USB CW AM FMN FM, and PKTLSB PKTUSB PKTFM CWR RTTY RTTYR.
        {21,
         "1\n2\n0\n30000.000000 59999999.000000 0x201dbf -1 -1 0x3 0x0\n0 0 0 0 0 0 0\n",
         {"14000000.000000 14999999.000000 0x201dbf 5000 100000 0x3 0x0", "50000000.000000 54999999.000000",
          "0xc 2400", "0xc 1000", "0xc 4000", "0x2 500", "0x2 50", "0x2 2500", "0x110 250"},
         {"144000000.000000"}},
        // The TS-2000: 2 m, 70 cm and 23 cm, no data modes; its SSB table from 1.4 to 5 kHz.
        {19,
         "1\n2\n0\n300000.000000 60000000.000000 0x2001bf -1 -1 0x3 0x0\n"
         "142000000.000000 152000000.000000 0x2001bf -1 -1 0x3 0x0\n"
         "420000000.000000 450000000.000000 0x2001bf -1 -1 0x3 0x0\n"
         "1240000000.000000 1300000000.000000 0x2001bf -1 -1 0x3 0x0\n0 0 0 0 0 0 0\n",
         {"144000000.000000 148999999.000000", "430000000.000000 439999999.000000", "0xc 1400", "0xc 5000"},
         {"0xc00 "}},
        // The TS-480's CW ends at 2 kHz.
        {20, "1\n2\n0\n100000.000000 59999999.000000 ", {"0x2 2000"}, {"0x2 2500", "144000000.000000"}},
    };
    for (const Case& c : cases) {
        Scenario s(c.model);
        s.write_config(config_with({"rigctl=4532"}));
        s.start_connected();
        FakeClient client = s.network.connect();
        std::string dump = s.ask(client, "\\dump_state");
        EXPECT_EQ(dump.rfind(c.starts, 0), 0u) << c.model << "\n" << dump;
        for (const std::string& line : c.has) EXPECT_NE(dump.find("\n" + line), std::string::npos) << c.model << " " << line;
        for (const std::string& line : c.lacks) EXPECT_EQ(dump.find("\n" + line), std::string::npos) << c.model << " " << line;
        // Levels read: RFPOWER KEYSPD SWR ALC STRENGTH; set: RFPOWER KEYSPD.
        EXPECT_NE(dump.find("\n0x70005000\n0x5000\n"), std::string::npos) << dump;
        EXPECT_EQ(dump.substr(dump.size() - 5), "done\n");
    }
}

TEST_F(ControlPort, QuitAnswersAndCloses) {
    EXPECT_EQ(ask("q"), "RPRT 0\n");
    EXPECT_TRUE(client->closed_by_panel());
}

TEST_F(ControlPort, TwoClientsGetTheirOwnAnswers) {
    FakeClient second = s.network.connect();
    client->send("+f\n");
    second.send("m\n");
    s.network_event();
    EXPECT_EQ(client->take(), "get_freq:\nFrequency: 7100000\nRPRT 0\n");
    EXPECT_EQ(second.take(), "LSB\n2400\n");
    // A prefix left standing on one connection is that connection's own.
    client->send(";");
    second.send("f\n");
    s.network_event();
    EXPECT_EQ(second.take(), "7100000\n");
}

TEST_F(ControlPort, WhileTheRadioIsSilentOnlyTheHandshakeIsAnswered) {
    s.radio.set_power(false);
    s.run_for(2500);  // twenty silent reads: contact lost
    ASSERT_EQ(s.panel.link.connected, 0);
    s.clear();
    EXPECT_EQ(ask("f"), "RPRT -5\n");
    EXPECT_EQ(ask("F 14074000"), "RPRT -5\n");
    EXPECT_EQ(ask("\\get_powerstat"), "0\n");
    EXPECT_EQ(ask("\\chk_vfo"), "0\n");
    EXPECT_EQ(ask("\\dump_state").substr(0, 4), "1\n2\n");
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(ControlPort, SetsBeyondTheAllowanceWaitForTheNextTicks) {
    std::string requests;
    for (int i = 0; i < 10; ++i) requests += "F " + std::to_string(7000000 + i * 1000) + "\nf\n";
    client->send(requests);
    s.network_event();
    EXPECT_EQ(s.sent().size(), static_cast<std::size_t>(kRigctlSetsPerTick));
    // Nothing more is read, and nothing wakes the panel for it, meanwhile.
    EXPECT_TRUE(client->reading_paused());
    std::string answers = client->take();
    s.run_for(200);
    EXPECT_FALSE(client->reading_paused());
    answers += client->take();
    Strings frequencies;
    for (const std::string& c : s.sent())
        if (c.rfind("FA0", 0) == 0) frequencies.push_back(c);
    ASSERT_EQ(frequencies.size(), 10u);
    EXPECT_EQ(frequencies.front(), "FA00007000000;");
    EXPECT_EQ(frequencies.back(), "FA00007009000;");
    // Every answer in order: the set's result, then the frequency it set.
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "RPRT 0\n" + std::to_string(7000000 + i * 1000) + "\n";
    EXPECT_EQ(answers, expected);
}

TEST_F(ControlPort, TheTransmittersReleaseNeverWaitsForTheAllowance) {
    client->send("T 1\nF 7001000\nF 7002000\nF 7003000\nT 0\n");
    s.network_event();
    EXPECT_EQ(s.sent(), (Strings{"TX;", "FA00007001000;", "FA00007002000;", "FA00007003000;", "RX;"}));
    client->send("F 7004000\nF 7005000\nT 0\n");
    s.network_event();
    // The allowance is spent: the sets wait, and so does what follows them.
    EXPECT_EQ(s.sent().size(), 5u);
    s.run_for(100);
    Strings sent = s.sent();
    sent.erase(std::remove_if(sent.begin(), sent.end(), [](const std::string& c) { return c == "FA;" || c == "SM0;"; }),
               sent.end());
    EXPECT_EQ(Strings(sent.begin() + 5, sent.end()), (Strings{"FA00007004000;", "FA00007005000;", "RX;"}));
}

TEST_F(ControlPort, MisbehavingClientsAreDroppedAndPollingGoesOn) {
    // Ninth client: refused.
    std::vector<FakeClient> others;
    for (int i = 0; i < 8; ++i) others.push_back(s.network.connect());
    s.network_event();
    EXPECT_FALSE(others[6].closed_by_panel());
    EXPECT_TRUE(others[7].closed_by_panel());
    // A command longer than 1 KiB, and 100 KB with no end of a command.
    others[0].send("F " + std::string(1100, '1') + "\n");
    others[1].send("\\" + std::string(100 * 1024, 'x'));
    // One that reads nothing until 64 KiB of answers wait.
    others[2].set_room(0);
    std::string requests;
    for (int i = 0; i < 600; ++i) requests += "\\dump_state\n";
    others[2].send(requests);
    s.clear();
    for (int i = 0; i < 40; ++i) {
        s.network_event();
        s.run_for(50);
    }
    EXPECT_TRUE(others[0].closed_by_panel());
    EXPECT_TRUE(others[1].closed_by_panel());
    EXPECT_TRUE(others[2].closed_by_panel());
    EXPECT_FALSE(client->closed_by_panel());
    EXPECT_EQ(ask("f"), "7100000\n");
    // Two seconds of ticks: forty polls, as without any client.
    EXPECT_EQ(s.sent().size(), 40u);
}

TEST_F(ControlPort, ShutdownLetsGoOfTheTransmitterAndClosesEveryClient) {
    EXPECT_EQ(ask("T 1"), "RPRT 0\n");
    s.clear();
    s.shutdown();
    EXPECT_EQ(s.sent().front(), "RX;");
    EXPECT_TRUE(client->closed_by_panel());
    EXPECT_FALSE(s.network.listening());
}

}  // namespace
}  // namespace pelora::testing
