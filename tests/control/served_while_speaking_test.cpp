// The control port served while the panel speaks or waits for the radio,
// on simulated time with the speech queued as the real back ends queue it:
// reads are answered and the transmitter goes at once, other sets wait for
// the operation in progress to end and never for its words.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

class ServedWhileSpeaking : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> lines = default_config();
        lines.push_back("rigctl=4532");
        s.write_config(lines);
        s.queue_speech();
        s.start_connected();
        client = std::make_unique<FakeClient>(s.network.connect());
        s.network_event();
        s.port.writes.clear();
    }
    // When the command first went to the radio; -1 when it never did.
    std::int64_t written_at(const std::string& command) const {
        for (const SimSerial::TimedWrite& w : s.port.writes)
            if (w.bytes == command) return w.at_ms;
        return -1;
    }
    // At `ms`, the client sends `bytes`; what the panel answered is taken a
    // moment later, with the time.
    struct Answered {
        std::int64_t at_ms = -1;
        std::string bytes;
    };
    void send_at(std::int64_t ms, FakeClient& c, std::string bytes, Answered& answered) {
        s.at(ms, [&c, bytes] { c.send(bytes); });
        s.at(ms + 1, [this, &c, &answered] {
            answered.bytes += c.take();
            answered.at_ms = s.clock.now_ms;
        });
    }

    Scenario s;
    std::unique_ptr<FakeClient> client;
};

TEST_F(ServedWhileSpeaking, TheTransmitterIsReleasedWhileTheOperatorsFrequencyIsSpoken) {
    EXPECT_EQ(s.ask(*client, "T 1"), "RPRT 0\n");
    std::int64_t t0 = s.clock.now_ms;
    Answered answered;
    send_at(t0 + 500, *client, "T 0\nt\n", answered);
    s.key('F');
    std::int64_t words_end = s.audio.speech_end_ms();
    ASSERT_GT(words_end - t0, 1000);  // "L S B, 7 point 1 megahertz"
    s.run_for(3000);
    EXPECT_EQ(written_at("RX;"), t0 + 500);
    EXPECT_EQ(answered.bytes, "RPRT 0\n0\n");
    // The words went on to their end.
    EXPECT_EQ(s.words(), (Strings{"lsb.wav", "7", "point", "1", "mhz"}));
    EXPECT_EQ(s.audio.played().back().at_ms + 300, words_end);
}

TEST_F(ServedWhileSpeaking, ReadsAndSetsAreServedBetweenTheWordsOfAKeyThatHasEnded) {
    std::int64_t t0 = s.clock.now_ms;
    Answered reads, set;
    send_at(t0 + 400, *client, "f m\n", reads);
    send_at(t0 + 600, *client, "F 14074000\n", set);
    s.key('F');
    s.run_for(3000);
    EXPECT_EQ(reads.bytes, "7100000\nLSB\n2400\n");
    EXPECT_EQ(reads.at_ms, t0 + 401);
    EXPECT_EQ(set.bytes, "RPRT 0\n");
    EXPECT_EQ(written_at("FA00014074000;"), t0 + 600);
    // The new band is said after the operator's words, not into them.
    Strings words = s.words();
    ASSERT_GE(words.size(), 7u);
    EXPECT_EQ(Strings(words.begin(), words.begin() + 7),
              (Strings{"lsb.wav", "7", "point", "1", "mhz", "20", "metres"}));
}

TEST_F(ServedWhileSpeaking, ASetWaitsForTheOperationInProgressButNotForItsWords) {
    FakeClient other = s.network.connect();
    s.network_event();
    s.port.writes.clear();
    std::int64_t t0 = s.clock.now_ms;
    // K: keyer practice, which reads the keyer speed from the radio in the
    // middle of its words.
    Answered set, reads;
    send_at(t0 + 100, *client, "F 7074000\nf\n", set);
    send_at(t0 + 100, other, "f\nT 1\n", reads);
    s.key('K');
    std::int64_t words_end = s.audio.speech_end_ms();
    s.run_for(4000);
    // The other client's read and its transmitter came at once, inside the
    // key's operation.
    EXPECT_EQ(reads.bytes, "7100000\nRPRT 0\n");
    EXPECT_EQ(reads.at_ms, t0 + 101);
    EXPECT_EQ(written_at("TX;"), t0 + 100);
    // The set waited for the operation's end, not for the words it left playing.
    // K's last command to the radio ends its operation; its keyer speed is
    // still being said.
    std::int64_t fa = written_at("FA00007074000;");
    EXPECT_EQ(fa, written_at("BI0;"));
    EXPECT_GT(fa, t0 + 100);
    EXPECT_LT(fa, words_end - 600);
    EXPECT_EQ(set.bytes, "");
    EXPECT_EQ(client->take(), "RPRT 0\n7074000\n");
}

TEST_F(ServedWhileSpeaking, ANewClientIsTakenWhileThePanelSpeaks) {
    std::int64_t t0 = s.clock.now_ms;
    std::unique_ptr<FakeClient> late;
    Answered answered;
    s.at(t0 + 300, [&] {
        late = std::make_unique<FakeClient>(s.network.connect());
        late->send("\\chk_vfo\n");
    });
    s.at(t0 + 301, [&] {
        answered.bytes = late->take();
        answered.at_ms = s.clock.now_ms;
    });
    s.key('F');
    s.run_for(3000);
    EXPECT_EQ(answered.bytes, "0\n");
    EXPECT_EQ(answered.at_ms, t0 + 301);
}

}  // namespace
}  // namespace pelora::testing
