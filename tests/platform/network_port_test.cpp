// The network port against a scripted far end on simulated time: the
// RFC 2217 exchange byte for byte as ser2net 4.3 makes it, the telnet layer
// both ways, and every way the port refuses to take a far end for a radio.
#include "platform/network_port.h"

#include <gtest/gtest.h>

#include <deque>

#include "platform/telnet.h"

namespace pelora {
namespace {

using namespace std::string_literals;

// The bytes ser2net sends on its telnet(rfc2217) port at connect.
const std::string kOffers = "\xff\xfb\x03\xff\xfd\x03\xff\xfb\x01\xff\xfe\x01\xff\xfd\x00\xff\xfb\x00\xff\xfd\x2c"s;
// The client's answers to them, in the order offered.
const std::string kAnswers = "\xff\xfd\x03\xff\xfb\x03\xff\xfe\x01\xff\xfb\x00\xff\xfd\x00\xff\xfb\x2c"s;
// SET-BAUDRATE 9600, SET-DATASIZE 8, SET-PARITY NONE, SET-STOPSIZE 2.
const std::string kSettings9600 =
    "\xff\xfa\x2c\x01\x00\x00\x25\x80\xff\xf0\xff\xfa\x2c\x02\x08\xff\xf0\xff\xfa\x2c\x03\x01\xff\xf0\xff\xfa\x2c\x04\x02\xff\xf0"s;
// ser2net's answers: each command + 100 with the value set.
const std::string kConfirm9600 =
    "\xff\xfa\x2c\x65\x00\x00\x25\x80\xff\xf0\xff\xfa\x2c\x66\x08\xff\xf0\xff\xfa\x2c\x67\x01\xff\xf0\xff\xfa\x2c\x68\x02\xff\xf0"s;

// Time stands still until a test or a socket wait moves it, so limits of seconds pass at once and
// can be checked to the millisecond.
struct FakeTime {
    NetworkPort::Clock::time_point now{};
    void advance(int ms) { now += std::chrono::milliseconds(ms); }
};

// A far end scripted by the test: what the connect does, what arrives.
class FakeSocket : public ClientSocket {
public:
    // Keeps a reference, so the FakeTime must outlive the socket.
    explicit FakeSocket(FakeTime& time) : time_(time) {}

    // What progress() reports from now on; a test changes it to let a pending connection succeed
    // or fail.
    Step step = Step::connected;
    PortFault failure = PortFault::none;
    std::string failure_text;
    std::deque<std::string> incoming;  // each a read's worth
    bool hung_up = false;              // after the incoming bytes
    std::string sent;
    int accept_at_most = 1 << 20;      // bytes a send takes
    std::string host;
    int port = 0;

    // Records the address and nothing more; how the connection turns out is decided by step.
    void connect(const std::string& h, int p) override {
        host = h;
        port = p;
        closed_ = false;
    }
    // Moves the time by the whole wait, whatever the step, so a caller that waits pays for it in
    // simulated time.
    Step progress(int wait_ms) override {
        time_.advance(wait_ms);
        return step;
    }
    PortFault fault() const override { return failure; }
    std::string fault_text() const override { return failure_text; }
    std::string receive(int max_bytes) override {
        // The hang-up shows only once the queue is empty, so bytes sent before it can still be
        // read.
        if (incoming.empty()) {
            closed_ = hung_up;
            return "";
        }
        // Hands out at most one queued piece a call. If max_bytes cuts it, the rest stays in
        // front: a piece of 14 bytes read with a limit of 10 gives 10, then 4.
        std::string bytes = incoming.front().substr(0, static_cast<std::size_t>(max_bytes));
        incoming.front().erase(0, bytes.size());
        if (incoming.front().empty()) incoming.pop_front();
        return bytes;
    }
    int send(std::string_view bytes) override {
        std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(accept_at_most));
        sent += bytes.substr(0, n);
        // Returns the count really taken, so sent matches what the caller was told.
        return static_cast<int>(n);
    }
    void wait_readable(int ms) override { time_.advance(ms); }
    bool closed() const override { return closed_; }
    void close() override { closed_ = true; }

private:
    FakeTime& time_;
    bool closed_ = false;
};

// Holds the simulated time and builds ports on a FakeSocket. The test keeps a plain pointer to the
// socket in order to script it while the port owns it.
class NetworkPortTest : public ::testing::Test {
protected:
    FakeTime time;
    // Set by make() and valid only as long as the port it returned.
    FakeSocket* socket = nullptr;

    std::unique_ptr<NetworkPort> make(Bridge bridge) {
        auto s = std::make_unique<FakeSocket>(time);
        // Taken before the move below, which leaves s empty.
        socket = s.get();
        return std::make_unique<NetworkPort>(NetworkAddress{bridge, "shack.lan", 3001}, std::move(s),
                                             [this] { return time.now; });
    }
    // Opened at 9600 8N2 as the panel opens its port.
    std::unique_ptr<NetworkPort> open_rfc2217() {
        auto port = make(Bridge::rfc2217);
        EXPECT_TRUE(port->open(3));
        // Set before the far end has said anything, so the port has to keep the settings until it
        // may send them.
        EXPECT_TRUE(port->set_line(9600, 8, Parity::none, 2));
        return port;
    }
    // Moves the time, then calls the port once so that it can act on it.
    void after(int ms, NetworkPort& port) {
        time.advance(ms);
        port.opening();
    }
};

TEST_F(NetworkPortTest, Rfc2217SendsNothingUntilAskedThenSetsTheLineAndHoldsDataUntilConfirmed) {
    auto port = open_rfc2217();
    // The port was opened as number 3, yet the connection goes to the address given at
    // construction.
    EXPECT_EQ(socket->host, "shack.lan");
    EXPECT_EQ(socket->port, 3001);
    EXPECT_TRUE(port->write("FA00007100000;"));
    EXPECT_TRUE(port->opening());
    // The write was accepted, but it is held: even the telnet exchange waits for the far end to
    // speak first.
    EXPECT_EQ(socket->sent, "");

    socket->incoming.push_back(kOffers);
    EXPECT_TRUE(port->opening());
    // Seven offers bring six answers, because the DONT ECHO among them needs none. The settings
    // follow at once, behind the answers.
    EXPECT_EQ(socket->sent, kAnswers + kSettings9600);

    // ser2net's DO SGA again and a modem-state notice are no answer to the
    // settings; the answers themselves may come cut anywhere.
    socket->incoming.push_back("\xff\xfd\x03\xff\xfa\x2c\x6b\x00\xff\xf0"s + kConfirm9600.substr(0, 13));
    // The first confirmation is 10 bytes long, so a cut at 13 falls inside the second one. The
    // port has to keep the half command until the next read.
    EXPECT_TRUE(port->opening());
    socket->incoming.push_back(kConfirm9600.substr(13));
    EXPECT_FALSE(port->opening());
    EXPECT_TRUE(port->is_open());
    // The held command goes out last, after the final setting is confirmed.
    EXPECT_EQ(socket->sent, kAnswers + kSettings9600 + "FA00007100000;");
}

TEST_F(NetworkPortTest, TelnetBytesAreSplitFromTheRadiosAndFfIsDoubledBothWays) {
    auto port = open_rfc2217();
    socket->incoming.push_back(kOffers + kConfirm9600);
    ASSERT_FALSE(port->opening());
    socket->sent.clear();
    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // \xff escape.
    ASSERT_TRUE(port->write("A\xff" "B;"));
    EXPECT_EQ(socket->sent, "A\xff\xff" "B;");
    socket->incoming.push_back("ID0\xff\xff"s + "21;\xff\xfa\x2c\x6b\x30\xff\xf0" + "FA;"s);
    // Counts what the radio sent and not what came over the wire: 7 bytes of "ID0\xff21;" with the
    // doubled FF as one, none for the notice, and 3 for "FA;".
    EXPECT_EQ(port->waiting(), 10);
    EXPECT_EQ(port->read(255), "ID0\xff" "21;FA;");
}

TEST_F(NetworkPortTest, AnOptionIsAnsweredOnceSoTheTwoSidesNeverLoop) {
    auto port = open_rfc2217();
    socket->incoming.push_back(kOffers + kConfirm9600);
    ASSERT_FALSE(port->opening());
    socket->sent.clear();
    socket->incoming.push_back("\xff\xfd\x03\xff\xfb\x03\xff\xfd\x18"s);
    port->waiting();
    // SGA agreed already; terminal type (24) refused once.
    EXPECT_EQ(socket->sent, "\xff\xfc\x18"s);
    // The same request again gets silence. If both sides answered repeats, each answer could set
    // off the next.
    socket->incoming.push_back("\xff\xfd\x18"s);
    port->waiting();
    EXPECT_EQ(socket->sent, "\xff\xfc\x18"s);
}

TEST_F(NetworkPortTest, ALineChangedWhileUpIsHeldUntilTheBridgeConfirmsIt) {
    auto port = open_rfc2217();
    socket->incoming.push_back(kOffers + kConfirm9600);
    ASSERT_FALSE(port->opening());
    socket->sent.clear();
    // Only the speed and the stop bits differ from before, yet all four settings are sent again.
    // 4800 is 0x12C0, the last two bytes of the speed.
    ASSERT_TRUE(port->set_line(4800, 8, Parity::none, 1));
    EXPECT_EQ(socket->sent, "\xff\xfa\x2c\x01\x00\x00\x12\xc0\xff\xf0\xff\xfa\x2c\x02\x08\xff\xf0"
                            "\xff\xfa\x2c\x03\x01\xff\xf0\xff\xfa\x2c\x04\x01\xff\xf0"s);
    socket->sent.clear();
    // Held back, because until the answer comes the bridge may still be running at the old speed.
    port->write("FA;");
    EXPECT_EQ(socket->sent, "");
    socket->incoming.push_back("\xff\xfa\x2c\x65\x00\x00\x12\xc0\xff\xf0\xff\xfa\x2c\x66\x08\xff\xf0"
                               "\xff\xfa\x2c\x67\x01\xff\xf0\xff\xfa\x2c\x68\x01\xff\xf0"s);
    EXPECT_FALSE(port->opening());
    EXPECT_EQ(socket->sent, "FA;");
}

TEST_F(NetworkPortTest, ASpeedWithFfInItIsSentAndReadBackDoubled) {
    auto port = make(Bridge::rfc2217);
    port->open(1);
    // 65535 is 0x0000FFFF. Its two FF bytes would look like the start of telnet commands, so they
    // go out as four, and the FF F0 after them ends the message.
    port->set_line(65535, 8, Parity::none, 2);
    socket->incoming.push_back(kOffers);
    port->opening();
    EXPECT_NE(socket->sent.find("\xff\xfa\x2c\x01\x00\x00\xff\xff\xff\xff\xff\xf0"s), std::string::npos);
    // substr(10) leaves out the 10-byte speed answer for 9600 and keeps the other three.
    socket->incoming.push_back("\xff\xfa\x2c\x65\x00\x00\xff\xff\xff\xff\xff\xf0"s + kConfirm9600.substr(10));
    EXPECT_FALSE(port->opening());
    EXPECT_TRUE(port->is_open());
}

// Far ends that never bring the line up: each closes the port with its
// reason, and not one byte written reaches them.
struct RefusalCase {
    // With wait_ms at 0 the port must refuse as soon as it has read the bytes; any other value is
    // the exact deadline.
    const char* what;
    std::vector<std::string> incoming;
    bool hangs_up;
    int wait_ms;
    PortFault fault;
    const char* detail;
};

class Refusals : public NetworkPortTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, CloseThePortWithTheirReason) {
    const RefusalCase& c = GetParam();
    auto port = open_rfc2217();
    // Gives the port something to hold, so that the search in sent below has a command to look
    // for.
    port->write("FA00007100000;");
    for (const std::string& bytes : c.incoming) socket->incoming.push_back(bytes);
    socket->hung_up = c.hangs_up;
    // What arrived is taken at once; a deadline runs from then.
    port->opening();
    if (c.wait_ms > 0) {
        // One millisecond short of the limit the port must still be open, and at the limit it must
        // be closed.
        after(c.wait_ms - 1, *port);
        EXPECT_TRUE(port->is_open()) << "not before its time";
        after(1, *port);
    }
    EXPECT_FALSE(port->is_open());
    // opening() is false both when the line is up and when it has failed, so a caller needs
    // is_open() to tell the two apart.
    EXPECT_FALSE(port->opening());
    EXPECT_EQ(port->fault(), c.fault);
    EXPECT_EQ(port->fault_detail(), c.detail);
    // Searches instead of expecting an empty string, since telnet answers and settings may rightly
    // have been sent.
    EXPECT_EQ(socket->sent.find("FA0"), std::string::npos);
    EXPECT_EQ(port->waiting(), 0);
    EXPECT_EQ(port->read(255), "");
    EXPECT_FALSE(port->write("FA;"));
}

// Plain words sent before a hang-up become the detail, without their line end. In the last row the
// bridge answers, but with 0x12C0, which is 4800: an answer counts only if its value is the one
// asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        // A raw port, an echo server, a silent listener: no DO COM-PORT.
        RefusalCase{"silent", {}, false, NetworkPort::kOfferLimitMs, PortFault::not_a_bridge,
                    "no IAC DO COM-PORT-OPTION within 2 s"},
        // Offers, then ser2net's own words and its hang-up.
        RefusalCase{"in use", {kOffers, "Port already in use\r\n"}, true, 0, PortFault::bridge_closed,
                    "Port already in use"},
        RefusalCase{"no device", {kOffers, "Device open failure: Value or file not found\r\n"}, true, 0,
                    PortFault::bridge_closed, "Device open failure: Value or file not found"},
        // Values the bridge refuses get no answer at all.
        RefusalCase{"settings unanswered", {kOffers}, false, NetworkPort::kSettingsLimitMs, PortFault::unsupported_speed,
                    "the bridge did not confirm 9600 baud 8N2"},
        RefusalCase{"another speed set", {kOffers, "\xff\xfa\x2c\x65\x00\x00\x12\xc0\xff\xf0"s}, false, 0,
                    PortFault::unsupported_speed, "the bridge set 4800 where 9600 baud 8N2 was asked"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param_info) {
        // Test names may hold only letters, digits and underscores, so blanks are replaced.
        std::string name = param_info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(NetworkPortTest, AConnectionThatFailsSaysWhyInTheSystemsWords) {
    auto port = make(Bridge::rfc2217);
    // Set before open(), so the connection is still pending when the port first looks.
    socket->step = ClientSocket::Step::working;
    ASSERT_TRUE(port->open(1));
    EXPECT_TRUE(port->opening());
    socket->step = ClientSocket::Step::failed;
    socket->failure = PortFault::host_not_found;
    socket->failure_text = "Name or service not known";
    EXPECT_FALSE(port->opening());
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(port->fault(), PortFault::host_not_found);
    EXPECT_EQ(port->fault_detail(), "Name or service not known");
    // The address can still be named after the failure; its scheme comes from the kind of bridge.
    EXPECT_EQ(port->device_name(1), "rfc2217://shack.lan:3001");
}

TEST_F(NetworkPortTest, RawPortPassesEveryByteAndTheLineIsTheBridges) {
    auto port = make(Bridge::raw);
    ASSERT_TRUE(port->open(1));
    EXPECT_TRUE(port->set_line(9600, 8, Parity::none, 2));
    // A raw bridge has nothing to agree on, so the port is ready once the socket is connected. The
    // line settings are accepted but send nothing, as the check of sent below shows.
    EXPECT_FALSE(port->opening());
    EXPECT_TRUE(port->write("FA;\xff"));
    EXPECT_EQ(socket->sent, "FA;\xff");
    // The last three bytes would be a telnet offer on the other kind of bridge; here they are
    // data.
    socket->incoming.push_back("FA00014074000;\xff\xfb\x2c");
    EXPECT_EQ(port->read(255), "FA00014074000;\xff\xfb\x2c");
    EXPECT_EQ(port->device_name(1), "tcp://shack.lan:3001");
}

// An echo server or a loop-back plug sends the commands back: never read.
struct EchoCase {
    // back holds the far end's bytes, one string to a read.
    const char* what;
    std::string sent;
    std::vector<std::string> back;
    bool echo;
    std::string read;  // what the reader gets when it is no echo
};

class Echoes : public NetworkPortTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(Echoes, AreToldFromARadioBeforeAnythingIsRead) {
    const EchoCase& c = GetParam();
    auto port = make(Bridge::raw);
    port->open(1);
    port->write(c.sent);
    std::string read;
    for (const std::string& bytes : c.back) {
        socket->incoming.push_back(bytes);
        // Reads after each piece, as a real reader would, so bytes handed over too early would
        // show up in read.
        read += port->read(255);
    }
    EXPECT_EQ(port->is_open(), !c.echo);
    EXPECT_EQ(port->fault(), c.echo ? PortFault::echoes : PortFault::none);
    EXPECT_EQ(read, c.echo ? "" : c.read);
}

// Bytes that match the start of what was sent are suspect. In the tuned-frequency case the first
// 14 match, then "SM" arrives where an echo would have "MD", and both answers are released
// together. "FA0001" already differs from "FA;" at its third byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Echoes,
    ::testing::Values(
        EchoCase{"start_up_tune_echoed", "FA00007100000;MD1;SH07;", {"FA00007100", "000;MD1;"}, true, ""},
        EchoCase{"query_echoed", "FA;", {"FA;"}, true, ""},
        EchoCase{"probe_echoed", ";;;FA;", {";"}, true, ""},
        // A radio answers its first query with the frequency the tune set:
        // held until the next answer tells it apart.
        EchoCase{"radio_at_the_tuned_frequency", "FA00007100000;MD1;FA;SM0;", {"FA00007100000;", "SM00000;"}, false,
                 "FA00007100000;SM00000;"},
        EchoCase{"radio_answer", "FA;", {"FA0001", "4074000;"}, false, "FA00014074000;"}),
    [](const ::testing::TestParamInfo<EchoCase>& param_info) { return param_info.param.what; });

TEST_F(NetworkPortTest, AHangUpAfterTheRadioAnsweredIsALostLine) {
    auto port = make(Bridge::raw);
    port->open(1);
    port->write("FA;");
    socket->incoming.push_back("FA00007100000;");
    EXPECT_EQ(port->read(255), "FA00007100000;");
    // Takes effect at the next read that finds the queue empty. The fault is then lost and not
    // bridge_closed, because the radio had already answered.
    socket->hung_up = true;
    EXPECT_EQ(port->waiting(), 0);
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(port->fault(), PortFault::lost);
}

TEST_F(NetworkPortTest, AWaitingReadFollowsTheSerialPortsTimeoutsWhileTheLineComesUp) {
    auto port = open_rfc2217();
    port->set_read_timeouts(ReadTimeouts::waiting(1000, 5, 0));
    port->write("FA;");
    // Nothing comes: the read gives up after 5 ms a byte asked for.
    auto start = time.now;
    EXPECT_EQ(port->read(100), "");
    // 100 bytes at 5 ms each make 500 ms, and the limit holds although the line is not up yet.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(time.now - start).count(), 500);
    socket->incoming.push_back(kOffers + kConfirm9600);
    socket->incoming.push_back("FA00007100000;");
    // No call to opening() is made here: the read itself carries the port through offers, settings
    // and confirmation, sends the held query and returns the answer.
    EXPECT_EQ(port->read(14), "FA00007100000;");
    EXPECT_EQ(socket->sent, kAnswers + kSettings9600 + "FA;");
}

TEST_F(NetworkPortTest, HeldBytesBeyondTheLimitAreRefused) {
    auto port = open_rfc2217();
    EXPECT_TRUE(port->write(std::string(NetworkPort::kMaxHeld, 'x')));
    // The limit itself still fits; what would go past it is refused.
    EXPECT_FALSE(port->write("FA;"));
}

TEST(Telnet, DecoderFinishesCommandsCutBetweenReads) {
    telnet::Decoder d;
    telnet::Received got;
    // Fed one byte at a time, so each command is cut at every possible place. The comma after \xfd
    // is option 0x2C, written so because the b behind it would join a hex escape. The doubled FF
    // inside the subnegotiation stands for one.
    for (char c : "a\xff\xfd,b\xff\xfa\x2c\x65\x00\xff\xff\x00\x01\xff\xf0" "c\xff\xff"s) d.feed(std::string(1, c), got);
    EXPECT_EQ(got.data, "abc\xff");
    ASSERT_EQ(got.options.size(), 1u);
    EXPECT_EQ(got.options[0], (telnet::OptionCommand{telnet::DO, telnet::COM_PORT}));
    ASSERT_EQ(got.subnegotiations.size(), 1u);
    telnet::ComPortAnswer a = telnet::com_port_answer(got.subnegotiations[0]);
    // The answer carries 0x65, which is 101; the 100 that marks an answer is taken off again.
    EXPECT_EQ(a.command, telnet::SET_BAUDRATE);
    // The four value bytes are 00 FF 00 01 once the doubled FF is reduced, highest byte first.
    EXPECT_EQ(a.value, 0x00FF0001u);
}

TEST(Telnet, AnswersAgreeToWhatASerialBridgeNeedsAndRefuseTheRest) {
    using telnet::OptionCommand;
    // DO is answered with WILL or WONT, and WILL with DO or DONT. WONT and DONT in these cases get
    // no answer, so the exchange comes to an end.
    struct Case {
        OptionCommand offer;
        std::string answer;
    };
    const Case cases[] = {
        {{telnet::DO, telnet::COM_PORT}, "\xff\xfb\x2c"s}, {{telnet::DO, telnet::BINARY}, "\xff\xfb\x00"s},
        {{telnet::WILL, telnet::ECHO}, "\xff\xfe\x01"s},   {{telnet::WILL, telnet::SGA}, "\xff\xfd\x03"s},
        {{telnet::DO, 24}, "\xff\xfc\x18"s},               {{telnet::WILL, 5}, "\xff\xfe\x05"s},
        {{telnet::WONT, telnet::ECHO}, ""},                {{telnet::DONT, telnet::BINARY}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(telnet::answer_to(c.offer), c.answer);
}

}  // namespace
}  // namespace pelora
