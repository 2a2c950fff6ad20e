// What first contact learns from each answer, including answers no
// simulated model gives (a four-digit identity, short or garbled fields).
#include <gtest/gtest.h>

#include <map>

#include <algorithm>

#include "radio/radio_profile.h"
#include "link/first_contact.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

// A line whose radio answers each query from a script; anything not in
// the script gets no answer.
class ScriptedPort : public SerialPort {
public:
    std::map<std::string, std::string> answers;
    std::vector<std::string> written;

    bool open(int) override { return true; }
    bool set_read_timeouts(const ReadTimeouts&) override { return true; }
    bool set_line(int, int, Parity, int) override { return true; }
    int waiting() override { return static_cast<int>(pending_.size()); }
    std::string read(int max) override {
        std::string out = pending_.substr(0, static_cast<std::size_t>(max));
        pending_.erase(0, out.size());
        return out;
    }
    bool write(std::string_view bytes) override {
        written.emplace_back(bytes);
        auto it = answers.find(std::string(bytes));
        if (it != answers.end()) pending_ += it->second;
        return true;
    }
    void close() override {}
    bool is_open() const override { return true; }
    PortFault fault() const override { return PortFault::none; }
    std::string device_name(int) const override { return "scripted"; }

private:
    std::string pending_;
};

struct SettingsCase {
    const char* query;
    const char* answer;
    int Panel::*field;
    int expected;
    int mode = 1;
};

TEST(RadioSettings, AnswersAndTheirDefaults) {
    const SettingsCase cases[] = {
        {"ID;", "ID019;", &Panel::radio_id, 19},
        {"ID;", "ID0021;", &Panel::radio_id, 21},
        {"ID;", "ID024;AC110;", &Panel::radio_id, 24},
        {"ID;", "", &Panel::radio_id, 23},
        {"ID;", "ID2;", &Panel::radio_id, 2},  // fewer digits: the digits present
        {"ID;", "ID021", &Panel::radio_id, 23},  // an answer counts once its ";" is in
        {"ID;", "ID;", &Panel::radio_id, 0},
        {"AC;", "AC110;", &Panel::tuner_on, 1},
        {"AC;", "AC100;", &Panel::tuner_on, 0},
        {"AC;", "", &Panel::tuner_on, 0},
        {"AG0;", "AG0120;", &Panel::af_gain, 120},
        {"AG0;", "", &Panel::af_gain, 80},
        {"VX;", "VX1;", &Panel::vox_on, 1},
        {"VX;", "VX2;", &Panel::vox_on, 0},
        {"VX;", "VX1;", &Panel::break_in_on, 1, 3},
        {"NR;", "NR1;", &Panel::noise_reduction_on, 1},
        {"NR;", "NR2;", &Panel::noise_reduction_on, 0},
        {"PR;", "PR1;", &Panel::processor_on, 1},
        {"PR;", "PR;", &Panel::processor_on, 0},
    };
    for (const SettingsCase& c : cases) {
        Scenario s;
        ScriptedPort port;
        port.answers[c.query] = c.answer;
        s.panel.port = &port;
        s.panel.clip_dir = "wave\\";
        s.panel.mode = c.mode;
        s.panel.band = 4;
        s.panel.tuner_on = 1;
        s.panel.af_gain = 50;
        read_radio_settings(s.panel);
        EXPECT_EQ(s.panel.*c.field, c.expected) << c.query << " " << c.answer;
        // The default AF gain, in the form of the model the ID answer named.
        bool default_gain_sent = std::any_of(port.written.begin(), port.written.end(), [](const std::string& w) {
            return w == "AG0080;" || w == "AG080;";
        });
        EXPECT_EQ(default_gain_sent, c.query != std::string("AG0;") || c.answer[0] == '\0') << c.answer;
    }
}

// The ID answer chooses the forms of every command after it.
TEST(RadioSettings, Ts890AnswersAreReadInItsOwnForms) {
    Scenario s;
    ScriptedPort port;
    port.answers = {{"ID;", "ID024;"}, {"AG;", "AG120;"}, {"PR0;", "PR01;"}, {"NR;", "NR1;"}};
    s.panel.port = &port;
    s.panel.mode = 1;
    s.panel.band = 4;
    read_radio_settings(s.panel);
    EXPECT_EQ(port.written, (std::vector<std::string>{"ID;", "PA0;", "RA0;", "NB10;", "FW1500;", "PC100;",
                                                      "FR0;", "AC;", "AG;", "RG255;", "VX;", "NR;", "PR0;"}));
    EXPECT_EQ(s.panel.af_gain, 120);
    EXPECT_EQ(s.panel.processor_on, 1);
    EXPECT_EQ(s.panel.noise_reduction_on, 1);
    EXPECT_EQ(profile(s.panel).name, "TS-890S");
}

TEST(RadioSettings, VoxAnswerLeavesTheOtherStateInCw) {
    Scenario s;
    ScriptedPort port;
    port.answers["VX;"] = "VX1;";
    s.panel.port = &port;
    s.panel.mode = 3;
    s.panel.vox_on = 0;
    read_radio_settings(s.panel);
    EXPECT_EQ(s.panel.break_in_on, 1);
    EXPECT_EQ(s.panel.vox_on, 0);
}

}  // namespace
}  // namespace pelora::testing
