// What first contact learns from each answer, including answers no
// simulated model gives (a four-digit identity, short or garbled fields).
#include <gtest/gtest.h>

#include <map>

#include <algorithm>

#include "link/first_contact.h"
#include "radio/radio_profile.h"
#include "support/panel_forms.h"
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

// The settings first contact reads, as numbers.
int radio_id(const Panel& p) { return p.link.radio_id; }
int tuner_on(const Panel& p) { return p.radio.tuner_on; }
int af_gain(const Panel& p) { return p.radio.af_gain; }
int vox_on(const Panel& p) { return p.radio.vox_on; }
int break_in_on(const Panel& p) { return p.radio.break_in_on; }
int noise_reduction_on(const Panel& p) { return p.radio.noise_reduction_on; }
int processor_on(const Panel& p) { return p.radio.processor_on; }

struct SettingsCase {
    const char* query;
    const char* answer;
    int (*field)(const Panel&);
    int expected;
    int mode = 1;
};

TEST(RadioSettings, AnswersAndTheirDefaults) {
    const SettingsCase cases[] = {
        {"ID;", "ID019;", radio_id, 19},
        {"ID;", "ID0021;", radio_id, 21},
        {"ID;", "ID024;AC110;", radio_id, 24},
        {"ID;", "", radio_id, 23},
        {"ID;", "ID2;", radio_id, 2},  // fewer digits: the digits present
        {"ID;", "ID021", radio_id, 23},  // an answer counts once its ";" is in
        {"AC;", "AC110;", tuner_on, 1},
        {"AC;", "AC100;", tuner_on, 0},
        {"AC;", "", tuner_on, 0},
        {"AG0;", "AG0120;", af_gain, 120},
        {"AG0;", "", af_gain, 80},
        {"VX;", "VX1;", vox_on, 1},
        {"VX;", "VX2;", vox_on, 0},
        {"VX;", "VX1;", break_in_on, 1, 3},
        {"NR;", "NR1;", noise_reduction_on, 1},
        {"NR;", "NR2;", noise_reduction_on, 0},
        {"PR;", "PR1;", processor_on, 1},
        {"PR;", "PR;", processor_on, 0},
    };
    for (const SettingsCase& c : cases) {
        Scenario s;
        ScriptedPort port;
        port.answers[c.query] = c.answer;
        s.panel.services.port = &port;
        s.panel.config.clip_dir = "wave\\";
        s.panel.radio.mode = mode_number(c.mode);
        s.panel.bands.band = Band::m40;
        s.panel.radio.tuner_on = 1;
        s.panel.radio.af_gain = 50;
        read_radio_settings(s.panel);
        EXPECT_EQ(c.field(s.panel), c.expected) << c.query << " " << c.answer;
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
    s.panel.services.port = &port;
    s.panel.radio.mode = Mode::lsb;
    s.panel.bands.band = Band::m40;
    read_radio_settings(s.panel);
    EXPECT_EQ(port.written, (std::vector<std::string>{"ID;", "PA0;", "RA0;", "NB10;", "FW1500;", "PC100;",
                                                      "FR0;", "AC;", "AG;", "RG255;", "VX;", "NR;", "PR0;",
                                                      "NT;"}));
    EXPECT_EQ(s.panel.radio.af_gain, 120);
    EXPECT_EQ(s.panel.radio.processor_on, 1);
    EXPECT_EQ(s.panel.radio.noise_reduction_on, 1);
    EXPECT_EQ(profile(s.panel).name, "TS-890S");
}

// A port that gives back the ID query has no radio behind it: nothing is
// sent after it, nothing is said but that, once.
TEST(RadioSettings, AnIdQueryGivenBackEndsFirstContactAtOnce) {
    Scenario s;
    ScriptedPort port;
    port.answers["ID;"] = "ID;";
    s.panel.services.port = &port;
    s.panel.config.clip_dir = "wave\\";
    s.panel.radio.mode = Mode::lsb;
    s.panel.bands.band = Band::m40;
    EXPECT_FALSE(read_radio_settings(s.panel));
    EXPECT_EQ(port.written, (std::vector<std::string>{"ID;"}));
    EXPECT_EQ(s.words(), (std::vector<std::string>{"echo"}));
    EXPECT_FALSE(read_radio_settings(s.panel));
    EXPECT_EQ(s.words(), (std::vector<std::string>{"echo"}));
}

// The notch is read, in the model's form, and taken as on in any of its
// kinds; unanswered it stays as the panel held it.
TEST(RadioSettings, TheNotchIsReadInTheModelsForm) {
    struct Case {
        const char* id;
        const char* query;
        const char* answer;
        bool held, expected;
    } cases[] = {
        {"ID021;", "NT;", "NT10;", false, true},  {"ID021;", "NT;", "NT20;", false, true},
        {"ID021;", "NT;", "NT00;", true, false},  {"ID019;", "NT;", "NT1;", false, true},
        {"ID024;", "NT;", "NT0;", true, false},   {"ID020;", "BC;", "BC2;", false, true},
        {"ID020;", "BC;", "BC0;", true, false},   {"ID021;", "NT;", "", true, true},
    };
    for (const Case& c : cases) {
        Scenario s;
        ScriptedPort port;
        port.answers = {{"ID;", c.id}, {c.query, c.answer}};
        s.panel.services.port = &port;
        s.panel.radio.notch_on = c.held;
        EXPECT_TRUE(read_radio_settings(s.panel));
        EXPECT_EQ(port.written.back(), c.query) << c.id;
        EXPECT_EQ(s.panel.radio.notch_on, c.expected) << c.id << " " << c.answer;
    }
}

TEST(RadioSettings, VoxAnswerLeavesTheOtherStateInCw) {
    Scenario s;
    ScriptedPort port;
    port.answers["VX;"] = "VX1;";
    s.panel.services.port = &port;
    s.panel.radio.mode = Mode::cw;
    s.panel.radio.vox_on = 0;
    read_radio_settings(s.panel);
    EXPECT_EQ(s.panel.radio.break_in_on, 1);
    EXPECT_EQ(s.panel.radio.vox_on, 0);
}

}  // namespace
}  // namespace pelora::testing
