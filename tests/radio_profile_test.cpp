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

// What each model has: its frequencies and the bands of the plan among them.
TEST(Profiles, EachModelTunesItsOwnRangesAndBands) {
    struct Case {
        int id;
        long long hz;
        bool tuned;
    } cases[] = {{21, 30000, true},        {21, 59999999, true},    {21, 145000000, false},
                 {23, 50150000, true},     {23, 432000000, false},  {20, 99999, false},
                 {20, 100000, true},       {20, 70200000, false},   {19, 299999, false},
                 {19, 60000000, true},     {19, 100000000, false},  {19, 145000000, true},
                 {19, 432000000, true},    {19, 1296000000, true},  {24, 59999999, true},
                 {24, 60000000, false},    {24, 70200000, true},    {24, 74800001, false}};
    for (const Case& c : cases) EXPECT_EQ(tunes(profile_for(c.id), c.hz), c.tuned) << c.id << " " << c.hz;
    for (int id : kModels) {
        const RadioProfile& p = profile_for(id);
        EXPECT_TRUE(p.bands.has(Band::m160)) << p.name;
        EXPECT_TRUE(p.bands.has(Band::m6)) << p.name;
        EXPECT_EQ(p.bands.has(Band::m2), id == 19) << p.name;
        EXPECT_EQ(p.bands.has(Band::cm70), id == 19) << p.name;
    }
}

// The tone numbers each model takes: the TS-2000 numbers from 01, the
// others from 00; the last is the 1750 Hz burst, which the tone squelch
// does not take.
TEST(Profiles, ToneNumbersByEachModelsTable) {
    struct Case {
        int id, number;
        int tenths_hz;  // 0: the model has no such tone
        bool squelch;
    } cases[] = {{21, 0, 670, true},    {21, 8, 885, true},    {21, 41, 2541, true}, {21, 42, 17500, false},
                 {21, 43, 0, false},    {20, 42, 17500, false}, {19, 0, 0, false},   {19, 1, 670, true},
                 {19, 8, 885, true},    {19, 38, 2503, true},  {19, 39, 17500, false}, {19, 40, 0, false},
                 {24, 0, 670, true},    {24, 26, 1598, true},  {24, 42, 2107, true}, {24, 49, 2541, true},
                 {24, 50, 17500, false}, {24, 51, 0, false},   {23, -1, 0, false}};
    for (const Case& c : cases) {
        const RadioProfile& p = profile_for(c.id);
        EXPECT_EQ(tone_tenths_hz(p, c.number).value_or(0), c.tenths_hz) << c.id << " " << c.number;
        EXPECT_EQ(squelch_tone(p, c.number), c.squelch) << c.id << " " << c.number;
    }
    EXPECT_EQ(tone_command(profile_for(19), 1), "TN01");
    EXPECT_EQ(squelch_command(profile_for(24), 42), "CN42");
}

// A meter's reading: the model's digits, or four as Hamlib's drivers take.
TEST(Profiles, MeterReadingsInTheModelsDigitsOrFour) {
    struct Case {
        int id;
        const char* reply;
        bool found;
        int value;
    } cases[] = {{24, "RM2023;", true, 23},  {24, "RM20023;", true, 23},  {24, "RM1005;RM2023;", true, 23},
                 {24, "RM202;", false, 0},   {24, "RM2000023;", false, 0}, {24, "RM20x3;", false, 0},
                 {24, "RM2023", false, 0},   {21, "RM10012;RM20000;RM30007;", true, 12},
                 {21, "RM1012;", false, 0},  {19, "RM10008;", true, 8}};
    for (const Case& c : cases) {
        Reading r = read_meter(c.reply, profile_for(c.id).swr);
        EXPECT_EQ(r.found, c.found) << c.id << " " << c.reply;
        EXPECT_EQ(r.value, c.value) << c.id << " " << c.reply;
    }
    // The TS-2000's meters read 0-20 (Hamlib 4.6): 8 is 2:1, 12 is 3:1.
    EXPECT_EQ(swr_ratio_tenths(profile_for(19), 8), 20);
    EXPECT_EQ(swr_ratio_tenths(profile_for(19), 12), 30);
    EXPECT_EQ(calibrate(profile_for(19).alc.cal, 20), 30);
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
