// The model profiles: the calibration curves, reading a value from a reply,
// the mode tables, and that every table holds together.
#include <gtest/gtest.h>

#include <set>

#include "radio/radio_profile.h"

namespace pelora {
namespace {

constexpr int kModels[] = {19, 20, 21, 23, 24};

TEST(Calibration, StraightLinesBetweenPointsHeldAtTheEnds) {
    static constexpr CalPoint kPoints[] = {{0, 10}, {6, 15}, {12, 20}, {30, 100}};
    const Calibration cal = calibration(kPoints);
    struct Case {
        int raw, value;
    } cases[] = {{-5, 10}, {0, 10}, {3, 13}, {6, 15}, {9, 18}, {12, 20}, {21, 60}, {30, 100}, {99, 100}};
    for (const Case& c : cases) EXPECT_EQ(calibrate(cal, c.raw), c.value) << c.raw;
}

TEST(Profiles, TheIdAnswerChoosesAndAnyOtherKeepsTheTs590S) {
    for (int id : kModels) EXPECT_EQ(profile_for(id).id, id);
    for (int id : {0, 5, 22, 25, 999}) EXPECT_EQ(profile_for(id).name, "TS-590S") << id;
    EXPECT_EQ(default_profile().name, "TS-590S");
}

// The tables hold together: a table error would be spoken wrong or sent to
// the radio as a width it does not have.
TEST(Profiles, EveryModelsTablesHoldTogether) {
    for (int id : kModels) {
        const RadioProfile& p = profile_for(id);
        SCOPED_TRACE(p.name);
        for (const Calibration* cal : {&p.s_meter_db, &p.swr.cal, &p.alc.cal}) {
            ASSERT_GE(cal->count, 2);
            for (int i = 1; i < cal->count; ++i) EXPECT_GT(cal->points[i].raw, cal->points[i - 1].raw);
        }
        // S9 at 0 dB, full scale S9 + 60 dB; SWR 1:1 at rest, past 6:1 at full scale.
        EXPECT_EQ(p.s_meter_db.points[p.s_meter_db.count - 1].value, 60);
        EXPECT_EQ(s_meter_reading(p, p.s_meter_db.points[0].raw).s_units, 0);
        EXPECT_EQ(p.swr.cal.points[0].value, 10);
        EXPECT_GT(p.swr.cal.points[p.swr.cal.count - 1].value, 60);
        EXPECT_EQ(p.alc.cal.points[p.alc.cal.count - 1].value, 30);
        for (int i = 1; i <= p.ssb_max_index; ++i) EXPECT_GT(p.ssb_high_cut_hz[i], p.ssb_high_cut_hz[i - 1]);
        // The width sent at first contact is one the arrows can also reach.
        EXPECT_LE(p.cw_reset_width, p.cw_max_width);
        for (int i = 0; i < p.cw_rule_count; ++i) {
            EXPECT_NE(p.cw_rules[i].from, p.cw_reset_width);
            EXPECT_LE(p.cw_rules[i].to, p.cw_max_width);
        }
        EXPECT_EQ(p.mic_gain.max, 100);
        std::set<std::string_view> names;
        for (int i = 0; i < p.mode_count; ++i) EXPECT_TRUE(names.insert(p.modes[i].name).second);
    }
}

TEST(Profiles, SMeterReadingsAtEachModelsMarks) {
    struct Case {
        int id, raw, s_units, db_over_s9;
    } cases[] = {{21, 15, 9, 0},  {21, 12, 7, 0}, {21, 25, 9, 40}, {20, 11, 9, 0}, {20, 17, 9, 40},
                 {24, 27, 7, 0},  {24, 48, 9, 20}, {19, 6, 3, 0},  {20, 1, 0, 0}};
    for (const Case& c : cases) {
        SMeterReading r = s_meter_reading(profile_for(c.id), c.raw);
        EXPECT_EQ(r.s_units, c.s_units) << c.id << " " << c.raw;
        EXPECT_EQ(r.db_over_s9, c.db_over_s9) << c.id << " " << c.raw;
    }
}

TEST(Profiles, ModeTablesAnswerWhichModesAModelHas) {
    const ModeEntry* usb_data = find_mode(profile_for(21), "PKTUSB");
    ASSERT_NE(usb_data, nullptr);
    EXPECT_EQ(usb_data->md, '2');
    EXPECT_EQ(usb_data->data, 1);
    ASSERT_NE(find_mode(profile_for(24), "PKTUSB"), nullptr);
    EXPECT_EQ(find_mode(profile_for(24), "PKTUSB")->md, 'D');
    EXPECT_EQ(find_mode(profile_for(19), "PKTUSB"), nullptr);
    EXPECT_EQ(find_mode(profile_for(20), "CW")->md, '3');
    EXPECT_EQ(find_mode(profile_for(21), "NONE"), nullptr);
}

TEST(Profiles, ValuesAreReadAfterTheirLettersWherever) {
    const Query af{"AG0", "AG0", 3};
    struct Case {
        const char* reply;
        bool found;
        int value;
    } cases[] = {{"AG0120;", true, 120}, {"FA00007100000;AG0077;", true, 77}, {"AG0012", true, 12},
                 // Digits cut short or garbled are no reading.
                 {"AG012", false, 0},    {"AG0;", false, 0},               {"AG01x0;", false, 0},
                 {"", false, 0},         {"AG120;", false, 0}};
    for (const Case& c : cases) {
        Reading r = read_value(c.reply, af);
        EXPECT_EQ(r.found, c.found) << c.reply;
        EXPECT_EQ(r.value, c.value) << c.reply;
    }
    EXPECT_EQ(set_command(profile_for(24).af_gain, 80), "AG080");
    EXPECT_EQ(set_command(profile_for(21).keyer_speed, 15), "KS015");
}

}  // namespace
}  // namespace pelora
