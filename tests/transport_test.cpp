// Sending commands and reading replies, and what the debug log keeps of them.
#include <gtest/gtest.h>

#include "link/transport.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

// Puts the panel into a known state with the debug log on. clear() follows start(), so the exact
// comparisons of sent() and spoken() in the tests see what the test itself causes and nothing from
// start-up.
class Transport : public ::testing::Test {
protected:
    void SetUp() override {
        auto config = default_config();
        // Config entries go by position, and the debug setting is entry 7, so it is replaced in
        // place.
        config[7] = "debug=1";
        s.write_config(config);
        ASSERT_TRUE(s.start());
        s.clear();
    }
    // send_command takes its text from link.command and rewrites that same field, so a test can
    // read it afterwards to see what became of the command: "FR0" turns into "FR0;".
    void send(const std::string& command) {
        s.panel.link.command = command;
        send_command(s.panel);
    }
    Scenario s;
};

TEST_F(Transport, SkipFlagSwallowsExactlyOneSend) {
    s.panel.link.skip_next_send = 1;
    send("FA00014200000");
    // A swallowed command keeps its text without the ";" and leaves no TX line in the log. The
    // flag drops back to 0, so MD2 goes out normally.
    EXPECT_EQ(s.panel.link.command, "FA00014200000");
    EXPECT_EQ(s.panel.link.skip_next_send, 0);
    send("MD2");
    EXPECT_EQ(s.sent(), (Strings{"MD2;"}));
    std::string log = s.read_file("debug.dat");
    EXPECT_EQ(log.find("FA00014200000"), std::string::npos);
    EXPECT_NE(log.find("TX=MD2;\r\n"), std::string::npos);
}

TEST_F(Transport, VfoBTurnsEveryFaIntoFb) {
    // Both the setting form, FA with digits, and the bare query FA are renamed. FR0 shares the
    // first letter and must pass unchanged.
    s.panel.radio.vfo_b = Split::on;
    send("FA00014200000");
    send("FA");
    send("FR0");
    EXPECT_EQ(s.sent(), (Strings{"FB00014200000;", "FB;", "FR0;"}));
    EXPECT_EQ(s.panel.link.command, "FR0;");
}

TEST_F(Transport, SeveralCommandsGoOutAsOneWrite) {
    std::size_t writes = s.port.write_bauds.size();
    send("PA1;RA00");
    EXPECT_EQ(s.port.write_bauds.size(), writes + 1);
    EXPECT_EQ(s.radio.received_bytes(), "PA1;RA00;");
}

TEST_F(Transport, ACommandThatCannotHoldItsTerminatorIsNotSent) {
    // The text is 9 + 245 = 254 characters, 255 with its ";". That is already too long, and the
    // whole command is dropped, not sent cut short or unterminated.
    send("EX0310000" + std::string(245, '1'));
    EXPECT_TRUE(s.radio.received_bytes().empty());
}

TEST_F(Transport, ReadsAtMost255BytesAndNoStaleTail) {
    // 300 bytes take two reads: 255, then the 45 left waiting in the port.
    s.port.deliver(std::string(300, 'x'));
    read_reply(s.panel);
    EXPECT_EQ(s.panel.link.reply.size(), 255u);
    read_reply(s.panel);
    EXPECT_EQ(s.panel.link.reply.size(), 45u);
    s.port.deliver("ID021;");
    read_reply(s.panel);
    EXPECT_EQ(s.panel.link.reply, "ID021;");
    // With nothing waiting, the read empties the reply, so an old answer cannot pass for a new
    // one. It adds no RX line either.
    read_reply(s.panel);
    EXPECT_EQ(s.panel.link.reply, "");
    std::string log = s.read_file("debug.dat");
    EXPECT_NE(log.find("RX=ID021;\r\n"), std::string::npos);
    EXPECT_EQ(log.find("RX=\r\n"), std::string::npos);
}

TEST_F(Transport, PauseLastsOneDelayClip) {
    auto before = s.clock.now_ms;
    pause(s.panel);
    EXPECT_EQ(s.clock.now_ms - before, 100);
    EXPECT_EQ(s.audio.spoken(), (Strings{"delay"}));
}

TEST_F(Transport, ClosedPortSendsNothingButLogsIt) {
    close_port(s.panel);
    send("PA1");
    s.port.deliver("PA1;");
    read_reply(s.panel);
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.panel.link.reply, "");
    EXPECT_NE(s.read_file("debug.dat").find("TX=PA1;\r\n"), std::string::npos);
}

TEST(DebugLog, HeaderThenStartUpCommandsBeforeAnyRead) {
    Scenario s;
    auto config = default_config();
    config[6] = "switch=1";
    config[7] = "debug=1";
    s.write_config(config);
    ASSERT_TRUE(s.start());
    s.connect();
    s.key('F');
    std::string log = s.read_file("debug.dat");
    std::string head =
        "PELORA 2.9f  05-03-2025   08:04:09\r\n"
        "Comport= 3  Speed= 9600 Baud\r\n"
        "TX=Poweron;\r\nTX=PS1;\r\nTX=FA00007100000;\r\nTX=MD1;\r\nTX=SH07;\r\n"
        // The radio's "?;" for the wake-up text is read before the first query.
        "RX=?;\r\nTX=FA;\r\nRX=FA00007100000;\r\n";
    // Compares the beginning alone, because connecting and the F key write more lines after it.
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_NE(log.find("\r\nF\r\n"), std::string::npos);  // the key line
}

TEST(DebugLog, OffLeavesAnOldLogUntouched) {
    Scenario s;
    s.write_file("debug.dat", "old log");
    ASSERT_TRUE(s.start());
    s.connect();
    EXPECT_EQ(s.read_file("debug.dat"), "old log");
}

}  // namespace
}  // namespace pelora::testing
