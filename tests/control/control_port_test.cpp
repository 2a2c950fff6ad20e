// The network control port driven through network events and timer ticks
// against the simulated radio: what the clients get back, the exact
// commands on the radio's line and the clips spoken, in order.
#include <algorithm>

#include <gtest/gtest.h>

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
        control_port_tick(s.panel);
        return s.ask(*client, line);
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
        {{"rigctl=4532", "rigctladdr=192.168.1.20 "}, true, "192.168.1.20"},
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
    EXPECT_EQ(ask("l STRENGTH"), "0\n");  // reading 15 is S9 on the TS-590S
    EXPECT_EQ(ask("l RFPOWER"), "1.000000\n");
    EXPECT_EQ(ask("l SWR"), "RPRT -11\n");
    EXPECT_EQ(ask("\\get_powerstat"), "1\n");
    EXPECT_EQ(ask("\\chk_vfo"), "0\n");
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

TEST_F(ControlPort, AFrequencyGoesOutAsTheTuningCommandAndTheDisplayFollows) {
    EXPECT_EQ(ask("F 14074000.000000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00014074000;"}));
    // A new band: said once, after the answer.
    EXPECT_EQ(s.words(), (Strings{"20", "metres"}));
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
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, FrequenciesOutsideTheRadiosRangeAreRefused) {
    EXPECT_EQ(ask("F 29999"), "RPRT -1\n");
    EXPECT_EQ(ask("F 1300000001"), "RPRT -1\n");
    EXPECT_EQ(ask("F abc"), "RPRT -1\n");
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(ControlPort, ModesGoThroughSetModeAndANewOneIsSaidOnce) {
    EXPECT_EQ(ask("M USB 2400"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH07;"}));
    EXPECT_EQ(s.words(), (Strings{"usb.wav"}));
    EXPECT_EQ(s.window.text_at(50, 45), "USB ");
    EXPECT_EQ(band_text(s.panel, 4), "02A00007100000B00007100000999");
    s.clear();
    EXPECT_EQ(ask("M USB 1800"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH04;"}));
    EXPECT_TRUE(s.words().empty());
    EXPECT_EQ(ask("m"), "USB\n1800\n");
    s.clear();
    EXPECT_EQ(ask("M CW 520"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD3;", "FW0500;"}));
    EXPECT_EQ(s.words(), (Strings{"cw.wav"}));
    EXPECT_EQ(ask("m"), "CW\n500\n");
    s.clear();
    // -1 and 0 keep the width the panel remembers for the mode.
    EXPECT_EQ(ask("M USB -1"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "SH04;"}));
    EXPECT_EQ(s.words(), (Strings{"usb.wav"}));
    s.clear();
    // Neither the panel nor the radio has wide FM.
    EXPECT_EQ(ask("M WFM 0"), "RPRT -1\n");
    EXPECT_EQ(ask("M USB -2"), "RPRT -1\n");
    // The panel offers FM from 10 m up.
    EXPECT_EQ(ask("M FM 0"), "RPRT -9\n");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, TheRadiosFormsOfAModeAreHeldAsThatMode) {
    EXPECT_EQ(ask("M PKTUSB 2400"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD2;", "DA1;", "SH07;"}));
    EXPECT_EQ(s.words(), (Strings{"usb.wav", "data"}));
    EXPECT_EQ(s.window.text_at(50, 45), "USB ");
    EXPECT_EQ(band_text(s.panel, 4), "02A00007100000B00007100000999");
    EXPECT_EQ(ask("m"), "PKTUSB\n2400\n");
    s.clear();
    // Back to USB: the data switch goes off first.
    EXPECT_EQ(ask("M USB 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"DA0;", "MD2;", "SH07;"}));
    EXPECT_EQ(s.words(), (Strings{"usb.wav"}));
    s.clear();
    EXPECT_EQ(ask("M CWR 500"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD7;", "FW0500;"}));
    EXPECT_EQ(s.words(), (Strings{"cw.wav", "reverse"}));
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
    s.clear();
    EXPECT_EQ(ask("M RTTY 600"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD6;", "FW0500;"}));
    EXPECT_EQ(s.words(), (Strings{"rtty"}));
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
    s.clear();
    EXPECT_EQ(ask("M RTTYR 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"MD9;", "FW1000;"}));
    EXPECT_EQ(s.words(), (Strings{"rtty", "reverse"}));
    s.clear();
    // F says the form; CW keeps its own width.
    s.key('F');
    Strings said = s.words();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(Strings(said.begin(), said.begin() + 2), (Strings{"rtty", "reverse"}));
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
    EXPECT_EQ(ask("T 2"), "RPRT 0\n");
    EXPECT_EQ(ask("T 3"), "RPRT 0\n");
    EXPECT_EQ(ask("T 0"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"TX;", "RX;", "TX0;", "TX1;", "RX;"}));
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, AClientThatLeavesWhileTransmittingLetsGo) {
    FakeClient other = s.network.connect();
    EXPECT_EQ(s.ask(other, "T 1"), "RPRT 0\n");
    client->close();  // another client leaving does not matter
    s.network_event();
    EXPECT_EQ(s.sent(), (Strings{"TX;"}));
    other.send("f\nF 1407");  // gone mid-line
    other.close();
    s.network_event();
    EXPECT_EQ(s.sent(), (Strings{"TX;", "RX;"}));
    EXPECT_TRUE(other.closed_by_panel());
}

TEST_F(ControlPort, SplitSwitchesVfoBWithoutAWord) {
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FT1;", "FB00007100000;"}));
    poll();
    EXPECT_EQ(ask("s"), "1\nVFOB\n");
    EXPECT_EQ(s.window.text_at(80, 150), "B   ");
    s.clear();
    EXPECT_EQ(ask("S 1 VFOB"), "RPRT 0\n");  // already on
    EXPECT_EQ(ask("S 1 VFOA"), "RPRT -1\n");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(ask("S 0 VFOA"), "RPRT 0\n");
    // The radio back to simplex, as from the V key.
    EXPECT_EQ(s.sent(), (Strings{"RX0;", "FT0;", "FR0;", "FA00007100000;"}));
    // The next command is sent, not swallowed as after the V key.
    s.clear();
    EXPECT_EQ(ask("F 7074000"), "RPRT 0\n");
    EXPECT_EQ(s.sent(), (Strings{"FA00007074000;"}));
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, VfoBCannotBeTheReceiveVfo) {
    EXPECT_EQ(ask("V VFOA"), "RPRT 0\n");
    EXPECT_EQ(ask("V currVFO"), "RPRT 0\n");
    EXPECT_EQ(ask("V VFOB"), "RPRT -11\n");
    EXPECT_TRUE(s.sent().empty());
}

TEST_F(ControlPort, ExtendedAnswersRepeatTheCommand) {
    EXPECT_EQ(ask("+f"), "get_freq:\nFrequency: 7100000\nRPRT 0\n");
    EXPECT_EQ(ask(";F 7074000"), "set_freq: 7074000;RPRT 0\n");
    EXPECT_EQ(ask("+\\get_powerstat"), "get_powerstat:\nPower Status: 1\nRPRT 0\n");
    EXPECT_EQ(ask("+M USB x"), "set_mode: USB x\nRPRT -1\n");
}

TEST_F(ControlPort, AnythingElseIsNotImplementedAndReachesNothing) {
    for (const char* line : {"I 14074000", "\\set_powerstat 0", "w FA;", "\\send_cmd PS0", "L RFPOWER 0.5",
                             "U TUNER 1", "*", "\\halt"})
        EXPECT_EQ(ask(line), "RPRT -11\n") << line;
    EXPECT_TRUE(s.sent().empty());
    EXPECT_TRUE(s.words().empty());
}

TEST_F(ControlPort, DumpStateIsWhatHamlibsModelTwoReads) {
    std::string dump = ask("\\dump_state");
    // The TS-590S: LSB USB CW AM FMN FM, and PKTLSB PKTUSB PKTFM CWR RTTY RTTYR.
    EXPECT_EQ(dump.rfind("1\n2\n0\n30000.000000 1300000000.000000 0x201dbf -1 -1 0x3 0x0\n0 0 0 0 0 0 0\n", 0), 0u)
        << dump;
    EXPECT_NE(dump.find("\n0x40001000\n"), std::string::npos);  // STRENGTH and RFPOWER readable
    EXPECT_EQ(dump.substr(dump.size() - 5), "done\n");
}

TEST_F(ControlPort, QuitAnswersAndCloses) {
    EXPECT_EQ(ask("q"), "RPRT 0\n");
    EXPECT_TRUE(client->closed_by_panel());
}

TEST_F(ControlPort, TwoClientsGetTheirOwnAnswers) {
    FakeClient second = s.network.connect();
    client->send("f\n");
    second.send("m\n");
    s.network_event();
    EXPECT_EQ(client->take(), "7100000\n");
    EXPECT_EQ(second.take(), "LSB\n2400\n");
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

TEST_F(ControlPort, MisbehavingClientsAreDroppedAndPollingGoesOn) {
    // Ninth client: refused.
    std::vector<FakeClient> others;
    for (int i = 0; i < 8; ++i) others.push_back(s.network.connect());
    s.network_event();
    EXPECT_FALSE(others[6].closed_by_panel());
    EXPECT_TRUE(others[7].closed_by_panel());
    // A line longer than 1 KiB, and 100 KB without a line end.
    others[0].send(std::string(1025, 'f') + "\n");
    others[1].send(std::string(100 * 1024, 'x'));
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
