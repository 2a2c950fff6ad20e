// Memory channels: save (C), recall (G), bank choice (B) and browsing (U),
// against the simulated radio that starts on 7.1 MHz LSB.
#include <gtest/gtest.h>

#include "core/files.h"
#include "support/key_names.h"
#include "support/panel_forms.h"

namespace pelora::testing {
namespace {

using Strings = std::vector<std::string>;

class Channels : public ::testing::Test {
protected:
    explicit Channels(int model = 21) : s(model) {}
    void SetUp() override { s.start_connected(); }
    // Tunes with a typed entry and lets the radio report it, so that the
    // frequency a save takes is the radio's.
    void tune(const std::string& frequency) {
        press(s, "E " + frequency + " Enter");
        s.run_for(300);
    }
    std::string channel(int entry) const { return channel_text(s.panel, entry); }
    std::vector<std::string> file_lines(const std::string& name) const { return split_lines(s.read_file(name)); }
    Scenario s;
};

// Channels on 2 m and outside the band plan: the TS-2000 tunes there.
class VhfChannels : public Channels {
protected:
    VhfChannels() : Channels(19) {}
};

TEST_F(Channels, SaveWritesTheRecordTheMemoryFileAndTheReport) {
    press(s, "C 3");
    EXPECT_EQ(s.words(), (Strings{"sch", "3", "ok"}));
    // The save sends nothing, and C, which does not tune, neither.
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(channel(3), "0104A00007100000B00007100000999");
    auto lines = file_lines("savmem.dat");
    ASSERT_EQ(lines.size(), 114u);
    EXPECT_EQ(lines[14 + 3], "0104A00007100000B00007100000999");
    EXPECT_EQ(file_lines("memory.txt"),
              (Strings{"Memory Bank Information", "  ", "  ", "Bank0", "Slot 3 A=7.1  B=7.1  LSB           "}));
    EXPECT_EQ(s.panel.entry.channel_entry, ChannelEntry::none);
}

TEST_F(Channels, BankAndSlotChooseTheEntry) {
    struct Case {
        const char* keys;
        int entry;
        Strings words;
    } cases[] = {
        {"C 0", 0, {"sch", "0", "ok"}},
        {"C 9", 9, {"sch", "9", "ok"}},
        {"C B 7 2", 72, {"sch", "bank", "7", "channel", "2", "ok"}},
        // The bank of the last save stays for the next.
        {"C 3", 73, {"sch", "3", "ok"}},
        {"C B 9 9", 99, {"sch", "bank", "9", "channel", "9", "ok"}},
        {"C B 0 5", 5, {"sch", "bank", "0", "channel", "5", "ok"}},
    };
    int frequency = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string mhz = std::to_string(frequency++);
        tune("1 4 . 0 " + mhz);
        s.clear();
        press(s, c.keys);
        EXPECT_EQ(s.words(), c.words);
        EXPECT_EQ(channel(c.entry).substr(5, 11), "000140" + mhz + "0000");
    }
}

TEST_F(Channels, AnotherKeyAbandonsTheEntryAndTheBankReturnsToZero) {
    press(s, "C B 7 F 2");
    for (int entry = 0; entry < 100; ++entry) EXPECT_EQ(channel(entry), "9");
    EXPECT_EQ(s.panel.entry.channel_bank, 0);
    press(s, "C 2");
    EXPECT_NE(channel(2), "9");
    EXPECT_EQ(channel(72), "9");
}

TEST_F(Channels, RecallTunesFromAnyBankAndGAlwaysStartsAtBankZero) {
    tune("1 4 . 0 7");
    press(s, "C B 7 2");
    tune("1 0 . 1 2");
    press(s, "C B 0 2");
    tune("3 . 6");
    s.clear();
    press(s, "G B 7 2");
    // The slot, then what the channel holds: its frequency and mode.
    EXPECT_EQ(s.words(), (Strings{"gch", "bank", "7", "channel", "2", "1", "4", "point", "0", "7", "mhz", "usb.wav",
                                  "preamp", "on", "ok"}));
    EXPECT_EQ(s.radio.state().vfo_a_hz, 14070000);
    s.clear();
    press(s, "G 2");
    EXPECT_EQ(s.words(), (Strings{"gch", "2", "1", "0", "point", "1", "2", "mhz", "cw.wav", "preamp", "off", "ok"}));
    EXPECT_EQ(s.radio.state().vfo_a_hz, 10120000);
}

TEST_F(Channels, EmptySlotIsRefusedAndLeavesNothingToBrowse) {
    press(s, "G 5");
    EXPECT_EQ(s.words(), (Strings{"gch", "5", "invalid"}));
    EXPECT_TRUE(s.sent().empty());
    s.clear();
    press(s, "U");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"nobrowse"}));
}

TEST_F(Channels, UStepsThroughTheUsedSlotsOfTheBankAndWraps) {
    tune("7 . 0 1");
    press(s, "C B 3 1");
    tune("7 . 0 4");
    press(s, "C 4");
    tune("7 . 0 8");
    press(s, "C 8");
    press(s, "G B 3 4");
    struct Step {
        const char* key;
        const char* slot;
        long long hz;
    } steps[] = {{"U", "8", 7080000}, {"U", "1", 7010000}, {"S", nullptr, 0}, {"F", nullptr, 0}, {"U", "4", 7040000}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        s.clear();
        press(s, step.key);
        if (!step.slot) continue;
        Strings words = s.words();
        ASSERT_GE(words.size(), 2u);
        EXPECT_EQ((Strings{words[0], words[1]}), (Strings{"channel", step.slot}));
        EXPECT_EQ(words.back(), "ok");
        EXPECT_EQ(s.radio.state().vfo_a_hz, step.hz);
    }
    // Any other key ends browsing.
    press(s, "A");
    s.clear();
    press(s, "U");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"nobrowse"}));
}

TEST_F(Channels, ASplitChannelIsRecalledInItsOrder) {
    press(s, "V");
    s.radio.state().vfo_b_hz = 7150000;
    s.run_for(300);
    press(s, "C 5");
    EXPECT_EQ(channel(5), "1104A00007100000B00007150000999");
    press(s, "V");
    tune("1 4 . 2");
    std::string left_behind = band_text(s.panel, 6);
    s.clear();
    press(s, "G 5");
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FA00007100000;", "CT0;", "FB00007150000;", "FT1;", "PA0;"}));
    EXPECT_EQ(s.words(), (Strings{"gch", "5", "7", "point", "1", "mhz", "lsb.wav", "preamp", "off", "ok"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::just_on);
    EXPECT_EQ(s.panel.bands.band, Band::m40);
    EXPECT_EQ(band_text(s.panel, 6), left_behind);
    // set_mode wrote VFO A and the mode into the recalled band's record.
    EXPECT_EQ(band_text(s.panel, 4).substr(0, 2), "01");
    EXPECT_EQ(s.radio.state().tx_vfo, 1);
}

TEST_F(Channels, ASimplexChannelEndsSplitAndNeverSendsVfoB) {
    press(s, "C 1");
    press(s, "V");
    s.run_for(300);
    s.clear();
    press(s, "G 1");
    // The receive command, then the radio back to simplex.
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FA00007100000;", "CT0;", "RX0;", "FT0;", "FR0;", "PA0;"}));
    EXPECT_EQ(s.words(), (Strings{"gch", "1", "7", "point", "1", "mhz", "lsb.wav", "split", "off", "preamp", "off", "ok"}));
    EXPECT_EQ(s.panel.radio.vfo_b, Split::off);
    EXPECT_EQ(s.radio.state().tx_vfo, 0);
}

TEST_F(VhfChannels, AToneChannelKeepsItsToneNumber) {
    tune("1 4 5");
    press(s, "C 7 I 0 8 Enter C 6");
    EXPECT_EQ(channel(7), "0512A00145000000B00145000000999");
    EXPECT_EQ(channel(6), "0512A00145000000B00145000000" "0008");
    tune("7 . 1");  // LSB switches the tone off
    s.clear();
    press(s, "G 6");
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;", "FA00145000000;", "CN08;", "CT1;", "RX0;",
                                 "FT0;", "FR0;", "PA1;"}));
    // The tone said in hertz: number 08 is 88.5 Hz.
    EXPECT_EQ(s.words(), (Strings{"gch", "6", "1", "4", "5", "mhz", "fm.wav", "nar.wav", "ctcss", "8", "8", "point", "5",
                                  "preamp", "on", "ok"}));
    EXPECT_EQ(s.panel.radio.ctcss_tone, 8);
    EXPECT_EQ(s.panel.radio.ctcss_on, 1);

    // A channel without a tone says the tone goes off.
    s.run_for(300);
    s.clear();
    press(s, "G 7");
    EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;", "FA00145000000;", "CT0;", "RX0;", "FT0;", "FR0;",
                                 "PA1;"}));
    EXPECT_EQ(s.words(), (Strings{"gch", "7", "1", "4", "5", "mhz", "fm.wav", "nar.wav", "ctcss", "off", "preamp", "on",
                                  "ok"}));
    EXPECT_EQ(s.panel.radio.ctcss_tone, std::nullopt);
    EXPECT_EQ(s.radio.state().tone_mode, 0);
}

TEST_F(VhfChannels, ASaveWhileAToneIsTypedStoresNoTone) {
    tune("1 4 5");
    press(s, "I 1 C 4");
    EXPECT_EQ(channel(4), "0512A00145000000B00145000000999");
}

// A tone field the TS-2000 has no tone for (its tones are 01-39; a field
// edited by hand, or saved with a TS-590) is no tone: the channel is
// recalled without one, and nothing the radio would refuse is sent.
TEST_F(VhfChannels, AToneTheModelDoesNotHaveIsNoTone) {
    for (const char* tone : {"0000", "0042", "0099"}) {
        SCOPED_TRACE(tone);
        set_channel_text(s.panel, 8, std::string("0512A00145000000B00145000000") + tone);
        s.clear();
        press(s, "G 8");
        EXPECT_EQ(s.sent(), (Strings{"MD4;", "SH08;", "FW0000;", "SQ0;", "FA00145000000;", "CT0;", "RX0;", "FT0;",
                                     "FR0;", "PA1;"}));
        EXPECT_EQ(s.words(), (Strings{"gch", "8", "1", "4", "5", "mhz", "fm.wav", "nar.wav", "preamp", "on", "ok"}));
        EXPECT_EQ(s.panel.radio.ctcss_on, 0);
        EXPECT_EQ(s.panel.radio.ctcss_tone, std::nullopt);
        s.run_for(300);
        EXPECT_EQ(s.radio.refused(), 0u);
    }
}

TEST_F(VhfChannels, AChannelOutsideTheBandPlanWritesNoBandRecord) {
    tune("1 5 0");
    press(s, "C 9");
    EXPECT_EQ(channel(9), "0199A00150000000B00150000000999");
    tune("1 4 . 2");
    auto records = s.panel.bands.band_memory;
    s.clear();
    press(s, "G 9");
    EXPECT_EQ(s.sent(), (Strings{"MD1;", "SH07;", "FA00150000000;", "CT0;", "RX0;", "FT0;", "FR0;",
                                 "PA0;"}));
    EXPECT_EQ(s.words(), (Strings{"gch", "9", "1", "5", "0", "mhz", "lsb.wav", "preamp", "off", "ok"}));
    EXPECT_EQ(s.panel.bands.band, std::nullopt);
    EXPECT_EQ(s.panel.bands.band_memory, records);
}

TEST_F(Channels, ADamagedRecordIsRefusedAndNothingIsSent) {
    const char* damaged[] = {
        "0",
        "01",
        "0104A00007100000B0000710000",        // cut short
        "0104A0000710000xB00007100000999",    // not a frequency
        "0104A00007100000C00007100000999",    // no "B"
        "0104-00007100000B00007100000999",    // no "A"
        "2104A00007100000B00007100000999",    // no such VFO flag
        "0004A00007100000B00007100000999",    // mode 0
        "0604A00007100000B00007100000999",    // mode 6, not one of this radio's
        "0804A00007100000B00007100000999",    // mode 8
        "0100A00007100000B00007100000999",    // band 0
        "0114A00007100000B00007100000999",    // band 14
        "01x4A00007100000B00007100000999",    // band not digits
        "0104A00007100000B000071000009x9",    // tone not digits
        "0104A00007100000B00007100000012",    // a tone field without its leading "0"
        "0104A00007100000B00007100000" "0999",  // "0" before no tone
    };
    for (const char* record : damaged) {
        SCOPED_TRACE(record);
        set_channel_text(s.panel, 0, record);
        s.clear();
        press(s, "G 0");
        EXPECT_EQ(s.words(), (Strings{"gch", "0", "invalid"}));
        EXPECT_TRUE(s.sent().empty());
        EXPECT_EQ(s.panel.bands.browse_bank, std::nullopt);
        EXPECT_EQ(channel(0), record);  // kept as it was
    }
}

TEST_F(Channels, CEndsAMenuValueEntryAndItsDigitOnlySaves) {
    press(s, "N 0 3 1 Enter C");
    s.clear();
    press(s, "5");
    EXPECT_EQ(s.words(), (Strings{"5", "ok"}));
    EXPECT_NE(channel(5), "9");
    // No menu entry is open: Enter says so and sends nothing.
    s.clear();
    press(s, "Enter");
    EXPECT_TRUE(s.sent().empty());
    EXPECT_EQ(s.words(), (Strings{"noentry"}));
}

}  // namespace
}  // namespace pelora::testing
