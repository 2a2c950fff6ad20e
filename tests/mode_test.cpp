// Setting the mode and the filter width.
#include <gtest/gtest.h>

#include "keys/mode.h"
#include "keys/vk.h"
#include "link/transport.h"
#include "support/panel_forms.h"
#include "support/scenario.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

class Mode : public ::testing::Test {
protected:
    void SetUp() override { s.start_connected(); }
    void set(int mode) {
        s.panel.radio.mode = mode_number(mode);
        s.clear();
        set_mode(s.panel);
    }
    Scenario s;
};

// Setting a mode says no word of the filter: "maximum" and "minimum" are
// the arrows' words at the ends (a channel with the narrowest CW filter
// recalled said a stray "minimum").
TEST_F(Mode, SsbRestoresItsIndexWithoutAWord) {
    s.panel.radio.ssb_filter_index = 12;
    set(1);
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH12;"}));
    EXPECT_TRUE(s.words().empty());
    EXPECT_EQ(s.window.text_at(50, 45).substr(0, 4), "LSB ");
    EXPECT_EQ(band_text(s.panel, 4).substr(0, 2), "01");
}

TEST_F(Mode, CwWidthsLandOnWhatTheRadioTakes) {
    set(3);
    EXPECT_EQ(s.sent(), (Strings{"MD3;", "FW0600;"}));  // 900 at start is sent as 600
    EXPECT_EQ(s.panel.radio.cw_filter_width, 600);
    struct Case {
        int asked, sent;
        Limit limit;
    } cases[] = {{-50, 50, Limit::lowest}, {2600, 2500, Limit::highest}, {700, 1000, Limit::none},
                 {1100, 1500, Limit::none}, {150, 200, Limit::none},      {2400, 2000, Limit::none},
                 {1400, 1000, Limit::none}, {300, 300, Limit::none}};
    for (const Case& c : cases) {
        s.panel.radio.filter_width = c.asked;
        s.clear();
        send_filter_width(s.panel);
        EXPECT_EQ(s.sent(), (Strings{"FW" + zero_padded(c.sent, 4) + ";"})) << c.asked;
        EXPECT_TRUE(s.words().empty()) << c.asked;
        EXPECT_EQ(s.panel.radio.cw_filter_width, c.sent) << c.asked;
        EXPECT_EQ(filter_width_limit(s.panel), c.limit) << c.asked;
    }
}

TEST_F(Mode, SsbIndexIsHeldInRange) {
    s.panel.radio.mode = pelora::Mode::usb;
    for (auto [asked, sent, limit] : {std::tuple{-1, "SH00;", Limit::lowest}, std::tuple{13, "SH12;", Limit::highest}}) {
        s.panel.radio.filter_width = asked;
        s.clear();
        send_filter_width(s.panel);
        EXPECT_EQ(s.sent(), (Strings{sent}));
        EXPECT_TRUE(s.words().empty());
        EXPECT_EQ(filter_width_limit(s.panel), limit);
    }
}

TEST_F(Mode, WidthStepsFromTheArrows) {
    s.panel.radio.mode = pelora::Mode::cw;
    set(3);
    s.key('W');
    s.clear();
    s.key(vk::up);  // 600 + 100 = 700, which the radio takes as 1000
    EXPECT_EQ(s.sent(), (Strings{"FW1000;"}));
    s.clear();
    s.key(vk::down);
    EXPECT_EQ(s.sent().front(), "FW0600;");
}

TEST_F(Mode, AmUsesItsFixedFilter) {
    set(4);
    EXPECT_EQ(s.sent(), (Strings{"MD5;", "SH02;"}));
    EXPECT_EQ(s.window.text_at(50, 45), "AM   ");
}

TEST_F(Mode, FmNarrowReadsTheSquelchBack) {
    s.panel.bands.band = Band::m2;
    s.radio.state().squelch = 35;
    set(5);
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0001;", "SQ0;"}));
    EXPECT_EQ(s.audio.spoken(), (Strings{"delay", "delay"}));  // before and after the query
    EXPECT_EQ(s.panel.radio.squelch, 35);
    EXPECT_EQ(s.window.text_at(50, 45), "FMN  ");
    EXPECT_EQ(band_text(s.panel, 12).substr(0, 2), "05");
    // A poll answer still on its way arrives ahead of the squelch answer.
    s.radio.state().squelch = 40;
    s.panel.link.command = "SM0";
    send_command(s.panel);
    set(7);
    EXPECT_EQ(s.panel.radio.squelch, 40);
    s.radio.state().squelch = 0;
    set(7);
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;"}));
    EXPECT_EQ(s.panel.radio.squelch, 60);
    EXPECT_EQ(band_text(s.panel, 12).substr(0, 2), "07");
}

// The tone belongs to FM, narrow or wide: a move between the two keeps
// it; any other mode switches it off.
TEST_F(Mode, FmNarrowAndWideKeepTheTone) {
    s.panel.radio.ctcss_on = 1;
    s.panel.radio.ctcss_tone = 8;
    set(5);
    EXPECT_EQ(s.sent().front(), "MD4;");
    EXPECT_EQ(s.panel.radio.ctcss_tone, 8);
    set(7);
    EXPECT_EQ(s.sent().front(), "MD4;");
    EXPECT_EQ(s.panel.radio.ctcss_on, 1);
    EXPECT_EQ(s.panel.radio.ctcss_tone, 8);
    set(2);
    EXPECT_EQ(s.sent().front(), "CT0;");
    EXPECT_EQ(s.panel.radio.ctcss_on, 0);
    EXPECT_EQ(s.panel.radio.ctcss_tone, std::nullopt);
}

TEST_F(Mode, OutsideTheBandPlanNoRecordChanges) {
    s.panel.bands.band = std::nullopt;
    auto records = s.panel.bands.band_memory;
    s.window.clear_draws();
    set(2);
    EXPECT_EQ(s.panel.bands.band_memory, records);
    for (const DrawnText& d : s.window.draws()) EXPECT_NE(d.y, 250) << d.text;
    EXPECT_EQ(s.window.text_at(50, 45).substr(0, 4), "USB ");
}

}  // namespace
}  // namespace pelora::testing
